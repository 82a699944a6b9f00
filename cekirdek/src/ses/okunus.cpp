/*
 * Builds the Turkish sentences that are spoken aloud from decimals, dates and names. Small
 * functions read a quantity, a day or a possessive ending, and the sentence functions join their
 * results, using buyukBas where a day or number opens the sentence. An absent balance gets its own
 * sentence and is not read as zero. The 10000.00 limit is held in both sesliOnayKapali and
 * onayOkunusu, and its words are part of a fixed sentence there, so all three have to change
 * together.
 */
#include "ses/okunus.h"

#include <QHash>
#include <array>

#include "ses/metin_normal.h"

namespace lorbek {

namespace {

constexpr std::array<const char16_t*, 12> kAyAdlari{u"Ocak",  u"Şubat",   u"Mart",   u"Nisan",
                                                    u"Mayıs", u"Haziran", u"Temmuz", u"Ağustos",
                                                    u"Eylül", u"Ekim",    u"Kasım",  u"Aralık"};

QString birimSozu(const QString& kod) {
    static const QHash<QString, QString> tablo{{QStringLiteral("kg"), QStringLiteral("kilo")},
                                               {QStringLiteral("g"), QStringLiteral("gram")},
                                               {QStringLiteral("lt"), QStringLiteral("litre")},
                                               {QStringLiteral("adet"), QStringLiteral("adet")},
                                               {QStringLiteral("paket"), QStringLiteral("paket")},
                                               {QStringLiteral("koli"), QStringLiteral("koli")},
                                               {QStringLiteral("m"), QStringLiteral("metre")}};
    // An unknown code is read as it is written. The lookup is case-sensitive, so "KG" stays "KG".
    return tablo.value(kod, kod);
}

QString itibariyla(const std::optional<QString>& saat) {
    // Without a time the result is empty, and with one it starts with a comma, so callers can
    // append it just before the full stop without a check.
    if (!saat) return {};
    return QStringLiteral(", saat ") + *saat + QStringLiteral(" itibarıyla");
}

// Tamlayan ekinin ünlüsü: son ünlüye göre dört yönlü uyum; düzeltme işaretli ünlüler de sayılır.
char16_t tamlayanUnlusu(char16_t sonUnlu) {
    switch (sonUnlu) {
        case u'a':
        case u'ı':
        case u'â':
            return u'ı';
        case u'e':
        case u'i':
        case u'î':
            return u'i';
        case u'o':
        case u'u':
        case u'û':
            return u'u';
        case u'ö':
        case u'ü':
            return u'ü';
        default:
            // Zero means "not a vowel"; tamlayan uses this both to find the last vowel and to test
            // the last letter.
            return 0;
    }
}

Dec tamsayi(const QString& rakamlar) {
    return Dec(rakamlar);
}

}  // namespace

QString buyukBas(const QString& metin) {
    if (metin.isEmpty()) return metin;
    // Only the first character changes. The rest is kept as it is, so a month name later in the
    // text does not lose its capital.
    return buyukHarf(QStringView(metin).left(1)) + metin.mid(1);
}

bool OnayOzeti::sesliOnayKapali() const {
    static const Dec sinir(QStringLiteral("10000.00"));
    // The comparison is strict: exactly 10000.00 can still be approved by voice, 10000.01 cannot.
    // The flag closes voice approval whatever the amount is, even with none.
    return sesliOnayKapaliIsareti || (tutar && tutar->isGreaterThan(sinir));
}

QString miktarOkunus(const Dec& miktar) {
    // The digits are taken from the absolute value and the sign is spoken separately, so -1.5
    // becomes "eksi bir buçuk".
    const QString metin = miktar.abs().toString();
    const qsizetype nokta = metin.indexOf(u'.');
    const QString tam = nokta < 0 ? metin : metin.left(nokta);
    // Trailing zeros are dropped next, so 2.50 is read as "iki buçuk" and 3.00 as a plain "üç".
    QString kesir = nokta < 0 ? QString() : metin.mid(nokta + 1);
    while (kesir.endsWith(u'0')) kesir.chop(1);

    const QString eksi = miktar.isNegative() ? QStringLiteral("eksi ") : QString();
    const QString sozler = sayiOkunus(tamsayi(tam));
    if (kesir.isEmpty()) return eksi + sozler;
    if (kesir == u"5")
        return eksi + (tam == u"0" ? QStringLiteral("yarım") : sozler + QStringLiteral(" buçuk"));
    QStringList parcalar{sozler, QStringLiteral("virgül")};
    qsizetype sifir = 0;
    // Leading zeros have to be spoken one by one, since reading the rest as a number would lose
    // them: 1.05 becomes "bir virgül sıfır beş". The loop stops inside the text because the
    // fraction is not empty and does not end in zero.
    while (kesir[sifir] == u'0') {
        parcalar << QStringLiteral("sıfır");
        ++sifir;
    }
    parcalar << sayiOkunus(tamsayi(kesir.mid(sifir)));
    return eksi + parcalar.join(u' ');
}

QString satirOkunusu(const Dec& miktar, const QString& urunAdi,
                     const std::optional<QString>& birim) {
    QStringList parcalar{miktarOkunus(miktar)};
    if (birim) parcalar << birimSozu(*birim);
    const QString ad = kucukHarf(urunAdi);
    // An empty name is left out so that the joined text does not end in a space.
    if (!ad.isEmpty()) parcalar << ad;
    return parcalar.join(u' ');
}

QString gunOkunusu(const QDate& gun, const QDate& bugun) {
    if (gun == bugun) return QStringLiteral("bugün");
    if (gun == bugun.addDays(-1)) return QStringLiteral("dün");
    if (gun == bugun.addDays(1)) return QStringLiteral("yarın");
    // QDate::month() is 0 for an invalid date, so this return keeps the month index below from
    // falling under zero.
    if (!gun.isValid()) return {};
    QString s =
        QString::number(gun.day()) + u' ' + QString::fromUtf16(kAyAdlari[size_t(gun.month() - 1)]);
    // The year is spoken only when it differs from the current one.
    if (gun.year() != bugun.year()) s += u' ' + QString::number(gun.year());
    return s;
}

QString kayitSayisiOkunusu(qint64 sayi, bool reddedilen) {
    if (sayi == 0) {
        return reddedilen ? QStringLiteral("Reddedilen kayıt yok.")
                          : QStringLiteral("Bekleyen kayıt yok.");
    }
    // The number opens the sentence and needs a capital: 3 waiting records give "Üç kayıt
    // bekliyor."
    return buyukBas(sayiOkunus(sayi)) + QStringLiteral(" kayıt ") +
           (reddedilen ? QStringLiteral("reddedildi") : QStringLiteral("bekliyor")) + u'.';
}

// The trailing underscore keeps the parameter from hiding the itibariyla function called below.
QString vadeOkunusu(const QDate& ilk, const QDate& son, const QDate& bugun, qint64 sayi,
                    const std::optional<QString>& itibariyla_, const std::optional<Dec>& toplam) {
    QString bas = buyukBas(gunOkunusu(ilk, bugun));
    // A single day is named once. For a range only the first day is capitalised, as in "Bugün ile
    // yarın arasında".
    if (ilk != son)
        bas += QStringLiteral(" ile ") + gunOkunusu(son, bugun) + QStringLiteral(" arasında");
    if (sayi == 0)
        return bas + QStringLiteral(" vadesi gelen kayıt yok") + itibariyla(itibariyla_) + u'.';
    QString s = bas + u' ' + sayiOkunus(sayi) + QStringLiteral(" vade var");
    if (toplam) s += QStringLiteral(", toplam ") + tutarOkunus(*toplam);
    return s + itibariyla(itibariyla_) + u'.';
}

QString kasaOkunusu(const QString& hesapAdi, const std::optional<Dec>& bakiye,
                    const std::optional<QString>& itibariyla_) {
    if (!bakiye) return hesapAdi + QStringLiteral(" bakiyesi bu cihazda yok.");
    return hesapAdi + QStringLiteral(": ") + tutarOkunus(*bakiye) + itibariyla(itibariyla_) + u'.';
}

// The outgoing sum comes before the incoming one in the parameters but after it in the sentence.
// Both have the same type, so swapped arguments would compile and be read wrongly.
QString gunlukOzetOkunusu(const QDate& gun, const QDate& bugun, const Dec& cikan,
                          const Dec& giren) {
    return buyukBas(gunOkunusu(gun, bugun)) + QStringLiteral(" giren ") + tutarOkunus(giren) +
           QStringLiteral(", çıkan ") + tutarOkunus(cikan) + u'.';
}

QString bakiyeOkunusu(const QString& cariAdi, const std::optional<Dec>& bakiye,
                      const std::optional<QString>& itibariyla_) {
    const QString kimin = tamlayan(cariAdi);
    if (!bakiye) return kimin + QStringLiteral(" bakiyesi bu cihazda yok.");
    // Rounding comes before the zero and sign tests, so a balance that rounds to nothing is read
    // as "sıfır" and not as a debt or credit of zero.
    const Dec yuvarlak = Dec::round2(*bakiye);
    if (yuvarlak.isZero())
        return kimin + QStringLiteral(" bakiyesi sıfır") + itibariyla(itibariyla_) + u'.';
    // The sign is expressed by the last word, so the amount itself is read without it.
    return kimin + QStringLiteral(" bakiyesi ") + tutarOkunus(yuvarlak.abs()) + u' ' +
           (yuvarlak.isNegative() ? QStringLiteral("alacak") : QStringLiteral("borç")) +
           itibariyla(itibariyla_) + u'.';
}

QString tamlayan(const QString& ad) {
    const QString yalin = ad.trimmed();
    const QString kucuk = kucukHarf(yalin);
    char16_t unlu = 0;
    for (qsizetype i = kucuk.size(); i-- > 0 && !unlu;) unlu = tamlayanUnlusu(kucuk[i].unicode());
    // A name without vowels, such as "TRT", gets a fixed ending; an empty name also ends up here,
    // so back() below always has a character.
    if (!unlu) return yalin + QStringLiteral("'in");
    const bool unluyleBiter = tamlayanUnlusu(kucuk.back().unicode()) != 0;
    // A name ending in a vowel takes an extra n: "Kasa" has a, which gives ı, hence "Kasa'nın";
    // "Market" has e and ends in a consonant, hence "Market'in". The name keeps its own spelling.
    return yalin + u'\'' + (unluyleBiter ? QStringLiteral("n") : QString()) + QChar(unlu) + u'n';
}

QString onayOkunusu(const OnayOzeti& ozet) {
    // A name of spaces only counts as absent, so no empty piece appears between the commas.
    const auto dolu = [](const std::optional<QString>& s) { return s && !s->trimmed().isEmpty(); };
    QStringList parcalar;
    if (dolu(ozet.onAd)) parcalar << ozet.onAd->trimmed();
    parcalar << ozet.baslik;
    parcalar << ozet.satirlar;
    if (dolu(ozet.sonAd)) parcalar << ozet.sonAd->trimmed();
    if (ozet.tutar) {
        // "toplam" is said only after item lines; without them the amount stands by itself.
        parcalar << (ozet.satirlar.isEmpty() ? QString() : QStringLiteral("toplam ")) +
                        tutarOkunus(*ozet.tutar);
    }
    parcalar << QStringLiteral("bugün");
    // Düğme istenirken yalnız gerçek neden söylenir: tutar sınırı aşmadıysa "aşıyor" denmez.
    static const Dec sinir(QStringLiteral("10000.00"));
    QString soru = QStringLiteral("Onaylıyor musunuz?");
    // The amount is tested first because sesliOnayKapali is also true for a large amount and would
    // lead to the sentence that gives no reason.
    if (ozet.tutar && ozet.tutar->isGreaterThan(sinir)) {
        soru = QStringLiteral("Tutar on bin lirayı aşıyor; onay için ekrandaki düğmeye basın.");
    } else if (ozet.sesliOnayKapali()) {
        soru = QStringLiteral("Onay için ekrandaki düğmeye basın.");
    }
    return parcalar.join(QStringLiteral(", ")) + QStringLiteral(". ") + soru;
}

}  // namespace lorbek
