// Masaüstü kabuğu gerçek Qt WebEngine görünümüyle, sahte hizmetin panel sayfalarına karşı:
// panel açılır, bağlantı gidince uygulama ekranlarına geçilir; panelin verdiği dosya
// kaydedilir ve "Aç" belgeyi kendisiyle, başka türü klasörüyle açar; başka kökenin sayfası dosya
// veremez.

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "eklenti_kaydedici.h"
#include "gorev_bekle.h"
#include "kanallar/url_acici_kanali.h"
#include "kosul_bekle.h"
#include "masaustu/masaustu_kabugu.h"
#include "masaustu/masaustu_metinleri.h"
#include "masaustu/masaustu_web_hazirligi.h"
#include "panel_uclari.h"
#include "qt_web_gorunumu_kanali.h"
#include "sahte_servis.h"
#include "url_acici_eklentisi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

constexpr int kKabukSuresi = 20000;

// Düz panel adresini açan, bağlantısı testte değişen kaynak.
class KabukPanelKaynagi : public MasaustuWebKaynagi {
  public:
    explicit KabukPanelKaynagi(QString adres) : adres_(std::move(adres)) {}
    QCoro::Task<WebAcmaSonucu> ac(std::optional<QString> slug, QString yol,
                                  UrlAcici acici) override {
        // With no slug the page is merkez, and a path is joined by a slash only when there is one:
        // merkez and odeme would give /app/merkez/odeme.
        auto gorev = acici(QUrl(adres_ + "/app/" + slug.value_or("merkez") +
                                (yol.isEmpty() ? QString() : "/" + yol)));
        const bool acildi = co_await gorev;
        co_return acildi ? WebAcmaSonucu::girisGerekebilir : WebAcmaSonucu::acilamadi;
    }
    bool cevrimici() const override { return cevrimici_; }
    QString kimlik() const override { return adres_; }
    std::optional<WebAlani> alan() const override { return WebAlani::adresten(adres_); }
    qint64 bekleyen() const override { return 0; }
    void slugGoruldu(const QString&) override {}
    std::optional<QString> etkinSlug() const override { return QStringLiteral("merkez"); }
    bool hazir() const override { return true; }
    QList<QPointer<Gozlenebilir>> degisim() const override { return {sinyal.get()}; }

    // Changing this alone tells nobody; the shell hears of it when sinyal, which degisim()
    // returns, is fired.
    bool cevrimici_ = true;
    std::unique_ptr<Gozlenebilir> sinyal = std::make_unique<Gozlenebilir>();

  private:
    QString adres_;
};

// Sistemin dosya açıcısının yerine: açılması istenen adresleri kaydeder.
class DosyaYakalayici : public QObject {
    Q_OBJECT
  public:
    QStringList acilanlar;
  public slots:
    // Called by name through QDesktopServices, so it must stay a slot, and the moc include at the
    // end of the file is needed for it.
    void ac(const QUrl& url) { acilanlar << url.toLocalFile(); }
};

}  // namespace

