#pragma once
// Sahte hizmetin olay denetimi. zarfDenetle her olaya uygulanır; olayDenetle zarfın anahtar
// sırasını ve türün yükünü (anahtarlar, sıraları ve değer türleri) de denetler ve eşitleme
// uçlarına setOlayDenetleyici(olayDenetle) ile verilir. Uymayan olay ihlal sayılır ve
// reddedilir. Kullanıcı imzası eşitleme uçlarının kendisince doğrulanır.

#include <QString>
#include <optional>

#include "json.h"

namespace lorbek::test {

// Hizmetin her olayda uyguladığı zarf kuralları (tür, kimlik, sıra, gün ve geçici numara
// biçimleri, başvurular, yükün boyu, ses alanları); eşitleme uçları bunu her yeni olayda
// denetler. Sorun yoksa boş.
std::optional<QString> zarfDenetle(const SiraliJson& olay);

// Zarf kurallarına ek olarak zarfın anahtar sırası ve türün yükü. Sorun yoksa boş; varsa
// sorunun kısa tarifi ("payment.create: payload anahtar sırası ...").
std::optional<QString> olayDenetle(const SiraliJson& olay);

}  // namespace lorbek::test
