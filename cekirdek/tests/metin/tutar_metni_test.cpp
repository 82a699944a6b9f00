/*
 * Tests how amounts are shown and read out in Turkish. Inputs are paired with their expected text,
 * and the signed, quantity and spoken forms have their own tables. The last test on amounts ties
 * three functions together: the range check, the reading that throws beyond that range, and the
 * fallback that shows digits instead.
 */
#include <gtest/gtest.h>

#include "hatalar.h"
#include "metin/tutar_metni.h"

using namespace lorbek;

TEST(TutarGoster, BinlikNoktaOndalikVirgul) {
    const std::pair<const char*, const char*> durumlar[] = {
        {"1234.5", "1.234,50"},  {"-1234567.891", "-1.234.567,89"},
        {"0", "0,00"},           {"999", "999,00"},
        {"-0.004", "0,00"},      {"1000", "1.000,00"},
        {"100000", "100.000,00"}};
    for (const auto& [g, b] : durumlar) EXPECT_EQ(tutarGoster(g), QString::fromUtf8(b)) << g;
    // The space is a no-break one, U+00A0, which keeps the amount and the lira sign on one line;
    // an ordinary space would fail the comparison.
    EXPECT_EQ(tlGoster("12.5"), QStringLiteral("12,50\u00A0₺"));
    EXPECT_THROW(tutarGoster("1,5"), BicimHatasi);
}

// The sign is chosen after rounding to two places: 0.004 becomes zero and gets no plus, while
// 0.005 rounds up to 0.01 and does.
TEST(TutarGoster, YonluTutarSifiriIsaretlemezTekEksiKullanir) {
    const std::pair<const char*, const char*> durumlar[] = {
        {"12.5", "+12,50"}, {"-12.5", "-12,50"}, {"0", "0,00"},           {"-0.004", "0,00"},
        {"0.004", "0,00"},  {"0.005", "+0,01"},  {"-1234.5", "-1.234,50"}};
    for (const auto& [g, b] : durumlar) {
        const QString m = isaretliTutarGoster(g);
        EXPECT_EQ(m, QString::fromUtf8(b)) << g;
        EXPECT_FALSE(m.contains(QChar(0x2212))) << g;
    }
}

// Quantities are neither rounded to two places nor grouped: 1250.125 keeps its three decimals and
// has no thousands dot.
TEST(TutarGoster, MiktarVirgulle) {
    const std::pair<const char*, const char*> durumlar[] = {
        {"1.5", "1,5"}, {"3", "3"}, {"1250.125", "1250,125"}, {"0.0005", "0,0005"}};
    for (const auto& [g, b] : durumlar) EXPECT_EQ(miktarGoster(QString::fromUtf8(g)), b) << g;
}

// One is not spoken before hundred or thousand, so 1100 is "bin yüz", but it is spoken before
// million: 1001000 is "bir milyon bin".
TEST(TutarOkunus, TurkceSozler) {
    const std::pair<const char*, const char*> durumlar[] = {
        {"1234.50", "bin iki yüz otuz dört lira elli kuruş"},
        {"0.05", "sıfır lira beş kuruş"},
        {"-12", "eksi on iki lira"},
        {"2001", "iki bin bir lira"},
        {"1100", "bin yüz lira"},
        {"1001000", "bir milyon bin lira"},
        {"100", "yüz lira"},
        {"0.004", "sıfır lira"},
        {"-0.004", "sıfır lira"},
        {"999999", "dokuz yüz doksan dokuz bin dokuz yüz doksan dokuz lira"},
        {"300", "üç yüz lira"}};
    for (const auto& [g, b] : durumlar) EXPECT_EQ(tutarOkunus(g), QString::fromUtf8(b)) << g;
    EXPECT_EQ(tutarOkunus("5", "TL"), QStringLiteral("beş TL"));
    // 21 nines form seven groups of three, and kentilyon names the seventh; the next whole number
    // needs an eighth group and throws.
    EXPECT_TRUE(tutarOkunus("999999999999999999999")
                    .startsWith(QStringLiteral("dokuz yüz doksan dokuz kentilyon")));
    try {
        tutarOkunus("1000000000000000000000");
        ADD_FAILURE();
    } catch (const ArgumanHatasi& h) {
        EXPECT_EQ(h.mesaj(), QStringLiteral("Tutar çok büyük."));
    }
}

TEST(TutarOkunus, SinirOkunabilirlikleAyni) {
    // okunabilirTutar tam olarak tutarOkunus'un hata vermediği tutarlardır (yuvarlama dahil).
    const std::pair<const char*, bool> durumlar[] = {
        {"0", true},
        {"999999999999999999999.99", true},
        {"-999999999999999999999.99", true},
        {"999999999999999999999.994", true},
        {"999999999999999999999.995", false},
        {"1000000000000000000000", false},
        {"-1000000000000000000000", false},
        {"99999999999999999999999999999999999999", false}};
    for (const auto& [g, okunur] : durumlar) {
        EXPECT_EQ(okunabilirTutar(Dec(g)), okunur) << g;
        bool hatasiz = true;
        try {
            (void)tutarOkunus(Dec(g));
        } catch (const ArgumanHatasi& h) {
            hatasiz = false;
            EXPECT_EQ(h.mesaj(), kTutarCokBuyuk);
        }
        EXPECT_EQ(hatasiz, okunur) << g;
        // Yedek okunuş hiç hata vermez: sınırda gösterim biçimine döner.
        EXPECT_EQ(tutarOkunusVeyaGosterim(Dec(g)),
                  okunur ? tutarOkunus(Dec(g)) : tutarGoster(Dec(g)) + QStringLiteral(" lira"))
            << g;
    }
}

TEST(SayiOkunus, TamSayilar) {
    const std::pair<long long, const char*> durumlar[] = {
        {0, "sıfır"}, {1001, "bin bir"}, {2500, "iki bin beş yüz"}, {-42, "eksi kırk iki"}};
    for (const auto& [n, b] : durumlar) EXPECT_EQ(sayiOkunus(n), QString::fromUtf8(b)) << n;
}
