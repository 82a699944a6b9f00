/*
 * Implements the web view channel on top of Qt WebEngine. The exported entry at the end makes the
 * channel, the channel makes an environment for a folder, and views are then built in that
 * environment. A view joins a profile, a page, a web channel and a widget, and turns Qt signals
 * into calls on the listeners it was given. Page scripts go the other way: the injected bridge
 * script forwards their calls to WebKoprusu, which finds the handler by name. Views that are not
 * private share one profile, so each view holds a shared pointer to the environment.
 */
#include "qt_web_gorunumu_kanali.h"

#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QWebChannel>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "altyapi/koruma.h"
#include "kanallar/kanal_hatalari.h"
#include "web_motoru_girisi.h"

namespace lorbek {

namespace {

// Chromium'un "yükleme durduruldu" hata kodu (ERR_ABORTED).
constexpr int kIptalKodu = -3;

const QString kSayfaSureciBitti = QStringLiteral(
    "Web sayfasının süreci beklenmedik biçimde kapandı. Yeniden deneyebilir ya da uygulama "
    "ekranlarıyla devam edebilirsiniz.");

// The environment variable wins over the Qt folder and is returned as given; whether the file can
// run is tested by surum(), not here.
QString motorSureciYolu() {
    const QString ortamdaki = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!ortamdaki.isEmpty()) return ortamdaki;
    return QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) +
           QStringLiteral("/QtWebEngineProcess");
}

}  // namespace

// Gezinme kararlarını dinleyiciye soran sayfa.
class QtWebSayfasi : public QWebEnginePage {
  public:
    // Keeps only a pointer to the view's listener struct, so that struct must stay at the same
    // address while the page lives. The page gets no parent; the view deletes it.
    QtWebSayfasi(QWebEngineProfile* profil, const WebGorunumuDinleyicileri* dinleyiciler)
        : QWebEnginePage(profil), dinleyiciler_(dinleyiciler) {}

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool anaCerceve) override {
        if (url.isEmpty() || !dinleyiciler_->gezinme) return true;
        // Karar verilemezse gezinilmez.
        return koruDegerle("gezinme kararı", WebGezinmeYaniti::iptal, [&] {
                   // The third field is false here and true when indirmeIstendi asks, so one
                   // listener can tell a navigation from a download. Any answer other than iptal
                   // lets the navigation go on, even indir.
                   return dinleyiciler_->gezinme({url, anaCerceve, false});
               }) != WebGezinmeYaniti::iptal;
    }

  private:
    const WebGorunumuDinleyicileri* dinleyiciler_;
};

// --- ortam ---

QtWebOrtami::QtWebOrtami(QString klasor) : klasor_(std::move(klasor)) {}

QtWebOrtami::~QtWebOrtami() {
    // Each view deletes its page while still holding the environment, so none of their pages is
    // left on the profile here.
    delete profil_;
}

QWebEngineProfile* QtWebOrtami::kaliciProfil() {
    // Made on first use, so private views alone do not create it. The name makes the profile
    // persistent; one built without a name is off the record.
    if (!profil_) {
        profil_ = new QWebEngineProfile(QStringLiteral("lorbek"));
        profil_->setPersistentStoragePath(klasor_ + QStringLiteral("/depo"));
        profil_->setCachePath(klasor_ + QStringLiteral("/onbellek"));
    }
    return profil_;
}

// --- köprü ---

void WebKoprusu::cagir(const QString& ad, const QVariantList& argumanlar) {
    // A name with no handler, or with an empty one, is dropped silently: the page gets neither an
    // error nor a result.
    const auto it = isleyiciler.find(ad);
    if (it == isleyiciler.end() || !it->second) return;
    const auto isleyici = it->second;  // işleyici kendini değiştirebilir
    koru("web köprüsü işleyicisi", [&] { isleyici(argumanlar); });
}

// --- görünüm ---

