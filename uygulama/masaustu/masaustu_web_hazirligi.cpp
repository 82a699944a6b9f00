/*
 * Prepares the process for embedded web views and supplies the environment they share. A
 * time-limited probe records whether the web runtime is missing; the parent window preparation
 * reads that flag, so the probe has to finish first. The environment is created on first request,
 * and its pending or finished result is held in one process-wide state that later requests join. A
 * failed setup is dropped from that state so it can be retried, and failures are turned into short
 * texts for the user.
 */
#include "masaustu/masaustu_web_hazirligi.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWidget>

#include "altyapi/koruma.h"
#include "altyapi/sinirla.h"
#include "altyapi/tamamlayici.h"
#include "eklenti_kaydedici.h"
#include "kanallar/kanal_hatalari.h"
#include "kanallar/web_gorunumu_kanali.h"
#include "veri/dosya.h"

namespace lorbek {

namespace {

using namespace std::chrono_literals;

constexpr auto kYoklamaSiniri = 5s;
constexpr auto kOrtamSiniri = 20s;

struct SurecDurumu {
    bool calismaZamaniEksik = false;
    // Holds the running or finished setup. Its copies must refer to one result: ortamiKur
    // completes one copy while the callers wait on others.
    std::optional<Tamamlayici<std::shared_ptr<WebOrtami>>> ortam;
    // Number of the latest setup. A setup that fails late compares its own number with this one
    // and so clears only its own entry.
    quint64 ortamSirasi = 0;
};

SurecDurumu& surec() {
    static SurecDurumu d;
    return d;
}

QString sonAyiraciAt(const QString& metin) {
    static const QRegularExpression sondakiler(QStringLiteral("[\\\\/]+$"));
    QString s = metin.trimmed();
    s.remove(sondakiler);
    return s;
}

QCoro::Task<std::shared_ptr<WebOrtami>> windowsOrtamiKur(Bekle bekle) {
    QString klasor;
#ifdef _WIN32
    QMap<QString, QString> degiskenler;
    const auto sistem = QProcessEnvironment::systemEnvironment();
    for (const QString& ad : sistem.keys()) degiskenler.insert(ad, sistem.value(ad));
    if (const auto k = webView2VeriKlasoru(degiskenler)) {
        klasor = *k;
    } else {
        klasor = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                 QStringLiteral("\\WebView2");
    }
#else
    const QString destek = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // An empty path would make QDir point at the current directory, so the setup stops here
    // instead.
    if (destek.isEmpty()) {
        throw DosyaHatasi(QStringLiteral("Uygulama veri klasörü bilinmiyor."), QString());
    }
    klasor = QDir::toNativeSeparators(QDir(destek).filePath(QStringLiteral("WebView2")));
#endif
    // The folder is created before the channel is asked to use it; a failure here reaches the
    // waiting views as an exception.
    klasorOlustur(klasor);
    auto kanal = EklentiKaydedici::ortak().kanal<WebGorunumuKanali>();
    auto gorev = sinirla(kanal->ortamKur(klasor), kOrtamSiniri, std::move(bekle));
    co_return co_await gorev;
}

// Nobody awaits this task, so success and failure both have to leave through t. The parameters are
// taken by value because the coroutine can outlive the call that started it.
QCoro::Task<> ortamiKur(Tamamlayici<std::shared_ptr<WebOrtami>> t, quint64 sira, Bekle bekle) {
    try {
        auto gorev = windowsOrtamiKur(std::move(bekle));
        auto ortam = co_await gorev;
        t.tamamla(std::move(ortam));
    } catch (...) {
        // Başarısız kurulum unutulur: sonraki görünüm yeniden dener.
        auto& d = surec();
        // The entry is cleared before the error is delivered, so a waiter that retries as soon as
        // it resumes starts a new setup. If setup 1 fails after a reset and setup 2 is already
        // stored, 1 differs from 2 and the entry stays.
        if (d.ortam && d.ortamSirasi == sira) d.ortam.reset();
        t.hataIle(std::current_exception());
    }
}

}  // namespace

bool masaustuWebDestekleniyor() {
    if (qEnvironmentVariableIsSet(kArayuzTestiDegiskeni)) return false;
    return EklentiKaydedici::ortak().kanalVar<WebGorunumuKanali>();
}

std::optional<WebGorunumuKurucu> varsayilanWebGorunumu() {
    if (!masaustuWebDestekleniyor()) return std::nullopt;
    return WebGorunumuKurucu(&inAppWebGorunumu);
}

// Starts from "missing" and clears that only for a non-empty version. The flag is written once at
// the end, so readers see the previous value while the probe waits. Expected failures stay silent;
// other exceptions are also reported.
QCoro::Task<> masaustuWebHazirla(Bekle bekle) {
    if (!masaustuWebDestekleniyor()) co_return;
    bool eksik = true;
    try {
        auto kanal = EklentiKaydedici::ortak().kanal<WebGorunumuKanali>();
        auto gorev = sinirla(kanal->surum(), kYoklamaSiniri, std::move(bekle));
        const std::optional<QString> surum = co_await gorev;
        eksik = !surum || surum->isEmpty();
    } catch (const PlatformHatasi&) {
        eksik = true;  // eklenti çalışma zamanını bulamadı
    } catch (const EklentiYokHatasi&) {
        eksik = true;
    } catch (const ZamanAsimiHatasi&) {
        eksik = true;
    } catch (...) {
        korumaRaporu("WebView2 yoklaması", std::current_exception());
        eksik = true;
    }
    surec().calismaZamaniEksik = eksik;
}

bool webCalismaZamaniEksik() {
    return surec().calismaZamaniEksik;
}

// Before the probe the missing flag is still false and would not stop this. setParent hands the
// widget to kok, and the explicit hide keeps it from appearing when kok is shown.
void webIcinUstPencereyiHazirla(QWidget* kok) {
    if (!kok || !masaustuWebDestekleniyor() || webCalismaZamaniEksik()) return;
    auto kanal = EklentiKaydedici::ortak().kanal<WebGorunumuKanali>();
    if (QWidget* hazirlik = kanal->ustPencereHazirligi()) {
        hazirlik->setParent(kok);
        hazirlik->hide();
    }
}

QCoro::Task<std::shared_ptr<WebOrtami>> windowsWebOrtami(Bekle bekle) {
    auto& d = surec();
    std::optional<Tamamlayici<std::shared_ptr<WebOrtami>>> kayitli;
    if (d.ortam) {
        kayitli = *d.ortam;
    } else {
        Tamamlayici<std::shared_ptr<WebOrtami>> t;
        d.ortam = t;
        // The entry is stored and numbered before ortamiKur starts, because a setup that fails at
        // once already looks for it. kayitli keeps its own copy, so the caller still receives that
        // error after d.ortam was emptied.
        const quint64 sira = ++d.ortamSirasi;
        kayitli = t;
        ortamiKur(t, sira, std::move(bekle));
    }
    auto t = *kayitli;
    co_return co_await t;
}

// A value of only whitespace counts as absent. With USERPROFILE "C:\Users\a\" alone, the result is
// "C:\Users\a\AppData\Local\Lorbek\WebView2".
std::optional<QString> webView2VeriKlasoru(const QMap<QString, QString>& ortam) {
    const QString yerel = ortam.value(QStringLiteral("LOCALAPPDATA"));
    if (!yerel.trimmed().isEmpty()) {
        return sonAyiraciAt(yerel) + QStringLiteral("\\Lorbek\\WebView2");
    }
    const QString profil = ortam.value(QStringLiteral("USERPROFILE"));
    if (!profil.trimmed().isEmpty()) {
        return sonAyiraciAt(sonAyiraciAt(profil) + QStringLiteral("\\AppData\\Local")) +
               QStringLiteral("\\Lorbek\\WebView2");
    }
    return std::nullopt;
}

QString kurulamamaAyrintisi(std::exception_ptr hata) {
    // Ekranda ne olduğu ve ne yapılacağı; eklentinin teknik iletisi (motorun kitaplık yolu ve
    // hatası, klasörün yolu, "root") ekrana gelmez, görünüm onu günlüğe yazar.
    const QString klasor = QStringLiteral(
        "Web görünümünün klasörü oluşturulamadı; diskteki boş yeri denetleyip yeniden deneyin.");
    // Rethrowing lets the catch clauses pick the text by type. A null pointer, an unknown code or
    // another exception type falls through to the general advice at the end.
    try {
        if (hata) std::rethrow_exception(hata);
    } catch (const PlatformHatasi& h) {
        if (h.kod() == QLatin1String("korumali_alan"))
            return QStringLiteral(
                "Program yönetici hesabıyla çalışıyor; web paneli için programı kendi kullanıcı "
                "hesabınızla başlatın.");
        if (h.kod() == QLatin1String("web_motoru"))
            return QStringLiteral(
                "Web görünümünün bileşenleri yüklenemedi; programı yeniden kurun ya da paneli "
                "tarayıcıda açın.");
        if (h.kod() == QLatin1String("web_ortami") &&
            h.mesaj().startsWith(QStringLiteral("Klasör")))
            return klasor;
    } catch (const ZamanAsimiHatasi&) {
        return QStringLiteral("Web görünümü zamanında başlamadı; yeniden deneyin.");
    } catch (const DosyaHatasi&) {
        return klasor;
    } catch (...) {
    }
    return QStringLiteral("Yeniden deneyin ya da paneli tarayıcıda açın.");
}

// ortamSirasi is deliberately not reset: a setup still running from before keeps an older number
// and cannot clear a newer entry.
void masaustuWebSifirla() {
    auto& d = surec();
    d.calismaZamaniEksik = false;
    d.ortam.reset();
}

}  // namespace lorbek
