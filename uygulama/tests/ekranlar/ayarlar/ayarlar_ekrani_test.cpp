// Ayarlar ve güvenlik: gerçek kurulum kökü, şirket veritabanı, cihaz kullanıcıları, kasalar ve
// PIN deposu; sahte hizmete gerçek HTTP. Kasa noktası seçimi, cihaz bilgisi, cihazın
// çıkarılması, cihaz PIN'i ve biyometri, paylaşımlı yapma, paylaşımlı cihazın düğmeleri ve
// kullanıcı işleri, PIN değiştirme diyaloğu, açılamayan sistem ayarları ve kasa devrinden geçen
// "Bu cihazdan çık".
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <stdexcept>

#include "../giris/giris_destegi.h"
#include "altyapi/tamamlayici.h"
#include "ekranlar/ayarlar/ayarlar_ekrani.h"
#include "ekranlar/ayarlar/guvenlik_diyaloglari.h"
#include "ekranlar/defter/kasa_devri.h"
#include "ekranlar/kabuk/biyometri_dogrulayici.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/secenek.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "kanallar/kanal_hatalari.h"
#include "kesinti/girdiler.h"
#include "kesinti/pos_ayari.h"
#include "kullanicilar/pin_deposu.h"
#include "ses/ses_ortami.h"
#include "veri/veritabani.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

class AyarTestBiyometrisi : public BiyometriDogrulayici {
  public:
    // Refusal is the default: a test that wants the biometric setting to switch on must set this
    // to true before the click.
    bool onaylar = false;
    // Counts the prompts, approved or not, so a test can also prove that some action did not ask.
    int sorulan = 0;
    QCoro::Task<bool> kullanilabilir() override { co_return true; }
    QCoro::Task<bool> dogrula(QString) override {
        ++sorulan;
        co_return onaylar;
    }
};

// Builds the settings screen on a paired company and keeps the handles the tests need. The state
// object from `d()` is the same one the screen draws from, so a test may overwrite a field there
// and call `yenidenKur()` to see how the screen presents it. The `pin` pointer stays null when the
// environment is built without a device PIN.
struct AyarlarOrtami : KurulumluEkranOrtami {
    QWidget* kabuk = new QWidget;
    AyarlarEkrani* ekran = nullptr;
    std::shared_ptr<PinDeposu> pin;
    std::shared_ptr<AyarTestBiyometrisi> biyometri = std::make_shared<AyarTestBiyometrisi>();

    // `pinli` decides whether a device PIN store exists at all, and `rol` is the role the screen
    // reads from the company's permissions. `urlAc` is moved into the scope, so a test can pass
    // its own opener and hold or count the calls. A larger font scale in `tema` with a smaller
    // `boyut` gives a page that has to scroll.
    explicit AyarlarOrtami(bool pinli = true, const QString& rol = QStringLiteral("yonetici"),
                           UrlAcici urlAc = gercekUrlAc, const Tema& tema = Tema{},
                           QSize boyut = QSize(900, 900))
        : KurulumluEkranOrtami(tema, boyut) {
        // Pairing comes first because the next line writes through `vt()`, which dereferences the
        // company database.
        eslenmisAc();
        // The role is pasted into the JSON text without escaping, so pass a plain word such as
        // "personel"; a quote or backslash in it would break the document.
        vt().metaYaz(QStringLiteral("permissions"), QStringLiteral("{\"role\":\"%1\"}").arg(rol));
        if (pinli) {
            pin = std::make_shared<PinDeposu>(AnahtarDeposu(platform), zaman->saat(), 1000);
            // This is the PIN that tests must type as the current one when they change the device
            // PIN.
            bekle(pin->kur(QStringLiteral("2580")));
        }
        // The scope is attached to the parent widget before the screen is created and laid out
        // inside it, so the installation, opener, PIN store and biometrics are already in place
        // when the screen joins the tree.
        KurulumKapsami::koy(kabuk, {kurulum, std::move(urlAc), pin, biyometri});
        auto* l = new QVBoxLayout(kabuk);
        l->setContentsMargins(0, 0, 0, 0);
        ekran = new AyarlarEkrani;
        l->addWidget(ekran);
        pencere.goster(kabuk);
        // The count of pending records arrives asynchronously. Waiting for it here gives each test
        // a settled start; otherwise a late first count could overwrite a value the test has put
        // into `bekleyen`. It is an EXPECT because googletest's ASSERT macros return from the
        // function and cannot be used in a constructor.
        EXPECT_TRUE(olunca([&] { return d()->bekleyen.has_value(); }));
        olaylar();
    }
    // Dereferences without a check, so call it only while the company database is open, not after
    // the device has been removed.
    Veritabani& vt() { return *kurulum->firmaVeritabani(); }
    AyarlarEkraniDurumu* d() const { return ekran->durum(); }
    // Meta değişikliği kendi bildirimini yapmaz: ekran yeniden kurulur.
    void yenidenKur() {
        d()->bildir(QString());
        olaylar();
        olaylar();
    }
    QWidget* dugme(const QString& ad) const { return bul(ad); }
    // Returns false both for a disabled widget and for one that does not exist. A false result
    // therefore does not prove that the button is on the screen; use `bul` when presence matters.
    bool etkin(const QString& ad) const {
        auto* w = bul(ad);
        return w && w->isEnabled();
    }
    // A failed ASSERT leaves only this helper, and the test carries on after it. `click()` on a
    // disabled button does nothing in Qt, so wait until the button is enabled if an earlier action
    // may still be running. One round of events is processed afterwards, which is enough for
    // direct reactions but not for work that takes longer; follow those with `olunca`.
    void tikla(const QString& ad) {
        auto* w = bul<QAbstractButton>(ad);
        ASSERT_TRUE(w) << ad.toStdString();
        w->click();
        olaylar();
    }
    // Clears the field first, since several tests type into the same dialog again after an error
    // and the previous text may still be there.
    void yazAlana(const QString& ad, const QString& metin) {
        auto* a = bul<QLineEdit>(ad);
        ASSERT_TRUE(a) << ad.toStdString();
        a->clear();
        yaz(a, metin);
    }
    QString mesaj() const { return pencere.mesaj(QStringLiteral("ayar-mesaj")); }
};

}  // namespace

