#pragma once

#include "eklenti_kaydedici.h"

namespace lorbek {

// Eklentiyi "bulut_cekirdegi" adıyla kaydeder ve kanallarını ekler.
void bulutCekirdegiKaydet(EklentiKaydedici& kaydedici);

}  // namespace lorbek
