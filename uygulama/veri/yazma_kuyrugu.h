#pragma once
// Yazma kuyruğu: GUI'nin (ve başka iş parçacıklarının) istediği veritabanı yazımları tek bir iş
// parçacığında, geldikleri sırayla çalışır. Yazım bağlantının kilidini orada bekler (arka plandaki
// bir sayfa yazımı sürüyorsa); GUI beklemez, sonucu bekleyen eşyordam olay döngüsünde sürer. İki
// yazım arka arkaya istenirse sırası değişmez (satış numaraları istendikleri sırayla verilir).
//
// İş, isParcacigindaCalistir'daki gibi gereken her şeyi değer olarak yakalar; sonucu ya da hatası
// bekleyene döner.

#include <qcoro/qcorotask.h>
#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>
#include <memory>
#include <type_traits>

#include "altyapi/is_parcacigi.h"
#include "altyapi/tamamlayici.h"

namespace lorbek {

// Kuyruğun tek iş parçacıklı havuzu (bütün veritabanları için bir tane).
QThreadPool& yazmaKuyrugu();

// `is` yazma kuyruğunda çalışır; olay döngüsü yoksa çağıranın iş parçacığında.
template <class F>
auto yazmaKuyrugundaCalistir(F is) -> QCoro::Task<std::invoke_result_t<F&>> {
    using T = std::invoke_result_t<F&>;
    auto paket = std::make_shared<ic::IsSonucu<T>>();
    if (!QCoreApplication::instance()) {
        ic::isiCalistir<T>(is, *paket);
    } else {
        Tamamlayici<> bitti;
        yazmaKuyrugu().start([isim = std::make_shared<F>(std::move(is)), paket, bitti] {
            ic::isiCalistir<T>(*isim, *paket);
            if (auto* dongu = QCoreApplication::instance()) {
                QMetaObject::invokeMethod(
                    dongu, [bitti] { bitti.tamamla(); }, Qt::QueuedConnection);
            }
        });
        co_await bitti;
    }
    if (paket->hata) std::rethrow_exception(paket->hata);
    if constexpr (!std::is_void_v<T>) co_return std::move(*paket->deger);
}

}  // namespace lorbek
