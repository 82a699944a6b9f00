/*
 * Registers the "yazdirma" plugin and its Qt-backed channel.
 */
#include "yazdirma_eklentisi.h"

#include "qt_yazdirma_kanali.h"

namespace lorbek {

void yazdirmaKaydet(EklentiKaydedici& kaydedici) {
    kaydedici.eklentiEkle(QStringLiteral("yazdirma"));
    // Registered as YazdirmaKanali, not under its concrete type.
    kaydedici.kanalEkle<YazdirmaKanali>(std::make_shared<QtYazdirmaKanali>());
}

}  // namespace lorbek
