#pragma once
// Aidat tahsilat makbuzu: saklanan "aidat.collect" olayından anahtar-değer biçiminde fiş.

#include <QString>

#include "belge/fis_belgesi.h"

namespace lorbek {

class Veritabani;

class MakbuzBelgesi {
  public:
    explicit MakbuzBelgesi(FisBelgesi belge) : belge_(std::move(belge)) {}

    // Tahsilat yoksa DurumHatasi "Tahsilat bulunamadı."; okunamayan zarf ya da zaman olduğu gibi
    // geçer.
    static MakbuzBelgesi tahsilattan(Veritabani& vt, const QString& clientUuid);

    const FisBelgesi& belge() const { return belge_; }

  private:
    FisBelgesi belge_;
};

}  // namespace lorbek
