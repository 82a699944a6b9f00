// Yazıcı ayarları: gerçek kurulum kökü ve şirket veritabanı; tür değişimi, her tuşta saklanan
// kırpılmış adres ve cihaz kaydına giden son adres, sahte Bluetooth kanalıyla arama ve cihaz
// seçimi, geri döngü yazıcısına deneme fişi.
#include <gtest/gtest.h>

#include <QCheckBox>

#include "../../yazdirma/yazici_sunucusu.h"
#include "../giris/giris_destegi.h"
#include "ekranlar/ayarlar/yazici_ayarlari.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/secenek.h"
#include "veri/veritabani.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

class AyarTestBluetoothu : public BluetoothKanal {
  public:
    bool izinVar = true;
    bool acik = true;
    bool hataAt = false;
    QList<BluetoothCihazi> cihazlar;
    QStringList cagrilar;

    QCoro::Task<bool> izin() override {
        cagrilar << QStringLiteral("izin");
        co_return izinVar;
    }
    QCoro::Task<bool> acikMi() override {
        cagrilar << QStringLiteral("acikMi");
        co_return acik;
    }
    // Connecting and writing always answer false and are not logged, so these tests cover
    // searching for and choosing a device, not printing over Bluetooth.
    QCoro::Task<bool> baglan(QString) override { co_return false; }
    QCoro::Task<bool> yaz(QByteArray) override { co_return false; }
    QCoro::Task<> kopar() override { co_return; }
    QCoro::Task<QList<BluetoothCihazi>> eslesmis() override {
        cagrilar << QStringLiteral("eslesmis");
        // The name is logged before the throw, so a failing list still counts as a call. Because
        // this is a coroutine, the exception reaches the caller when it awaits the task.
        if (hataAt) throw std::runtime_error("bluez");
        co_return cihazlar;
    }
};

struct YaziciOrtami : KurulumluEkranOrtami {
    std::shared_ptr<AyarTestBluetoothu> kanal = std::make_shared<AyarTestBluetoothu>();
    YaziciAyarlari* ekran = nullptr;

    // The order matters: the setting is written and awaited before the screen is built, so the
    // screen starts from it. Without an argument nothing is written and the stored state stays as
    // the setup left it.
    explicit YaziciOrtami(std::optional<YaziciAyari> ilk = std::nullopt) {
        eslenmisAc();
        if (ilk) bekle(kurulum->yaziciAyariniYaz(*ilk));
        ekran = new YaziciAyarlari(kurulum, kanal);
        pencere.goster(ekran);
    }
    // Reads the company database afresh on each call rather than asking the screen, so the checks
    // see what was really stored.
    YaziciAyari saklanan() const { return YaziciAyari::oku(*kurulum->firmaVeritabani()); }
    // Returns an empty string both when the record has no printer entry and when the entry's
    // address is empty, so a comparison is telling only against a non-empty address.
    QString kayittakiAdres() const {
        const SiraliJson& k = kurulum->cihazKaydi();
        if (!k.contains("yazici")) return {};
        return YaziciAyari::json(k["yazici"]).adres();
    }
    // Chips hidden from the window are skipped. A null result therefore means "not on show", which
    // the tests use to check that a section has disappeared even if its widgets still exist.
    Secenek* cip(const QString& etiket) const {
        for (auto* c : pencere.pencere()->findChildren<Secenek*>())
            if (c->isVisibleTo(pencere.pencere()) && c->etiket() == etiket) return c;
        return nullptr;
    }
};

}  // namespace

