#pragma once
// Kasa devri fişi: saklanan "shift.handover" olayından anahtar-değer biçiminde fiş.

#include <QString>
#include <optional>

#include "belge/fis_belgesi.h"

namespace lorbek {

class Veritabani;

class DevirBelgesi {
  public:
    explicit DevirBelgesi(FisBelgesi belge) : belge_(std::move(belge)) {}

    // Devir yoksa DurumHatasi "Kasa devri bulunamadı."; okunamayan zarf ya da zaman olduğu gibi
    // geçer. devreden: kasayı devreden kullanıcının görünen adı.
    static DevirBelgesi devirden(Veritabani& vt, const QString& clientUuid,
                                 const std::optional<QString>& devreden);

    // "D-" ve tiresiz istemci kimliğinin ilk 8 karakteri, büyük harfle.
    static QString kisaNo(const QString& clientUuid);

    const FisBelgesi& belge() const { return belge_; }

  private:
    FisBelgesi belge_;
};

}  // namespace lorbek
