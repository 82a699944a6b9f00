// Masaüstü kabuğu: bağlantıya göre web paneli ile uygulama ekranları arasında geçiş, bantlar,
// kimlik değişince yeni görünüm, iç adres açıcı, indirilen dosyalar ve bildirim çubuğu. Web
// görünümü sahtedir (gerçek görünüm eklenti testlerinde).

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include "../arayuz/girdi.h"
#include "../kurulum/kurulum_destegi.h"
#include "arayuz/kapsam.h"
#include "arayuz/kilit_durumu.h"
#include "atomik_dosya.h"
#include "ekranlar/kabuk/durum_seridi.h"
#include "gorev_bekle.h"
#include "kosul_bekle.h"
#include "masaustu/baglanti_durumu.h"
#include "masaustu/bant.h"
#include "masaustu/isletme_web_kaynagi.h"
#include "masaustu/masaustu_kabugu.h"
#include "masaustu/masaustu_metinleri.h"
#include "masaustu/masaustu_secicileri.h"
#include "masaustu_destek.h"
#include "sakin/sakin_oturumu.h"
#include "sakin_uclari.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Durumu test içinden değişen kaynak: değişince bildirir.
class DegisenKaynak : public MasaustuWebKaynagi {
  public:
    // Tests write these fields directly. A write alone tells nobody; the shell hears of it only
    // through bildir(), which is why tests go through degistir().
    bool cevrimici_ = true;
    bool hazir_ = true;
    QString kimlik_ = QStringLiteral("abone|cihaz");
    std::optional<QString> slug_ = QStringLiteral("merkez");
    qint64 bekleyen_ = 0;
    // Keeps the slug argument of each ac() call, including an absent one, so its size also tells
    // how many times the panel was opened.
    QList<std::optional<QString>> acmalar;
    std::unique_ptr<Gozlenebilir> sinyal = std::make_unique<Gozlenebilir>();

    // Builds the panel address and lets the given opener load it, turning its yes or no into the
    // result. The slug falls back from the argument to slug_ and then to "x": with no argument,
    // slug_ "merkez" and path "raporlar", the address ends in /app/merkez/raporlar. An empty path
    // adds no trailing slash.
    QCoro::Task<WebAcmaSonucu> ac(std::optional<QString> slug, QString yol,
                                  UrlAcici acici) override {
        acmalar << slug;
        auto gorev = acici(QUrl(kPanel + "/app/" + slug.value_or(slug_.value_or("x")) +
                                (yol.isEmpty() ? QString() : "/" + yol)));
        const bool acildi = co_await gorev;
        co_return acildi ? WebAcmaSonucu::girisli : WebAcmaSonucu::acilamadi;
    }
    bool cevrimici() const override { return cevrimici_; }
    QString kimlik() const override { return kimlik_; }
    std::optional<WebAlani> alan() const override { return WebAlani::adresten(kPanel); }
    qint64 bekleyen() const override { return bekleyen_; }
    // Slugs seen in pages are ignored, so slug_ changes only when a test sets it.
    void slugGoruldu(const QString&) override {}
    std::optional<QString> etkinSlug() const override { return slug_; }
    bool hazir() const override { return hazir_; }
    QList<QPointer<Gozlenebilir>> degisim() const override { return {sinyal.get()}; }

    void bildir() { sinyal->bildir(); }
};

// Sahte görünüm kabı: durumu bir sonraki turda hazır bildirir.
struct SahteGorunumler {
    // The three lists grow together, so index i means the same view in each. These guarded
    // pointers turn null when the shell deletes a view, which is how tests tell a hidden view from
    // a removed one.
    QList<QPointer<QWidget>> kurulanlar;
    // Plain pointers to children of the view widgets: once kurulanlar[i] is null, durumlar[i]
    // dangles and must not be used.
    QList<SahteGorunum*> durumlar;
    QList<WebGorunumOlaylari> olaylar;
    // Verilirse görünüm bağlanmaz, başlayamadığını bu metinle bildirir.
    std::optional<QString> kurulamaz;

    // The returned function captures this object, so it must outlive every shell that uses it. The
    // call order fixes the index of each view, and the key given by the shell becomes the object
    // name that tests compare.
    WebGorunumuKurucu kurucu() {
        return [this](const QString& anahtar, WebGorunumOlaylari o, InAppWebGorunumu::Hazir hazir,
                      bool) -> QWidget* {
            auto* w = new QWidget;
            w->setObjectName(anahtar);
            auto* d = new SahteGorunum;
            d->setParent(w);
            durumlar << d;
            olaylar << o;
            kurulanlar << w;
            // Either outcome is reported through a zero timer, so the shell has received the
            // widget before it hears about it. The widget is the timer's context, so deleting the
            // view first cancels the report. The failure text is copied, so a later reset does not
            // alter a pending report.
            if (kurulamaz)
                QTimer::singleShot(0, w, [o, m = *kurulamaz] { o.kurulamadi(m); });
            else
                QTimer::singleShot(0, w, [hazir, d] { hazir(d); });
            return w;
        };
    }
};

