#pragma once
// Yazdırılabilir fiş belgesi. Satış kaydı, fişin sonradan yeniden kurulabilmesi için satışın
// o anki satır vergilerini ve nakit yuvarlama adımını giden satırının `fis` sütununa yazar.

#include <QString>
#include <vector>

#include "hesap/pos_cart_math.h"

namespace lorbek {

class FisBelgesi {
  public:
    // {"cash_rounding": adım, "lines": [{"otv_mode", "otv_rate", "otv_unit_amount",
    // "oiv_rate", "accommodation_rate"}, ...]} boşluksuz; satırlar sepet sırasıyla.
    static QString fisVerisi(const std::vector<SepetSatiri>& satirlar, const QString& yuvarlama);
};

}  // namespace lorbek
