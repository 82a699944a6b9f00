#include "dosya_secici_eklentisi.h"

namespace lorbek {

void dosyaSeciciKaydet(EklentiKaydedici& kaydedici) { kaydedici.eklentiEkle(QStringLiteral("dosya_secici")); }

}  // namespace lorbek