QtWebGorunumu::QtWebGorunumu(std::shared_ptr<QtWebOrtami> ortam, const WebGorunumuAyarlari& ayarlar,
                             WebGorunumuDinleyicileri dinleyiciler)
    : ortam_(std::move(ortam)), dinleyiciler_(std::move(dinleyiciler)) {
    QWebEngineProfile* profil = nullptr;
    if (ayarlar.gizli) {
        // Adsız profil kayıt dışıdır: her gizli görünüm kendi oturumunu taşır.
        profil_ = new QWebEngineProfile();
        profil = profil_;
    } else {
        profil = ortam_->kaliciProfil();
    }
    if (!ayarlar.kullaniciAjaniEki.isEmpty()) {
        const QString ek = QLatin1Char(' ') + ayarlar.kullaniciAjaniEki;
        // The agent belongs to the profile, which several views may share, so the suffix is added
        // only if it is not already at the end. With the suffix LorbekMasaustu, the first view
        // appends a space and the word, and a second view finds them and changes nothing.
        QString ajan = profil->httpUserAgent();
        if (!ajan.endsWith(ek)) profil->setHttpUserAgent(ajan + ek);
    }
    profil->setDownloadPath(ayarlar.indirmeKlasoru.isEmpty()
                                ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)
                                : ayarlar.indirmeKlasoru);
    // Having this as the receiver ends the connection when the view goes; the shared profile lives
    // on after it.
    connect(profil, &QWebEngineProfile::downloadRequested, this, &QtWebGorunumu::indirmeIstendi);

    sayfa_ = new QtWebSayfasi(profil, &dinleyiciler_);
    kanal_ = new QWebChannel(sayfa_);
    // The bridge script looks the object up as kanal.objects.kopru, so this name and the one in
    // the script must change together.
    kanal_->registerObject(QStringLiteral("kopru"), &kopru_);
    sayfa_->setWebChannel(kanal_, QWebEngineScript::MainWorld);

    QWebEngineScript kopru;
    kopru.setName(QStringLiteral("lorbek-kopru"));
    kopru.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // Must be the world given to setWebChannel, because qt.webChannelTransport exists only there.
    // The main world also lets the page's own scripts see the bridge on window.
    kopru.setWorldId(QWebEngineScript::MainWorld);
    kopru.setRunsOnSubFrames(false);
    kopru.setSourceCode(QtWebGorunumuKanali::kopruBetigi());
    sayfa_->scripts().insert(kopru);
    for (qsizetype i = 0; i < ayarlar.belgeBasiBetikleri.size(); ++i) {
        QWebEngineScript betik;
        betik.setName(QStringLiteral("lorbek-betik-%1").arg(i));
        betik.setInjectionPoint(QWebEngineScript::DocumentCreation);
        betik.setWorldId(QWebEngineScript::MainWorld);
        betik.setRunsOnSubFrames(ayarlar.betiklerAltCercevelerde);
        betik.setSourceCode(ayarlar.belgeBasiBetikleri.at(i));
        sayfa_->scripts().insert(betik);
    }

    connect(sayfa_, &QWebEnginePage::loadingChanged, this,
            korumali("web yükleme dinleyicisi", [this](const QWebEngineLoadingInfo& b) {
                if (b.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
                    if (dinleyiciler_.yuklemeBitti && !b.url().isEmpty())
                        dinleyiciler_.yuklemeBitti(b.url());
                } else if (b.status() == QWebEngineLoadingInfo::LoadFailedStatus ||
                           b.status() == QWebEngineLoadingInfo::LoadStoppedStatus) {
                    if (!dinleyiciler_.yuklemeHatasi) return;
                    // A stopped load and a failure with code -3 both count as cancelled; any other
                    // failure code gives false, which marks a real error.
                    const bool iptal = b.status() == QWebEngineLoadingInfo::LoadStoppedStatus ||
                                       b.errorCode() == kIptalKodu;
                    dinleyiciler_.yuklemeHatasi({b.url(), iptal, b.errorString()});
                }
            }));
    connect(sayfa_, &QWebEnginePage::urlChanged, this,
            korumali("web geçmiş dinleyicisi", [this](const QUrl& url) {
                if (dinleyiciler_.gecmisDegisti && !url.isEmpty()) dinleyiciler_.gecmisDegisti(url);
            }));
    connect(sayfa_, &QWebEnginePage::newWindowRequested, this,
            korumali("web yeni pencere dinleyicisi", [this](QWebEngineNewWindowRequest& istek) {
                // Pencere açılmaz (openIn çağrılmaz); adres denetçiye bildirilir.
                if (dinleyiciler_.yeniPencere && !istek.requestedUrl().isEmpty()) {
                    dinleyiciler_.yeniPencere(istek.requestedUrl());
                }
            }));
    connect(sayfa_, &QWebEnginePage::printRequested, this, &QtWebGorunumu::yazdirmaIstendi);
    // Sayfanın süreci çöktü ya da öldürüldü: görünüm boş kalmasın, yükleme hatası olarak
    // bildirilir (yeniden deneme süreci yeniden başlatır).
    connect(sayfa_, &QWebEnginePage::renderProcessTerminated, this,
            korumali("web sayfası süreci", [this](QWebEnginePage::RenderProcessTerminationStatus d,
                                                  int) {
                if (d == QWebEnginePage::NormalTerminationStatus || !dinleyiciler_.yuklemeHatasi)
                    return;
                dinleyiciler_.yuklemeHatasi({sayfa_->url(), false, kSayfaSureciBitti});
            }));

    gorunum_ = new QWebEngineView();
    gorunum_->setPage(sayfa_);
}

