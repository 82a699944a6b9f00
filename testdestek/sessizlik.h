#pragma once
// Sınamaların beklemesi: işler sessizleşene dek olay döngüsünü döndürür. Sessizlik: yazma kuyruğu
// ve iki havuz boş, olay döngüsüne gönderilmiş sürdürme (havuz işinin bitişi, tamamlayıcının
// bekleyenleri) kalmamış ve ardışık iki turda yeni iş doğmamış. Sabit bir tur ya da süre değil;
// sınır yalnız takılmayı yakalar. Ağdan yanıt bekleyen eşyordam sessizliği bozmaz (yanıt bir
// olaydır; gelince yeniden beklenir).
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <chrono>

#include "altyapi/is_parcacigi.h"
#include "altyapi/tamamlayici.h"
#include "veri/yazma_kuyrugu.h"

namespace lorbek::test {

inline bool havuzlarBos() {
    return yazmaKuyrugu().activeThreadCount() == 0 && isHavuzu().activeThreadCount() == 0 &&
           yiginHavuzu().activeThreadCount() == 0;
}

inline bool sessizMi() {
    return havuzlarBos() && lorbek::ic::bekleyenSurdurmeler.load() == 0;
}

inline bool sessizlikBekle(std::chrono::milliseconds sinir = std::chrono::seconds(60)) {
    QDeadlineTimer son(sinir);
    int sessizTur = 0;
    while (sessizTur < 2) {
        // Dağıtıcı bir olay işlediyse söyler: bir olayın doğurduğu olay (yerleşim, sıfır süreli
        // zamanlayıcı) da işlenene dek dönülür.
        auto* dagitici = QAbstractEventDispatcher::instance();
        const bool islendi = dagitici ? dagitici->processEvents(QEventLoop::AllEvents) : false;
        if (!dagitici) QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!islendi && sessizMi()) {
            ++sessizTur;
            continue;
        }
        sessizTur = 0;
        if (son.hasExpired()) return false;
        // Havuzdaki bir işin bitişini kısaca bekler (bitiş olay döngüsüne gönderilir).
        if (!havuzlarBos()) {
            yazmaKuyrugu().waitForDone(2);
            isHavuzu().waitForDone(2);
            yiginHavuzu().waitForDone(2);
        }
    }
    return true;
}

}  // namespace lorbek::test
