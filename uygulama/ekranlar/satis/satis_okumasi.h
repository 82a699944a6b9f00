#pragma once
// Satış ekranlarının okuma kuralı: okuma modelinde beklenmeyen türde saklanmış bir değer
// (DegerTuruHatasi) ekranı düşürmez; okuma yedek değeri verir, hata raporlanır, ekran
// kullanılabilir kalır. Öteki hatalar (kapanmış veritabanı) olduğu gibi geçer.
//
//   auto sonuclar = satisOku("ürün arama", std::vector<UrunOzeti>{},
//                            [&] { return okuma.urunAra(metin, 8); });

#include <utility>

#include "altyapi/koruma.h"
#include "kesinti/okuma_degerleri.h"

namespace lorbek {

template <class T, class F>
T satisOku(const char* yer, T yedek, F&& okuma) {
    try {
        return std::forward<F>(okuma)();
    } catch (const DegerTuruHatasi&) {
        korumaRaporu(yer, std::current_exception());
    }
    return yedek;
}

}  // namespace lorbek
