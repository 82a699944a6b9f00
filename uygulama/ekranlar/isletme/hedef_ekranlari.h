#pragma once
// Kabuğun hedef ekranlarının kurucuları: her hedef kimliği kendi ekranına bağlanır. Ekranlar
// kabuk katmanının üstündeki klasörlerde olduğundan bağlama burada, işletme kabuğundadır.

#include "ekranlar/kabuk/kabuk_hedefi.h"
#include "saat.h"

namespace lorbek {

// Bütün hedef ekranları; `saat` tarihe bakan ekranlara verilir (testlerde sanal).
HedefEkranlari hedefEkranlari(Saat saat = gercekSaat);

}  // namespace lorbek
