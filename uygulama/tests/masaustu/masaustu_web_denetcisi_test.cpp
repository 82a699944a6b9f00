/*
 * Drives a MasaustuWebDenetcisi through view binding, page loads, sign-in, timeouts and detaching
 * against fakes. The fixture joins the controller to a source that records openings, a view that
 * records loaded addresses, a browser callback that records external ones, and one virtual clock.
 * Tests play the view's part by calling yuklendi, yuklenemedi and gezinme themselves, then compare
 * those records with the controller's state. Work that the controller starts has to be run by
 * moving the clock or awaited with gorevBekle, so one of these comes between an action such as
 * bagla and the checks on its effects.
 */
#include <gtest/gtest.h>

#include "gorev_bekle.h"
#include "masaustu/masaustu_web_denetcisi.h"
#include "masaustu_destek.h"
#include "sanal_zaman.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// The path is joined to kPanel as plain text, so callers give yol with its leading slash.
QUrl panel(const QString& yol) {
    return QUrl(kPanel + yol);
}

// Some tests call SetUp and TearDown by hand for each table row. SetUp builds a new controller on
// whatever kaynak holds at that moment, but leaves the view, the browser list and the counters as
// they are, so such loops replace or clear what the next row must not inherit.
class DenetciTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The source waits on the same virtual clock as the controller, so a gecikme of 5s passes
        // through ilerlet and costs no real time.
        kaynak->bekle = zaman->bekle();
        d = std::make_unique<MasaustuWebDenetcisi>(kaynak);
        d->setSaat(zaman->saat());
        d->setZamanlayici(zaman->zamanlayici());
        // The address is recorded before the failure is thrown, so a failing call still counts in
        // tarayici. Because this is a coroutine, the exception stays in the task and surfaces
        // where the task is awaited.
        d->setUrlAcici([this](QUrl u) -> QCoro::Task<bool> {
            tarayici << u;
            if (tarayiciHatasi) throw DurumHatasi(QStringLiteral("açıcı bozuk"));
            co_return tarayiciYaniti;
        });
        // The connection ends with the controller that sends the signal, so rebuilding d does not
        // count notifications twice. The counter itself is not reset, which is why later tests
        // compare it with a saved value.
        QObject::connect(d.get(), &Gozlenebilir::degisti, [this] { ++bildirim; });
    }
    void TearDown() override {
        // The controller goes first, so whatever hepsiniBitir still runs in virtual time no longer
        // finds a live one.
        d.reset();
        zaman->hepsiniBitir();
    }

    // Görünüm bağlanır; panel ilk kez açılır ve sayfası yüklenir.
    void panelAcik(const QString& yol = QStringLiteral("/app/merkez")) {
        // The order follows a real start: set-up is announced, the view is bound, the opening
        // runs, and then the page is reported as loaded. This leaves one entry in kaynak->acmalar,
        // so the next opening in a test is number 2 and loads tek-2.
        d->kuruluyor();
        d->bagla(&gorunum);
        akit();
        d->yuklendi(panel(yol));
    }
    // Moving the clock by zero runs what is already due without using up any timeout; after it,
    // 44s plus 1s still makes exactly 45s.
    void akit() { zaman->ilerlet(0ms); }

    std::shared_ptr<SanalZaman> zaman = SanalZaman::yeni();
    std::shared_ptr<SahteKaynak> kaynak = std::make_shared<SahteKaynak>();
    std::unique_ptr<MasaustuWebDenetcisi> d;
    SahteGorunum gorunum;
    QList<QUrl> tarayici;
    bool tarayiciYaniti = true;
    bool tarayiciHatasi = false;
    int bildirim = 0;
};

