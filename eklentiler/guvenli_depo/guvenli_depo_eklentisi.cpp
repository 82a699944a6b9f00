/*
 * Registers the plugin and its channel, backed by a default store that resolves its folder only on
 * first use.
 */
#include "guvenli_depo_eklentisi.h"

#include "dosya_guvenli_deposu.h"

namespace lorbek {

void guvenliDepoKaydet(EklentiKaydedici& kaydedici) {
    kaydedici.eklentiEkle(QStringLiteral("guvenli_depo"));
    kaydedici.kanalEkle<GuvenliDepoKanali>(std::make_shared<DosyaGuvenliDeposu>());
}

}  // namespace lorbek
