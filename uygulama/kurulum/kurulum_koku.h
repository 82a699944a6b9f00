#pragma once
// Kurulum kökünün odalarına (şirket değişimi, öbür şirketlerin boşaltması, cihazın eşlenmesi)
// verdiği dar yüz: birden çok yerin değiştirdiği ortak durum ve kökün odalar için yaptığı işler.
// Kök bu yüzü özel olarak türetir ve yalnız kendi kurduğu odalara verir; ekranlar görmez.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "esitleme/gonderici.h"
#include "json.h"
#include "kullanicilar/kullanici_kasasi.h"
#include "kurulum/firma_ozeti.h"
#include "saat.h"
#include "veri/anahtar_deposu.h"

namespace lorbek {

class AcikKasa;
class HttpIstemcisi;
class Veritabani;

// Saat, bekleme ve zamanlayıcılar testlerde sanal zamanla değiştirilir.
struct KurulumZamanlamasi {
    Saat saat = gercekSaat;
    Bekle bekle = gercekBekle;
    ZamanlayiciKur zamanlayici = gercekZamanlayici;
    std::chrono::milliseconds firmaTuru{300000};
    std::chrono::milliseconds hizmetTuru{300000};
};

struct KurulumAyarlari {
    KurulumZamanlamasi zamanlama;
    // Kullanıcı kasalarının PBKDF2 tur sayısı; sistem her zaman kTur verir.
    int kasaTuru = KullaniciKasasi::kTur;
    // Hesabın bağlantı havuzu; boşsa olay döngüsündeki gerçek istemci.
    std::function<std::shared_ptr<HttpIstemcisi>()> httpKur;
    // İşletme girişinin merkezi adresi; boşsa derleme ayarı.
    std::optional<QUrl> merkez;
};

// Kökün ve odalarının birlikte okuduğu hesap durumu.
struct KurulumOrtaklari {
    // Hesap açıkken değişmeyenler.
    QString klasor;
    AnahtarDeposu depo;
    std::shared_ptr<HttpIstemcisi> http;
    KurulumAyarlari ayar;
    QString surum;
    // Açık şirketin veritabanı ve kimliği: şirket değişimi ve cihazın çıkarılması değiştirir.
    std::shared_ptr<Veritabani> vt;
    std::optional<qint64> etkinFirma;
    // Cihaz kaydı: kök yazar (cihazKaydiniYaz); cihaz çıkarılınca boşalır.
    SiraliJson cihaz;
    // Şirket listeleri: kökün liste yenilemesi ve eşleme değiştirir, cihaz çıkarılınca boşalır.
    QList<FirmaOzeti> firmalar;
    QList<FirmaOzeti> eklenebilir;
};

// Odaların kökten istediği işler; kökün açık yüzünde (KesintiKurulumu) olanlar orada kalır.
class KurulumKoku {
  public:
    virtual KurulumOrtaklari& ortak() = 0;
    // Hizmetler bırakılır: süren gönderim en çok 5 sn beklenir, izleyici ve gönderici kapanır.
    virtual QCoro::Task<> servisleriDurdur() = 0;
    // Şirketin (boşsa yeni cihazın) veritabanını açar ve yazıcı göçünü yapar; `etkin` ise
    // paylaşımlı cihazda açık profili de bağlar. Hata olursa veritabanı kapanır.
    virtual QCoro::Task<std::shared_ptr<Veritabani>> firmaVeritabaniAc(
        std::optional<qint64> firmaId, bool etkin) = 0;
    // Yazma sürerken okuyanlar yeni kaydı görür; yazılamazsa bellekteki kayıt geri döner.
    virtual QCoro::Task<> cihazKaydiniYaz(SiraliJson kayit) = 0;
    virtual void okumaKur(std::shared_ptr<Veritabani> vt) = 0;
    virtual QCoro::Task<> profilBagla(std::shared_ptr<Veritabani> vt, std::optional<qint64> firmaId,
                                      std::optional<QString> profilKodu,
                                      std::shared_ptr<AcikKasa> kasa) = 0;
    // Bütün şirket, yeni cihaz ve profil veritabanları (bilinen bekleyen sayıları da unutulur).
    virtual void dosyalariSil() = 0;
    virtual void profilleriSil() = 0;
    // Ötekiler kuyruğu için kaynak: kök yoksa bilinemez, bekleyen var sayılır.
    virtual Gonderici::DigerBekleyen digerBekleyenKaynagi(std::shared_ptr<Veritabani> vt) = 0;
    // Şirket listesi turunun zamanlayıcısı durur.
    virtual void zamanlayiciyiDurdur() = 0;
    virtual bool cevrimici() const = 0;
    virtual KullaniciKasasi& kasalar() = 0;

  protected:
    ~KurulumKoku() = default;
};

}  // namespace lorbek
