// PIN ekranı: gerçek PIN deposu ve bellekteki güvenli depo üzerinde, sanal zamanda, yazarak:
// kurulum ve uyuşmazlık, yanlış PIN'lerle yürünen kilit çizelgesi, kilit sürerken yeniden açılış,
// alan süzgeci, unutulan PIN diyaloğu, biyometri (sahte doğrulayıcıyla) ve ulaşılamayan depo.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include "ekranlar/giris/pin_ekrani.h"
#include "ekranlar/kabuk/biyometri_dogrulayici.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "giris_destegi.h"
#include "kullanicilar/pin_deposu.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// Runs the PIN screen as a user would, by keys and clicks, and checks its text, focus, callbacks
// and what reaches storage. The tests share one fixture whose single virtual clock drives both the
// store's lockout deadlines and the screen's timers, so waits of minutes pass at once. Storage
// contents, the biometry answers and scripted storage faults must be in place before the screen is
// opened if they are to affect the opening, because the screen consults them at that moment. Later
// assertions then read the window, the counters and the in-memory platform side by side.
class SahteBiyometri : public BiyometriDogrulayici {
  public:
    bool var = true;
    // False by default, so the prompt shown on opening ends like a cancelled one; a test must set
    // it to true before biometry can unlock.
    bool sonuc = false;
    int istek = 0;
    QStringList nedenler;
    QCoro::Task<bool> kullanilabilir() override { co_return var; }
    // Nothing is awaited in the body and a QCoro task starts at once, so the counter and the
    // reason are recorded before the call returns to the screen. Asking for availability is not
    // counted.
    QCoro::Task<bool> dogrula(QString neden) override {
        ++istek;
        nedenler << neden;
        co_return sonuc;
    }
};

struct PinEkraniOrtami {
    std::shared_ptr<SanalZaman> zaman = SanalZaman::yeni();
    std::shared_ptr<SahteGuvenliDepo> platform = std::make_shared<SahteGuvenliDepo>();
    // The store wraps the same platform object the tests inspect, so its raw values and operation
    // log can be compared with what the screen shows. Its time comes from the virtual clock, hence
    // a lock ends when a test advances that clock.
    std::shared_ptr<PinDeposu> depo =
        std::make_shared<PinDeposu>(AnahtarDeposu(platform), zaman->saat(), 1000);
    std::shared_ptr<SahteBiyometri> biyometri = std::make_shared<SahteBiyometri>();
    DuyuruKaydi duyurular;
    EkranPenceresi pencere;
    // Points at the screen built last; opening another one overwrites it, while the two counters
    // below keep adding up across screens.
    PinEkrani* ekran = nullptr;
    int tamam = 0;
    int unutuldu = 0;

    // The body runs before any member is destroyed, so work still pending on the clock finishes
    // while the store, the window and the counters captured by the callbacks exist.
    ~PinEkraniOrtami() { zaman->hepsiniBitir(); }

    // The callbacks capture this, so the fixture must stay where it was created. Passing false
    // leaves the forgotten PIN callback empty, as the setup tests do, and the screen then offers
    // no such button.
    PinEkrani* ac(PinModu mod, bool unutulabilir = true) {
        PinEkraniAyari a;
        a.mod = mod;
        a.pinDeposu = depo;
        a.tamam = [this] { ++tamam; };
        if (unutulabilir) a.pinUnutuldu = [this] { ++unutuldu; };
        a.biyometri = biyometri;
        a.hesapAdi = QStringLiteral("Çağlayan Gıda");
        a.zamanlayici = zaman->zamanlayici();
        ekran = new PinEkrani(std::move(a));
        // The first screen is shown as the window's first route; later ones replace the top route,
        // so reopening does not stack screens on each other.
        if (pencere.gezgin()->rotalar().isEmpty()) {
            pencere.goster(ekran);
        } else {
            pencere.gezgin()->degistir(pencere.gezgin()->ust(), ekran);
        }
        // The second round handles events queued while the first was running, so the opening has
        // settled before a test looks at focus or messages.
        olaylar();
        olaylar();
        return ekran;
    }
    QLineEdit* alan(const QString& ad = QStringLiteral("pin-alani")) const {
        return pencere.bul<QLineEdit>(ad);
    }
    EtiketliDugme* dugme(const QString& ad) const { return pencere.bul<EtiketliDugme>(ad); }
    QString mesaj() const { return pencere.mesaj(QStringLiteral("pin-mesaj")); }
    // After a success the screen stays busy until its caller replaces it, so waiting for idle
    // alone would run into the timeout; a counted success ends the wait too. The counter is never
    // reset, so after one success this returns without waiting for later work.
    bool bitince() {
        const bool b =
            SahteServis::bekle([this] { return !ekran->durum()->mesgul() || tamam > 0; });
        olaylar();
        return b;
    }
    // Odaktaki PIN alanına yazıp Enter'a basar.
    void gonder(const QString& pin) {
        yaz(alan(), pin);
        tus(alan(), Qt::Key_Return);
        bitince();
    }
    // Goes straight to the store, so a test can open the screen in unlock mode with a PIN already
    // set.
    bool pinKur(const QString& pin) {
        gorevBekle(depo->kur(pin));
        return true;
    }
};

}  // namespace

