#pragma once

#include <QString>
#include <optional>

#include "json.h"

namespace lorbek {

// Hizmetin başarılı yanıtı. 204'te gövde boş nesnedir.
struct ApiYaniti {
    int durum = 0;
    SiraliJson govde = SiraliJson::object();
    std::optional<QString> sunucuDonemi;  // "x-lorbek-sunucu-donemi"
    std::optional<QString> veriDonemi;    // "x-lorbek-veri-donemi"
};

}  // namespace lorbek
