#pragma once

#include <QByteArray>
#include <QString>

namespace lorbek {

// Depo anahtarını dosyanın dışında tutan masaüstü hizmeti. Çağrılar işçi iş parçacığından gelir
// ve bekleyebilir.
class AnahtarSaklayici {
  public:
    enum class Durum { bulundu, yok, ulasilamadi };
    struct Okunan {
        Durum durum;
        QByteArray anahtar;
        QString hata;
    };

    virtual ~AnahtarSaklayici() = default;
    virtual Okunan oku() = 0;
    // Başarısızsa hata metnini yazar.
    virtual bool yaz(const QByteArray& anahtar, QString* hata) = 0;
};

#ifndef _WIN32
// Masaüstünün Secret Service'i (libsecret). Öğe, uygulamayı ve depo dosyasının yolunu adlandıran
// özniteliklerle bulunur; böylece iki ayrı depo birbirinin anahtarını almaz.
class SecretServiceSaklayici : public AnahtarSaklayici {
  public:
    explicit SecretServiceSaklayici(QString depoYolu);
    Okunan oku() override;
    bool yaz(const QByteArray& anahtar, QString* hata) override;

  private:
    QByteArray depoYolu_;
};
#endif

}  // namespace lorbek
