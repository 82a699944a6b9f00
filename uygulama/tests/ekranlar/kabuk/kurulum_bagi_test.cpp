// Ekranın kurulum bağı: hangi kapsamın bildirimi ekranı yeniler.

#include <gtest/gtest.h>

#include <QWidget>

#include "arayuz/yenileyici.h"
#include "ekranlar/kabuk/kurulum_bagi.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"

using namespace lorbek;

// Ekran başka bir kapsamın altına taşınınca (kök ve hizmet aynı kalsa da) yeni kapsamı izler;
// eskisinin bildirimi artık ekranı yenilemez.
TEST(KurulumBagi, TasinanEkranYeniKapsamiIzler) {
    QWidget birinci, ikinci;
    auto* k1 = KurulumKapsami::koy(&birinci, {});
    auto* k2 = KurulumKapsami::koy(&ikinci, {});
    auto* ekran = new QWidget(&birinci);
    auto* yenileyici = new Yenileyici(ekran, [] {});
    KurulumBagi bag(yenileyici);

    EXPECT_TRUE(bag.bagla(ekran));
    EXPECT_EQ(bag.kapsam(), k1);
    EXPECT_FALSE(bag.bagla(ekran));

    struct Durum {
        const char* ad;
        KurulumKapsami* bildiren;
        bool yeniler;
    };
    auto dene = [&](std::initializer_list<Durum> durumlar) {
        for (const Durum& d : durumlar) {
            yenileyici->simdi();  // bekleyen yenileme boşalır
            ASSERT_FALSE(yenileyici->bekliyor()) << d.ad;
            emit d.bildiren->degisti();
            EXPECT_EQ(yenileyici->bekliyor(), d.yeniler) << d.ad;
        }
    };
    dene({{"ilk kapsam", k1, true}, {"başka kapsam", k2, false}});

    ekran->setParent(&ikinci);
    EXPECT_TRUE(bag.bagla(ekran));
    EXPECT_EQ(bag.kapsam(), k2);
    dene({{"yeni kapsam", k2, true}, {"eski kapsam", k1, false}});

    // Kapsamsız yerde hiçbir şey izlenmez.
    QWidget kapsamsiz;
    ekran->setParent(&kapsamsiz);
    EXPECT_TRUE(bag.bagla(ekran));
    EXPECT_EQ(bag.kapsam(), nullptr);
    dene({{"önceki kapsam", k2, false}});
    EXPECT_FALSE(bag.bagla(ekran));
}
