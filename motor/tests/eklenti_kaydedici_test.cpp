/*
 * Checks that the registrar matches a channel by type as well as by name, lists plugins in the
 * order they were added, and forgets both on temizle.
 */
#include <gtest/gtest.h>

#include "eklenti_kaydedici.h"

using namespace lorbek;

namespace {
struct OrnekKanal {
    static constexpr const char* kAd = "test/ornek";
    int deger = 7;
};
// Has the same kAd as OrnekKanal, so a lookup by name alone would wrongly succeed.
struct BaskaKanal {
    static constexpr const char* kAd = "test/ornek";
};
}  // namespace

TEST(EklentiKaydedici, KanalTurluDonerYoksaHata) {
    EklentiKaydedici k;
    EXPECT_THROW(k.kanal<OrnekKanal>(), EklentiYokHatasi);
    k.kanalEkle(std::make_shared<OrnekKanal>());
    EXPECT_EQ(k.kanal<OrnekKanal>()->deger, 7);
    // Aynı adla başka türde istek: yanlış arayüze dönüştürülmez.
    EXPECT_THROW(k.kanal<BaskaKanal>(), EklentiYokHatasi);
    EXPECT_FALSE(k.kanalVar<BaskaKanal>());
    k.eklentiEkle("a");
    k.eklentiEkle("b");
    EXPECT_EQ(k.eklentiler(), QStringList({"a", "b"}));
    k.temizle();
    EXPECT_FALSE(k.kanalVar<OrnekKanal>());
    EXPECT_TRUE(k.eklentiler().isEmpty());
}
