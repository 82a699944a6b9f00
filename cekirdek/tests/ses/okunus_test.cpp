/*
 * Checks the Turkish wording made from quantities, dates, balances and approval summaries. The
 * early tests cover the small pieces, number and day wording, which turn up again inside the full
 * sentences of the later ones. Whole strings are compared, so word order, commas and the final
 * full stop count as behaviour. The tests share only a constant day; within the approval test the
 * same objects are changed between checks, so the order of those steps matters.
 */
#include <gtest/gtest.h>

#include "ses/okunus.h"
#include "utf8_metin.h"

using namespace lorbek;

namespace {
// A fixed day keeps the expected "bugün", "dün" and "yarın" independent of the clock.
const QDate kBugun(2026, 3, 11);
}  // namespace

TEST(Okunus, MiktarVeSatir) {
    // Trailing zeros do not count, so 1.50 reads like 1.5. A fraction of exactly one half is
    // "buçuk" after a whole number and "yarım" after zero. Other fractions name their leading
    // zeros and then read the rest as one number: 0.05 ends in "sıfır beş", 12.125 in "yüz yirmi
    // beş". A thousand is "bin", without "bir".
    const std::pair<const char*, const char*> miktarlar[] = {
        {"2", "iki"},
        {"1.5", "bir buçuk"},
        {"1.50", "bir buçuk"},
        {"0.5", "yarım"},
        {"0.25", "sıfır virgül yirmi beş"},
        {"0.05", "sıfır virgül sıfır beş"},
        {"12.125", "on iki virgül yüz yirmi beş"},
        {"3.000", "üç"},
        {"0", "sıfır"},
        {"1000", "bin"},
        {"2500", "iki bin beş yüz"},
        {"-1.5", "eksi bir buçuk"},
    };
    for (const auto& [m, b] : miktarlar) EXPECT_EQ(miktarOkunus(Dec(m)), u8(b)) << m;

    // The unit is spoken, "kg" as "kilo", and the item name is lowercased to sit inside the
    // sentence.
    EXPECT_EQ(satirOkunusu(Dec("1.5"), u8("Domates"), u8("kg")), u8("bir buçuk kilo domates"));
    EXPECT_EQ(satirOkunusu(Dec("2"), u8("Ekmek"), u8("adet")), u8("iki adet ekmek"));
    EXPECT_EQ(satirOkunusu(Dec("3"), u8("Su")), u8("üç su"));
    // A unit without a spoken form, here "cm", is passed through as written.
    EXPECT_EQ(satirOkunusu(Dec("2"), u8("Kablo"), u8("cm")), u8("iki cm kablo"));
    EXPECT_EQ(satirOkunusu(Dec("1"), u8("IŞIK"), u8("g")), u8("bir gram ışık"));
}

TEST(Okunus, Gunler) {
    // Only the neighbouring days get relative words. The year is added by calendar year, not by
    // distance: 28 December 2025 is 73 days away and carries it, while 30 August 2026 is farther
    // off and does not.
    const std::pair<QDate, const char*> durumlar[] = {
        {QDate(2026, 3, 11), "bugün"},      {QDate(2026, 3, 10), "dün"},
        {QDate(2026, 3, 12), "yarın"},      {QDate(2026, 3, 5), "5 Mart"},
        {QDate(2026, 8, 30), "30 Ağustos"}, {QDate(2025, 12, 28), "28 Aralık 2025"},
    };
    for (const auto& [gun, b] : durumlar) EXPECT_EQ(gunOkunusu(gun, kBugun), u8(b)) << b;
}

