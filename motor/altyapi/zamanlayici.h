#pragma once
// Zamana bağlı işlerin dışarıdan verilen parçaları: bekleme ve durdurulabilir zamanlayıcı. Testler
// bunları sanal zamanla değiştirir. Uygulama da eklentiler de buradan alır.

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include "altyapi/koruma.h"
#include "altyapi/tamamlayici.h"

namespace lorbek {

// Süre geçince tamamlanan bekleme; hiç hata vermez, durdurulamaz.
using Bekle = std::function<QCoro::Task<>(std::chrono::milliseconds)>;

// Çalışan yinelenen zamanlayıcı; yok edilince ya da durdurulunca bir daha tetiklenmez.
class Zamanlayici {
  public:
    virtual ~Zamanlayici() = default;
    virtual void durdur() = 0;
};
// Her `aralik` geçişinde `is` çalıştırılır (ilk kez bir aralık sonra).
using ZamanlayiciKur = std::function<std::unique_ptr<Zamanlayici>(std::chrono::milliseconds aralik,
                                                                  std::function<void()> is)>;

namespace ic {

class QtZamanlayici : public Zamanlayici {
  public:
    QtZamanlayici(std::chrono::milliseconds aralik, std::function<void()> is) {
        timer_.setInterval(aralik);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, &timer_,
                         [is = std::move(is)] { koru("zamanlayıcı işi", is); });
        timer_.start();
    }
    void durdur() override { timer_.stop(); }

  private:
    QTimer timer_;
};

}  // namespace ic

// Olay döngüsünün zamanlayıcısıyla. İşin hatası raporlanır, zamanlayıcı sürer.
inline std::unique_ptr<Zamanlayici> gercekZamanlayici(std::chrono::milliseconds aralik,
                                                      std::function<void()> is) {
    return std::make_unique<ic::QtZamanlayici>(aralik, std::move(is));
}

// Zamanlayıcının ilk tetiklenişini bekler; zamanlayıcı hemen bırakılır.
inline QCoro::Task<> zamanlayiciylaBekle(ZamanlayiciKur kur, std::chrono::milliseconds sure) {
    Tamamlayici<> t;
    auto z = kur(sure, [t] { t.tamamla(); });
    co_await t;
}

}  // namespace lorbek
