#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "ag/http_istemcisi.h"

namespace lorbek {

enum class AdresAilesi { ipv4, ipv6 };

// Bağlantıları yalnız verilen adres ailesinden kuran istemci: ad yalnız o aile için çözülür,
// vekil kullanılmaz, bağlanma (TLS el sıkışması dahil) en çok `baglanmaSuresi` sürer.
// İstekler olay döngüsünün dışında çalışır, sonuç olay döngüsünde teslim edilir.
// Ad o ailede çözülemezse AgHatasi(internetYok, "Adres bulunamadı (IPv4|IPv6)").
std::shared_ptr<HttpIstemcisi> aileyeBagliIstemci(
    AdresAilesi aile, std::chrono::milliseconds baglanmaSuresi = std::chrono::milliseconds{2500});

// Ağ bildirimlerinin kullandığı, testte değiştirilebilen yapıcı.
using AileyeBagliKur =
    std::function<std::shared_ptr<HttpIstemcisi>(AdresAilesi, std::chrono::milliseconds)>;

}  // namespace lorbek
