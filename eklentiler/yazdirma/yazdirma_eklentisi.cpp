#include "yazdirma_eklentisi.h"

namespace lorbek {

void yazdirmaKaydet(EklentiKaydedici& kaydedici) { kaydedici.eklentiEkle(QStringLiteral("yazdirma")); }

}  // namespace lorbek