// Records what would have gone to the system's openers, so tests can check the target without
// launching anything.
struct Acilanlar {
    QList<QUrl> adresler;
    QStringList dosyalar;
};

// Builds a shell around fake parts and keeps the handles needed to drive it. The shell's callbacks
// capture the fixture, so the shell stays a local of each test and is destroyed before these
// members.
class KabukTest : public ::testing::Test {
  protected:
    // Fields other than cevrimici_ must be set on the source before this call if the shell should
    // start with them. The width is applied before the window is activated, so the first layout
    // already uses it.
    std::unique_ptr<MasaustuKabugu> kur(bool cevrimici, int genislik = 1200) {
        kaynak->cevrimici_ = cevrimici;
        MasaustuKabugu::Ayar a;
        a.kaynak = kaynak;
        a.webGorunumu = gorunumler.kurucu();
        // Runs only when the shell first needs the application screens, so yerliAcici stays empty
        // in a shell that starts online and remains on the panel.
        a.yerli = [this](UrlAcici acici) {
            yerliAcici = acici;
            auto* w = new QWidget;
            w->setObjectName("yerli");
            return w;
        };
        auto* secici = new QWidget;
        secici->setObjectName("secici");
        a.secici = secici;
        a.urlAcici = [this](QUrl u) -> QCoro::Task<bool> {
            acilanlar.adresler << u;
            co_return true;
        };
        a.dosyaAcici = [this](QString yol) -> QCoro::Task<bool> {
            acilanlar.dosyalar << yol;
            co_return true;
        };
        // The error flag is read on each download, so a test can switch from success to failure
        // with the same shell. On success only a path under the temporary folder is returned; no
        // file is written there.
        a.indirmeKaydedici = [this](WebIndirmesi i, KlasorSaglayici) -> QCoro::Task<QString> {
            if (kaydetmeHatasi) throw DosyaHatasi(QStringLiteral("Disk dolu."), QString());
            co_return klasor.path() + "/" + i.dosyaAdi;
        };
        a.bekle = [](std::chrono::milliseconds) -> QCoro::Task<> {
            Tamamlayici<> hic;  // bildirimler testte kendiliğinden kapanmaz
            auto k = hic;
            co_await k;
        };
        auto k = std::make_unique<MasaustuKabugu>(a);
        k->resize(genislik, 700);
        etkinlestir(k.get());
        olaylar();
        return k;
    }
    // Kaynağı değiştirir ve kabuğun yeniden kurulmasını bekler.
    void degistir(MasaustuKabugu& k, const std::function<void()>& f) {
        // The new values must be in place before the notification, since listeners read the source
        // in response to it. Events are then processed and simdiCiz() forces the pending rebuild,
        // so the caller can check widgets at once.
        f();
        kaynak->bildir();
        olaylar();
        k.simdiCiz();
    }
    // i. görünüm bağlandı ve bir adres yükledi.
    bool yuklendi(int i) const {
        // The size check comes first because tests poll this before the view may exist.
        return gorunumler.durumlar.size() > i && !gorunumler.durumlar[i]->yuklenenler.isEmpty();
    }

    std::shared_ptr<DegisenKaynak> kaynak = std::make_shared<DegisenKaynak>();
    SahteGorunumler gorunumler;
    Acilanlar acilanlar;
    UrlAcici yerliAcici;
    bool kaydetmeHatasi = false;
    QTemporaryDir klasor;
};

// A missing widget counts as not visible, so false covers both hidden and never built. Tests that
// care about the difference look at the pointer or at kurulanlar.
bool gorunurMu(MasaustuKabugu& k, const char* ad) {
    auto* w = k.findChild<QWidget*>(QString::fromLatin1(ad));
    return w && w->isVisible();
}

// Returns null when the shell currently has no such button; tests use that to check that an action
// is not offered.
QPushButton* dugme(MasaustuKabugu& k, const char* ad) {
    return k.findChild<QPushButton*>(QString::fromLatin1(ad));
}

}  // namespace

