#pragma once
// Çevrim dışı katmanın okuma modeli: açık şirket veritabanı üzerinde yalnız okuyan, eşzamanlı
// sorgular. Görüntünün getirdiği rakamların üstüne cihazın henüz yansımamış olayları eklenir.
// Hiçbir şey önbelleğe alınmaz, hiçbir şey yazılmaz. Sorgular çağıranın iş parçacığının
// okuyucusunda çalışır (Veritabani::okuyucu): GUI'de GUI okuyucusu (arka plandaki hiçbir işin
// kilidini beklemez), iş parçacığında iş parçacığı okuyucusu.
//
// Hatalar: veritabanı hataları (SqliteHatasi, kapalı bağlantıda DurumHatasi) ve yerel veride
// beklenmeyen türde bir değer (DegerTuruHatasi, bir BicimHatasi) çağırana aynen ulaşır.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "altyapi/gorev_grubu.h"
#include "hesap/dec.h"
#include "json.h"
#include "kesinti/aidat_okuma.h"
#include "kesinti/butce.h"
#include "kesinti/cari_ozeti.h"
#include "kesinti/cihaz_ozeti.h"
#include "kesinti/fiyat_cozumu.h"
#include "kesinti/gunluk_kasa.h"
#include "kesinti/kayit_ozeti.h"
#include "kesinti/okuma_degerleri.h"
#include "kesinti/urun_ozeti.h"
#include "saat.h"
#include "veri/baglanti.h"
#include "veri/veritabani.h"

namespace lorbek {

// Kesilebilir okuma sürerken okunan kullanıcı değişti: sonuç atılır, okuyan yeniden okur.
// Okuyucu yeni profile uyamadıysa (eski profil ayrılamadı, profil bağlanamadı) nedeni de taşır:
// yeniden okuma da kesilecektir, okuyan sınırlı denemeden sonra okuma hatası gösterir.
class ProfilDegistiHatasi : public IptalHatasi {
  public:
    ProfilDegistiHatasi() = default;
    explicit ProfilDegistiHatasi(std::optional<QString> uymaHatasi)
        : uymaHatasi_(std::move(uymaHatasi)) {}
    const std::optional<QString>& uymaHatasi() const noexcept { return uymaHatasi_; }

  private:
    std::optional<QString> uymaHatasi_;
};

class KesintiOkuma {
  public:
    // Paylaşımlı cihazda oturumu açık kullanıcının kimliği; kimse yoksa boş.
    using KullaniciIslevi = std::function<std::optional<std::int64_t>()>;

    KesintiOkuma(std::shared_ptr<Veritabani> vt, Saat saat = gercekSaat,
                 KullaniciIslevi kullanici = {});

    // --- ortak yordamlar -----------------------------------------------------
    // Metin bir JSON nesnesiyse onu verir; boş girdi, okunamayan JSON ve nesne olmayan değer boş.
    static std::optional<Json> json(const std::optional<QString>& metin);
    // Anın yerel takvim günü, "YYYY-AA-GG".
    static QString gun(An an);

    // --- satış noktası ayarları ------------------------------------------------
    bool cokluBirimAcik();
    bool fiyatListeleriAcik();

    // --- ürünler ---------------------------------------------------------------
    std::vector<UrunOzeti> urunAra(const QString& metin, int limit);
    std::optional<UrunOzeti> barkodBul(const QString& metin);
    std::optional<QString> barkodBirimi(const UrunOzeti& urun, const QString& metin) const;
    std::vector<UrunOzeti> urunListesi(const QString& q = {}, int limit = 500);
    std::optional<UrunOzeti> urun(std::int64_t id);

    // Ürün araması adları sırayla yürür mü: anahtar üç karakterden kısa ya da ad indeksi
    // kullanılamıyor. Yürüyen aramanın maliyeti ürün sayısıyla büyür. Boş metin yürümez.
    bool urunAramasiYurur(const QString& metin);

    // --- fiyatlar ----------------------------------------------------------------
    std::map<std::int64_t, FiyatListesi> fiyatListeleri();
    std::optional<UrunFiyati> fiyatCoz(const UrunOzeti& urun,
                                       const std::optional<QString>& birim = std::nullopt,
                                       std::optional<std::int64_t> fiyatListesiId = std::nullopt);
    // Fiyat çözümünün okuma modelinden gelen girdileri: satış noktası ayarları, fiyat listeleri
    // ve gün. Çok satırlı bir liste bunları satır başına değil, kurulumunda bir kez okur.
    struct FiyatBaglami {
        bool cokluBirim = true;
        bool fiyatListeleriAcik = true;
        std::map<std::int64_t, FiyatListesi> fiyatListeleri;
        QString gun;
    };
    // gun verilmezse bugün (okuma modelinin saatiyle).
    FiyatBaglami fiyatBaglami(const std::optional<QString>& gun = std::nullopt);
    // fiyatCoz'un aynısı, girdileri bağlamdan: veritabanına gitmez.
    static std::optional<UrunFiyati> fiyatCoz(const UrunOzeti& urun,
                                              const std::optional<QString>& birim,
                                              std::optional<std::int64_t> fiyatListesiId,
                                              const FiyatBaglami& baglam);
    // Bugünün iş günü, "YYYY-AA-GG".
    QString bugun();

