#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace lorbek {

// Her yazmanın sonucu: başarıda saklanan olayın istemci kimliği (numaralı türlerde geçici
// numara da), retde kullanıcıya gösterilecek Türkçe ileti.
struct YazmaSonucu {
    bool ok = false;
    std::optional<QString> clientUuid;
    std::optional<QString> geciciNumara;
    std::optional<QString> mesaj;

    static YazmaSonucu tamam(QString clientUuid, std::optional<QString> geciciNumara) {
        return {true, std::move(clientUuid), std::move(geciciNumara), std::nullopt};
    }
    static YazmaSonucu red(QString mesaj) {
        return {false, std::nullopt, std::nullopt, std::move(mesaj)};
    }

    bool operator==(const YazmaSonucu&) const = default;
};

}  // namespace lorbek