TEST_F(KabukTest, CevrimdisiAcilisVeBaglantininDonusu) {
    // Set before the shell is built; the number comes back in the band text once the connection
    // returns.
    kaynak->bekleyen_ = 3;
    auto k = kur(false);
    auto* s = k->durum();
    EXPECT_EQ(s->mod(), MasaustuGorunumu::uygulama);
    EXPECT_EQ(s->bantMetni(), MasaustuKabuguDurumu::kBaslangicBandi);
    EXPECT_TRUE(gorunurMu(*k, "yerli"));
    // Starting offline must not build a web view at all, not even a hidden one.
    EXPECT_TRUE(gorunumler.kurulanlar.isEmpty());
    EXPECT_FALSE(dugme(*k, "masaustu-webe-don"));
    EXPECT_FALSE(gorunurMu(*k, "secici"));

    // Bağlantı geldi: dönüş düğmeli bant, kabuk kendisi dönmez.
    degistir(*k, [&] { kaynak->cevrimici_ = true; });
    EXPECT_EQ(s->mod(), MasaustuGorunumu::uygulama);
    EXPECT_EQ(s->bantMetni(), MasaustuMetinleri::baglantiGeldi(3));
    ASSERT_TRUE(dugme(*k, "masaustu-webe-don"));
    tikla(dugme(*k, "masaustu-webe-don"));
    olaylar();
    k->simdiCiz();
    EXPECT_EQ(s->mod(), MasaustuGorunumu::web);
    EXPECT_FALSE(s->bantMetni());
    EXPECT_FALSE(k->findChild<QWidget*>("masaustu-bant"));
    EXPECT_TRUE(gorunurMu(*k, "secici"));
    ASSERT_EQ(gorunumler.kurulanlar.size(), 1);
    // The number at the end is the generation reported by kusak(); it is still 0 because nothing
    // has replaced the view.
    EXPECT_EQ(gorunumler.kurulanlar[0]->objectName(), "web-gorunumu-0");
    EXPECT_TRUE(gorunurMu(*k, "masaustu-web-0"));
    EXPECT_FALSE(gorunurMu(*k, "yerli"));
    // Görünüm bağlandı, panel açıldı.
    ASSERT_TRUE(kosulBekle([&] { return !gorunumler.durumlar[0]->yuklenenler.isEmpty(); }));
    EXPECT_EQ(gorunumler.durumlar[0]->yuklenenler[0], QUrl(kPanel + "/app/merkez"));
}

// Gerçek kurulum kökü ve sahte hizmetle: bağlantıyı gösteren üç öğe (üst çubuktaki gösterge,
// kabuğun bandı, uygulama ekranlarının şeridi) koşulları bitince güncel kalır; kuyruk boşalınca
// bant artık gönderilen kayıt saymaz, bağlantı yeniden gidince "Bağlantı geldi" demez.
TEST(MasaustuKabuguHizmetle, BagliGostergelerKosulBitinceGider) {
    KurulumOrtami o;
    o.eslenmisKayit({1}, 1);
    o.ac();
    o.cevrimdisiOl();
    // The records are added while offline so that they stay queued. The counters are refreshed by
    // hand, and the assertion confirms the starting count of 2 that the later texts rely on.
    o.olayEkle(1, 2);
    o.kurulum->gonderici()->sayaclariYenile();
    const auto servis = o.kurulum->kesintiServisi();
    ASSERT_EQ(servis->bekleyen(), 2);

    // The view maker, the strip source and the strip pointer are declared before the shell because
    // its callbacks refer to them; locals are destroyed in reverse order, so the shell goes first.
    SahteGorunumler gorunumler;
    ServisSeritKaynagi seritKaynagi(servis);
    QPointer<Serit> serit;
    MasaustuKabugu::Ayar a;
    a.kaynak = std::make_shared<IsletmeWebKaynagi>(o.kurulum);
    a.webGorunumu = gorunumler.kurucu();
    a.yerli = [&](UrlAcici) {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        serit = new Serit(&seritKaynagi, o.zaman->saat());
        l->addWidget(serit);
        return w;
    };
    a.urlAcici = [](QUrl) -> QCoro::Task<bool> { co_return true; };
    // The shell takes its clock and its waits from the same test time as the strip, so nothing
    // here depends on real time passing.
    a.saat = o.zaman->saat();
    a.bekle = o.zaman->bekle();
    MasaustuKabugu k(a);
    k.resize(1200, 700);
    etkinlestir(&k);
    olaylar();
    // Processes events and redraws before looking, then returns the band's text, or nothing when
    // there is no band. At each stage it has to be called before the indicator and strip checks,
    // which do not refresh anything themselves.
    auto bant = [&]() -> std::optional<QString> {
        olaylar();
        k.simdiCiz();
        auto* b = k.findChild<masaustu_kabugu::Bant*>(QStringLiteral("masaustu-bant"));
        if (!b) return std::nullopt;
        return b->findChild<QLabel*>(QStringLiteral("masaustu-bant-metni"))->text();
    };
    // Also false when the indicator is missing, so the offline checks alone would not prove that
    // it exists; the online checks do.
    auto cevrimiciGosterge = [&] {
        auto* g =
            k.findChild<masaustu_kabugu::BaglantiDurumu*>(QStringLiteral("masaustu-baglanti"));
        return g && g->cevrimici();
    };

    EXPECT_EQ(bant(), MasaustuKabuguDurumu::kBaslangicBandi);
    EXPECT_FALSE(cevrimiciGosterge());
    ASSERT_TRUE(serit);
    EXPECT_EQ(serit->metin(), QStringLiteral("Çevrimdışı – 2 kayıt bekliyor"));

    // Bağlantı geldi, ilk gönderim sunucu hatasıyla kaldı: iki kayıt hâlâ bekliyor.
    o.servis.davranislariTemizle();
    // The answer is prepared before going online because the return of the connection starts a
    // send. It applies once: the first attempt fails and leaves both records queued, and the later
    // sync gets through.
    o.servis.birKez(kPaket, Yanit::hata(500, QStringLiteral("server_error"), QStringLiteral("x")));
    o.cevrimiciOl();
    o.islerBitsin();
    EXPECT_EQ(servis->bekleyen(), 2);
    EXPECT_EQ(bant(), MasaustuMetinleri::baglantiGeldi(2));
    EXPECT_TRUE(cevrimiciGosterge());
    EXPECT_EQ(serit->metin(), QStringLiteral("Çevrimiçi"));

    // Kuyruk boşaldı: bant bekleyen sayısını bırakır, dönüş düğmesi kalır.
    EXPECT_TRUE(bekle(servis->simdiEsitle()));
    o.islerBitsin();
    EXPECT_EQ(servis->bekleyen(), 0);
    // With nothing waiting, the band must switch to the text for zero instead of keeping the 2 it
    // was created with.
    EXPECT_EQ(bant(), MasaustuMetinleri::baglantiGeldi(0));
    EXPECT_TRUE(k.findChild<QPushButton*>(QStringLiteral("masaustu-webe-don")));

    // Bağlantı yeniden gitti (uygulama ekranlarındayken): "Bağlantı geldi" bandı kalkar; gösterge
    // ve şerit çevrimdışıdır. Dönünce bant dönüş düğmesiyle yeniden gelir.
    o.cevrimdisiOl();
    EXPECT_EQ(bant(), std::nullopt);
    EXPECT_FALSE(cevrimiciGosterge());
    // The queue is empty by now, so the strip shows no count, unlike the first offline check with
    // its two waiting records.
    EXPECT_EQ(serit->metin(), QStringLiteral("Çevrimdışı"));
    o.servis.davranislariTemizle();
    o.cevrimiciOl();
    o.islerBitsin();
    EXPECT_EQ(bant(), MasaustuMetinleri::baglantiGeldi(0));
    EXPECT_TRUE(cevrimiciGosterge());
    EXPECT_EQ(serit->metin(), QStringLiteral("Çevrimiçi"));
}

