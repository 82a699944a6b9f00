// Kilit kapısı sanal zamanda: yaşam döngüsü doğrudan sürülür; boşta kalma, arka plan sınırı,
// tıklama, tuş ve web görünümünün bildirdiği etkinlik; kilitliyken gizlenen içerik; paylaşımlı
// cihazda başka yerden çıkış, giriş ve boşta kilidin tek çıkışı; kapalı kapı ve yeniden ayar.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QVBoxLayout>

#include "arayuz/kilit_durumu.h"
#include "ekranlar/giris/kilit_kapisi.h"
#include "ekranlar/giris/kullanici_secimi.h"
#include "ekranlar/giris/pin_ekrani.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "giris_destegi.h"
#include "kullanicilar/pin_deposu.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

const QString kCihazPini = QStringLiteral("2580");

struct KapiOrtami {
    std::shared_ptr<SanalZaman> zaman = SanalZaman::yeni();
    std::shared_ptr<SahteGuvenliDepo> platform = std::make_shared<SahteGuvenliDepo>();
    std::shared_ptr<PinDeposu> pinDeposu =
        std::make_shared<PinDeposu>(AnahtarDeposu(platform), zaman->saat(), 1000);
    std::unique_ptr<OturumOrtami> oturum;
    EkranPenceresi pencere;
    KilitKapisi* kapi = nullptr;
    QLineEdit* yazi = nullptr;  // uygulamanın içindeki bir alan
    int unutuldu = 0;
    int cikislar = 0;
    OturumYoneticisi::KapanisKancasi kanca;
    // Kapının saatinin zamanlayıcılardan ilerisi (askıya alınan makinede zamanlayıcılar durur).
    std::chrono::microseconds kayma{0};

    explicit KapiOrtami(bool paylasimli = false) {
        gorevBekle(pinDeposu->kur(kCihazPini));
        oturum = std::make_unique<OturumOrtami>();
        if (paylasimli) oturum->paylasimliKur();
        kanca = std::make_shared<const std::function<void()>>([this] { ++cikislar; });
        oturum->oturum->oturumKapanirken(kanca);
        YasamDongusu::ortak().bildir(YasamDurumu::devam);
    }
    ~KapiOrtami() {
        YasamDongusu::ortak().bildir(YasamDurumu::devam);
        zaman->hepsiniBitir();
    }

    KilitKapisiAyari ayar(bool acilistaKilitli = false, bool etkin = true) {
        KilitKapisiAyari a;
        a.pinDeposu = pinDeposu;
        a.saat = [this] { return zaman->simdi() + kayma; };
        a.zamanlayici = zaman->zamanlayici();
        a.pinUnutuldu = [this] { ++unutuldu; };
        a.acilistaKilitli = acilistaKilitli;
        a.etkin = etkin;
        a.oturum = oturum->oturum;
        a.hesapAdi = QStringLiteral("Çağlayan Gıda");
        return a;
    }
    void kur(KilitKapisiAyari a) {
        auto* icerik = new QWidget;
        icerik->setObjectName(QStringLiteral("uygulama"));
        auto* l = new QVBoxLayout(icerik);
        yazi = new QLineEdit;
        yazi->setObjectName(QStringLiteral("uygulama-alani"));
        l->addWidget(yazi);
        kapi = new KilitKapisi(icerik, std::move(a));
        pencere.kokGoster(kapi);
        yazi->setFocus();
        olaylar();
    }
    bool kilitli() const { return kapi->durum()->kilitli(); }
    void ilerlet(std::chrono::milliseconds sure) { zaman->ilerlet(sure); }
    void arkaPlan(std::chrono::seconds sure) {
        YasamDongusu::ortak().bildir(YasamDurumu::gizli);
        ilerlet(sure);
        YasamDongusu::ortak().bildir(YasamDurumu::devam);
        olaylar();
    }
    // Katmandaki PIN ekranına yazarak açar.
    void pinleAc(const QString& pin = kCihazPini) {
        auto* alan = pencere.bul<QLineEdit>(QStringLiteral("pin-alani"));
        ASSERT_TRUE(alan);
        yaz(alan, pin);
        tus(alan, Qt::Key_Return);
        ASSERT_TRUE(SahteServis::bekle([this] { return !kilitli(); }));
        olaylar();
    }
};

}  // namespace

