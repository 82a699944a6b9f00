/*
 * Checks that a sale priced with taxes included and the tax document made from it end in the same
 * total. The cart is totalled first, PosDocumentBuilder::lines turns it into net lines with a
 * first document discount, and fit tries discounts around that value until the payable amount
 * agrees with the cart. Each VAT-bearing line allows one kuruş of difference; an exempt sale
 * allows none. The random test at the end repeats these steps by hand and compares them with the
 * finished summary.
 */
#include <gtest/gtest.h>

#include "hata_mesaji.h"

#include <functional>
#include <random>

#include "hatalar.h"
#include "hesap/hesap_hatasi.h"
#include "hesap/satis_ozeti.h"

using namespace lorbek;

namespace {

// The argument order differs from SepetSatiri: taxes come before the discount, so the many rows
// without a discount can leave it out.
SepetSatiri sepetSatiri(const char* miktar, const char* fiyat, const char* kdv,
                        const DigerVergiler& vergiler = {},
                        IskontoHaritasi iskonto = std::nullopt) {
    return SepetSatiri{miktar, fiyat, std::move(iskonto), kdv, vergiler};
}

// ÖTV is by rate here, so the unit amount stays at 0 and plays no part.
const DigerVergiler kTumVergiler{OtvMode::rate, "0.25", "0", "0.05", "0.02"};

}  // namespace

TEST(SatisOzeti, BirimFiyatYukselirFazlasiSatirIskontosuOlur) {
    // 1000 × 0.07: 0.0583 ile satır 58.30 kalır, neti 58.33; fiyat 0.0584'e çıkar.
    const SatisOzeti o =
        satisOzeti({sepetSatiri("1000", "0.07", "0.20")}, std::nullopt, false, false, "0");
    // The cart total is computed from gross prices alone, 1000 × 0.07, and is the target that the
    // document has to meet.
    EXPECT_EQ(o.sepet.total, "70.00");
    // The lines are built again because the checks below need the unit price and line discount
    // that went into the document.
    const BelgeSatirlari b =
        PosDocumentBuilder::lines({sepetSatiri("1000", "0.07", "0.20")}, o.sepet, "0", false);
    EXPECT_EQ(b.satirlar[0].unitPrice, "0.0584");
    // A line discount can only lower a line, so the price is raised first: 1000 × 0.0584 = 58.40,
    // less 0.07 gives 58.33. With VAT of 11.67 the document reaches 70.00.
    EXPECT_EQ(b.satirlar[0].discountAmount, "0.07");
    EXPECT_EQ(o.belge.lines[0].lineSubtotal, "58.33");
    EXPECT_EQ(o.belge.payableTotal, "70.00");
}

TEST(SatisOzeti, KdvliSatirBasinaBirKurusPay) {
    // 3 × 3.33 = 9.99; net 8.33 + KDV 1.67 = 10.00, bir KDV'li satırın payı içinde.
    const SatisOzeti o =
        satisOzeti({sepetSatiri("3", "3.33", "0.20")}, std::nullopt, false, false, "0");
    EXPECT_EQ(o.sepet.total, "9.99");
    EXPECT_EQ(o.belge.payableTotal, "10.00");
    // The difference of 0.01 is already accepted, so the search stops at its first candidate and
    // adds no discount.
    EXPECT_EQ(o.belge.documentDiscount, "0.00");
    EXPECT_EQ(jsonMetni(o.belge.toJson()["vatBreakdown"]),
              R"({"0.2000":{"base":"8.33","vat":"1.67"}})");
}

TEST(SatisOzeti, DigerVergilerMatrahaBrutAramasiGibiGirer) {
    // 1.84 brüt, ÖTV oran, ÖİV ve konaklama: net 1.17 aynı brütü tam verir.
    // Konaklama matraha girseydi KDV 0.31 olur, belge 1.85 tutardı.
    const SatisOzeti o = satisOzeti({sepetSatiri("1", "1.84", "0.20", kTumVergiler)}, std::nullopt,
                                    false, false, "0");
    EXPECT_EQ(o.belge.payableTotal, "1.84");
    // 1.17 + ÖTV 0.29 + ÖİV 0.06 = 1.52; the 0.02 accommodation tax is added to the total only.
    EXPECT_EQ(o.belge.lines[0].vatBase, "1.52");
    EXPECT_EQ(o.belge.lines[0].accommodationAmount, "0.02");
    EXPECT_EQ(o.belge.documentDiscount, "0.00");
}

