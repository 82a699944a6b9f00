#pragma once
// Yanlış PIN sayacı: cihaz PIN'i ile kullanıcı kasaları aynı biçimi ve aynı kilit çizelgesini
// paylaşır. Saat geri alınsa da kilit kısalmasın diye sayaç gördüğü en geç anı saklar.

#include <QString>
#include <optional>

#include "saat.h"

namespace lorbek {

struct Sayac {
    qint64 yanlis = 0;
    std::optional<An> kilitBitis;
    std::optional<An> sonAn;

    // `sonAn` değiştirilmiş kopya.
    Sayac guncelle(An an) const;

    // Saklanan metinden okur: yok, bozuk, nesne olmayan, sayı olmayan ya da eksi `yanlis` sıfır
    // sayaçtır; 64 bite sığmayan büyük sayı en büyük sayaçtır; okunamayan anlar boştur.
    static Sayac oku(const std::optional<QString>& metin);
    // {"yanlis", "kilit_bitis", "son_an"}; anlar UTC ISO-8601 ya da null.
    QString metin() const;

    bool operator==(const Sayac&) const = default;
};

// Korunan saat: saatin şimdiki anı, sayacın gördüğü son an daha geçse o.
An korunanSimdi(const Saat& saat, const Sayac& sayac);

}  // namespace lorbek
