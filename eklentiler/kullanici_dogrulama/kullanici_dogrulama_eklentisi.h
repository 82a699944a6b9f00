#pragma once

#include "eklenti_kaydedici.h"

namespace lorbek {

// Eklentiyi "kullanici_dogrulama" adıyla kaydeder ve kanallarını ekler.
void kullaniciDogrulamaKaydet(EklentiKaydedici& kaydedici);

}  // namespace lorbek