// An exempt sale has no taxes, so gross amounts pass into the document unchanged. The lines come
// to 9.99 and 11.66 − 1.17 = 10.49, and after the 1.11 sale discount 19.37 is left. Both lines
// fall under the rate 0.0000 despite their different VAT rates, and with no VAT-bearing lines
// there is no tolerance.
TEST(SatisOzeti, MuafSatisTamTutar) {
    const std::vector<SepetSatiri> satirlar{
        sepetSatiri("3", "3.33", "0.20", kTumVergiler),
        sepetSatiri("1.5", "7.77", "0.10", {OtvMode::unit, "0", "1.25", "0", "0"},
                    SiraliJson::parse(R"({"type":"rate","value":"0.1"})")),
    };
    const SatisOzeti o = satisOzeti(
        satirlar, SiraliJson::parse(R"({"type":"amount","value":"1.11"})"), true, false, "0");
    EXPECT_EQ(o.belge.payableTotal, o.sepet.total);
    EXPECT_EQ(o.belge.vatTotal, "0.00");
    EXPECT_EQ(o.belge.otvTotal, "0.00");
    ASSERT_EQ(o.belge.vatBreakdown.size(), 1u);
    EXPECT_EQ(o.belge.vatBreakdown.begin()->first, "0.0000");
    EXPECT_TRUE(PosDocumentBuilder::lines(satirlar, o.sepet, "0", true).kdvliSatirlar.empty());
}

TEST(SatisOzeti, NakitYuvarlamaBelgeIskontosuOlur) {
    const std::vector<SepetSatiri> satirlar{sepetSatiri("1", "123.47", "0.20")};
    // The last two arguments switch on cash rounding and give its step; the earlier flag is the
    // exemption.
    const SatisOzeti o = satisOzeti(satirlar, std::nullopt, false, true, "0.25");
    EXPECT_EQ(o.sepet.rounding, "0.22");
    EXPECT_EQ(o.sepet.total, "123.25");
    // 0.22 × net 102.89 / brüt 123.47 = 0.183 → 0.18.
    EXPECT_EQ(PosDocumentBuilder::lines(satirlar, o.sepet, "0.22", false).ilkIskonto, "0.18");
    // Brüt iskonto oranlanmadan önce yuvarlanmaz: 0.006 × 100 / 125 = 0.0048 → 0.00.
    const std::vector<SepetSatiri> kdv25{sepetSatiri("1", "125", "0.25")};
    const SepetToplami sepet25 = PosCartMath::totals(kdv25, std::nullopt, "none", false);
    // Rounding 0.006 to 0.01 beforehand would give 0.01 × 100 / 125 = 0.008 → 0.01 instead.
    EXPECT_EQ(PosDocumentBuilder::lines(kdv25, sepet25, "0.006", false).ilkIskonto, "0.00");
    // The first guess fits at once: 102.89 − 0.18 = 102.71, VAT 20.54, together 123.25.
    EXPECT_EQ(o.belge.documentDiscount, "0.18");
    EXPECT_EQ(o.belge.payableTotal, "123.25");

    const std::vector<Odeme> parcalar{{"cash", "123.25", "200"}};
    EXPECT_EQ(o.odemeDurumu(parcalar).change, "76.75");
    // Payments are settled against the rounded total of 123.25, so paying the unrounded 123.47 is
    // refused.
    EXPECT_EQ(o.odemeDurumu({{"cash", "123.47", std::nullopt}}).error,
              "Ödemeler toplamı satış tutarına eşit olmalı.");
}

