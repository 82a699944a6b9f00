#include "saat.h"

#include <qcoro/qcorotimer.h>
#include <QTimer>

namespace lorbek {

An gercekSaat() {
    return simdikiAn();
}

QCoro::Task<> gercekBekle(std::chrono::milliseconds sure) {
    QTimer zamanlayici;
    zamanlayici.setSingleShot(true);
    zamanlayici.setTimerType(Qt::PreciseTimer);
    zamanlayici.start(sure);
    co_await zamanlayici;
}

namespace {

class QtZamanlayici : public Zamanlayici {
  public:
    QtZamanlayici(std::chrono::milliseconds aralik, std::function<void()> is) {
        timer_.setInterval(aralik);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(is));
        timer_.start();
    }
    void durdur() override { timer_.stop(); }

  private:
    QTimer timer_;
};

}  // namespace

std::unique_ptr<Zamanlayici> gercekZamanlayici(std::chrono::milliseconds aralik,
                                               std::function<void()> is) {
    return std::make_unique<QtZamanlayici>(aralik, std::move(is));
}

}  // namespace lorbek