TEST(KilitKapisi, ArkaPlanSiniri) {
    KapiOrtami o;
    o.kur(o.ayar());
    ASSERT_FALSE(o.kilitli());
    ASSERT_TRUE(o.kapi->kilitDurumu());
    o.arkaPlan(60s);
    EXPECT_FALSE(o.kilitli());  // tam 60 sn kilitlemez
    o.arkaPlan(61s);
    EXPECT_TRUE(o.kilitli());
    EXPECT_TRUE(KilitDurumu::kilitliMi(o.yazi));
    EXPECT_EQ(o.kapi->katman()->objectName(), "kilit-tek");
    EXPECT_EQ(o.cikislar, 0);  // tek kullanıcılı cihazda çıkış yok
    // Kilitliyken geri dönüşte başka bir şey olmaz.
    o.arkaPlan(120s);
    EXPECT_TRUE(o.kilitli());
}

TEST(KilitKapisi, DonusteBosSure) {
    KapiOrtami o;
    o.kur(o.ayar());
    // Son etkinlik 899 sn önce: dönüş etkinlik sayılır, zamanlayıcı baştan 900 sn.
    o.ilerlet(889s);
    o.arkaPlan(10s);
    EXPECT_FALSE(o.kilitli());
    o.ilerlet(899s);
    EXPECT_FALSE(o.kilitli());
    o.ilerlet(1s);
    EXPECT_TRUE(o.kilitli());
}

TEST(KilitKapisi, DonusteTamBosSureKilitler) {
    KapiOrtami o;
    o.kur(o.ayar());
    // Makine askıdayken zamanlayıcı işlemez: son 10 sn yalnız saatte geçer. Dönüşte son
    // etkinlik tam 900 sn önce: kilitlenir.
    o.ilerlet(890s);
    YasamDongusu::ortak().bildir(YasamDurumu::duraklatildi);
    o.kayma = 10s;
    EXPECT_FALSE(o.kilitli());
    YasamDongusu::ortak().bildir(YasamDurumu::devam);
    EXPECT_TRUE(o.kilitli());
}

