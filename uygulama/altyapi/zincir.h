#pragma once

#include <qcoro/qcorotask.h>
#include <functional>

#include "altyapi/tamamlayici.h"

namespace lorbek {

// Zincir: üst üste binmemesi gereken işler sırayla çalışır. Her iş, öncekinin bitmesini
// (başarı ya da hata) bekler; bir işin hatası yalnız kendi çağıranına gider.
class Zincir {
  public:
    template <class T>
    QCoro::Task<T> sirala(std::function<QCoro::Task<T>()> is) {
        Tamamlayici<> onceki = son_;
        Tamamlayici<> benim;
        son_ = benim;
        co_await onceki;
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
    Tamamlayici<> son_ = baslangic();
    static Tamamlayici<> baslangic() {
        Tamamlayici<> t;
        t.tamamla();
        return t;
    }
};

}  // namespace lorbek
