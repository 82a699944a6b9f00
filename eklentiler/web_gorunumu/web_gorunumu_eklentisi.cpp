#include "web_gorunumu_eklentisi.h"

namespace lorbek {

void webGorunumuKaydet(EklentiKaydedici& kaydedici) { kaydedici.eklentiEkle(QStringLiteral("web_gorunumu")); }

}  // namespace lorbek
