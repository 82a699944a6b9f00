#pragma once
// Qt'nin çağırdığı yerler (yuvalar, sinyale bağlı işlevler, zamanlayıcılar) istisna kaçırmaz:
// sakin ekranlarının bu yerleri işi bununla sarar. Hata yutulur; ekran olduğu gibi kalır.

#include <qcoro/qcorotask.h>
#include <utility>

namespace lorbek {

template <class F>
void sakinSiniri(F&& is) noexcept {
    try {
        std::forward<F>(is)();
    } catch (...) {
    }
}

// Sinyalden başlatılan görev: görevin kendi hatası görevde kalır, kuruluşundaki hata burada
// yutulur. Görev beklenmeden sürer.
template <class F>
void sakinBaslat(F&& kurucu) noexcept {
    sakinSiniri([&] {
        QCoro::Task<> gorev = std::forward<F>(kurucu)();
        (void)gorev;
    });
}

}  // namespace lorbek
