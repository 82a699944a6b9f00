#pragma once
// Sinyal beklemenin tek yolu. Geri çağırmalı ve sinyalli platform API'lerini coroutine'e bağlar:
//
//   auto bitti = ilkSinyal(pencere, &QDialog::finished, int(QDialog::Rejected));
//   const int sonuc = co_await bitti;
//
// Birkaç sinyalden ilki kazanıyorsa (bağlandı / hata / koptu); nesne beklenirken tutulur:
//
//   IlkSinyal<bool> acilis;
//   acilis.ya(soket, &QBluetoothSocket::connected, true)
//       .ya(soket, &QBluetoothSocket::errorOccurred, false);
//   auto sonuc = acilis.sonuc();
//   const bool acildi = co_await sonuc;
//
// Sonuç bir Tamamlayici'dır: bekleyen, sinyalin içinde değil olay döngüsünün sonraki turunda
// sürdürülür, yani sinyali yayan nesneyi yok edebilir.

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "altyapi/koruma.h"
#include "altyapi/tamamlayici.h"

namespace lorbek {

// Birkaç sinyalden ilki gelince tamamlanan sonuç. Bağlantılar bu nesnenin (ve kopyalarının)
// bağlamına kurulur: son kopya gidince kopar, bu yüzden nesne (ya da bir kopyası) beklenirken
// tutulur. Sonraki sinyaller tamamlanmış sonucu değiştirmez.
template <class T>
class IlkSinyal {
  public:
    // `nesne`nin `sinyal`i gelince `deger` ile.
    template <class Nesne, class Sinif, class... Args>
    IlkSinyal& ya(Nesne* nesne, void (Sinif::*sinyal)(Args...), T deger) {
        QObject::connect(nesne, sinyal, baglam_.get(), [s = sonuc_, deger] {
            koru("sinyal bekleme", [&] { s.tamamla(deger); });
        });
        return *this;
    }

    // Süzgeçli: süzgeç sinyalin bağımsız değişkenleriyle (ya da en uzun kabul ettiği ön ekiyle)
    // çağrılır; bir değer verirse onunla tamamlanır, boş verirse sinyal yok sayılır.
    template <class Nesne, class Sinif, class... Args, class Suzgec>
    IlkSinyal& suzerek(Nesne* nesne, void (Sinif::*sinyal)(Args...), Suzgec suzgec) {
        QObject::connect(nesne, sinyal, baglam_.get(),
                         korumali("sinyal bekleme",
                                  [s = sonuc_, suzgec = std::move(suzgec)](auto&&... a) mutable {
                                      const std::optional<T> d =
                                          suzgec(std::forward<decltype(a)>(a)...);
                                      if (d) s.tamamla(*d);
                                  }));
        return *this;
    }

    // Dışarıdan tamamlamak (kapanışta beklemeyi bitirmek) için de kullanılır.
    Tamamlayici<T> sonuc() const { return sonuc_; }

  private:
    Tamamlayici<T> sonuc_;
    std::shared_ptr<QObject> baglam_ = std::make_shared<QObject>();
};

// Nesnenin sinyali ilk yayımlandığında (ilk bağımsız değişkeniyle; bağımsız değişkensiz sinyalde
// T{}) ya da nesne ondan önce yok olursa `yokOlursa` ile tamamlanan sonuç.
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
