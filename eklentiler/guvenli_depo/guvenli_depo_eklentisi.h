#pragma once

#include "eklenti_kaydedici.h"

namespace lorbek {

// Eklentiyi "guvenli_depo" adıyla kaydeder ve kanallarını ekler.
void guvenliDepoKaydet(EklentiKaydedici& kaydedici);

}  // namespace lorbek
