/*
 * Tests Dec, an exact decimal number whose scale, the count of digits after the point, is part of
 * the value. Most results are compared as text, because that shows the scale as well as the
 * number. The early tests fix reading, arithmetic, rounding and comparison with hand-written
 * examples. The last one recalculates the operations with plain big integers over pairs of
 * boundary values and requires the same answers, so a Dec path that overflows 64 bits would be
 * noticed.
 */
#include <gtest/gtest.h>

#include "hata_mesaji.h"

#include <cmath>

#include "hatalar.h"
#include "hesap/buyuk_tamsayi.h"
#include "hesap/dec.h"
#include "json.h"

using namespace lorbek;

// The scale is the number of digits written after the point, trailing zeros included. Leading
// zeros and a plus sign are dropped, and a negative zero loses its sign but keeps its scale. Empty
// text reads as zero.
TEST(Dec, MetinOkumaOlcegiKorur) {
    struct Durum {
        const char* girdi;
        const char* metin;
        int olcek;
    };
    const Durum durumlar[] = {
        {" 12 ", "12", 0},
        {"+1.50", "1.50", 2},
        {".5", "0.5", 1},
        {"5.", "5", 0},
        {"-0.0", "0.0", 1},
        {"007", "7", 0},
        {"-.005", "-0.005", 3},
        {"", "0", 0},
        {"123456789012345678901234567890.123", "123456789012345678901234567890.123", 3},
    };
    for (const auto& d : durumlar) {
        const Dec x(d.girdi);
        EXPECT_EQ(x.toString(), QString::fromUtf8(d.metin)) << d.girdi;
        EXPECT_EQ(x.scale(), d.olcek) << d.girdi;
    }
    EXPECT_EQ(Dec(nullptr).toString(), "0");
    // Doubles give their short decimal form, 0.1 and not the long binary expansion. They keep at
    // least one digit after the point, so 100.0 has scale 1, where the integer 100 would have
    // scale 0.
    const std::pair<double, const char*> kayanlar[] = {
        {0.1, "0.1"},       {100.0, "100.0"},         {100000.0, "100000.0"},
        {0.0001, "0.0001"}, {-2.5e-7, "-0.00000025"}, {1e21, "1000000000000000000000.0"},
    };
    for (const auto& [d, metin] : kayanlar) EXPECT_EQ(Dec::of(d).toString(), metin) << d;
    EXPECT_EQ(Dec(Json(1e6)).toString(), "1000000.0");
}

// Blank text is an error although empty text is zero. Exponents, commas, grouped thousands and
// non-ASCII digits are refused too. The message quotes the input after trimming, so "   " leaves
// nothing behind the prefix.
TEST(Dec, OkunamayanMetinKirpilmisMetinleBicimHatasi) {
    const char* kotu[] = {"   ",       ".",   "-",     "+",   "1e5", "1,5",
                          "1.000.000", "abc", "1.2.3", "--1", "١٢"};
    for (const char* k : kotu) {
        try {
            Dec d(k);
            ADD_FAILURE() << k;
        } catch (const BicimHatasi& h) {
            EXPECT_EQ(h.mesaj(),
                      QStringLiteral("Geçersiz sayı: ") + QString::fromUtf8(k).trimmed());
        }
    }
    EXPECT_EQ(test::hataMesaji([] { Dec::of(std::nan("")); }), "Geçersiz sayı: NaN");
}

// Sums and differences take the larger scale of the two operands; a product adds the scales, so
// 0.10 times 3 is 0.30 and 1.5 times 1.5 has two decimals. The sum of an empty list is zero.
TEST(Dec, AritmetikOlcekKurallari) {
    EXPECT_EQ(Dec("1.50").plus(2).toString(), "3.50");
    EXPECT_EQ(Dec("1.5").multipliedBy("1.5").toString(), "2.25");
    EXPECT_EQ(Dec("0.10").multipliedBy(3).toString(), "0.30");
    EXPECT_EQ(Dec("1").minus("0.001").toString(), "0.999");
    EXPECT_EQ(Dec::sum({Dec("1.5"), Dec("2.25")}).toString(), "3.75");
    EXPECT_EQ(Dec::sum(std::vector<Dec>{}).toString(), "0");
    // 64 biti çok aşan değerler kesin kalır.
    const Dec buyuk("99999999999999999999999999999999.99");
    EXPECT_EQ(buyuk.multipliedBy(buyuk).toString(),
              "9999999999999999999999999999999998000000000000000000000000000000.0001");
    EXPECT_EQ(buyuk.plus("0.01").toString(), "100000000000000000000000000000000.00");
}

