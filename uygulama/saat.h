#pragma once

#include <qcoro/qcorotask.h>
#include <chrono>
#include <functional>
#include <memory>

#include "zaman.h"

namespace lorbek {

// Zamana ihtiyaç duyan her hizmet saati, beklemeyi ve yinelenen zamanlayıcıyı işlev değeri olarak
// alır; testler bunları sanal zamanla değiştirir.
using Saat = std::function<An()>;
using Bekle = std::function<QCoro::Task<>(std::chrono::milliseconds)>;

// Sistem saatinin şimdiki anı (mikrosaniye).
An gercekSaat();
// Süre olay döngüsünün zamanlayıcılarında geçince tamamlanır; hiç hata vermez.
QCoro::Task<> gercekBekle(std::chrono::milliseconds sure);

// Çalışan yinelenen zamanlayıcı; yok edilince ya da durdurulunca bir daha tetiklenmez.
class Zamanlayici {
  public:
    virtual ~Zamanlayici() = default;
    virtual void durdur() = 0;
};
// Her `aralik` geçişinde `is` çalıştırılır (ilk kez bir aralık sonra).
using ZamanlayiciKur = std::function<std::unique_ptr<Zamanlayici>(std::chrono::milliseconds aralik,
                                                                  std::function<void()> is)>;
std::unique_ptr<Zamanlayici> gercekZamanlayici(std::chrono::milliseconds aralik,
                                               std::function<void()> is);

}  // namespace lorbek