TEST(PinEkrani, KurulumUyusmazlikVeKayit) {
    PinEkraniOrtami o;
    // Must come before opening, since the screen decides then whether to offer the biometry
    // choice.
    o.biyometri->var = false;
    o.ac(PinModu::kur, false);
    EXPECT_EQ(o.ekran->objectName(), "pin-kur");
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("PIN belirleyin")));
    EXPECT_EQ(o.pencere.bul<QLabel>(QStringLiteral("pin-hesap-adi"))->text(),
              "Hesap: Çağlayan Gıda");
    EXPECT_EQ(QApplication::focusWidget(), o.alan());
    // Biyometri kullanılamıyor: seçim yok; açma düğmeleri kurulumda hiç yok.
    EXPECT_EQ(o.pencere.bul(QStringLiteral("pin-biyometri-secimi")), nullptr);
    EXPECT_EQ(o.pencere.bul(QStringLiteral("pin-biyometri")), nullptr);
    EXPECT_EQ(o.pencere.bul(QStringLiteral("pin-unuttum")), nullptr);

    // Süzgeç: harf düşer, en çok 6 rakam; her karakter "•".
    yaz(o.alan(), QStringLiteral("12a4567"));
    EXPECT_EQ(o.alan()->text(), "124567");
    EXPECT_EQ(o.alan()->displayText(), QString(6, QChar(0x2022)));
    o.alan()->clear();

    // Both rows are repeated as 4321. The first has three digits and differs as well, yet gives
    // the length message, so length is judged before equality; the second has a valid length and
    // fails on equality.
    const std::pair<const char*, const char*> hatalar[] = {
        {"123", "PIN 4 ile 6 rakam olmalı."},
        {"1234", "PIN'ler aynı değil."},
    };
    for (const auto& [pin, mesaj] : hatalar) {
        o.alan()->setText(QString::fromLatin1(pin));
        // The previous round leaves 4321 here, and with a filled repeat field Enter in the first
        // field would submit instead of moving on.
        o.alan(QStringLiteral("pin-tekrar"))->clear();
        // İlk alanın Enter'ı boş tekrar alanına geçer, tekrar alanınınki gönderir.
        tus(o.alan(), Qt::Key_Return);
        olaylar();
        EXPECT_EQ(QApplication::focusWidget(), o.alan(QStringLiteral("pin-tekrar")));
        yaz(o.alan(QStringLiteral("pin-tekrar")), QStringLiteral("4321"));
        tus(o.alan(QStringLiteral("pin-tekrar")), Qt::Key_Return);
        o.bitince();
        EXPECT_EQ(o.mesaj(), QString::fromUtf8(mesaj));
        EXPECT_EQ(o.duyurular.metinler.last(), QString::fromUtf8(mesaj));
    }
    // Tekrar yazılmışken ilk alanın Enter'ı gönderir (tekrar seçilip ezilmez).
    o.alan()->setText(QStringLiteral("1234"));
    tus(o.alan(), Qt::Key_Return);
    o.bitince();
    EXPECT_EQ(o.alan(QStringLiteral("pin-tekrar"))->text(), QStringLiteral("4321"));
    EXPECT_EQ(o.mesaj(), QStringLiteral("PIN'ler aynı değil."));
    // Three rejected submissions have left the store without a PIN.
    EXPECT_FALSE(gorevBekle(o.depo->kurulu()));

    o.alan()->setText(QStringLiteral("2580"));
    o.alan(QStringLiteral("pin-tekrar"))->setText(QStringLiteral("2580"));
    tikla(o.dugme(QStringLiteral("pin-kaydet")));
    // Waits for the callback rather than for idle, because a saved screen does not become idle
    // again.
    ASSERT_TRUE(SahteServis::bekle([&] { return o.tamam == 1; }));
    olaylar();
    // Kaydedildi; ekran çağıran onu değiştirene dek meşgul kalır.
    EXPECT_TRUE(o.ekran->durum()->mesgul());
    EXPECT_FALSE(o.dugme(QStringLiteral("pin-kaydet"))->isEnabled());
    EXPECT_TRUE(gorevBekle(o.depo->dogrula(QStringLiteral("2580"))).dogru);
    // Biyometri kullanılamadığından kapalı saklandı.
    EXPECT_EQ(o.platform->veri.value(QStringLiteral("pin_biyometri")), "0");
}