// The caller gives the scale of the quotient. "up" moves away from zero and "down" towards it,
// whatever the sign. halfUp sends a tie away from zero: 2 / -4 is -0.5 and becomes -1.
// "unnecessary" returns exact results such as 2.5 and throws when digits would be lost.
TEST(Dec, BolmeVeYuvarlama) {
    struct Durum {
        const char* pay;
        const char* payda;
        int olcek;
        Yuvarlama kip;
        const char* sonuc;
    };
    const Durum durumlar[] = {
        {"1", "3", 4, Yuvarlama::halfUp, "0.3333"}, {"1", "3", 4, Yuvarlama::up, "0.3334"},
        {"-1", "3", 4, Yuvarlama::up, "-0.3334"},   {"2", "-4", 0, Yuvarlama::halfUp, "-1"},
        {"1", "-3", 2, Yuvarlama::down, "-0.33"},   {"10", "4", 1, Yuvarlama::unnecessary, "2.5"},
        {"0.5", "0.25", 0, Yuvarlama::down, "2"},   {"1.234", "1", 2, Yuvarlama::halfUp, "1.23"},
    };
    for (const auto& d : durumlar) {
        EXPECT_EQ(Dec(d.pay).dividedBy(d.payda, d.olcek, d.kip).toString(), d.sonuc)
            << d.pay << "/" << d.payda;
    }
    // A divisor is zero whatever its scale, and empty text counts because it reads as zero.
    for (const char* sifir : {"0", "0.00", ""}) {
        EXPECT_EQ(test::hataMesaji([&] { Dec(1).dividedBy(sifir, 2, Yuvarlama::halfUp); }),
                  "Sıfıra bölme");
    }
    EXPECT_EQ(test::hataMesaji([] { Dec(1).dividedBy(3, 2, Yuvarlama::unnecessary); }),
              "Yuvarlama gerekiyor");
}

TEST(Dec, OlcekDegistirmeVeParaMetni) {
    // Without a rounding mode a change of scale may drop zeros but no other digit.
    EXPECT_EQ(test::hataMesaji([] { Dec("1.234").toScale(2); }), "Yuvarlama gerekiyor");
    EXPECT_EQ(Dec("1.230").toScale(2).toString(), "1.23");
    EXPECT_EQ(Dec("1.5").toScale(3).toString(), "1.500");
    // Amounts get two decimals with halfUp. 1.005 must give 1.01; a double would hold slightly
    // less than 1.005 and round down. A result rounded to zero has no minus sign, so -0.004 gives
    // 0.00.
    const std::pair<const char*, const char*> halfUp[] = {
        {"1.005", "1.01"},     {"-1.005", "-1.01"}, {"0.005", "0.01"},  {"-0.005", "-0.01"},
        {"1234.5", "1234.50"}, {"", "0.00"},        {"-0.004", "0.00"}, {"7", "7.00"}};
    for (const auto& [girdi, para] : halfUp) EXPECT_EQ(Dec::money(girdi), para) << girdi;
    EXPECT_EQ(Dec("2.5").toScale(0, Yuvarlama::halfUp).toString(), "3");
    EXPECT_EQ(Dec("-2.5").toScale(0, Yuvarlama::halfUp).toString(), "-3");
    EXPECT_EQ(Dec::parcalardan(-5, 3).toString(), "-0.005");
    EXPECT_EQ(Dec::parcalardan(0, 2).toString(), "0.00");
}

