#pragma once
// Ateşle-unut: arka plan işinin hatası düşürülür, bir sonraki tetik yeniden dener.

#include <qcoro/qcorotask.h>

namespace lorbek {

namespace ic {

inline QCoro::Task<> yut(QCoro::Task<> gorev) {
    try {
        co_await gorev;
    } catch (...) {
    }
}

}  // namespace ic

inline void arkaPlanda(QCoro::Task<> gorev) {
    ic::yut(std::move(gorev));
}

}  // namespace lorbek