TEST_F(DenetciTest, GorunumBaglanincaPanelGirisleAcilirVeSayfaFirmayiBildirir) {
    // Announcing the set-up already counts as loading, before a view exists, but it must stay
    // silent; the counter is checked before bagla for that reason.
    d->kuruluyor();
    EXPECT_TRUE(d->yukleniyor());
    EXPECT_EQ(bildirim, 0);  // kurulurken bildirilmez
    d->bagla(&gorunum);
    akit();
    ASSERT_EQ(kaynak->acmalar.size(), 1);
    // The first opening names neither firm nor page, because no panel page has been seen yet; the
    // firm is learnt later from the address passed to yuklendi.
    EXPECT_EQ(kaynak->acmalar[0].slug, std::nullopt);
    EXPECT_EQ(kaynak->acmalar[0].yol, "");
    EXPECT_EQ(gorunum.yuklenenler, QList<QUrl>{panel("/web-giris/tek-1")});
    EXPECT_TRUE(d->acildi());
    EXPECT_EQ(d->sonAcma(), zaman->simdi());
    // The source has answered, but loading goes on until the view reports the page, so the two
    // ends are checked apart.
    EXPECT_TRUE(d->yukleniyor());
    EXPECT_FALSE(d->girisGerekli());

    d->yuklendi(panel("/app/merkez/satislar"));
    EXPECT_FALSE(d->yukleniyor());
    EXPECT_EQ(d->hataMetni(), std::nullopt);
    EXPECT_EQ(d->sonPanelAdresi(), panel("/app/merkez/satislar"));
    EXPECT_EQ(kaynak->gorulenler, QStringList{"merkez"});
    // Yükleme bitti: 45 sn sınırı işlemez.
    zaman->ilerlet(60s);
    EXPECT_EQ(d->hataMetni(), std::nullopt);

    // Başka bir firmanın panel sayfası: son panel sayfası ona geçer, kaynak yeni firmayı öğrenir.
    d->yuklendi(panel("/app/sube-2/cari/5"));
    EXPECT_EQ(d->sonPanelAdresi(), panel("/app/sube-2/cari/5"));
    EXPECT_EQ(kaynak->gorulenler, (QStringList{"merkez", "sube-2"}));
    // Panel dışı bir sayfa son panel sayfasını değiştirmez.
    d->yuklendi(QUrl("https://lorbek.com.tr/yardim"));
    EXPECT_EQ(d->sonYuklenen(), QUrl("https://lorbek.com.tr/yardim"));
    EXPECT_EQ(d->sonPanelAdresi(), panel("/app/sube-2/cari/5"));
}

TEST_F(DenetciTest, AcmaSonucunaGoreGirisBandiVeHata) {
    struct Durum {
        SahteKaynak::Yanit yanit;
        WebAcmaSonucu sonuc;
        bool girisGerekli;
        bool yukleniyor;
        std::optional<QString> hata;
    };
    using Y = SahteKaynak::Yanit;
    // Columns are the source's answer, the result of ac, the sign-in band, the loading flag and
    // the error text. The error is an empty string for a failed opening, not nullopt: the failure
    // is known but has no detail to show.
    const Durum durumlar[] = {
        {Y::girisli, WebAcmaSonucu::girisli, false, true, std::nullopt},
        {Y::duz, WebAcmaSonucu::girisGerekebilir, true, true, std::nullopt},
        {Y::acilamadi, WebAcmaSonucu::acilamadi, false, false, QString()},
        // Kaynağın hatası açılamadı sayılır.
        {Y::hata, WebAcmaSonucu::acilamadi, false, false, QString()},
    };
    for (const auto& dr : durumlar) {
        SCOPED_TRACE(int(dr.yanit));
        // gtest has already run SetUp once; this call replaces that controller with a fresh one
        // for the row. After the last row gtest runs TearDown again, which finds d empty, and
        // resetting an empty pointer does nothing.
        SetUp();
        kaynak->yanit = dr.yanit;
        d->bagla(&gorunum);
        const auto sonuc = gorevBekle(d->ac());
        EXPECT_EQ(sonuc, dr.sonuc);
        EXPECT_EQ(d->girisGerekli(), dr.girisGerekli);
        EXPECT_EQ(d->yukleniyor(), dr.yukleniyor);
        EXPECT_EQ(d->hataMetni(), dr.hata);
        // Düz adresin bandı bir firma sayfası yüklenince kalkar.
        d->yuklendi(panel("/app/merkez"));
        EXPECT_FALSE(d->girisGerekli());
        TearDown();
        // A new source drops the recorded openings and the yanit set for this row, and the next
        // SetUp hands it to the next controller.
        kaynak = std::make_shared<SahteKaynak>();
    }
}

