#include "guncelleyici_eklentisi.h"

namespace lorbek {

void guncelleyiciKaydet(EklentiKaydedici& kaydedici) { kaydedici.eklentiEkle(QStringLiteral("guncelleyici")); }

}  // namespace lorbek