// Comparison goes by value and ignores the scale.
TEST(Dec, KarsilastirmaSayisaldir) {
    EXPECT_EQ(Dec("1.0").compareTo(Dec("1.00")), 0);
    EXPECT_TRUE(Dec("-0.01").isLessThan(0));
    EXPECT_TRUE(Dec("2").isGreaterThan("1.999"));
    EXPECT_TRUE(Dec("1.00").isLessThanOrEqualTo("1"));
    const Dec a("1.0"), b("1.00");
    // On a tie min returns its first argument, which the differing scales make visible.
    EXPECT_EQ(Dec::min(a, b).scale(), 1);
    EXPECT_EQ(Dec::min(b, a).scale(), 2);
    EXPECT_EQ(Dec("-3.10").abs().toString(), "3.10");
    EXPECT_TRUE(Dec("0.000").isZero());
    EXPECT_FALSE(Dec("0.000").isNegative());
}

// JSON numbers and strings follow the same rules as their plain counterparts, and null reads as
// zero. A structured value has no number to read and throws.
TEST(Dec, JsonDegerleri) {
    EXPECT_EQ(Dec(Json(12)).toString(), "12");
    EXPECT_EQ(Dec(Json("1.50")).toString(), "1.50");
    EXPECT_EQ(Dec(Json(nullptr)).toString(), "0");
    EXPECT_EQ(Dec(Json(2.5)).toString(), "2.5");
    EXPECT_THROW(Dec{Json::object()}, BicimHatasi);
}

namespace {

// Sınır değerlerinde doğrudan büyük tamsayıyla hesaplanan karşılık: 64 bitlik hızlı yolun taşma
// denetimi yanlışsa burada ortaya çıkar.
BuyukTamsayi onKuvveti(int us) {
    BuyukTamsayi s = 1;
    for (int i = 0; i < us; ++i) s *= 10;
    return s;
}

// Gives the integer that stands for d at the requested scale: 2.5 is 25 at scale 1, so at scale 3
// it is 25 * 100 = 2500. The requested scale must not be below that of d, since onKuvveti returns
// 1 for a negative exponent and the value would stay unscaled.
BuyukTamsayi olcekteDeger(const Dec& d, int olcek) {
    return olceksiz(d) * onKuvveti(olcek - d.scale());
}

// Makes the divisor positive first, so the sign of the result rests on n alone. The division
// truncates towards zero, and one step away from zero is added where the mode asks for it. For -5
// / 2 with halfUp, q is -2 and r is -1; twice 1 reaches 2, so the result is -3.
BuyukTamsayi yuvarlaBol(BuyukTamsayi n, BuyukTamsayi d, Yuvarlama kip) {
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const BuyukTamsayi q = n / d, r = n % d;
    if (r == 0) return q;
    const bool uzaga = kip == Yuvarlama::up || (kip == Yuvarlama::halfUp && 2 * abs(r) >= d);
    // The sign is read from n because q may be zero: -1 / 3 with "up" has q = 0 and must still
    // become -1.
    return uzaga ? (n < 0 ? q - 1 : q + 1) : q;
}

// The values sit on both sides of the points where 64-bit arithmetic overflows.
// 4611686018427387904 fits but its double does not; 3037000499 squared fits and 3037000500 squared
// does not. The last entry is simply 1, yet its 20 decimals make the unscaled integer too large
// for 64 bits.
std::vector<Dec> sinirDegerleri() {
    const char* ham[] = {"0",
                         "1",
                         "-1",
                         "9223372036854775807",
                         "-9223372036854775808",
                         "-9223372036854775807",
                         "9223372036854775808",
                         "4611686018427387904",
                         "-4611686018427387905",
                         "3037000499",
                         "3037000500",
                         "-3037000500",
                         "1000000000000000000",
                         "999999999999999999",
                         "-100000000000000000000",
                         "922337203685477580.7",
                         "-0.000000000000000001",
                         "0.5",
                         "-2.5",
                         "12345678901234567890.12345",
                         "1.00000000000000000000"};
    std::vector<Dec> d;
    for (const char* m : ham) d.emplace_back(m);
    return d;
}

}  // namespace

