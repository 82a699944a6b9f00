#pragma once
// Kayıtlar listesinin "iptal edilebilir" kuralı; yazma hizmeti giden kuyruğundaki bir kaydın
// iptalini yazmadan önce buna sorar. Kurulum bunu okuma modeline bağlar.

#include <QString>

namespace lorbek {

class IptalKurali {
  public:
    virtual ~IptalKurali() = default;

    // Giden kuyruğunda duran kayıt şimdi iptal edilebilir mi (tür, durum, sahip, gün, rol).
    virtual bool iptalEdilebilir(const QString& clientUuid) = 0;
};

}  // namespace lorbek
