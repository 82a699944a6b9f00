// Ayarların galerisi: tek kullanıcılı cihazın ayarları (kasa noktaları, güvenlik, biyometri),
// paylaşımlı cihazın kullanıcı bölümü, yazıcı ayarları (ağ ve Bluetooth araması) ve güvenlik
// diyalogları. Gerçek kurulum kökü; sahte hizmete gerçek HTTP.

#include <QLineEdit>
#include <QVBoxLayout>

#include "../../tests/ekranlar/giris/giris_destegi.h"
#include "ekranlar/ayarlar/ayarlar_ekrani.h"
#include "ekranlar/ayarlar/guvenlik_diyaloglari.h"
#include "ekranlar/ayarlar/yazici_ayarlari.h"
#include "ekranlar/kabuk/biyometri_dogrulayici.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "galeri/galeri.h"
#include "kullanicilar/pin_deposu.h"
#include "ses/ses_ortami.h"
#include "veri/veritabani.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Reports biometrics as available but fails each check, so the settings can show the option while
// no verification succeeds.
class AyarGalerisiBiyometrisi : public BiyometriDogrulayici {
  public:
    QCoro::Task<bool> kullanilabilir() override { co_return true; }
    QCoro::Task<bool> dogrula(QString) override { co_return false; }
};

// Bluetooth without hardware: permission and radio report ready and two paired devices are listed,
// but connecting and writing fail. The second device has an empty name, so the screen has only its
// address to show for it.
class AyarGalerisiBluetoothu : public BluetoothKanal {
  public:
    QCoro::Task<bool> izin() override { co_return true; }
    QCoro::Task<bool> acikMi() override { co_return true; }
    QCoro::Task<bool> baglan(QString) override { co_return false; }
    QCoro::Task<bool> yaz(QByteArray) override { co_return false; }
    QCoro::Task<> kopar() override { co_return; }
    QCoro::Task<QList<BluetoothCihazi>> eslesmis() override {
        co_return QList<BluetoothCihazi>{
            {QStringLiteral("Çağlayan Fiş Yazıcısı 58 mm"), QStringLiteral("00:11:22:33:44:55")},
            {QString(), QStringLiteral("00:11:22:33:44:66")}};
    }
};

// Eşlenmiş cihaz, yönetici rolü, iki kasa noktası.
struct AyarGalerisiOrtami : KurulumluEkranOrtami {
    std::shared_ptr<PinDeposu> pin;
    // Has no parent until goster hands it to the scene; the settings screen is placed in its
    // layout.
    QWidget* kabuk = new QWidget;
    AyarlarEkrani* ekran = nullptr;

    // eslenmisAc must come first, because the company database dereferenced below belongs to the
    // paired setup. The role, the two registers and the chosen register are written before a
    // screen exists, so its first read already finds them. Waiting for kur makes sure the PIN is
    // stored before the scene goes on.
    AyarGalerisiOrtami() {
        eslenmisAc();
        Veritabani& vt = *kurulum->firmaVeritabani();
        vt.metaYaz(QStringLiteral("permissions"), QStringLiteral("{\"role\":\"yonetici\"}"));
        vt.metaYaz(QStringLiteral("pos"), QStringLiteral("{\"enabled\":true}"));
        vt.metaYaz(QStringLiteral("pos_registers"),
                   QStringLiteral("[{\"id\":1,\"name\":\"Ön kasa (Çağlayan Şubesi)\"},"
                                  "{\"id\":2,\"name\":\"İkinci kasa\"}]"));
        vt.metaYaz(QStringLiteral("secili_kasa"), QStringLiteral("1"));
        pin = std::make_shared<PinDeposu>(AnahtarDeposu(platform), zaman->saat(), 1000);
        bekle(pin->kur(QStringLiteral("2580")));
    }
    // Picks the PIN store from paylasimli() at this moment: a shared device gets null. A scene
    // that wants shared mode therefore has to call paylasimliYap before this. The scope is put on
    // kabuk before the screen is added under it.
    void goster(galeri::Sahne& sahne) {
        KurulumKapsami::koy(kabuk, {kurulum, gercekUrlAc, kurulum->paylasimli() ? nullptr : pin,
                                    std::make_shared<AyarGalerisiBiyometrisi>()});
        auto* l = new QVBoxLayout(kabuk);
        l->setContentsMargins(0, 0, 0, 0);
        ekran = new AyarlarEkrani;
        l->addWidget(ekran);
        sahne.goster(kabuk);
        // The pending count is read asynchronously. An empty optional means it has not arrived
        // yet, while a count of zero already ends the wait.
        sahne.bekle([&] { return ekran->durum()->bekleyen.has_value(); },
                    QStringLiteral("bekleyen sayısı"));
        sahne.olaylar();
    }
    QWidget* tam() const { return ekran->findChild<QWidget*>(QStringLiteral("ayarlar-listesi")); }
};

}  // namespace

GALERI_SAHNESI(ayarlar) {
    AyarGalerisiOrtami o;
    o.goster(sahne);
    // goster waits just for the pending count; the biometric answer comes from a separate
    // coroutine and needs its own wait, or the capture could lack that option.
    sahne.bekle([&] { return o.ekran->durum()->biyometriVar; }, QStringLiteral("biyometri"));
    sahne.olaylar();
    // Captures the widget two levels above the list, not the list itself.
    sahne.cek(QStringLiteral("tek-kullanici"),
              o.ekran->findChild<QWidget*>(QStringLiteral("ayarlar-listesi"))
                  ->parentWidget()
                  ->parentWidget());
    o.ekran->durum()->bildir(QStringLiteral("Kimlik doğrulanamadı; ayar değişmedi."), true);
    sahne.olaylar();
    sahne.cek(QStringLiteral("hata"));
}