// Checks the static reader without building a screen: both meta values go in as optional text and
// a list of registers comes out. The first half compares exact lists, the second half compares the
// on/off decision with the one the sales code makes.
TEST(Ayarlar, KasaNoktalariOkunur) {
    const auto acik = std::optional<QString>(QStringLiteral("{\"enabled\":true}"));
    // An empty optional stands for a meta key that is not there at all, which is a different case
    // from text that is present but cannot be parsed.
    struct Durum {
        const char* ad;
        std::optional<QString> pos, kayitlar;
        QList<KasaGirdisi> beklenen;
    };
    // The "kimlikler" row shows the id rules together. The id "4" is text and is skipped, 3.0
    // gives 3, and 3.5 is cut down to 3 as well, so 3 appears twice because duplicates are kept.
    // The bare 7 is not an object and the last entry has no id, so both are dropped, while the
    // numeric name 12 becomes the text "12". In the overflow row, 18446744073709551615 is 2^64-1,
    // which would read as -1 if forced into a signed 64-bit value.
    const Durum durumlar[] = {
        {"iki kasa",
         acik,
         QStringLiteral("[{\"id\":1,\"name\":\"Ön\"},{\"id\":2,\"name\":\"Arka\"}]"),
         {{QStringLiteral("Ön"), 1}, {QStringLiteral("Arka"), 2}}},
        {"kapalı", QStringLiteral("{\"enabled\":1}"), QStringLiteral("[{\"id\":1}]"), {}},
        {"pos yok", std::nullopt, QStringLiteral("[{\"id\":1}]"), {}},
        {"bozuk pos", QStringLiteral("{"), QStringLiteral("[{\"id\":1}]"), {}},
        {"kayıt yok", acik, std::nullopt, {}},
        {"bozuk kayıt", acik, QStringLiteral("[{"), {}},
        {"liste değil", acik, QStringLiteral("{\"id\":1}"), {}},
        {"kimlikler",
         acik,
         QStringLiteral("[{\"id\":\"4\",\"name\":\"metin\"},{\"id\":3.0},{\"id\":3.5},7,"
                        "{\"id\":5,\"name\":12},{\"name\":\"kimliksiz\"}]"),
         {{QString(), 3}, {QString(), 3}, {QStringLiteral("12"), 5}}},
        // Satış ve kasa okumalarıyla aynı kural: 64 bite sığmayan kimlik eksiye dönmez, atlanır;
        // iç içelik sınırını aşan liste hiç okunmaz.
        {"taşan kimlik",
         acik,
         QStringLiteral("[{\"id\":18446744073709551615,\"name\":\"Taşan\"},{\"id\":4}]"),
         {{QString(), 4}}},
        {"çok derin",
         acik,
         QStringLiteral("[{\"id\":1},") + QString(300, u'[') + QString(300, u']') + u']',
         {}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(AyarlarEkraniDurumu::kasalar(d.pos, d.kayitlar), d.beklenen);
    }

    // Kasa noktalarının açıklığı satışın okuduğu kuraldır (PosAyari): "enabled" yalnız
    // mantıksal true ise.
    const char* poslar[] = {
        R"({"enabled":true})",   R"({"enabled":1})",     R"({"enabled":"true"})",
        R"({"enabled":null})",   R"({"enabled":false})", R"({})",
        R"([{"enabled":true}])", R"("enabled")",         R"({"enabled":true,"enabled":false})",
    };
    // The register list is fixed and valid, so whether the result is empty depends on the "pos"
    // text alone. The loop asserts agreement between the two readers, not a particular answer,
    // which also covers the object that repeats "enabled" with two different values.
    for (const char* pos : poslar) {
        SCOPED_TRACE(pos);
        // Feeds both readers from the same source. Other keys return nothing, so neither side can
        // depend on a setting the test did not give.
        const MetaOku meta = [pos](const QString& anahtar) -> std::optional<QString> {
            if (anahtar == u"pos") return QString::fromUtf8(pos);
            if (anahtar == u"pos_registers") return QStringLiteral("[{\"id\":1}]");
            return std::nullopt;
        };
        EXPECT_EQ(!AyarlarEkraniDurumu::kasalar(meta(QStringLiteral("pos")),
                                                meta(QStringLiteral("pos_registers")))
                       .isEmpty(),
                  PosAyari::oku(meta).etkin);
    }
}

// Walks through the three states of the register section: none defined, one that is used
// automatically and offers no choice, and two that appear as options with nothing preselected.
// Each meta write is followed by `yenidenKur()`, because the screen does not notice the write by
// itself.
TEST(Ayarlar, KasaSecimiVeCihazBilgisi) {
    AyarlarOrtami o;
    EXPECT_TRUE(o.pencere.metinVar(
        QStringLiteral("Bu firmada hızlı satış kapalı ya da kasa noktası tanımlı değil.")));
    o.vt().metaYaz(QStringLiteral("pos"), QStringLiteral("{\"enabled\":true}"));
    o.vt().metaYaz(QStringLiteral("pos_registers"), QStringLiteral("[{\"id\":1,\"name\":\"Ön\"}]"));
    o.yenidenKur();
    EXPECT_TRUE(
        o.pencere.metinVar(QStringLiteral("Tek kasa noktası var, otomatik kullanılır: Ön")));
    EXPECT_FALSE(o.bul(QStringLiteral("ayar-kasa-1")));
    o.vt().metaYaz(QStringLiteral("pos_registers"),
                   QStringLiteral("[{\"id\":1,\"name\":\"Ön\"},{\"id\":2,\"name\":\"Arka\"}]"));
    o.yenidenKur();
    ASSERT_TRUE(o.bul<Secenek>(QStringLiteral("ayar-kasa-2")));
    EXPECT_FALSE(o.bul<Secenek>(QStringLiteral("ayar-kasa-2"))->secili());
    o.tikla(QStringLiteral("ayar-kasa-2"));
    olaylar();
    // The choice is stored as the register's id in text form, not as its name or its position in
    // the list.
    EXPECT_EQ(o.vt().meta(QStringLiteral("secili_kasa")), QStringLiteral("2"));
    EXPECT_TRUE(o.bul<Secenek>(QStringLiteral("ayar-kasa-2"))->secili());
    EXPECT_FALSE(o.bul<Secenek>(QStringLiteral("ayar-kasa-1"))->secili());
    // Her denetimin konuşulan adı var ve klavyeyle ulaşılır.
    erisimDenetle(o.pencere, QStringLiteral("ayarlar"));

    // Cihaz bilgisi.
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("Sürüm: ") + o.kurulum->surum()));
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("Cihaz kodu: K7")));
    // Writing an empty optional removes the value. The screen must then show its placeholder
    // texts, not an empty label.
    o.vt().metaYaz(QStringLiteral("short_code"), std::nullopt);
    o.vt().metaYaz(QStringLiteral("snapshot_server_time"), std::nullopt);
    o.yenidenKur();
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("Cihaz kodu: -")));
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("Son eşitleme: Henüz eşitlenmedi")));
}

