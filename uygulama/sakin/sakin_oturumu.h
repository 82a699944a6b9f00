#pragma once
// Bir sakin kurulum hesabının oturumu: sakin, görebildiği siteler ve seçili site, son isteğin
// hizmete ulaşıp ulaşmadığı (çevrimdışı), hizmetin oturumu kapatıp kapatmadığı, bildirim tercihi
// ve her sitenin son özetinin önbelleği. Gerekenler hesabın güvenli anahtar deposundadır.
//
// Veri istekleri ağ hatası fırlatmaz: ağ hatası çevrimdışı bayrağını kaldırır ve yanıt yerine boş
// döner; 401 oturumu kapatır (boş döner). Başka hizmet hataları çağırana ApiHatasi olarak gider.
// Durum değişince degisti() yayımlanır; okuyucular ucuzdur.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "kurulum/web_acma_sonucu.h"
#include "saat.h"
#include "sakin/sakin_api.h"
#include "sakin/sakin_verisi.h"
#include "veri/anahtar_deposu.h"

namespace lorbek {

class SakinOturumu : public Gozlenebilir {
    Q_OBJECT
  public:
    // Hesabın anahtar deposundaki anahtarlar.
    static constexpr const char* kBelirtec = "sakin_belirtec";
    static constexpr const char* kBilgi = "sakin_bilgi";
    static constexpr const char* kOnbellek = "sakin_onbellek";
    static constexpr const char* kBildirimSoruldu = "sakin_bildirim_soruldu";

    // Cihazı bildirimlerden çıkarma ve çıkışın süresi.
    static constexpr std::chrono::milliseconds kKisaSure{8000};

    SakinOturumu(QString aboneAdresi, SakinApi api, AnahtarDeposu depo, Bekle bekle = gercekBekle,
                 QObject* ust = nullptr);
    ~SakinOturumu() override;

    // Yeni girişi saklar (oturum yokken, uygulama kökü çağırır): belirteç, bilgi, ardından eski
    // önbellek silinir; her adım öncekini bekler.
    static QCoro::Task<> kaydet(AnahtarDeposu depo, SakinGirisSonucu sonuc);

    // Saklananları okur, bildirir, ardından tazeler. Okunamayan bir anahtar atlanır.
    QCoro::Task<> ac();
    // GET /me: sakin, siteler ve bildirim tercihi; istenirse belirteç yenilenir.
    QCoro::Task<> tazele();

    const QString& aboneAdresi() const;
    const std::optional<SakinKullanici>& kullanici() const;
    const QList<SakinFirma>& firmalar() const;
    // Son veri isteği ağda kaldı.
    bool cevrimdisi() const;
    // Sakinin telefonlarına anlık bildirim tercihi (hizmet tarafı).
    bool bildirimTercihi() const;
    // Hizmet 401 verdi: belirteç artık geçersiz. Bir daha inmez.
    bool kapali() const;
    // O 401 yanıtının kodu ("resident_revoked" gibi).
    const std::optional<QString>& kapanisKodu() const;

    // Seçili kimlikteki site; yoksa ilk site; liste boşsa boş.
    std::optional<SakinFirma> seciliFirma() const;
    // Kimlik seçiliden farklıysa saklar ve bildirir.
    void firmaSec(qint64 firmaId);

    // Özet; yanıt gelmezse son saklanan özet (varsa).
    QCoro::Task<std::optional<SakinOzet>> ozet(SakinFirma firma);
    QCoro::Task<std::optional<SakinHareketSayfasi>> hareketler(SakinFirma firma,
                                                               std::optional<qint64> bolumId,
                                                               qint64 sayfa);
    QCoro::Task<std::optional<QList<SakinDuyuru>>> duyurular(SakinFirma firma);
    // Kimlik yolda tek parça olarak kodlanır; "", "." ve ".." bir parça olamaz: ArgumanHatasi.
    QCoro::Task<std::optional<SakinDuyuru>> duyuru(SakinFirma firma, QString uuid);
    QCoro::Task<std::optional<QList<SakinBelge>>> belgeler(SakinFirma firma);
    // Hizmetin sakladığı tercih; yanıt yoksa ya da okunamazsa boş (hiçbir şey değişmez).
    QCoro::Task<std::optional<bool>> bildirimTercihiYaz(bool acik);
    // Bu cihazı sakinin bildirim cihazlarından çıkarır; hiç hata vermez.
    QCoro::Task<> bildirimCihaziSil();
    // Çıkış: oturum kapanmadıysa hizmete bildirilir (hatalar yok sayılır), saklanan dört anahtar
    // silinir. Bellekteki durum olduğu gibi kalır, bildirim yapılmaz. Bundan sonra oturum
    // depoya hiçbir şey yazmaz.
    QCoro::Task<> cikis();
    // Web panelinde sitenin sayfasını, olabiliyorsa tek kullanımlık girişle açar.
    QCoro::Task<WebAcmaSonucu> webAc(SakinFirma firma, QString sayfa, UrlAcici acici);

    // Süren isteklerin paylaştığı iç durum: oturum nesnesi onlardan önce yok olabilir.
    struct Ic;

  private:
    std::shared_ptr<Ic> d_;
};

}  // namespace lorbek