TEST(YaziciAyarlari, TurDegisimiAdresiBosaltirVeBolumleriSecer) {
    YaziciOrtami o(YaziciAyari(YaziciTuru::ag, QStringLiteral("192.0.2.7:9100"), KodSayfasi::cp857,
                               FisBoyutu::rulo80, true));
    ASSERT_TRUE(o.bul<QLineEdit>(QStringLiteral("yazici-adres")));
    EXPECT_EQ(o.bul<QLineEdit>(QStringLiteral("yazici-adres"))->text(),
              QStringLiteral("192.0.2.7:9100"));
    EXPECT_TRUE(o.cip(QStringLiteral("Ağ (IP)"))->secili());
    EXPECT_TRUE(o.cip(QStringLiteral("CP857 (yazıcı destekliyorsa)"))->secili());
    EXPECT_TRUE(o.bul<QCheckBox>(QStringLiteral("yazici-otomatik"))->isChecked());

    // Aynı türü seçmek bir şey değiştirmez.
    tikla(o.cip(QStringLiteral("Ağ (IP)")));
    EXPECT_EQ(o.saklanan().adres(), QStringLiteral("192.0.2.7:9100"));

    // Expected look of the screen for one printer type. The last flag covers two widgets, the
    // automatic printing box and the test receipt button, which appear and vanish together.
    struct Durum {
        QString cip;
        YaziciTuru tur;
        bool bluetooth, ag, kagit, harfler, otomatik;
    };
    const Durum durumlar[] = {
        {QStringLiteral("Bluetooth"), YaziciTuru::bluetooth, true, false, false, true, true},
        {QStringLiteral("Sistem yazdırma (USB, A4)"), YaziciTuru::sistem, false, false, true, false,
         true},
        {QStringLiteral("Yazıcı yok"), YaziciTuru::yok, false, false, false, false, false},
        {QStringLiteral("Ağ (IP)"), YaziciTuru::ag, false, true, false, true, true},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.cip.toStdString());
        tikla(o.cip(d.cip));
        // The click only queues the write. Reading before events have run could still give the
        // previous type.
        olaylar();
        const YaziciAyari s = o.saklanan();
        EXPECT_EQ(s.tur(), d.tur);
        EXPECT_EQ(s.adres(), QString());
        // Öteki alanlar olduğu gibi kalır.
        EXPECT_EQ(s.kodSayfasi(), KodSayfasi::cp857);
        // This holds for the "no printer" row too, where the box is hidden: hiding a control must
        // not reset its stored value.
        EXPECT_TRUE(s.otomatik());
        EXPECT_EQ(o.bul(QStringLiteral("yazici-bluetooth-ara")) != nullptr, d.bluetooth);
        EXPECT_EQ(o.bul(QStringLiteral("yazici-adres")) != nullptr, d.ag);
        EXPECT_EQ(o.cip(QStringLiteral("A4")) != nullptr, d.kagit);
        EXPECT_EQ(o.cip(QStringLiteral("Sadeleştir (ş yerine s)")) != nullptr, d.harfler);
        EXPECT_EQ(o.bul(QStringLiteral("yazici-otomatik")) != nullptr, d.otomatik);
        EXPECT_EQ(o.bul(QStringLiteral("yazici-deneme")) != nullptr, d.otomatik);
    }
    // Ağa dönünce adres alanı boştur.
    EXPECT_EQ(o.bul<QLineEdit>(QStringLiteral("yazici-adres"))->text(), QString());

    // Kâğıt boyu ve otomatik yazdırma da hemen saklanır.
    tikla(o.cip(QStringLiteral("Sistem yazdırma (USB, A4)")));
    // This chip exists only while the system printing type is chosen, so the type has to be
    // clicked first.
    tikla(o.cip(QStringLiteral("A4")));
    olaylar();  // yazım yazma kuyruğunda
    EXPECT_EQ(o.saklanan().boyut(), FisBoyutu::a4);
    EXPECT_TRUE(o.cip(QStringLiteral("A4"))->secili());
    o.bul<QCheckBox>(QStringLiteral("yazici-otomatik"))->click();
    olaylar();
    EXPECT_FALSE(o.saklanan().otomatik());
}

TEST(YaziciAyarlari, AdresHerTustaKirpilarakSaklanirSonuCihazKaydinda) {
    YaziciOrtami o(
        YaziciAyari(YaziciTuru::ag, QString(), KodSayfasi::sadelestir, FisBoyutu::rulo80, false));
    auto* alan = o.bul<QLineEdit>(QStringLiteral("yazici-adres"));
    ASSERT_TRUE(alan);
    alan->setFocus();
    QStringList saklananlar;
    for (QChar c : QStringLiteral("  10.0.0.5 ")) {
        yaz(alan, QString(c));
        olaylar();  // yazım yazma kuyruğunda
        saklananlar << o.saklanan().adres();
    }
    EXPECT_EQ(saklananlar, (QStringList{"", "", "1", "10", "10.", "10.0", "10.0.", "10.0.0",
                                        "10.0.0.", "10.0.0.5", "10.0.0.5"}));
    // Trimming applies to the stored copy; the field keeps the spaces exactly as typed.
    EXPECT_EQ(alan->text(), QStringLiteral("  10.0.0.5 "));
    // Cihaz kaydındaki kopyalar sırayla yazılır: sonuncusu kalır.
    ASSERT_TRUE(o.olunca([&] { return o.kayittakiAdres() == QStringLiteral("10.0.0.5"); }));
    // One more round of events after the match gives a late, older copy the chance to show itself
    // by overwriting the final address.
    olaylar();
    EXPECT_EQ(o.kayittakiAdres(), QStringLiteral("10.0.0.5"));
}

