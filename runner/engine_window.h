#pragma once

#include <memory>

#include "engine_project.h"
#include "motor_gorunum_denetcisi.h"
#include "win32_window.h"

namespace lorbek {

// Motorun görünümünü taşıyan ana pencere: motoru projeden kurar, eklentileri kaydeder, ilk kare
// çizilince kendini gösterir ve her olayı önce motora sunar.
class EngineWindow : public Win32Window {
    Q_OBJECT
  public:
    explicit EngineWindow(const EngineProject& proje);
    ~EngineWindow() override;

    // Uygulama girişi başarısız olduysa: pencere hiç gösterilmeden kapanır.
    bool baslatilamadi() const { return baslatilamadi_; }
    MotorGorunumDenetcisi* denetci() const { return denetci_.get(); }

  protected:
    bool HandleMessage(QEvent* olay) override;
    bool OnCreate() override;
    void OnDestroy() override;
#ifdef _WIN32
    bool HandleNativeMessage(void* ileti, qintptr* sonuc) override;
#endif

  private:
    void uygulamaBaslatilamadi();

    EngineProject proje_;
    std::unique_ptr<MotorGorunumDenetcisi> denetci_;
    bool baslatilamadi_ = false;
};

// Eklentileri sabit sırayla motorun kaydedicisine kaydeder.
void RegisterAllPlugins(Motor& motor);

}  // namespace lorbek
