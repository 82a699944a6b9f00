#pragma once
// Özet ekranının günlük ve aylık rakamları ve vadesi gelenler.

#include <QString>
#include <cstdint>
#include <optional>

#include "zaman.h"

namespace lorbek {

// Bir hareket türünün toplamı.
struct TurToplami {
    QString toplam = QStringLiteral("0.00");  // para metni
    std::int64_t adet = 0;
    bool adetYok = false;  // sunucunun rakamı adet vermedi: adet yalnız yerel olayları sayar

    // Gösterilecek bir şey var mı.
    bool varMi() const;
};

// Bir günün özet rakamları.
struct CihazOzeti {
    TurToplami satisBugun;
    TurToplami tahsilatBugun;
    TurToplami giderBugun;
    TurToplami gelirAy;
    TurToplami giderAy;
    TurToplami aidatAy;
    std::optional<QString> kasa;       // TL nakit
    std::optional<QString> acikAidat;  // açık aidat toplamı
    std::int64_t borcluBolum = 0;      // açık tutarı olan bağımsız bölüm sayısı
    bool sunucuOzetiKullanildi = false;
};

// Vadesi gelen bir kalem.
struct VadeSatiri {
    An tarih;
    QString tutar;
};

}  // namespace lorbek
