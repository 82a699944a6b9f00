#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>
#include <QCoreApplication>

#include "kullanici_dogrulama_eklentisi.h"

using namespace lorbek;

TEST(KullaniciDogrulama, CihazDesteklemiyorDogrulamaHataVerir) {
    EklentiKaydedici k;
    kullaniciDogrulamaKaydet(k);
    EXPECT_EQ(k.eklentiler(), QStringList{"kullanici_dogrulama"});
    auto kanal = k.kanal<KullaniciDogrulamaKanali>();
    EXPECT_FALSE(QCoro::waitFor(kanal->cihazDestekliyor()));
    EXPECT_TRUE(QCoro::waitFor(kanal->kayitliTurler()).isEmpty());
    DogrulamaSecenekleri secenekler;
    secenekler.yalnizBiyometri = true;
    auto gorev = [](std::shared_ptr<KullaniciDogrulamaKanali> kanal,
                    DogrulamaSecenekleri secenekler) -> QCoro::Task<QString> {
        try {
            co_await kanal->dogrula(QStringLiteral("Lorbek'yi açmak için kimliğinizi doğrulayın."),
                                    secenekler);
            co_return QStringLiteral("hata yok");
        } catch (const PlatformHatasi& h) {
            co_return h.kod();
        }
    };
    EXPECT_EQ(QCoro::waitFor(gorev(kanal, secenekler)), "desteklenmiyor");
}
