#pragma once
// Koşul sağlanana dek (en çok `ms`) olay döngüsünü döndürür; sağlandıysa true.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <functional>

namespace lorbek::test {

inline bool kosulBekle(const std::function<bool()>& kosul, int ms = 5000) {
    QDeadlineTimer son(ms);
    while (!kosul()) {
        if (son.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

}  // namespace lorbek::test
