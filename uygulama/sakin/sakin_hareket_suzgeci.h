#pragma once

#include <QDateTime>

#include "sakin/sakin_verisi.h"

namespace lorbek {

// Hareketler sekmesinin yüklenmiş satırlara uyguladığı süzgeç. Kabuğundur: özetin kartları onu
// kurarak hareketler sekmesini açar.
struct SakinHareketSuzgeci {
    enum Deger { tumu, odemeler, vadesiGecenler };

    constexpr SakinHareketSuzgeci(Deger d = tumu) : deger(d) {}

    // Hareket süzgeçten geçer mi. Vadesi geçen: durum etiketi olmayan, açık tutarı (iki haneye
    // yuvarlanmış) sıfırdan büyük, vadesi bugünün (yerel) gece yarısından önce olan borç.
    bool uyar(const SakinHareket& hareket, const QDateTime& simdi) const;

    bool operator==(const SakinHareketSuzgeci&) const = default;

    Deger deger;
};

}  // namespace lorbek
