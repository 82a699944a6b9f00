/*
 * Checks the way back from a tax-inclusive price to a net amount. Prices, quantities and taxes
 * arrive as loose text or JSON, are recognised or replaced by defaults, and feed a search for the
 * net whose recomputed line total comes closest to the given gross. Unit price and breakdown are
 * tested on top of that, with sums that can be followed by hand. The last test compares the search
 * with a plain seven-candidate version on repeatable random input.
 */
#include <gtest/gtest.h>

#include "hata_mesaji.h"

#include <functional>
#include <random>

#include "hatalar.h"
#include "hesap/gross_price.h"

using namespace lorbek;

namespace {

// ÖTV 25 %, ÖİV 5 % and accommodation 2 % together; the unit ÖTV stays 0 because the mode is by
// rate. With 20 % VAT one unit of net grows to 1.32 + 0.20 × 1.30 = 1.58.
const DigerVergiler hepsi{OtvMode::rate, "0.25", "0", "0.05", "0.02"};

}  // namespace

// Outer spaces, a sign and a missing digit on one side of the point are accepted. Exponents,
// decimal commas and digits outside ASCII are not.
TEST(SayiMi, MetinVeJsonDegerleri) {
    const std::pair<const char*, bool> metinler[] = {
        {"12", true},   {" -1.50 ", true}, {"5.", true},     {".5", true},  {"+0", true},
        {"", false},    {"  ", false},     {".", false},     {"-", false},  {"1e5", false},
        {"1,5", false}, {"abc", false},    {"1.2.3", false}, {"١٢", false}, {"--1", false}};
    for (const auto& [m, beklenen] : metinler) {
        EXPECT_EQ(sayiMi(QString::fromUtf8(m)), beklenen) << m;
        // A number held as JSON text must get the same answer as the bare text.
        EXPECT_EQ(sayiMi(Json(m)), beklenen) << m;
        // Sayı diyen her metni Dec de okuyabilmeli.
        if (beklenen) {
            EXPECT_NO_THROW(Dec(QString::fromUtf8(m))) << m;
        }
    }
    EXPECT_TRUE(sayiMi(Json(3)));
    EXPECT_TRUE(sayiMi(SiraliJson(2.5)));
    EXPECT_TRUE(sayiMi(7));
    EXPECT_TRUE(sayiMi(Dec("1.5")));
    EXPECT_FALSE(sayiMi(Json(nullptr)));
    EXPECT_FALSE(sayiMi(Json::object()));
    EXPECT_FALSE(sayiMi(Json(true)));
    // The cast is needed because a bare nullptr has a type of its own; a null text pointer must
    // answer false, not be read.
    EXPECT_FALSE(sayiMi(static_cast<const char*>(nullptr)));
}

// Anything that is not a number above zero turns into a quantity of 1, whether it comes as text,
// JSON or an integer. No error is raised, so a cart line with a half-typed quantity can still be
// priced.
TEST(GrossPrice, MiktarKurali) {
    EXPECT_EQ(GrossPrice::quantity("2.5").toString(), "2.5");
    EXPECT_EQ(GrossPrice::quantity(Json(3)).toString(), "3");
    for (const char* gecersiz : {"0", "-2", "abc", ""}) {
        EXPECT_EQ(GrossPrice::quantity(gecersiz).toString(), "1") << gecersiz;
    }
    EXPECT_EQ(GrossPrice::quantity(Json(nullptr)).toString(), "1");
    EXPECT_EQ(GrossPrice::quantity(-2).toString(), "1");
}

