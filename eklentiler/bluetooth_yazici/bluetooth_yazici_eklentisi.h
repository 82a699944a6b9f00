#pragma once

#include "eklenti_kaydedici.h"

namespace lorbek {

// Eklentiyi "bluetooth_yazici" adıyla kaydeder ve kanallarını ekler.
void bluetoothYaziciKaydet(EklentiKaydedici& kaydedici);

}  // namespace lorbek
