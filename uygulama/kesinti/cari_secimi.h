#pragma once
// Seçilen bir cari: sepet, asistanın taslakları, cari seçici ve yazma girdileri bir cariyi bu
// kayıtla taşır.

#include <QString>
#include <cstdint>
#include <optional>

#include "kesinti/cari_ozeti.h"

namespace lorbek {

// Görüntüden gelen cari sunucu kimliğini (ve varsa fiyat listesini), bu cihazda eklenip henüz
// gönderilmemiş cari yalnız istemci kimliğini taşır.
struct CariSecimi {
    std::optional<std::int64_t> id;
    std::optional<QString> istemciId;
    QString ad;
    std::optional<std::int64_t> fiyatListesiId;

    // Okuma modelinin cari özetinden.
    static CariSecimi ozet(const CariOzeti& c) {
        return {c.id, c.clientUuid, c.ad, c.fiyatListesiId};
    }

    bool operator==(const CariSecimi&) const = default;
};

}  // namespace lorbek
