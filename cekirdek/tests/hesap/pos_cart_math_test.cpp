/*
 * Checks the arithmetic of the sales cart, from discounts and cash rounding through cart totals to
 * the settling of payments. Most tests are tables of decimal text with the expected text beside
 * it. Errors take two routes: discounts and totals throw HesapHatasi, whereas settling payments
 * returns its error inside the result with the amounts at zero. The totals test uses the same
 * discount maps and rounding step as the smaller tests, so a change there can show up in several
 * places.
 */
#include <gtest/gtest.h>

#include "hata_mesaji.h"

#include <functional>

#include "hatalar.h"
#include "hesap/hesap_hatasi.h"
#include "hesap/pos_cart_math.h"

using namespace lorbek;

namespace {

// A null pointer stands for no discount at all, which is a different input from a map with an
// empty or missing value.
IskontoHaritasi harita(const char* json) {
    if (json == nullptr) return std::nullopt;
    return SiraliJson::parse(json);
}

// The same message covers a discount above the amount and a negative one.
const QString asim = "İskonto satır tutarını aşamaz.";

}  // namespace

// A rate is a fraction, so "1" is the whole amount and 1.01 is already too much. An amount is
// rounded before it is compared: 50.004 becomes 50.00 and passes, 50.01 does not. A missing, null
// or empty value means no discount even when the type is unknown, so the value is looked at before
// the type; a single space is not empty and is refused.
TEST(PosCartMath, Iskonto) {
    struct Durum {
        const char* tutar;
        const char* harita;
        QString sonuc;  // tutar ya da HesapHatasi iletisi
    };
    const Durum durumlar[] = {
        {"50.00", R"({"type":"rate","value":"1"})", "50.00"},
        {"50.00", R"({"type":"rate","value":1.01})", asim},
        {"10.00", R"({"type":"rate","value":"0.333"})", "3.33"},
        {"10.00", R"({"type":"rate","value":0.1})", "1.00"},
        {"50.00", R"({"type":"amount","value":"5"})", "5.00"},
        {"50.00", R"({"type":"amount","value":"1.005"})", "1.01"},
        {"50.00", R"({"type":"amount","value":"50.004"})", "50.00"},
        {"50.00", R"({"type":"amount","value":"50.01"})", asim},
        {"50.00", R"({"type":"amount","value":"-1"})", asim},
        {"50.00", R"({"type":"rate","value":"-0.1"})", asim},
        {"50.00", nullptr, "0.00"},
        {"50.00", R"({"type":"rate"})", "0.00"},
        {"50.00", R"({"type":"rate","value":null})", "0.00"},
        {"50.00", R"({"type":"bilinmez","value":""})", "0.00"},
        {"50.00", R"({"type":"rate","value":"abc"})", "Geçersiz iskonto."},
        {"50.00", R"({"type":"rate","value":" "})", "Geçersiz iskonto."},
        {"50.00", R"({"type":"percent","value":"5"})", "Geçersiz iskonto."},
        {"50.00", R"({"value":"5"})", "Geçersiz iskonto."},
    };
    for (const auto& d : durumlar) {
        QString sonuc;
        // Result and error message go into one variable, so one table serves both. An exception of
        // another type is not caught and fails the test.
        try {
            sonuc = PosCartMath::discount(d.tutar, harita(d.harita));
        } catch (const HesapHatasi& h) {
            sonuc = h.mesaj();
        }
        // A row without a map holds a null pointer, so a word is printed in its place.
        EXPECT_EQ(sonuc, d.sonuc) << (d.harita ? d.harita : "yok");
    }
    // Json nesnesi de harita olarak geçer.
    EXPECT_EQ(PosCartMath::discount("20", Json::parse(R"({"type":"rate","value":"0.5"})")),
              "10.00");
}