TEST(Okunus, Cumleler) {
    // The flag picks rejected or waiting records; a count of zero has its own sentence with "yok"
    // instead of the number.
    EXPECT_EQ(kayitSayisiOkunusu(0, true), u8("Reddedilen kayıt yok."));
    EXPECT_EQ(kayitSayisiOkunusu(0, false), u8("Bekleyen kayıt yok."));
    EXPECT_EQ(kayitSayisiOkunusu(2, false), u8("İki kayıt bekliyor."));
    EXPECT_EQ(kayitSayisiOkunusu(1, true), u8("Bir kayıt reddedildi."));
    EXPECT_EQ(kayitSayisiOkunusu(1000, false), u8("Bin kayıt bekliyor."));

    // Equal first and last days are read as one day; different ones, as in the next check, become
    // a range. The total and the time are separate clauses that drop out when absent.
    EXPECT_EQ(vadeOkunusu(kBugun, kBugun, kBugun, 2, u8("14:30"), Dec("1500.00")),
              u8("Bugün iki vade var, toplam bin beş yüz lira, saat 14:30 itibarıyla."));
    EXPECT_EQ(vadeOkunusu(kBugun, QDate(2026, 3, 15), kBugun, 0, std::nullopt, std::nullopt),
              u8("Bugün ile 15 Mart arasında vadesi gelen kayıt yok."));
    EXPECT_EQ(
        vadeOkunusu(QDate(2026, 3, 12), QDate(2026, 3, 12), kBugun, 1, std::nullopt, std::nullopt),
        u8("Yarın bir vade var."));

    // The fraction is read as hundredths, so .5 is fifty kuruş, not five. The account name keeps
    // its capitals, unlike an item name.
    EXPECT_EQ(kasaOkunusu(u8("Merkez Kasa"), Dec("1250.5"), u8("09:00")),
              u8("Merkez Kasa: bin iki yüz elli lira elli kuruş, saat 09:00 itibarıyla."));
    // With no balance the time is left out too, even though one is given.
    EXPECT_EQ(kasaOkunusu(u8("Banka"), std::nullopt, u8("09:00")),
              u8("Banka bakiyesi bu cihazda yok."));
    EXPECT_EQ(kasaOkunusu(u8("Kasa"), Dec("-5"), std::nullopt), u8("Kasa: eksi beş lira."));

    // The outgoing amount is passed before the incoming one, but the sentence names them the other
    // way round. Swapping the arguments would still compile.
    EXPECT_EQ(gunlukOzetOkunusu(QDate(2026, 3, 10), kBugun, Dec("40"), Dec("300.25")),
              u8("Dün giren üç yüz lira yirmi beş kuruş, çıkan kırk lira."));

    // The sign becomes a word, "alacak" for negative and "borç" for positive, and the amount is
    // read without "eksi". Rounding to kuruş comes before the zero check: 0.004 becomes zero,
    // while -0.005 rounds away from zero to one kuruş. A missing balance is not read as zero.
    const std::pair<std::optional<Dec>, const char*> bakiyeler[] = {
        {Dec("-250.00"), "Market'in bakiyesi iki yüz elli lira alacak."},
        {Dec("1250.5"), "Market'in bakiyesi bin iki yüz elli lira elli kuruş borç."},
        {Dec("0.004"), "Market'in bakiyesi sıfır."},
        {Dec("-0.005"), "Market'in bakiyesi sıfır lira bir kuruş alacak."},
        {std::nullopt, "Market'in bakiyesi bu cihazda yok."},
    };
    for (const auto& [b, m] : bakiyeler)
        EXPECT_EQ(bakiyeOkunusu(u8("Market"), b, std::nullopt), u8(m));
    EXPECT_EQ(bakiyeOkunusu(u8("Ali"), Dec("0"), u8("10:15")),
              u8("Ali'nin bakiyesi sıfır, saat 10:15 itibarıyla."));
}

TEST(Okunus, Tamlayan) {
    // The last vowel picks ı, i, u or ü, and a name ending in a vowel takes an extra n: "Okul'un",
    // "Ütü'nün". The â in "Dükkân" counts as a back vowel. With no vowel at all, as in "XYZ" or an
    // empty name, the ending is "in".
    const std::pair<const char*, const char*> durumlar[] = {
        {"Kasa", "Kasa'nın"}, {"Market", "Market'in"},    {"Okul", "Okul'un"},
        {"Ütü", "Ütü'nün"},   {"  Banka  ", "Banka'nın"}, {"XYZ", "XYZ'in"},
        {"Kedi", "Kedi'nin"}, {"Ilık", "Ilık'ın"},        {"İLKER", "İLKER'in"},
        {"Göz", "Göz'ün"},    {"Dükkân", "Dükkân'ın"},    {"", "'in"},
    };
    for (const auto& [ad, b] : durumlar) EXPECT_EQ(tamlayan(u8(ad)), u8(b)) << ad;
}

