#pragma once
// Kökün işletme kabuğu kurucusu: kökün verdiklerini kabuğun ayarına taşır (asistan paneliyle).

#include "kok/lorbek_uygulamasi.h"

namespace lorbek {

QWidget* isletmeKabuguKur(KokKurucular::Kabuk k);

}  // namespace lorbek
