// app kitaplığının motorun çağırdığı girişi: Türkçe yerel ayar, web görünümü yoklaması, ardından
// uygulama kökü ve beklenmeyen güncelleme denetimi.
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

#include "altyapi/koruma.h"
#include "eklenti_kaydedici.h"
#include "kanallar/guvenli_depo_kanali.h"
#include "kok/gercek_kurucular.h"
#include "kok/lorbek_uygulamasi.h"
#include "kurulum/guncelleme_servisi.h"
#include "masaustu/masaustu_web_hazirligi.h"
#include "uygulama_girisi.h"

namespace lorbek {
namespace {

// Starts the application on behalf of a host engine that calls in through a C function. The entry
// checks the context, sets the Turkish locale and then launches a coroutine that prepares the web
// view, builds the root window, hands it to the engine's callback and finally runs the update
// service. The order matters: the locale is set before widgets exist, and the root is built after
// the preparation has finished.
void turkceKur() {
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Qt'nin standart denetimlerinin Türkçe metinleri (kuruluysa).
    auto* ceviri = new QTranslator(qApp);
    if (ceviri->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(ceviri);
    } else {
        delete ceviri;
    }
}

KokAyari gercekKokAyari(AnahtarDeposu kok) {
    KokAyari a(std::move(kok));
    // Yoklama çalışma zamanını bulamadıysa yerli kabuklar tek başına.
    a.masaustuWeb = []() -> std::optional<WebGorunumuKurucu> {
        // Checked when the lambda is called, not when the settings are built.
        if (webCalismaZamaniEksik()) return std::nullopt;
        return varsayilanWebGorunumu();
    };
    a.kurucular = gercekKurucular();
    return a;
}

QCoro::Task<> uygulamayiBaslat(void* motor, void (*kokKur)(void*, LorbekKokPencere*)) {
    auto hazirlik = masaustuWebHazirla();
    co_await hazirlik;
    const AnahtarDeposu kokDepo(EklentiKaydedici::ortak().kanal<GuvenliDepoKanali>());
    auto* kok = new LorbekUygulamasi(gercekKokAyari(kokDepo));
    // Has to run before kokKur hands the window to the engine.
    webIcinUstPencereyiHazirla(kok);
    kokKur(motor, kok);
    // Lives in the coroutine frame, so it outlasts the awaited check below.
    const GuncellemeServisi guncelleme(std::make_shared<GercekGuncellemeMotoru>(), kokDepo);
    auto denetim = guncelleme.baslat();
    co_await denetim;
}

}  // namespace
}  // namespace lorbek

// Returns 1 for a null context, a version mismatch or a missing callback. A 0 means the start was
// launched, not that it has finished.
extern "C" LORBEK_GIRIS_DISARI int lorbek_uygulama_giris(const LorbekGirisBaglami* baglam) {
    if (!baglam || baglam->surum != LORBEK_GIRIS_SURUMU || !baglam->kokKur) return 1;
    lorbek::turkceKur();
    lorbek::korumaliBaslat("uygulama girişi",
                           lorbek::uygulamayiBaslat(baglam->motor, baglam->kokKur));
    return 0;
}
