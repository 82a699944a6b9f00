/*
 * Checks how Turkish text is normalised: letter case, folding, splitting into words, and peeling
 * case endings off a word. The tests share no state and compare results with literal values. Most
 * go through a table whose loop prints the failing input, so a new case usually needs just a new
 * row. The expected lists are compared in order, which makes the order of words and of suffix
 * candidates part of what is checked.
 */
#include <gtest/gtest.h>

#include "ses/metin_normal.h"
#include "utf8_metin.h"

using namespace lorbek;

namespace {}  // namespace

TEST(MetinNormal, HarfDonusumleri) {
    EXPECT_EQ(kucukHarf(u"İSTANBUL"), u8("istanbul"));
    EXPECT_EQ(kucukHarf(u"IŞIK"), u8("ışık"));
    EXPECT_EQ(buyukHarf(u"istanbul"), u8("İSTANBUL"));
    EXPECT_EQ(buyukHarf(u"ışık"), u8("IŞIK"));
    // Ayrışık yazılmış İ ve i̇: üst nokta atılır, I+nokta ı'ya değil i'ye iner.
    EXPECT_EQ(kucukHarf(u"I\u0307STANBUL"), u8("istanbul"));
    // The second dot follows a space, not a letter, and is dropped all the same, while the space
    // stays.
    EXPECT_EQ(kucukHarf(u"i\u0307ki \u0307"), u8("iki "));
    // Outer blanks go, inner runs shrink to one space, and each word starts with its own Turkish
    // capital: ı gives I, i gives İ.
    EXPECT_EQ(basHarfBuyuk(u"  ıspanak   ilik "), u8("Ispanak İlik"));
    EXPECT_EQ(basHarfBuyuk(u"GÜNEŞ market"), u8("Güneş Market"));
    EXPECT_EQ(basHarfBuyuk(u""), QString());
    // BMP dışındaki harf (Deseret U+10400 / U+10428) de çevrilir.
    EXPECT_EQ(kucukHarf(u"I\U00010400\u0307"), QString::fromUtf16(u"ı\U00010428"));
    // The first letter takes two UTF-16 units, so capitalising must work on the whole pair and
    // leave the second letter small.
    EXPECT_EQ(basHarfBuyuk(u"\U00010428\U00010428 ilik"),
              QString::fromUtf16(u"\U00010400\U00010428 İlik"));
    EXPECT_EQ(kesmesiz(u"kasa'dan'"), u8("kasadan"));
    EXPECT_EQ(katla(u"Güneş Dükkânı"), u8("gunes dukkani"));
    // Only letters are folded; the comma, digit, spaces and ₺ keep their places.
    EXPECT_EQ(katla(u"ÇAĞRI Öz, 5 ₺"), u8("cagri oz, 5 ₺"));
}

TEST(MetinNormal, Sozcukler) {
    // A dot or comma survives only between digits, so "1.250,50" is one word but "50." loses its
    // dot. A digit next to a letter splits, as in "5kg". Apostrophe variants become ' inside a
    // word and vanish at its edge. Letters such as é and ß act as separators.
    const std::pair<const char*, QStringList> durumlar[] = {
        {"Yakıt gideri 1.250,50 TL kasadan.", {"yakıt", "gideri", "1.250,50", "tl", "kasadan"}},
        {"₺50", {"₺", "50"}},
        {"5kg", {"5", "kg"}},
        {"3,5 kilo", {"3,5", "kilo"}},
        {"1.5.2024", {"1.5.2024"}},
        {"kasa ’ya", {"kasa", "ya"}},
        {"Kasa’dan 5'i 12`ye", {"kasa'dan", "5'i", "12'ye"}},
        {"kasa'", {"kasa"}},
        {"50.", {"50"}},
        {",5 .5 5,", {"5", "5", "5"}},
        {"a.5", {"a", "5"}},
        {"café straße", {"caf", "stra", "e"}},
        {"İKİ EKMEK", {"iki", "ekmek"}},
        {"", {}},
        {"?! ...", {}},
        {"ab\U0001F600cd", {"ab", "cd"}},
    };
    for (const auto& [girdi, beklenen] : durumlar) {
        QStringList b;
        for (const QString& s : beklenen) b << s;
        EXPECT_EQ(sozcukler(u8(girdi)), b) << girdi;
    }
    // Eşlenmemiş vekil ve denetim karakterleri ayırıcıdır.
    EXPECT_EQ(sozcukler(QString::fromUtf16(u"a\xD800"
                                           "b\x0001"
                                           "c")),
              (QStringList{"a", "b", "c"}));
}

TEST(MetinNormal, EkAdaylari) {
    using E = EkAdayi;
    // The longer ending comes first: "kasaya" gives "ya", then "a". A stem ending in b, c or d is
    // followed by its hardened twin in p, ç or t, as in "kitab" and "kitap". An apostrophe fixes
    // the cut, so "kasa'ya" has one candidate. A stem needs at least two letters, which leaves
    // "de" with none.
    const std::pair<const char*, QList<EkAdayi>> durumlar[] = {
        {"kasadan", {E{u8("dan"), u8("kasa")}}},
        {"kasaya", {E{u8("ya"), u8("kasa")}, E{u8("a"), u8("kasay")}}},
        {"kitabı", {E{u8("ı"), u8("kitab")}, E{u8("ı"), u8("kitap")}}},
        {"kasa'ya", {E{u8("ya"), u8("kasa")}}},
        {"kasa'dan", {E{u8("dan"), u8("kasa")}}},
        {"kasa'", {E{std::nullopt, u8("kasa")}}},
        {"KASADAN", {E{u8("dan"), u8("kasa")}}},
        {"ağacın", {E{u8("ın"), u8("ağac")}, E{u8("ın"), u8("ağaç")}}},
        {"a", {}},
        {"de", {}},
        {"ada",
         {E{
              u8("a"),
              u8("ad"),
          },
          E{u8("a"), u8("at")}}},  // "da" eki: kök tek harf
        {"", {}},
    };
    for (const auto& [girdi, beklenen] : durumlar) {
        EXPECT_EQ(ekAdaylari(u8(girdi)), beklenen) << girdi;
    }
}

TEST(MetinNormal, HalEki) {
    // Vowel harmony, d/t changes and a leading n or y do not alter the case: "ndan" and "ten" are
    // both ayrilma. An ending that marks no case here, such as "lar", gives no value.
    const std::pair<const char*, std::optional<HalEki>> durumlar[] = {
        {"ndan", HalEki::ayrilma}, {"ten", HalEki::ayrilma}, {"nün", HalEki::tamlayan},
        {"yle", HalEki::birlikte}, {"na", HalEki::yonelme},  {"e", HalEki::yonelme},
        {"yı", HalEki::belirtme},  {"ü", HalEki::belirtme},  {"te", HalEki::bulunma},
        {"lar", std::nullopt},     {"", std::nullopt},
    };
    for (const auto& [ek, beklenen] : durumlar) EXPECT_EQ(halEki(u8(ek)), beklenen) << ek;
    // A missing ending is accepted, so the one from a candidate like that of "kasa'" can be passed
    // on unchecked.
    EXPECT_EQ(halEki(std::nullopt), std::nullopt);
}
