#pragma once
// Kasadaki bir satışın sepeti: satırlar, seçilen cari, belge iskontosu, son satış özeti ve son
// hata metni. Satış ekranı kurar; ödeme ekranı ve asistan (kanal üzerinden) aynı sepeti kullanır.
// Sepet hiçbir şey yazmaz: fiyatları okuma modelinden çözer, toplamları çekirdeğin satış hesabıyla
// bulur ve ödeme ekranı için kendini satış girdisine çevirir.
//
// Her değişiklik aynı kalıptadır: uygula, yeniden hesapla; hesap reddederse (HesapHatasi) ya da
// okunan bir değer beklenmeyen türdeyse (BicimHatasi, DegerTuruHatasi dahil) değişikliği geri al
// ve ilk iletiyi hata olarak tut. Her değişiklik sonunda dinleyicilere bir kez bildirilir.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "altyapi/gozlenebilir.h"
#include "hesap/gross_price.h"
#include "hesap/pos_cart_math.h"
#include "hesap/satis_ozeti.h"
#include "kesinti/cari_secimi.h"
#include "kesinti/fiyat_cozumu.h"
#include "kesinti/girdiler.h"
#include "kesinti/urun_ozeti.h"

namespace lorbek {

class KesintiOkuma;

// Sepetin bir satırı. Yalnız sepet kurar; miktar ve satır iskontosu dışında alanları yerinde
// değişmez, satır yenisiyle değiştirilir.
struct SepetKalemi {
    std::optional<UrunOzeti> urun;  // kartsız satırda yok
    std::optional<QString> birim;   // yoksa ürünün temel birimi
    QString ad;                     // ürünün adı ya da kartsız satırın açıklaması
    QString birimFiyat;             // KDV dahil birim fiyat, para metni
    QString kdvOrani;               // kesir: "0.20" yüzde 20
    QString carpan = QStringLiteral("1");
    DigerVergiler vergiler;
    bool elle = false;  // fiyat elle yazıldı ya da kartsız satır: yeniden fiyatlanmaz
    std::optional<QString> uyari;
    QString miktar = QStringLiteral("1");  // sıfırdan büyük, sondaki sıfırlar olmadan
    IskontoHaritasi iskonto;
    // Sepetin satıra verdiği numara: satır sepette kaldıkça (miktarı, iskontosu, fiyatı değişse
    // de) aynı, her yeni satırda yeni. Ekran kartları bununla eşler.
    std::uint64_t no = 0;

    // Stok takipli, eksiye satılamayan ve stoğu bilinen üründe miktar × çarpan stoğu aşıyor mu.
    // Sayı olmayan miktar, çarpan ya da stok: false. Satışı hiç engellemez.
    bool stokYetersiz() const;
    // Aynı ürün, ad, miktar, iskonto ve numarayla; birim, fiyat, KDV, çarpan, vergiler ve uyarı
    // çözülen fiyattan (boş birim adı yok sayılır); elle değil.
    SepetKalemi yeniFiyatla(const UrunFiyati& fiyat) const;
};

// Satış girdisinin sepette olmayan parçaları.
struct SepetGirdisi {
    SatisTuru satisTuru = SatisTuru::okc;
    std::vector<girdiler::Odeme> odemeler;
    std::optional<std::int64_t> cariId;
    std::optional<QString> cariClientUuid;
    bool faturaIstendi = false;
    QString irsaliyeNo;
    std::optional<std::int64_t> kasaId;
    std::optional<SesKaydi> sesKaydi;
};

// Cari değişince fiyatlar yenilendiğinde verilen ileti: liste adı yoksa kart fiyatları.
QString fiyatlarGuncellendiMetni(const std::optional<QString>& liste, const QString& toplam);

class SepetDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    // Varsayılan fiyat listesi; satış ekranı her çağrıda etkin satış noktasının listesini verir.
    using VarsayilanListe = std::function<std::optional<std::int64_t>()>;

    static const QString kMiktarHatasi;
    static const QString kFiyatYok;
    static const QString kKartsizSatirHatasi;

    explicit SepetDurumu(std::shared_ptr<KesintiOkuma> okuma, VarsayilanListe varsayilanListe = {},
                         QObject* ust = nullptr);

