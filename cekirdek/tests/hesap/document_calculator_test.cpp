/*
 * Runs lines given as decimal text through the document calculator and compares the resulting
 * amounts as two-decimal text. Two small helpers build a line and run the calculation; the tests
 * then change fields on that line to bring in discounts and taxes. Together they follow a document
 * from line amount less line discount, through the line's share of the document discount and its
 * taxes, to the VAT breakdown and the totals. Refusals are checked by their exact message.
 */
#include <gtest/gtest.h>

#include "hata_mesaji.h"

#include <functional>

#include "hatalar.h"
#include "hesap/document_calculator.h"
#include "hesap/hesap_hatasi.h"

using namespace lorbek;

namespace {

// The VAT rate defaults to 0 so that a plain line's total equals its net. Fields not set here keep
// the defaults of LineInput; a test that needs another tax sets it afterwards.
LineInput satir(const char* miktar, const char* fiyat, const char* kdv = "0") {
    LineInput s;
    s.quantity = miktar;
    s.unitPrice = fiyat;
    s.vatRate = kdv;
    return s;
}

// A new calculator is made for each call, so table rows cannot influence one another. Errors pass
// straight through, which the refusal tests depend on.
DocumentTotals hesapla(const std::vector<LineInput>& satirlar, const char* iskonto = "0") {
    return DocumentCalculator().calculate(satirlar, iskonto);
}

}  // namespace

// Shares are proportional to the line nets and cut down to whole kuruş; the remainder is handed
// out afterwards. For 1.00 over nets 5, 20 and 5 the cut shares are 0.16, 0.66 and 0.16, and the
// missing 0.02 goes to the 20.00 line, giving 0.68. For 0.08 over three nets of 0.03 each share is
// cut to 0.02, then the first two lines take 0.01 each and are full.
TEST(DocumentCalculator, FaturaAltiIskontoDagitimi) {
    struct Durum {
        std::vector<const char*> netler;
        const char* iskonto;
        std::vector<const char*> paylar;
    };
    // A line with zero net gets no share, and a discount equal to the whole subtotal is allowed:
    // 10.00 over 5.00, 0.00 and 5.00 uses up both nets.
    const Durum durumlar[] = {
        // Kalan kuruş eşit netlerde öndeki satıra gider.
        {{"10.00", "10.00", "10.00"}, "10.00", {"3.34", "3.33", "3.33"}},
        // Kalan, satırın netini doldurunca sonrakine taşar.
        {{"0.03", "0.03", "0.03"}, "0.08", {"0.03", "0.03", "0.02"}},
        // Kalan en büyük netli satıra gider, sırası ne olursa olsun.
        {{"5.00", "20.00", "5.00"}, "1.00", {"0.16", "0.68", "0.16"}},
        {{"5.00", "0.00", "5.00"}, "10.00", {"5.00", "0.00", "5.00"}},
        {{"10.00", "10.00"}, "0", {"0.00", "0.00"}},
    };
    for (const auto& d : durumlar) {
        std::vector<LineInput> satirlar;
        for (const char* n : d.netler) satirlar.push_back(satir("1", n));
        const DocumentTotals t = hesapla(satirlar, d.iskonto);
        Dec payToplami;
        for (size_t i = 0; i < d.paylar.size(); ++i) {
            EXPECT_EQ(t.lines[i].documentDiscountAmount, d.paylar[i]) << d.iskonto << " " << i;
            // The line subtotal is reported after the share is taken off: a net of 10.00 with a
            // share of 3.34 becomes 6.66.
            EXPECT_EQ(t.lines[i].lineSubtotal, Dec::money(Dec(d.netler[i]).minus(d.paylar[i])));
            payToplami = payToplami.plus(d.paylar[i]);
        }
        EXPECT_EQ(t.documentDiscount, Dec::money(d.iskonto));
        // The shares must add up to the discount to the kuruş, or lines and document would
        // disagree. The comparison is by value because one row writes the discount as "0".
        EXPECT_EQ(payToplami.compareTo(d.iskonto), 0);
    }
}

