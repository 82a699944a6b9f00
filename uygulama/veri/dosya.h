#pragma once
// Depolamanın dosya işlemleri: hatalar sessizce yutulmaz, DosyaHatasi olarak yükselir.

#include <QByteArray>
#include <QString>

#include "hatalar.h"

namespace lorbek {

class DosyaHatasi : public Hata {
  public:
    DosyaHatasi(QString mesaj, QString yol) : Hata(std::move(mesaj)), yol_(std::move(yol)) {}
    const QString& yol() const noexcept { return yol_; }

  private:
    QString yol_;
};

// Eksik üst klasörleriyle birlikte oluşturur.
void klasorOlustur(const QString& yol);
// Bütün baytları yazar ve diske işler (fsync). Önce yanındaki geçici dosyaya yazılır, sonra
// yerine taşınır: yarıda kalan yazma eski dosyayı bozmaz, yarım dosya bırakmaz.
void dosyaYaz(const QString& yol, const QByteArray& veri);
QByteArray dosyaOku(const QString& yol);
// Dosya varsa siler; silinemezse DosyaHatasi. Silindiyse true.
bool dosyaSil(const QString& yol);

}  // namespace lorbek
