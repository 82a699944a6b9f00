#pragma once

#include "eklenti_kaydedici.h"

namespace lorbek {

// Eklentiyi "guncelleyici" adıyla kaydeder ve kanallarını ekler.
void guncelleyiciKaydet(EklentiKaydedici& kaydedici);

}  // namespace lorbek