// The whole JSON is compared as one string, so key order and the number of decimals are fixed
// along with the amounts. The first line runs 2 × 50 − 10 = 90.00, VAT base 117.00, VAT 23.40, and
// its total of 142.20 includes the 1.80 accommodation tax that stayed out of the base.
TEST(DocumentCalculator, VergiliSatirVeJsonBicimi) {
    LineInput s = satir("2", "50.0000", "0.20");
    s.discountAmount = "10";
    s.otvMode = OtvMode::rate;
    s.otvRate = "0.25";
    s.oivRate = "0.05";
    s.accommodationRate = "0.02";
    // Unit ÖTV is multiplied by the quantity and rounded before it enters the base: 10.00 + 0.83 =
    // 10.83, VAT 2.166 → 2.17, total 13.00. This line shares the 0.20 rate with the first, so the
    // breakdown adds them up: 117.00 + 10.83 = 127.83.
    LineInput birimOtv = satir("2.5", "4", "0.2");
    birimOtv.otvMode = OtvMode::unit;
    birimOtv.otvUnitAmount = "0.3333";  // 0.83325 → 0.83
    birimOtv.otvRate = "abc";           // birim kipinde okunmaz
    // Matrah 90 + ÖTV 22.50 + ÖİV 4.50 (konaklama 1.80 matraha girmez) → KDV 23.40.
    EXPECT_EQ(
        jsonMetni(hesapla({s, birimOtv, satir("1", "5", "0.18")}, "0").toJson()),
        R"({"lines":[{"lineSubtotal":"90.00","discountAmount":"10.00","vatAmount":"23.40",)"
        R"("withholdingAmount":"0.00","lineTotal":"142.20","documentDiscountAmount":"0.00",)"
        R"("otvAmount":"22.50","oivAmount":"4.50","accommodationAmount":"1.80","vatBase":"117.00"},)"
        R"({"lineSubtotal":"10.00","discountAmount":"0.00","vatAmount":"2.17",)"
        R"("withholdingAmount":"0.00","lineTotal":"13.00","documentDiscountAmount":"0.00",)"
        R"("otvAmount":"0.83","oivAmount":"0.00","accommodationAmount":"0.00","vatBase":"10.83"},)"
        R"({"lineSubtotal":"5.00","discountAmount":"0.00","vatAmount":"0.90",)"
        R"("withholdingAmount":"0.00","lineTotal":"5.90","documentDiscountAmount":"0.00",)"
        R"("otvAmount":"0.00","oivAmount":"0.00","accommodationAmount":"0.00","vatBase":"5.00"}],)"
        R"("subtotal":"105.00","discountTotal":"10.00","vatTotal":"26.47","withholdingTotal":"0.00",)"
        R"("stoppageTotal":"0.00","total":"161.10","payableTotal":"161.10","payableTotalTry":"161.10",)"
        R"("vatBreakdown":{"0.1800":{"base":"5.00","vat":"0.90"},"0.2000":{"base":"127.83","vat":"25.57"}},)"
        R"("documentDiscount":"0.00","otvTotal":"23.33","oivTotal":"4.50","accommodationTotal":"1.80"})");
}

// Rates are grouped by their four-decimal form, so 0.2 and 0.20 fall under one key with base 10 +
// 20 = 30.00.
TEST(DocumentCalculator, KdvDokumuAnahtari) {
    const DocumentTotals t =
        hesapla({satir("1", "10", "0.2"), satir("1", "20", "0.20"), satir("1", "1", "0.12340")});
    ASSERT_EQ(t.vatBreakdown.size(), 2u);
    EXPECT_EQ(t.vatBreakdown.at("0.2000").base, "30.00");
    EXPECT_EQ(t.vatBreakdown.at("0.2000").vat, "6.00");
    EXPECT_EQ(t.vatBreakdown.begin()->first, "0.1234");
    // A rate that does not fit four decimals is refused instead of being rounded into a
    // neighbouring group. 0.12340 above passes because only a trailing zero is dropped.
    EXPECT_EQ(test::hataMesaji([] { hesapla({satir("1", "10", "0.123456")}); }),
              "Yuvarlama gerekiyor");
}