    // `is`i bu iş parçacığının okuyucusunu ona ayırarak yürütür ve kesilsin() true olunca ya da
    // okunan profil değişince (cihaz kullanıcısı değişti) yürüyen SQLite adımını yarıda bırakır:
    // `is` o zaman IptalHatasi ile biter; veritabanı kapanırsa VeritabaniKapaliHatasi. İş
    // parçacığındaki okumalar için; kesilsin her birkaç bin SQLite adımında bir sorulur.
    // Okuma boyunca okuyucu tek profildedir; kullanıcı değişimi okumayı keser (yürüyen adım
    // yarıda kalır, bittiyse sonucu atılır): ProfilDegistiHatasi, okuyan yeniden okur.
    template <class F>
    auto kesilebilir(const std::function<bool()>& kesilsin, F&& is) -> decltype(is()) {
        KesmeKapsami kapsam(*this, kesilsin);
        try {
            if constexpr (std::is_void_v<decltype(is())>) {
                std::forward<F>(is)();
                kapsam.profilDegistiyseKes();
            } else {
                auto sonuc = std::forward<F>(is)();
                kapsam.profilDegistiyseKes();
                return sonuc;
            }
        } catch (const SqliteHatasi& h) {
            kapsam.kesildiyseIptal(h);
            throw;
        }
    }

    // --- cariler, hesaplar, kategoriler, kasa, kayıtlar ----------------------------
    std::vector<CariOzeti> cariAra(const QString& metin, int limit);
    std::optional<CariOzeti> cari(const QString& anahtar);
    std::vector<HesapOzeti> hesaplar();
    std::vector<KategoriOzeti> kategoriler();
    std::vector<KategoriOzeti> gelirKategorileri();
    std::optional<KasaNoktasi> etkinKasa();
    std::vector<KayitOzeti> kayitlar(KayitDurumu durum);
    QSet<QString> iptalHedefleri();
    std::optional<QString> karsiTaraf(const QString& tur, const Json& zarf);
    std::optional<QString> ekRedMesaji(const Json& zarf);
    static std::optional<QString> tutar(const QString& tur, const Json& yuk);

    // İptal kuralının bu anki girdileri (hedefler, rol, bugün, paylaşımlı cihaz, kullanıcı).
    IptalBaglami iptalBaglami();
    // Giden kuyruğundaki bir kayıt şimdi iptal edilebilir mi; satır yoksa false.
    bool iptalEdilebilir(const QString& clientUuid);

    // --- özet ve vadeler ---------------------------------------------------------
    CihazOzeti cihazOzeti(An gun);
    std::vector<VadeSatiri> vadesiGelenler(An baslangic, An bitis);
    std::optional<QString> vadelerSaati();
    bool vadeBilgisiVar();

    // --- kasa ---------------------------------------------------------------------
    GunlukKasa gunlukKasa(An an);
    OturumKasasi oturumKasasi(std::int64_t kullaniciId, An baslangic);

    // --- aidat ---------------------------------------------------------------------
    std::vector<BolumOzeti> bolumAra(const QString& metin, int limit = 30);
    std::optional<BolumDurumu> bolumDurumu(std::int64_t bolumId);
    std::vector<BorcDurumuSatiri> borcDurumu();
    std::pair<std::vector<AcikBorc>, QString> odenecekBorclar(std::int64_t bolumId,
                                                              std::int64_t odeyenCariId);
    std::optional<QSet<QString>> aidatIzinleri();
    bool aidatBilgisiVar();

    // --- bütçe ------------------------------------------------------------------------
    std::vector<ButceSatiri> butceDurumu(An an);
    std::optional<QString> butceSaati();