// The result is the amount to take off to reach the next lower multiple of the step: 123.47 with
// 0.25 goes down to 123.25, so 0.22. It can swallow the whole amount, as 0.99 with step 1 shows. A
// step that is zero, negative or not a number switches rounding off.
TEST(PosCartMath, NakitYuvarlama) {
    const std::tuple<const char*, const char*, const char*> durumlar[] = {
        {"123.47", "0.25", "0.22"}, {"10.00", "0.50", "0.00"}, {"0.99", "1", "0.99"},
        {"123.47", "none", "0.00"}, {"123.47", "0", "0.00"},   {"123.47", "-0.25", "0.00"},
        {"123.47", "abc", "0.00"},  {"0", "0.25", "0.00"},     {"123.474", "0.05", "0.02"},
    };
    for (const auto& [tutar, adim, sonuc] : durumlar) {
        EXPECT_EQ(PosCartMath::cashRounding(tutar, adim), sonuc) << tutar << " " << adim;
    }
}

// The subtotal is the gross before discounts, 120 + 80 = 200.00. The discount share counts line
// and document discounts together: (10 + 5) / 200 = 0.075000.
TEST(PosCartMath, Toplamlar) {
    const std::vector<SepetSatiri> satirlar{
        {"2", "60.00", harita(R"({"type":"amount","value":"10"})"), "0.20", {}},
        {"1", "80", std::nullopt, "0.10", {}},
    };
    const SepetToplami t =
        PosCartMath::totals(satirlar, harita(R"({"type":"amount","value":5})"), "0.25", true);
    // 200 − 10 − 5 = 185.00; yuvarlama adımı 0.25'in katı olduğundan 0.
    EXPECT_EQ(jsonMetni(t.toJson()),
              R"({"lines":[{"gross":"120.00","discount":"10.00","net":"110.00"},)"
              R"({"gross":"80.00","discount":"0.00","net":"80.00"}],"subtotal":"200.00",)"
              R"("line_discount":"10.00","document_discount":"5.00","rounding":"0.00",)"
              R"("total":"185.00","discount_share":"0.075000"})");

    const std::vector<SepetSatiri> tek{{"1", "123.47", std::nullopt, "0.20", {}}};
    // The step has an effect only when the last argument is true: 123.47 falls to 123.25 here, and
    // the next line gets no rounding from the same step.
    EXPECT_EQ(PosCartMath::totals(tek, std::nullopt, "0.25", true).total, "123.25");
    EXPECT_EQ(PosCartMath::totals(tek, std::nullopt, "0.25", false).rounding, "0.00");
    // With an empty cart the share is zero, although its divisor would be zero as well.
    EXPECT_EQ(PosCartMath::totals({}, std::nullopt, "none", true).discountShare, "0.000000");

    // The limit is what remains after line discounts, 110 + 80 = 190.00, so 190.01 is one kuruş
    // too much. A document discount has its own message for this, while an unknown type keeps the
    // general one.
    EXPECT_EQ(test::hataMesaji<HesapHatasi>([&] {
                  PosCartMath::totals(satirlar, harita(R"({"type":"amount","value":"190.01"})"),
                                      "none", false);
              }),
              "Genel iskonto satış tutarını aşamaz.");
    EXPECT_EQ(test::hataMesaji<HesapHatasi>([&] {
                  PosCartMath::totals(satirlar, harita(R"({"type":"x","value":"1"})"), "none",
                                      false);
              }),
              "Geçersiz iskonto.");
    // A line discount that is too large keeps the line message even when it is met during the
    // totals.
    EXPECT_EQ(test::hataMesaji<HesapHatasi>([] {
                  PosCartMath::totals(
                      {{"1", "10", harita(R"({"type":"rate","value":"2"})"), "0", {}}},
                      std::nullopt, "none", false);
              }),
              asim);
    // An unreadable quantity is a format error here; it is not replaced by 1 as in
    // GrossPrice::quantity.
    EXPECT_THROW(
        PosCartMath::totals({{"bir", "10", std::nullopt, "0", {}}}, std::nullopt, "none", false),
        BicimHatasi);
    // Rounding comes after the multiplication: 3 × 3.335 = 10.005 → 10.01. Rounding the price
    // first would give 10.02.
    EXPECT_EQ(PosCartMath::lineGross("3", "3.335"), "10.01");
}

