#pragma once
// Kasaların ve hizmet yanıtlarının hoşgörülü okunması için küçük JSON yardımcıları.

#include <QString>
#include <cmath>
#include <cstdint>
#include <optional>

#include "json.h"
#include "json_alanlari.h"

namespace lorbek {

// Sayıyı tamsayı olarak alır (kesir atılır). Sayı değilse ya da 64 bite sığmıyorsa boş.
inline std::optional<qint64> jsonTamsayi(const SiraliJson& j) {
    if (j.is_number_integer()) return j.get<std::int64_t>();
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<qint64>(u);
    }
    if (j.is_number_float()) {
        const double d = std::trunc(j.get<double>());
        // 2^63 tam olarak gösterilebilir; sınırın dışı (ve NaN) dönüştürülmez.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return std::nullopt;
        return static_cast<qint64>(d);
    }
    return std::nullopt;
}

// Nesnedeki anahtarın metni; yok, metin değil ya da boşsa boş.
inline std::optional<QString> jsonDoluMetin(const SiraliJson& nesne, const char* ad) {
    const SiraliJson* d = alanDegeri(nesne, ad);
    return d ? doluMetin(*d) : std::nullopt;
}

// Metin biçimi: metin kendisi, öbür değerler boşluksuz JSON yazımı.
inline QString jsonMetinBicimi(const SiraliJson& j) {
    return j.is_string() ? qmetin(j.get<std::string>()) : jsonMetni(j);
}

}  // namespace lorbek