TEST_F(KabukTest, WebdeykenBaglantiGiderseUygulamaEkranlarinaGecilir) {
    auto k = kur(true);
    auto* s = k->durum();
    EXPECT_EQ(s->mod(), MasaustuGorunumu::web);
    // The application screens are built on first use, so an online start leaves them out.
    EXPECT_FALSE(s->yerliKuruldu());
    EXPECT_FALSE(k->yerliEkran());

    degistir(*k, [&] { kaynak->cevrimici_ = false; });
    EXPECT_EQ(s->mod(), MasaustuGorunumu::uygulama);
    EXPECT_EQ(s->bantMetni(), MasaustuKabuguDurumu::kKesintiBandi);
    // The outage band offers no way back while the connection is gone; the same flag becomes true
    // once it returns.
    EXPECT_FALSE(s->bantDonus());
    EXPECT_TRUE(gorunurMu(*k, "yerli"));
    // Web görünümü gizli ama kurulu kalır.
    ASSERT_EQ(gorunumler.kurulanlar.size(), 1);
    EXPECT_TRUE(gorunumler.kurulanlar[0]);

    degistir(*k, [&] { kaynak->cevrimici_ = true; });
    // A returning connection does not move the user. The shell stays on the application screens
    // and only offers the button, so work in progress there is not interrupted.
    EXPECT_EQ(s->mod(), MasaustuGorunumu::uygulama);
    EXPECT_EQ(s->bantMetni(), MasaustuMetinleri::baglantiGeldi(0));
    EXPECT_TRUE(s->bantDonus());
}

// The counterpart of the previous test: here the user chose the application screens, so neither
// losing nor regaining the connection forces a switch, and no band appears in either case.
TEST_F(KabukTest, KullaniciUygulamadaykenKesintiBantsizdir) {
    auto k = kur(true);
    auto* s = k->durum();
    tikla(k->findChild<QToolButton*>("masaustu-gorunum-uygulama"));
    olaylar();
    k->simdiCiz();
    EXPECT_EQ(s->mod(), MasaustuGorunumu::uygulama);
    // The toolbar actions for the web page are not built in this mode, so the button is absent
    // rather than disabled.
    EXPECT_FALSE(k->findChild<QToolButton*>("masaustu-Geri"));

    degistir(*k, [&] { kaynak->cevrimici_ = false; });
    EXPECT_FALSE(s->bantMetni());
    degistir(*k, [&] { kaynak->cevrimici_ = true; });
    EXPECT_FALSE(s->bantMetni());
}

// Choosing the panel by hand works even offline: the view is built and an address is loaded, while
// the opening band stays because the connection has not changed.
TEST_F(KabukTest, CevrimdisiWebeGecinceBantKalirPanelAcilir) {
    auto k = kur(false);
    auto* s = k->durum();
    tikla(k->findChild<QToolButton*>("masaustu-gorunum-web"));
    olaylar();
    k->simdiCiz();
    EXPECT_EQ(s->mod(), MasaustuGorunumu::web);
    EXPECT_EQ(s->bantMetni(), MasaustuKabuguDurumu::kBaslangicBandi);
    ASSERT_EQ(gorunumler.kurulanlar.size(), 1);
    ASSERT_TRUE(kosulBekle([&] { return !gorunumler.durumlar[0]->yuklenenler.isEmpty(); }));
}

