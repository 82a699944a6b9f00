#pragma once

#include <QString>

#include "hatalar.h"

namespace lorbek {

// Platform hizmetinin kendi hatası (kod ve ileti), kanal üzerinden uygulamaya taşınır.
class PlatformHatasi : public Hata {
  public:
    PlatformHatasi(QString kod, QString mesaj) : Hata(std::move(mesaj)), kod_(std::move(kod)) {}
    const QString& kod() const noexcept { return kod_; }

  private:
    QString kod_;
};

// İstenen adla kayıtlı bir eklenti kanalı yok (eklenti kurulmamış ya da kaydolmamış).
class EklentiYokHatasi : public Hata {
  public:
    explicit EklentiYokHatasi(QString kanalAdi)
        : Hata(QStringLiteral("Platform hizmeti bulunamadı: ") + kanalAdi),
          kanalAdi_(std::move(kanalAdi)) {}
    const QString& kanalAdi() const noexcept { return kanalAdi_; }

  private:
    QString kanalAdi_;
};

}  // namespace lorbek
