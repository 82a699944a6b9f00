// Asistanın okuma modelinden verdiği cevaplar: fiyat, stok, kayıt sayıları, vadeler, kasa, günün
// özeti, cari bakiyesi; ayrıca yardım, eşitleme ve ekran açma.
#include <QStringList>
#include <algorithm>

#include "altyapi/koruma.h"
#include "ekranlar/asistan/asistan_denetcisi.h"
#include "ekranlar/asistan/ses_metinleri.h"
#include "ekranlar/metinler.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/kesinti_servisi.h"
#include "kesinti/okuma_degerleri.h"
#include "metin/tutar_metni.h"
#include "ses/metin_normal.h"
#include "ses/okunus.h"

namespace lorbek {

namespace {

// Günün yerel öğlesi: okuma modeli günü bu andan çıkarır.
An asistanGunAni(QDate gun) {
    // Noon stays on the given date even in time zones where a clock change skips midnight.
    return dateTimeAn(QDateTime(gun, QTime(12, 0)));
}

// Okunamayan bir tutar metni yok sayılır.
std::optional<Dec> asistanTutar(const std::optional<QString>& metin) {
    if (!metin) return std::nullopt;
    // Dec throws on text it can't parse; turning that into an empty value lets callers treat
    // absent and unreadable amounts with a single check.
    try {
        return Dec(*metin);
    } catch (const BicimHatasi&) {
        return std::nullopt;
    }
}

}  // namespace

// Takes the number out of a prefixed key: with the prefix "u:", "u:42" gives 42, while "h:42"
// fails the prefix test and "u:" or "u:4x" fails the conversion. The flag is needed because
// toLongLong returns 0 on failure, which would otherwise pass for an id.
std::optional<std::int64_t> AsistanDenetcisi::id(const QString& anahtar, QStringView onek) {
    if (!anahtar.startsWith(onek)) return std::nullopt;
    bool tamam = false;
    const qlonglong deger = QStringView(anahtar).mid(onek.size()).toLongLong(&tamam);
    if (!tamam) return std::nullopt;
    return deger;
}

// Empty in three cases: no record was given, its key is not a "u:" key, or the read model returns
// no product for the id. Callers need only one test.
std::optional<UrunOzeti> AsistanDenetcisi::urun(const std::optional<AdKaydi>& kayit) const {
    if (!kayit) return std::nullopt;
    const auto urunId = id(kayit->anahtar, u"u:");
    if (!urunId) return std::nullopt;
    return d_.okuma->urun(*urunId);
}

QString AsistanDenetcisi::vade(QDate ilk, QDate son) const {
    // Checked first because an empty list further down is a valid answer about the period, whereas
    // here there is no due-date information to count at all.
    if (!d_.okuma->vadeBilgisiVar()) return SesMetinleri::kVadeYok;
    const auto satirlar = d_.okuma->vadesiGelenler(asistanGunAni(ilk), asistanGunAni(son));
    Dec toplam;
    for (const VadeSatiri& s : satirlar) toplam = toplam.plus(Dec(s.tutar));
    const An simdi = d_.saat();
    // The total is passed only when there are rows, so the sentence builder can tell an empty
    // period from a sum.
    return vadeOkunusu(ilk, son, yerelTarih(simdi), static_cast<qint64>(satirlar.size()),
                       saatMetni(d_.okuma->vadelerSaati(), simdi),
                       satirlar.empty() ? std::nullopt : std::optional<Dec>(toplam));
}

QString AsistanDenetcisi::kasa(const std::optional<AdKaydi>& hesap, QDate gun) const {
    const GunlukKasa kasa = d_.okuma->gunlukKasa(asistanGunAni(gun));
    // Without a requested account this stays empty and the loop below reports every account,
    // joined into one text.
    const std::optional<std::int64_t> istenen =
        hesap ? id(hesap->anahtar, u"h:") : std::optional<std::int64_t>();
    const An simdi = d_.saat();
    QStringList metinler;
    for (const KasaHesabi& h : kasa.hesaplar) {
        if (istenen && h.hesapId != *istenen) continue;
        // The current balance is preferred; the server balance steps in when the former is absent
        // or unreadable. If both fail, the account is still spoken, with an empty balance.
        auto bakiye = asistanTutar(h.guncel);
        if (!bakiye) bakiye = asistanTutar(h.sunucuBakiyesi);
        metinler << kasaOkunusu(h.ad, bakiye, saatMetni(h.bakiyeSaati, simdi));
    }
    if (metinler.isEmpty()) return SesMetinleri::kBilgiYok;
    return metinler.join(QLatin1Char(' '));
}

// Answers about sales alone, expenses alone or the whole day, depending on the words heard. The
// intent carries only the day, so the choice is made here from the raw text.
QString AsistanDenetcisi::gunOzeti(QDate gun, const QString& duyulan) const {
    // Özet ekranının okuduğu rakamlar: gönderilmiş satış da (sunucunun özetinde) sayılır; günlük
    // kasanın giren/çıkanı ise yalnız bakiyeye henüz yansımamış olanlardır.
    const CihazOzeti ozet = d_.okuma->cihazOzeti(asistanGunAni(gun));
    bool satis = false;
    bool gider = false;
    // Words are matched by their beginning, so "satislar" counts through "satis". The stems have
    // no Turkish letters and rely on katla having folded the heard text the same way.
    for (const QString& w : sozcukler(katla(duyulan))) {
        for (const char16_t* o : {u"satis", u"satti", u"ciro", u"hasilat"})
            satis = satis || w.startsWith(QStringView(o));
        for (const char16_t* o : {u"gider", u"masraf", u"harca"})
            gider = gider || w.startsWith(QStringView(o));
    }
    const QString gunMetni = buyukBas(gunOkunusu(gun, bugun()));
    // True only when exactly one kind was mentioned. A sentence naming both sales and expenses, or
    // neither, falls through to the general summary.
    if (satis != gider) {
        const TurToplami& t = satis ? ozet.satisBugun : ozet.giderBugun;
        const QString tur = satis ? QStringLiteral("satış") : QStringLiteral("gider");
        if (!t.varMi()) return gunMetni + u' ' + tur + QStringLiteral(" yok.");
        QString metin = gunMetni + u' ' + tur + u' ' + tutarOkunus(Dec(t.toplam));
        // The count is added only when it is known; otherwise the sentence ends after the total.
        if (!t.adetYok) metin += QStringLiteral(", ") + sayiOkunus(t.adet) + u' ' + tur;
        return metin + u'.';
    }
    // Genel gün özeti: para akışı özet ekranının rakamlarından (giren: satış ve tahsilat,
    // çıkan: gider).
    const Dec giren = Dec(ozet.satisBugun.toplam).plus(Dec(ozet.tahsilatBugun.toplam));
    // Outgoing goes before incoming here. Both are Dec, so swapping them would compile and
    // silently exchange the two figures. With sales of 100 and collections of 50, incoming is 150.
    return gunlukOzetOkunusu(gun, bugun(), Dec(ozet.giderBugun.toplam), giren);
}

void AsistanDenetcisi::etiketle(QList<AsistanAdayi>& liste) const {
    for (AsistanAdayi& a : liste) {
        a.etiket = a.kayit.ad;
        // The count includes the candidate itself, hence the comparison with 1. It compares the
        // record names, not the labels, so suffixes added in earlier rounds don't hide a
        // duplicate.
        const bool esAdli = std::count_if(liste.cbegin(), liste.cend(), [&](const AsistanAdayi& b) {
                                return b.kayit.ad == a.kayit.ad;
                            }) > 1;
        if (!esAdli) continue;
        // Aynı adlı ürünler barkodla, barkodu yoksa fiyatla ayrılır.
        try {
            // Records that are not products give nothing here and keep the bare name. The try
            // block sits inside the loop, so one unreadable product doesn't stop the labelling of
            // the rest.
            const auto u = urun(a.kayit);
            if (!u) continue;
            // A barcode made only of spaces counts as missing and leads to the price instead.
            if (u->barkod && !u->barkod->trimmed().isEmpty()) {
                a.etiket += QStringLiteral(" · ") + u->barkod->trimmed();
                continue;
            }
            const auto nokta = d_.okuma->etkinKasa();
            const auto fiyat =
                d_.okuma->fiyatCoz(*u, std::nullopt, nokta ? nokta->fiyatListesiId : std::nullopt);
            if (const auto brut = fiyat ? asistanTutar(fiyat->brutFiyat) : std::nullopt)
                a.etiket += QStringLiteral(" · ") + tutarGoster(*brut) + QStringLiteral(" ₺");
        } catch (const BicimHatasi&) {
            // Okunamayan ürün değeri: ad tek başına kalır.
        }
    }
}

// Handles help, synchronisation and screen opening itself, then leaves the data questions to
// sorguOku. An empty result means the intent is none of these kinds and the caller has to deal
// with it.
std::optional<AsistanDenetcisi::Cevap> AsistanDenetcisi::sorguCevabi(const Niyet& n) {
    if (dynamic_cast<const YardimNiyeti*>(&n)) {
        ornekler_ = true;
        return Cevap{SesMetinleri::kOrnekler};
    }
    if (dynamic_cast<const EsitleNiyeti*>(&n)) {
        // Yalnız gerçekten başlatılan eşitleme bildirilir.
        std::shared_ptr<KesintiServisi> servis = d_.servis ? d_.servis() : nullptr;
        // Covers both an unset service provider and one that returns no service.
        if (!servis) return Cevap{SesMetinleri::kEsitlemeBaslamadi};
        korumaliBaslat("asistanın eşitlemesi", servis->simdiEsitle());
        return Cevap{SesMetinleri::kEsitlemeBasladi};
    }
    if (auto e = dynamic_cast<const EkranAcNiyeti*>(&n)) {
        const QString etiket = SesMetinleri::ekranEtiketi(e->hedef());
        // The provider is tested first because calling an empty std::function throws; with no
        // navigator the answer is the same as for a screen that could not be opened.
        const bool gitti = d_.git && d_.git(degerAdi(e->hedef()));
        return Cevap{gitti ? SesMetinleri::ekranAcildi(etiket) : SesMetinleri::ekranYok(etiket)};
    }
    try {
        // Every read in sorguOku passes through this try, so the branches there need no handling
        // of their own for values of an unexpected type.
        return sorguOku(n);
    } catch (const DegerTuruHatasi&) {
        // Yerel kopyada beklenmeyen türde bir değer: bilgi yokmuş gibi yanıtlanır.
        if (dynamic_cast<const VadesiGelenlerNiyeti*>(&n)) return Cevap{SesMetinleri::kVadeYok};
        return Cevap{SesMetinleri::kBilgiYok};
    }
}

// Tries the intent types one after another and returns at the first match. A question that is
// recognised but lacks data still gets a spoken answer; only an unrecognised type returns empty.
std::optional<AsistanDenetcisi::Cevap> AsistanDenetcisi::sorguOku(const Niyet& n) {
    KesintiOkuma& okuma = *d_.okuma;
    if (auto f = dynamic_cast<const FiyatSorguNiyeti*>(&n)) {
        const auto u = urun(f->urun());
        if (!u) return Cevap{SesMetinleri::kBilgiYok};
        const auto nokta = okuma.etkinKasa();
        // The price list comes from the active till; with no active till the price is resolved
        // without a list.
        const auto fiyat =
            okuma.fiyatCoz(*u, std::nullopt, nokta ? nokta->fiyatListesiId : std::nullopt);
        const auto brut = fiyat ? asistanTutar(fiyat->brutFiyat) : std::nullopt;
        // The product name is spoken even when no price could be read, so the user hears which
        // product was understood.
        return Cevap{SesMetinleri::fiyat(
            u->ad, brut ? std::optional<QString>(tutarOkunus(*brut)) : std::nullopt)};
    }
    if (auto s = dynamic_cast<const StokSorguNiyeti*>(&n)) {
        const auto u = urun(s->urun());
        if (!u) return Cevap{SesMetinleri::kBilgiYok};
        const auto stok = asistanTutar(u->stok);
        return Cevap{SesMetinleri::stok(
            u->ad, stok ? std::optional<QString>(miktarOkunus(Dec::round2(*stok))) : std::nullopt)};
    }
    if (dynamic_cast<const ReddedilenKayitlarNiyeti*>(&n)) {
        std::shared_ptr<KesintiServisi> servis = d_.servis ? d_.servis() : nullptr;
        // Without a service the count is taken as 0. The last argument separates rejected records
        // from the pending ones below.
        return Cevap{kayitSayisiOkunusu(servis ? servis->reddedilen() : 0, true)};
    }
    if (dynamic_cast<const BekleyenKayitlarNiyeti*>(&n)) {
        std::shared_ptr<KesintiServisi> servis = d_.servis ? d_.servis() : nullptr;
        return Cevap{kayitSayisiOkunusu(servis ? servis->bekleyen() : 0, false)};
    }
    if (auto v = dynamic_cast<const VadesiGelenlerNiyeti*>(&n))
        return Cevap{vade(v->gun(), v->bitis())};
    if (auto k = dynamic_cast<const KasaDurumuNiyeti*>(&n))
        return Cevap{kasa(k->hesap(), k->gun())};
    if (auto g = dynamic_cast<const GunlukOzetNiyeti*>(&n))
        return Cevap{gunOzeti(g->gun(), duyulan_.value_or(QString()))};
    if (auto c = dynamic_cast<const CariBakiyeNiyeti*>(&n)) {
        // The key goes to the read model whole, unlike product and account keys, whose prefix is
        // stripped by id first.
        const auto cari = c->cari() ? okuma.cari(c->cari()->anahtar) : std::nullopt;
        if (!cari) return Cevap{SesMetinleri::kBilgiYok};
        return Cevap{bakiyeOkunusu(cari->ad, asistanTutar(cari->bakiye),
                                   saatMetni(cari->bakiyeSaati, d_.saat()))};
    }
    return std::nullopt;
}

}  // namespace lorbek
