/*
 * Declares the Qt WebEngine side of the web view channel: the channel makes environments and
 * views, an environment owns the stored profile, and a view owns its page. Calls from page scripts
 * enter through the slot of the bridge object, and calls to the page go through the methods of the
 * view. A view keeps its environment alive, so the shared profile is still there when the page is
 * deleted.
 */
#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <map>
#include <vector>

#include "altyapi/tamamlayici.h"
#include "kanallar/web_gorunumu_kanali.h"

QT_BEGIN_NAMESPACE
class QWebChannel;
class QWebEngineDownloadRequest;
class QWebEngineProfile;
class QWebEngineView;
QT_END_NAMESPACE

namespace lorbek {

class QtWebSayfasi;

// Qt WebEngine ortamı: gizli olmayan görünümlerin ortak, kalıcı profili bu klasördedir.
class QtWebOrtami : public WebOrtami {
  public:
    explicit QtWebOrtami(QString klasor);
    ~QtWebOrtami() override;
    QString kullaniciVeriKlasoru() const override { return klasor_; }
    // Creates the profile on the first call; the environment keeps ownership.
    QWebEngineProfile* kaliciProfil();

  private:
    QString klasor_;
    QWebEngineProfile* profil_ = nullptr;
};

// Sayfanın ana çerçevesinden WebChannel ile gelen işleyici çağrılarını karşılar.
class WebKoprusu : public QObject {
    Q_OBJECT
  public:
    std::map<QString, std::function<void(const QVariantList&)>> isleyiciler;

  public slots:
    // Must stay a public slot: QWebChannel offers it to page scripts, and the bridge script calls
    // it by this name.
    void cagir(const QString& ad, const QVariantList& argumanlar);
};

class QtWebGorunumu : public QObject, public WebGorunumu {
    Q_OBJECT
  public:
    QtWebGorunumu(std::shared_ptr<QtWebOrtami> ortam, const WebGorunumuAyarlari& ayarlar,
                  WebGorunumuDinleyicileri dinleyiciler);
    ~QtWebGorunumu() override;

    QWidget* widget() const override;
    void yukle(const QUrl& url) override;
    void yenile() override;
    void geri() override;
    bool geriGidebilir() const override;
    QUrl adres() const override;
    QCoro::Task<QVariant> betikCalistir(QString betik) override;
    void isleyiciEkle(QString ad, std::function<void(const QVariantList&)> isleyici) override;

  private:
    void indirmeIstendi(QWebEngineDownloadRequest* indirme);
    void yazdirmaIstendi();
    void yazdirmaPenceresiAc();

    std::shared_ptr<QtWebOrtami> ortam_;
    // The page holds a pointer to this member.
    WebGorunumuDinleyicileri dinleyiciler_;
    QWebEngineProfile* profil_ = nullptr;  // gizli kipte bu görünümün
    QtWebSayfasi* sayfa_ = nullptr;
    QWebChannel* kanal_ = nullptr;
    WebKoprusu kopru_;
    // Becomes null if a parent widget deletes the view first.
    QPointer<QWebEngineView> gorunum_;
    // Lets the destructor finish script calls that are still waiting.
    std::vector<Tamamlayici<QVariant>> bekleyenBetikler_;
};

class QtWebGorunumuKanali : public WebGorunumuKanali {
  public:
    QCoro::Task<std::optional<QString>> surum() override;
    QCoro::Task<std::shared_ptr<WebOrtami>> ortamKur(QString kullaniciVeriKlasoru) override;
    QCoro::Task<std::unique_ptr<WebGorunumu>> gorunumKur(
        std::shared_ptr<WebOrtami> ortam, WebGorunumuAyarlari ayarlar,
        WebGorunumuDinleyicileri dinleyiciler) override;

    // Sayfaya belge başında eklenen köprü betiği (qwebchannel.js ve kuyruklu köprü nesnesi).
    static QString kopruBetigi();
};

}  // namespace lorbek
