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
    EXPECT_EQ(turkceKarsilastir(u"Alimler", u"Ali"), 4);
    EXPECT_EQ(turkceKarsilastir(u"ç", u"c"), 1);
    EXPECT_GT(turkceKarsilastir(u"é", u"z"), 0);
    EXPECT_LT(turkceKarsilastir(u"I", u"ı"), 0);
    EXPECT_LT(turkceKarsilastir(u"Ç", u"ç"), 0);
    EXPECT_LT(turkceKarsilastir(u"cz", u"ça"), 0);
}

TEST(TurkceHarf, NoktaliVeNoktasizI) {
    EXPECT_EQ(turkceKucuk(u"IĞDIR İZMİR Şişli"), QStringLiteral("ığdır izmir şişli"));
    EXPECT_EQ(turkceBuyuk(u"iki ılık çiğ"), QStringLiteral("İKİ ILIK ÇİĞ"));
}