TEST(YaziciAyarlari, BluetoothAramasi) {
    struct Durum {
        const char* ad;
        bool izin, acik, hata;
        QList<BluetoothCihazi> cihazlar;
        QString mesaj;
        bool mesajHata;
        QStringList cagrilar;
    };
    // Full sequence of a search. The shorter lists in the rows below show that a refused
    // permission or a switched-off adapter ends the search before the next call.
    const QStringList hepsi{"izin", "acikMi", "eslesmis"};
    const Durum durumlar[] = {
        {"izin yok",
         false,
         true,
         false,
         {},
         QStringLiteral(
             "Bluetooth izni yok. Cihaz ayarlarından Lorbek için Bluetooth iznini açın."),
         true,
         {"izin"}},
        {"kapalı",
         true,
         false,
         false,
         {},
         QStringLiteral("Bluetooth kapalı. Açıp yeniden deneyin."),
         true,
         {"izin", "acikMi"}},
        {"liste hatası",
         true,
         true,
         true,
         {},
         QStringLiteral(
             "Bluetooth izni yok. Cihaz ayarlarından Lorbek için Bluetooth iznini açın."),
         true,
         hepsi},
        {"boş",
         true,
         true,
         false,
         {},
         QStringLiteral("Eşleşmiş Bluetooth cihazı yok. Önce yazıcıyı cihazın Bluetooth "
                        "ayarlarından eşleştirin."),
         true,
         hepsi},
        {"iki cihaz",
         true,
         true,
         false,
         {{QStringLiteral("Fiş Yazıcısı"), QStringLiteral("AA:BB:CC:DD:EE:01")},
          {QString(), QStringLiteral("AA:BB:CC:DD:EE:02")}},
         QStringLiteral("2 Bluetooth cihazı bulundu."),
         false,
         hepsi},
    };
    YaziciOrtami o;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Her durum yeni bir sayfada (öncekinin altında).
        bekle(o.kurulum->yaziciAyariniYaz(
            YaziciAyari(YaziciTuru::bluetooth, QStringLiteral("AA:BB:CC:DD:EE:02"),
                        KodSayfasi::sadelestir, FisBoyutu::rulo80, false)));
        // Cleared before the new screen is built, so the expected lists also prove that opening
        // the screen makes none of the logged calls by itself.
        o.kanal->cagrilar.clear();
        o.ekran = new YaziciAyarlari(o.kurulum, o.kanal);
        o.pencere.goster(o.ekran);
        o.kanal->izinVar = d.izin;
        o.kanal->acik = d.acik;
        o.kanal->hataAt = d.hata;
        o.kanal->cihazlar = d.cihazlar;
        // The stored address is shown before any search, when no device list is available yet.
        EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("Seçili yazıcı: AA:BB:CC:DD:EE:02")));
        tikla(o.bul(QStringLiteral("yazici-bluetooth-ara")));
        ASSERT_TRUE(o.olunca([&] { return !o.ekran->durum()->mesgul(); }));
        EXPECT_EQ(o.kanal->cagrilar, d.cagrilar);
        EXPECT_EQ(o.pencere.mesaj(QStringLiteral("yazici-mesaj")), d.mesaj);
        EXPECT_EQ(o.ekran->durum()->hata(), d.mesajHata);
        EXPECT_TRUE(o.duyurular.metinler.contains(d.mesaj));
        EXPECT_TRUE(o.bul(QStringLiteral("yazici-bluetooth-ara"))->isEnabled());
        // The remaining checks need a device list, so only the two-device row gets past this
        // point.
        if (d.cihazlar.isEmpty()) continue;
        // Adsız cihaz adresiyle gösterilir; saklanan adresteki seçilidir.
        ASSERT_TRUE(o.cip(QStringLiteral("Fiş Yazıcısı")));
        EXPECT_FALSE(o.cip(QStringLiteral("Fiş Yazıcısı"))->secili());
        ASSERT_TRUE(o.cip(QStringLiteral("AA:BB:CC:DD:EE:02")));
        EXPECT_TRUE(o.cip(QStringLiteral("AA:BB:CC:DD:EE:02"))->secili());
        erisimDenetle(o.pencere, QStringLiteral("bluetooth"));
        // The chip shows the name, but what gets stored is the device's address, ending in 01.
        tikla(o.cip(QStringLiteral("Fiş Yazıcısı")));
        olaylar();  // yazım yazma kuyruğunda
        EXPECT_EQ(o.saklanan().adres(), QStringLiteral("AA:BB:CC:DD:EE:01"));
        EXPECT_TRUE(o.cip(QStringLiteral("Fiş Yazıcısı"))->secili());
        // Liste tür değişiminde kalır, Bluetooth'a dönünce yeniden görünür.
        tikla(o.cip(QStringLiteral("Ağ (IP)")));
        EXPECT_FALSE(o.cip(QStringLiteral("Fiş Yazıcısı")));
        tikla(o.cip(QStringLiteral("Bluetooth")));
        ASSERT_TRUE(o.cip(QStringLiteral("Fiş Yazıcısı")));
        // The chip comes back unselected because changing the type emptied the stored address, so
        // it no longer matches any device.
        EXPECT_FALSE(o.cip(QStringLiteral("Fiş Yazıcısı"))->secili());
    }
}

