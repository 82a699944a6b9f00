#pragma once

#include <QString>
#include <optional>

#include "hatalar.h"
#include "json.h"

namespace lorbek {

// Hizmetin yanıtladığı ya da istemcinin yanıtsız kendi verdiği (durum 0) hata.
class ApiHatasi : public Hata {
  public:
    struct Ayrinti {
        std::optional<SiraliJson> alanHatalari;  // yanıtın "errors" nesnesi
        std::optional<qint64> tekrarSaniye;      // retry-after
        std::optional<QString> sunucuDonemi;
        std::optional<QString> veriDonemi;
        std::optional<SiraliJson> govde;  // yanıtın JSON nesnesi
    };

    ApiHatasi(QString kod, QString mesaj, int durum, Ayrinti ayrinti = {});

    const QString& kod() const noexcept { return kod_; }
    int durum() const noexcept { return durum_; }
    const std::optional<SiraliJson>& alanHatalari() const noexcept { return a_.alanHatalari; }
    std::optional<qint64> tekrarSaniye() const noexcept { return a_.tekrarSaniye; }
    const std::optional<QString>& sunucuDonemi() const noexcept { return a_.sunucuDonemi; }
    const std::optional<QString>& veriDonemi() const noexcept { return a_.veriDonemi; }
    const std::optional<SiraliJson>& govde() const noexcept { return a_.govde; }
    // "ApiHatasi(500 server_error: Sunucu hatası (500).)"
    QString metin() const;

    // Biçimi bozuk her yanıtın hatası: "invalid_response".
    static ApiHatasi gecersizYanit(int durum, QString mesaj = {});

  private:
    QString kod_;
    int durum_;
    Ayrinti a_;
};

}  // namespace lorbek
