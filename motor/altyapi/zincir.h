#pragma once

#include <qcoro/qcorotask.h>
#include <chrono>
#include <functional>
#include <optional>

#include "altyapi/sinirla.h"
#include "altyapi/tamamlayici.h"

namespace lorbek {

// Zincir: üst üste binmemesi gereken işler sırayla çalışır. Her iş, öncekinin bitmesini
// (başarı ya da hata) bekler; bir işin hatası yalnız kendi çağıranına gider.
// En uzun bekleme verilirse bir iş öncekini en çok o kadar bekler, sonra yine de başlar (önceki
// hâlâ sürüyor olabilir); bitmeyen bir iş sonrakileri böylece sonsuza dek tutmaz.
class Zincir {
  public:
    Zincir() = default;
    explicit Zincir(std::chrono::milliseconds enUzunBekleme,
                    ZamanlayiciKur zamanlayici = gercekZamanlayici)
        : enUzunBekleme_(enUzunBekleme), zamanlayici_(std::move(zamanlayici)) {}

    template <class T>
    QCoro::Task<T> sirala(std::function<QCoro::Task<T>()> is) {
        Tamamlayici<> onceki = son_;
        Tamamlayici<> benim;
        son_ = benim;
        // Askıdayken zincir yok edilebilir: bekleme ayarları çerçeveye kopyalanır.
        const auto enUzun = enUzunBekleme_;
        auto zamanlayici = zamanlayici_;
        if (enUzun) {
            auto sira = sessizceBekle(onceki.bitmesiniBekle(), *enUzun, std::move(zamanlayici));
            co_await sira;
        } else {
            co_await onceki;
        }
        try {
            auto gorev = is();  // g++ 12: co_await ifadesinde geçici nesne bırakma
            if constexpr (std::is_void_v<T>) {
                co_await gorev;
                benim.tamamla();
                co_return;
            } else {
                T sonuc = co_await gorev;
                benim.tamamla();
                co_return sonuc;
            }
        } catch (...) {
            benim.tamamla();
            throw;
        }
    }

    QCoro::Task<> sirala(std::function<QCoro::Task<>()> is) { return sirala<void>(std::move(is)); }

    // Kuyruktaki son işin bitişi (kapanırken beklemek için).
    QCoro::Task<> bosalmasiniBekle() const { return son_.bekle(); }

  private:
    std::optional<std::chrono::milliseconds> enUzunBekleme_;
    ZamanlayiciKur zamanlayici_;
    Tamamlayici<> son_ = baslangic();
    static Tamamlayici<> baslangic() {
        Tamamlayici<> t;
        t.tamamla();
        return t;
    }
};

}  // namespace lorbek
