#include "url_acici_eklentisi.h"

namespace lorbek {

void urlAciciKaydet(EklentiKaydedici& kaydedici) { kaydedici.eklentiEkle(QStringLiteral("url_acici")); }

}  // namespace lorbek
