#pragma once

#include "eklenti_kaydedici.h"

namespace lorbek {

// Eklentiyi "web_gorunumu" adıyla kaydeder ve kanallarını ekler.
void webGorunumuKaydet(EklentiKaydedici& kaydedici);

}  // namespace lorbek