// The first guess divides the gross by the tax factor, and rounding of the separate taxes is what
// makes neighbours necessary. For 1.84 the guess is 1.84 / 1.58 = 1.1646 → 1.16, which totals
// 1.83; 1.17 gives 1.17 + 0.29 + 0.06 + 0.02 + 0.30 = 1.84. A gross of zero or less gives "0.00".
TEST(GrossPrice, BrutSatirdanNetArama) {
    struct Durum {
        const char* brut;
        const char* kdv;
        const char* miktar;
        DigerVergiler vergiler;
        const char* net;
    };
    const Durum durumlar[] = {
        // Hiçbir net 3.33'ü vermez: 2.78 → 3.34, 2.77 → 3.32; eşit yakınların ilki seçilir.
        {"3.33", "0.20", "1", {}, "2.78"},
        // Tahmin 1.16 bir kuruş, 1.15 iki kuruş sapar; 1.17 tam tutar.
        {"1.84", "0.20", "1", hepsi, "1.17"},
        {"0", "0.20", "1", {}, "0.00"},
        {"-5", "0.20", "1", {}, "0.00"},
        // Birim ÖTV 1.50 × 3 = 4.50 nete bakmadan eklenir: 10.00 + 4.50 + KDV 2.90.
        {"17.40", "0.20", "3", {OtvMode::unit, "0", "1.50", "0", "0"}, "10.00"},
        // Konaklama vergisi KDV matrahına girmez: 100 + 2 + KDV 10.
        {"112.00", "0.10", "1", {std::nullopt, "0", "0", "0", "0.02"}, "100.00"},
        // Okunamayan vergi alanı sıfır sayılır.
        {"120", "0.20", "1", {std::nullopt, "0", "0", "abc", "x"}, "100.00"},
        {"1.005", "0", "1", {}, "1.01"},
    };
    for (const auto& d : durumlar) {
        EXPECT_EQ(GrossPrice::netSubtotal(d.brut, d.kdv, d.miktar, d.vergiler), d.net) << d.brut;
    }
    // The VAT rate is treated more strictly than the other taxes: unreadable text raises an error
    // here, whereas in the table above "abc" and "x" count as zero.
    EXPECT_EQ(test::hataMesaji([] { GrossPrice::netSubtotal("10", "%20", "1", {}); }),
              "Geçersiz sayı: %20");
}

// The net is found for the whole line in kuruş and only then divided by the quantity to four
// decimals. For 3 × 100 that is 300 → 250.00 → 83.3333, but for a quantity of 1 it is 83.33 →
// 83.3300. For 1000 × 0.07 the line net 58.33 gives 0.0583.
TEST(GrossPrice, NetBirimFiyatVeDokum) {
    EXPECT_EQ(GrossPrice::net("100", "0.20", "3", DigerVergiler::yok()), "83.3333");
    EXPECT_EQ(GrossPrice::net("100", "0.20", "abc", DigerVergiler::yok()), "83.3300");
    EXPECT_EQ(GrossPrice::net("0.07", "0.20", "1000", DigerVergiler::yok()), "0.0583");

    struct Durum {
        const char* net;
        const char* kdv;
        DigerVergiler vergiler;
        const char* toplam;
        const char* vergi;
    };
    // The net is rounded to kuruş before taxes: 10.004 counts as 10.00, plus one unit of ÖTV 2.50
    // and VAT 2.50 makes 15.00.
    const Durum durumlar[] = {
        {"1.17", "0.20", hepsi, "1.84", "0.67"},
        {"100", "0.10", {std::nullopt, "0", "0", "0", "0.02"}, "112.00", "12.00"},
        {"10.004", "0.20", {OtvMode::unit, "0", "2.5", "0", "0"}, "15.00", "5.00"},
    };
    for (const auto& d : durumlar) {
        const FiyatDokumu f = GrossPrice::breakdown(d.net, d.kdv, d.vergiler);
        EXPECT_EQ(f.toplam, d.toplam) << d.net;
        EXPECT_EQ(f.net, Dec::money(d.net)) << d.net;
        EXPECT_EQ(f.vergi, d.vergi) << d.net;
    }
}

TEST(DigerVergiler, JsondanOkuma) {
    // An empty object and JSON null both mean no other taxes.
    EXPECT_EQ(DigerVergiler::fromJson(Json::object()), DigerVergiler::yok());
    EXPECT_EQ(DigerVergiler::fromJson(Json(nullptr)), DigerVergiler::yok());
    const DigerVergiler v = DigerVergiler::fromJson(SiraliJson::parse(
        R"({"otvMode":"unit","otvRate":null,"otvUnitAmount":1.5,"oivRate":"0.05","accommodationRate":2})"));
    // Null becomes "0" and JSON numbers become plain text, so later code sees one form whatever
    // the source held.
    EXPECT_EQ(v, (DigerVergiler{OtvMode::unit, "0", "1.5", "0.05", "2"}));
    // Kesirli sayı düz ondalık metne çevrilir; üslü metin okunamaz, vergi sıfır kalırdı.
    const DigerVergiler kucuk = DigerVergiler::fromJson(
        Json::parse(R"({"otvMode":"rate","otvRate":0.0001,"oivRate":100000.0})"));
    EXPECT_EQ(kucuk.otvRate, "0.0001");
    EXPECT_EQ(kucuk.oivRate, "100000.0");
    EXPECT_EQ(DigerVergiler::fromJson(Json::parse(R"({"otvMode":null})")).otvMode, std::nullopt);
    EXPECT_EQ(DigerVergiler::fromJson(Json::parse(R"({"otvMode":"rate"})")).otvMode, OtvMode::rate);
    // An unknown mode is an error, while a null mode simply means no ÖTV; ignoring the unknown
    // word would drop a tax without notice.
    EXPECT_EQ(
        test::hataMesaji([] { DigerVergiler::fromJson(Json::parse(R"({"otvMode":"oran"})")); }),
        "Bilinmeyen ÖTV türü: oran");
    EXPECT_THROW(DigerVergiler::fromJson(Json::array()), ArgumanHatasi);
}