QtWebGorunumu::~QtWebGorunumu() {
    // Done first, while the page and the members still exist, so that no caller is left waiting in
    // betikCalistir.
    for (const auto& b : bekleyenBetikler_) b.tamamla(QVariant());
    // Sıra önemli: görünüm, sayfa, sonra sayfanın profili.
    delete gorunum_.data();
    // The QWebChannel is a child of the page and goes with it, before the member kopru_ that it
    // has registered.
    delete sayfa_;
    delete profil_;
}

QWidget* QtWebGorunumu::widget() const {
    return gorunum_.data();
}
void QtWebGorunumu::yukle(const QUrl& url) {
    sayfa_->load(url);
}
void QtWebGorunumu::yenile() {
    sayfa_->triggerAction(QWebEnginePage::Reload);
}
void QtWebGorunumu::geri() {
    sayfa_->triggerAction(QWebEnginePage::Back);
}
bool QtWebGorunumu::geriGidebilir() const {
    return sayfa_->history()->canGoBack();
}
QUrl QtWebGorunumu::adres() const {
    return sayfa_->url();
}

QCoro::Task<QVariant> QtWebGorunumu::betikCalistir(QString betik) {
    // Reached from three places: this coroutine awaits it, the script callback completes it, and
    // the list lets the destructor complete it if the view goes first.
    Tamamlayici<QVariant> bitis;
    bekleyenBetikler_.push_back(bitis);
    sayfa_->runJavaScript(betik, QWebEngineScript::MainWorld, [bitis](const QVariant& sonuc) {
        koru("betik sonucu", [&] { bitis.tamamla(sonuc); });
    });
    // Nothing of the view may be used after this wait, as the destructor can be what completes it.
    QVariant sonuc = co_await bitis;
    co_return sonuc;
}

void QtWebGorunumu::isleyiciEkle(QString ad, std::function<void(const QVariantList&)> isleyici) {
    kopru_.isleyiciler[ad] = std::move(isleyici);
}

void QtWebGorunumu::indirmeIstendi(QWebEngineDownloadRequest* indirme) {
    // The profile signals every view connected to it. A download with no page has a null page()
    // and matches none of them, so no view accepts it.
    if (indirme->page() != sayfa_) return;  // ortak profilde başka bir görünümün indirmesi
    const QUrl url = indirme->url();
    // Karar verilemeyen indirme yapılmaz.
    const WebGezinmeYaniti karar = koruDegerle("indirme kararı", WebGezinmeYaniti::iptal, [&] {
        // With no gezinme listener, downloads are allowed. A listener has to answer indir
        // outright, since any other value cancels, even one that would let a navigation pass.
        return dinleyiciler_.gezinme ? dinleyiciler_.gezinme({url, true, true})
                                     : WebGezinmeYaniti::indir;
    });
    if (karar != WebGezinmeYaniti::indir) {
        indirme->cancel();
        return;
    }
    if (dinleyiciler_.indirmeBasladi) {
        koru("indirme dinleyicisi",
             [&] { dinleyiciler_.indirmeBasladi(url, indirme->suggestedFileName()); });
    }
    // Connected before accept() so that the end of a very short download cannot be missed.
    connect(indirme, &QWebEngineDownloadRequest::isFinishedChanged, this,
            korumali("indirme dinleyicisi", [this, indirme, url] {
                if (!indirme->isFinished() || !dinleyiciler_.indirmeBitti) return;
                // Read at the end, because the folder and file name can still change until the
                // download is accepted.
                const QString yol =
                    QDir(indirme->downloadDirectory()).filePath(indirme->downloadFileName());
                dinleyiciler_.indirmeBitti(
                    url, yol, indirme->state() == QWebEngineDownloadRequest::DownloadCompleted);
            }));
    indirme->accept();
}

void QtWebGorunumu::yazdirmaIstendi() {
    koru("sayfa yazdırma isteği", [this] { yazdirmaPenceresiAc(); });
}