TEST(PinEkrani, KurulumdaBiyometriSecimiSaklanir) {
    PinEkraniOrtami o;
    o.ac(PinModu::kur, false);
    auto* secim = o.pencere.bul<QCheckBox>(QStringLiteral("pin-biyometri-secimi"));
    ASSERT_TRUE(secim);
    EXPECT_FALSE(secim->isChecked());
    EXPECT_EQ(secim->accessibleName(), "Parmak izi veya yüz tanıma ile de aç");
    secim->click();
    o.alan()->setText(QStringLiteral("135790"));
    o.alan(QStringLiteral("pin-tekrar"))->setText(QStringLiteral("135790"));
    tikla(o.dugme(QStringLiteral("pin-kaydet")));
    ASSERT_TRUE(SahteServis::bekle([&] { return o.tamam == 1; }));
    EXPECT_TRUE(gorevBekle(o.depo->biyometriAcik()));
    EXPECT_EQ(o.biyometri->istek, 0);  // kurulumda doğrulama istenmez
}

TEST(PinEkrani, YanlisPinlerKilitCizelgesiniYurur) {
    PinEkraniOrtami o;
    o.pinKur(QStringLiteral("2580"));
    o.ac(PinModu::ac);
    EXPECT_EQ(o.ekran->objectName(), "pin-kilit");
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("PIN girin")));
    auto* acDugmesi = o.dugme(QStringLiteral("pin-ac"));
    ASSERT_TRUE(acDugmesi);
    EXPECT_EQ(acDugmesi->etiket(), "Aç");

    // Doğrulamadan önce yerel denetim; açarken her gönderim iletiyi önce siler.
    o.gonder(QStringLiteral("12"));
    EXPECT_EQ(o.mesaj(), "PIN 4 ile 6 rakam olmalı.");
    o.alan()->clear();
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        o.gonder(QStringLiteral("1111"));
        EXPECT_EQ(o.mesaj(), "PIN yanlış.");
        EXPECT_EQ(o.alan()->text(), QString());  // alan temizlenir
        EXPECT_EQ(QApplication::focusWidget(), o.alan());
        EXPECT_TRUE(acDugmesi->isEnabled());
    }
    // 5. yanlıştan sonra 30 sn, sonra her yanlışta iki katı, en çok 900 sn.
    const std::pair<std::chrono::seconds, const char*> cizelge[] = {
        {30s, "30 saniye"}, {60s, "60 saniye"},  {120s, "2 dakika"},  {240s, "4 dakika"},
        {480s, "8 dakika"}, {900s, "15 dakika"}, {900s, "15 dakika"},
    };
    for (const auto& [sure, metin] : cizelge) {
        SCOPED_TRACE(metin);
        o.gonder(QStringLiteral("1111"));
        EXPECT_EQ(o.mesaj(), QStringLiteral("Çok fazla yanlış deneme. ") +
                                 QString::fromUtf8(metin) +
                                 QStringLiteral(" sonra yeniden deneyin."));
        EXPECT_FALSE(acDugmesi->isEnabled());
        // Bekleme sürerken gönderim yok sayılır (depo sorulmaz).
        const qsizetype islem = o.platform->islemler.size();
        o.gonder(QStringLiteral("2580"));
        EXPECT_EQ(o.platform->islemler.size(), islem);
        // Removes the ignored digits so that the next row's wrong PIN is typed into an empty
        // field.
        o.alan()->clear();
        // Stops one second short to catch a lock that ends early; the last second must then enable
        // the button and remove the message with no user action.
        o.zaman->ilerlet(sure - 1s);
        EXPECT_FALSE(acDugmesi->isEnabled());
        o.zaman->ilerlet(1s);
        EXPECT_TRUE(acDugmesi->isEnabled());
        EXPECT_EQ(o.mesaj(), QString());
    }
    // Eleven wrong PINs have gone by, four without a lock and seven with one, and the right PIN
    // still opens.
    o.gonder(QStringLiteral("2580"));
    EXPECT_EQ(o.tamam, 1);
}