    // Kasa hesabında bir olay (giden satırı).
    struct KasaOlayi {
        QString clientUuid;
        QString tur;
        std::optional<QString> isGunu;
        bool kabul = false;
        std::optional<An> olusma;
        std::optional<An> islenme;
        Json zarf;
    };
    // Bir olayın bir hesaba etkisi.
    struct Etki {
        std::int64_t hesapId = 0;
        Dec tutar;
        bool giris = true;
    };
    // Kasa kimliği → ödeme yöntemi ("cash", "card", "transfer") → hesap kimliği.
    using KasaHesaplari = std::map<std::int64_t, std::map<QString, std::optional<std::int64_t>>>;

    // Olayın hesaplara etkileri. Okunamayan bir tutarda durur: öncekiler kalır, kalanı düşer.
    static std::vector<Etki> etkiler(const KasaOlayi& olay, const KasaHesaplari& kasalar);
    KasaHesaplari kasaHesaplari();
    // İptal olayının hedefi.
    static std::optional<QString> hedef(const KasaOlayi& olay);

    // Aidat dağıtımının iç kayıtları.
    struct Tahsilat {
        std::int64_t odeyen = 0;
        Dec tutar;
        QString isGunu;
    };
    struct Borc {
        std::int64_t id = 0;
        std::int64_t cariId = -1;
        QString aciklama;
        std::optional<QString> vade;
        std::optional<QString> duzenleme;
        Dec acik;
        Dec kalan;
    };
    struct Sakinlik {
        std::optional<std::int64_t> cariId;
        QString rol;
        QString baslangic;
        std::optional<QString> bitis;
    };
    using Tahsilatlar = std::map<std::int64_t, std::vector<Tahsilat>>;
    using EtkinSakinler = std::map<std::int64_t, std::pair<QStringList, QStringList>>;

    Tahsilatlar cihazTahsilatlari();
    std::pair<std::vector<Borc>, std::vector<Sakinlik>> kalanBorclar(
        std::int64_t bolumId, const std::vector<Tahsilat>& tahsilatlar);
    // Ödeyenin tahsilatının borçları kapatma sırası (borçlar listesindeki konumlar).
    static std::vector<std::size_t> odemeSirasi(const std::vector<Borc>& borclar,
                                                const std::vector<Sakinlik>& sakinliklar,
                                                std::int64_t odeyen, const QString& tarih);
    BolumOzeti bolum(const Satir& satir, const Tahsilatlar& tahsilatlar,
                     const EtkinSakinler* etkin = nullptr);
    EtkinSakinler etkinSakinler(std::optional<std::int64_t> bolumId = std::nullopt);
    static QStringList parcalar(const std::optional<QString>& deger);

  private:
    // kesilebilir'in kapsamı: okuyucunun kilidi ve kesme sorusu.
    class KesmeKapsami {
      public:
        KesmeKapsami(KesintiOkuma& okuma, const std::function<bool()>& kesilsin);
        ~KesmeKapsami();
        KesmeKapsami(const KesmeKapsami&) = delete;
        KesmeKapsami& operator=(const KesmeKapsami&) = delete;
        // Hata kesmeden geldiyse IptalHatasi (profil değiştiyse ProfilDegistiHatasi) atar.
        void kesildiyseIptal(const SqliteHatasi& h) const;
        // Okuma sürerken profil değiştiyse ProfilDegistiHatasi.
        void profilDegistiyseKes() const;

      private:
        Veritabani::OkumaKapsami okuma_;
        std::function<bool()> soru_;
        const std::function<bool()>* onceki_;
    };

    // Para hareketi taramasının bir satırı (iptal ya da öteki beş türden bir olay). Geçicidir:
    // görünümler ve etkiler taramanın arabelleklerini gösterir, bir sonraki satıra dek geçerlidir.
    // Satır başına bellek ayrılmaz, zarf tutulmaz.
    struct Hareket {
        // Hareket türü; ilk ikisi iptal.
        enum Tur : std::uint8_t { kayitIptali, satisIptali, satis, odeme, gider, aidat, gelir };
        Tur tur = kayitIptali;
        std::int64_t sira = 0;  // device_seq
        bool kabul = false;
        bool yukVar = false;    // "payload" bir nesne
        bool tahsilat = false;  // payload "type" = "collection"
        // Yalnız kabul edilmiş olayda: hizmetin işlediği an, okunamıyorsa oluşma anı.
        std::optional<An> zaman;
        std::optional<Dec> tutar;  // tutar(tur, payload), iki haneye yuvarlanmış
        std::string_view uuid;
        std::string_view isGunu;
        std::optional<std::string_view> hedef;  // iptalin hedefi
        const Etki* etkiBasi = nullptr;         // kasalar istendiyse hesaplara etkileri
        const Etki* etkiSonu = nullptr;

