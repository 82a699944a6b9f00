#pragma once

#include <QMetaObject>
#include <QObject>
#include <coroutine>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace lorbek {

// Bir kez verilen sonucun sözü: geri çağırmalı ve sinyalli platform API'lerini coroutine'e bağlar.
// Sonuç verilince bekleyen (tek) coroutine aynı iş parçacığında sürer; önce verilmişse beklemez.
// Kopyaları aynı durumu paylaşır. (g++ 12, co_await ifadesindeki geçici nesneleri iki kez yok
// edebildiği için bekleyiş adlı bir değişkenden yapılır: auto b = soz.bekle(); co_await b;)
template <class T>
class Soz {
    struct Durum {
        std::optional<T> deger;
        std::coroutine_handle<> bekleyen;
    };

  public:
    bool verildi() const { return d_->deger.has_value(); }

    // İlk verilen sonuç geçerlidir; sonrakiler yok sayılır.
    void ver(T deger) const {
        if (d_->deger) return;
        d_->deger.emplace(std::move(deger));
        if (auto h = std::exchange(d_->bekleyen, {})) h.resume();
    }

    struct Bekleyis {
        std::shared_ptr<Durum> d;
        bool await_ready() const noexcept { return d->deger.has_value(); }
        void await_suspend(std::coroutine_handle<> h) noexcept { d->bekleyen = h; }
        T await_resume() { return std::move(*d->deger); }
    };
    Bekleyis bekle() const { return Bekleyis{d_}; }

  private:
    std::shared_ptr<Durum> d_ = std::make_shared<Durum>();
};

// Nesnenin sinyali ilk yayımlandığında (ilk bağımsız değişkeniyle; bağımsız değişkensiz sinyalde
// T{}) ya da nesne ondan önce yok olursa yokOlursa ile verilen söz.
template <class T, class Sinif, class Nesne, class... Args>
Soz<T> ilkSinyal(Nesne* nesne, void (Sinif::*sinyal)(Args...), T yokOlursa = T{}) {
    Soz<T> soz;
    auto baglantilar =
        std::make_shared<std::pair<QMetaObject::Connection, QMetaObject::Connection>>();
    auto kopar = [baglantilar] {
        QObject::disconnect(baglantilar->first);
        QObject::disconnect(baglantilar->second);
    };
    baglantilar->first =
        QObject::connect(nesne, sinyal, nesne, [soz, kopar](std::decay_t<Args>... a) {
            kopar();
            if constexpr (sizeof...(Args) == 0) {
                soz.ver(T{});
            } else {
                soz.ver(T(std::get<0>(std::make_tuple(a...))));
            }
        });
    baglantilar->second = QObject::connect(nesne, &QObject::destroyed, [soz, kopar, yokOlursa] {
        kopar();
        soz.ver(yokOlursa);
    });
    return soz;
}

}  // namespace lorbek
