/*
 * Registers the plugin in a fresh recorder, fetches its channel and checks that support is denied,
 * no types are listed and a verification attempt throws with the code "desteklenmiyor".
 */
#include <gtest/gtest.h>

#include "gorev_bekle.h"
#include "kullanici_dogrulama_eklentisi.h"

using namespace lorbek;

TEST(KullaniciDogrulama, CihazDesteklemiyorDogrulamaHataVerir) {
    EklentiKaydedici k;
    kullaniciDogrulamaKaydet(k);
    EXPECT_EQ(k.eklentiler(), QStringList{"kullanici_dogrulama"});
    auto kanal = k.kanal<KullaniciDogrulamaKanali>();
    EXPECT_FALSE(gorevBekle(kanal->cihazDestekliyor()));
    EXPECT_TRUE(gorevBekle(kanal->kayitliTurler()).isEmpty());
    DogrulamaSecenekleri secenekler;
    secenekler.yalnizBiyometri = true;
    QString kod;
    try {
        gorevBekle(kanal->dogrula(QStringLiteral("Lorbek'i açmak için kimliğinizi doğrulayın."),
                                  secenekler));
    } catch (const PlatformHatasi& h) {
        kod = h.kod();
    }
    // kod stays empty if nothing is thrown, so a missing exception fails here as well.
    EXPECT_EQ(kod, "desteklenmiyor");
}