// Runs as ordinary staff without a PIN, because removing the device depends on unsent records and
// not on the role. The pending count is forced through its states first, then the confirmation is
// cancelled once and accepted once.
TEST(Ayarlar, CihaziCikarmaBekleyenKayitlaraBagli) {
    AyarlarOrtami o(false, QStringLiteral("personel"));
    int kanca = 0;
    // The hook takes the place of the root's own removal and does nothing except count, so `kanca`
    // shows exactly whether and how often the removal got that far.
    o.kurulum->setCikarilmaKancasi([&kanca]() -> QCoro::Task<> {
        ++kanca;
        co_return;
    });
    // Bekleyen 0: personel de çıkarabilir.
    EXPECT_EQ(o.d()->bekleyen, 0);
    EXPECT_TRUE(o.etkin(QStringLiteral("ayar-cihazi-cikar")));
    EXPECT_FALSE(o.bul(QStringLiteral("cikar-nedeni")));

    struct Durum {
        std::optional<qint64> bekleyen;
        QString neden;
    };
    // An unknown count blocks removal just as a positive one does, but with its own explanation:
    // the user is told that checking is in progress, not that records are waiting.
    const Durum durumlar[] = {
        {std::nullopt, QStringLiteral("Gönderilmemiş kayıtlar denetleniyor.")},
        {1, QStringLiteral("Gönderilmemiş kayıtlar ya da fiş fotoğrafları var; önce gönderilmeli. "
                           "İnternete bağlanıp Kayıtlar ekranından \"Şimdi eşitle\"yi kullanın.")},
    };
    for (const Durum& d : durumlar) {
        o.d()->bekleyen = d.bekleyen;
        o.yenidenKur();
        EXPECT_FALSE(o.etkin(QStringLiteral("ayar-cihazi-cikar")));
        EXPECT_EQ(o.pencere.mesaj(QStringLiteral("cikar-nedeni")), d.neden);
    }
    // The values above were put only into the screen's state. A real recount reads the actual
    // number again, which is still 0, and so opens the button for the next steps.
    bekle(o.d()->bekleyenYenile());
    EXPECT_EQ(o.d()->bekleyen, 0);
    olaylar();

    // Vazgeç: bir şey olmaz; Çıkar: kökün kancası devralır.
    o.tikla(QStringLiteral("ayar-cihazi-cikar"));
    ASSERT_TRUE(o.bul(QStringLiteral("cihaz-cikar-vazgec")));
    // Qt gives keyboard focus only within an active window, so the window is activated before the
    // focus is checked. The focus is expected on the cancel button, so that pressing Enter
    // straight away does not remove the device.
    etkinlestir(o.pencere.pencere());
    EXPECT_TRUE(o.olunca([&] { return o.bul(QStringLiteral("cihaz-cikar-vazgec"))->hasFocus(); }));
    // Onay açıkken (ve silme sürerken) düğme nedensiz kapalıdır; ikinci çağrı ikinci bir
    // onay açmaz.
    EXPECT_FALSE(o.etkin(QStringLiteral("ayar-cihazi-cikar")));
    EXPECT_FALSE(o.bul(QStringLiteral("cikar-nedeni")));
    // Calls the action directly, since a click on the disabled button would do nothing and would
    // not exercise the guard inside `cikar()`. The call has to finish while the first confirmation
    // is still open, and counting the cancel buttons shows that no second dialog was added.
    bekle(o.d()->cikar());
    EXPECT_EQ(o.pencere.pencere()
                  ->findChildren<QAbstractButton*>(QStringLiteral("cihaz-cikar-vazgec"))
                  .size(),
              1);
    o.tikla(QStringLiteral("cihaz-cikar-vazgec"));
    EXPECT_EQ(kanca, 0);
    EXPECT_TRUE(o.olunca([&] { return o.etkin(QStringLiteral("ayar-cihazi-cikar")); }));
    o.tikla(QStringLiteral("ayar-cihazi-cikar"));
    // Silme sürerken ekran kökün kapattığı veritabanını okumaz.
    ::testing::internal::CaptureStderr();
    o.tikla(QStringLiteral("cihaz-cikar-tamam"));
    // The result is kept in a variable and asserted only after the captured output has been
    // collected. An ASSERT that returned earlier would leave the capture running, and googletest
    // allows just one stderr capture at a time.
    const bool cikarildi = o.olunca([&] { return kanca == 1; });
    olaylar();
    const std::string rapor = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(cikarildi);
    EXPECT_EQ(rapor.find("beklenmeyen hata"), std::string::npos) << rapor;
}

// Covers a count that has gone stale: the screen believes there is nothing to send, so the button
// is enabled, but the removal itself finds the unsent record and refuses. Afterwards the state
// must recover by itself, with the busy flag cleared, the count refreshed and the reason shown.
TEST(Ayarlar, ReddedilenCikarmaSayiyiYenilerDugmeTakilmaz) {
    AyarlarOrtami o(false, QStringLiteral("personel"));
    int kanca = 0;
    o.kurulum->setCikarilmaKancasi([&kanca]() -> QCoro::Task<> {
        ++kanca;
        co_return;
    });
    // Ekranın saydığı 0 eskidi: o arada çevrimdışı bir kayıt yazıldı.
    o.cevrimdisiOl();
    GiderGirdisi g;
    g.tutar = QStringLiteral("10.00");
    g.hesapId = 1;
    g.kategoriId = 4;
    ASSERT_TRUE(bekle(o.kurulum->kesintiServisi()->giderKaydet(g)).ok);
    // Yazım arkada biter: bildirimlerinin yenilemeleri de bitsin.
    olaylar();
    // The true count has to arrive before it is overwritten with 0. If the refresh were still
    // under way, it could put the 1 back and disable the button before the click.
    ASSERT_TRUE(o.olunca([&] { return o.d()->bekleyen == 1; }));
    o.d()->bekleyen = 0;
    o.yenidenKur();
    o.tikla(QStringLiteral("ayar-cihazi-cikar"));
    o.tikla(QStringLiteral("cihaz-cikar-tamam"));
    ASSERT_TRUE(o.olunca([&] {
        return o.mesaj() == QStringLiteral("Cihaz çıkarılamadı. Gönderilmemiş kayıtlar olabilir.");
    }));
    EXPECT_TRUE(o.d()->hata);
    EXPECT_FALSE(o.d()->cikariliyor);
    // The refusal triggers a new count, so the button ends up disabled for the real reason and not
    // because a removal is thought to be in progress.
    ASSERT_TRUE(o.olunca([&] { return o.d()->bekleyen == 1; }));
    olaylar();
    EXPECT_FALSE(o.etkin(QStringLiteral("ayar-cihazi-cikar")));
    EXPECT_TRUE(o.bul(QStringLiteral("cikar-nedeni")));
    EXPECT_EQ(kanca, 0);
    // A refused removal must leave the company database open and the hook uncalled; otherwise the
    // unsent expense would be lost.
    EXPECT_TRUE(o.kurulum->firmaVeritabani());
}