        bool iptal() const { return tur <= satisIptali; }
    };
    // Bir iptalin kasa ve özet kurallarının baktığı değerleri (iptaller azdır, saklanır).
    struct IptalOzeti {
        std::int64_t sira = 0;
        bool kabul = false;
        std::optional<An> zaman;
        std::string isGunu;
    };
    // İptaller ve öteki beş türün reddedilmemiş satırları tek taramada, cihaz sırasının tersine;
    // her satır `islev`e verilir. Kullanıcı verilirse yalnız onunkiler; başlangıç verilirse yalnız
    // oluşma anı ondan önce olmayanlar; tekUuid verilirse yalnız o kimlikli satır. kasalar boşsa
    // etkiler hesaplanmaz.
    void hareketleriTara(const KasaHesaplari* kasalar, std::optional<std::int64_t> kullanici,
                         std::optional<An> baslangic,
                         const std::function<void(const Hareket&)>& islev,
                         const std::optional<QString>& tekUuid = std::nullopt);
    // İptal dışı olaylar, her biri cihaz sırasındaki ilk iptaliyle (yoksa iptalsiz), tek taramada.
    // Tarama tersine gittiği için iptal çoğunlukla hedefinden önce görülür; hedefinden sonra
    // görülen (cihaz sırasında hedefinden önce yazılmış) iptalde hedef satırı yeniden okunur ve
    // toplamı düzeltilir: topla(olay, iptal, -1) önceki toplamayı geri alır.
    using IptalliToplama = std::function<void(const Hareket&, const IptalOzeti*, int isaret)>;
    void iptalleriyleTopla(const KasaHesaplari* kasalar, const IptalliToplama& topla);

    // Günlük kasanın toplayıcısı: olaylar, iptal edilmişse iptalleriyle, tek tek eklenir ya da
    // (isaret -1) geri alınır.
    class KasaToplayici {
      public:
        // saatFarki: hizmetin saatinden cihazınkine (hesabın bakiye anı hizmetin saatiyle,
        // olayın işlenme anı cihazınkiyle damgalanır).
        KasaToplayici(const QString& gun, const std::vector<HesapOzeti>& hesaplar,
                      const std::function<An(An)>& cihazSaatine);
        void ekle(const Hareket& olay, const IptalOzeti* iptal, int isaret);
        GunlukKasa sonuc() const;

      private:
        bool sayilir(std::string_view isGunu, bool kabul, const std::optional<An>& zaman,
                     std::int64_t hesapId) const;

        std::string gun_;
        const std::vector<HesapOzeti>& hesaplar_;
        std::map<std::int64_t, std::optional<An>> bakiyeSaatleri_;
        std::map<std::int64_t, Dec> giris_;
        std::map<std::int64_t, Dec> cikis_;
    };

    // Cihazın reddedilmemiş ve iptal edilmemiş bir yerel olayı: giden satırı (client_uuid, zarf,
    // durum, islenme), zarfı ve zarfın "payload" nesnesi.
    struct YerelOlay {
        const Satir& satir;
        const Json& zarf;
        const Json& yuk;
        // Hizmetin verisine yansımış mı: kabul edilmiş ve hizmetin işlediği an (yoksa oluşma
        // anı) verinin saatinden sonra değil; an okunamıyorsa da yansımış sayılır. Veri saati
        // yoksa hiçbir olay yansımış değildir.
        bool yansidi(const std::optional<An>& veriSaati) const;
    };
    // Bu türdeki yerel olaylar cihaz sırasıyla; zarfı ya da yükü nesne olmayan atlanır.
    void yerelOlaylar(const QString& tur, const std::function<void(const YerelOlay&)>& islev);

    // Ürün araması: ürün adı üçlü indeksinin (veri/sema.h) kullanıldığı en kısa anahtar (kod
    // noktası).
    static constexpr int kUcluEnAz = 3;
    struct UcluSorgusu {
        QString sema;   // "main" ya da "g": `urun`un bulunduğu şema
        QString ifade;  // FTS5 sorgusu
    };
    // Anahtar en az üç karakterse ve indeks günceldeyse indeksin sorgusu; değilse boş.
    std::optional<UcluSorgusu> ucluSorgusu(const QString& anahtar);

    Baglanti& db();
    std::optional<Json> metaJson(const QString& anahtar);
    // Meta değeri ISO-8601 an olarak; yoksa ya da okunamazsa boş.
    std::optional<An> metaAni(const QString& anahtar);
    UrunOzeti donustur(const Satir& satir, bool cokluBirim) const;
    std::vector<UrunOzeti> donustur(const std::vector<Satir>& satirlar);

    std::shared_ptr<Veritabani> vt_;
    Saat saat_;
    KullaniciIslevi kullanici_;
};

}  // namespace lorbek