TEST(SatisOzeti, Retler) {
    // A rate of 1 takes off the whole price and leaves a total of exactly zero, which is refused
    // just like an empty cart.
    const auto tamIskonto = SiraliJson::parse(R"({"type":"rate","value":"1"})");
    EXPECT_EQ(test::hataMesaji<HesapHatasi>([&] {
                  satisOzeti({sepetSatiri("1", "10", "0.20", {}, tamIskonto)}, std::nullopt, false,
                             false, "0");
              }),
              "Satış tutarı sıfırdan büyük olmalı.");
    EXPECT_EQ(
        test::hataMesaji<HesapHatasi>([] { satisOzeti({}, std::nullopt, false, false, "0"); }),
        "Satış tutarı sıfırdan büyük olmalı.");
    // Belge hesabının kendi reddi yüzeye çıkmaz; hiçbir aday geçmez.
    EXPECT_EQ(test::hataMesaji<HesapHatasi>([] {
                  satisOzeti(
                      {sepetSatiri("1", "10", "0.20", {std::nullopt, "0", "0", "-0.05", "0"})},
                      std::nullopt, false, false, "0");
              }),
              "Toplam korunamadı; iskontoyu değiştirin.");
    // A cart error, unlike one from the document calculation, keeps its own message.
    EXPECT_EQ(test::hataMesaji<HesapHatasi>([] {
                  satisOzeti({sepetSatiri("1", "10", "0")},
                             SiraliJson::parse(R"({"type":"amount","value":"11"})"), false, false,
                             "0");
              }),
              "Genel iskonto satış tutarını aşamaz.");
}

// The offsets are kuruş steps from the first guess: 0, then −1, +1 and so on to ±25, which makes
// 51. Going outwards, lower side first, means the accepted discount is the one closest to the
// guess.
TEST(PosDocumentBuilder, UydurmaAdaylari) {
    const std::vector<int>& k = PosDocumentBuilder::offsets();
    ASSERT_EQ(k.size(), 51u);
    EXPECT_EQ((std::vector<int>(k.begin(), k.begin() + 5)), (std::vector<int>{0, -1, 1, -2, 2}));
    EXPECT_EQ(k.back(), 25);

    LineInput on;
    on.quantity = "1";
    on.unitPrice = "10.00";
    // İlk iskonto 0.00'dan yalnız artı yönde aranır: 0.25'e kadar.
    EXPECT_EQ(PosDocumentBuilder::fit({on}, "0.00", "9.75", {}), "0.25");
    // 9.74 would need a discount of 0.26, one step past the limit, so the result is empty.
    EXPECT_EQ(PosDocumentBuilder::fit({on}, "0.00", "9.74", {}), std::nullopt);
    // The search also goes downwards: from 0.20 it takes 19 steps to reach 0.01.
    EXPECT_EQ(PosDocumentBuilder::fit({on}, "0.20", "9.99", {}), "0.01");
    // Fark artıdayken pay, bu hesapta KDV'si çıkan satırlar kadardır.
    on.vatRate = "0.20";
    // The document comes to 12.00, and the single VAT line in the list allows one kuruş either
    // way. The first candidate within the allowance wins, not the best one: a discount of 0.01
    // would hit 11.99 exactly, with 9.99 + 2.00, but is not reached.
    EXPECT_EQ(PosDocumentBuilder::fit({on}, "0", "11.99", {0}), "0.00");
    EXPECT_EQ(PosDocumentBuilder::fit({on}, "0", "12.01", {0}), "0.00");
}

