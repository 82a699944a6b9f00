#pragma once
// Programın penceresi: kökün gösterdiği kabukların gerçek kurucuları. Eşlenmiş işletme hesabında
// masaüstü kabuğu (üst çubuğu, firma seçicisi, bağlantı durumu) ve yerli tarafı işletme kabuğu
// (şerit, firma seçicisi, gezinme, asistan); sakin hesabında masaüstü kabuğu sakin seçicisiyle;
// eşlenmemiş hesapta giriş seçimi. Program, ekranların testleri ve galeri pencereyi bununla
// kurar: kullanıcının gördüğü pencere tek yerde birleşir (testler yalnız web görünümünün
// kurucusunu değiştirir).

#include "kok/lorbek_uygulamasi.h"

namespace lorbek {

KokKurucular gercekKurucular();

}  // namespace lorbek
