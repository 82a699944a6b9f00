// Komut çözümleyici: her metin, her bağlamda bir niyet, soru ya da nedenli ret verir; çökme,
// asılma, sessizce geçersiz değer yok. Niyetlerdeki tutar ve miktarlar sesli okunabilir kalır.
#include <QDateTime>

#include "hatalar.h"
#include "ses/komut_cozumleyici.h"
#include "ses/okunus.h"
#include "ses/sayi_okuma.h"
#include "ses_fuzz_ortak.h"

using namespace lorbek;

namespace {

// Builds a record from UTF-8 literals, with optional aliases.
AdKaydi k(const char* anahtar, const char* ad, QStringList es = {}) {
    return AdKaydi{QString::fromUtf8(anahtar), QString::fromUtf8(ad), std::move(es)};
}

const SesKatalogu& kucukKatalog() {
    static const SesKatalogu s = [] {
        // The names are chosen to collide: two products are both "Simit", "Mehmet Kaya" and
        // "Mehmet Kara" differ by one letter, and "Kasa" is a cari while two accounts also carry
        // that word. Names such as "Beş Çayı", "Altı Yol Market" and "POS 2" contain numbers that
        // could be taken for quantities or amounts.
        SesKatalogu x;
        x.cariler = AdListesi({k("c:1", "Ahmet Yılmaz"), k("c:2", "Altı Yol Market"),
                               k("c:3", "Mehmet Kaya"), k("c:4", "Mehmet Kara"),
                               k("cu:5", "Dünya Market"), k("c:6", "Kasa")});
        x.urunler = AdListesi({k("u:1", "Ekmek"), k("u:2", "Süt 1 L", {QStringLiteral("Süt")}),
                               k("u:3", "Simit"), k("u:4", "Simit"), k("u:5", "Beş Çayı")});
        x.hesaplar = AdListesi({k("h:1", "Merkez Kasa"), k("h:2", "Şube Kasası"),
                                k("h:3", "Ziraat Bankası"), k("h:4", "POS 2")});
        x.kategoriler = AdListesi({k("k:1", "Yakıt"), k("k:2", "Kira"), k("k:3", "Su 1")});
        // Each account key has a type. Two accounts are cash, so the type alone does not pick one
        // of them.
        x.hesapTurleri = {{QStringLiteral("h:1"), QStringLiteral("cash")},
                          {QStringLiteral("h:2"), QStringLiteral("cash")},
                          {QStringLiteral("h:3"), QStringLiteral("bank")},
                          {QStringLiteral("h:4"), QStringLiteral("card")}};
        return x;
    }();
    return s;
}

// Checks an amount from an intent. A missing amount is accepted; one that is present must be
// positive, within the limit and written with two decimals, so "450.00" passes and "450" traps. It
// must also be readable aloud without an exception.
void tutarDenetle(const std::optional<QString>& tutar) {
    if (!tutar) return;
    const Dec d(*tutar);
    if (!d.isPositive() || d.isGreaterThan(SayiOkuma::enCokTutar()) || d.scale() != 2)
        __builtin_trap();
    (void)tutarOkunus(d);
}

// Checks an intent, whether it is complete or still part of a question. Kinds without a branch
// below only have their JSON written.
void niyetDenetle(const Niyet* n) {
    // Comes first because the callers pass on the result of a cast or a pointer that may be null.
    if (!n) __builtin_trap();
    (void)n->toJson();
    if (const auto* e = dynamic_cast<const SatisEkleNiyeti*>(n)) {
        // Every sale line needs a positive quantity that can be read aloud together with its
        // product and unit.
        for (const SatisSatiri& s : e->satirlar()) {
            const Dec m(s.miktar);
            if (!m.isPositive()) __builtin_trap();
            (void)satirOkunusu(m, s.urun.ad, s.birim);
        }
    } else if (const auto* m = dynamic_cast<const SatisMiktarNiyeti*>(n)) {
        // The quantity is optional in this intent; when present it only has to be readable aloud.
        if (m->miktar()) (void)miktarOkunus(Dec(*m->miktar()));
    } else if (const auto* c = dynamic_cast<const CariHareketNiyeti*>(n)) {
        tutarDenetle(c->tutar());
        (void)c->sesliOnayKapali();
    } else if (const auto* g = dynamic_cast<const GiderNiyeti*>(n)) {
        tutarDenetle(g->tutar());
        (void)g->sesliOnayKapali();
    } else if (const auto* v = dynamic_cast<const VadesiGelenlerNiyeti*>(n)) {
        // The end day may equal the start day but not come before it.
        if (!v->gun().isValid() || v->bitis() < v->gun()) __builtin_trap();
    } else if (const auto* o = dynamic_cast<const GunlukOzetNiyeti*>(n)) {
        if (!o->gun().isValid()) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString komut = sesFuzzMetni(veri, boy);
    // A fixed time makes an input behave the same way when it is run again.
    const QDateTime simdi(QDate(2026, 3, 11), QTime(12, 0));
    // The same text goes through all three contexts, because the allowed answers depend on the
    // context.
    for (const SesBaglami b : {SesBaglami::genel, SesBaglami::satis, SesBaglami::onayBekliyor}) {
        const CozumSonucuPtr r = KomutCozumleyici{}.coz(komut, kucukKatalog(), simdi, b);
        if (!r) __builtin_trap();
        (void)r->jsonMetni();
        if (const auto* a = dynamic_cast<const Anlasilmadi*>(r.get())) {
            // The message must be exactly the text that belongs to the reason, so the two cannot
            // drift apart.
            if (a->mesaj() != Anlasilmadi::mesajMetni(a->neden())) __builtin_trap();
            // An unclear confirmation makes sense only while a confirmation is awaited.
            if (b != SesBaglami::onayBekliyor && a->neden() == AnlasilmamaNedeni::onayBelirsiz)
                __builtin_trap();
        } else if (const auto* s = dynamic_cast<const Soru*>(r.get())) {
            // A question must have text and may not appear while a confirmation is awaited. The
            // unfinished intent it carries goes through the same checks as a finished one.
            if (b == SesBaglami::onayBekliyor || s->metin().isEmpty()) __builtin_trap();
            niyetDenetle(s->eksik().get());
        } else {
            // Whatever is neither a refusal nor a question must be an intent. Any other type makes
            // the cast null, which niyetDenetle traps on.
            const auto* n = dynamic_cast<const Niyet*>(r.get());
            niyetDenetle(n);
            // Onay beklerken yalnız onay, ret, yardım ve tekrar anlaşılır.
            if (b == SesBaglami::onayBekliyor &&
                !(dynamic_cast<const OnaylaNiyeti*>(n) || dynamic_cast<const VazgecNiyeti*>(n) ||
                  dynamic_cast<const YardimNiyeti*>(n) || dynamic_cast<const TekrarlaNiyeti*>(n))) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