TEST(KilitKapisi, EtkinlikZamanlayiciyiYeniler) {
    KapiOrtami o;
    o.kur(o.ayar());
    // İşaretçi hareketi tek başına etkinlik değildir: 900 sn'de kilitlenir.
    for (int i = 0; i < 3; ++i) {
        o.ilerlet(299s);
        fare(o.yazi, QEvent::MouseMove, QPointF(5, 5), Qt::NoButton);
    }
    o.ilerlet(3s);
    EXPECT_TRUE(o.kilitli());
    o.pinleAc();
    EXPECT_FALSE(o.kilitli());

    // 899. sn'de bir tıklama kilidi 1799. sn'ye taşır.
    o.ilerlet(899s);
    tikla(o.yazi);
    o.ilerlet(899s);
    EXPECT_FALSE(o.kilitli());
    o.ilerlet(1s);
    EXPECT_TRUE(o.kilitli());
    o.pinleAc();

    // Tuş, tekerlek ve web görünümünün bildirdiği etkinlik de sayılır.
    const std::vector<std::pair<const char*, std::function<void()>>> etkinlikler = {
        {"tuş", [&] { tus(o.yazi, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")); }},
        {"tekerlek", [&] { tekerlek(o.yazi, QPoint(0, -120)); }},
        {"web", [&] { KilitDurumu::etkinlikBildir(o.yazi); }},
    };
    for (const auto& [ad, etkinlik] : etkinlikler) {
        SCOPED_TRACE(ad);
        o.ilerlet(899s);  // bir önceki etkinlikten 899 sn sonra
        etkinlik();
        EXPECT_FALSE(o.kilitli());
    }
    o.ilerlet(899s);
    EXPECT_FALSE(o.kilitli());
    o.ilerlet(1s);
    EXPECT_TRUE(o.kilitli());

    // Kilitliyken tuş ve tıklama zamanlayıcıyı başlatmaz; açılınca tam 900 sn yeniden.
    tus(o.pencere.bul<QLineEdit>(QStringLiteral("pin-alani")), Qt::Key_1, Qt::NoModifier, "1");
    KilitDurumu::etkinlikBildir(o.yazi);
    EXPECT_FALSE(o.kapi->durum()->zamanlayiciCalisiyor());
    o.pencere.bul<QLineEdit>(QStringLiteral("pin-alani"))->clear();
    o.ilerlet(5000s);
    o.pinleAc();
    EXPECT_TRUE(o.kapi->durum()->zamanlayiciCalisiyor());
    o.ilerlet(899s);
    EXPECT_FALSE(o.kilitli());
    o.ilerlet(1s);
    EXPECT_TRUE(o.kilitli());
}

TEST(KilitKapisi, KilitliIcerikGizlidirVeDurumunuKorur) {
    KapiOrtami o;
    o.kur(o.ayar());
    yaz(o.yazi, QStringLiteral("Yarım kalan not"));
    EXPECT_EQ(QApplication::focusWidget(), o.yazi);
    EXPECT_FALSE(KilitDurumu::kilitliMi(o.yazi));

    o.kapi->durum()->kilitle();
    olaylar();
    // İçerik örtülmedi, gizlendi: odak almaz, erişilebilirlik ağacında görünmez.
    EXPECT_FALSE(o.yazi->isVisible());
    EXPECT_NE(QApplication::focusWidget(), o.yazi);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(o.yazi)->state().invisible);
    o.yazi->setFocus();
    EXPECT_NE(QApplication::focusWidget(), o.yazi);
    // Odak katmandaki PIN alanında; Tab katmanın dışına çıkmaz.
    auto* pin = o.pencere.bul<QLineEdit>(QStringLiteral("pin-alani"));
    EXPECT_EQ(QApplication::focusWidget(), pin);
    for (int i = 0; i < 6; ++i) {
        odagaTus(o.kapi, Qt::Key_Tab);
        olaylar();
        EXPECT_TRUE(o.kapi->katman()->isAncestorOf(QApplication::focusWidget()));
    }
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("Hesap: Çağlayan Gıda")));

    o.pinleAc();
    EXPECT_EQ(o.kapi->katman(), nullptr);
    EXPECT_TRUE(o.yazi->isVisible());
    EXPECT_EQ(o.yazi->text(), "Yarım kalan not");
    EXPECT_EQ(QApplication::focusWidget(), o.yazi);
    EXPECT_FALSE(KilitDurumu::kilitliMi(o.yazi));
}

TEST(KilitKapisi, AcilistaKilitliVeUnutulanPin) {
    KapiOrtami o;
    o.kur(o.ayar(true));
    EXPECT_TRUE(o.kilitli());
    EXPECT_FALSE(o.kapi->durum()->zamanlayiciCalisiyor());
    tikla(o.pencere.bul<QPushButton>(QStringLiteral("pin-unuttum")));
    olaylar();
    tikla(o.pencere.bul<QPushButton>(QStringLiteral("yeniden-esleme-onay")));
    olaylar();
    EXPECT_EQ(o.unutuldu, 1);
    // Kök kapıyı kapatır: uygulama görünür, kilit durumu yayımlanmaz.
    o.kapi->ayarla(o.ayar(true, false));
    olaylar();
    EXPECT_FALSE(o.kilitli());
    EXPECT_TRUE(o.yazi->isVisible());
    EXPECT_EQ(o.kapi->kilitDurumu(), nullptr);
}

TEST(KilitKapisi, KapaliKapiHicKilitlemez) {
    KapiOrtami o;
    o.kur(o.ayar(true, false));
    EXPECT_FALSE(o.kilitli());
    EXPECT_EQ(o.kapi->kilitDurumu(), nullptr);
    o.ilerlet(5000s);
    o.arkaPlan(300s);
    o.kapi->durum()->kilitle();
    EXPECT_FALSE(o.kilitli());
    EXPECT_FALSE(KilitDurumu::kilitliMi(o.yazi));
    KilitDurumu::etkinlikBildir(o.yazi);  // hiçbir şey
    EXPECT_FALSE(o.kapi->durum()->zamanlayiciCalisiyor());

    // Açılınca tek kullanıcılı cihazda açılışta kilitli değeri geçerlidir.
    o.kapi->ayarla(o.ayar(false, true));
    EXPECT_FALSE(o.kilitli());
    EXPECT_TRUE(o.kapi->durum()->zamanlayiciCalisiyor());
    o.kapi->ayarla(o.ayar(false, false));
    o.kapi->ayarla(o.ayar(true, true));
    EXPECT_TRUE(o.kilitli());
    // Hâlâ etkinken tek kullanıcılı cihazda yeni ayar kilidi değiştirmez.
    o.kapi->ayarla(o.ayar(false, true));
    EXPECT_TRUE(o.kilitli());
}

