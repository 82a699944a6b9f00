#pragma once
// Sahte hizmetin şirket uçları: GET /devices/me'nin "companies" ve "available_companies"
// alanları ve POST /devices/me/companies (eklenebilir bir şirketi cihaza ekler). Kullanıcı
// uçlarıyla birlikte kurulursa /devices/me'yi onlar yanıtlar, şirket alanlarını buradan alır;
// yalnız kurulursa /devices/me'yi kendisi yanıtlar (paylaşımsız, kullanıcısız). Ekleme kullanıcı
// yoludur (SahteServis::kullaniciYoluKimligi: paylaşımlı cihazda kullanıcı belirteci); gövdesi tam
// {"company_id": tamsayı} olmalıdır.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "json.h"
#include "sahte_servis.h"

namespace lorbek::test {

class KullaniciUclari;

class FirmaUclari {
  public:
    struct Firma {
        qint64 id = 0;
        QString ad;
        std::optional<QString> slug;
        std::optional<QString> edition;

        SiraliJson json() const;
    };

    explicit FirmaUclari(SahteServis& servis, KullaniciUclari* kullanicilar = nullptr);

    void setFirmalar(QList<Firma> firmalar);
    void setEklenebilir(QList<Firma> firmalar);
    QList<Firma> firmalar() const;
    QList<Firma> eklenebilir() const;
    // POST /devices/me/companies ile eklenen şirketler, sırayla.
    QList<qint64> eklenenler() const;
    QStringList ihlaller() const;

  private:
    struct Durum;
    std::shared_ptr<Durum> d_;
};

}  // namespace lorbek::test
