/*
 * Feeds the geometry functions fixed numbers, so no screen, window or registry is needed. The
 * tables cover scaling, fitting into the available area, the title bar choice and picking a
 * screen. The window request is the same in both placement tests, 1280x720 at (10, 10), and
 * matches the one main() makes.
 */
#include <gtest/gtest.h>

#include "pencere_olcusu.h"

using namespace lorbek;

TEST(PencereOlcusu, DpiOlcegiSifiraDogruKesilir) {
    struct Durum {
        unsigned dpi;
        QRect beklenen;
    };
    // At 120 DPI the scale is 1.25, so 10 becomes 12.5 and is cut to 12; at 144 it is 1.5 and
    // gives 15 exactly.
    const Durum durumlar[] = {
        {96, QRect(10, 10, 1280, 720)},
        {120, QRect(12, 12, 1600, 900)},
        {144, QRect(15, 15, 1920, 1080)},
        {192, QRect(20, 20, 2560, 1440)},
    };
    for (const auto& d : durumlar) {
        EXPECT_EQ(pencereDikdortgeni(QPoint(10, 10), QSize(1280, 720), d.dpi), d.beklenen) << d.dpi;
    }
}

TEST(PencereOlcusu, IlkPencereKullanilabilirAlanaSigar) {
    // Kullanılabilir alanlar fiziksel piksel (görev çubuğu çıkmış).
    struct Durum {
        const char* ad;
        unsigned dpi;
        QRect alan;
        QRect beklenen;
    };
    // In the negative-coordinate row x may run from -1366 to -1366 + 1366 - 1280 = -1280, and y
    // from -200 to -200 + 728 - 720 = -192. The wanted (10, 10) lies beyond both upper ends, so it
    // lands on them.
    const Durum durumlar[] = {
        // Sığıyor: 1280x720, (10,10), DPI ölçeğiyle.
        {"1920x1080 %100", 96, QRect(0, 0, 1920, 1040), QRect(10, 10, 1280, 720)},
        {"2560x1440 %150", 144, QRect(0, 0, 2560, 1400), QRect(15, 15, 1920, 1080)},
        {"3840x2160 %200", 192, QRect(0, 0, 3840, 2120), QRect(20, 20, 2560, 1440)},
        // Boyut sığıyor, köken sığmıyor: yukarı ya da sola kayar.
        {"1366x768 %100", 96, QRect(0, 0, 1366, 728), QRect(10, 8, 1280, 720)},
        {"1280x800 %100", 96, QRect(0, 0, 1280, 760), QRect(0, 10, 1280, 720)},
        // İkisi de sığmıyor: alanın tamamı.
        {"1280x720 %100", 96, QRect(0, 0, 1280, 680), QRect(0, 0, 1280, 680)},
        {"1024x600 %100", 96, QRect(0, 0, 1024, 560), QRect(0, 0, 1024, 560)},
        {"1920x1080 %200", 192, QRect(0, 0, 1920, 1040), QRect(0, 0, 1920, 1040)},
        {"1920x1080 %150", 144, QRect(0, 0, 1920, 1040), QRect(0, 0, 1920, 1040)},
        // Görev çubuğu üstte ya da solda: köken alanın içine kayar.
        {"üst çubuk", 96, QRect(0, 48, 1920, 1032), QRect(10, 48, 1280, 720)},
        {"sol çubuk", 96, QRect(64, 0, 1856, 1080), QRect(64, 10, 1280, 720)},
        // Kökene en yakın ekran eksi koordinatlarda olabilir.
        {"eksi koordinat", 96, QRect(-1366, -200, 1366, 728), QRect(-1280, -192, 1280, 720)},
        // Alan bilinmiyor: ölçeklenmiş dikdörtgen.
        {"alan yok", 120, QRect(), QRect(12, 12, 1600, 900)},
    };
    for (const auto& d : durumlar) {
        const QRect r = ilkPencereAlani(QPoint(10, 10), QSize(1280, 720), d.dpi, d.alan);
        EXPECT_EQ(r, d.beklenen) << d.ad;
        // An empty area contains nothing, so the check applies to real areas.
        if (!d.alan.isEmpty()) {
            EXPECT_TRUE(d.alan.contains(r)) << d.ad;
        }
    }
}

// An unread value must stay distinct from "light", hence nullopt instead of false. Zero alone
// means dark; 2 and 0xFFFFFFFF count as light.
TEST(PencereOlcusu, BaslikCubuguAcikTemaDegerindenSecilir) {
    struct Durum {
        std::optional<std::uint32_t> deger;
        std::optional<bool> koyu;
    };
    const Durum durumlar[] = {
        {std::nullopt, std::nullopt}, {0u, true}, {1u, false}, {2u, false}, {0xFFFFFFFFu, false},
    };
    for (const auto& d : durumlar) EXPECT_EQ(koyuBaslikCubugu(d.deger), d.koyu);
}

TEST(PencereOlcusu, KokeneEnYakinEkranSecilir) {
    const QList<QRect> ekranlar{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024),
                                QRect(-1280, 200, 1280, 800)};
    struct Durum {
        QPoint nokta;
        int ekran;
    };
    // (-10, -10) is 10 off the first screen on both axes, a squared distance of 200. The third
    // screen covers that x but starts at y 200, giving 210 squared, 44100, so screen 0 wins.
    // (-2000, 0) gives 720² + 200² = 558400 for the third against 4000000 for the first.
    const Durum durumlar[] = {
        {{10, 10}, 0},    {{2000, 10}, 1}, {{-5, 300}, 2},
        {{5000, 100}, 1}, {{-10, -10}, 0}, {{-2000, 0}, 2},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(enYakinEkran(d.nokta, ekranlar), d.ekran) << d.nokta.x();
    // An empty list has no index to return.
    EXPECT_EQ(enYakinEkran({10, 10}, {}), -1);
}