TEST_F(KabukTest, KimlikDegisinceYeniGorunumVeHazirOlmayanKaynak) {
    auto k = kur(true);
    // Waits for the first view to load, so that the opening count checked below is exactly one for
    // each view.
    ASSERT_TRUE(kosulBekle([&] { return yuklendi(0); }));
    degistir(*k, [&] { kaynak->kimlik_ = "abone|5"; });
    // A new identity raises the generation, and the generation is part of the view's key, so the
    // new user gets a separate view instead of the old user's page.
    EXPECT_EQ(k->durum()->kusak(), 1);
    ASSERT_EQ(gorunumler.kurulanlar.size(), 2);
    EXPECT_FALSE(gorunumler.kurulanlar[0]);  // eskisi kaldırıldı
    EXPECT_EQ(gorunumler.kurulanlar[1]->objectName(), "web-gorunumu-1");
    ASSERT_TRUE(kosulBekle([&] { return yuklendi(1); }));
    EXPECT_EQ(kaynak->acmalar.size(), 2);

    // Kaynak hazır değil (paylaşımlı cihazda kullanıcı yok): görünüm kalkar, uygulama ekranları
    // görünür; çubuk uygulama bölümünü gösterir, seçici yok.
    degistir(*k, [&] { kaynak->hazir_ = false; });
    // The chosen mode stays web although the application screens are shown. Readiness overrides
    // only what is displayed, which is why the panel returns by itself once the source is ready
    // again.
    EXPECT_EQ(k->durum()->mod(), MasaustuGorunumu::web);
    EXPECT_FALSE(gorunumler.kurulanlar[1]);
    EXPECT_TRUE(gorunurMu(*k, "yerli"));
    EXPECT_TRUE(k->findChild<QToolButton*>("masaustu-gorunum-uygulama")->isChecked());
    EXPECT_FALSE(gorunurMu(*k, "secici"));
    // Yeniden hazır: aynı anahtarla yeni görünüm; boş görünüme son panel sayfası yeniden açılır.
    degistir(*k, [&] { kaynak->hazir_ = true; });
    ASSERT_EQ(gorunumler.kurulanlar.size(), 3);
    // The identity did not change, so the generation and the name are the same as before; only the
    // list index shows that this is a third view.
    EXPECT_EQ(gorunumler.kurulanlar[2]->objectName(), "web-gorunumu-1");
    ASSERT_TRUE(kosulBekle([&] { return yuklendi(2); }));
    EXPECT_EQ(k->durum()->d()->gorunum(), gorunumler.durumlar[2]);
    // One opening for each view built: the first, the one after the identity change, and the one
    // after the source became ready again.
    EXPECT_EQ(kaynak->acmalar.size(), 3);
}

TEST_F(KabukTest, IcAdresAciciPanelAdresiniKabuktaAcar) {
    // Starting offline makes the shell build the application screens, and only that hands the test
    // the opener it needs.
    auto k = kur(false);
    ASSERT_TRUE(yerliAcici);
    // Panel dışı adres sistemin açıcısına gider.
    EXPECT_TRUE(gorevBekle(yerliAcici(QUrl("https://example.com/yardim"))));
    EXPECT_EQ(acilanlar.adresler, QList<QUrl>{QUrl("https://example.com/yardim")});
    EXPECT_EQ(k->durum()->mod(), MasaustuGorunumu::uygulama);
    // Panel adresi: web paneline geçilir ve görünüme yüklenir.
    const QUrl sayfa(kPanel + "/app/merkez/raporlar");
    EXPECT_TRUE(gorevBekle(yerliAcici(sayfa)));
    olaylar();
    k->simdiCiz();
    EXPECT_EQ(k->durum()->mod(), MasaustuGorunumu::web);
    // Checks that the page is among the loaded addresses rather than the first one, so another
    // load before it does not matter. The view may not exist yet, hence the test for an empty
    // list.
    ASSERT_TRUE(kosulBekle([&] {
        return !gorunumler.durumlar.isEmpty() &&
               gorunumler.durumlar[0]->yuklenenler.contains(sayfa);
    }));
    // Still only the outside address from before: the panel page was not passed to the system's
    // opener as well.
    EXPECT_EQ(acilanlar.adresler.size(), 1);
}

