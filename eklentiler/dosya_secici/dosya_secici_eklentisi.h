#pragma once

#include "eklenti_kaydedici.h"

namespace lorbek {

// Eklentiyi "dosya_secici" adıyla kaydeder ve kanallarını ekler.
void dosyaSeciciKaydet(EklentiKaydedici& kaydedici);

}  // namespace lorbek
