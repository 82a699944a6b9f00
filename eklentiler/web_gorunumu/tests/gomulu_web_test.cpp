// Uygulamanın gömülü web görünümü ve web denetçisi, gerçek Qt WebEngine görünümüyle, yerel
// döngüdeki bir HTTP sunucusunun sayfalarına karşı. Panel "app.panel.localhost" kökenindedir;
// "panel.localhost" kök sitesindeki yardım sayfası ana çerçevede açılabilen başka bir kökendir.

#include <gtest/gtest.h>

#include <QStandardPaths>

#include "eklenti_kaydedici.h"
#include "gorev_bekle.h"
#include "kanallar/url_acici_kanali.h"
#include "kosul_bekle.h"
#include "masaustu/in_app_web_gorunumu.h"
#include "masaustu/masaustu_web_denetcisi.h"
#include "masaustu/masaustu_web_hazirligi.h"
#include "masaustu/web_betigi.h"
#include "qt_web_gorunumu_kanali.h"
#include "sahte_servis.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Limit for waits on something expected to happen. The wait for something that must not happen
// uses a far smaller one, since it runs to its end every time.
constexpr int kSure = 20000;

// Varsayılan tarayıcının yerine: açılması istenen adresleri kaydeder.
class KayitliUrlAcici : public UrlAciciKanali {
  public:
    QStringList acilanlar;
    // Answers true without opening anything, so the caller sees each outside link as opened.
    QCoro::Task<bool> ac(QString adres) override {
        acilanlar << adres;
        co_return true;
    }
};

// Panelin düz adresini açan kaynak.
class PanelKaynagi : public MasaustuWebKaynagi {
  public:
    explicit PanelKaynagi(QString adres) : adres_(std::move(adres)) {}
    // Ignores the path argument and falls back to merkez when no slug comes, giving the panel
    // address plus /app/merkez. An opened page is reported as girisGerekebilir, not as signed in,
    // so the test can see that loading the firm page clears the need to log in.
    QCoro::Task<WebAcmaSonucu> ac(std::optional<QString> slug, QString, UrlAcici acici) override {
        auto gorev = acici(QUrl(adres_ + QStringLiteral("/app/") + slug.value_or("merkez")));
        const bool acildi = co_await gorev;
        co_return acildi ? WebAcmaSonucu::girisGerekebilir : WebAcmaSonucu::acilamadi;
    }
    bool cevrimici() const override { return true; }
    QString kimlik() const override { return adres_; }
    std::optional<WebAlani> alan() const override { return WebAlani::adresten(adres_); }
    qint64 bekleyen() const override { return 0; }
    void slugGoruldu(const QString& slug) override { gorulenler << slug; }
    std::optional<QString> etkinSlug() const override { return std::nullopt; }
    bool hazir() const override { return true; }
    QList<QPointer<Gozlenebilir>> degisim() const override { return {}; }

    QStringList gorulenler;

  private:
    QString adres_;
};

// The charset is needed because the test pages hold Turkish letters outside ASCII.
Yanit sayfa(const QByteArray& govde) {
    return Yanit::ham(200, govde, "text/html; charset=utf-8");
}

// Each test gets a new fixture, and with it a new server and an empty opener list, but the plugin
// registry and the web preparation are shared by the process. SetUp and TearDown therefore put
// both back.
class GomuluWebTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Sends QStandardPaths to test folders, so that nothing is written among the user's own
        // data through it.
        QStandardPaths::setTestModeEnabled(true);
        masaustuWebSifirla();
        EklentiKaydedici::ortak().kanalEkle<WebGorunumuKanali>(
            std::make_shared<QtWebGorunumuKanali>());
        EklentiKaydedici::ortak().kanalEkle<UrlAciciKanali>(acici);
        // The page carries what the first test needs: an outside link, a file link, and a frame of
        // the same origin whose content its scripts may read.
        servis.yol("GET", "/app/merkez", [](const Istek&) {
            return sayfa(
                "<html><head><title>Merkez</title></head><body>"
                "<a id='dis' href='https://example.com/disari'>dış</a>"
                "<a id='yerel' href='file:///etc/hostname'>dosya</a>"
                "<iframe id='alt' src='/app/merkez/alt'></iframe>"
                "</body></html>");
        });
        servis.yol("GET", "/app/merkez/alt",
                   [](const Istek&) { return sayfa("<html><body>alt</body></html>"); });
        servis.yol("GET", "/yardim/sss", [](const Istek&) {
            return sayfa("<html><head><title>Yardım</title></head><body>sss</body></html>");
        });
    }
    void TearDown() override {
        EklentiKaydedici::ortak().kanalKaldir(QString::fromLatin1(WebGorunumuKanali::kAd));
        EklentiKaydedici::ortak().kanalKaldir(QString::fromLatin1(UrlAciciKanali::kAd));
        masaustuWebSifirla();
    }

    // This name and the one in yardim() lead to the same test server; only the host differs, which
    // is enough to make two origins.
    QString panel() const { return servis.adres(QStringLiteral("app.panel.localhost")); }
    QString yardim() const { return servis.adres(QStringLiteral("panel.localhost")); }

    QVariant betik(InAppWebGorunumuDurumu* d, const QString& kod) {
        // Blocks the test until the script's result arrives. Scripts run only for their effect end
        // in 1, which hands back a plain value.
        return gorevBekle(d->platform()->betikCalistir(kod));
    }

    SahteServis servis;
    std::shared_ptr<KayitliUrlAcici> acici = std::make_shared<KayitliUrlAcici>();
};

}  // namespace