// Ayarlar başından açılır: ekranın kendi yeniden kuruluşları (bekleyen sayısı gelince, çevrimdışı
// olunca) sayfayı alttaki neden satırlarına kaydırmaz; başka hedeften dönünce yine başından
// açılır; üstüne itilen yazıcı ayarlarından dönülünce kaldığı yerdedir.
TEST(Ayarlar, BasindanAcilirAltSayfadanDonunceYeriniKorur) {
    // Doubled text in a low window makes the page taller than the view. Without that there would
    // be no scroll range, and every check for position 0 would pass without proving anything.
    Tema t;
    t.yaziOlcegi = 2.0;
    AyarlarOrtami o(true, QStringLiteral("yonetici"), gercekUrlAc, t, QSize(1024, 600));
    auto* kaydirma = o.ekran->findChild<QScrollArea*>();
    ASSERT_TRUE(kaydirma);
    QScrollBar* cubuk = kaydirma->verticalScrollBar();
    EXPECT_EQ(cubuk->value(), 0);

    // Çevrimdışı yazılan kayıt: iki neden satırı ("paylaşımlı yap" ve "cihazı çıkar") belirir.
    o.cevrimdisiOl();
    GiderGirdisi g;
    g.tutar = QStringLiteral("10.00");
    g.hesapId = 1;
    g.kategoriId = 4;
    ASSERT_TRUE(bekle(o.kurulum->kesintiServisi()->giderKaydet(g)).ok);
    ASSERT_TRUE(o.olunca([&] { return o.bul(QStringLiteral("cikar-nedeni")) != nullptr; }));
    olaylar();
    ASSERT_TRUE(o.bul(QStringLiteral("paylasimli-yap-nedeni")));
    // Guards the checks that follow: position 0 says something only if the page could have moved.
    ASSERT_GT(cubuk->maximum(), 0);
    EXPECT_EQ(cubuk->value(), 0);

    // Başka hedef seçildi (ekran gizlendi), aşağı kaydırılmış ekran yeniden seçildi: başından.
    cubuk->setValue(cubuk->maximum());
    // Hiding and showing the screen plays the part of choosing another destination and coming
    // back, which must reset the position. Opening the printer settings goes through the navigator
    // instead and must not reset it.
    o.ekran->hide();
    olaylar();
    o.ekran->show();
    olaylar();
    EXPECT_EQ(cubuk->value(), 0);

    // Yazıcı ayarları üstüne itilir ve kapanır: kullanıcı bıraktığı yerde.
    cubuk->setValue(cubuk->maximum() / 2);
    // The middle of the range is used so that both a jump to the top and a jump to the bottom
    // would be noticed.
    const int yer = cubuk->value();
    ASSERT_GT(yer, 0);
    o.tikla(QStringLiteral("ayar-yazici"));
    // Two routes means the printer settings lie on top of the settings screen. The position is
    // compared only after the count is back to 1, once the page has really been closed.
    ASSERT_EQ(o.pencere.gezgin()->rotalar().size(), 2);
    o.pencere.gezgin()->cik();
    ASSERT_TRUE(o.olunca([&] { return o.pencere.gezgin()->rotalar().size() == 1; }));
    olaylar();
    EXPECT_TRUE(o.ekran->isVisible());
    EXPECT_EQ(cubuk->value(), yer);
}

// The opener counts the call and then waits on `kapi`, which keeps the first opening unfinished
// for as long as the test needs it.
TEST(Ayarlar, WebPaneliAcilirkenIkinciBasisBirSeyYapmaz) {
    Tamamlayici<> kapi;
    int acilan = 0;
    AyarlarOrtami o(false, QStringLiteral("yonetici"), [&](QUrl) -> QCoro::Task<bool> {
        ++acilan;
        co_await kapi;
        co_return true;
    });
    o.tikla(QStringLiteral("ayar-web"));
    ASSERT_TRUE(o.olunca([&] { return acilan == 1; }));
    olaylar();
    EXPECT_FALSE(o.etkin(QStringLiteral("ayar-web")));
    // Goes past the disabled button to the action itself. That this wait ends at all shows the
    // second call returned early: had it reached the opener, it would be stuck on `kapi`, which is
    // completed only further down.
    bekle(o.d()->web());
    EXPECT_EQ(acilan, 1);
    kapi.tamamla();
    ASSERT_TRUE(o.olunca([&] { return o.etkin(QStringLiteral("ayar-web")); }));
    EXPECT_FALSE(o.d()->webAciliyor);
    EXPECT_EQ(acilan, 1);
}