TEST_F(DenetciTest, SureSinirlari) {
    // Yükleme 45 sn içinde bitmezse zaman aşımı metni; 44 sn'de henüz değil.
    d->bagla(&gorunum);
    akit();
    // The two sides of the limit are checked with 44s and then 1s more, so a limit shorter or
    // longer than 45s fails one of them.
    zaman->ilerlet(44s);
    EXPECT_TRUE(d->yukleniyor());
    EXPECT_EQ(d->hataMetni(), std::nullopt);
    zaman->ilerlet(1s);
    EXPECT_FALSE(d->yukleniyor());
    EXPECT_EQ(d->hataMetni(), MasaustuWebDenetcisi::kZamanindaYuklenmedi);
    // Yeniden açma hatayı temizler ve süreyi baştan başlatır.
    gorevBekle(d->yenidenDene());
    EXPECT_EQ(d->hataMetni(), std::nullopt);
    // The failure comes 30s into the second load and the clock then runs to 90s, well past that
    // load's limit. If the failure did not end the wait, the timeout text would replace the
    // network message.
    zaman->ilerlet(30s);
    d->yuklenemedi(QStringLiteral("Ağ bağlantısı kesildi."));
    EXPECT_EQ(d->hataMetni(), "Ağ bağlantısı kesildi.");
    zaman->ilerlet(60s);
    EXPECT_EQ(d->hataMetni(), "Ağ bağlantısı kesildi.");

    // Görünüm 15 sn içinde bağlanmazsa başlatılamadı.
    d->ayril();
    d->kuruluyor();
    // The start limit is checked like the load limit: 14s is still waiting, and one more second
    // reaches 15s.
    zaman->ilerlet(14s);
    EXPECT_FALSE(d->baslatilamadi());
    zaman->ilerlet(1s);
    EXPECT_TRUE(d->baslatilamadi());
    EXPECT_FALSE(d->yukleniyor());
    EXPECT_EQ(d->hataMetni(), MasaustuWebDenetcisi::kGorunumBaslatilamadi);
    // Hata metni dururken yeniden kurulum yükleniyor demez; geç gelen görünüm hatayı kaldırır.
    d->kuruluyor();
    // The flag for a failed start is cleared by the new set-up while the error text stays, so the
    // screen does not swap a message for a spinner until a view really arrives.
    EXPECT_FALSE(d->yukleniyor());
    EXPECT_FALSE(d->baslatilamadi());
    d->bagla(&gorunum);
    EXPECT_FALSE(d->baslatilamadi());
    EXPECT_EQ(d->hataMetni(), std::nullopt);

    // Görünüm bağlandıktan sonra başlama süresi ve geç başlama hatası bir şey yapmaz.
    d->ayril();
    d->kuruluyor();
    d->bagla(&gorunum);
    akit();
    // 20s passes the 15s start limit but not the 45s load limit, so an error here could come only
    // from a start timer that bagla failed to stop.
    zaman->ilerlet(20s);
    d->kurulamadiBildir(QStringLiteral("geç"));
    EXPECT_FALSE(d->baslatilamadi());
    EXPECT_NE(d->hataMetni(), "geç");

    // Bağlanmamış görünümün bildirdiği başlama hatası olduğu gibi gösterilir.
    d->ayril();
    d->kuruluyor();
    d->kurulamadiBildir(QStringLiteral("Web görünümü (WebView2) başlatılamadı."));
    EXPECT_TRUE(d->baslatilamadi());
    EXPECT_EQ(d->hataMetni(), "Web görünümü (WebView2) başlatılamadı.");
}

