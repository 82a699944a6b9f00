#include "altyapi/is_parcacigi.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <atomic>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace lorbek {

namespace {

std::atomic<bool> bekleyenKayitli{false};

// Ortak havuz gibi: uygulama nesnesi yok edilirken süren işler biter (uygulamadan sonraya
// kalan iş, bıraktığı veritabanını süreç kapanırken kapatırdı).
void havuzuBekle() {
    isHavuzu().waitForDone();
    bekleyenKayitli = false;
}

}  // namespace

void ic::arkaPlanOnceligi() {
#ifdef __linux__
    thread_local bool ayarlandi = false;
    if (ayarlandi) return;
    ayarlandi = true;
    // Linux'ta öncelik iş parçacığı başınadır; yükseltmek yetki ister, düşürmek istemez.
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    const int simdiki = ::getpriority(PRIO_PROCESS, tid);
    if (simdiki < 10) ::setpriority(PRIO_PROCESS, tid, 10);
#endif
}

QThreadPool& isHavuzu() {
    // Süreç boyunca yaşar: uygulama nesnesinden sonra biten bir işin havuzu yok olmuş olmaz.
    // İşler birbirinin kilidini bekleyebilir (okuyucu yazarı): az çekirdekte de birkaç iş
    // parçacığı.
    static QThreadPool* havuz = [] {
        auto* h = new QThreadPool;
        h->setObjectName(QStringLiteral("lorbek-isler"));
        h->setMaxThreadCount(std::max(4, QThread::idealThreadCount()));
        return h;
    }();
    if (QCoreApplication::instance() && !bekleyenKayitli.exchange(true)) {
        qAddPostRoutine(havuzuBekle);
    }
    return *havuz;
}

}  // namespace lorbek