// A payment holds its kind, the amount and the cash handed over. Change is cash handed over less
// the amount, 100 − 60 = 40.00. Credit counts towards the sale total but not as paid: 70 cash and
// 30 credit close a sale of 100 with 70.00 paid. Amounts are rounded before the check for zero, so
// 0.004 is refused.
TEST(PosCartMath, OdemeHesabi) {
    struct Durum {
        const char* toplam;
        std::vector<Odeme> parcalar;
        // Holds either a complete JSON result or just an error message; the loop tells them apart
        // by the opening brace.
        const char* json;
    };
    // On an error the amounts read "0.00", even if earlier payments in the list were valid.
    const char* hataSablonu = R"({"paid":"0.00","cash":"0.00","change":"0.00","credit":"0.00",)";
    const Durum durumlar[] = {
        {"100.00",
         {{"cash", "60", "100"}, {"card", "40", std::nullopt}},
         R"({"paid":"100.00","cash":"60.00","change":"40.00","credit":"0.00","error":null})"},
        {"100.00",
         {{"cash", "70", std::nullopt}, {"credit", "30", ""}},
         R"({"paid":"70.00","cash":"70.00","change":"0.00","credit":"30.00","error":null})"},
        {"100.00",
         {{"transfer", "25.50", std::nullopt}, {"cash", "74.50", "80"}},
         R"({"paid":"100.00","cash":"74.50","change":"5.50","credit":"0.00","error":null})"},
        {"100.00", {{"card", "120", std::nullopt}}, "Kart/havale tutarı kalanı aşamaz."},
        {"100.00", {{"cash", "50", std::nullopt}}, "Ödemeler toplamı satış tutarına eşit olmalı."},
        {"100.00", {}, "Ödemeler toplamı satış tutarına eşit olmalı."},
        {"100.00", {{"cheque", "100", std::nullopt}}, "Geçersiz ödeme."},
        {"100.00", {{"cash", "1e2", std::nullopt}}, "Geçersiz ödeme."},
        {"100.00", {{"cash", "0.004", std::nullopt}}, "Ödeme tutarı sıfırdan büyük olmalı."},
        {"100.00", {{"card", "100", "100"}}, "Alınan tutar yalnız nakit ödemede girilir."},
        {"100.00", {{"cash", "100", "99.99"}}, "Alınan tutar ödeme tutarından az olamaz."},
        {"100.00", {{"cash", "100", "yüz"}}, "Alınan tutar ödeme tutarından az olamaz."},
        // İlk hata sonrakilere bakmadan döner.
        {"100.00",
         {{"cash", "-1", std::nullopt}, {"nakit", "1", std::nullopt}},
         "Ödeme tutarı sıfırdan büyük olmalı."},
    };
    for (const auto& d : durumlar) {
        const OdemeDurumu o = PosCartMath::settle(d.toplam, d.parcalar);
        const QString beklenen = QString::fromUtf8(d.json).startsWith('{')
                                     ? QString::fromUtf8(d.json)
                                     : hataSablonu + QString(R"("error":"%1"})").arg(d.json);
        EXPECT_EQ(jsonMetni(o.toJson()), beklenen);
    }
}

// An empty list does not count as all cash, and a single card payment is enough to make the answer
// false.
TEST(PosCartMath, TumuNakit) {
    EXPECT_FALSE(PosCartMath::allCash({}));
    EXPECT_TRUE(PosCartMath::allCash({{"cash", "1", std::nullopt}, {"cash", "2", "5"}}));
    EXPECT_FALSE(PosCartMath::allCash({{"cash", "1", std::nullopt}, {"card", "2", std::nullopt}}));
}