TEST(PinEkrani, KilitSurerkenAcilanEkranKalanSureyiGosterir) {
    PinEkraniOrtami o;
    o.pinKur(QStringLiteral("2580"));
    // 5. yanlış 30 sn, 6. yanlış 60 sn, 7. yanlış 120 sn bekletir; biri geçti.
    for (int i = 0; i < 5; ++i) gorevBekle(o.depo->dogrula(QStringLiteral("0000")));
    o.zaman->ilerlet(30s);
    gorevBekle(o.depo->dogrula(QStringLiteral("0000")));
    o.zaman->ilerlet(60s);
    gorevBekle(o.depo->dogrula(QStringLiteral("0000")));
    o.zaman->ilerlet(1s);
    o.ac(PinModu::ac);
    // One second of the 120 has passed. Below two minutes the text counts in seconds, so it reads
    // 119 seconds instead of being rounded to minutes.
    EXPECT_EQ(o.mesaj(), "Çok fazla yanlış deneme. 119 saniye sonra yeniden deneyin.");
    EXPECT_FALSE(o.dugme(QStringLiteral("pin-ac"))->isEnabled());
    o.zaman->ilerlet(119s);
    EXPECT_TRUE(o.dugme(QStringLiteral("pin-ac"))->isEnabled());
    EXPECT_EQ(o.mesaj(), QString());
}

TEST(PinEkrani, Biyometri) {
    PinEkraniOrtami o;
    o.pinKur(QStringLiteral("2580"));
    gorevBekle(o.depo->biyometriAyarla(true));

    // Biyometrik açma açık: ekran bir kez kendiliğinden sorar; iptal PIN girişini bozmaz.
    o.ac(PinModu::ac);
    EXPECT_EQ(o.biyometri->istek, 1);
    EXPECT_EQ(o.biyometri->nedenler.value(0), "Lorbek'i açmak için kimliğinizi doğrulayın.");
    EXPECT_EQ(o.tamam, 0);
    EXPECT_EQ(o.mesaj(), QString());
    auto* biyometrik = o.dugme(QStringLiteral("pin-biyometri"));
    ASSERT_TRUE(biyometrik);
    EXPECT_TRUE(o.dugme(QStringLiteral("pin-ac"))->isEnabled());
    // Changed after the automatic prompt was refused, so the success below can come only from the
    // button.
    o.biyometri->sonuc = true;
    tikla(biyometrik);
    olaylar();
    EXPECT_EQ(o.biyometri->istek, 2);
    EXPECT_EQ(o.tamam, 1);

    // Kilit sürerken açılan ekran biyometriyi kendiliğinden sormaz.
    for (int i = 0; i < 5; ++i) gorevBekle(o.depo->dogrula(QStringLiteral("0000")));
    o.ac(PinModu::ac);
    EXPECT_EQ(o.biyometri->istek, 2);
    EXPECT_FALSE(o.mesaj().isEmpty());

    // Cihaz biyometriyi artık sunmuyorsa açma düğmesi de yok.
    o.biyometri->var = false;
    // Ends the lock first, so the missing button is due to the device and not to the wait.
    o.zaman->ilerlet(30s);
    o.ac(PinModu::ac);
    EXPECT_EQ(o.pencere.bul(QStringLiteral("pin-biyometri")), nullptr);
    EXPECT_EQ(o.biyometri->istek, 2);
}

