#pragma once

#include "eklenti_kaydedici.h"

namespace lorbek {

// Eklentiyi "metin_okuma" adıyla kaydeder ve kanallarını ekler.
void metinOkumaKaydet(EklentiKaydedici& kaydedici);

}  // namespace lorbek