TEST_F(DenetciTest, GirisSayfasindaYenidenGiris) {
    struct Durum {
        const char* ad;
        std::chrono::seconds sonra;
        bool cevrimici;
        bool cikisGoruldu;
        bool anaCerceve;
        bool yenidenGiris;
    };
    // Time counts from the opening made in panelAcik. At 120s or later a login page is taken as an
    // ended session and answered with a new opening; at 119s it is let through, which keeps a
    // sign-in that has just failed from looping. Being offline, having seen the logout page, or a
    // login page in a sub-frame also leaves it alone, even at 300s.
    const Durum durumlar[] = {
        {"121 sn sonra", 121s, true, false, true, true},
        {"tam 120 sn sonra", 120s, true, false, true, true},
        {"119 sn sonra", 119s, true, false, true, false},
        {"çevrimdışı", 300s, false, false, true, false},
        {"çıkış sayfasından sonra", 300s, true, true, true, false},
        {"alt çerçevede", 300s, true, false, false, false},
    };
    // Alt çerçevenin giriş sayfası ana çerçeveye yüklenmez; ötekilerde giriş sayfası ekranda
    // kalır.
    for (const auto& dr : durumlar) {
        SCOPED_TRACE(dr.ad);
        SetUp();
        panelAcik(QStringLiteral("/app/merkez/satislar/12"));
        kaynak->cevrimici_ = dr.cevrimici;
        zaman->ilerlet(dr.sonra);
        if (dr.cikisGoruldu) {
            // The logout page itself must be allowed, or the user could not leave; passing through
            // it is what sets cikisYapildi.
            EXPECT_EQ(d->gezinme(panel("/app/logout")), GezinmeKarari::izin);
            EXPECT_TRUE(d->cikisYapildi());
        }
        const QUrl giris = panel("/app/login");
        // The decision is returned at once, while the opening it starts is checked after akit has
        // run it.
        const auto karar = d->gezinme(giris, dr.anaCerceve);
        akit();
        EXPECT_EQ(d->cikisYapildi(), dr.cikisGoruldu);
        if (dr.yenidenGiris) {
            EXPECT_EQ(karar, GezinmeKarari::engelle);
            ASSERT_EQ(kaynak->acmalar.size(), 2);
            // Firm and page are taken from the last panel address, /app/merkez/satislar/12, so the
            // user comes back to the same record after the new sign-in.
            EXPECT_EQ(kaynak->acmalar[1].slug, "merkez");
            EXPECT_EQ(kaynak->acmalar[1].yol, "satislar/12");
            EXPECT_EQ(gorunum.yuklenenler.last(), panel("/web-giris/tek-2"));
        } else {
            EXPECT_EQ(karar, GezinmeKarari::izin);
            EXPECT_EQ(kaynak->acmalar.size(), 1);
        }
        if (!dr.yenidenGiris && dr.anaCerceve) {
            // Giriş sayfası ekranda kalır; yenile düğmesi yeni bir tek kullanımlık giriş açar.
            d->yuklendi(giris);
            akit();
            EXPECT_EQ(kaynak->acmalar.size(), 1);
            gorevBekle(d->yenile());
            // An explicit refresh ignores the conditions that held back the automatic sign-in, so
            // it opens again even in the offline and signed-out rows. The view's own reload would
            // merely show the login page again.
            EXPECT_EQ(kaynak->acmalar.size(), 2);
            EXPECT_EQ(gorunum.yenileme, 0);
        }
        TearDown();
        // The view belongs to the fixture and outlives each row, so its records are cleared by
        // hand.
        gorunum.yuklenenler.clear();
        gorunum.yenileme = 0;
        kaynak = std::make_shared<SahteKaynak>();
    }
}

TEST_F(DenetciTest, GirisSayfasiYuklenincedeYenidenGirisVeYenilemeGorunumde) {
    panelAcik();
    zaman->ilerlet(200s);
    // Giriş sayfasına yönlendirme gezinme sormadan yüklendiyse de yeniden giriş başlar.
    d->yuklendi(panel("/app/login/"));
    akit();
    ASSERT_EQ(kaynak->acmalar.size(), 2);
    EXPECT_EQ(kaynak->acmalar[1].slug, "merkez");
    // Yenileme giriş sayfası dışında görünümü yeniler.
    d->yuklendi(panel("/app/merkez"));
    gorevBekle(d->yenile());
    EXPECT_EQ(gorunum.yenileme, 1);
    EXPECT_EQ(kaynak->acmalar.size(), 2);
}

