#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "engine_project.h"
#include "motor.h"
#include "motor_gorunumu.h"

class QEvent;
class QScreen;
class QWidget;

namespace lorbek {

class EklentiKaydedici;

// Motoru ve görünümünü birlikte taşır. Başarısız bir kurulumda motor ya da görünüm boş olabilir.
// Yok edilirken motor hemen, görünüm (ve onunla uygulamanın kök penceresi) olay döngüsünün
// sonraki turunda ya da üst penceresiyle birlikte gider.
class MotorGorunumDenetcisi {
  public:
    MotorGorunumDenetcisi(std::unique_ptr<Motor> motor, MotorGorunumu* gorunum, QString hata);
    ~MotorGorunumDenetcisi();
    MotorGorunumDenetcisi(const MotorGorunumDenetcisi&) = delete;
    MotorGorunumDenetcisi& operator=(const MotorGorunumDenetcisi&) = delete;

    Motor* motor() const { return motor_.get(); }
    MotorGorunumu* gorunum() const { return gorunum_; }
    // Kurulum başarısızsa nedeni.
    const QString& hata() const { return hata_; }

  private:
    std::unique_ptr<Motor> motor_;
    QPointer<MotorGorunumu> gorunum_;
    QString hata_;
};

// Programın motordan kullandığı işlemler.

// Projeden motoru ve verilen fiziksel piksel boyutunda görünümü kurar; hiçbir zaman boş dönmez.
std::unique_ptr<MotorGorunumDenetcisi> EngineViewControllerCreate(int genislik, int yukseklik,
                                                                  const EngineProject& proje);
void EngineViewControllerDestroy(std::unique_ptr<MotorGorunumDenetcisi> denetci);
QWidget* EngineViewGetWindow(MotorGorunumu* gorunum);
// Bir ekranın DPI değeri; 96, ölçek 1 demektir.
unsigned EngineDpiForMonitor(const QScreen* ekran);
// Motor olayı işlediyse sonucu; işlemediyse boş.
std::optional<bool> EngineHandleTopLevelWindowProc(MotorGorunumDenetcisi& denetci, QWidget* pencere,
                                                   QEvent* olay);
void EngineReloadSystemFonts(Motor& motor);
void EngineSetNextFrameCallback(Motor& motor, std::function<void()> bildirim);
void EngineForceRedraw(Motor& motor);
EklentiKaydedici& EngineGetPluginRegistrar(Motor& motor, const QString& eklentiAdi);
void EngineSetStartFailureCallback(Motor& motor, std::function<void(const QString&)> bildirim);
// Standart çıktılar yeni bir konsola bağlandıktan sonra motorun akışlarını eşitler.
void EngineResyncOutputStreams();

}  // namespace lorbek
