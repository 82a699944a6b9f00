#pragma once

#include <QUrl>

namespace lorbek {

// Hizmetin merkezi adresi (https kökü, yolsuz); derleme ayarıdır. Ortamdaki LORBEK_MERKEZ_ADRESI
// yalnız yerel döngüdeki bir hizmeti gösteriyorsa (127.0.0.0/8, ::1, localhost) onun yerine geçer.
QUrl merkezAdresi();

}  // namespace lorbek