    // --- değişiklikler --------------------------------------------------------------------
    // Ürünü ekler ya da aynı satırı (aynı ürün, birimin eşleşme anahtarı aynı) bir artırır. Fiyat
    // çözülmezse elle fiyat (iki ondalık) kullanılır; o da yoksa kFiyatYok.
    bool urunEkle(const UrunOzeti& urun, const std::optional<QString>& birim = std::nullopt,
                  const std::optional<QString>& elleFiyat = std::nullopt);
    // Kartsız satır: açıklama 1-255 karakter, fiyat en az 0,01, KDV 0, 0.01, 0.10 ya da 0.20.
    bool elleSatir(const QString& aciklama, const QString& fiyat, const QString& kdvOrani);
    // Dizin dışında hiçbir şey yapmaz ve kimseye bildirmez; sonuç hata() ile okunur.
    void miktarDegistir(qsizetype indeks, const QString& miktar);
    // Satırı siler ve geri almadan yeniden hesaplar (belge iskontosu artık taşınamıyorsa sepet
    // özetsiz ve hatalı kalır; sonraki geri alınabilir değişiklik ya da temizle düzeltir).
    void satirSil(qsizetype indeks);
    void satirIskontosu(qsizetype indeks, const IskontoHaritasi& iskonto);
    void belgeIskontosu(const IskontoHaritasi& iskonto);
    // Cariyi seçer; geçerli fiyat listesi değişirse elle olmayan ürün satırlarını yeniden fiyatlar
    // ve en az biri yeni fiyat aldıysa fiyat güncelleme iletisini verir. Hesap reddederse cari ve
    // satırlar eski haline döner, hata tutulur. sessiz: kimseye bildirilmez.
    std::optional<QString> cariSec(const std::optional<CariSecimi>& cari, bool sessiz = false);
    // Cari, satırlar, belge iskontosu ve hata gider.
    void temizle();

    // --- okuma ----------------------------------------------------------------------------
    // Satırlar, sepet sırasıyla. Değiştirilemez; bir sonraki değişikliğe dek geçerlidir (tutmak
    // isteyen kopyalar).
    const std::vector<SepetKalemi>& kalemler() const { return kalemler_; }
    // Numarası verilen satırın şimdiki dizini; satır yoksa boş.
    std::optional<qsizetype> dizin(std::uint64_t no) const;
    std::vector<SepetSatiri> satirlar() const;
    bool bos() const { return kalemler_.empty(); }
    // Fiyat listeleri kapalıysa yok; değilse carinin listesi, yoksa varsayılan liste.
    std::optional<std::int64_t> gecerliListe() const;
    // Sepetin satış özeti; HesapHatasi verebilir, sepeti değiştirmez.
    SatisOzeti ozetle(bool muaf = false, bool tumuNakit = false,
                      const QString& yuvarlama = QStringLiteral("0")) const;
    SatisGirdisi girdi(const SepetGirdisi& g) const;

    // Sınır denetimi (satisSinirHatasi): satırın miktarı bu metin olsa ya da sepete bu birim
    // fiyatla yeni bir satır eklense satışın bir rakamı programın okuyamayacağı kadar büyür mü.
    // Sepet değişmez. Yalnız sınırın iletisini verir; okunamayan metni ve hesabın öteki
    // retlerini değişikliğin kendisi bildirir (boş döner).
    std::optional<QString> miktarSinirHatasi(qsizetype indeks, const QString& miktar) const;
    std::optional<QString> yeniSatirSinirHatasi(const QString& birimFiyat) const;

    const std::optional<CariSecimi>& cari() const { return cari_; }
    const IskontoHaritasi& genelIskonto() const { return genelIskonto_; }
    const std::optional<SatisOzeti>& ozet() const { return ozet_; }
    const std::optional<QString>& hata() const { return hata_; }
    const std::shared_ptr<KesintiOkuma>& okuma() const { return okuma_; }

    // Miktar kuralı: kanonik ondalık metin (rakamlar, isteğe bağlı nokta ve 1-4 hane) o sayıdır;
    // başka metin Türkçe tutar olarak (en çok 4 ondalık) okunur. Sıfırdan büyük olmalı; sondaki
    // sıfırlar atılır. Okunamazsa boş.
    static std::optional<QString> miktarOku(const QString& metin);

  private:
    // Özeti yeniden hesaplar: hesap reddi, biçim hatası ya da sınırı aşan rakam (
    // kSatisTutariCokBuyuk, kMiktarCokBuyuk) iletisi hata olur; o değişiklik geri alınır.
    void hesapla();
    std::optional<QString> sinirHatasi(const std::vector<SepetSatiri>& satirlar) const;
    // Değişikliği uygular; hata olursa geri alır, ilk iletiyi tutar. Bir kez bildirir.
    bool uygula(const std::function<void()>& degisiklik, const std::function<void()>& geriAl);
    bool miktarUygula(qsizetype indeks, const QString& miktar);
    void hataBildir(const QString& mesaj);

    std::shared_ptr<KesintiOkuma> okuma_;
    VarsayilanListe varsayilanListe_;
    std::vector<SepetKalemi> kalemler_;
    std::optional<CariSecimi> cari_;
    IskontoHaritasi genelIskonto_;
    std::optional<SatisOzeti> ozet_;
    std::optional<QString> hata_;
    std::uint64_t sonNo_ = 0;
};

}  // namespace lorbek