// Aramanın atladığı adaylar sonucu değiştirmez: yedi adayın hepsini deneyen tam aramayla aynı.
TEST(GrossPrice, KisaltilmisAramaTamAramaylaAyni) {
    auto tamArama = [](const Dec& G, const Dec& v, const Dec& q, const Vergi& t) {
        // Unit ÖTV depends on the quantity and not on the net, so it is set apart as a fixed
        // amount and rounded once.
        const Dec F =
            t.otvMode == OtvMode::unit ? Dec::round2(q.multipliedBy(t.otvUnitAmount)) : Dec();
        const Dec d = (t.otvMode == OtvMode::rate ? t.otvRate : Dec()).plus(t.oivRate);
        // The factor by which net grows: VAT is also charged on ÖTV and ÖİV, but not on the
        // accommodation tax.
        const Dec f = Dec(1).plus(d).plus(t.accommodationRate).plus(v.multipliedBy(Dec(1).plus(d)));
        // The fixed part carries VAT too, so F × (1 + v) is taken off before dividing. With 17.40,
        // F = 4.50 and 20 % VAT this is (17.40 − 5.40) / 1.2 = 10.00.
        const Dec g =
            Dec::round2(G.minus(F.multipliedBy(Dec(1).plus(v))).dividedBy(f, 6, Yuvarlama::halfUp));
        std::optional<Dec> secilen;
        Dec enIyi;
        // Order decides ties: the guess comes first, then the lower neighbour before the upper
        // one. The strict comparison below keeps the earlier candidate when two are equally far
        // away.
        for (const int k : {0, -1, 1, -2, 2, -3, 3}) {
            const Dec aday = g.plus(Dec("0.01").multipliedBy(k));
            if (aday.isNegative()) continue;
            const Dec fark = GrossPrice::lineTotal(aday, q, v, t).minus(G).abs();
            if (!secilen || fark.isLessThan(enIyi)) secilen = aday, enIyi = fark;
            if (fark.isZero()) break;
        }
        return secilen ? Dec::money(*secilen) : QStringLiteral("0.00");
    };
    const DigerVergiler vergiler[] = {{},
                                      hepsi,
                                      {OtvMode::unit, "0", "0.4567", "0", "0"},
                                      {std::nullopt, "0", "0", "0.075", "0.02"},
                                      {OtvMode::rate, "0.8", "0", "0", "0"},
                                      {std::nullopt, "0", "0", "-0.05", "0"}};
    const char* kdvler[] = {"0", "0.01", "0.10", "0.18", "0.20", "-0.1"};
    const char* miktarlar[] = {"1", "3", "0.375", "12.5"};
    // The fixed seed gives the same cases on each run, so a reported failure can be repeated.
    std::mt19937 uret(11);
    for (int n = 0; n < 3000; ++n) {
        const Dec G = Dec::parcalardan(static_cast<long long>(uret() % 500000), 2);
        const Dec v(kdvler[uret() % 6]);
        const DigerVergiler& dv = vergiler[uret() % 6];
        const char* m = miktarlar[uret() % 4];
        // The reference search takes prepared values, so quantity and taxes are converted first.
        // It is skipped for a gross of 0, which the draw can produce.
        EXPECT_EQ(GrossPrice::netSubtotal(G, v, m, dv),
                  G.isPositive() ? tamArama(G, v, GrossPrice::quantity(m), Vergi::oku(dv))
                                 : QStringLiteral("0.00"))
            << utf8(G.toString()) << " " << utf8(v.toString()) << " " << m;
    }
}