TEST(DocumentCalculator, BosBelgeVeSinirlar) {
    const DocumentTotals bos = hesapla({}, "0");
    EXPECT_TRUE(bos.lines.empty());
    EXPECT_TRUE(bos.vatBreakdown.empty());
    // An empty document still reports "0.00" in these fields, not an empty string.
    for (const QString* alan : {&bos.subtotal, &bos.total, &bos.payableTotal, &bos.vatTotal,
                                &bos.discountTotal, &bos.documentDiscount}) {
        EXPECT_EQ(*alan, "0.00");
    }
    // Satır iskontosu satır tutarına eşit olabilir.
    LineInput tam = satir("3", "2.5");
    // 3 × 2.5 = 7.50, so the upper limit itself is accepted; the refusal test covers one kuruş
    // above a limit.
    tam.discountAmount = "7.50";
    EXPECT_EQ(hesapla({tam}).lines[0].lineSubtotal, "0.00");
}

TEST(DocumentCalculator, Retler) {
    const QString satirIskontosu = "Satır iskonto tutarı 0 ile satır tutarı arasında olmalı.";
    const QString faturaAlti = "Fatura altı iskonto tutarı 0 ile ara toplam arasında olmalı.";
    // The arguments after the mode are ÖTV rate, unit ÖTV, ÖİV rate and accommodation rate. The
    // line is worth 10.00 with no discount, so a refusal can come only from the taxes or the
    // document discount.
    auto vergili = [](std::optional<OtvMode> kip, const char* otv, const char* birim,
                      const char* oiv, const char* konaklama) {
        LineInput s = satir("1", "10");
        s.otvMode = kip;
        s.otvRate = otv;
        s.otvUnitAmount = birim;
        s.oivRate = oiv;
        s.accommodationRate = konaklama;
        return s;
    };
    LineInput fazlaIskonto = satir("1", "10");
    fazlaIskonto.discountAmount = "10.01";
    LineInput eksiIskonto = satir("1", "10");
    eksiIskonto.discountAmount = "-1";
    struct Durum {
        std::vector<LineInput> satirlar;
        const char* iskonto;
        QString mesaj;
    };
    // The ÖTV fields are checked only for the chosen mode: with no mode, −1 in both passes and the
    // ÖİV rate is what gets refused. An empty document has subtotal 0, so even a 0.01 discount is
    // too much.
    const Durum durumlar[] = {
        {{satir("-1", "10")}, "0", "Miktar ve birim fiyat negatif olamaz."},
        {{satir("1", "-0.01")}, "0", "Miktar ve birim fiyat negatif olamaz."},
        {{fazlaIskonto}, "0", satirIskontosu},
        {{eksiIskonto}, "0", satirIskontosu},
        {{satir("1", "10")}, "10.01", faturaAlti},
        {{satir("1", "10")}, "-0.01", faturaAlti},
        {{}, "0.01", faturaAlti},
        {{vergili(OtvMode::rate, "-0.1", "0", "0", "0")}, "0", "ÖTV oranı negatif olamaz."},
        {{vergili(OtvMode::unit, "0", "-1", "0", "0")}, "0", "Birim ÖTV tutarı negatif olamaz."},
        {{vergili(std::nullopt, "-1", "-1", "-0.05", "0")}, "0", "ÖİV oranı negatif olamaz."},
        {{vergili(OtvMode::rate, "0", "0", "0", "-0.02")},
         "0",
         "Konaklama vergisi oranı negatif olamaz."},
        // Sıra: satır hataları, sonra fatura altı, sonra vergiler; vergi denetimleri satır satır.
        {{satir("1", "10"), fazlaIskonto}, "99", satirIskontosu},
        {{vergili(OtvMode::rate, "-0.1", "0", "0", "0")}, "99", faturaAlti},
        {{vergili(std::nullopt, "0", "0", "-1", "0"), vergili(OtvMode::rate, "-1", "0", "0", "0")},
         "0",
         "ÖİV oranı negatif olamaz."},
        {{satir("1", "10")}, "x", "Geçersiz sayı: x"},
    };
    for (const auto& d : durumlar) {
        EXPECT_EQ(test::hataMesaji([&] { hesapla(d.satirlar, d.iskonto); }), d.mesaj)
            << d.mesaj.toStdString();
    }
    // The table compares messages only; this line also fixes the exception type for a line
    // discount that is too large.
    EXPECT_THROW(hesapla({fazlaIskonto}), HesapHatasi);
}