TEST_F(DenetciTest, GorunumBaglanmadanYuklemeBekler) {
    // Without a view the call still returns true, because the address is accepted and kept. There
    // is one waiting place, so /b replaces /a.
    EXPECT_TRUE(gorevBekle(d->yukle(panel("/app/merkez/a"))));
    EXPECT_TRUE(gorevBekle(d->yukle(panel("/app/merkez/b"))));
    EXPECT_TRUE(d->yukleniyor());
    EXPECT_EQ(d->bekleyenAdres(), panel("/app/merkez/b"));
    d->bagla(&gorunum);
    akit();
    // Yalnız sonraki adres yüklenir; panel açılmış sayıldığından ayrıca açma yapılmaz.
    EXPECT_EQ(gorunum.yuklenenler, QList<QUrl>{panel("/app/merkez/b")});
    EXPECT_EQ(d->bekleyenAdres(), std::nullopt);
    EXPECT_TRUE(kaynak->acmalar.isEmpty());

    // Bağlı görünümde doğrudan yüklenir; engellenen adres yüklenmez, dış adres tarayıcıya gider.
    EXPECT_TRUE(gorevBekle(d->yukle(panel("/app/merkez/c"))));
    EXPECT_EQ(gorunum.yuklenenler.last(), panel("/app/merkez/c"));
    EXPECT_FALSE(gorevBekle(d->yukle(QUrl("javascript:alert(1)"))));
    EXPECT_FALSE(gorevBekle(d->yukle(QUrl("file:///etc/passwd"))));
    tarayiciYaniti = false;
    EXPECT_FALSE(gorevBekle(d->yukle(QUrl("https://example.com/"))));
    tarayiciYaniti = true;
    EXPECT_TRUE(gorevBekle(d->yukle(QUrl("https://example.com/"))));
    tarayiciHatasi = true;
    EXPECT_FALSE(gorevBekle(d->yukle(QUrl("https://example.com/"))));
    // Three external calls reached the browser callback, including the refused and the failing
    // one; the javascript and file addresses never got that far. The view holds /b and /c.
    EXPECT_EQ(tarayici.size(), 3);
    EXPECT_EQ(gorunum.yuklenenler.size(), 2);
}

TEST_F(DenetciTest, AcmadaDisAdresTarayicidaAcilirYuklemeSuresiDolar) {
    kaynak->adres = QUrl("https://giris.baska.com.tr/tek");
    d->bagla(&gorunum);
    akit();
    EXPECT_EQ(tarayici, QList<QUrl>{QUrl("https://giris.baska.com.tr/tek")});
    EXPECT_TRUE(gorunum.yuklenenler.isEmpty());
    // The view was given nothing to load, so no page report can end the loading state; the 45s
    // limit ends it instead.
    EXPECT_TRUE(d->yukleniyor());
    zaman->ilerlet(45s);
    EXPECT_EQ(d->hataMetni(), MasaustuWebDenetcisi::kZamanindaYuklenmedi);

    // Sonuç açıcının yanıtına uyar.
    tarayiciYaniti = false;
    EXPECT_EQ(gorevBekle(d->ac()), WebAcmaSonucu::acilamadi);
    tarayiciYaniti = true;
    EXPECT_EQ(gorevBekle(d->ac()), WebAcmaSonucu::girisli);
}

TEST_F(DenetciTest, AlanYoksaHerKararEngelle) {
    kaynak->alan_.reset();
    d->bagla(&gorunum);
    akit();
    for (const char* adres : {"https://demo.lorbek.com.tr/app/x", "https://example.com/",
                              "mailto:a@b.c", "about:blank"}) {
        // With no panel origin there is nothing to compare an address with, so even about:blank
        // and mailto, allowed or sent to the browser elsewhere, are blocked.
        EXPECT_EQ(d->gezinme(QUrl(adres)), GezinmeKarari::engelle) << adres;
    }
    EXPECT_FALSE(gorevBekle(d->yukle(panel("/app/x"))));
    // Açma yine de kaynağa sorulur.
    EXPECT_EQ(kaynak->acmalar.size(), 1);
    EXPECT_TRUE(tarayici.isEmpty());
}

TEST_F(DenetciTest, GezinmeVeYeniPencere) {
    panelAcik();
    // The tek-1 load from panelAcik is removed so that the later comparison sees only what
    // yeniPencere caused.
    gorunum.yuklenenler.clear();
    EXPECT_EQ(d->gezinme(panel("/app/merkez/x")), GezinmeKarari::izin);
    EXPECT_EQ(d->gezinme(QUrl("https://example.com/a")), GezinmeKarari::disTarayici);
    EXPECT_EQ(d->gezinme(QUrl("https://example.com/b"), false), GezinmeKarari::izin);
    EXPECT_EQ(d->gezinme(QUrl("javascript:void(0)")), GezinmeKarari::engelle);
    // Açıcının hatası raporlanır; karar yine dış tarayıcı.
    tarayiciHatasi = true;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(d->gezinme(QUrl("https://example.com/c")), GezinmeKarari::disTarayici);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "lorbek: dış tarayıcı: beklenmeyen hata: açıcı bozuk\n");
    tarayiciHatasi = false;
    // /b is absent because a foreign site inside a sub-frame stays in the page; /c is present
    // because the callback records before it throws.
    EXPECT_EQ(tarayici,
              (QList<QUrl>{QUrl("https://example.com/a"), QUrl("https://example.com/c")}));

    // Yeni pencere: izinli adres aynı görünümde, dış adres tarayıcıda, engelli hiçbir yerde.
    d->yeniPencere(panel("/app/merkez/rapor"));
    d->yeniPencere(QUrl("https://example.com/d"));
    d->yeniPencere(QUrl("file:///tmp/x"));
    akit();
    EXPECT_EQ(gorunum.yuklenenler, QList<QUrl>{panel("/app/merkez/rapor")});
    EXPECT_EQ(tarayici.last(), QUrl("https://example.com/d"));
    EXPECT_EQ(tarayici.size(), 3);
}