TEST(AyarlarGuvenlik, CihazPiniVeBiyometri) {
    AyarlarOrtami o(true, QStringLiteral("personel"));
    ASSERT_TRUE(o.olunca([&] { return o.bul(QStringLiteral("ayar-biyometri")) != nullptr; }));
    // Personel paylaşımlı yapamaz.
    EXPECT_FALSE(o.bul(QStringLiteral("ayar-paylasimli-yap")));

    o.tikla(QStringLiteral("ayar-pin-degistir"));
    ASSERT_TRUE(o.bul(QStringLiteral("pin-degistir-mevcut")));
    erisimDenetle(o.pencere, QStringLiteral("pin-degistir"));
    EXPECT_TRUE(o.olunca([&] { return o.bul(QStringLiteral("pin-degistir-mevcut"))->hasFocus(); }));
    // Her hatada odak düzeltilecek alana geçer (büyük yazıda görünür kaydırılır).
    struct Adim {
        QString mevcut, yeni, tekrar, hata, odak;
    };
    // The first two steps use the correct current PIN, so the format error and the mismatch are
    // seen on their own: "123" is shorter than four digits, and "1243" is "1234" with two digits
    // swapped. The third has a valid new pair, so the only thing left to fail is the wrong current
    // PIN.
    const Adim adimlar[] = {
        {QStringLiteral("2580"), QStringLiteral("123"), QStringLiteral("123"),
         QStringLiteral("PIN 4 ile 6 rakam olmalı."), QStringLiteral("pin-degistir-yeni")},
        {QStringLiteral("2580"), QStringLiteral("1234"), QStringLiteral("1243"),
         QStringLiteral("PIN'ler aynı değil."), QStringLiteral("pin-degistir-tekrar")},
        {QStringLiteral("0000"), QStringLiteral("1234"), QStringLiteral("1234"),
         QStringLiteral("PIN yanlış."), QStringLiteral("pin-degistir-mevcut")},
    };
    for (const Adim& a : adimlar) {
        SCOPED_TRACE(a.hata.toStdString());
        o.yazAlana(QStringLiteral("pin-degistir-mevcut"), a.mevcut);
        o.yazAlana(QStringLiteral("pin-degistir-yeni"), a.yeni);
        o.yazAlana(QStringLiteral("pin-degistir-tekrar"), a.tekrar);
        o.tikla(QStringLiteral("pin-degistir-kaydet"));
        // Waiting for the message alone is not enough. The save button must be enabled again too,
        // or the next step's click would be ignored.
        ASSERT_TRUE(o.olunca([&] {
            return o.pencere.mesaj(QStringLiteral("pin-degistir-hata")) == a.hata &&
                   o.etkin(QStringLiteral("pin-degistir-kaydet"));
        }));
        EXPECT_TRUE(o.duyurular.metinler.contains(a.hata));
        EXPECT_TRUE(o.olunca([&] { return o.bul(a.odak)->hasFocus(); }));
    }
    // Yanlış PIN mevcut alanı boşaltır.
    EXPECT_EQ(o.bul<QLineEdit>(QStringLiteral("pin-degistir-mevcut"))->text(), QString());
    // Only the current PIN is typed again. The new PIN and its repeat still hold "1234" from the
    // last step, which is why "1234" is the one verified below.
    o.yazAlana(QStringLiteral("pin-degistir-mevcut"), QStringLiteral("2580"));
    o.tikla(QStringLiteral("pin-degistir-kaydet"));
    ASSERT_TRUE(o.olunca([&] { return o.mesaj() == QStringLiteral("PIN değiştirildi."); }));
    EXPECT_FALSE(o.bul(QStringLiteral("pin-degistir-mevcut")));
    EXPECT_TRUE(bekle(o.pin->dogrula(QStringLiteral("1234"))).dogru);

    // Biyometri: doğrulanmazsa kapalı kalır; doğrulanınca açılır; kapatmak sormaz.
    auto* anahtar = o.bul<QCheckBox>(QStringLiteral("ayar-biyometri"));
    ASSERT_TRUE(anahtar);
    EXPECT_FALSE(anahtar->isChecked());
    anahtar->click();
    ASSERT_TRUE(o.olunca(
        [&] { return o.mesaj() == QStringLiteral("Kimlik doğrulanamadı; ayar değişmedi."); }));
    olaylar();
    // The checkbox is looked up again after each change instead of reusing `anahtar`, because a
    // rebuild of the screen may have replaced the widget. The stored setting is checked as well,
    // so a correct picture over a wrong value would not pass.
    EXPECT_FALSE(o.bul<QCheckBox>(QStringLiteral("ayar-biyometri"))->isChecked());
    EXPECT_FALSE(bekle(o.pin->biyometriAcik()));
    o.biyometri->onaylar = true;
    o.bul<QCheckBox>(QStringLiteral("ayar-biyometri"))->click();
    ASSERT_TRUE(o.olunca([&] { return o.d()->biyometriSecili; }));
    EXPECT_TRUE(bekle(o.pin->biyometriAcik()));
    olaylar();
    o.bul<QCheckBox>(QStringLiteral("ayar-biyometri"))->click();
    ASSERT_TRUE(o.olunca([&] { return !o.d()->biyometriSecili; }));
    // One refused prompt and one approved prompt make 2. Switching off added none.
    EXPECT_EQ(o.biyometri->sorulan, 2);
}

// Ekranın yakaladığı hata: adlı hata (depo okunamadı) yalnız ekrandaki iletiyle kalır; mantık
// hatası da aynı iletiyi gösterir ama iz bırakmadan kaybolmaz, standart hataya raporlanır.
TEST(AyarlarGuvenlik, YakalananHataIletiyleGosterilirBeklenmedikOlanRaporlanir) {
    // `at` throws the error to be tested, and `raporlanir` says whether it should also reach
    // standard error.
    struct Durum {
        const char* ad;
        std::function<void()> at;
        bool raporlanir;
    };
    const Durum durumlar[] = {
        {"adlı hata",
         [] { throw PlatformHatasi(QStringLiteral("yazilamadi"), QStringLiteral("Depo yok.")); },
         false},
        {"mantık hatası", [] { throw std::logic_error("ayar anahtari bos"); }, true},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        AyarlarOrtami o;
        o.biyometri->onaylar = true;
        ASSERT_TRUE(o.olunca([&] { return o.bul(QStringLiteral("ayar-biyometri")) != nullptr; }));
        // The gate fails writes only, so the PIN store can still be read and the screen builds
        // normally. Biometrics were approved above so that the flow gets as far as storing the
        // setting, where the error is thrown.
        o.platform->kapi = [at = d.at](const QString& islem, const QString&) -> QCoro::Task<> {
            if (islem == u"yaz") at();
            co_return;
        };
        ::testing::internal::CaptureStderr();
        o.bul<QCheckBox>(QStringLiteral("ayar-biyometri"))->click();
        const bool gosterildi =
            o.olunca([&] { return o.mesaj() == AyarlarEkraniDurumu::kPinDeposunaUlasilamadi; });
        const std::string hata = ::testing::internal::GetCapturedStderr();
        // The gate is taken away before the checks, so later writes in this environment do not
        // fail as well.
        o.platform->kapi = nullptr;
        EXPECT_TRUE(gosterildi);
        EXPECT_TRUE(o.d()->hata);
        EXPECT_FALSE(o.d()->biyometriSecili);
        if (d.raporlanir) {
            EXPECT_NE(hata.find("lorbek: biyometri ayarı: beklenmeyen hata: ayar anahtari bos"),
                      std::string::npos)
                << hata;
        } else {
            EXPECT_EQ(hata.find("beklenmeyen hata"), std::string::npos) << hata;
        }
    }
}