TEST_F(KabukTest, GenislikVeGorunumsuzDugmeler) {
    // The two widths sit on either side of the limit: at 899 the indicator's words must be empty,
    // at 900 they must be present.
    for (const int g : {899, 900}) {
        SCOPED_TRACE(g);
        auto k = kur(true, g);
        auto* b = k->findChild<masaustu_kabugu::BaglantiDurumu*>();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->sozcuk().isEmpty(), g < 900);
    }
    // Görünüm bağlanmadan: geri ve yazdır bir şey yapmaz, yenile yeni görünüm kurar.
    gorunumler = {};
    // The lists were emptied just above, so index 0 is this shell's view and not one left over
    // from the destroyed shells of the loop.
    auto k = kur(true);
    // Deleting the fake state leaves the shell with a view widget but no usable view behind it,
    // which the assertion below confirms before the buttons are pressed.
    gorunumler.durumlar[0]->deleteLater();  // hiç bağlanmasın
    olaylar();
    ASSERT_FALSE(k->durum()->d()->gorunum());
    tikla(k->findChild<QToolButton*>("masaustu-Geri"));
    tikla(k->findChild<QToolButton*>("masaustu-Yazdır"));
    // Still generation 0, so the first two buttons did not replace the view. Refresh has no page
    // to reload here and raises the generation to 1 instead.
    EXPECT_EQ(k->durum()->kusak(), 0);
    tikla(k->findChild<QToolButton*>("masaustu-Yenile"));
    olaylar();
    k->simdiCiz();
    EXPECT_EQ(k->durum()->kusak(), 1);
    EXPECT_EQ(gorunumler.kurulanlar.size(), 2);
}

TEST_F(KabukTest, HataKatmani) {
    auto k = kur(true);
    ASSERT_TRUE(kosulBekle([&] { return yuklendi(0); }));
    auto* d = k->durum()->d();
    struct Durum {
        const char* hata;
        bool cevrimici;
        QString metin;
        bool tarayici;
    };
    // The second row has an empty error text, for which the layer must show the general
    // unreachable message instead of a blank one.
    const Durum durumlar[] = {
        {"Bağlantı reddedildi", true, "Bağlantı reddedildi", true},
        {"", true, MasaustuKabuguDurumu::kUlasilamadi, true},
    };
    for (const auto& c : durumlar) {
        SCOPED_TRACE(c.hata);
        // The failure is reported directly to the view's state, so the second row also checks that
        // a new error replaces the text of a layer already on show.
        d->yuklenemedi(QString::fromUtf8(c.hata));
        olaylar();
        k->simdiCiz();
        EXPECT_EQ(k->durum()->hataKatmaniMetni(), c.metin);
        EXPECT_TRUE(gorunurMu(*k, "masaustu-hata"));
        EXPECT_EQ(dugme(*k, "masaustu-tarayicida-ac") != nullptr, c.tarayici);
    }
    // Uygulama ekranlarına geç düğmesi.
    tikla(dugme(*k, "masaustu-uygulamaya-gec"));
    olaylar();
    k->simdiCiz();
    EXPECT_EQ(k->durum()->mod(), MasaustuGorunumu::uygulama);
    EXPECT_FALSE(gorunurMu(*k, "masaustu-hata"));
}

TEST_F(KabukTest, WebGorunumuBaslamazsaUygulamaEkranlariAcilir) {
    const QString neden = MasaustuMetinleri::webView2Baslatilamadi("root");
    // Must be set before the shell is built, because the fake maker reads it when the view is
    // created.
    gorunumler.kurulamaz = neden;
    auto k = kur(true);
    // The failure arrives on a later turn of the event loop, so the test waits for the flag before
    // forcing a redraw.
    ASSERT_TRUE(kosulBekle([&] { return k->durum()->d()->baslatilamadi(); }));
    k->simdiCiz();
    auto* s = k->durum();
    // Kesintideki gibi: uygulama ekranları, nedeni söyleyen dönüşsüz bant.
    EXPECT_EQ(s->mod(), MasaustuGorunumu::uygulama);
    EXPECT_EQ(s->bantMetni(), MasaustuKabuguDurumu::baslatilamadiBandi(neden));
    EXPECT_FALSE(dugme(*k, "masaustu-webe-don"));
    EXPECT_TRUE(gorunurMu(*k, "yerli"));
    EXPECT_FALSE(gorunurMu(*k, "masaustu-hata"));

    // Web bölümü: hata katmanı nedeni ve yeniden denemeyi gösterir; yeni görünüm de başlamazsa
    // yeniden uygulama ekranlarına geçilir.
    tikla(k->findChild<QToolButton*>("masaustu-gorunum-web"));
    olaylar();
    k->simdiCiz();
    EXPECT_EQ(s->hataKatmaniMetni(), neden);
    EXPECT_TRUE(gorunurMu(*k, "masaustu-hata"));
    tikla(dugme(*k, "masaustu-yeniden-dene"));
    olaylar();
    k->simdiCiz();
    // Retrying replaces the failed view with one of the next generation rather than reusing it.
    EXPECT_EQ(s->kusak(), 1);
    // The redraw is inside the condition because the second failure also arrives later and the
    // mode must be read after it was handled.
    ASSERT_TRUE(kosulBekle([&] {
        k->simdiCiz();
        return s->mod() == MasaustuGorunumu::uygulama;
    }));
    EXPECT_EQ(gorunumler.kurulanlar.size(), 2);

    // Başlayan görünüm bir şey değiştirmez: kullanıcının seçtiği kip kalır.
    gorunumler.kurulamaz.reset();
    tikla(k->findChild<QToolButton*>("masaustu-gorunum-web"));
    olaylar();
    k->simdiCiz();
    tikla(dugme(*k, "masaustu-yeniden-dene"));
    // Index 2 is the third view: two failed attempts come before it, and this one starts because
    // the failure text was cleared.
    ASSERT_TRUE(kosulBekle([&] { return yuklendi(2); }));
    k->simdiCiz();
    EXPECT_EQ(s->mod(), MasaustuGorunumu::web);
    EXPECT_FALSE(s->hataKatmaniMetni());
}

