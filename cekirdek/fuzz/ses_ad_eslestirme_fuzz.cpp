// Bulanık ad eşleme ve sesli cümleler: her metin bir sonuç verir; çökme, asılma yok.
// Girdinin ilk satırları katalog adları, son satırı komuttur.
#include <QStringList>

#include "hatalar.h"
#include "ses/ad_eslestirme.h"
#include "ses/metin_normal.h"
#include "ses/okunus.h"
#include "ses_fuzz_ortak.h"

using namespace lorbek;

namespace {

const AdListesi& sabitListe() {
    // "Kasa" is listed twice under different keys, so one spoken name can fit two records, and two
    // records carry a short alias beside the full name.
    static const AdListesi l(QList<AdKaydi>{
        {QStringLiteral("h:1"), QStringLiteral("Kasa"), {}},
        {QStringLiteral("c:1"), QStringLiteral("Güneş Market"), {QStringLiteral("Güneş")}},
        {QStringLiteral("c:2"), QStringLiteral("Ayşe Yılmaz"), {}},
        {QStringLiteral("u:1"), QStringLiteral("Süt 1 L"), {QStringLiteral("Süt")}},
        {QStringLiteral("c:3"), QStringLiteral("Kasa"), {}},
    });
    return l;
}

void esle(const QStringList& w, const AdListesi& l) {
    // The range includes w.size(), the position after the last word. A single match there would
    // have to cover at least one word and would fail the length check below.
    for (qsizetype i = 0; i <= w.size(); ++i) {
        const AdEslesmesi e = adEsle(w, i, l);
        if (const auto* t = std::get_if<TekAd>(&e)) {
            // A single match must score from 0.85 to 1.0, cover one to four words and end inside
            // the text. With three words and i = 2, only a length of 1 passes.
            if (t->skor < 0.85 || t->skor > 1.0 || t->sozcukSayisi < 1 || t->sozcukSayisi > 4 ||
                i + t->sozcukSayisi > w.size()) {
                __builtin_trap();
            }
        } else if (const auto* c = std::get_if<CokluAd>(&e)) {
            // Several candidates means two to five records.
            if (c->kayitlar.size() < 2 || c->kayitlar.size() > 5) __builtin_trap();
        }
        (void)adEslesmesiMetni(e);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString metin = sesFuzzMetni(veri, boy);
    // split returns at least one element even for empty text, so back() and front() below have
    // something to read.
    const QStringList satirlar = metin.split(u'\n');
    QList<AdKaydi> kayitlar;
    // Stops before the last line, which is the command; one-line input gives an empty catalogue.
    // For "Veli|V" the name is the whole line and the aliases are "Veli" and "V".
    for (qsizetype i = 0; i + 1 < satirlar.size(); ++i) {
        kayitlar << AdKaydi{QString::number(i), satirlar[i], satirlar[i].split(u'|')};
    }
    const QString komut = satirlar.back();
    const QStringList w = sozcukler(komut);
    esle(w, sabitListe());
    esle(w, AdListesi(kayitlar));
    // The same search on words that did not pass through sozcukler, which may be empty or in
    // capitals.
    esle(komut.split(u' '), AdListesi(kayitlar));

    const double jw = jaroWinkler(komut, satirlar.front());
    // Written as a negated condition so that NaN traps as well; the small margin allows for
    // floating-point rounding.
    if (!(jw >= 0.0 && jw <= 1.0 + 1e-12)) __builtin_trap();

    (void)tamlayan(komut);
    OnayOzeti o;
    o.baslik = komut;
    o.onAd = satirlar.front();
    o.satirlar = satirlar;
    try {
        // Text that is not a number throws and leaves tutar empty; the reading below then uses 1
        // in its place.
        o.tutar = Dec(komut.trimmed());
    } catch (const BicimHatasi&) {
    }
    try {
        (void)onayOkunusu(o);
        (void)satirOkunusu(o.tutar.value_or(Dec(1)), komut, satirlar.front());
    } catch (const ArgumanHatasi&) {  // 10^21 ve üstü okunmaz
    }
    return 0;
}
