/*
 * Checks how spoken Turkish words are matched to catalogue names. Helpers build an AdListesi from
 * literals, split the spoken text into words, run adEsle from a start index and turn the result
 * into one comparable line. The tests go from scores and ties to suffixes, start positions,
 * aliases and the shared index, and end with jaroWinkler called directly.
 */
#include <gtest/gtest.h>

#include "ses/ad_dizini.h"
#include "ses/ad_eslestirme.h"
#include "ses/metin_normal.h"
#include "utf8_metin.h"

using namespace lorbek;

namespace {

// Keys count from 1 in argument order, so {"Kasa", "kasa"} becomes c:1 and c:2; the tie check on
// six names relies on this.
AdListesi liste(std::initializer_list<const char*> adlar) {
    QList<AdKaydi> k;
    int i = 0;
    for (const char* ad : adlar) k << AdKaydi{QStringLiteral("c:%1").arg(++i), u8(ad), {}};
    return AdListesi(k);
}

// bas is an index into the word list, not a character position.
QString esle(const char* metin, const AdListesi& l, qsizetype bas = 0) {
    return adEslesmesiMetni(adEsle(sozcukler(u8(metin)), bas, l));
}

// An empty result covers both a failed match and a match whose word carried no suffix.
std::optional<QString> ekOf(const AdEslesmesi& e) {
    if (const auto* t = std::get_if<TekAd>(&e)) return t->ek;
    if (const auto* c = std::get_if<CokluAd>(&e)) return c->ek;
    return std::nullopt;
}

}  // namespace