TEST(KilitKapisi, PaylasimliCihazdaOturum) {
    KapiOrtami o(true);
    ASSERT_TRUE(o.oturum->oturum->acikKasa());
    o.kur(o.ayar(true));
    // Açılışta biri giriş yapmışsa açık (açılışta kilitli değeri paylaşımlıda sayılmaz).
    EXPECT_FALSE(o.kilitli());

    // Başka yerden çıkış hemen kilitler; ikinci çıkış yok.
    gorevBekle(o.oturum->oturum->cik());
    olaylar();
    EXPECT_TRUE(o.kilitli());
    EXPECT_EQ(o.cikislar, 1);
    EXPECT_EQ(o.kapi->katman()->objectName(), "kilit-paylasimli");
    EXPECT_TRUE(o.pencere.bul(QStringLiteral("kullanici-secimi")));
    // Kimse girmeden açma isteği yok sayılır.
    o.kapi->durum()->ac();
    EXPECT_TRUE(o.kilitli());

    // Başka yerden giriş açar (seçici bildirmeden önce).
    const KasaSonucu giris = gorevBekle(o.oturum->oturum->gir(5, kKullaniciPini));
    ASSERT_TRUE(giris.kasa);
    olaylar();
    EXPECT_FALSE(o.kilitli());
    EXPECT_TRUE(o.kapi->durum()->zamanlayiciCalisiyor());

    // Boşta kilit kullanıcıyı bir kez çıkarır; sonraki kullanıcı kendi PIN'iyle girer.
    o.ilerlet(900s);
    ASSERT_TRUE(SahteServis::bekle([&] { return !o.oturum->oturum->acikKasa(); }));
    olaylar();
    EXPECT_TRUE(o.kilitli());
    EXPECT_EQ(o.cikislar, 2);
    ASSERT_TRUE(SahteServis::bekle(
        [&] { return o.pencere.bul<QAbstractButton>(QStringLiteral("kullanici-5")); }));
    tikla(o.pencere.bul<QAbstractButton>(QStringLiteral("kullanici-5")));
    olaylar();
    auto* pin = o.pencere.bul<QLineEdit>(QStringLiteral("paylasimli-pin"));
    ASSERT_TRUE(pin);
    yaz(pin, kKullaniciPini);
    tus(pin, Qt::Key_Return);
    ASSERT_TRUE(SahteServis::bekle([&] { return !o.kilitli(); }));
    EXPECT_EQ(o.oturum->girisYapan(), 5);
    EXPECT_EQ(o.cikislar, 2);
}

TEST(KilitKapisi, PaylasimliCihazdaYenidenAyar) {
    KapiOrtami o(true);
    gorevBekle(o.oturum->oturum->cik());
    o.kur(o.ayar(false));
    EXPECT_TRUE(o.kilitli());  // kimse yok

    // Kök kapıyı başka bir oturum yöneticisiyle (orada biri giriş yapmış) yeniden kurar:
    // kapı açılır, zamanlayıcı bir sonraki etkinlikle başlar; dinleyici yeni yöneticiye geçer.
    OturumOrtami ikinci(QStringLiteral("h2:"));
    ikinci.paylasimliKur();
    auto a = o.ayar();
    a.oturum = ikinci.oturum;
    o.kapi->ayarla(a);
    olaylar();
    EXPECT_FALSE(o.kilitli());
    EXPECT_FALSE(o.kapi->durum()->zamanlayiciCalisiyor());
    tikla(o.yazi);
    EXPECT_TRUE(o.kapi->durum()->zamanlayiciCalisiyor());
    gorevBekle(o.oturum->oturum->gir(5, kKullaniciPini));
    gorevBekle(o.oturum->oturum->cik());
    olaylar();
    EXPECT_FALSE(o.kilitli());
    gorevBekle(ikinci.oturum->cik());
    olaylar();
    EXPECT_TRUE(o.kilitli());
}
