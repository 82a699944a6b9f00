#pragma once
// Sahte hizmetin sakin uçları ("/api/v1/sakin"): merkezde e-posta koduyla giriş, abonede sakinin
// verileri. Merkez ve abone aynı sahte hizmettir; testler merkezi "localhost" adıyla, aboneyi
// kendi adresiyle kullanır.
//
// Merkez: POST /giris/kod sakine 6 haneli kod üretir (kodVer ile sabitlenebilir; tanınmayan
// e-postalar da 200 alır); POST /giris kodu ve alan sırasını denetler, birden çok sitesi olan
// sakine 409 choose_account, hiç sitesi olmayana 403 no_access verir. Kod bir kez geçer ve
// hizmetin saatiyle 10 dakika geçerlidir; yanlış ve süresi dolmuş kod 422 invalid_code alır.
// Beşinci yanlış denemede kod düşer, yeni kod istenene dek giriş 429 login_locked alır.
// Abone: her uç geçerli bir sakin belirteci ister; tanınmayan belirteç 401 unauthenticated,
// iptal edilen 401 resident_revoked alır. Belirteç yenilenince eskisi geçersiz olur.
// Bozuk gövde, hata kodu ve bağlantı kopması SahteServis'in davranışlarıyla verilir.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "json.h"
#include "sahte_servis.h"

namespace lorbek::test {

class SakinUclari {
  public:
    // Bir sakinin girebildiği site yönetimi (abone).
    struct Site {
        QString abone;
        QString ad;
        QString adres;
    };

    explicit SakinUclari(SahteServis& servis);

    // Merkezin tanıdığı sakin ve siteleri.
    void sakinEkle(const QString& eposta, const QList<Site>& siteler);
    // Sonraki kod istekleri bu kodu verir (boşsa rastgele).
    void kodVer(const QString& eposta, const QString& kod);
    // Sakinin geçerli kodunun süresi dolar.
    void koduEskit(const QString& eposta);
    // Sakine en son verilen kod.
    std::optional<QString> sonKod(const QString& eposta) const;

    // Geçerli yeni bir belirteç ("sakin_" + 64 hane) verir.
    QString belirtecVer();
    void belirteciIptalEt(const QString& belirtec, const QString& kod = "resident_revoked");
    bool belirtecGecerli(const QString& belirtec) const;

    // GET /me ve girişin yanıtındaki sakin ve siteler.
    void setKullanici(SiraliJson kullanici);
    void setFirmalar(SiraliJson firmalar);
    void setAnlikBildirim(bool acik);
    // GET /me belirteç yenilemesi istesin mi.
    void setYenile(bool yenile);

    // Sitelerin verisi. Hareketler sayfalanır; bir hareketin "unit_id"si bölüm süzgecidir.
    void setOzet(qint64 firma, SiraliJson ozet);
    void setHareketler(qint64 firma, SiraliJson hareketler, int sayfaBoyu = 20);
    void setDuyurular(qint64 firma, SiraliJson duyurular);
    void setBelgeler(qint64 firma, SiraliJson belgeler);
    // Tek kullanımlık web girişi adreslerinin kökü (varsayılan hizmetin kendi adresi).
    void setPanelKoku(const QString& kok);

    QStringList yenilenenBelirtecler() const;
    // PUT /bildirim/tercih ile gelen değerler.
    QList<bool> tercihler() const;
    int cihazSilmeSayisi() const;
    int cikisSayisi() const;

  private:
    struct Durum;
    std::shared_ptr<Durum> d_;
};

}  // namespace lorbek::test
