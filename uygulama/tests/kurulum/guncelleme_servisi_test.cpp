// Güncelleme denetimi: besleme adresi ve aralık her açılışta verilir, denetim günde en çok bir
// kez istenir; her hata sessizce false olur. Gerçek motor güncelleyici eklentisinin kanalına
// gider.
#include <gtest/gtest.h>

#include "../veri/veri_destegi.h"
#include "ag/merkez_adresi.h"
#include "eklenti_kaydedici.h"
#include "kanallar/guncelleyici_kanali.h"
#include "kurulum/guncelleme_servisi.h"
#include "sanal_zaman.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// Runs the update service against a recording engine and, one layer lower, the real engine against
// a recording plugin channel, then compares the calls in order. In the service tests a virtual
// clock and a fake secure store decide the outcome: the stored time of the last check determines
// whether a new one is requested. The channel tests go through the shared EklentiKaydedici
// registry, so what one test adds or removes there is seen by the tests after it.
class SahteMotor : public GuncellemeMotoru {
  public:
    QStringList cagrilar;
    bool adresHatasi = false;

    QCoro::Task<> adresVer(QString adres) override {
        cagrilar << QStringLiteral("adres ") + adres;
        // The call is logged before the throw, so a refused address still appears in cagrilar.
        if (adresHatasi) throw PlatformHatasi(QStringLiteral("x"), QStringLiteral("Olmadı."));
        co_return;
    }
    QCoro::Task<> periyotVer(std::chrono::seconds aralik) override {
        cagrilar << QStringLiteral("periyot %1").arg(aralik.count());
        co_return;
    }
    QCoro::Task<> arkaplandaDenetle() override {
        cagrilar << QStringLiteral("denetle");
        co_return;
    }
};

// Records the bare arguments that reach the plugin channel, which shows what
// GercekGuncellemeMotoru really passes on rather than what its caller asked for.
class KayitliKanal : public GuncelleyiciKanali {
  public:
    QStringList cagrilar;
    QCoro::Task<> adresAyarla(QString adres) override {
        cagrilar << adres;
        co_return;
    }
    QCoro::Task<> aralikAyarla(std::chrono::seconds aralik) override {
        cagrilar << QString::number(aralik.count());
        co_return;
    }
    QCoro::Task<> arkaplandaDenetle() override {
        cagrilar << QStringLiteral("denetle");
        co_return;
    }
};

// The key carries no account prefix: the time of the last check belongs to the root store, not to
// one account.
const QString kSonDenetim = QStringLiteral("guncelleme_son_denetim");

}  // namespace

TEST(GuncellemeServisi, GundeEnCokBirDenetim) {
    const QString besleme = GuncellemeServisi::beslemeAdresi(merkezAdresi(), "windows");
    EXPECT_TRUE(besleme.startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(besleme.endsWith(QStringLiteral("/indir/appcast-windows.xml")));

    struct Durum {
        const char* ad;
        std::optional<QString> saklanan;  // şimdiye göre
        bool denetlenir;
    };
    const auto zaman = SanalZaman::yeni();
    const An simdi = zaman->simdi();
    // The limit is inclusive: exactly 24 hours is due, one second less is not. An unreadable time
    // counts as never checked. A future time is also due, otherwise a clock that was set back
    // would block checks until that time came round again.
    const Durum durumlar[] = {
        {"hiç denetlenmemiş", std::nullopt, true},
        {"okunamayan zaman", QStringLiteral("dün"), true},
        {"tam 24 saat önce", isoMetni(simdi - 24h), true},
        {"24 saatten bir saniye az", isoMetni(simdi - 24h + 1s), false},
        {"az önce", isoMetni(simdi), false},
        {"gelecekte (saat geri alınmış)", isoMetni(simdi + 1h), true},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Each row gets its own store and engine, so the time written by one row cannot suppress
        // the check in the next.
        auto platform = std::make_shared<SahteGuvenliDepo>();
        const AnahtarDeposu kok(platform);
        if (d.saklanan) platform->veri.insert(kSonDenetim, *d.saklanan);
        auto motor = std::make_shared<SahteMotor>();
        const GuncellemeServisi servis(motor, kok, zaman->saat());
        EXPECT_EQ(bekle(servis.baslat()), d.denetlenir);
        // Address and interval are expected in this order even when no check is due; only the last
        // call depends on the stored time.
        QStringList beklenen = {QStringLiteral("adres ") + besleme,
                                QStringLiteral("periyot 86400")};
        if (d.denetlenir) beklenen << QStringLiteral("denetle");
        EXPECT_EQ(motor->cagrilar, beklenen);
        // A requested check moves the stored time to now. A skipped one must leave it alone, or
        // frequent starts would keep pushing the next check away.
        EXPECT_EQ(platform->veri.value(kSonDenetim), d.denetlenir ? isoMetni(simdi) : *d.saklanan);
    }
}

TEST(GuncellemeServisi, HatalarSessizceFalse) {
    const auto zaman = SanalZaman::yeni();
    auto platform = std::make_shared<SahteGuvenliDepo>();
    auto motor = std::make_shared<SahteMotor>();
    motor->adresHatasi = true;
    const GuncellemeServisi servis(motor, AnahtarDeposu(platform), zaman->saat());
    EXPECT_FALSE(bekle(servis.baslat()));
    // No time is stored after a failure, so the next start can try again instead of waiting a day.
    EXPECT_FALSE(platform->veri.contains(kSonDenetim));

    // Depo okunamıyor: denetim istenmez.
    motor->adresHatasi = false;
    // Only reads fail here. The same engine is used for both starts, so its log must be free of a
    // check from either one.
    platform->hataVer = [](const QString& islem, const QString&) { return islem == u"oku"; };
    EXPECT_FALSE(bekle(servis.baslat()));
    EXPECT_FALSE(motor->cagrilar.contains(QStringLiteral("denetle")));

    // Eklenti yoksa gerçek motor hata verir, servis false döner.
    EklentiKaydedici::ortak().kanalKaldir(QString::fromLatin1(GuncelleyiciKanali::kAd));
    // The store works again, so the false below comes from the absent channel and not from the
    // read error.
    platform->hataVer = {};
    const GuncellemeServisi gercek(std::make_shared<GercekGuncellemeMotoru>(),
                                   AnahtarDeposu(platform), zaman->saat());
    EXPECT_FALSE(bekle(gercek.baslat()));
}

TEST(GuncellemeServisi, GercekMotorKanalaGider_AralikHepBirGun) {
    auto kanal = std::make_shared<KayitliKanal>();
    EklentiKaydedici::ortak().kanalEkle<GuncelleyiciKanali>(kanal);
    GercekGuncellemeMotoru motor;
    bekle(motor.adresVer(QStringLiteral("https://lorbek.com.tr/indir/appcast-windows.xml")));
    // 60 seconds go in but 86400 is expected at the channel: the one-day interval is fixed inside
    // the real engine, whatever the caller passes.
    bekle(motor.periyotVer(60s));
    bekle(motor.arkaplandaDenetle());
    // Unregistered before the comparison so that the recording channel does not stay in the shared
    // registry for later tests.
    EklentiKaydedici::ortak().kanalKaldir(QString::fromLatin1(GuncelleyiciKanali::kAd));
    EXPECT_EQ(kanal->cagrilar,
              (QStringList{QStringLiteral("https://lorbek.com.tr/indir/appcast-windows.xml"),
                           QStringLiteral("86400"), QStringLiteral("denetle")}));
}
