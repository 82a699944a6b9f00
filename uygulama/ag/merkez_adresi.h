#pragma once

#include <QUrl>

namespace lorbek {

// Hizmetin merkezi adresi (https kökü, yolsuz); derleme ayarıdır.
QUrl merkezAdresi();

}  // namespace lorbek
