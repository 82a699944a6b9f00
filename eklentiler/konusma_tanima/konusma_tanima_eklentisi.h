#pragma once

#include "eklenti_kaydedici.h"

namespace lorbek {

// Eklentiyi "konusma_tanima" adıyla kaydeder ve kanallarını ekler.
void konusmaTanimaKaydet(EklentiKaydedici& kaydedici);

}  // namespace lorbek
