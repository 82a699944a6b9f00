// Dil çekirdeğinin okuyucuları bozuk ya da aşırı girdide de bir değer ya da "yok" verir.
#include <gtest/gtest.h>

#include <QDate>

#include "ses/ad_eslestirme.h"
#include "ses/metin_normal.h"
#include "ses/okunus.h"
#include "ses/sayi_okuma.h"
#include "ses/tarih_okuma.h"

using namespace lorbek;

namespace {

QList<QString> kotuGirdiler() {
    QString uzunKarisik;
    // Each round adds 32 UTF-16 units, so 400 rounds give 12,800, enough for the cut at 10,000
    // below. As 312 rounds make 9,984, the cut falls right after "1.250,50" and the text ends on
    // an amount.
    for (int i = 0; i < 400; ++i)
        uzunKarisik += QString::fromUtf8("iki yüz 1.250,50 dün kasa'dan ₺ ");
    return {
        QString(),
        QString(10000, u'a'),
        QString(10000, u'9'),
        QString(10000, u' '),
        uzunKarisik.left(10000),
        QString::fromUtf8("birbirbirbirbirbir").repeated(500),
        QStringLiteral("0 bin ").repeated(1600),
        QString::fromUtf16(u"\x0000\x0001\x001F\x007F\x0085\x200B\xFEFF\xFFFF"),
        QString::fromUtf16(u"kasa\xD800"
                           u"dan \xDC00\xD800 \xD83D"),
        QString::fromUtf8("😀🇹🇷 iki 👩‍👩‍👧 yüz 𝟙𝟚 lira"),
        QString::fromUtf8("Ёлка 二百 مئتان ١٢٣ ۱۲۳ iki ΙΣΤΑΝΒΟΥΛ İı"),
        QString::fromUtf8("''''' ’’’ ‘a’ `b` ʼc 5' '5"),
        QString::fromUtf8("9.999.999.999.999.999.999,99 milyon bin yüz"),
    };
}

}  // namespace

TEST(KotuGirdi, OkuyucularDegerYaDaYokVerir) {
    const AdListesi katalog(
        QList<AdKaydi>{{QStringLiteral("h:1"), QStringLiteral("Kasa"), {}},
                       {QStringLiteral("c:1"), QString(300, u'a'), {}},
                       {QStringLiteral("c:2"), QString::fromUtf8("😀 Market"), {}}});
    const QDate bugun(2026, 3, 11);
    for (const QString& metin : kotuGirdiler()) {
        const QStringList w = sozcukler(metin);
        // The plain split keeps what sozcukler would clean away: capitals, punctuation and empty
        // entries. The input of 10,000 spaces becomes 10,001 empty strings.
        for (const QStringList& liste : {w, metin.split(u' ')}) {
            // The index runs one past the last word on purpose, so an empty list still gets one
            // call, at 0.
            for (qsizetype i = 0; i <= liste.size(); ++i) {
                if (const auto o = SayiOkuma::oku(liste, i)) {
                    // The reported word count may reach the end of the list but not pass it: from
                    // index 3 in a list of 5, at most 2.
                    EXPECT_LE(i + o->sozcukSayisi, liste.size());
                }
                if (const auto t = SayiOkuma::tutarOku(liste, i)) {
                    // A result carries either an amount or the limit flag, not both and not
                    // neither.
                    EXPECT_NE(t->sinirAsildi, t->tutar.has_value());
                }
                if (const auto d = tarihOku(liste, i, bugun)) {
                    EXPECT_TRUE(d->gun.isValid());
                }
                (void)adEsle(liste, i, katalog);
            }
            for (const QString& s : liste) {
                (void)tarihIziMi(s);
                (void)ekAdaylari(s);
                (void)SayiOkuma::sayiMi(s);
            }
        }
        // Folding must swap characters one for one. The length is compared with the lowercased
        // text because lowercasing itself may shorten the input by dropping a combining dot.
        EXPECT_EQ(katla(metin).size(), kucukHarf(metin).size());
        (void)basHarfBuyuk(metin);
        (void)tamlayan(metin);
        (void)jaroWinkler(metin, QStringLiteral("kasa"));
    }
}