TEST_F(DenetciTest, FirmaDegisimi) {
    // Panel hiç açılmadıysa ya da firma yoksa bir şey olmaz.
    d->firmaDegisti(QStringLiteral("sube-2"));
    EXPECT_TRUE(kaynak->acmalar.isEmpty());
    panelAcik(QStringLiteral("/app/merkez/satislar"));
    d->firmaDegisti(std::nullopt);
    // Naming the firm that is already open must not reload the panel, or the user would lose the
    // page they are on.
    d->firmaDegisti(QStringLiteral("merkez"));
    akit();
    EXPECT_EQ(kaynak->acmalar.size(), 1);
    d->firmaDegisti(QStringLiteral("sube-2"));
    akit();
    ASSERT_EQ(kaynak->acmalar.size(), 2);
    EXPECT_EQ(kaynak->acmalar[1].slug, "sube-2");
    // The page path is dropped on a change of firm: satislar belonged to merkez, and the new firm
    // starts at its own front page.
    EXPECT_EQ(kaynak->acmalar[1].yol, "");
}

TEST_F(DenetciTest, SonAcmaGecerliEskiAcmaSayfasiniYuklemez) {
    d->bagla(&gorunum);
    akit();
    gorunum.yuklenenler.clear();
    // Yavaş bir açma sürerken kullanıcı firma değiştirir; eski açmanın yanıtı sonra gelir.
    kaynak->gecikme = 5s;
    // On a clock starting here, the old opening (tek-2) answers at 5s; the new one (tek-3) starts
    // at 1s and answers at 2s. The later request wins although the earlier one answers last.
    auto eski = sonucuBaslat(d->ac(QStringLiteral("merkez")));
    zaman->ilerlet(1s);
    kaynak->gecikme = 1s;
    auto yeni = sonucuBaslat(d->ac(QStringLiteral("sube-2")));
    zaman->ilerlet(1s);
    ASSERT_TRUE(yeni->bitti);
    EXPECT_EQ(gorunum.yuklenenler, QList<QUrl>{panel("/web-giris/tek-3")});
    d->yuklendi(panel("/app/sube-2"));
    // The clock reaches 7s, past the old answer. Its task completes, but it must neither load
    // tek-2 nor bring back the loading state that yuklendi ended.
    zaman->ilerlet(5s);
    ASSERT_TRUE(eski->bitti);
    EXPECT_EQ(gorunum.yuklenenler, QList<QUrl>{panel("/web-giris/tek-3")});
    EXPECT_FALSE(d->yukleniyor());
    EXPECT_EQ(d->hataMetni(), std::nullopt);

    // Ayrılma da süren açmayı geçersiz kılar: eski kimliğin girişi yeni görünüme düşmez.
    kaynak->gecikme = 5s;
    auto ayrilan = sonucuBaslat(d->ac());
    d->ayril();
    zaman->ilerlet(5s);
    ASSERT_TRUE(ayrilan->bitti);
    EXPECT_EQ(d->bekleyenAdres(), std::nullopt);
    EXPECT_FALSE(d->acildi());
    SahteGorunum yeniGorunum;
    kaynak->gecikme = 0s;
    d->bagla(&yeniGorunum);
    akit();
    // tek-4 belonged to the opening cut off by ayril, so the new view gets tek-5 from a fresh
    // opening instead of a leftover sign-in.
    EXPECT_EQ(yeniGorunum.yuklenenler, QList<QUrl>{panel("/web-giris/tek-5")});
}

