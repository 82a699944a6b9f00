#pragma once
// Dosyanın bütünüyle ya da hiç yazılması; dosya yazan her yer bunu kullanır.

#include <QByteArray>
#include <QString>

#include "hatalar.h"

namespace lorbek {

// Dosya işlemi başarısız: ileti ne yapılamadığını ve nedenini, yol dosyayı söyler.
class DosyaHatasi : public Hata {
  public:
    DosyaHatasi(QString mesaj, QString yol) : Hata(std::move(mesaj)), yol_(std::move(yol)) {}
    const QString& yol() const noexcept { return yol_; }

  private:
    QString yol_;
};

enum class DosyaIzni {
    olagan,       // sürecin umask'ına göre
    yalnizSahibi  // 0600: sır taşıyan dosyalar
};

// Veriyi hedef klasörde benzersiz adlı geçici bir dosyaya yazar, diske indirir (fsync), hedefin
// üzerine taşır ve klasörü de diske indirir: yarıda kalan yazma eski dosyayı bozmaz, yarım dosya
// ya da geçici dosya bırakmaz. Klasör var olmalı. Başarısızlık DosyaHatasi'dır.
void atomikYaz(const QString& yol, const QByteArray& veri, DosyaIzni izin = DosyaIzni::olagan);

}  // namespace lorbek
