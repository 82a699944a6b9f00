#include "guvenli_depo_eklentisi.h"

namespace lorbek {

void guvenliDepoKaydet(EklentiKaydedici& kaydedici) { kaydedici.eklentiEkle(QStringLiteral("guvenli_depo")); }

}  // namespace lorbek
