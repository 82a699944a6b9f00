// Biyometrik doğrulayıcılar: platformun kullanıcı doğrulama kanalının sahtesiyle.

#include <gtest/gtest.h>

#include "eklenti_kaydedici.h"
#include "ekranlar/kabuk/biyometri_dogrulayici.h"
#include "gorev_bekle.h"
#include "kanallar/kanal_hatalari.h"
#include "kanallar/kullanici_dogrulama_kanali.h"

using namespace lorbek;

namespace {

// Defaults describe a device that supports biometrics, has a fingerprint enrolled and accepts the
// user; tests change the fields before a call. soruldu counts calls to all three methods together,
// so zero means that the channel was never touched.
class SahteDogrulamaKanali : public KullaniciDogrulamaKanali {
  public:
    bool destekli = true;
    QList<BiyometriTuru> turler{BiyometriTuru::parmakIzi};
    bool dogrulandi = true;
    bool hataVer = false;
    int soruldu = 0;
    QString sonNeden;
    DogrulamaSecenekleri sonSecenek;

    QCoro::Task<bool> cihazDestekliyor() override {
        ++soruldu;
        // Thrown inside a coroutine, so the exception reaches the caller when it awaits the task.
        // The call has already been counted by then.
        if (hataVer) throw PlatformHatasi(QStringLiteral("x"), QStringLiteral("x"));
        co_return destekli;
    }
    QCoro::Task<QList<BiyometriTuru>> kayitliTurler() override {
        ++soruldu;
        co_return turler;
    }
    QCoro::Task<bool> dogrula(QString neden, DogrulamaSecenekleri s) override {
        ++soruldu;
        sonNeden = neden;
        sonSecenek = s;
        if (hataVer) throw PlatformHatasi(QStringLiteral("x"), QStringLiteral("x"));
        co_return dogrulandi;
    }
};

}  // namespace

TEST(PlatformBiyometri, KanalinYanitlari) {
    struct Durum {
        const char* ad;
        bool destekli;
        QList<BiyometriTuru> turler;
        bool hata;
        bool kullanilabilir;
    };
    // Availability needs both a supporting device and at least one enrolled type. A platform error
    // counts as unavailable and does not escape to the caller.
    const Durum durumlar[] = {
        {"destekli, kayıtlı tür var", true, {BiyometriTuru::yuz}, false, true},
        {"kayıtlı tür yok", true, {}, false, false},
        {"desteklemiyor", false, {BiyometriTuru::yuz}, false, false},
        {"platform hatası", true, {BiyometriTuru::yuz}, true, false},
    };
    for (const Durum& d : durumlar) {
        auto kanal = std::make_shared<SahteDogrulamaKanali>();
        kanal->destekli = d.destekli;
        kanal->turler = d.turler;
        kanal->hataVer = d.hata;
        // The explicit true makes the expected answers independent of kPlatformDestekler, which
        // the next test covers.
        PlatformBiyometri b(kanal, true);
        EXPECT_EQ(gorevBekle(b.kullanilabilir()), d.kullanilabilir) << d.ad;
    }

    auto kanal = std::make_shared<SahteDogrulamaKanali>();
    PlatformBiyometri b(kanal, true);
    EXPECT_TRUE(gorevBekle(b.dogrula(QStringLiteral("Lorbek'i açmak için"))));
    EXPECT_EQ(kanal->sonNeden, QStringLiteral("Lorbek'i açmak için"));
    EXPECT_TRUE(kanal->sonSecenek.yalnizBiyometri);
    EXPECT_FALSE(kanal->sonSecenek.hataPencereleri);
    EXPECT_FALSE(kanal->sonSecenek.kalici);
    EXPECT_TRUE(kanal->sonSecenek.hassasIslem);
    kanal->dogrulandi = false;
    // A refusal and a platform error both come back as false, so the caller cannot tell them
    // apart.
    EXPECT_FALSE(gorevBekle(b.dogrula(QStringLiteral("x"))));
    kanal->hataVer = true;
    EXPECT_FALSE(gorevBekle(b.dogrula(QStringLiteral("x"))));
}

TEST(PlatformBiyometri, BuPlatformdaHicKullanilamaz) {
    auto kanal = std::make_shared<SahteDogrulamaKanali>();
    // The fake is registered in the shared registry so that a default-built object has a channel
    // it could ask. The zero count then shows that the platform check comes first.
    EklentiKaydedici::ortak().kanalEkle<KullaniciDogrulamaKanali>(kanal);
    if (!PlatformBiyometri::kPlatformDestekler) {
        PlatformBiyometri platform;
        EXPECT_FALSE(gorevBekle(platform.kullanilabilir()));
        EXPECT_FALSE(gorevBekle(platform.dogrula(QStringLiteral("x"))));
        EXPECT_EQ(kanal->soruldu, 0);
    }
    // The registry is shared by the whole process, so a channel left there would leak into later
    // tests.
    EklentiKaydedici::ortak().kanalKaldir(QString::fromLatin1(KullaniciDogrulamaKanali::kAd));

    // Eklenti yoksa da false.
    PlatformBiyometri eklentisiz(nullptr, true);
    EXPECT_FALSE(gorevBekle(eklentisiz.kullanilabilir()));
    EXPECT_FALSE(gorevBekle(eklentisiz.dogrula(QStringLiteral("x"))));

    EXPECT_FALSE(gorevBekle(BiyometriYok::ortak()->kullanilabilir()));
    EXPECT_FALSE(gorevBekle(BiyometriYok::ortak()->dogrula(QStringLiteral("x"))));
}
