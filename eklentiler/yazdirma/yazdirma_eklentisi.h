#pragma once

#include "eklenti_kaydedici.h"

namespace lorbek {

// Eklentiyi "yazdirma" adıyla kaydeder ve kanallarını ekler.
void yazdirmaKaydet(EklentiKaydedici& kaydedici);

}  // namespace lorbek