// Follows the change from a single-user device to a shared one, then checks the rules for the user
// buttons by forcing the list and the connection state.
TEST(AyarlarGuvenlik, PaylasimliYapmaVeDugmeKurallari) {
    AyarlarOrtami o;
    o.kullanicilar.setHesapKullanicisi(
        {5, QStringLiteral("Ayşe Demir"), QStringLiteral("yonetici"), {{7, QStringLiteral("ab")}}});
    ASSERT_TRUE(o.etkin(QStringLiteral("ayar-paylasimli-yap")));
    o.tikla(QStringLiteral("ayar-paylasimli-yap"));
    // Five digits would be accepted for a device PIN, which allows four to six, but a shared
    // device needs exactly six.
    o.yazAlana(QStringLiteral("paylasimli-yap-pin"), QStringLiteral("13579"));
    o.yazAlana(QStringLiteral("paylasimli-yap-tekrar"), QStringLiteral("13579"));
    o.tikla(QStringLiteral("paylasimli-yap-tamam"));
    EXPECT_EQ(o.pencere.mesaj(QStringLiteral("paylasimli-yap-hata")),
              QStringLiteral("PIN 6 rakam olmalı."));
    EXPECT_TRUE(o.olunca([&] { return o.bul(QStringLiteral("paylasimli-yap-pin"))->hasFocus(); }));
    o.yazAlana(QStringLiteral("paylasimli-yap-pin"), kPaylasimliPin);
    o.yazAlana(QStringLiteral("paylasimli-yap-tekrar"), QStringLiteral("135791"));
    o.tikla(QStringLiteral("paylasimli-yap-tamam"));
    EXPECT_EQ(o.pencere.mesaj(QStringLiteral("paylasimli-yap-hata")),
              QStringLiteral("PIN'ler aynı değil."));
    EXPECT_TRUE(
        o.olunca([&] { return o.bul(QStringLiteral("paylasimli-yap-tekrar"))->hasFocus(); }));
    // Only the repeat is corrected here; the first field still holds the valid PIN from the
    // attempt before.
    o.yazAlana(QStringLiteral("paylasimli-yap-tekrar"), kPaylasimliPin);
    o.tikla(QStringLiteral("paylasimli-yap-tamam"));
    ASSERT_TRUE(o.olunca([&] { return o.mesaj() == QStringLiteral("Cihaz paylaşımlı oldu."); }));
    EXPECT_TRUE(o.kurulum->paylasimli());
    ASSERT_TRUE(o.olunca([&] { return o.bul(QStringLiteral("ayar-oturum")) != nullptr; }));
    EXPECT_TRUE(
        o.pencere.metinVar(QStringLiteral("Paylaşımlı cihazda biyometrik giriş kapalıdır.")));

    // Kullanıcı sayısı: on kullanıcıda ekleme kapalı, dokuzda açık.
    QList<KasaKaydi> on;
    // Ten made-up users placed only in the screen's state, not on the device. Removing one tests
    // the other side of the limit: 10 blocks adding, 9 allows it.
    for (int i = 0; i < 10; ++i) on << KasaKaydi{100 + i, QStringLiteral("K%1").arg(i), {}, {}, {}};
    o.d()->kullanicilar = on;
    o.yenidenKur();
    EXPECT_FALSE(o.etkin(QStringLiteral("ayar-kullanici-ekle")));
    EXPECT_EQ(o.pencere.mesaj(QStringLiteral("kullanici-ekle-nedeni")),
              QStringLiteral("Bu cihazda en çok 10 kullanıcı olabilir."));
    on.removeLast();
    o.d()->kullanicilar = on;
    o.yenidenKur();
    EXPECT_TRUE(o.etkin(QStringLiteral("ayar-kullanici-ekle")));
    EXPECT_FALSE(o.bul(QStringLiteral("kullanici-ekle-nedeni")));

    // Çevrimdışı yönetici: üç düğme kapalı, tek neden; başka rol: yalnız "Bu cihazdan çık".
    o.cevrimdisiOl();
    o.yenidenKur();
    for (const char* ad : {"ayar-kullanici-ekle", "ayar-kullanici-cikar", "ayar-bu-cihazdan-cik"})
        EXPECT_FALSE(o.etkin(QString::fromLatin1(ad))) << ad;
    EXPECT_EQ(o.pencere.mesaj(QStringLiteral("kullanici-ekle-nedeni")),
              QStringLiteral("Kullanıcı eklemek ve çıkarmak için internet bağlantısı gerekir."));
    EXPECT_FALSE(o.bul(QStringLiteral("kullanici-cikis-nedeni")));
    // Switching users stays available offline, unlike adding, removing or leaving.
    EXPECT_TRUE(o.etkin(QStringLiteral("ayar-kullanici-degistir")));
}

// Offline the manager still sees the button, disabled and with a reason, whereas for ordinary
// staff it is not there at all.
TEST(AyarlarGuvenlik, TekKullaniciCevrimdisiPaylasimliYapamaz) {
    AyarlarOrtami o;
    o.cevrimdisiOl();
    o.yenidenKur();
    EXPECT_FALSE(o.etkin(QStringLiteral("ayar-paylasimli-yap")));
    EXPECT_EQ(o.pencere.mesaj(QStringLiteral("paylasimli-yap-nedeni")),
              QStringLiteral("Paylaşımlı yapmak için internet bağlantısı gerekir."));
}

// Takes one shared device through a user's whole course: nobody to remove, a user added and then
// removed, and finally the shared PIN changed. The steps depend on each other, since user 6 must
// have been added before it can be removed.
TEST(AyarlarGuvenlik, PaylasimliCihazdaKullaniciIsleri) {
    AyarlarOrtami o(false);
    o.paylasimliYap();
    o.yenidenKur();
    ASSERT_TRUE(o.olunca([&] { return o.d()->kullanicilar.has_value(); }));
    olaylar();

    // Tek kullanıcı: çıkarılacak başka kullanıcı yok.
    o.tikla(QStringLiteral("ayar-kullanici-cikar"));
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("Çıkarılabilecek başka kullanıcı yok.")));
    EXPECT_TRUE(o.bul(QStringLiteral("kullanici-sec-vazgec"))->hasFocus());
    o.tikla(QStringLiteral("kullanici-sec-vazgec"));

    // Kullanıcı ekleme sayfası eklenen kullanıcıyla döner.
    o.kullanicilar.adayEkle(
        {6, QStringLiteral("Can Yılmaz"), QStringLiteral("personel"), {{7, QStringLiteral("cd")}}});
    o.tikla(QStringLiteral("ayar-kullanici-ekle"));
    ASSERT_TRUE(o.olunca(
        [&] { return !o.pencere.dugmeler().isEmpty() && o.bul(QStringLiteral("aday-6")); }));
    o.tikla(QStringLiteral("aday-6"));
    o.yazAlana(QStringLiteral("yeni-pin"), QStringLiteral("246800"));
    o.yazAlana(QStringLiteral("yeni-pin-tekrar"), QStringLiteral("246800"));
    o.tikla(QStringLiteral("kullanici-ekle"));
    ASSERT_TRUE(o.olunca(
        [&] { return o.mesaj() == Metinler::kullaniciEklendi(QStringLiteral("Can Yılmaz")); }));
    // The success message and the reloaded list do not have to arrive together, so the list is
    // awaited separately before the removal dialog is opened from it.
    ASSERT_TRUE(o.olunca([&] { return o.d()->kullanicilar && o.d()->kullanicilar->size() == 2; }));
    olaylar();

    // Başka kullanıcıyı çıkarma: seçim, onay, başarı iletisi.
    o.tikla(QStringLiteral("ayar-kullanici-cikar"));
    // The signed-in user, number 5, is not offered for removal here; leaving the device has its
    // own button.
    EXPECT_FALSE(o.bul(QStringLiteral("cikar-5")));
    o.tikla(QStringLiteral("cikar-6"));
    EXPECT_TRUE(o.pencere.metinVar(Metinler::kullaniciCikarSoru(QStringLiteral("Can Yılmaz"))));
    o.tikla(QStringLiteral("ayar-onay-tamam"));
    ASSERT_TRUE(o.olunca(
        [&] { return o.mesaj() == Metinler::kullaniciCikarildi(QStringLiteral("Can Yılmaz")); }));
    EXPECT_FALSE(o.d()->mesgul);

    // Paylaşımlı PIN değiştirme: 5 rakam, yanlış mevcut, başarı.
    o.tikla(QStringLiteral("ayar-pin-degistir"));
    o.yazAlana(QStringLiteral("pin-degistir-mevcut"), kPaylasimliPin);
    o.yazAlana(QStringLiteral("pin-degistir-yeni"), QStringLiteral("24680"));
    o.yazAlana(QStringLiteral("pin-degistir-tekrar"), QStringLiteral("24680"));
    o.tikla(QStringLiteral("pin-degistir-kaydet"));
    EXPECT_EQ(o.pencere.mesaj(QStringLiteral("pin-degistir-hata")),
              QStringLiteral("PIN 6 rakam olmalı."));
    o.yazAlana(QStringLiteral("pin-degistir-mevcut"), QStringLiteral("000000"));
    o.yazAlana(QStringLiteral("pin-degistir-yeni"), QStringLiteral("246802"));
    o.yazAlana(QStringLiteral("pin-degistir-tekrar"), QStringLiteral("246802"));
    o.tikla(QStringLiteral("pin-degistir-kaydet"));
    ASSERT_TRUE(o.olunca([&] {
        return o.pencere.mesaj(QStringLiteral("pin-degistir-hata")) ==
               QStringLiteral("PIN yanlış.");
    }));
    // After the wrong current PIN only that field is typed again. The new PIN "246802" is still in
    // the other two.
    o.yazAlana(QStringLiteral("pin-degistir-mevcut"), kPaylasimliPin);
    o.tikla(QStringLiteral("pin-degistir-kaydet"));
    ASSERT_TRUE(o.olunca([&] { return o.mesaj() == QStringLiteral("PIN değiştirildi."); }));
}

