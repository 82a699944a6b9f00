#pragma once

#include <QMetaObject>
#include <QObject>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "altyapi/koruma.h"
#include "altyapi/tamamlayici.h"

namespace lorbek {

// Nesnenin sinyali ilk yayımlandığında (ilk bağımsız değişkeniyle; bağımsız değişkensiz sinyalde
// T{}) ya da nesne ondan önce yok olursa `yokOlursa` ile tamamlanan sonuç. Geri çağırmalı ve
// sinyalli platform API'lerini coroutine'e bağlar:
//   auto bitti = ilkSinyal(pencere, &QDialog::finished, int(QDialog::Rejected));
//   const int sonuc = co_await bitti;
template <class T, class Sinif, class Nesne, class... Args>
Tamamlayici<T> ilkSinyal(Nesne* nesne, void (Sinif::*sinyal)(Args...), T yokOlursa = T{}) {
    Tamamlayici<T> sonuc;
    auto baglantilar =
        std::make_shared<std::pair<QMetaObject::Connection, QMetaObject::Connection>>();
    auto kopar = [baglantilar] {
        QObject::disconnect(baglantilar->first);
        QObject::disconnect(baglantilar->second);
    };
    baglantilar->first =
        QObject::connect(nesne, sinyal, nesne, [sonuc, kopar](std::decay_t<Args>... a) {
            koru("ilk sinyal", [&] {
                kopar();
                if constexpr (sizeof...(Args) == 0) {
                    sonuc.tamamla(T{});
                } else {
                    sonuc.tamamla(T(std::get<0>(std::make_tuple(a...))));
                }
            });
        });
    baglantilar->second = QObject::connect(nesne, &QObject::destroyed, [sonuc, kopar, yokOlursa] {
        koru("ilk sinyal", [&] {
            kopar();
            sonuc.tamamla(yokOlursa);
        });
    });
    return sonuc;
}

}  // namespace lorbek
