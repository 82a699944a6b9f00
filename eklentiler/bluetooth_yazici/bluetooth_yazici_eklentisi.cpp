/*
 * Registers the plugin's name and a QtBluetoothKanali, built on the real environment, as its
 * BluetoothKanali.
 */
#include "bluetooth_yazici_eklentisi.h"

#include "qt_bluetooth_kanali.h"

namespace lorbek {

void bluetoothYaziciKaydet(EklentiKaydedici& kaydedici) {
    kaydedici.eklentiEkle(QStringLiteral("bluetooth_yazici"));
    kaydedici.kanalEkle<BluetoothKanali>(std::make_shared<QtBluetoothKanali>());
}

}  // namespace lorbek
