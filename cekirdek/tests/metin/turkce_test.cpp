/*
 * Tests Turkish ordering and case conversion. The comparison is checked first through a sort and
 * then on single pairs, where some cases fix the exact result and others only its sign. The case
 * tests cover the dotted and dotless i and letters outside the BMP.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

#include "metin/turkce.h"

using namespace lorbek;

TEST(TurkceKarsilastir, TurkceSirayaGoreDizer) {
    QStringList adlar = {"Çiçek",  "cacık", "Ilık",  "ılık", "İnci", "inci",
                         "Zeytin", "10 kg", "Şeker", "Alim", "Ali",  "zé"};
    std::stable_sort(adlar.begin(), adlar.end(), [](const QString& a, const QString& b) {
        return turkceKarsilastir(a, b) < 0;
    });
    const QStringList beklenen = {"10 kg", "Ali",  "Alim", "cacık", "Çiçek",  "Ilık",
                                  "ılık",  "inci", "İnci", "Şeker", "Zeytin", "zé"};
    EXPECT_EQ(adlar, beklenen);
}

TEST(TurkceKarsilastir, EsitlikVeIsaret) {
    EXPECT_EQ(turkceKarsilastir(u"abc", u"abc"), 0);
    // Ortak önek eşitse fark boy farkıdır; ilk ayrılan birimde anahtar farkı.
    EXPECT_EQ(turkceKarsilastir(u"", u"abc"), -3);
    // Seven units against three, with "Ali" shared: 7 - 3 = 4.
    EXPECT_EQ(turkceKarsilastir(u"Alimler", u"Ali"), 4);
    EXPECT_EQ(turkceKarsilastir(u"ç", u"c"), 1);
    EXPECT_GT(turkceKarsilastir(u"é", u"z"), 0);
    EXPECT_LT(turkceKarsilastir(u"I", u"ı"), 0);
    EXPECT_LT(turkceKarsilastir(u"Ç", u"ç"), 0);
    // c and ç are separate letters, so the first letter settles it; treating ç as an accented c
    // would put "ça" first.
    EXPECT_LT(turkceKarsilastir(u"cz", u"ça"), 0);
}

TEST(TurkceHarf, NoktaliVeNoktasizI) {
    EXPECT_EQ(turkceKucuk(u"IĞDIR İZMİR Şişli"), QStringLiteral("ığdır izmir şişli"));
    EXPECT_EQ(turkceBuyuk(u"iki ılık çiğ"), QStringLiteral("İKİ ILIK ÇİĞ"));
}

// BMP dışındaki harfler vekil çiftiyle yazılır; dönüşüm kod noktası başına yapılmalı.
TEST(TurkceHarf, KodNoktasiBasinaCevirir) {
    struct Durum {
        std::u16string girdi, kucuk, buyuk;
    };
    const Durum durumlar[] = {
        // Deseret: U+10400 ↔ U+10428.
        {u"\U00010400", u"\U00010428", u"\U00010400"},
        {u"I\U00010428İ", u"ı\U00010428i", u"I\U00010400İ"},
        // Adlam: U+1E900 ↔ U+1E922; harf olmayan BMP dışı karakter (emoji) değişmez.
        {u"\U0001E900a\U0001F600", u"\U0001E922a\U0001F600", u"\U0001E900A\U0001F600"},
        // Eşi olmayan vekil birimleri olduğu gibi kalır.
        {u"\xD801I\xDC00", u"\xD801ı\xDC00", u"\xD801I\xDC00"},
    };
    for (const auto& d : durumlar) {
        const QString girdi = QString::fromUtf16(d.girdi.data(), qsizetype(d.girdi.size()));
        EXPECT_EQ(turkceKucuk(girdi), QString::fromUtf16(d.kucuk.data(), qsizetype(d.kucuk.size())))
            << girdi.toStdString();
        EXPECT_EQ(turkceBuyuk(girdi), QString::fromUtf16(d.buyuk.data(), qsizetype(d.buyuk.size())))
            << girdi.toStdString();
    }
    EXPECT_EQ(turkceKucukHarf(char32_t{0x10400}), char32_t{0x10428});
}
