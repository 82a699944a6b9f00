#include "gecikmeli_web_kanali.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QLibraryInfo>
#include <QOpenGLWidget>
#include <QRegularExpression>

#ifndef _WIN32
#include <unistd.h>
#endif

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

KorumaliAlanBilgisi KorumaliAlanBilgisi::surectekiler() {
    KorumaliAlanBilgisi b;
#ifndef _WIN32
    uid_t gercek = 0, etkin = 0, sakli = 0;
    // Motor da kimlikleri böyle okur: okunamıyor ya da farklıysa root sayar.
    b.kokKimlik =
        getresuid(&gercek, &etkin, &sakli) != 0 || gercek != etkin || etkin != sakli || gercek == 0;
#endif
    b.ortamKapatiyor = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    b.chromiumBayraklari = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    if (QCoreApplication::instance()) b.argumanlar = QCoreApplication::arguments();
    return b;
}

std::optional<QString> korumaliAlanEngeli(const KorumaliAlanBilgisi& b) {
    if (!b.kokKimlik || b.ortamKapatiyor) return std::nullopt;
    static const QRegularExpression bosluk(QStringLiteral("\\s+"));
    const QString kapali = QStringLiteral("--no-sandbox");
    if (b.chromiumBayraklari.split(bosluk, Qt::SkipEmptyParts).contains(kapali))
        return std::nullopt;
    // Programın argümanlarından motora yalnız --webEngineArgs'tan sonrakiler gider.
    const qsizetype motorun = b.argumanlar.indexOf(QStringLiteral("--webEngineArgs"));
    if (motorun >= 0 && b.argumanlar.mid(motorun + 1).contains(kapali)) return std::nullopt;
    return QStringLiteral(
        "Program root (yönetici) hesabıyla çalışıyor; web görünümü bu hesapla başlatılamaz. "
        "Web paneli için programı kendi kullanıcı hesabınızla başlatın.");
}

GecikmeliWebGorunumuKanali::GecikmeliWebGorunumuKanali(QString motorYolu, QString surum,
                                                       KorumaliAlanYoklayici yoklayici)
    : motorYolu_(std::move(motorYolu)),
      surum_(std::move(surum)),
      yoklayici_(std::move(yoklayici)) {}

std::shared_ptr<WebGorunumuKanali> GecikmeliWebGorunumuKanali::gercek() {
    if (gercek_) return gercek_;
    // Korumalı alanı açık motor root olarak başlarken süreci bitirir: önce denetlenir.
    if (yoklayici_) {
        if (auto engel = korumaliAlanEngeli(yoklayici_())) {
            throw PlatformHatasi(QStringLiteral("korumali_alan"), *engel);
        }
    }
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

QWidget* GecikmeliWebGorunumuKanali::ustPencereHazirligi() {
    // Web görünümü hiç kurulmayacaksa pencere olağan yüzeyiyle kalır.
    if (!QFileInfo(motorYolu_).isFile()) return nullptr;
    if (yoklayici_ && korumaliAlanEngeli(yoklayici_())) return nullptr;
    // Pencere sistemi olmayan platformda yeniden kurulacak yerli pencere de yok.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        return nullptr;
    }
    // Görünümün çizen parçası GPU yüzeyli bir denetimdir (QQuickWidget). Qt üst pencerenin
    // yüzey türünü pencere kurulurken ağaçtaki böyle denetimlere bakarak seçer; sonradan gelen
    // ilki pencereyi yıkıp yeniden kurar. Aynı türden gizli bir denetim pencereyi baştan doğru
    // türle kurdurur; kendisi hiç çizilmez, bağlam da açmaz.
    auto* yer = new QOpenGLWidget;
    yer->setObjectName(QStringLiteral("web-pencere-hazirligi"));
    yer->setFocusPolicy(Qt::NoFocus);
    yer->setAttribute(Qt::WA_TransparentForMouseEvents);
    yer->resize(1, 1);
    yer->hide();
    return yer;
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
