#pragma once

#include <memory>

#include "qt_bluetooth_kanali.h"

namespace lorbek {

// Seri bağlantı noktası profili (RFCOMM) üzerinden QBluetoothSocket.
std::unique_ptr<BluetoothBaglantisi> rfcommBaglantisi();
// BLE: yazılabilir ilk özelliğe MTU'ya göre parça parça yazar.
std::unique_ptr<BluetoothBaglantisi> bleBaglantisi();

}  // namespace lorbek
