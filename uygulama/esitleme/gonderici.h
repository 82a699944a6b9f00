#pragma once
// Giden kuyruğundaki olayları hizmete paketlerle gönderir, her olayın sonucunu saklar; cihaz
// iptali, eşleşme kaybı, taşıma belirteci yenileme, hız sınırı ve dönem değişikliklerini izler.

#include <qcoro/qcorotask.h>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "ag/api_istemcisi.h"
#include "altyapi/gozlenebilir.h"
#include "altyapi/tek_ucus.h"
#include "esitleme/gonderim_ozeti.h"
#include "saat.h"
#include "veri/anahtar_deposu.h"

namespace lorbek {

class Baglanti;
class Veritabani;

class Gonderici : public Gozlenebilir, public std::enable_shared_from_this<Gonderici> {
  public:
    // Hesabın öteki şirket veritabanlarında gönderilmemiş olay ve ek sayısı.
    using DigerBekleyen = std::function<QCoro::Task<qint64>()>;
    // (şimdiye dek gönderilen, toplam)
    using Ilerleme = std::pair<qint64, qint64>;
    using Ozet = std::shared_ptr<const GonderimOzeti>;

    struct Sayilar {
        qint64 bekleyen = 0;
        qint64 reddedilen = 0;
    };
    // 'bekliyor' ve 'ret' satırlarının sayısı; çağıranın bağlantısında (yazma işinin içinde yazar).
    static Sayilar say(Baglanti& db);

    static constexpr int kPaketBoyutu = 100;
    static constexpr int kEnCokPaket = 1000;

    // Eşyordamları kendini canlı tutabilsin diye yalnız paylaşılan sahiplikle kurulur. Sayaçlar
    // hemen okunur.
    static std::shared_ptr<Gonderici> yeni(ApiIstemcisi api, AnahtarDeposu depo,
                                           std::shared_ptr<Veritabani> vt, Saat saat = gercekSaat);
    ~Gonderici() override;

    void setDigerBekleyen(DigerBekleyen f) { digerBekleyen_ = std::move(f); }
    // İptal kararına bu göndericininkiyle birlikte giren, yazım alabilen öbür açık veritabanları
    // (öbür şirketin geçici göndericisinde kökün açık şirketi): karar onları da aynı yazma
    // kuyruğu işinde sayar; hiçbirinde bir şey kalmadıysa onları da siler, kaldıysa hiçbirini.
    using BirlikteKarar = std::function<QList<std::shared_ptr<Veritabani>>()>;
    void setBirlikteKarar(BirlikteKarar f) { birlikteKarar_ = std::move(f); }

    // Bir gönderim başlatır ve özetini verir. Biri sürüyorsa yeniden-çalıştır bayrağını koyar ve
    // sürenin özetini verir (aynı nesne). Veritabanı hatası gönderimi o hatayla bitirir.
    QCoro::Task<Ozet> bosalt();
    // Başka bir işin aldığı 401'i değerlendirir (iptal, yeniden eşleşme).
    QCoro::Task<> kimlikHatasiniIsle(ApiHatasi hata);
    // 'bekliyor' ve 'ret' satırlarını yeniden sayar (okuyucuda); değiştiyse bildirir.
    void sayaclariYenile();
    // Bir yazımın kendi işinde (yazarda, işlemden sonra) saydığı sayılar: yazılanı içerir,
    // sonradan kapanan veritabanına gitmez. Değiştiyse bildirir.
    void yazimSayilari(Sayilar s);
    // Hesabın verisi başka bir şirketin göndericisi üzerinden silindi. O kararın işi bu
    // veritabanını da sayıp kapattıysa (silindiyse) yalnız bayrak ve sayılar; açık kaldıysa
    // sayım ve silme burada da yazma kuyruğunda tek iştir: arada yazılmış bir kayıt varsa hiçbir
    // şey silinmez, iptal işareti konur.
    QCoro::Task<> baskaYerdeSilindi();
    // Yeni eşlemeden sonra: yeniden eşleşme ve iptal işaretleri ile bekleme zamanı temizlenir.
    void eslesmeYenilendi();
    // Dinleyicileri bırakır; süren gönderim kendi sonuna dek gider.
    void kapat();

    qint64 bekleyen() const { return bekleyen_; }
    qint64 reddedilen() const { return reddedilen_; }
    // Yalnız gönderim sürerken dolu.
    const std::optional<Ilerleme>& ilerleme() const { return ilerleme_; }
    bool gonderiyor() const { return gonderiyor_; }
    bool silindi() const { return silindi_; }
    bool yenidenEslesmeGerekli() const { return yenidenEslesme_; }
    bool iptalEdildi() const { return iptal_; }
    const std::optional<An>& tekrarZamani() const { return tekrarZamani_; }

  private:
    Gonderici(ApiIstemcisi api, AnahtarDeposu depo, std::shared_ptr<Veritabani> vt, Saat saat);

    QCoro::Task<Ozet> gonderim();
    QCoro::Task<bool> tur(std::shared_ptr<GonderimOzeti> ozet);
    QCoro::Task<> tasimaBelirteciniYenile();
    QCoro::Task<> apiHatasi(ApiHatasi hata, std::shared_ptr<GonderimOzeti> ozet, bool turIcinde);
    QCoro::Task<> cihazIptal(std::shared_ptr<GonderimOzeti> ozet, bool turIcinde);

    // Gönderimin veritabanı adımları bir iş parçacığında çalışır ve beklenir (GUI iş parçacığı
    // bağlantıyı beklemez); sayılar dönünce burada uygulanır.
    QCoro::Task<> sayaclariArkadaYenile();
    // 'bekliyor' satırlarının sayısı, iş parçacığında.
    QCoro::Task<qint64> bekleyenSay();
    void sayilariUygula(qint64 bekleyen, qint64 reddedilen);

    ApiIstemcisi api_;
    std::shared_ptr<Veritabani> vt_;
    AnahtarDeposu depo_;
    Saat saat_;
    DigerBekleyen digerBekleyen_;
    BirlikteKarar birlikteKarar_;
    TekUcus<Ozet> suren_;
    bool gonderiyor_ = false;
    bool yenidenCalistir_ = false;
    std::optional<An> tekrarZamani_;
    bool silindi_ = false;
    qint64 bekleyen_ = 0;
    qint64 reddedilen_ = 0;
    // Eşzamanlı her sayımda artar: arkadaki sayım bu arada yapılan bir sayımı eskisiyle ezmez.
    std::uint64_t sayimNesli_ = 0;
    std::optional<Ilerleme> ilerleme_;
    bool yenidenEslesme_ = false;
    bool iptal_ = false;
};

}  // namespace lorbek
