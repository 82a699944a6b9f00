#pragma once
// Sahte hizmetin olay denetimi: gelen zarfın anahtarları ve sırası, türün yükü (anahtarlar,
// sıraları ve değer türleri), başvuruları, numarası ve ses alanları. Eşitleme uçlarına
// setOlayDenetleyici(olayDenetle) ile verilir; uymayan olay ihlal sayılır ve reddedilir.
// Kullanıcı imzası eşitleme uçlarının kendisince doğrulanır.

#include <QString>
#include <optional>

#include "json.h"

namespace lorbek::test {

// Sorun yoksa boş; varsa sorunun kısa tarifi ("payment.create: payload anahtar sırası ...").
std::optional<QString> olayDenetle(const SiraliJson& olay);

}  // namespace lorbek::test
