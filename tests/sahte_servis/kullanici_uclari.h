#pragma once
// Sahte hizmetin cihaz kullanıcısı uçları: GET /devices/me (paylaşım bayrağı ve kullanıcılar),
// POST /devices/shared (tek kullanıcılı cihazı paylaşımlıya çevirir), GET ve POST /devices/users
// (adaylar ve kullanıcı ekleme) ve DELETE /devices/users/{id}. Gövdeleri anahtar sırasıyla ve
// açık anahtarları (43 karakterlik dolgusuz base64url, 32 bayt) denetler; denetimden kalan istek
// 4xx alır ve ihlaller()'e yazılır. /devices/me ve /devices/shared cihaz belirteci, öbürleri
// kullanıcı belirteci ister. Cihaz paylaşımlı olunca (POST /devices/shared ya da setPaylasimli)
// hizmetin bütün kullanıcı yolları kullanıcı belirteci ister (SahteServis::setKullaniciGerekli);
// cihazdan çıkarılan ya da yeniden kaydedilen kullanıcının eski belirteci artık geçmez.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "json.h"
#include "sahte_servis.h"

namespace lorbek::test {

class KullaniciUclari {
  public:
    // Hizmetin bildiği bir kullanıcı (aday ya da hesabın kendi kullanıcısı).
    struct Kisi {
        qint64 kullaniciId = 0;
        QString ad;
        std::optional<QString> rol;
        QMap<qint64, QString> profil;  // şirket → profil kodu
    };
    // Cihaza kayıtlı kullanıcı.
    struct CihazKullanicisi {
        qint64 kayitId = 0;
        Kisi kisi;
        std::optional<QString> offlineUntil;
        QByteArray acikAnahtar;  // Ed25519, 32 bayt
        QString belirtec;
    };

    explicit KullaniciUclari(SahteServis& servis);

    void setPaylasimli(bool paylasimli);
    bool paylasimli() const;
    // POST /devices/shared ile cihazın ilk kullanıcısı olan hesap kullanıcısı.
    void setHesapKullanicisi(Kisi kisi);
    // GET /devices/users'ın listelediği, POST /devices/users'ın kabul ettiği kişiler.
    void adayEkle(Kisi kisi);
    // Yerel kasası olmayan bir cihaz kullanıcısını doğrudan kaydeder (belirteci geçerli olur).
    CihazKullanicisi cihazaEkle(Kisi kisi, QByteArray acikAnahtar = {});
    void cihazdanSil(qint64 kullaniciId);
    void setOfflineUntil(qint64 kullaniciId, std::optional<QString> an);
    void setProfil(qint64 kullaniciId, qint64 firma, QString kod);

    // GET /devices/me yanıtına başka uçların alanları (şirket listeleri): kilit dışında çağrılır.
    void setCihazAlanlari(std::function<void(SiraliJson& yanit)> doldur);
    // POST /devices/shared (`paylasima` true: cihaz bu istekle paylaşımlı oldu) ya da POST
    // /devices/users bir kullanıcıyı cihaza kaydedince, yanıttan önce ve kilit dışında: eşitleme
    // uçları imzasını tanısın diye.
    using KayitBildirimi =
        std::function<void(const Istek& istek, const CihazKullanicisi& k, bool paylasima)>;
    void setKayitBildirimi(KayitBildirimi b);

    QList<CihazKullanicisi> kullanicilar() const;
    std::optional<CihazKullanicisi> kullanici(qint64 kullaniciId) const;
    QStringList ihlaller() const;

  private:
    struct Durum;
    std::shared_ptr<Durum> d_;
};

}  // namespace lorbek::test
