#pragma once

#include <utility>

#include "altyapi/koruma.h"
#include "kesinti/okuma_degerleri.h"

namespace lorbek {

// Ekranların okuma kuralı: okuma modelinde beklenmeyen türde saklanmış bir değer
// (DegerTuruHatasi) ekranı düşürmez. Okuma yedek değeri verir, hata standart hataya raporlanır;
// ekran okuyabildiğini gösterir ve kullanılabilir kalır. Öteki hatalar (kapalı veritabanı) olduğu
// gibi geçer.
//
//   auto bolumler = okuVeya("bölüm listesi", std::vector<BolumOzeti>{},
//                           [&] { return okuma.bolumAra(arama, 500); });
template <class T, class F>
T okuVeya(const char* yer, T yedek, F&& okuma) {
    try {
        return std::forward<F>(okuma)();
    } catch (const DegerTuruHatasi&) {
        korumaRaporu(yer, std::current_exception());
    }
    return yedek;
}

}  // namespace lorbek
