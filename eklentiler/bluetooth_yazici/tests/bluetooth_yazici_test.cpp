/*
 * Tests the Bluetooth channel against a fake environment, then briefly against the machine's real
 * one, along with the BlueZ reply filter and the plugin registration. Kurulum builds a channel
 * whose connections are SahteBaglanti objects. They take their outcomes from a shared Kayit and
 * log each attempt, written byte and close there. A test sets the switches in the record, drives
 * the channel and then compares the log.
 */
#include <gtest/gtest.h>

#include "bluetooth_yazici_eklentisi.h"

#include <QCoreApplication>
#include <QDBusObjectPath>

#include "gorev_bekle.h"
#include "qt_bluetooth_kanali.h"

using namespace lorbek;

namespace {

// Sahte bağlantıların ortak kaydı: hangi türde kaç bağlantı açıldı, ne yazıldı, kaç kapandı.
struct Kayit {
    // By default the serial link opens and BLE does not, so a plain baglan() succeeds on its first
    // attempt.
    bool rfcommAcilir = true;
    bool bleAcilir = false;
    bool yazmaKabul = true;
    QStringList denenen;
    QByteArray yazilan;
    int kapanan = 0;
};

// The channel creates and drops these objects itself, so their log lives in the shared Kayit and
// can be read after they are gone.
class SahteBaglanti : public BluetoothBaglantisi {
  public:
    SahteBaglanti(std::shared_ptr<Kayit> k, bool ble) : k_(std::move(k)), ble_(ble) {}
    QCoro::Task<bool> ac(QString adres) override {
        k_->denenen << (ble_ ? "ble " : "rfcomm ") + adres;
        co_return ble_ ? k_->bleAcilir : k_->rfcommAcilir;
    }
    QCoro::Task<bool> yaz(QByteArray veri) override {
        if (!k_->yazmaKabul) co_return false;
        k_->yazilan += veri;
        co_return true;
    }
    // Counts calls, not connections, so closing one connection twice would show up as 2.
    void kapat() override { ++k_->kapanan; }

  private:
    std::shared_ptr<Kayit> k_;
    bool ble_;
};

// The flag and the record are held by shared pointers that the lambdas copy, so a test can change
// them after the channel has been built and the channel sees it.
struct Kurulum {
    std::shared_ptr<Kayit> kayit = std::make_shared<Kayit>();
    std::shared_ptr<bool> acik = std::make_shared<bool>(true);
    std::unique_ptr<QtBluetoothKanali> kanal;

