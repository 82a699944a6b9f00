#pragma once
// Sunucunun JSON değerlerini SQL'e bağlama: "geldiği gibi" ve "metin biçimiyle". Alan okuyucuları
// (metinDegeri, metinBicimi, ...) çekirdeğindir.

#include <QString>
#include <optional>

#include "json.h"
#include "json_alanlari.h"
#include "veri/baglanti.h"

namespace lorbek {

// Değer türü ne olursa olsun bağlanır: null NULL, mantıksal 0/1, tamsayı tamsayı, kesirli sayı
// double, metin metin; nesne ve liste JSON metni olarak.
inline Deger jsonDegeri(const SiraliJson& j) {
    switch (j.type()) {
        case SiraliJson::value_t::null:
        case SiraliJson::value_t::discarded:
            return {};
        case SiraliJson::value_t::boolean:
            return Deger(j.get<bool>());
        case SiraliJson::value_t::number_integer:
            return Deger(j.get<std::int64_t>());
        case SiraliJson::value_t::number_unsigned: {
            const auto u = j.get<std::uint64_t>();
            if (u <= std::uint64_t(INT64_MAX)) return Deger(std::int64_t(u));
            return Deger(qmetin(j.dump()));
        }
        case SiraliJson::value_t::number_float:
            return Deger(j.get<double>());
        case SiraliJson::value_t::string:
            return Deger(qmetin(j.get<std::string>()));
        default:
            return Deger(jsonMetni(j));
    }
}

// Nesnedeki anahtarın değeri geldiği gibi; anahtar yoksa NULL.
inline Deger jsonDegeri(const SiraliJson& nesne, const char* anahtar) {
    const auto it = nesne.find(anahtar);
    return it == nesne.end() ? Deger() : jsonDegeri(*it);
}

}  // namespace lorbek