// Calls `kullaniciIsi` directly with small jobs, to check how it turns errors into messages and
// how it keeps a second job out while one is running.
TEST(AyarlarGuvenlik, KullaniciIsiHatalariVeIkinciBasis) {
    AyarlarOrtami o(false);
    struct Durum {
        const char* ad;
        std::function<void()> at;
        QString mesaj;
    };
    // The service's own message is shown as it is, the unsent-records error gets a fixed text with
    // advice, and anything else falls back to the general connection text, so the raw "ağ" does
    // not reach the user.
    const Durum durumlar[] = {
        {"hizmet",
         [] {
             throw ApiHatasi(QStringLiteral("not_found"), QStringLiteral("Kullanıcı bulunamadı."),
                             409);
         },
         QStringLiteral("Kullanıcı bulunamadı.")},
        {"gönderilmemiş", [] { throw DurumHatasi(QStringLiteral("Gönderilmemiş kayıtlar var.")); },
         QStringLiteral("Gönderilmemiş kayıtlar var; önce gönderilmeli. Sonra yeniden deneyin.")},
        {"başka", [] { throw std::runtime_error("ağ"); },
         QStringLiteral("İşlem yapılamadı. İnternet bağlantısını denetleyip yeniden deneyin.")},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        auto at = d.at;
        bekle(o.d()->kullaniciIsi([at]() -> QCoro::Task<std::optional<QString>> {
            at();
            co_return std::nullopt;
        }));
        EXPECT_EQ(o.d()->mesaj, d.mesaj);
        EXPECT_TRUE(o.d()->hata);
        EXPECT_FALSE(o.d()->mesgul);
    }
    // Sürerken ikinci iş başlamaz.
    Tamamlayici<> kapi;
    int calisan = 0;
    // The counter rises before the job waits, so a second start would be visible even though
    // neither job had finished.
    auto is = [&]() -> QCoro::Task<std::optional<QString>> {
        ++calisan;
        co_await kapi;
        co_return QStringLiteral("Tamam.");
    };
    auto birinci = o.d()->kullaniciIsi(is);
    EXPECT_TRUE(o.d()->mesgul);
    // This returns while the first job is still held at `kapi`, which shows that the second call
    // was turned away and not queued behind it.
    bekle(o.d()->kullaniciIsi(is));
    EXPECT_EQ(calisan, 1);
    kapi.tamamla();
    // The task is moved because it cannot be copied. Only after it ends is the job's returned text
    // expected as the message.
    bekle(std::move(birinci));
    EXPECT_EQ(o.d()->mesaj, QStringLiteral("Tamam."));
    EXPECT_FALSE(o.d()->hata);
}

TEST(Ayarlar, SistemAyarlariAcilamayincaHataGosterirDugmeKullanilirKalir) {
    AyarlarOrtami o(false);
    // Süreç genelindeki ses ortamı: test bitince bilinen ("hazir") duruma döner.
    SesOrtami::varsayilan().tanimaKapandi(TanimaDurumu::izinYok);
    // A destructor is used so that the process-wide speech state is restored even when an ASSERT
    // leaves the test early; later tests share that state. Being declared after `o`, it runs while
    // the environment still exists.
    struct SesGeriAl {
        ~SesGeriAl() { SesOrtami::varsayilan().tanimaKapandi(TanimaDurumu::hazir); }
    } geriAl;
    olaylar();
    EXPECT_FALSE(o.bul(QStringLiteral("ayar-sistem-ayarlari")));  // asistan kapalıyken yok
    o.bul<QCheckBox>(QStringLiteral("ayar-sesli-asistan"))->click();
    ASSERT_TRUE(o.olunca([&] { return o.bul(QStringLiteral("ayar-sistem-ayarlari")) != nullptr; }));
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral(
        "Mikrofon ya da konuşma tanıma izni verilmedi; komutlar yazılarak verilir.")));

    // Bu platformda açılacak ayar yok: her basış hatayı gösterir ve duyurur; düğme açık kalır.
    const QString hata =
        QStringLiteral("Sistem ayarları açılamadı; izni cihaz ayarlarından verin.");
    // On the second round the same message is already on screen, so the message alone would prove
    // nothing. The number of announcements must equal the number of presses: 1, then 2.
    for (int basis = 1; basis <= 2; ++basis) {
        SCOPED_TRACE(basis);
        o.tikla(QStringLiteral("ayar-sistem-ayarlari"));
        ASSERT_TRUE(o.olunca(
            [&] { return o.mesaj() == hata && o.etkin(QStringLiteral("ayar-sistem-ayarlari")); }));
        EXPECT_TRUE(o.d()->hata);
        EXPECT_FALSE(o.d()->sistemAyarlariAciliyor);
        EXPECT_EQ(o.duyurular.metinler.count(hata), basis);
    }
}

