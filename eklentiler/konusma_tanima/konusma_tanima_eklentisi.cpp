/*
 * Registers the plugin under its name and adds no channel.
 */
#include "konusma_tanima_eklentisi.h"

namespace lorbek {

void konusmaTanimaKaydet(EklentiKaydedici& kaydedici) {
    kaydedici.eklentiEkle(QStringLiteral("konusma_tanima"));
}

}  // namespace lorbek