TEST_F(KabukTest, IndirilenDosyaVeIletiler) {
    auto k = kur(true);
    ASSERT_TRUE(kosulBekle([&] { return yuklendi(0); }));
    // This refers to an element of the list, so it is valid only while no further view is built;
    // nothing in this test replaces the view.
    const auto& o = gorunumler.olaylar[0];

    // Dosya yalnız panelin kökeninden verilebilir.
    ASSERT_TRUE(o.dosyaVerebilir);
    EXPECT_TRUE(o.dosyaVerebilir(QUrl(kPanel + "/app/merkez")));
    EXPECT_FALSE(o.dosyaVerebilir(QUrl("https://example.com/app/merkez")));
    EXPECT_FALSE(o.dosyaVerebilir(QUrl("http://demo.lorbek.com.tr/app/merkez")));

    // Kaydedilen dosya: kalıcı bildirim ve "Aç"; belge kendisi, başka tür klasörü açılır.
    struct Durum {
        const char* ad;
        bool kendisi;
    };
    // The upper-case ending shows that letter case does not matter. The .desktop file is not
    // treated as a document, so the action must open its folder, while the other two open
    // themselves.
    for (const Durum c :
         {Durum{"rapor.PDF", true}, Durum{"kisayol.desktop", false}, Durum{"tablo.xlsx", true}}) {
        SCOPED_TRACE(c.ad);
        // Emptied on each pass, otherwise the wait below would be satisfied by the previous file.
        acilanlar.dosyalar.clear();
        o.indirildi({QString::fromLatin1(c.ad), std::nullopt, "x"});
        ASSERT_TRUE(kosulBekle([&] { return k->bildirim()->isVisible(); }));
        EXPECT_EQ(k->bildirim()->objectName(), "masaustu-indirildi");
        EXPECT_EQ(k->bildirim()->metin(), MasaustuMetinleri::indirildi(c.ad));
        tikla(k->bildirim()->eylemDugmesi());
        ASSERT_TRUE(kosulBekle([&] { return !acilanlar.dosyalar.isEmpty(); }));
        const QString yol = klasor.path() + "/" + c.ad;
        EXPECT_EQ(acilanlar.dosyalar, QStringList{c.kendisi ? yol : klasor.path()});
        // Pressing the action also closes the notification. In these tests the shell's waits never
        // finish, so it cannot have timed out.
        EXPECT_FALSE(k->bildirim()->isVisible());
    }

    // Kaydedilemeyen ve sayfanın bildirdiği başarısız indirme; iki ileti: ikincisi yerini alır.
    kaydetmeHatasi = true;
    o.indirildi({"a.pdf", std::nullopt, "x"});
    ASSERT_TRUE(kosulBekle([&] { return k->bildirim()->isVisible(); }));
    EXPECT_EQ(k->bildirim()->metin(), MasaustuKabuguDurumu::kIndirilemedi);
    EXPECT_EQ(k->bildirim()->objectName(), "masaustu-bildirim");
    // The shell's own messages do not queue: the second replaces the first at once, and a single
    // close leaves nothing visible.
    k->durum()->ileti("birinci");
    k->durum()->ileti("ikinci");
    EXPECT_EQ(k->bildirim()->metin(), "ikinci");
    k->bildirim()->kapat();
    EXPECT_FALSE(k->bildirim()->isVisible());

    // Sayfadaki etkinlik kilit kapısına gider.
    int etkinlik = 0;
    // The lock state is put in place after the shell and its view exist, so it has to be looked up
    // when activity is reported, not when the view is built.
    auto* kilit = kapsamKoy(k.get(), new KilitDurumu);
    kilit->setEtkinlik([&] { ++etkinlik; });
    o.etkinlik();
    EXPECT_EQ(etkinlik, 1);

    // Sesli asistan düğmesi uygulama ekranlarına geçirir.
    tikla(k->findChild<QToolButton*>("masaustu-Sesli asistan"));
    EXPECT_EQ(k->durum()->mod(), MasaustuGorunumu::uygulama);
}

// --- seçiciler ------------------------------------------------------------------------------

