/*
 * Builds an engine together with its view, tears the pair down, and passes the program's calls on
 * to the engine or the view. EngineViewControllerCreate reports failure through a controller that
 * carries an error text and null members, so callers test motor() and gorunum() before use. Frame
 * and font requests reach the view through motor.gorunum() and do nothing when there is none.
 */
#include "motor_gorunum_denetcisi.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <iostream>

#include "eklenti_kaydedici.h"

namespace lorbek {

MotorGorunumDenetcisi::MotorGorunumDenetcisi(std::unique_ptr<Motor> motor, MotorGorunumu* gorunum,
                                             QString hata)
    : motor_(std::move(motor)), gorunum_(gorunum), hata_(std::move(hata)) {}

MotorGorunumDenetcisi::~MotorGorunumDenetcisi() {
    // The QPointer is already null if a parent window deleted the view first, so the view is not
    // deleted twice.
    if (gorunum_) {
        // Uygulamanın kök penceresi kendi olayının içindeyken (ör. bir düğmeyle kapanış)
        // silinmesin: görünüm gizlenir, bildirimi kesilir ve olay döngüsü ya da üst pencere onu
        // siler.
        gorunum_->sonrakiKareBildirimi(nullptr);
        gorunum_->hide();
        gorunum_->deleteLater();
    }
    // Reset by hand so that the engine goes while the view still exists; deleteLater has only
    // queued the view's deletion.
    motor_.reset();
}

std::unique_ptr<MotorGorunumDenetcisi> EngineViewControllerCreate(int genislik, int yukseklik,
                                                                  const EngineProject& proje) {
    QString hata;
    auto motor = Motor::olustur(proje, &hata);
    if (!motor) return std::make_unique<MotorGorunumDenetcisi>(nullptr, nullptr, hata);
    // The engine did load here, so the controller keeps it without a view: motor() is non-null
    // although hata() is set.
    if (genislik <= 0 || yukseklik <= 0) {
        return std::make_unique<MotorGorunumDenetcisi>(std::move(motor), nullptr,
                                                       QStringLiteral("Görünüm boyutu geçersiz."));
    }
    const QScreen* ekran = QGuiApplication::primaryScreen();
    const qreal oran = ekran ? ekran->devicePixelRatio() : 1.0;
    // Physical pixels become Qt's logical ones, with fractions cut off: 800x600 at a ratio of 1.5
    // gives 533x400.
    auto* gorunum = new MotorGorunumu(
        QSize(static_cast<int>(genislik / oran), static_cast<int>(yukseklik / oran)));
    motor->gorunumBagla(gorunum);
    return std::make_unique<MotorGorunumDenetcisi>(std::move(motor), gorunum, QString());
}

void EngineViewControllerDestroy(std::unique_ptr<MotorGorunumDenetcisi> denetci) {
    denetci.reset();
}

QWidget* EngineViewGetWindow(MotorGorunumu* gorunum) {
    return gorunum;
}

unsigned EngineDpiForMonitor(const QScreen* ekran) {
    if (!ekran) return 96;
    // Rounded to the nearest integer: a ratio of 1.1 gives 105.6 and so 106.
    return static_cast<unsigned>(std::lround(96.0 * ekran->devicePixelRatio()));
}

std::optional<bool> EngineHandleTopLevelWindowProc(MotorGorunumDenetcisi& denetci, QWidget* pencere,
                                                   QEvent* olay) {
    if (!denetci.motor()) return std::nullopt;
    return denetci.motor()->ustPencereOlayi(pencere, olay);
}

void EngineReloadSystemFonts(Motor& motor) {
    if (auto* g = motor.gorunum()) g->yaziTipleriniYenile();
}

void EngineSetNextFrameCallback(Motor& motor, std::function<void()> bildirim) {
    if (auto* g = motor.gorunum()) g->sonrakiKareBildirimi(std::move(bildirim));
}

void EngineForceRedraw(Motor& motor) {
    if (auto* g = motor.gorunum()) g->kareIste();
}

EklentiKaydedici& EngineGetPluginRegistrar(Motor& motor, const QString& /*eklentiAdi*/) {
    // Bütün eklentiler motorun tek kaydedicisini paylaşır; her biri kendi adını yazar.
    return motor.kaydedici();
}

void EngineSetStartFailureCallback(Motor& motor, std::function<void(const QString&)> bildirim) {
    motor.baslatmaHatasiBildirimi(std::move(bildirim));
}

void EngineResyncOutputStreams() {
    std::ios::sync_with_stdio(true);
    // An error bit left by an earlier failed write would make the stream ignore all later output.
    std::cout.clear();
    std::cerr.clear();
}

}  // namespace lorbek