TEST(PinEkrani, UnutulanPinDiyalogu) {
    PinEkraniOrtami o;
    o.pinKur(QStringLiteral("2580"));
    o.ac(PinModu::ac);
    // The button is looked up again on each call, and two event rounds let the dialog open and
    // take focus.
    auto diyalogAc = [&] {
        tikla(o.pencere.bul<QPushButton>(QStringLiteral("pin-unuttum")));
        olaylar();
        olaylar();
    };
    diyalogAc();
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("Yeniden eşleme gerekir")));
    EXPECT_TRUE(o.pencere.metinVar(
        QStringLiteral("PIN unutulursa cihazı yeniden eşlemeniz gerekir. Bekleyen kayıtlarınız "
                       "silinmez. Devam edilsin mi?")));
    // "Vazgeç" hiçbir şeyi değiştirmez.
    EXPECT_EQ(QApplication::focusWidget(), o.dugme(QStringLiteral("yeniden-esleme-vazgec")));
    tikla(o.dugme(QStringLiteral("yeniden-esleme-vazgec")));
    olaylar();
    EXPECT_EQ(o.unutuldu, 0);
    EXPECT_EQ(o.pencere.bul(QStringLiteral("yeniden-esleme-onay")), nullptr);
    // Escape de kapatır.
    diyalogAc();
    odagaTus(o.pencere.gezgin(), Qt::Key_Escape);
    olaylar();
    EXPECT_EQ(o.unutuldu, 0);
    diyalogAc();
    EXPECT_EQ(o.dugme(QStringLiteral("yeniden-esleme-onay"))->etiket(), "Devam et");
    tikla(o.dugme(QStringLiteral("yeniden-esleme-onay")));
    olaylar();
    EXPECT_EQ(o.unutuldu, 1);
    EXPECT_TRUE(gorevBekle(o.depo->kurulu()));  // depo ekranın işi değil
}

TEST(PinEkrani, UlasilamayanDepoEkraniMesgulBirakmaz) {
    PinEkraniOrtami o;
    const QString mesaj = QStringLiteral("PIN deposuna ulaşılamadı. Yeniden deneyin.");
    // Kurulum: "pin" yazılamaz.
    o.platform->hataVer = [](const QString& islem, const QString& anahtar) {
        return islem == QLatin1String("yaz") && anahtar == QLatin1String("pin");
    };
    o.ac(PinModu::kur, false);
    o.alan()->setText(QStringLiteral("2580"));
    o.alan(QStringLiteral("pin-tekrar"))->setText(QStringLiteral("2580"));
    tikla(o.dugme(QStringLiteral("pin-kaydet")));
    o.bitince();
    EXPECT_EQ(o.mesaj(), mesaj);
    EXPECT_FALSE(o.ekran->durum()->mesgul());
    EXPECT_TRUE(o.dugme(QStringLiteral("pin-kaydet"))->isEnabled());
    EXPECT_EQ(o.tamam, 0);
    // The failed save leaves nothing half done: no other key, such as the biometry setting, is
    // left behind without a PIN.
    EXPECT_TRUE(o.platform->veri.isEmpty());

    // Açma: sayaç okunamaz; sayaç ve PIN olduğu gibi kalır.
    o.platform->hataVer = {};
    o.pinKur(QStringLiteral("2580"));
    const auto once = o.platform->veri;
    o.ac(PinModu::ac);
    // Set after the screen has opened, so the failure meets the submission and not the opening.
    o.platform->hataVer = [](const QString& islem, const QString& anahtar) {
        return islem == QLatin1String("oku") && anahtar == QLatin1String("pin_sayac");
    };
    o.gonder(QStringLiteral("1111"));
    EXPECT_EQ(o.mesaj(), mesaj);
    EXPECT_FALSE(o.ekran->durum()->mesgul());
    EXPECT_TRUE(o.dugme(QStringLiteral("pin-ac"))->isEnabled());
    // A try that could not be judged is not charged to the user: neither the counter nor the PIN
    // has changed.
    EXPECT_EQ(o.platform->veri, once);
    o.platform->hataVer = {};
    // The same screen recovers once storage answers again; it need not be reopened.
    o.gonder(QStringLiteral("2580"));
    EXPECT_EQ(o.tamam, 1);
}