TEST(Okunus, BuyukBas) {
    // Only the first character changes and the rest stays as it is, so later words are not
    // capitalised. A leading digit or empty text comes back unchanged.
    const std::pair<const char*, const char*> durumlar[] = {
        {"iki bin lira", "İki bin lira"}, {"ılık", "Ilık"}, {"şeker", "Şeker"},
        {"Bin lira", "Bin lira"},         {"", ""},         {"1 lira", "1 lira"},
    };
    for (const auto& [metin, b] : durumlar) EXPECT_EQ(buyukBas(u8(metin)), u8(b)) << metin;
}

TEST(Okunus, Onay) {
    OnayOzeti satis;
    satis.baslik = u8("satış");
    satis.satirlar = {u8("iki adet ekmek"), u8("bir buçuk kilo domates")};
    satis.tutar = Dec("85.50");
    // The title comes first, then the lines, the total and the day. The closing question appears
    // only while approval by voice is open.
    EXPECT_EQ(onayOkunusu(satis), u8("satış, iki adet ekmek, bir buçuk kilo domates, toplam seksen "
                                     "beş lira elli kuruş, bugün. Onaylıyor musunuz?"));
    // 12,000 is over the 10,000 limit, so the question gives way to the reason and a request to
    // press the button.
    satis.tutar = Dec("12000.00");
    EXPECT_EQ(
        onayOkunusu(satis),
        u8("satış, iki adet ekmek, bir buçuk kilo domates, toplam on iki bin lira, bugün. Tutar "
           "on bin lirayı aşıyor; onay için ekrandaki düğmeye basın."));
    // Düğmeyi isteyen başka bir neden varken tutar sınırı anılmaz.
    satis.tutar = Dec("200.00");
    // 200.00 is under the limit, so the flag alone brings the button request here.
    satis.sesliOnayKapaliIsareti = true;
    EXPECT_EQ(onayOkunusu(satis),
              u8("satış, iki adet ekmek, bir buçuk kilo domates, toplam iki yüz lira, bugün. Onay "
                 "için ekrandaki düğmeye basın."));
    satis.sesliOnayKapaliIsareti = false;

    OnayOzeti tahsilat;
    tahsilat.baslik = u8("tahsilat");
    // This name goes before the title and is trimmed. The blank sonAd is skipped together with its
    // comma, and with no lines the amount is read without "toplam".
    tahsilat.onAd = u8("  Güneş Market ");
    tahsilat.sonAd = u8("   ");
    tahsilat.tutar = Dec("500");
    EXPECT_EQ(onayOkunusu(tahsilat),
              u8("Güneş Market, tahsilat, beş yüz lira, bugün. Onaylıyor musunuz?"));
    tahsilat.onAd = u8("");
    tahsilat.sonAd = u8("Merkez Kasa");
    // Without an amount its clause disappears, and approval by voice stays open.
    tahsilat.tutar.reset();
    EXPECT_EQ(onayOkunusu(tahsilat), u8("tahsilat, Merkez Kasa, bugün. Onaylıyor musunuz?"));

    // The limit itself is still allowed: 10000.00 passes and 10000.01 does not. A missing amount
    // never counts as over the limit, and the flag closes voice approval whatever the amount.
    const std::tuple<std::optional<Dec>, bool, bool> kapali[] = {
        {Dec("10000.00"), false, false}, {Dec("10000.01"), false, true},
        {std::nullopt, false, false},    {std::nullopt, true, true},
        {Dec("5"), true, true},
    };
    for (const auto& [tutar, isaret, beklenen] : kapali) {
        OnayOzeti o;
        o.tutar = tutar;
        o.sesliOnayKapaliIsareti = isaret;
        EXPECT_EQ(o.sesliOnayKapali(), beklenen);
    }
}
