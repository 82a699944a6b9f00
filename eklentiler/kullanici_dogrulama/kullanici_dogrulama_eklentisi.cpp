#include "kullanici_dogrulama_eklentisi.h"

namespace lorbek {

void kullaniciDogrulamaKaydet(EklentiKaydedici& kaydedici) { kaydedici.eklentiEkle(QStringLiteral("kullanici_dogrulama")); }

}  // namespace lorbek
