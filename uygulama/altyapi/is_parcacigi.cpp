#include "altyapi/is_parcacigi.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#ifdef __linux__
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace lorbek {

namespace {

std::mutex havuzKilidi;
std::vector<QThreadPool*>& kaliciHavuzlar() {
    static std::vector<QThreadPool*> l;
    return l;
}
std::atomic<bool> beklemeKayitli{false};

// Ortak havuz gibi: uygulama nesnesi yok edilirken süren işler biter (uygulamadan sonraya
// kalan iş, bıraktığı veritabanını süreç kapanırken kapatırdı).
void havuzlariBekle() {
    std::vector<QThreadPool*> l;
    {
        const std::lock_guard k(havuzKilidi);
        l = kaliciHavuzlar();
    }
    for (QThreadPool* h : l) h->waitForDone();
    beklemeKayitli = false;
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

QThreadPool* ic::kaliciHavuzKur(const QString& ad, int enCok) {
    auto* h = new QThreadPool;
    h->setObjectName(ad);
    h->setMaxThreadCount(enCok);
    const std::lock_guard k(havuzKilidi);
    kaliciHavuzlar().push_back(h);
    return h;
}

void ic::havuzBeklemesiniKaydet() {
    if (QCoreApplication::instance() && !beklemeKayitli.exchange(true)) {
        qAddPostRoutine(havuzlariBekle);
    }
}

// İşler birbirinin kilidini bekleyebilir (okuyucu yazarı, sayfa önceki sayfayı): az çekirdekte
// de birkaç iş parçacığı.
QThreadPool& isHavuzu() {
    static QThreadPool* havuz = ic::kaliciHavuzKur(QStringLiteral("lorbek-isler"),
                                                   std::max(4, QThread::idealThreadCount()));
    ic::havuzBeklemesiniKaydet();
    return *havuz;
}

QThreadPool& yiginHavuzu() {
    static QThreadPool* havuz = ic::kaliciHavuzKur(QStringLiteral("lorbek-yigin"),
                                                   std::max(4, QThread::idealThreadCount()));
    ic::havuzBeklemesiniKaydet();
    return *havuz;
}

}  // namespace lorbek
