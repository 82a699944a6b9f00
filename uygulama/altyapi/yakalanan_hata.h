#pragma once
// Her şeyi yakalayan blokların (catch (...)) tek kuralı. Adlı hata (Hata ailesi: ağ, hizmet,
// durum, dosya, platform, biçim hataları) beklenen bir başarısızlıktır: yakalayan kendi metnini
// gösterir, başka bir şey yazılmaz. Öteki her şey (mantık hatası, std::exception, türü
// bilinmeyen) bir yazılım hatasıdır: yakalayan yine metnini gösterir ama hata korumanın raporuyla
// standart hataya da yazılır; ekranda bir metne dönüşüp iz bırakmadan kaybolmaz.
//
//   } catch (...) {
//       mesaj = yakalananHata("kullanıcı ekleme", kIslemYapilamadi);
//   }

#include <QString>
#include <exception>

#include "altyapi/koruma.h"
#include "hatalar.h"

namespace lorbek {

// Hata adlı bir hata değilse raporlar; raporladıysa true. Kendisi hata vermez.
inline bool beklenmedikseRaporla(const char* yer,
                                 std::exception_ptr hata = std::current_exception()) noexcept {
    if (!hata) return false;
    try {
        std::rethrow_exception(hata);
    } catch (const Hata&) {
        return false;
    } catch (...) {
    }
    korumaRaporu(yer, hata);
    return true;
}

// Yakalayanın göstereceği metni verir; beklenmedik hatayı önce raporlar.
inline QString yakalananHata(const char* yer, const QString& metin,
                             std::exception_ptr hata = std::current_exception()) noexcept {
    beklenmedikseRaporla(yer, hata);
    return metin;
}

}  // namespace lorbek
