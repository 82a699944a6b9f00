#include "bluetooth_yazici_eklentisi.h"

namespace lorbek {

void bluetoothYaziciKaydet(EklentiKaydedici& kaydedici) { kaydedici.eklentiEkle(QStringLiteral("bluetooth_yazici")); }

}  // namespace lorbek