TEST_F(DenetciTest, YeniGorunumSonPanelSayfasiniYenidenAcar) {
    panelAcik(QStringLiteral("/app/merkez/cari/5"));
    // Görünüm kaldırılıp yeniden kuruldu (denetçi ayrılmadı): boş panel kalmaz.
    SahteGorunum yeni;
    zaman->ilerlet(10s);
    // Binding another view without ayril keeps the last panel address, and the controller uses it
    // to open cari/5 again in the empty view.
    d->bagla(&yeni);
    akit();
    ASSERT_EQ(kaynak->acmalar.size(), 2);
    EXPECT_EQ(kaynak->acmalar[1].slug, "merkez");
    EXPECT_EQ(kaynak->acmalar[1].yol, "cari/5");
    EXPECT_EQ(yeni.yuklenenler, QList<QUrl>{panel("/web-giris/tek-2")});

    // Açma sürerken bağlanan görünüm ikinci bir açma başlatmaz.
    kaynak->gecikme = 2s;
    auto suren = sonucuBaslat(d->ac());
    SahteGorunum ucuncu;
    d->bagla(&ucuncu);
    zaman->ilerlet(2s);
    EXPECT_EQ(kaynak->acmalar.size(), 3);
    // The answer goes to the view bound when it arrives, not to the one bound when ac was called.
    EXPECT_EQ(ucuncu.yuklenenler, QList<QUrl>{panel("/web-giris/tek-3")});
}

TEST_F(DenetciTest, TarayicidaAcDurumuDegistirmez) {
    panelAcik(QStringLiteral("/app/merkez/rapor"));
    // Opening in the browser makes its own request to the source (tek-2) but must not touch the
    // panel's loading state or notify, so the counter is compared with this value.
    const int once = bildirim;
    EXPECT_EQ(gorevBekle(d->tarayicidaAc()), WebAcmaSonucu::girisli);
    EXPECT_EQ(tarayici, QList<QUrl>{panel("/web-giris/tek-2")});
    EXPECT_EQ(kaynak->acmalar.last().slug, "merkez");
    EXPECT_EQ(kaynak->acmalar.last().yol, "rapor");
    EXPECT_EQ(bildirim, once);
    EXPECT_FALSE(d->yukleniyor());
    kaynak->yanit = SahteKaynak::Yanit::hata;
    EXPECT_EQ(gorevBekle(d->tarayicidaAc()), WebAcmaSonucu::acilamadi);
}

TEST_F(DenetciTest, AyrilmaVeKapatma) {
    panelAcik();
    d->yuklenemedi(QStringLiteral("x"));
    kaynak->yanit = SahteKaynak::Yanit::duz;
    // The plain-address answer sets the sign-in band, the one flag checked below that has to
    // survive ayril.
    gorevBekle(d->ac());
    EXPECT_TRUE(d->girisGerekli());
    const int once = bildirim;
    d->ayril();
    EXPECT_EQ(bildirim, once);  // ayrılma bildirmez
    EXPECT_EQ(d->gorunum(), nullptr);
    EXPECT_FALSE(d->acildi());
    EXPECT_FALSE(d->yukleniyor());
    EXPECT_EQ(d->hataMetni(), std::nullopt);
    EXPECT_EQ(d->sonAcma(), std::nullopt);
    EXPECT_EQ(d->sonPanelAdresi(), std::nullopt);
    EXPECT_TRUE(d->girisGerekli());  // giriş bandı bayrağı kalır

    // Kapatılan denetçi zamanlayıcılarla uyanmaz, bildirmez.
    d->kuruluyor();
    d->kapat();
    // 60s passes both the 15s and the 45s limit, so a timer left running after kapat would show up
    // here as a flag or a notification.
    zaman->ilerlet(60s);
    EXPECT_FALSE(d->baslatilamadi());
    EXPECT_EQ(bildirim, once);

    // Yok olan görünüme yükleme yapılmaz: adres bekler.
    auto gecici = std::make_unique<SahteGorunum>();
    MasaustuWebDenetcisi ikinci(kaynak);
    ikinci.setZamanlayici(zaman->zamanlayici());
    ikinci.setSaat(zaman->saat());
    ikinci.bagla(gecici.get());
    akit();
    // The view is destroyed without ayril being called. The controller has to notice this and hold
    // the address for a later view instead of using the dead pointer.
    gecici.reset();
    EXPECT_TRUE(gorevBekle(ikinci.yukle(panel("/app/merkez/z"))));
    EXPECT_EQ(ikinci.bekleyenAdres(), panel("/app/merkez/z"));
    ikinci.kapat();
}

}  // namespace
