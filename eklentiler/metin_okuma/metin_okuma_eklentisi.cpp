#include "metin_okuma_eklentisi.h"

namespace lorbek {

void metinOkumaKaydet(EklentiKaydedici& kaydedici) { kaydedici.eklentiEkle(QStringLiteral("metin_okuma")); }

}  // namespace lorbek
