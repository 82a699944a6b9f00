#include <gtest/gtest.h>

#include "pencere_olcusu.h"

using namespace lorbek;

TEST(PencereOlcusu, DpiOlcegiSifiraDogruKesilir) {
    struct Durum {
        unsigned dpi;
        QRect beklenen;
    };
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
    const Durum durumlar[] = {
        {{10, 10}, 0},    {{2000, 10}, 1}, {{-5, 300}, 2},
        {{5000, 100}, 1}, {{-10, -10}, 0}, {{-2000, 0}, 2},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(enYakinEkran(d.nokta, ekranlar), d.ekran) << d.nokta.x();
    EXPECT_EQ(enYakinEkran({10, 10}, {}), -1);
}
