#include "altyapi/is_parcacigi.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <atomic>

#ifdef __linux__
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace lorbek {

namespace {

std::atomic<bool> bekleyenKayitli{false};
std::atomic<bool> yiginBekleyenKayitli{false};

// Ortak havuz gibi: uygulama nesnesi yok edilirken süren işler biter (uygulamadan sonraya
// kalan iş, bıraktığı veritabanını süreç kapanırken kapatırdı).
void havuzuBekle() {
    isHavuzu().waitForDone();
    bekleyenKayitli = false;
}

void yiginHavuzunuBekle() {
    yiginHavuzu().waitForDone();
    yiginBekleyenKayitli = false;
}

QThreadPool* havuzKur(const QString& ad) {
    // İşler birbirinin kilidini bekleyebilir (okuyucu yazarı, sayfa önceki sayfayı): az
    // çekirdekte de birkaç iş parçacığı.
    auto* h = new QThreadPool;
    h->setObjectName(ad);
    h->setMaxThreadCount(std::max(4, QThread::idealThreadCount()));
    return h;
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

void ic::yiginOnceligi() {
#ifdef __linux__
    thread_local bool ayarlandi = false;
    if (ayarlandi) return;
    ayarlandi = true;
    // Uyanan her olağan iş parçacığı (GUI, Qt'nin çizim yardımcıları, ağ) boşta çalışandan önce
    // çalışır; yüksek bir nice bunu garanti etmez (EEVDF).
    const sched_param p{};
    if (::sched_setscheduler(0, SCHED_IDLE, &p) != 0) {
        const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
        ::setpriority(PRIO_PROCESS, tid, 19);
    }
#endif
}

QThreadPool& isHavuzu() {
    // Süreç boyunca yaşar: uygulama nesnesinden sonra biten bir işin havuzu yok olmuş olmaz.
    static QThreadPool* havuz = havuzKur(QStringLiteral("lorbek-isler"));
    if (QCoreApplication::instance() && !bekleyenKayitli.exchange(true)) {
        qAddPostRoutine(havuzuBekle);
    }
    return *havuz;
}

QThreadPool& yiginHavuzu() {
    static QThreadPool* havuz = havuzKur(QStringLiteral("lorbek-yigin"));
    if (QCoreApplication::instance() && !yiginBekleyenKayitli.exchange(true)) {
        qAddPostRoutine(yiginHavuzunuBekle);
    }
    return *havuz;
}

}  // namespace lorbek