TEST(AdEsle, SkorlarVeSonuclar) {
    struct Durum {
        std::initializer_list<const char*> adlar;
        const char* sozler;
        const char* beklenen;
    };
    // Expected text gives the name, the score and the number of words used: "kasa'dan nakit"
    // yields 1 because nakit is no part of the name.
    const Durum durumlar[] = {
        {{"Kasa"}, "kasadan", "TekAd(Kasa, 1.000, 1)"},
        {{"Kasa"}, "kasa'ya", "TekAd(Kasa, 1.000, 1)"},
        {{"Kasa"}, "kasada", "TekAd(Kasa, 1.000, 1)"},
        {{"Kasa"}, "kasa'dan nakit", "TekAd(Kasa, 1.000, 1)"},
        {{"Kitap"}, "kitabı", "TekAd(Kitap, 1.000, 1)"},
        {{"Güneş Market"}, "gunes market", "TekAd(Güneş Market, 0.970, 2)"},
        {{"Güneş Market"}, "güneş", "TekAd(Güneş Market, 0.912, 1)"},
        {{"Güneş Market"}, "gunez market", "TekAd(Güneş Market, 0.960, 2)"},
        {{"Güneş Market"}, "GÜNEŞ MARKET'E 500 lira", "TekAd(Güneş Market, 1.000, 2)"},
        {{"Ab Ltd"}, "ab", "TekAd(Ab Ltd, 0.912, 1)"},
        {{"Kasa", "kasa"}, "kasa", "CokluAd(Kasa, kasa, 1)"},
        // En iyi 0.97, öteki 0.912: pencere dışında.
        {{"Güneş", "Gunes Market Ltd"}, "gunes", "TekAd(Güneş, 0.970, 1)"},
        // 0.97 ile 0.92'nin farkı double olarak 0.05'ten küçüktür.
        {{"Güneş", "Gunez"}, "gunes", "CokluAd(Güneş, Gunez, 1)"},
        {{"Bir", "İki", "Üç", "Dört", "Beş", "Altı"}, "x", "AdYok"},
        // Uzun dizi önce karar verir: "ali" tek başına tam eşleşse de.
        {{"Ali", "Ali Veli Market"}, "ali veli", "TekAd(Ali Veli Market, 0.912, 2)"},
        {{"Veli"}, "ali veli", "AdYok"},
        {{"Kasa"}, "xyz", "AdYok"},
        {{"Kasa"}, "kasaba", "AdYok"},
        {{}, "kasa", "AdYok"},
        {{"Kasa"}, "", "AdYok"},
        {{"'''", "₺"}, "₺", "TekAd(₺, 1.000, 1)"},
        // Kesme adın sözcüklerine ayrılmadan önce atılır: "6'lı" yazılan "6 lı" gibi bölünür.
        {{"6'lı Yumurta"}, "6lı yumurta", "TekAd(6'lı Yumurta, 1.000, 3)"},
        {{"6'lı Yumurta"}, "6'lı", "TekAd(6'lı Yumurta, 0.912, 1)"},
    };
    for (const Durum& d : durumlar)
        EXPECT_EQ(esle(d.sozler, liste(d.adlar)), u8(d.beklenen)) << d.sozler;

    // The six names differ at most in letter case and so tie; five are kept, c:1 to c:5 in list
    // order, and c:6 is dropped.
    const AdListesi alti = liste({"Ayşe", "ayşe", "AYŞE", "Ayşe", "ayşe", "Ayşe"});
    const auto c = std::get<CokluAd>(adEsle(sozcukler(u"ayşe"), 0, alti));
    // Stops here on a wrong size, since the loop indexes five entries.
    ASSERT_EQ(c.kayitlar.size(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(c.kayitlar[i].anahtar, QStringLiteral("c:%1").arg(i + 1));
}

TEST(AdEsle, EkVeBaslangic) {
    const AdListesi l = liste({"Kasa", "Güneş Market"});
    EXPECT_EQ(ekOf(adEsle(sozcukler(u"kasadan"), 0, l)), u8("dan"));
    EXPECT_EQ(ekOf(adEsle(sozcukler(u"kasa'ya"), 0, l)), u8("ya"));
    EXPECT_EQ(ekOf(adEsle(sozcukler(u"kasa"), 0, l)), std::nullopt);
    // In a two-word name the suffix comes from the last word.
    EXPECT_EQ(ekOf(adEsle(sozcukler(u"güneş market'ten"), 0, l)), u8("ten"));
    // Word 2 is kasadan, after 500 and lira.
    EXPECT_EQ(esle("500 lira kasadan", l, 2), u8("TekAd(Kasa, 1.000, 1)"));
    // Start 1 lies just past the single word; it gives AdYok, as a negative start does.
    EXPECT_EQ(esle("kasa", l, 1), u8("AdYok"));
    EXPECT_EQ(esle("kasa", l, -1), u8("AdYok"));
}

TEST(AdEsle, EsAdlarVeDizin) {
    // u:1 adds two forms, its name and Süt, u:2 adds one and u:3 none, which makes three.
    const AdListesi l(QList<AdKaydi>{
        {QStringLiteral("u:1"), u8("Süt 1 L"), {u8("Süt"), u8("Süt 1 L")}},
        {QStringLiteral("u:2"), u8("Ali'nin Yeri"), {}},
        {QStringLiteral("u:3"), u8("..."), {}},
    });
    // A hit on an alias still reports the record's own name.
    EXPECT_EQ(esle("süt", l), u8("TekAd(Süt 1 L, 1.000, 1)"));
    EXPECT_EQ(esle("alinin yeri", l), u8("TekAd(Ali'nin Yeri, 1.000, 2)"));
    // Sözcüksüz ad dosyalanmaz; yinelenen eş ad tek biçimdir.
    EXPECT_EQ(l.dizin().bicimler().size(), 3);
    // Kopyalar aynı dizini paylaşır; yeni liste yeni dizin kurar.
    const AdListesi kopya = l;
    // Addresses are compared, not contents, to tell a shared index from an equal one.
    EXPECT_EQ(&kopya.dizin(), &l.dizin());
    const AdListesi yeni(l.kayitlar());
    EXPECT_NE(&yeni.dizin(), &l.dizin());
}

TEST(AdEsle, JaroWinkler) {
    // gunes and gunez share 4 of 5 letters: (4/5 + 4/5 + 1) / 3 = 0.8667, and the common prefix of
    // four adds 4 × 0.1 × 0.1333, giving 0.92.
    const std::tuple<const char*, const char*, double> durumlar[] = {
        {"martha", "marhta", 0.961},
        {"abc", "xyz", 0.0},
        {"a", "a", 1.0},
        {"", "", 1.0},
        {"", "a", 0.0},
        {"gunes", "gunez", 0.92},
        {"kitab", "kitap", 0.92},
        {"dixon", "dicksonx", 0.813},
    };
    for (const auto& [a, b, beklenen] : durumlar) {
        EXPECT_NEAR(jaroWinkler(u8(a), u8(b)), beklenen, 0.0005) << a << " " << b;
        // Swapping the arguments must not change the score.
        EXPECT_NEAR(jaroWinkler(u8(b), u8(a)), beklenen, 0.0005) << b << " " << a;
    }
    // Vekil çifti tek kod noktasıdır.
    EXPECT_NEAR(jaroWinkler(u"a\U0001F600b", u"a\U0001F600c"), jaroWinkler(u"axb", u"axc"), 1e-12);
}