// Her başarılı özet uydurma koşulunu sağlar; muaf satışta belge tutarı sepete tam eşittir.
TEST(SatisOzeti, RastgeleSepetlerdeToplamKorunur) {
    std::mt19937 uret(20240611);
    // The list is gone after the call, but the string literals it points to remain valid.
    auto sec = [&](std::initializer_list<const char*> l) { return l.begin()[uret() % l.size()]; };
    const DigerVergiler vergiler[] = {{},
                                      kTumVergiler,
                                      {OtvMode::unit, "0", "0.4567", "0", "0"},
                                      {std::nullopt, "0", "0", "0.075", "0"},
                                      {std::nullopt, "0", "0", "0", "0.02"}};
    for (int n = 0; n < 300; ++n) {
        std::vector<SepetSatiri> satirlar;
        const int adet = 1 + static_cast<int>(uret() % 12);
        for (int i = 0; i < adet; ++i) {
            // Prices run from 1.00 to 500.99, so no line is free to begin with.
            const QString fiyat = Dec::money(Dec::parcalardan(100 + uret() % 50000, 2));
            IskontoHaritasi iskonto;
            if (uret() % 3 == 0) {
                iskonto = SiraliJson{{"type", "rate"}, {"value", sec({"0.05", "0.1", "0.333"})}};
            }
            // The random draws sit inside braces, where C++ evaluates from left to right. In
            // ordinary call parentheses their order would be open, and the same seed could produce
            // different carts.
            satirlar.push_back(SepetSatiri{sec({"1", "2", "3", "0.375", "12.5", "1000"}), fiyat,
                                           iskonto, sec({"0", "0.01", "0.10", "0.20"}),
                                           vergiler[uret() % 5]});
        }
        IskontoHaritasi satisIskontosu;
        if (uret() % 2 == 0) satisIskontosu = SiraliJson{{"type", "rate"}, {"value", "0.07"}};
        const bool muaf = uret() % 5 == 0;
        try {
            const SatisOzeti o = satisOzeti(satirlar, satisIskontosu, muaf, true, "0.25");
            // Sale discount and cash rounding are passed as one gross amount, because the document
            // has a single discount to hold both.
            const BelgeSatirlari b = PosDocumentBuilder::lines(
                satirlar, o.sepet, Dec(o.sepet.documentDiscount).plus(Dec(o.sepet.rounding)), muaf);
            // Özet, metin belge satırlarıyla adım adım yapılan aramayla aynı sonucu verir.
            const std::optional<QString> iskonto =
                PosDocumentBuilder::fit(b.satirlar, b.ilkIskonto, o.sepet.total, b.kdvliSatirlar);
            // A fatal check, because the next line reads the optional and must not do so when it
            // is empty.
            ASSERT_EQ(iskonto, o.belge.documentDiscount) << n;
            EXPECT_EQ(jsonMetni(PosDocumentBuilder::onizleme(b.satirlar, *iskonto).toJson()),
                      jsonMetni(o.belge.toJson()))
                << n;
            const Dec fark = Dec(o.belge.payableTotal).minus(Dec(o.sepet.total)).abs();
            // The allowance is 0.01 for each VAT-bearing line, so three such lines permit a
            // difference of 0.03.
            EXPECT_TRUE(fark.isLessThanOrEqualTo(
                Dec("0.01").multipliedBy(static_cast<long long>(b.kdvliSatirlar.size()))))
                << n;
            if (muaf) {
                EXPECT_EQ(o.belge.payableTotal, o.sepet.total) << n;
            }
        } catch (const HesapHatasi& h) {
            // The generated discounts are valid, so the only refusal expected is that no candidate
            // fits. Any other message points to a fault in an earlier step.
            EXPECT_EQ(h.mesaj(), "Toplam korunamadı; iskontoyu değiştirin.") << n;
            const SepetToplami sepet = PosCartMath::totals(satirlar, satisIskontosu, "0.25", true);
            const BelgeSatirlari b = PosDocumentBuilder::lines(
                satirlar, sepet, Dec(sepet.documentDiscount).plus(Dec(sepet.rounding)), muaf);
            // A refusal must be genuine: the same search done by hand has to come back empty as
            // well.
            EXPECT_EQ(
                PosDocumentBuilder::fit(b.satirlar, b.ilkIskonto, sepet.total, b.kdvliSatirlar),
                std::nullopt)
                << n;
            // Arama ilk tahminin ±25 kuruşuyla sınırlı; satış iskontosu yokken belge iskontosu
            // yalnız nakit yuvarlamasıdır ve her zaman uymalı.
            EXPECT_TRUE(satisIskontosu.has_value()) << n;
        }
    }
}