void QtWebGorunumu::yazdirmaPenceresiAc() {
    // Sayfanın window.print() isteği: sistemin yazdırma penceresi, olay döngüsünü durdurmadan.
    if (!gorunum_) return;
    // The printer has no parent and WA_DeleteOnClose covers only the dialog, so the handler below
    // has to free it.
    auto* yazici = new QPrinter(QPrinter::HighResolution);
    auto* pencere = new QPrintDialog(yazici, gorunum_->window());
    pencere->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWebEngineView> gorunum = gorunum_;
    connect(pencere, &QDialog::finished, this,
            korumali("yazdırma penceresi", [gorunum, yazici](int sonuc) {
                if (sonuc != QDialog::Accepted || !gorunum) {
                    delete yazici;
                    return;
                }
                // print() works in the background and needs the printer until printFinished, so it
                // is freed there. The connection must be single shot: the next print of the same
                // view would otherwise delete this printer again.
                connect(
                    gorunum, &QWebEngineView::printFinished, gorunum,
                    [yazici](bool) { delete yazici; }, Qt::SingleShotConnection);
                gorunum->print(yazici);
            }));
    pencere->open();
}

// --- kanal ---

QString QtWebGorunumuKanali::kopruBetigi() {
    // arg() at the end applies to the literal alone, so percent signs in qwebchannel.js stay as
    // they are. If the resource cannot be opened, the bridge object is still defined, but the
    // script returns early where QWebChannel is undefined and calls stay queued.
    QFile f(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QString qwebchannel;
    if (f.open(QIODevice::ReadOnly)) qwebchannel = QString::fromUtf8(f.readAll());
    // Köprü hemen var olur; WebChannel hazır olana dek çağrılar kuyrukta bekler.
    return qwebchannel + QStringLiteral(R"(
;(function () {
  if (window.%1) return;
  var kuyruk = [];
  var kopru = null;
  var nesne = {
    cagir: function (ad) {
      var argumanlar = Array.prototype.slice.call(arguments, 1);
      if (kopru) kopru.cagir(String(ad), argumanlar);
      else kuyruk.push([String(ad), argumanlar]);
    }
  };
  Object.defineProperty(window, '%1', { value: Object.freeze(nesne) });
  if (typeof qt === 'undefined' || !qt.webChannelTransport || typeof QWebChannel === 'undefined') return;
  new QWebChannel(qt.webChannelTransport, function (kanal) {
    kopru = kanal.objects.kopru;
    kuyruk.splice(0).forEach(function (c) { kopru.cagir(c[0], c[1]); });
  });
})();
)")
                             .arg(QLatin1String(WebGorunumu::kKopruNesnesi));
}

QCoro::Task<std::optional<QString>> QtWebGorunumuKanali::surum() {
    // A helper process that is missing or cannot be run is reported as no version, not as an
    // error.
    if (!QFileInfo(motorSureciYolu()).isExecutable()) co_return std::nullopt;
    const QString s = QString::fromLatin1(qWebEngineChromiumVersion());
    if (s.isEmpty()) co_return std::nullopt;
    co_return s;
}

QCoro::Task<std::shared_ptr<WebOrtami>> QtWebGorunumuKanali::ortamKur(
    QString kullaniciVeriKlasoru) {
    const QString klasor = QDir(kullaniciVeriKlasoru).absolutePath();
    // The given string is tested, not the resolved one: absolutePath() turns an empty path into
    // the working directory, and mkpath would then succeed.
    if (kullaniciVeriKlasoru.trimmed().isEmpty() || !QDir().mkpath(klasor)) {
        throw PlatformHatasi(QStringLiteral("web_ortami"),
                             QStringLiteral("Klasör kurulamadı: ") + kullaniciVeriKlasoru);
    }
    co_return std::make_shared<QtWebOrtami>(klasor);
}

QCoro::Task<std::unique_ptr<WebGorunumu>> QtWebGorunumuKanali::gorunumKur(
    std::shared_ptr<WebOrtami> ortam, WebGorunumuAyarlari ayarlar,
    WebGorunumuDinleyicileri dinleyiciler) {
    auto qtOrtam = std::dynamic_pointer_cast<QtWebOrtami>(ortam);
    if (!qtOrtam) {
        throw PlatformHatasi(QStringLiteral("web_ortami"),
                             QStringLiteral("Web görünümü bu ortamda kurulamaz."));
    }
    co_return std::make_unique<QtWebGorunumu>(std::move(qtOrtam), ayarlar, std::move(dinleyiciler));
}

}  // namespace lorbek

// Gecikmeli kanalın çözdüğü giriş.
extern "C" LORBEK_WEB_MOTORU_DISARI void lorbek_web_motoru_kanali(
    std::shared_ptr<lorbek::WebGorunumuKanali>* cikti) {
    // C linkage keeps the symbol name unmangled, so it can be looked up by name at run time. The
    // caller gets ownership through its shared_ptr; a null argument does nothing.
    if (cikti) *cikti = std::make_shared<lorbek::QtWebGorunumuKanali>();
}
