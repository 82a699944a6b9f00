#pragma once
// Bir havuzda (yazma kuyruğu, iş havuzu, yığın havuzu) sırası gelince bırakılana dek duran iş:
// sınama iş parçacıklarının sırasını zamana bağlı olmadan zorlar. Yazma kuyruğunun tek iş
// parçacığını tutan engel, arkasına giren yazımları bekletir: sınama arada istediğini yapar, sonra
// bırakır. tut() engel çalışmaya başlayınca döner.
//
//   HavuzEngeli engel(yazmaKuyrugu());
//   auto satis = baslat(hizmet->satisKaydet(g));   // kuyrukta engelin arkasında
//   ...                                            // araya girecek iş
//   engel.birak();

#include <QThreadPool>
#include <chrono>
#include <future>
#include <memory>

namespace lorbek::test {

class HavuzEngeli {
  public:
    // Takılan bir sınama sonsuza dek beklemesin: engel en çok bu kadar durur.
    static constexpr std::chrono::seconds kTakilmaSiniri{60};

    explicit HavuzEngeli(QThreadPool& havuz) : d_(std::make_shared<Durum>()) {
        auto calisti = d_->calisti.get_future();
        havuz.start([d = d_] {
            d->calisti.set_value();
            d->birak.wait_for(kTakilmaSiniri);
        });
        calisti.wait();
    }
    ~HavuzEngeli() { birak(); }
    HavuzEngeli(const HavuzEngeli&) = delete;
    HavuzEngeli& operator=(const HavuzEngeli&) = delete;

    void birak() {
        if (d_->birakildi) return;
        d_->birakildi = true;
        d_->serbest.set_value();
    }

  private:
    struct Durum {
        std::promise<void> calisti;
        std::promise<void> serbest;
        std::shared_future<void> birak = serbest.get_future().share();
        bool birakildi = false;
    };
    std::shared_ptr<Durum> d_;
};

}  // namespace lorbek::test
