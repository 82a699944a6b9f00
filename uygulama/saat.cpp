/*
 * Supplies the real clock and the real wait, which suspends the coroutine on a precise single-shot
 * timer in its own frame.
 */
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

}  // namespace lorbek
