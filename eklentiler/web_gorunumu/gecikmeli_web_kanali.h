#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "kanallar/web_gorunumu_kanali.h"

namespace lorbek {

// Web görünümü kanalı; asıl Qt WebEngine görünümünü taşıyan motor kitaplığını ilk ortam ya da
// görünüm istendiğinde yükler. Sürüm yoklaması kitaplığı yüklemez: motor kitaplığı ve WebEngine'in
// yardımcı süreci yerindeyse derlendiği Qt WebEngine sürümünü verir. Yükleme başarısız olursa
// PlatformHatasi verilir ve sonraki istek yeniden dener.
// Web motorunun korumalı alanı (sandbox) için sürecin kimliği ve ayarları.
struct KorumaliAlanBilgisi {
    // root, ya da gerçek, etkin ve saklı kullanıcı kimlikleri aynı değil.
    bool kokKimlik = false;
    bool ortamKapatiyor = false;  // QTWEBENGINE_DISABLE_SANDBOX ortamda
    QString chromiumBayraklari;   // QTWEBENGINE_CHROMIUM_FLAGS
    QStringList argumanlar;       // programın argümanları

    static KorumaliAlanBilgisi surectekiler();
};
using KorumaliAlanYoklayici = std::function<KorumaliAlanBilgisi()>;

// Root kimliğiyle korumalı alanı açık web motoru başlarken bütün süreci sonlandırır. O durumda
// motor hiç başlatılmaz; kullanıcının okuyacağı neden döner.
std::optional<QString> korumaliAlanEngeli(const KorumaliAlanBilgisi& bilgi);

class GecikmeliWebGorunumuKanali : public WebGorunumuKanali {
  public:
    GecikmeliWebGorunumuKanali(
        QString motorYolu, QString surum,
        KorumaliAlanYoklayici yoklayici = &KorumaliAlanBilgisi::surectekiler);

    QCoro::Task<std::optional<QString>> surum() override;
    QCoro::Task<std::shared_ptr<WebOrtami>> ortamKur(QString kullaniciVeriKlasoru) override;
    QCoro::Task<std::unique_ptr<WebGorunumu>> gorunumKur(
        std::shared_ptr<WebOrtami> ortam, WebGorunumuAyarlari ayarlar,
        WebGorunumuDinleyicileri dinleyiciler) override;
    // Motor kitaplığını yüklemeden hazırlanır.
    QWidget* ustPencereHazirligi() override;

    bool yuklendi() const { return gercek_ != nullptr; }
    const QString& motorYolu() const { return motorYolu_; }

  private:
    std::shared_ptr<WebGorunumuKanali> gercek();

    QString motorYolu_;
    QString surum_;
    KorumaliAlanYoklayici yoklayici_;
    std::shared_ptr<WebGorunumuKanali> gercek_;
};

// WebEngine'in yardımcı süreci (QTWEBENGINEPROCESS_PATH ya da Qt'nin yardımcı program klasörü).
QString webMotoruSureciYolu();

}  // namespace lorbek