TEST(MasaustuAlanSecici, FirmasizBosTekFirmadaSeciciVeFirmaDegisimi) {
    {
        KurulumOrtami o;
        o.ac();
        // Without a paired firm there is nothing to choose, so no selector is built and the widget
        // is limited to 0 x 0, taking no room in the bar.
        MasaustuAlanSecici s(o.kurulum, {}, {}, {}, std::nullopt);
        EXPECT_FALSE(s.secici());
        EXPECT_EQ(s.maximumSize(), QSize(0, 0));
    }
    KurulumOrtami o;
    o.eslenmisKayit({1, 2}, 1);
    o.ac();
    QWidget ev;
    // The notification area shares the selector's parent, and the messages sent through the
    // selector are checked on it below.
    auto* bildirim = new MasaustuBildirimi(&ev);
    auto* s = new MasaustuAlanSecici(o.kurulum, {}, {}, {}, std::nullopt, &ev);
    ev.resize(1000, 600);
    etkinlestir(&ev);
    ASSERT_TRUE(s->secici());
    EXPECT_EQ(s->objectName(), "masaustu-alan-secici");

    // Etkin firma seçilirse bir şey olmaz; başkası seçilince ona geçilir, ileti yok.
    gorevBekle(s->sec(1));
    // No switch may be under way after choosing the active firm; this tells doing nothing apart
    // from switching to the same firm again.
    EXPECT_FALSE(o.kurulum->surenDegisim());
    gorevBekle(s->sec(2));
    EXPECT_EQ(o.kurulum->etkinFirmaId(), 2);
    EXPECT_FALSE(bildirim->isVisible());

    // Seçicinin iletileri sırayla gösterilir: eklenemeyen firma öncekinin arkasına girer.
    s->ileti("birinci");
    // Every device request now fails with this message, and adding a firm must show the server's
    // text unchanged.
    o.servis.herZaman("/api/v1/devices/.*", Yanit::hata(422, "gecersiz", "Firma bulunamadı."));
    gorevBekle(s->ekle(99));
    EXPECT_EQ(bildirim->metin(), "birinci");
    // Unlike the shell's messages, these wait their turn: "birinci" stays on show with one
    // waiting, and closing it brings up the error and takes the count back to 0.
    EXPECT_EQ(bildirim->bekleyen(), 1);
    bildirim->kapat();
    EXPECT_EQ(bildirim->metin(), "Firma bulunamadı.");
    EXPECT_EQ(bildirim->bekleyen(), 0);
}

TEST(MasaustuSakinSecici, SitelerHesaplarVeSecim) {
    SahteServis servis;
    SakinUclari uclar{servis};
    auto platform = std::make_shared<SahteGuvenliDepo>();
    AnahtarDeposu depo{platform, QStringLiteral("h1:")};
    SakinApi api{httpIstemcisiAc(), QUrl(servis.adres(QStringLiteral("localhost")))};
    // The key is the store's prefix "h1:" followed by the entry name. It is written before the
    // session opens, so that opening finds a token.
    platform->veri.insert("h1:sakin_belirtec", uclar.belirtecVer());
    uclar.setFirmalar(SiraliJson::parse(R"([{"id":4,"slug":"a","name":"A Blok"},
                                            {"id":9,"slug":"b","name":"B Blok"}])"));
    auto oturum = std::make_shared<SakinOturumu>(servis.adres(), api, depo);

    QList<qint64> secilen;
    int ekleme = 0;
    // One account without a name and one with, to cover both the substitute label and the
    // account's own name.
    Hesap adsiz;
    adsiz.id = 0;
    Hesap adli;
    adli.id = 3;
    adli.ad = QStringLiteral("Dükkan");
    MasaustuSakinSecici s(
        oturum, {adsiz, adli}, [&](qint64 id) { secilen << id; }, [&] { ++ekleme; });
    using Oge = MasaustuSakinSecici::Oge;
    // Oturum açılmadan: site yok, yüz "Lorbek".
    EXPECT_EQ(s.ad(), "Lorbek");
    EXPECT_EQ(s.dugme()->objectName(), "masaustu-sakin-secici");
    EXPECT_EQ(s.dugme()->toolTip(), "Site ve hesap seç");
    // Sites and accounts share one list, so accounts use negative numbers: -2 minus the account
    // id. Account 0 becomes -2 and account 3 becomes -5, while -1 is kept for adding an account
    // and so never collides with them.
    EXPECT_EQ(s.ogeler(), (QList<Oge>{{"Eşlenmemiş hesap", -2, std::nullopt},
                                      {"Dükkan", -5, std::nullopt},
                                      {"Başka hesap ekle", -1, std::nullopt}}));

    bekle(oturum->ac());
    olaylar();
    EXPECT_EQ(s.ad(), "A Blok");
    // Once the session is open, the sites come before the accounts, and the first one is marked as
    // selected.
    EXPECT_EQ(s.ogeler().mid(0, 2), (QList<Oge>{{"A Blok", 4, true}, {"B Blok", 9, false}}));
    s.secimiUygula(9);
    EXPECT_EQ(oturum->seciliFirma()->id, 9);
    s.secimiUygula(-2);
    s.secimiUygula(-5);
    s.secimiUygula(-1);
    // The numbers are turned back before the callback runs: -2 gives account 0 and -5 gives
    // account 3. Neither the site 9 nor the -1 entry reaches this list.
    EXPECT_EQ(secilen, (QList<qint64>{0, 3}));
    EXPECT_EQ(ekleme, 1);
    oturum.reset();
    servis.serbestBirak();
}