// The switch to shared mode stands before goster, which reads it to leave out the PIN store. The
// user list loads separately, so the scene waits for it as well.
GALERI_SAHNESI(ayarlar_paylasimli) {
    AyarGalerisiOrtami o;
    o.paylasimliYap();
    o.goster(sahne);
    sahne.bekle([&] { return o.ekran->durum()->kullanicilar.has_value(); },
                QStringLiteral("kullanıcılar"));
    sahne.olaylar();
    sahne.cek(QStringLiteral("yonetici"),
              o.ekran->findChild<QWidget*>(QStringLiteral("ayarlar-listesi"))
                  ->parentWidget()
                  ->parentWidget());
}

GALERI_SAHNESI(ayarlar_ses) {
    // Asistan açık, konuşma izni yok: "Sistem ayarlarını aç" bu platformda açılamaz.
    AyarGalerisiOrtami o;
    // The default voice environment is not part of o and outlives this scene, so the denied state
    // would leak into later ones. The last line sets it back to hazir for that reason.
    SesOrtami::varsayilan().tanimaKapandi(TanimaDurumu::izinYok);
    SesKapisi::ayarYaz(o.kurulum->metaYaz(), true);
    o.goster(sahne);
    gorevBekle(o.ekran->durum()->sistemAyarlari());
    sahne.olaylar();
    sahne.cek(QStringLiteral("izin-yok"), o.tam()->parentWidget()->parentWidget());
    SesOrtami::varsayilan().tanimaKapandi(TanimaDurumu::hazir);
}

// Four dialogs, one block each, with the same order: open, run the events so the dialog exists,
// fill its state, capture, close with cik, run the events again. The next dialog then opens over
// the bare settings screen.
GALERI_SAHNESI(guvenlik_diyaloglari) {
    AyarGalerisiOrtami o;
    o.goster(sahne);
    {
        PinDegistirDiyaloguDurumu::Ayar a;
        a.gecerliMi = [](const QString& p) { return PinDeposu::gecerliMi(p); };
        a.gecersizMesaji = QStringLiteral("PIN 4 ile 6 rakam olmalı.");
        // The save step answers with an error text each time, so no PIN is changed by this scene.
        a.kaydetIslemi = [](QString, QString) -> QCoro::Task<std::optional<QString>> {
            co_return QStringLiteral("PIN yanlış.");
        };
        auto acilis = PinDegistirDiyalogu::ac(o.ekran, a);
        sahne.olaylar();
        auto* d = sahne.gezgin()->findChild<PinDegistirDiyalogu*>();
        // Both fields hold the same three digits: the two entries agree, and what breaks the rule
        // in gecersizMesaji (4 to 6 digits) is the length.
        d->durum()->yeni = QStringLiteral("123");
        d->durum()->tekrar = QStringLiteral("123");
        gorevBekle(d->durum()->kaydet());
        sahne.olaylar();
        sahne.cek(QStringLiteral("pin-degistir"));
        sahne.gezgin()->cik();
        sahne.olaylar();
    }
    {
        auto acilis = PaylasimliYapDiyalogu::ac(o.ekran);
        sahne.olaylar();
        auto* d = sahne.gezgin()->findChild<PaylasimliYapDiyalogu*>();
        d->durum()->pin = QStringLiteral("13579");
        d->durum()->tamam();
        sahne.olaylar();
        sahne.cek(QStringLiteral("paylasimli-yap"));
        sahne.gezgin()->cik();
        sahne.olaylar();
    }
    {
        auto acilis = KullaniciSecDiyalogu::ac(
            o.ekran,
            {{6, QStringLiteral("Gülşen Öztürk"), QStringLiteral("personel"), {}, {}},
             {8, QStringLiteral("İsmail Hakkı Işıkoğlu"), QStringLiteral("muhasebe"), {}, {}}});
        sahne.olaylar();
        sahne.cek(QStringLiteral("kullanici-sec"));
        sahne.gezgin()->cik();
        sahne.olaylar();
    }
    {
        auto acilis = CikarDiyalogu::ac(o.ekran);
        sahne.olaylar();
        sahne.cek(QStringLiteral("cihazi-cikar"));
        sahne.gezgin()->cik();
        sahne.olaylar();
    }
}

// Uses the plain setup environment, with no PIN or register data. One widget is captured for the
// three printer kinds in turn, so each step starts from the state the previous one left.
GALERI_SAHNESI(yazici_ayarlari) {
    KurulumluEkranOrtami o;
    o.eslenmisAc();
    // The network printer is saved before the widget is created, so the first capture shows stored
    // settings and not defaults.
    bekle(
        o.kurulum->yaziciAyariniYaz(YaziciAyari(YaziciTuru::ag, QStringLiteral("192.168.1.50:9100"),
                                                KodSayfasi::cp857, FisBoyutu::rulo80, true)));
    auto* e = new YaziciAyarlari(o.kurulum, std::make_shared<AyarGalerisiBluetoothu>());
    sahne.goster(e);
    sahne.cek(QStringLiteral("ag"));
    e->durum()->turSec(YaziciTuru::bluetooth);
    gorevBekle(e->durum()->bluetoothAra());
    // This is the nameless device from the fake's paired list, chosen so the capture shows a
    // selection that has just an address.
    e->durum()->cihazSec({QString(), QStringLiteral("00:11:22:33:44:66")});
    sahne.olaylar();
    sahne.cek(QStringLiteral("bluetooth"));
    e->durum()->turSec(YaziciTuru::sistem);
    sahne.olaylar();
    sahne.cek(QStringLiteral("sistem"));
}