TEST(Dec, SinirlardaBuyukTamsayiIleAyniSonuc) {
    const std::vector<Dec> degerler = sinirDegerleri();
    for (const Dec& a : degerler) {
        for (const Dec& b : degerler) {
            const std::string ad = (a.toString() + u' ' + b.toString()).toStdString();
            // The larger scale lets both operands be expressed as integers without losing digits.
            const int s = std::max(a.scale(), b.scale());
            EXPECT_EQ(a.plus(b).toString(),
                      decParcalardan(olcekteDeger(a, s) + olcekteDeger(b, s), s).toString())
                << ad;
            EXPECT_EQ(a.minus(b).toString(),
                      decParcalardan(olcekteDeger(a, s) - olcekteDeger(b, s), s).toString())
                << ad;
            EXPECT_EQ(a.multipliedBy(b).toString(),
                      decParcalardan(olceksiz(a) * olceksiz(b), a.scale() + b.scale()).toString())
                << ad;
            const BuyukTamsayi x = olcekteDeger(a, s), y = olcekteDeger(b, s);
            EXPECT_EQ(a.compareTo(b), x < y ? -1 : (x > y ? 1 : 0)) << ad;
            // Division by zero throws and is tested separately.
            if (b.isZero()) continue;
            for (const int olcek : {0, 2, 6}) {
                for (const Yuvarlama kip : {Yuvarlama::halfUp, Yuvarlama::down, Yuvarlama::up}) {
                    // The quotient at scale olcek is the ratio of the unscaled values times ten to
                    // the power e. A negative e goes to the divisor instead, so both sides stay
                    // whole and rounding happens once. For 0.5 / -2.5 at scale 2, e is 2 + 1 - 1 =
                    // 2, and 500 / -25 = -20 gives -0.20.
                    const int e = olcek + b.scale() - a.scale();
                    const BuyukTamsayi pay = olceksiz(a) * (e >= 0 ? onKuvveti(e) : 1);
                    const BuyukTamsayi payda = olceksiz(b) * (e < 0 ? onKuvveti(-e) : 1);
                    EXPECT_EQ(a.dividedBy(b, olcek, kip).toString(),
                              decParcalardan(yuvarlaBol(pay, payda, kip), olcek).toString())
                        << ad << " " << olcek;
                }
            }
        }
        // Growing the scale appends zeros, and 19 or 25 of them push even small values past 64
        // bits. Shrinking divides by the power of ten for the dropped digits and rounds.
        for (const int olcek : {0, 1, 2, 19, 25}) {
            const BuyukTamsayi beklenen =
                olcek >= a.scale()
                    ? olcekteDeger(a, olcek)
                    : yuvarlaBol(olceksiz(a), onKuvveti(a.scale() - olcek), Yuvarlama::halfUp);
            EXPECT_EQ(a.toScale(olcek, Yuvarlama::halfUp).toString(),
                      decParcalardan(beklenen, olcek).toString())
                << a.toString().toStdString() << " " << olcek;
        }
        EXPECT_EQ(a.abs().toString(), decParcalardan(abs(olceksiz(a)), a.scale()).toString());
        EXPECT_EQ(a.isNegative(), olceksiz(a) < 0);
        EXPECT_EQ(a.isPositive(), olceksiz(a) > 0);
        EXPECT_EQ(a.isZero(), olceksiz(a) == 0);
    }
    // Kopyalanan ve taşınan büyük değer kendi tamsayısını taşır.
    Dec buyuk("-123456789012345678901234567890.5");
    const Dec kopya = buyuk;
    Dec tasinan = std::move(buyuk);
    // Assigns to an object that has been moved from, which has to leave it fully usable again.
    // Changing tasinan on the next line must not show through in the other two.
    buyuk = kopya;
    tasinan = tasinan.plus(1);
    EXPECT_EQ(kopya.toString(), "-123456789012345678901234567890.5");
    EXPECT_EQ(buyuk.toString(), "-123456789012345678901234567890.5");
    EXPECT_EQ(tasinan.toString(), "-123456789012345678901234567889.5");
    // The largest unsigned 64-bit value. Read as signed it would turn into -1, so both the direct
    // and the JSON route are checked.
    EXPECT_EQ(Dec(18446744073709551615ull).toString(), "18446744073709551615");
    EXPECT_EQ(Dec(Json(18446744073709551615ull)).minus(1).toString(), "18446744073709551614");
}