namespace {

// Paylaşımlı cihazda 5 numaralı kullanıcının vardiyası: yeniden girişle başlar, kasa 1'den
// 10,00 gider çıkar (beklenen nakit 140,00).
void vardiyaAc(AyarlarOrtami& o) {
    o.paylasimliYap();
    const auto oturum = o.kurulum->oturumYoneticisi();
    // Signing out and in again is what starts the shift, and the clock then moves one second so
    // that the expense falls after its start.
    bekle(oturum->cik());
    ASSERT_TRUE(bekle(oturum->gir(5, kPaylasimliPin)).kasa);
    o.zaman->ilerlet(1s);
    GiderGirdisi g;
    g.tutar = QStringLiteral("10.00");
    g.hesapId = 1;
    g.kategoriId = 4;
    const YazmaSonucu s = bekle(o.kurulum->kesintiServisi()->giderKaydet(g));
    ASSERT_TRUE(s.ok) << s.mesaj.value_or(QString()).toStdString();
    // The expense must have been sent before the test goes on, because an unsent record would
    // itself prevent the user from leaving.
    bekle(o.kurulum->kesintiServisi()->gonderimiBekle());
    // A value here means that user 5 has an open shift; it becomes empty once the handover is
    // complete.
    ASSERT_TRUE(oturum->devirBasi(5));
    o.yenidenKur();
    ASSERT_TRUE(o.olunca([&] { return o.etkin(QStringLiteral("ayar-bu-cihazdan-cik")); }));
}

// Hizmetin bildiği devir olayları.
int hizmettekiDevirler(const AyarlarOrtami& o) {
    // Counts accepted handovers only. One that the service has deferred does not count, which lets
    // the test tell a handover that was written from one that was received.
    int n = 0;
    for (const auto& olay : o.esitleme.olaylar())
        if (olay.zarf.value("kind", std::string()) == "shift.handover" && olay.durum == "accepted")
            ++n;
    return n;
}

}  // namespace

// Tries to leave three times: first backing out at the confirmation and at the handover, then
// completing the handover while the service defers it, and finally with the service accepting
// again. The user may disappear only on the last try, when nothing is left to send.
TEST(AyarlarGuvenlik, BuCihazdanCikKasaDevrindenGecer) {
    AyarlarOrtami o(false);
    ASSERT_NO_FATAL_FAILURE(vardiyaAc(o));
    const auto oturum = o.kurulum->oturumYoneticisi();
    auto kasaDevri = [&] { return o.bul<KasaDevriEkrani>(QStringLiteral("ekran-kasa-devri")); };

    // Onayda vazgeçmek ve devirden vazgeçmek: kullanıcı kalır, vardiya sürer.
    o.tikla(QStringLiteral("ayar-bu-cihazdan-cik"));
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral(
        "Bu cihazdaki kullanıcınız silinir; yeniden kullanmak için yönetici sizi çevrimiçiyken "
        "eklemeli. Yazdığınız kayıtlar silinmez, gönderilmeye devam eder.")));
    o.tikla(QStringLiteral("ayar-onay-vazgec"));
    EXPECT_FALSE(kasaDevri());
    o.tikla(QStringLiteral("ayar-bu-cihazdan-cik"));
    o.tikla(QStringLiteral("ayar-onay-tamam"));
    ASSERT_TRUE(o.olunca([&] { return kasaDevri() != nullptr; }));
    o.tikla(QStringLiteral("devir-vazgec"));
    // Both the widget and the global "open" flag must be gone, since the next attempt has to be
    // able to open the handover again.
    ASSERT_TRUE(o.olunca([&] { return !kasaDevri() && !kasaDevriEkraniAcik(); }));
    olaylar();
    EXPECT_TRUE(oturum->acikKasa());
    EXPECT_TRUE(oturum->devirBasi(5));
    EXPECT_FALSE(o.d()->mesgul);

    // Devir yazılır ama hizmet gönderimi erteler: kullanıcı çıkarılmaz, neden görünür.
    o.esitleme.setKararVerici([](const SiraliJson&) -> std::optional<EsitlemeUclari::Karar> {
        return EsitlemeUclari::Karar::erteleme();
    });
    o.tikla(QStringLiteral("ayar-bu-cihazdan-cik"));
    o.tikla(QStringLiteral("ayar-onay-tamam"));
    ASSERT_TRUE(o.olunca([&] { return kasaDevri() != nullptr; }));
    // Matches the expected cash: 150.00 at the start less the 10.00 expense is 140.00, so the
    // count shows no difference.
    yaz(o.bul<TutarAlani>(QStringLiteral("devir-sayilan-1"))->alan(), QStringLiteral("140"));
    o.tikla(QStringLiteral("devir-tamam"));
    ASSERT_TRUE(o.olunca([&] {
        return o.mesaj() ==
               QStringLiteral(
                   "Gönderilmemiş kayıtlar var; önce gönderilmeli. Sonra yeniden deneyin.");
    }));
    EXPECT_TRUE(o.d()->hata);
    EXPECT_FALSE(o.d()->mesgul);
    EXPECT_TRUE(oturum->acikKasa());
    EXPECT_TRUE(o.kullanicilar.kullanici(5));
    EXPECT_EQ(oturum->devirBasi(5), std::nullopt);  // devir tamam: vardiya bitti
    EXPECT_EQ(hizmettekiDevirler(o), 0);
    EXPECT_TRUE(o.etkin(QStringLiteral("ayar-bu-cihazdan-cik")));

    // Hizmet yeniden kabul eder: ikinci deneme devir sormadan gönderir ve kullanıcıyı çıkarır.
    o.esitleme.setKararVerici({});
    o.zaman->ilerlet(10min);
    o.tikla(QStringLiteral("ayar-bu-cihazdan-cik"));
    o.tikla(QStringLiteral("ayar-onay-tamam"));
    ASSERT_TRUE(o.olunca([&] { return !oturum->acikKasa() && !o.d()->mesgul; }));
    EXPECT_FALSE(kasaDevri());
    // Exactly one: the retry sent the handover written earlier and did not create a second one.
    EXPECT_EQ(hizmettekiDevirler(o), 1);
    EXPECT_EQ(o.kurulum->kesintiServisi()->bekleyen(), 0);
    EXPECT_FALSE(o.kullanicilar.kullanici(5));
    EXPECT_TRUE(bekle(oturum->kullanicilar()).isEmpty());
}