    Kurulum() {
        BluetoothOrtami o;
        o.adaptorAcik = [a = acik] { return *a; };
        o.eslesmis = []() -> QCoro::Task<QList<BluetoothCihazi>> {
            co_return QList<BluetoothCihazi>{{"Yazıcı", "00:11:22:33:44:55"}};
        };
        o.baglantiKur = [k = kayit](bool ble) { return std::make_unique<SahteBaglanti>(k, ble); };
        // The channel receives a copy of the environment, but its functions still point at the
        // same record and flag.
        kanal = std::make_unique<QtBluetoothKanali>(o);
    }
};

TEST(BluetoothYazici, BaglanYazKopar) {
    Kurulum k;
    EXPECT_TRUE(gorevBekle(k.kanal->izin()));
    EXPECT_FALSE(gorevBekle(k.kanal->yaz("önce")));  // bağlantı yok
    ASSERT_TRUE(gorevBekle(k.kanal->baglan(" 00:11:22:33:44:55 ")));
    // The spaces around the address are trimmed before it reaches the connection, and BLE is not
    // tried once the serial link opens.
    EXPECT_EQ(k.kayit->denenen, QStringList{"rfcomm 00:11:22:33:44:55"});
    // The length is given in bytes: ESC, @, f and i take one each and ş takes two in UTF-8, which
    // makes 6.
    EXPECT_TRUE(gorevBekle(k.kanal->yaz(QByteArray("\x1b@fiş", 6))));
    EXPECT_EQ(k.kayit->yazilan, QByteArray("\x1b@fiş", 6));

    k.kayit->yazmaKabul = false;
    EXPECT_FALSE(gorevBekle(k.kanal->yaz("x")));

    gorevBekle(k.kanal->kopar());
    EXPECT_EQ(k.kayit->kapanan, 1);
    EXPECT_FALSE(gorevBekle(k.kanal->yaz("sonra")));
    gorevBekle(k.kanal->kopar());  // bağlantısız kopar bir şey yapmaz
    EXPECT_EQ(k.kayit->kapanan, 1);
}

TEST(BluetoothYazici, SeriOlmazsaBleDenenirHicbiriOlmazsaFalse) {
    // In the first row both links would open, yet only the serial one may appear in the log. The
    // other rows prove the order: serial first, then BLE.
    const struct {
        const char* ad;
        bool rfcomm, ble, sonuc;
        QStringList denenen;
    } durumlar[] = {
        {"seri", true, true, true, {"rfcomm AA:BB:CC:DD:EE:FF"}},
        {"ble", false, true, true, {"rfcomm AA:BB:CC:DD:EE:FF", "ble AA:BB:CC:DD:EE:FF"}},
        {"hiçbiri", false, false, false, {"rfcomm AA:BB:CC:DD:EE:FF", "ble AA:BB:CC:DD:EE:FF"}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // A fresh setup for each row keeps the attempts of one row out of the next.
        Kurulum k;
        k.kayit->rfcommAcilir = d.rfcomm;
        k.kayit->bleAcilir = d.ble;
        EXPECT_EQ(gorevBekle(k.kanal->baglan("AA:BB:CC:DD:EE:FF")), d.sonuc);
        EXPECT_EQ(k.kayit->denenen, d.denenen);
        // Writing works exactly when connecting did, since a failed baglan() leaves no connection
        // behind.
        EXPECT_EQ(gorevBekle(k.kanal->yaz("x")), d.sonuc);
    }
}

TEST(BluetoothYazici, GecersizAdresVeKapaliAdaptorBaglanmaz) {
    // Empty text, a plain word, and addresses of five and seven groups instead of six. The empty
    // log shows they are refused before a connection is even created.
    for (const char* adres : {"", "yazici", "00:11:22:33:44", "00:11:22:33:44:55:66"}) {
        Kurulum k;
        EXPECT_FALSE(gorevBekle(k.kanal->baglan(adres))) << adres;
        EXPECT_TRUE(k.kayit->denenen.isEmpty());
    }
    Kurulum k;
    *k.acik = false;
    EXPECT_FALSE(gorevBekle(k.kanal->acikMi()));
    // The address is valid here, so the refusal can only come from the adapter being off.
    EXPECT_FALSE(gorevBekle(k.kanal->baglan("00:11:22:33:44:55")));
    EXPECT_TRUE(k.kayit->denenen.isEmpty());
}

TEST(BluetoothYazici, YeniBaglantiOncekiniKapatir) {
    Kurulum k;
    ASSERT_TRUE(gorevBekle(k.kanal->baglan("00:11:22:33:44:55")));
    ASSERT_TRUE(gorevBekle(k.kanal->baglan("00:11:22:33:44:66")));
    // Only the first connection has been closed; the second is still open at this point.
    EXPECT_EQ(k.kayit->kapanan, 1);
    EXPECT_EQ(gorevBekle(k.kanal->eslesmis()),
              (QList<BluetoothCihazi>{{"Yazıcı", "00:11:22:33:44:55"}}));
}

TEST(BluetoothYazici, BluezYanitindanEslesmisCihazlar) {
    // Builds the interface map of one BlueZ device, with a second interface that the filter has to
    // ignore.
    auto aygit = [](const char* adres, bool eslesmis, const char* takma, const char* ad) {
        return QMap<QString, QVariantMap>{
            {"org.bluez.Device1",
             {{"Address", adres}, {"Paired", eslesmis}, {"Alias", takma}, {"Name", ad}}},
            {"org.freedesktop.DBus.Properties", {}}};
    };
    BluezNesneleri n;
    n[QDBusObjectPath("/org/bluez/hci0")] = {{"org.bluez.Adapter1", {{"Powered", true}}}};
    // BB is inserted before AA, but the map sorts by object path, so AA comes first in the result.
    // BB has an empty alias and falls back to its name. The adapter has no device interface, CC is
    // not paired and DD has no address, so all three are left out.
    n[QDBusObjectPath("/org/bluez/hci0/dev_BB")] = aygit("BB", true, "", "Fiş-2");
    n[QDBusObjectPath("/org/bluez/hci0/dev_AA")] = aygit("AA", true, "Kasa yazıcısı", "PT-210");
    n[QDBusObjectPath("/org/bluez/hci0/dev_CC")] = aygit("CC", false, "Kulaklık", "K");
    n[QDBusObjectPath("/org/bluez/hci0/dev_DD")] = aygit("", true, "Adressiz", "");
    EXPECT_EQ(bluezEslesmisCihazlar(n),
              (QList<BluetoothCihazi>{{"Kasa yazıcısı", "AA"}, {"Fiş-2", "BB"}}));
}

// Bu makinenin gerçek Bluetooth'u: bağdaştırıcı yoksa kapalı görünür ve bağlanmaz; takılmaz.
TEST(BluetoothYazici, GercekOrtamHataVermez) {
    QtBluetoothKanali kanal;
    const bool acik = gorevBekle(kanal.acikMi());
    // Connecting is tried only when the adapter is off or missing, so on a machine with working
    // Bluetooth the test does not try to reach a device.
    if (!acik) {
        EXPECT_FALSE(gorevBekle(kanal.baglan("00:11:22:33:44:55")));
        EXPECT_FALSE(gorevBekle(kanal.yaz("x")));
    }
    EXPECT_NO_THROW(gorevBekle(kanal.eslesmis()));
}

TEST(BluetoothYaziciKaydi, AdiniVeKanaliniKaydeder) {
    EklentiKaydedici k;
    bluetoothYaziciKaydet(k);
    // The name and the channel are registered separately, so each is checked on its own.
    EXPECT_EQ(k.eklentiler(), QStringList{"bluetooth_yazici"});
    EXPECT_TRUE(k.kanalVar<BluetoothKanali>());
}

}  // namespace
