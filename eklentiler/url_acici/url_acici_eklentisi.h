#pragma once

#include "eklenti_kaydedici.h"

namespace lorbek {

// Eklentiyi "url_acici" adıyla kaydeder ve kanallarını ekler.
void urlAciciKaydet(EklentiKaydedici& kaydedici);

}  // namespace lorbek
