/*
 * Puts one plugin name on the given registrar; no channel object is created here.
 */
#include "bulut_cekirdegi_eklentisi.h"

namespace lorbek {

void bulutCekirdegiKaydet(EklentiKaydedici& kaydedici) {
    kaydedici.eklentiEkle(QStringLiteral("bulut_cekirdegi"));
}

}  // namespace lorbek
