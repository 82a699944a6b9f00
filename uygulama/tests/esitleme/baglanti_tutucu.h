#pragma once
// Bağlantıyı bir iş parçacığında tutan yoğun yazıcı (anlık görüntünün bir sayfasını yazan iş
// gibi). tut() kilit alınınca döner, birak() bırakır. Bu arada GUI iş parçacığı bağlantıyı
// isterse donar ve bu guiKilitBeklemesi()'nde sayılır; testler GUI'nin hiç beklemediğini oradan
// denetler.
//
// Yanlış bir kod GUI'yi kilitte bekletirse testi bırakacak olan GUI de donmuş olur: tutucu o
// zaman kendiliğinden bırakır (cömert sınır yalnız takılmayı çözmek içindir; geçen bir test onu
// hiç beklemez). GUI kilidi alır, bekleme sayılır ve test düşer.
//
// Havuzlardaki (yazma kuyruğu da) bir işin kilidi beklediği (havuzdaBekleyenVar) GUI'den sorulur:
// tutucu kendi iş parçacığındadır, havuzda sayılmaz.

#include <QThreadPool>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "altyapi/is_parcacigi.h"
#include "veri/baglanti.h"
#include "veri/yazma_kuyrugu.h"

namespace lorbek::test {

class BaglantiTutucu {
  public:
    static constexpr std::chrono::seconds kTakilmaSiniri{30};

    explicit BaglantiTutucu(Baglanti& db) : db_(db) {}
    ~BaglantiTutucu() { birak(); }
    BaglantiTutucu(const BaglantiTutucu&) = delete;
    BaglantiTutucu& operator=(const BaglantiTutucu&) = delete;

    void tut() {
        birak();
        {
            const std::lock_guard k(m_);
            tutuldu_ = false;
            birakilsin_ = false;
        }
        is_ = std::thread([this] {
            const auto kilit = db_.kilitle();
            std::unique_lock k(m_);
            tutuldu_ = true;
            kosul_.notify_all();
            kosul_.wait_for(k, kTakilmaSiniri, [this] { return birakilsin_; });
        });
        std::unique_lock k(m_);
        kosul_.wait(k, [this] { return tutuldu_; });
    }

    void birak() {
        if (!is_.joinable()) return;
        {
            const std::lock_guard k(m_);
            birakilsin_ = true;
        }
        kosul_.notify_all();
        is_.join();
    }

    // Havuzda çalışan (kilidi bekleyen) bir iş var mı; yoksa havuz boş mu.
    static bool havuzdaBekleyenVar() {
        return isHavuzu().activeThreadCount() + yiginHavuzu().activeThreadCount() +
                   yazmaKuyrugu().activeThreadCount() >
               0;
    }
    static bool havuzBos() {
        return isHavuzu().activeThreadCount() + yiginHavuzu().activeThreadCount() +
                   yazmaKuyrugu().activeThreadCount() ==
               0;
    }

  private:
    Baglanti& db_;
    std::thread is_;
    std::mutex m_;
    std::condition_variable kosul_;
    bool tutuldu_ = false;
    bool birakilsin_ = false;
};

}  // namespace lorbek::test
