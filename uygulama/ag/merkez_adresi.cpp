#include "ag/merkez_adresi.h"

#ifndef LORBEK_MERKEZ_ADRESI
#error "LORBEK_MERKEZ_ADRESI derleme ayarı tanımlı değil"
#endif

namespace lorbek {

QUrl merkezAdresi() {
    return QUrl(QStringLiteral(LORBEK_MERKEZ_ADRESI));
}

}  // namespace lorbek