TEST(YaziciAyarlari, DenemeFisiIkiHizliBasistaBirKez) {
    YaziciSunucusu yazici;
    ASSERT_TRUE(yazici.dinliyor());
    YaziciOrtami o(YaziciAyari(YaziciTuru::ag, QStringLiteral("127.0.0.1:%1").arg(yazici.kapi()),
                               KodSayfasi::sadelestir, FisBoyutu::rulo80, false));
    auto* deneme = o.bul<EtiketliDugme>(QStringLiteral("yazici-deneme"));
    ASSERT_TRUE(deneme);
    deneme->click();
    // Checked before any events run: the button must be disabled within the click itself, not once
    // printing has progressed.
    EXPECT_FALSE(deneme->isEnabled());
    // Calls the state object directly, going around the disabled button, so the state must refuse
    // a second run on its own. The single connection counted below is the proof.
    korumaliBaslat("ikinci basış", o.ekran->durum()->deneme());
    ASSERT_TRUE(o.olunca([&] { return !o.ekran->durum()->mesgul(); }));
    // Waiting for the printer side to see the connection close lets the counts and received bytes
    // settle before they are checked.
    ASSERT_TRUE(o.olunca([&] { return yazici.kapananSayisi == 1; }));
    olaylar();
    EXPECT_EQ(yazici.baglantiSayisi, 1);
    EXPECT_FALSE(yazici.alinan.isEmpty());
    EXPECT_EQ(o.pencere.mesaj(QStringLiteral("yazici-mesaj")),
              QStringLiteral("Deneme fişi yazdırıldı."));
    EXPECT_FALSE(o.ekran->durum()->hata());
    EXPECT_TRUE(deneme->isEnabled());
}

TEST(YaziciAyarlari, DenemeHatasiSonucunIletisiyle) {
    // Dinlemeyen bir kapı: yazıcıya ulaşılamaz.
    quint16 kapi = 0;
    {
        // The inner scope destroys this server at its closing brace, while the port number it was
        // given lives on in the outer variable.
        YaziciSunucusu kapanan;
        kapi = kapanan.kapi();
    }
    YaziciOrtami o(YaziciAyari(YaziciTuru::ag, QStringLiteral("127.0.0.1:%1").arg(kapi),
                               KodSayfasi::sadelestir, FisBoyutu::rulo80, false));
    tikla(o.bul(QStringLiteral("yazici-deneme")));
    ASSERT_TRUE(o.olunca([&] { return !o.ekran->durum()->mesgul(); }));
    EXPECT_TRUE(o.ekran->durum()->hata());
    // The wording comes from the print result, so the test asks only that some message is shown.
    EXPECT_FALSE(o.pencere.mesaj(QStringLiteral("yazici-mesaj")).isEmpty());
}