// Follows one view through a whole session: opening, script placement, outside and refused links,
// files from the panel, then a page of another origin. The steps build on each other because
// counters and lists are carried over; etkinlik, for example, goes from 1 to 2.
TEST_F(GomuluWebTest, DenetciVeGorunumPaneliKurallarlaGosterir) {
    auto kaynak = std::make_shared<PanelKaynagi>(panel());
    MasaustuWebDenetcisi d(kaynak);
    QStringList gezinmeler;
    QList<WebIndirmesi> indirmeler;
    QStringList hatalar;
    int etkinlik = 0;

    // Kabuğun yaptığı gibi: olaylar denetçiye, dosyalar yalnız panel kökeninden.
    WebGorunumOlaylari o;
    o.gezinme = [&](const QUrl& u, bool ana) {
        const GezinmeKarari k = d.gezinme(u, ana);
        // Stores the address, a space and the decision as a number, so that a later check can
        // compare both in one string.
        gezinmeler << QStringLiteral("%1 %2").arg(u.toString()).arg(int(k));
        return k;
    };
    o.yuklendi = [&](const QUrl& u) { d.yuklendi(u); };
    o.yuklenemedi = [&](const QString& m) { d.yuklenemedi(m); };
    o.yeniPencere = [&](const QUrl& u) { d.yeniPencere(u); };
    o.indirildi = [&](const WebIndirmesi& i) { indirmeler << i; };
    o.indirmeHatasi = [&](const QString& ad) { hatalar << ad; };
    o.etkinlik = [&] { ++etkinlik; };
    o.kurulamadi = [&](const QString& m) { d.kurulamadiBildir(m); };
    o.dosyaVerebilir = [&](const QUrl& u) {
        // Reads the area at the time of the call; with no area, no page may give files.
        const auto a = d.alan();
        return a && a->abone(u);
    };

    std::unique_ptr<InAppWebGorunumu> g(inAppWebGorunumu(
        QStringLiteral("web-gorunumu-1"), o, [&](InAppWebGorunumuDurumu* s) { d.bagla(s); }, true));
    g->resize(800, 600);
    g->show();
    d.kuruluyor();

    // Görünüm bağlanınca panel açılır ve firma sayfası yüklenir.
    const QUrl merkez(panel() + "/app/merkez");
    ASSERT_TRUE(kosulBekle([&] { return d.sonPanelAdresi() == merkez; }, kSure))
        << gezinmeler.join("\n").toStdString() << d.hataMetni().value_or("").toStdString();
    InAppWebGorunumuDurumu* durum = d.gorunum();
    ASSERT_EQ(durum, g->durum());
    EXPECT_EQ(kaynak->gorulenler, QStringList{"merkez"});
    // Düz panel adresi açıldı; firma sayfası yüklenince giriş bandı kalkar.
    EXPECT_FALSE(d.girisGerekli());
    EXPECT_FALSE(d.yukleniyor());

    // Belge başı betiği yalnız üst çerçevede çalışır. (Alt çerçeve önce about:blank'tir;
    // kendi belgesi yüklenene dek beklenir.)
    ASSERT_TRUE(kosulBekle(
        [&] {
            // While the frame does not exist, the leading c && yields a value that cannot equal
            // the expected text, so the wait tries again. Once it is loaded, path, readyState and
            // body text join to "/app/merkez/alt complete alt".
            return betik(durum,
                         "var c = window.frames[0]; c && c.location.pathname + ' ' +"
                         " c.document.readyState + ' ' + c.document.body.textContent")
                       .toString() == "/app/merkez/alt complete alt";
        },
        kSure));
    EXPECT_EQ(betik(durum, "String(window.__lorbek) + '/' + String(window.frames[0].__lorbek)")
                  .toString(),
              "true/undefined");
    EXPECT_TRUE(betik(durum, "navigator.userAgent").toString().endsWith(" LorbekMasaustu"));

    // Dış bağlantı varsayılan tarayıcıya gider, görünüm yerinde kalır.
    betik(durum, "document.getElementById('dis').click(); 1");
    ASSERT_TRUE(kosulBekle([&] { return !acici->acilanlar.isEmpty(); }, kSure));
    EXPECT_EQ(acici->acilanlar, QStringList{"https://example.com/disari"});

    // file: ve javascript: adresleri yüklenmez: sayfanın bağlantısı, denetçinin yüklemesi ve
    // görünüme doğrudan verilen adres.
    betik(durum, "document.getElementById('yerel').click(); 1");
    EXPECT_FALSE(gorevBekle(d.yukle(QUrl("file:///etc/hostname"))));
    EXPECT_FALSE(gorevBekle(d.yukle(QUrl("javascript:document.title='betik'"))));
    // Cleared so that the check sees only the two direct loads below.
    gezinmeler.clear();
    durum->yukle(QUrl("file:///etc/hostname"));
    durum->yukle(QUrl("javascript:document.title='betik'"));
    ASSERT_TRUE(kosulBekle([&] { return !gezinmeler.isEmpty(); }, kSure));
    // One entry for two loads: the file address reached the navigation decision and was refused,
    // while the javascript one left no entry there.
    EXPECT_EQ(gezinmeler, QStringList{"file:///etc/hostname 1"});  // engelle
    // Waits out the whole limit, so that a wrongly started load would have time to change the
    // address or title checked next.
    kosulBekle([] { return false; }, 500);
    EXPECT_EQ(durum->platform()->adres(), merkez);
    EXPECT_EQ(betik(durum, "document.title").toString(), "Merkez");
    EXPECT_EQ(acici->acilanlar.size(), 1);

    // Panel kökenindeki sayfa dosya verir; sayfadaki etkinlik en çok 20 sn'de bir bildirilir.
    betik(durum,
          "window.lorbekKoprusu.cagir('lorbek_indir',"
          " {ad: 'rapor.pdf', tur: 'application/pdf', veri: 'JVBERi0='}); 1");
    ASSERT_TRUE(kosulBekle([&] { return !indirmeler.isEmpty(); }, kSure));
    EXPECT_EQ(indirmeler[0].dosyaAdi, "rapor.pdf");
    EXPECT_EQ(indirmeler[0].tur, "application/pdf");
    EXPECT_EQ(indirmeler[0].veri, "%PDF-");
    // Two different events in a row, to show that they lead to one report.
    betik(durum,
          "document.dispatchEvent(new KeyboardEvent('keydown'));"
          "document.dispatchEvent(new Event('wheel')); 1");
    ASSERT_TRUE(kosulBekle([&] { return etkinlik > 0; }, kSure));
    // Also acts as a marker: calls from the page arrive in order, so once this error is here, a
    // second activity report would be here too, and the count of 1 can be relied on.
    betik(durum, "window.lorbekKoprusu.cagir('lorbek_indir_hata', 'son.pdf'); 1");
    ASSERT_TRUE(kosulBekle([&] { return !hatalar.isEmpty(); }, kSure));
    EXPECT_EQ(etkinlik, 1);
    EXPECT_EQ(hatalar, QStringList{"son.pdf"});

    // Başka kökenin (kök sitedeki yardım sayfası) ana çerçevede açılır ama dosya veremez.
    const QUrl sss(yardim() + "/yardim/sss");
    betik(durum, QStringLiteral("location.href = '%1'; 1").arg(sss.toString()));
    ASSERT_TRUE(kosulBekle([&] { return d.sonYuklenen() == sss; }, kSure));
    ASSERT_TRUE(kosulBekle(
        [&] { return betik(durum, "document.readyState").toString() == "complete"; }, kSure));
    EXPECT_EQ(betik(durum, "String(window.__lorbek)").toString(), "true");
    // The activity call must stay last. When the count reaches 2, the two file calls before it
    // have already been handled, so unchanged list sizes prove that they were refused.
    betik(durum,
          "window.lorbekKoprusu.cagir('lorbek_indir', {ad: 'x.pdf', tur: '', veri: 'QUJD'});"
          "window.lorbekKoprusu.cagir('lorbek_indir_hata', 'x.pdf');"
          "window.lorbekKoprusu.cagir('lorbek_etkinlik'); 1");
    ASSERT_TRUE(kosulBekle([&] { return etkinlik == 2; }, kSure));
    EXPECT_EQ(indirmeler.size(), 1);
    EXPECT_EQ(hatalar.size(), 1);
    // Yardım sayfası panel sayfası değildir.
    EXPECT_EQ(d.sonPanelAdresi(), merkez);

    // The view goes first, while the controller and the lists that its callbacks refer to still
    // exist.
    g.reset();
    d.kapat();
}

