#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <functional>

namespace lorbek {

// Metin okuma (text-to-speech) eklentisinin kanalı. Her işlem PlatformHatasi verebilir;
// motor kurulu değilse EklentiYokHatasi.
class MetinOkumaKanali {
  public:
    static constexpr const char* kAd = "lorbek/metin_okuma";

    virtual ~MetinOkumaKanali() = default;
    // Konuşma dili ("tr-TR") kullanılabilir mi.
    virtual QCoro::Task<bool> dilVarMi(QString dil) = 0;
    virtual QCoro::Task<> dilSec(QString dil) = 0;
    // Açıkken her konus() isteği ancak söyleyiş bitince tamamlanır.
    virtual QCoro::Task<> tamamlanmayiBekle(bool bekle) = 0;
    // Söyleyiş olağan biçimde sona erdiyse true.
    virtual QCoro::Task<bool> konus(QString metin) = 0;
    virtual QCoro::Task<> dur() = 0;
    // Bir söyleyiş iptal edildiğinde çağrılır (ör. başka bir uygulama sesi kesti).
    virtual void iptalBildirimi(std::function<void()> dinleyici) = 0;
};

}  // namespace lorbek
