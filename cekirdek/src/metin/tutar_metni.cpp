/*
 * Turns amounts into Turkish display text and into words. Amounts are rounded to two places first,
 * so sign, limit and digits are all judged on the same value. Display text is built from the
 * decimal string, while the spoken form takes the unscaled kuruş integer, splits off its last two
 * digits and reads the lira part in groups of three digits. okunabilirTutar keeps the same limit
 * as the group check in tamsayiOkunus, and tutarOkunusVeyaGosterim uses it to choose between the
 * two forms.
 */
#include "metin/tutar_metni.h"

#include <QStringList>

#include "hatalar.h"
#include "hesap/buyuk_tamsayi.h"

namespace lorbek {

QString tutarGoster(const Dec& tutar) {
    const Dec r = Dec::round2(tutar);
    // The sign is taken off here and put back at the end, so it doesn't count as a digit when the
    // dots are placed.
    const QString duz = r.abs().toString();  // "1234.50"
    const qsizetype nokta = duz.indexOf(u'.');
    const QString tam = duz.left(nokta);
    QString gruplu;
    gruplu.reserve(tam.size() + tam.size() / 3 + 4);
    for (qsizetype i = 0; i < tam.size(); ++i) {
        // A dot goes in where the digits left are a multiple of three: 1234567 gets one at i = 1
        // with six left and one at i = 4 with three left, giving 1.234.567.
        if (i > 0 && (tam.size() - i) % 3 == 0) gruplu += u'.';
        gruplu += tam[i];
    }
    return (r.isNegative() ? QStringLiteral("-") : QString()) + gruplu + u',' + duz.mid(nokta + 1);
}

QString isaretliTutarGoster(const Dec& tutar) {
    const QString metin = tutarGoster(tutar);
    // Sıfıra yuvarlanan tutar işaretsiz; eksi zaten tutarGoster'den gelir.
    const Dec r = Dec::round2(tutar);
    return r.isPositive() ? QStringLiteral("+") + metin : metin;
}

QString miktarGoster(const QString& kanonik) {
    return QString(kanonik).replace(u'.', u',');
}

QString tlGoster(const Dec& tutar) {
    return tutarGoster(tutar) + QChar(0x00A0) + QChar(0x20BA);
}

namespace {

const char16_t* const kBirler[] = {u"",    u"bir",  u"iki",  u"üç",    u"dört",
                                   u"beş", u"altı", u"yedi", u"sekiz", u"dokuz"};
const char16_t* const kOnlar[] = {u"",     u"on",     u"yirmi",  u"otuz",   u"kırk",
                                  u"elli", u"altmış", u"yetmiş", u"seksen", u"doksan"};
const char16_t* const kGruplar[] = {u"",        u"bin",       u"milyon",   u"milyar",
                                    u"trilyon", u"katrilyon", u"kentilyon"};

// Expects 0 to 999. Zero gives an empty string, so the caller skips zero groups. 100 is "yüz"
// without "bir", and 342 is "üç yüz kırk iki".
QString ucHane(int n) {
    QStringList s;
    const int y = n / 100, o = (n / 10) % 10, b = n % 10;
    if (y == 1) s << QStringLiteral("yüz");
    if (y > 1) s << QString::fromUtf16(kBirler[y]) + QStringLiteral(" yüz");
    if (o > 0) s << QString::fromUtf16(kOnlar[o]);
    if (b > 0) s << QString::fromUtf16(kBirler[b]);
    return s.join(u' ');
}

QString tamsayiOkunus(const BuyukTamsayi& n) {
    if (n.is_zero()) return QStringLiteral("sıfır");
    if (n.sign() < 0) return QStringLiteral("eksi ") + tamsayiOkunus(-n);
    std::vector<int> gruplar;  // en az anlamlıdan
    BuyukTamsayi k = n;
    while (!k.is_zero()) {
        // Groups come out lowest first: 1002034 gives 34, 2, 1, which the loop below reads from
        // the end as "bir milyon iki bin otuz dört".
        gruplar.push_back(static_cast<int>(k % 1000));
        k /= 1000;
    }
    // Index 7 would be 10^21, one past the last name in kGruplar.
    for (size_t i = 7; i < gruplar.size(); ++i) {
        if (gruplar[i] != 0) throw ArgumanHatasi(kTutarCokBuyuk);
    }
    QStringList sozler;
    for (size_t i = std::min<size_t>(gruplar.size(), 7); i-- > 0;) {
        const int g = gruplar[i];
        if (g == 0) continue;
        // 1000 is read "bin", not "bir bin"; the higher groups keep their "bir", as in "bir
        // milyon".
        if (g == 1 && i == 1) {
            sozler << QStringLiteral("bin");
        } else if (i == 0) {
            sozler << ucHane(g);
        } else {
            sozler << ucHane(g) + u' ' + QString::fromUtf16(kGruplar[i]);
        }
    }
    return sozler.join(u' ');
}

}  // namespace

bool okunabilirTutar(const Dec& tutar) {
    // Seven groups of 1000, then 100 for kuruş. A new name in kGruplar means changing this product
    // and both 7s in tamsayiOkunus together.
    static const BuyukTamsayi sinir = BuyukTamsayi(1000) * 1000 * 1000 * 1000 * 1000 * 1000 * 1000 *
                                      100;  // 10^21 lira, kuruş cinsinden
    return boost::multiprecision::abs(olceksiz(Dec::round2(tutar))) < sinir;
}

QString tutarOkunusVeyaGosterim(const Dec& tutar, const QString& birim) {
    if (okunabilirTutar(tutar)) return tutarOkunus(tutar, birim);
    return tutarGoster(tutar) + u' ' + birim;
}

QString sayiOkunus(const Dec& n) {
    return tamsayiOkunus(olceksiz(n.toScale(0)));
}

QString tutarOkunus(const Dec& tutar, const QString& birim) {
    const Dec r = Dec::round2(tutar);
    const BuyukTamsayi mutlak = boost::multiprecision::abs(olceksiz(r));  // kuruş cinsinden
    const BuyukTamsayi lira = mutlak / 100;
    const int kurus = static_cast<int>(mutlak % 100);
    QStringList sozler;
    // The sign is written here because the integer was made absolute; this keeps it for amounts
    // under one lira, so -0.50 reads "eksi sıfır lira elli kuruş".
    if (r.isNegative()) sozler << QStringLiteral("eksi");
    sozler << tamsayiOkunus(lira) << birim;
    if (kurus > 0) sozler << tamsayiOkunus(kurus) << QStringLiteral("kuruş");
    return sozler.join(u' ');
}

}  // namespace lorbek
