#pragma once
// Birkaç milisaniyeden uzun süren ya da engelleyen iş GUI iş parçacığında çalışmaz. Yalnız
// şunlar buraya gelir: şirket veritabanının açılıp anahtarlanması, bekleyen kayıtların sayılması,
// kullanıcı kasasının PIN türetmesi ve adres ailesine bağlı (curl) istek. İş havuzdaki bir iş
// parçacığında çalışır; sonucu ya da hatası olay döngüsünün iş parçacığına döner ve bekleyen
// orada sürdürülür.
//
// İş çağıranın nesnelerine dokunmaz: gereken her şeyi değer olarak yakalar, sonucunu değer olarak
// verir. Orada açılan bir bağlantı bir kez, açıldıktan sonra devredilir; bir bağlantı aynı anda
// tek iş parçacığından kullanılır.
//
//   auto acma = isParcacigindaCalistir([=] { return Veritabani::acEszamanli(anahtar, yol); });
//   std::unique_ptr<Veritabani> vt = co_await acma;

#include <qcoro/qcorotask.h>
#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "altyapi/tamamlayici.h"

namespace lorbek {

namespace ic {

template <class T>
struct IsSonucu {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> deger{};
    std::exception_ptr hata;
};

template <class T, class F>
void isiCalistir(F& is, IsSonucu<T>& s) {
    try {
        if constexpr (std::is_void_v<T>) {
            is();
        } else {
            s.deger.emplace(is());
        }
    } catch (...) {
        s.hata = std::current_exception();
    }
}

template <class T>
void sonucuVer(const Tamamlayici<T>& t, IsSonucu<T>& s) {
    if (s.hata) {
        t.hataIle(s.hata);
    } else if constexpr (std::is_void_v<T>) {
        t.tamamla();
    } else {
        t.tamamla(std::move(*s.deger));
    }
}

}  // namespace ic

// `is` havuzdaki bir iş parçacığında çalışır; sonucu ya da hatası bekleyene döner. Olay döngüsü
// yoksa (uygulama nesnesi kurulmamış) iş çağıranın iş parçacığında çalışır.
template <class F>
auto isParcacigindaCalistir(F is) -> QCoro::Task<std::invoke_result_t<F&>> {
    using T = std::invoke_result_t<F&>;
    Tamamlayici<T> sonuc;
    auto paket = std::make_shared<ic::IsSonucu<T>>();
    if (!QCoreApplication::instance()) {
        ic::isiCalistir<T>(is, *paket);
        ic::sonucuVer<T>(sonuc, *paket);
    } else {
        auto isim = std::make_shared<F>(std::move(is));
        QThreadPool::globalInstance()->start([isim, paket, sonuc] {
            ic::isiCalistir<T>(*isim, *paket);
            // Sonuç olay döngüsünün iş parçacığında verilir; tamamlayıcı yalnız orada kullanılır.
            if (auto* dongu = QCoreApplication::instance()) {
                QMetaObject::invokeMethod(
                    dongu, [paket, sonuc] { ic::sonucuVer<T>(sonuc, *paket); },
                    Qt::QueuedConnection);
            }
        });
    }
    co_return co_await sonuc;
}

}  // namespace lorbek
