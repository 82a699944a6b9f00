/*
 * Tests that counting, prefix cutting and the length limit work in code points, not UTF-16 units,
 * by running the three functions over one table so that their answers have to agree on surrogate
 * pairs and lone surrogates.
 */
#include <gtest/gtest.h>

#include "metin/kod_noktasi.h"

using namespace lorbek;

namespace {

// Karakter sınırları kod noktası sayar: vekil çifti bir karakter, eşsiz vekil de bir karakter.
TEST(KodNoktasi, SayimSinirVeKesme) {
    const QString gulen = QString::fromUtf8("\U0001F600");  // iki UTF-16 birimi
    const QString yuksek(QChar(0xD83D));                    // eşsiz yüksek vekil
    const QString dusuk(QChar(0xDE00));                     // eşsiz düşük vekil
    struct Durum {
        const char* ad;
        QString metin;
        qsizetype sayi;
        QString ilkIki;
    };
    const Durum durumlar[] = {
        {"boş", QString(), 0, QString()},
        {"düz", QStringLiteral("ağaç"), 4, QStringLiteral("ağ")},
        {"vekil çiftleri", gulen + u'a' + gulen, 3, gulen + u'a'},
        {"eşsiz vekiller", dusuk.repeated(2) + yuksek, 3, dusuk.repeated(2)},
        {"çift ve ardında eşsiz düşük vekil", yuksek + dusuk.repeated(2), 2,
         yuksek + dusuk.repeated(2)},
        {"ters sıralı vekiller", dusuk + yuksek, 2, dusuk + yuksek},
        {"sonda eşsiz yüksek vekil", u'a' + yuksek, 2, u'a' + yuksek},
        {"ikinci karakter çift", u'a' + gulen + u'b', 3, u'a' + gulen},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(kodNoktasiSayisi(d.metin), d.sayi);
        EXPECT_EQ(ilkKodNoktalari(d.metin, 2), d.ilkIki);
        // Limits run from 0 to one past the count, so "ağaç" must fail at 0 to 3 and pass at 4 and
        // 5.
        for (qsizetype sinir = 0; sinir <= d.sayi + 1; ++sinir)
            EXPECT_EQ(enCokKarakter(d.metin, sinir), d.sayi <= sinir) << sinir;
    }
    // 500 emoji fill 1000 UTF-16 units, so comparing size() with the limit would refuse them.
    EXPECT_TRUE(enCokKarakter(gulen.repeated(500), 500));
    EXPECT_FALSE(enCokKarakter(gulen.repeated(501), 500));
    EXPECT_EQ(ilkKodNoktalari(gulen.repeated(600), 500), gulen.repeated(500));
}

}  // namespace
