#include "altyapi/is_parcacigi.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#ifdef __linux__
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
    // Yığın hazırlığı da arka plan önceliğinde (nice 10): hiçbir kilidi tutmaz ama Qt'nin ve
    // bellek ayırıcının iç kilitlerini kısa anlarda tutar. Yalnız boşta çalışan (SCHED_IDLE) bir
    // iş parçacığı çekirdekler doluyken saniyelerce çalışmıyor, o anlarda tuttuğu kilidi GUI ve
    // yazma kuyruğu bekliyordu. Tek iş parçacığıdır: GUI ve kuyrukla iki çekirdeği paylaşınca
    // uyanan GUI beklemez.
    arkaPlanOnceligi();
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
    // Tek iş parçacığı: anlık görüntünün bir sonraki sayfası yazılırken hazırlanır, fazlası GUI
    // ve yazma kuyruğuyla çekirdek paylaşırdı.
    static QThreadPool* havuz = ic::kaliciHavuzKur(QStringLiteral("lorbek-yigin"), 1);
    ic::havuzBeklemesiniKaydet();
    return *havuz;
}

}  // namespace lorbek
