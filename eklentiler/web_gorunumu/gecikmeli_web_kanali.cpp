#include "gecikmeli_web_kanali.h"

#include <QFileInfo>
#include <QLibrary>
#include <QLibraryInfo>

#include "kanallar/kanal_hatalari.h"
#include "web_motoru_girisi.h"

namespace lorbek {

QString webMotoruSureciYolu() {
    const QString ortamdaki = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!ortamdaki.isEmpty()) return ortamdaki;
#ifdef _WIN32
    const QString ad = QStringLiteral("/QtWebEngineProcess.exe");
#else
    const QString ad = QStringLiteral("/QtWebEngineProcess");
#endif
    return QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + ad;
}

GecikmeliWebGorunumuKanali::GecikmeliWebGorunumuKanali(QString motorYolu, QString surum)
    : motorYolu_(std::move(motorYolu)), surum_(std::move(surum)) {}

std::shared_ptr<WebGorunumuKanali> GecikmeliWebGorunumuKanali::gercek() {
    if (gercek_) return gercek_;
    // Kitaplık süreç bitene dek yüklü kalır: görünümleri ve ortamı ondan gelir (QLibrary
    // nesnesi gitse de unload çağrılmadıkça kitaplık kalır).
    QLibrary kitaplik(motorYolu_);
    if (!kitaplik.load()) {
        throw PlatformHatasi(QStringLiteral("web_motoru"),
                             QStringLiteral("Web motoru yüklenemedi: ") + kitaplik.errorString());
    }
    const auto giris = reinterpret_cast<WebMotoruGirisi>(kitaplik.resolve(kWebMotoruGirisi));
    std::shared_ptr<WebGorunumuKanali> kanal;
    if (giris) giris(&kanal);
    if (!kanal) {
        throw PlatformHatasi(QStringLiteral("web_motoru"),
                             QStringLiteral("Web motorunun girişi yok: ") + motorYolu_);
    }
    gercek_ = std::move(kanal);
    return gercek_;
}

QCoro::Task<std::optional<QString>> GecikmeliWebGorunumuKanali::surum() {
    if (gercek_) {
        auto gorev = gercek_->surum();
        co_return co_await gorev;
    }
    if (!QFileInfo(motorYolu_).isFile() || !QFileInfo(webMotoruSureciYolu()).isExecutable()) {
        co_return std::nullopt;
    }
    if (surum_.isEmpty()) co_return std::nullopt;
    co_return surum_;
}

QCoro::Task<std::shared_ptr<WebOrtami>> GecikmeliWebGorunumuKanali::ortamKur(
    QString kullaniciVeriKlasoru) {
    const auto kanal = gercek();
    auto gorev = kanal->ortamKur(std::move(kullaniciVeriKlasoru));
    co_return co_await gorev;
}

QCoro::Task<std::unique_ptr<WebGorunumu>> GecikmeliWebGorunumuKanali::gorunumKur(
    std::shared_ptr<WebOrtami> ortam, WebGorunumuAyarlari ayarlar,
    WebGorunumuDinleyicileri dinleyiciler) {
    const auto kanal = gercek();
    auto gorev = kanal->gorunumKur(std::move(ortam), std::move(ayarlar), std::move(dinleyiciler));
    co_return co_await gorev;
}

}  // namespace lorbek