// Runs the whole shell through one session: panel opening, two saved files, a page of another
// origin, then loss of connection. The registry, the file handler and the web preparation are
// shared by the process, so the last lines undo them.
TEST(MasaustuKabuguWeb, PanelIndirmeVeKesinti) {
    QStandardPaths::setTestModeEnabled(true);
    masaustuWebSifirla();
    SahteServis servis;
    PanelUclari panel(servis);
    auto& kayit = EklentiKaydedici::ortak();
    kayit.kanalEkle<WebGorunumuKanali>(std::make_shared<QtWebGorunumuKanali>());
    // The real opener is registered here, so opening a file goes on to QDesktopServices, where the
    // handler below catches it before the desktop does.
    kayit.kanalEkle<UrlAciciKanali>(std::make_shared<UrlAciciEklentisi>());
    DosyaYakalayici yakalayici;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &yakalayici, "ac");
    QTemporaryDir indirilenler;

    const QString adres = servis.adres(QStringLiteral("app.panel.localhost"));
    auto kaynak = std::make_shared<KabukPanelKaynagi>(adres);
    MasaustuKabugu::Ayar a;
    a.kaynak = kaynak;
    a.yerli = [](UrlAcici) {
        auto* w = new QWidget;
        // The name is how the test later finds this widget.
        w->setObjectName("yerli");
        return w;
    };
    a.urlAcici = [](QUrl) -> QCoro::Task<bool> { co_return true; };
    const QString klasor = indirilenler.path();
    // Saving runs through the real indirilenlereKaydet; only the target folder is replaced by the
    // temporary one.
    a.indirmeKaydedici = [klasor](WebIndirmesi i, KlasorSaglayici) {
        return indirilenlereKaydet(
            std::move(i), [klasor]() -> QCoro::Task<std::optional<QString>> { co_return klasor; });
    };
    auto k = std::make_unique<MasaustuKabugu>(a);
    k->resize(1200, 800);
    k->show();
    auto* d = k->durum()->d();

    // Panel görünümde açılır; düz adres yüklenirken giriş bandı, firma sayfası gelince kalkar.
    const QUrl merkez(adres + "/app/merkez");
    ASSERT_TRUE(kosulBekle([&] { return d->sonPanelAdresi() == merkez; }, kKabukSuresi))
        << d->hataMetni().value_or("").toStdString();
    // Draws at once, so that the widget checks below see the current state.
    k->simdiCiz();
    EXPECT_FALSE(k->durum()->girisBandiGorunur());
    EXPECT_FALSE(k->findChild<QWidget*>("masaustu-hata"));
    auto* gorunum = d->gorunum();
    ASSERT_TRUE(gorunum);
    auto betik = [&](const QString& kod) {
        return gorevBekle(gorunum->platform()->betikCalistir(kod));
    };
    ASSERT_TRUE(
        kosulBekle([&] { return betik("document.readyState") == "complete"; }, kKabukSuresi));

    // Panelin verdiği dosyalar: pdf kendisiyle, başlatıcı dosya klasörüyle açılır.
    struct Durum {
        const char* ad;
        bool kendisi;
    };
    // rapor.pdf is to be opened itself and kisayol.desktop through its folder, since a desktop
    // file is a launcher that could start a program. Both cases run in the same session, in this
    // order.
    for (const Durum c : {Durum{"rapor.pdf", true}, Durum{"kisayol.desktop", false}}) {
        SCOPED_TRACE(c.ad);
        // Without this the second case would find the first one's entry and stop waiting at once.
        yakalayici.acilanlar.clear();
        betik(QStringLiteral("window.lorbekKoprusu.cagir('lorbek_indir', {ad: '%1', tur: '',"
                             " veri: 'JVBERi0='}); 1")
                  .arg(QString::fromLatin1(c.ad)));
        // The notice holds the file's name, so the second case cannot be satisfied by the notice
        // of the first.
        ASSERT_TRUE(
            kosulBekle([&] { return k->bildirim()->metin() == MasaustuMetinleri::indirildi(c.ad); },
                       kKabukSuresi));
        const QString yol = QDir(klasor).filePath(QString::fromLatin1(c.ad));
        EXPECT_TRUE(QFileInfo::exists(yol));
        k->bildirim()->eylemDugmesi()->click();
        ASSERT_TRUE(kosulBekle([&] { return !yakalayici.acilanlar.isEmpty(); }, kKabukSuresi));
        // The canonical path is expected: that of the file for rapor.pdf, that of the folder for
        // kisayol.desktop. The temporary folder may lie behind a symbolic link.
        EXPECT_EQ(yakalayici.acilanlar,
                  QStringList{QFileInfo(c.kendisi ? yol : klasor).canonicalFilePath()});
    }

    // Kök sitedeki yardım sayfası (başka köken) ana çerçevede açılır ama dosya veremez.
    const QUrl yardim(servis.adres(QStringLiteral("panel.localhost")) + "/yardim/sss");
    betik(QStringLiteral("location.href = '%1'; 1").arg(yardim.toString()));
    ASSERT_TRUE(kosulBekle([&] { return d->sonYuklenen() == yardim; }, kKabukSuresi));
    ASSERT_TRUE(
        kosulBekle([&] { return betik("document.readyState") == "complete"; }, kKabukSuresi));
    betik(
        "window.lorbekKoprusu.cagir('lorbek_indir', {ad: 'yabanci.pdf', tur: '', veri: 'QUJD'});"
        "window.lorbekKoprusu.cagir('lorbek_etkinlik'); 1");
    // A refused file gives no signal to wait for, so the test waits out the limit before checking
    // that neither a file nor a notice appeared.
    kosulBekle([] { return false; }, 300);
    EXPECT_FALSE(QFileInfo::exists(QDir(klasor).filePath("yabanci.pdf")));
    EXPECT_EQ(k->bildirim()->metin(), QString());

    // Bağlantı gidince uygulama ekranları; görünüm gizli kalır.
    kaynak->cevrimici_ = false;
    // Fired after the flag is changed: the signal carries no value, so whoever hears it has to
    // read cevrimici() and must find the new one.
    kaynak->sinyal->bildir();
    k->simdiCiz();
    EXPECT_EQ(k->durum()->mod(), MasaustuGorunumu::uygulama);
    EXPECT_TRUE(k->findChild<QWidget*>("yerli")->isVisible());
    EXPECT_FALSE(k->webEkrani()->isVisible());
    EXPECT_EQ(k->durum()->bantMetni(), MasaustuKabuguDurumu::kKesintiBandi);

    // The shell goes before the channels it uses are removed from the registry; d and gorunum must
    // not be used after this line.
    k.reset();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    kayit.kanalKaldir(QString::fromLatin1(WebGorunumuKanali::kAd));
    kayit.kanalKaldir(QString::fromLatin1(UrlAciciKanali::kAd));
    masaustuWebSifirla();
}

#include "masaustu_kabugu_web_test.moc"
