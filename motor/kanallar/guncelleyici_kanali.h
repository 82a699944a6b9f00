#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <chrono>

namespace lorbek {

// Uygulamanın kendi kendini güncelleyicisinin kanalı. Hatalar PlatformHatasi olarak gelir.
class GuncelleyiciKanali {
  public:
    static constexpr const char* kAd = "lorbek/guncelleyici";

    virtual ~GuncelleyiciKanali() = default;
    // Güncelleme beslemesinin adresi: https (yalnız yerel makinede http).
    virtual QCoro::Task<> adresAyarla(QString adres) = 0;
    // Güncelleyicinin kendi kendine denetleme aralığı; sıfırdan büyük olmalı.
    virtual QCoro::Task<> aralikAyarla(std::chrono::seconds aralik) = 0;
    // Arka planda bir denetim başlatır; denetimin sonucunu beklemez. Önce adres verilmiş olmalı.
    virtual QCoro::Task<> arkaplandaDenetle() = 0;
};

}  // namespace lorbek