// Uses the channel directly, without the registry or the controller, to test the capture script
// alone: whatever route a download link takes, it must arrive as a lorbek_indir or
// lorbek_indir_hata call and not as a navigation.
TEST_F(GomuluWebTest, YakalamaBetigiIndirmeBaglantilariniGonderir) {
    servis.yol("GET", "/app/merkez/indir",
               [](const Istek&) { return sayfa("<html><body>indir</body></html>"); });
    // The header gives two names and the encoded one must win: in UTF-8 %C3%96 is Ö and %C5%9E is
    // Ş, and %20 is a space, so the file arrives as "Özet Şubat.csv" and not as eski.csv.
    servis.yol("GET", "/app/merkez/ekstre", [](const Istek&) {
        return Yanit::ham(200, "a;b\n1;2\n", "text/csv")
            .baslik(
                "Content-Disposition",
                "attachment; filename=\"eski.csv\"; filename*=UTF-8''%C3%96zet%20%C5%9Eubat.csv");
    });
    servis.yol("GET", "/app/merkez/yok",
               [](const Istek&) { return Yanit::ham(404, "", "text/plain"); });

    QtWebGorunumuKanali kanal;
    auto ortam = gorevBekle(kanal.ortamKur(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/yakalama"));
    WebGorunumuAyarlari ayar;
    ayar.belgeBasiBetikleri = {webBetigi(true)};
    ayar.betiklerAltCercevelerde = false;
    QStringList yuklenen;
    WebGorunumuDinleyicileri dinleyiciler;
    dinleyiciler.yuklemeBitti = [&](const QUrl& u) { yuklenen << u.path(); };
    auto g = gorevBekle(kanal.gorunumKur(ortam, ayar, dinleyiciler));
    QList<QVariantMap> gelenler;
    QStringList hatalar;
    // Handlers are set before loading, because WebKoprusu drops calls whose name it does not know.
    g->isleyiciEkle("lorbek_indir", [&](const QVariantList& a) { gelenler << a.value(0).toMap(); });
    g->isleyiciEkle("lorbek_indir_hata",
                    [&](const QVariantList& a) { hatalar << a.value(0).toString(); });
    g->yukle(QUrl(panel() + "/app/merkez/indir"));
    ASSERT_TRUE(kosulBekle([&] { return yuklenen.contains("/app/merkez/indir"); }, kSure));
    ASSERT_TRUE(kosulBekle(
        [&] { return gorevBekle(g->betikCalistir("document.readyState")) == "complete"; }, kSure));

    // Blob bağlantısı (programla tıklanan), data: bağlantısı (kullanıcı tıklaması gibi),
    // başlıktaki adla getirilen dosya ve başarısız getirme.
    gorevBekle(g->betikCalistir(R"JS(
        var b = new Blob(['merhaba'], {type: 'text/plain'});
        var a = document.createElement('a');
        a.href = URL.createObjectURL(b);
        a.download = 'not.txt';
        document.body.appendChild(a);
        a.click();
        var d = document.createElement('a');
        d.href = 'data:application/pdf;base64,JVBERi0=';
        d.setAttribute('download', 'belge.pdf');
        document.body.appendChild(d);
        d.dispatchEvent(new MouseEvent('click', {bubbles: true, cancelable: true}));
        window.__lorbekIndir('/app/merkez/ekstre');
        window.__lorbekIndir('/app/merkez/yok', 'yok.pdf');
        1)JS"));
    // Three files and one error are due. They are produced asynchronously, so the wait counts
    // them, and the map below finds them by name instead of by position.
    ASSERT_TRUE(kosulBekle([&] { return gelenler.size() == 3 && hatalar.size() == 1; }, kSure))
        << gelenler.size() << " " << hatalar.size();
    std::map<QString, QVariantMap> adla;
    for (const auto& m : gelenler) adla[m.value("ad").toString()] = m;
    ASSERT_EQ(adla.size(), 3u);
    EXPECT_EQ(adla["not.txt"].value("tur").toString(), "text/plain");
    EXPECT_EQ(QByteArray::fromBase64(adla["not.txt"].value("veri").toByteArray()), "merhaba");
    EXPECT_EQ(QByteArray::fromBase64(adla["belge.pdf"].value("veri").toByteArray()), "%PDF-");
    EXPECT_EQ(QByteArray::fromBase64(adla["Özet Şubat.csv"].value("veri").toByteArray()),
              "a;b\n1;2\n");
    EXPECT_EQ(hatalar, QStringList{"yok.pdf"});
    // Yakalanan bağlantılar izlenmedi: sayfa yerinde.
    EXPECT_EQ(g->adres().path(), "/app/merkez/indir");
}
