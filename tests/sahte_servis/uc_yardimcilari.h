#pragma once
// Uç dosyalarının ortak küçük yardımcıları: istek gövdesinden alan okuma ve doğrulama yanıtı.
// Yalnız uç dosyalarının .cpp'leri içerir. Adlar kendi ad alanındadır: testlerin aynı adlı
// yardımcılarıyla (anahtarlar gibi) bağlayıcıda çakışmasınlar.

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "json.h"
#include "sahte_servis.h"

namespace lorbek::test::uc {

// Uçların ortak kökü.
inline const QString kKok = QStringLiteral("/api/v1");

// Nesnedeki anahtarın metni; nesne değilse, anahtar yoksa ya da metin değilse boş.
inline std::optional<QString> metin(const SiraliJson& j, const char* anahtar) {
    if (!j.is_object()) return std::nullopt;
    const auto it = j.find(anahtar);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return qmetin(it->get<std::string>());
}

// Nesnedeki anahtarın tamsayısı; yoksa ya da tamsayı değilse boş.
inline std::optional<qint64> tamsayi(const SiraliJson& j, const char* anahtar) {
    if (!j.is_object()) return std::nullopt;
    const auto it = j.find(anahtar);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<qint64>();
}

// Anahtarlar geldikleri sırayla: gövde alanlarının sırası da denetlenir.
inline std::vector<std::string> anahtarlar(const SiraliJson& j) {
    std::vector<std::string> a;
    for (const auto& [k, v] : j.items()) a.push_back(k);
    return a;
}

inline Yanit dogrulamaHatasi(const QString& mesaj) {
    return Yanit::hata(422, QStringLiteral("validation"), mesaj);
}

}  // namespace lorbek::test::uc
