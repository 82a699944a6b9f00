#pragma once
// Bir şirketin şifreli yerel veritabanı: açılış, meta tablosu, giden kuyruğu, ürün yazımı,
// silme ve paylaşımlı cihaz biçimi (kullanıcı profili `g` olarak bağlanır).
//
// Bağlantılar: aynı dosyaya (WAL) üç bağlantı; hangisinin kullanıldığı çağrıdan bellidir.
//  - Yazar (`db()`): yalnız yazma kuyruğundaki işler (`yaz`, `arkaPlanYaz`) kullanır; kuyruk tek
//    iş parçacıklıdır, yazarın kilidini başka kimse tutmaz. Sayım-sonra-silme gibi bir karar tek
//    iştir: arasına yazım giremez.
//  - GUI okuyucusu: `okuyucu()` ve `meta` GUI iş parçacığında bunu verir; kilidini başka kimse
//    almaz, GUI hiç beklemez.
//  - İş parçacığı okuyucusu: `okuyucu()` öbür iş parçacıklarında (ekranların arkadaki okumaları)
//    bunu verir; kendi kilidiyle paylaşılır, `OkumaKapsami` bir okuma boyunca tutar.
// Okuyucular yazara hiç düşmez: paylaşımlı biçimde oturum yokken kendi bellekteki boş profillerini
// okurlar. Okuyucular yalnız okur (query_only) ve yazarın türettiği anahtarla açılır.
#include <qcoro/qcorotask.h>
#include <QHash>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "json.h"
#include "saat.h"
#include "veri/baglanti.h"
#include "veri/saat_farki.h"
#include "veri/yazma_kuyrugu.h"

namespace lorbek {

// Sayaç, çağıranın okuması ile ekleme arasında ilerledi: olay yeniden kurulup imzalanmalı.
class SiraDegisti : public Hata {
  public:
    SiraDegisti() : Hata(QStringLiteral("Olay sırası değişti.")) {}
};

// Adın arama anahtarı: İ → i, I → ı, sonra küçük harf.
QString aramaMetni(QStringView metin);

class Veritabani : public std::enable_shared_from_this<Veritabani> {
  public:
    // Paylaşımlı biçimde `g` şemasına yönlenen meta anahtarları, sırayla.
    static const QStringList& yonlenenAnahtarlar();

    // Dosyayı açar (yoksa oluşturur), şifreyi kurar, anahtarı sınar, WAL'a geçer ve şemayı
    // kurar; bunlar bir iş parçacığında çalışır, bağlantı açıldıktan sonra devredilir. Herhangi
    // bir adım başarısızsa bağlantı kapanır ve hata aynen yükselir.
    static QCoro::Task<std::shared_ptr<Veritabani>> ac(QString anahtar, QString yol,
                                                       Saat saat = gercekSaat);

    // Gönderilmemiş olay ve (yüklenmemiş, reddedilmemiş) ek sayısı.
    static qint64 bekleyenSay(Baglanti& db);
    // Var olan dosyayı yalnız saymak için açar: şema kurulmaz, meta yazılmaz, profil bağlanmaz.
    // Yanlış anahtar ya da veritabanı olmayan dosya SqliteHatasi.
    static qint64 dosyadaBekleyen(const QString& anahtar, const QString& yol);

    Veritabani(const Veritabani&) = delete;
    Veritabani& operator=(const Veritabani&) = delete;
    ~Veritabani();

    // Yazar bağlantı: yalnız yazma kuyruğundaki işlerin (yaz, arkaPlanYaz) içinde. GUI iş
    // parçacığı bunu kullanmaz (sınamalar olay işlerken alınan kilidi düşürür): okumak için
    // okuyucu(), yazmak için yaz().
    Baglanti& db() { return *db_; }
    // Bu iş parçacığının okuyacağı bağlantı: yazarın kilidini tutan (yazma kuyruğundaki iş)
    // yazarı, GUI iş parçacığı GUI okuyucusunu, ötekiler iş parçacığı okuyucusunu alır; okuyucu
    // yazara hiç düşmez (GUI iş parçacığı yazarın kilidini almaz). Profil değiştiyse okuyucu onu
    // önce yeniden bağlar (okuma kapsamı sürerken değil). Kapanış başladıysa
    // VeritabaniKapaliHatasi.
    Baglanti& okuyucu();
    // Bir okumanın boyunca çağıran iş parçacığının okuyucusu kilitli ve tek profilde kalır: araya
    // giren kullanıcı değişimi okuyucuyu yeniden bağlamaz, okuma bitince `profilDegisti` sorulur
    // (değiştiyse sonuç atılır, okuma yeniden yapılır).
  private:
    struct Okuyucu;

  public:
    class OkumaKapsami {
      public:
        explicit OkumaKapsami(Veritabani& vt);
        ~OkumaKapsami();
        OkumaKapsami(const OkumaKapsami&) = delete;
        OkumaKapsami& operator=(const OkumaKapsami&) = delete;
        Baglanti& baglanti() const { return *db_; }
        // Okuma başladığından beri yazar başka bir profil yayımladı mı (ya da okuyucu yazarın
        // yayımladığı profile uyamadı: okuma baştan eski profilde).
        bool profilDegisti() const { return vt_.okumaNesli() != nesil_; }
        // Okuyucu son uyma denemesinde yayımlanan profile uyamadıysa nedeni (SQLite'ın iletisi);
        // uyduysa boş. Teknik ayrıntıdır: günlüğe gider, ekrana gelmez.
        std::optional<QString> uymaHatasi() const;

      private:
        Veritabani& vt_;
        Okuyucu* okuyucu_ = nullptr;
        Baglanti* db_ = nullptr;
        std::unique_lock<BaglantiKilidi> kilit_;
        int nesil_ = 0;
    };
    // İş parçacığı okuyucusunun profil neslinden beri profil değişti mi (kesilebilir okumalar
    // için: kullanıcı değişince eski kullanıcının okuması kesilir).
    int okumaNesli() const;
    bool okumaNesliDegisti(int nesil) const { return okumaNesli() != nesil; }
    // `is(Veritabani&)` yazma kuyruğunda, yazarın kilidi altında çalışır; sonucu ya da hatası
    // bekleyene döner. İş gereken her şeyi değer olarak yakalar (GUI nesnelerine dokunmaz). Kapanış
    // başlamadan istenen yazım kapanıştan önce çalışır: yazılan kayıt kapanıştan sonra da yazıldı
    // diye döner.
    template <class F>
    QCoro::Task<std::invoke_result_t<F&, Veritabani&>> yaz(F is);
    // yaz gibi, kimsenin beklemediği yığın işin yazımı için (bir sayfa, bir indeks adımı, bir
    // gönderim adımı): sırası geldiğinde kapanış başlamışsa çalışmaz, VeritabaniKapaliHatasi.
    // Kısa tutulur: kuyrukta arkasındaki satışı bekletir.
    template <class F>
    QCoro::Task<std::invoke_result_t<F&, Veritabani&>> arkaPlanYaz(F is);
    const QString& yol() const { return yol_; }
    // Kapanış başlamadıysa açıktır; beklemez.
    bool acik() const { return db_->acik(); }
    bool paylasimli() const { return paylasimli_; }
    // Bağlı profil; profil bir iş parçacığında bağlanırken GUI de okur (kopya).
    std::optional<QString> profilYolu() const;
    std::optional<QString> profilId() const;
    int baglamaNesli() const { return baglamaNesli_; }
    // Paylaşımlı biçime dönüşümün dilimleri arasında (kopya başladı, biçim değişmedi): ana şemaya
    // o arada yazılan görüntü satırı kopyaya girmeyip kenara adlandırılan tabloyla gidebilir.
    // Yalnız yazma kuyruğundaki işler sorar.
    bool donusumSuruyor() const {
        return donusumNesli_ && *donusumNesli_ == baglamaNesli_ && !paylasimli_;
    }

    // --- meta -------------------------------------------------------------
    std::optional<QString> meta(const QString& anahtar);
    // Tamsayı olarak; yoksa ya da tamsayı değilse boş.
    std::optional<qint64> metaTamsayi(const QString& anahtar);
    // Boş değer NULL olarak yazılır (satır kalır). Yazar bağlantıda, çağıranın iş parçacığında:
    // GUI iş parçacığında metaYazArkada.
    void metaYaz(const QString& anahtar, const std::optional<QString>& deger);
    // GUI'nin meta yazımı: yazma kuyruğunda yazılır (GUI kilit beklemez). Yazılana dek GUI'nin meta
    // okumaları bekleyen değeri görür: ekran yazdığını hemen geri okur. `sil` ise satır silinir.
    // Yönlenen anahtar istendiği andaki profile yazılır; profil bu arada değişirse yazılmaz.
    QCoro::Task<> metaYazArkada(QString anahtar, std::optional<QString> deger, bool sil = false);
    QString metaTablosu(const QString& anahtar) const;
    // Tablo adı SQL'e girer: yalnız "main.meta", "meta", "g.goruntu_meta", "goruntu_meta".
    std::optional<QString> metaOku(const QString& tablo, const QString& anahtar);
    void metaYazTablo(const QString& tablo, const QString& anahtar,
                      const std::optional<QString>& deger);

    // --- yaşam ------------------------------------------------------------
    // Bir kez kapatır; sonraki çağrılar bir şey yapmaz. Yerinde kapatır: arka plandaki bir yazımı
    // bekleyebilir, GUI iş parçacığında kapatArkada yeğlenir.
    void kapat();
    // Kapatır: bağlantılar çağrı döner dönmez kapalıdır (yeni çağrı hemen VeritabaniKapaliHatasi
    // alır), iş parçacığı okuyucusunun süren okuması kesilir; yazarın kapanışı (kuyruktaki
    // yazımlardan sonra WAL denetim noktası, fsync) yazma kuyruğunda olur. GUI hiçbir kilidi
    // beklemez; görev kapanış bitince biter.
    QCoro::Task<> kapatArkada();
    // Bağlantıyı kapatır ve veritabanı dosyalarını (eşlik dosyalarıyla) siler; ek dosyalarına
    // dokunmaz (hesabın ek klasörüyle silinirler). Dosyalar kapanış bittikten sonra silinir;
    // yazarı tutan arkadaki işin kalanı kesilir (işlemi geri alınır), sonu beklenmez.
    void sil();
    // sil gibi; kapanış kapatArkada ile, silme yazma kuyruğunda.
    QCoro::Task<> silArkada();
    // Gönderilmemiş olay ve ek kalmadıysa veritabanını kapatıp dosyalarını siler; karar ve
    // silme yazma kuyruğunda tek iştir: sayımla silme arasına hiçbir yazım giremez. Kalan sayıyı
    // verir (0: silindi).
    QCoro::Task<qint64> bekleyenYoksaSil();
    // bekleyenYoksaSil gibi, ama dosyalar yerinde kalır (yalnız kapanır).
    QCoro::Task<qint64> bekleyenYoksaKapat();
    // Birden çok veritabanının ortak kararı: `vt` ve `birlikte`dekiler aynı yazma kuyruğu işinde,
    // her biri kendi yazarında sayılır; hiçbirinde gönderilmemiş bir şey kalmadıysa hepsi kapanır
    // (`sil` ise dosyaları da silinir), kaldıysa hiçbirine dokunulmaz. Kuyruk bütün
    // veritabanlarının tek yazarıdır: sayımla eylem arasına hiçbirine yazım giremez. `vt`
    // kapalıysa VeritabaniKapaliHatasi; `birlikte`den kapanmış (ya da kapanmakta olan) biri
    // sayılamaz: karar verilmez, kalan en az 1'dir. Kalan toplamı verir (0: hepsi kapandı).
    static QCoro::Task<qint64> bekleyenYoksaKapat(std::shared_ptr<Veritabani> vt,
                                                  QList<std::shared_ptr<Veritabani>> birlikte,
                                                  bool sil);
    // kapatArkada gibi; yazarın kapanışıyla aynı işte, hemen önce gönderilmemiş olay ve ekleri
    // sayar: kuyrukta kapanıştan önce gelen yazımlar sayılır, sonrası bu dosyaya yazılamaz.
    // Kapanış zaten başlamışsa ya da sayılamadıysa (sayım hatası raporlanır) boş; kapanış her
    // durumda olur.
    QCoro::Task<std::optional<qint64>> kapatVeSay();

    // --- hizmetin saati ----------------------------------------------------
    // Hizmetin bildirdiği zamanı saat farkı kestirimine verir (kural: veri/saat_farki.h); fark
    // şimdi, veritabanının saatiyle ölçülür. Yalnız bellekte, bağlantıya dokunmaz: yoklama ve
    // sayfa geldiği anda GUI iş parçacığında çağrılır. Kestirim örneği aldıysa true; kalıcı
    // kopyayı sunucuSaatiniYaz yazar.
    bool sunucuSaatiniGor(An an);
    // Yanıt `cihazAni`nda geldi (gövdesi sonra çözüldü): fark o ana göre.
    bool sunucuSaatiniGor(An an, An cihazAni);
    // Veritabanının saatiyle şimdi.
    An simdi() const { return saat_(); }
    // Kestirimin son aldığı hizmet zamanını ("sunucu_saati", UTC metni) ve farkı ("saat_farki",
    // mikrosaniye, cihaz eksi hizmet) kendi işlemiyle yazar; yazılmamış yeni bir değer yoksa bir
    // şey yapmaz. Bağlantıyı bekleyebilir: GUI iş parçacığında çağrılmaz.
    void sunucuSaatiniYaz();
    // İkisi birden: görür, alındıysa yazar (GUI iş parçacığı dışında).
    bool sunucuSaatiniIsle(An an);
    // Hizmetin saatiyle damgalanmış bir anın cihazın saatindeki karşılığı: bellekteki fark
    // eklenir, bilinmiyorsa an olduğu gibi kalır. Hizmetin damgasını cihazın damgasıyla
    // karşılaştıran okumalar için (iki saat arasındaki fark kararı değiştirmesin); veritabanına
    // dokunmaz, her iş parçacığından ucuzdur.
    An cihazSaatine(An sunucuAni) const;

    // Görüntünün bir ürünü ve birim barkodları; çağıranın işlemi içinde çalışır.
    void urunYaz(std::int64_t id, const std::optional<QString>& ad,
                 const std::optional<QString>& barkod, const std::optional<QString>& birim,
                 const std::optional<QString>& kdv, const std::optional<QString>& stok,
                 const std::optional<QString>& veri);

    // urunYaz'ın ifadelerini bir işlem boyunca (anlık görüntünün bir sayfası) elde tutar; `veri`nin
    // birim barkodlarını (birimBarkodlari) çağıran zaten çıkarmıştır.
    class UrunYazici {
      public:
        explicit UrunYazici(Baglanti& db);
        void yaz(std::int64_t id, const std::optional<QString>& ad,
                 const std::optional<QString>& barkod, const std::optional<QString>& birim,
                 const std::optional<QString>& kdv, const std::optional<QString>& stok,
                 const std::optional<QString>& veri, const QStringList& birimBarkodlari);
        // Adın arama anahtarını (aramaMetni) çağıran önceden hesaplamıştır.
        void yaz(std::int64_t id, const QString& ad, const QString& arama,
                 const std::optional<QString>& barkod, const std::optional<QString>& birim,
                 const std::optional<QString>& kdv, const std::optional<QString>& stok,
                 const QString& veri, const QStringList& birimBarkodlari);

      private:
        // Ürün satırı (upsert'ün sekiz değeri) ve birim barkodları.
        void yazDegerler(const Degerler& urun, std::int64_t id, const QStringList& barkodlar);
        Ifade yaz_;
        Ifade barkodSil_;
        Ifade barkodYaz_;
    };

    // --- paylaşımlı cihaz biçimi -------------------------------------------
    // Görüntü tablolarını ve yönlenen meta anahtarlarını bağlı profile taşır. Önce satırlar ana
    // şemadan profile kopyalanır (ana şema dokunulmadan, tek kullanıcılı biçim kullanılır kalır),
    // sonra tek bir kısa işlemde meta anahtarları taşınır, biçim paylaşımlı olur ve ana şemanın
    // tabloları kenara adlandırılır (kTasinanOneki), en son eski satırlar silinir. Kopya bitmeden
    // biçim değişmez: yarıda kalan dönüşüm (hata, kapanan program) veritabanını tek kullanıcılı
    // ve eksiksiz bırakır; profildeki yarım kopya işaretlidir, sonraki dönüşüm onu silip baştan
    // kopyalar. Başarısızsa profil ayrılır (veritabanı dönüşümden önceki gibi okunur).
    //
    // Bu biçim hepsini bağlantının kilidi altında, bir seferde yapar (büyük ürün listesiyle uzun
    // sürer); yazma kuyruğunda dilim dilim yapan paylasimliyaDonusturArkada'dır.
    void paylasimliyaDonustur();
    // Dönüşümün her adımı yazma kuyruğunda kısa bir iştir (en çok `dilim` satır kopyalar ya da
    // siler): arkasındaki satış bir dilim bekler, bütün kopyayı değil. Adımlar arasında profil
    // değişirse (bağlama nesli) dönüşüm DurumHatasi ile durur; veritabanı kapanırsa
    // VeritabaniKapaliHatasi. Eski satırların silinmesi başarısız olursa raporlanır (artıkları
    // açılış siler), dönüşüm yine tamamdır. `dilimArasi` her adımdan önce GUI iş parçacığında
    // çağrılır (sınamalar araya iş koyar).
    static constexpr std::int64_t kDonusumDilimi = 1000;
    static QCoro::Task<> paylasimliyaDonusturArkada(std::shared_ptr<Veritabani> vt,
                                                    std::int64_t dilim = kDonusumDilimi,
                                                    std::function<void()> dilimArasi = {});
    void tekKullaniciliyaDon();
    // Profili `g` olarak bağlar: ayırma, ATTACH ... KEY (anahtar türetmesi), anahtar denetimi, WAL
    // ve görüntü şeması bağlantının kilidi altında bir bütündür; başarısızsa profil ayrılmış (ve
    // paylaşımlı biçimde boş profil bağlı) kalır. `dizinErtele` ise eksik ürün adı indeksi tek
    // seferde kurulmaz: dönüş indeksin güncel olup olmadığıdır, güncel değilse çağıran onu
    // profilDiziniKur ile adım adım kurar. Uzun sürer (türetme): GUI iş parçacığında çağrılmaz.
    bool profilBagla(const QString& profilYolu, const QString& profilAnahtari,
                     const QString& profilId, bool dizinErtele = false);
    // profilBagla'nın ikiye bölünmüşü: anahtar türetmesi iş havuzunda (yazarın kilidi dışında),
    // bağlama yazma kuyruğunda tek iş. Dönüş: indeks güncel mi ve bağlamanın nesli.
    QCoro::Task<std::pair<bool, int>> profilBaglaArkada(QString profilYolu, QString profilAnahtari,
                                                        QString profilId, bool dizinErtele);
    void profilAyir();
    // Bağlı profilin ürün adı indeksini, her adımı bir iş parçacığında kendi kısa işleminde,
    // adım adım kurar. Profil bu arada değişirse (bağlama nesli `nesil` değil), veritabanı
    // kapanırsa ya da `dur` true derse bir sonraki adımda durur.
    static QCoro::Task<> profilDiziniKur(std::shared_ptr<Veritabani> vt, int nesil,
                                         std::function<bool()> dur = {});

    // --- giden kuyruğu ------------------------------------------------------
    // Kurucu, sıradaki cihaz sırasıyla olayın tel biçimini (zarfını) verir; zarfın
    // "client_uuid", "kind" ve "device_seq" alanları satıra yazılır. Kullanılan sırayı döner.
    std::int64_t olayEkle(const std::function<SiraliJson(std::int64_t)>& kurucu,
                          const std::optional<QString>& fis);
    // olayEkle gibi, çağıranın işlemi içinde (birkaç olay tek işlemde yazılsın diye).
    std::int64_t olayEkleIslemde(const std::function<SiraliJson(std::int64_t)>& kurucu,
                                 const std::optional<QString>& fis);
    // Geçici numaranın sırası: şimdiki değeri verir, bir ilerletir. İşlem açmaz.
    std::int64_t sonrakiGeciciSira();
    // Sayacın ("next_device_seq", "next_offline_seq") şimdiki değeri; yoksa 1, tamsayı değilse
    // BicimHatasi. İşlem açmaz, yazmaz.
    std::int64_t sayac(const QString& anahtar);
    // Kullanıcının imzaladığı zarfı ekler; sayaçlar bu arada ilerlediyse SiraDegisti.
    void imzaliOlayEkle(const QString& clientUuid, std::int64_t deviceSeq,
                        const std::optional<QString>& fis, std::optional<std::int64_t> offlineSeq,
                        std::int64_t kullaniciId, const QString& tur, const SiraliJson& zarf);
    // imzaliOlayEkle gibi, çağıranın işlemi içinde.
    void imzaliOlayEkleIslemde(const QString& clientUuid, std::int64_t deviceSeq,
                               const std::optional<QString>& fis,
                               std::optional<std::int64_t> offlineSeq, std::int64_t kullaniciId,
                               const QString& tur, const SiraliJson& zarf);

  private:
    // Okuyucuların görmesi gereken `g`: yazar her değişiminde yayımlar, okuyucu bir sonraki
    // kullanımında buna uyar.
    struct OkumaDurumu {
        int nesil = 0;
        bool paylasimli = false;
        std::optional<QString> profilYolu;
        QByteArray profilAnahtari;  // SQLCipher'ın ham anahtarı (x'...'); gizli
    };
    struct Okuyucu {
        std::unique_ptr<Baglanti> db;
        int nesil = -1;  // uyduğu okuma durumu
        bool paylasimli = false;
        int kapsam = 0;  // süren okuma kapsamları (yalnız kilidi tutan dokunur)
        // Son uyma denemesi başarısızsa nedeni (yalnız kilidi tutan dokunur).
        std::optional<QString> uymaHatasi;
    };

    Veritabani(std::unique_ptr<Baglanti> db, QString yol, Saat saat);
    // Açılışın kendisi; ac onu bir iş parçacığında çalıştırır.
    static std::shared_ptr<Veritabani> acEszamanli(const QString& anahtar, const QString& yol,
                                                   Saat saat);
    void bosProfil();
    // profilBagla'nın kilit altındaki kısmı: türetilmiş ham anahtarla (ya da türetmenin hatasıyla).
    bool hamAnahtarlaProfilBagla(const QString& profilYolu, QByteArray hamAnahtar,
                                 std::exception_ptr turetmeHatasi, const QString& profilId,
                                 bool dizinErtele);
    // Paylaşımlı biçime dönüşümün adımları; her biri yazarın kilidi altında.
    struct DonusumPlani {
        bool bitti = false;        // zaten paylaşımlı: yapılacak bir şey yok
        int nesil = 0;             // kopyanın gittiği profilin bağlama nesli
        QStringList bosaltilacak;  // yarım kalmış önceki dönüşümün profildeki tabloları
        QList<std::pair<QString, QString>> tablolar;  // ana şemadaki tablo ve sütun listesi
    };
    // Boş profili gerekirse bağlar, profili "dönüşüyor" diye işaretler ve planı verir.
    DonusumPlani donusumuHazirla();
    // Profil ya da biçim bu arada değiştiyse DurumHatasi.
    void donusumuDenetle(const DonusumPlani& plan);
    // Profildeki tablonun en çok `dilim` satırını siler; tablo boşaldıysa true.
    bool donusumBosaltmaDilimi(const DonusumPlani& plan, const QString& tablo, std::int64_t dilim);
    // Ana şemadaki tablonun `alt`tan başlayan (rowid) en çok `dilim` satırını profile kopyalar;
    // sonraki dilimin alt sınırını, tablo bittiyse boş verir.
    std::optional<std::int64_t> donusumKopyaDilimi(const DonusumPlani& plan,
                                                   const std::pair<QString, QString>& tablo,
                                                   std::int64_t alt, std::int64_t dilim);
    // Meta anahtarları profile, biçim paylaşımlıya, ana tablolar kenara; işaret kalkar.
    void donusumuBitir(const DonusumPlani& plan);
    // Kenara adlandırılmış tablonun en çok `dilim` satırını siler, boşalınca tabloyu kaldırır;
    // kalktıysa true.
    bool tasinanDilimiSil(const QString& tablo, std::int64_t dilim);
    void gAyir();
    bool gBagli();
    // Yazarın `g`sini okuyuculara yayımlar (yazarın kilidi altında).
    void yayinla(std::optional<QString> profilYolu, QByteArray profilAnahtari);
    void okuyuculariUydur();
    void guiOkuyucuyuUydur();
    // Çağıranın iş parçacığının okuyucusu; yoksa (okuyucusuz açılış) boş.
    Okuyucu* okuyucuSec();
    // Okuyucuyu son yayımlanan duruma uydurur (okuyucunun kilidi tutulurken). Paylaşımlı
    // biçimde oturum yokken okuyucu kendi belleğinde boş bir profil bağlar. Bir okuma kapsamı
    // sürerken ya da eski profil ayrılamıyorsa (okuyucunun kendi süren okuması) uydurmaz: bir
    // sonraki kullanımda yeniden dener.
    void uydur(Okuyucu& o);
    std::optional<QString> metaOkuBaglanti(Baglanti& db, const QString& tablo,
                                           const QString& anahtar);
    // Kapanışı başlatır: bayraklar ve okuyucunun kesilmesi. Zaten başladıysa false.
    bool kapanisiBaslat();
    // Yazma kuyruğunda, yazarın kilidi tutulurken: okuyucular ve yazar kapanır, anahtarlar silinir.
    void kuyruktaKapat();
    void okuyuculariKapat();
    void anahtarlariSil();
    static void dosyalariSil(const QString& yol);

    // Yazar okuyuculardan sonra kapanır (son bağlantının kapanışı WAL'ı dosyaya işler): okuyucular
    // sonra tanımlanır, önce yok edilir.
    std::unique_ptr<Baglanti> db_;
    QString yol_;
    Saat saat_;
    // Biçim iş parçacığında değişebilir, GUI okur.
    std::atomic<bool> paylasimli_ = false;
    // Profil alanları ve okuma durumu bağlantının kilidi altında yazılır; okuyan GUI kilidi
    // beklemesin diye kendi kilitleri de vardır (yalnız kopyalanırken tutulur).
    mutable std::mutex profilKilidi_;
    std::optional<QString> profilYolu_;
    std::optional<QString> profilId_;
    OkumaDurumu okumaDurumu_;
    std::atomic<int> okumaNesli_ = 0;  // okumaDurumu_.nesil, kilitsiz okunsun diye
    // GUI'nin yazılmayı bekleyen meta değerleri (yalnız GUI iş parçacığı dokunur).
    struct BekleyenMeta {
        std::optional<QString> deger;
        quint64 sira = 0;
        int nesil = 0;
    };
    QHash<QString, BekleyenMeta> bekleyenMeta_;
    quint64 bekleyenSirasi_ = 0;
    // Arka plandaki sayfa yazımı da okur.
    std::atomic<int> baglamaNesli_ = 0;
    // Süren dönüşümün profilinin bağlama nesli (yalnız yazma kuyruğunda değişir).
    std::optional<int> donusumNesli_;
    Okuyucu guiOkuyucu_;
    Okuyucu isciOkuyucu_;
    // Açılışta saklanmış farkla başlar; okumalar buradan çevirir.
    SaatFarki saatFarki_;
};

// Beklemeden başlatılan yazım için: veritabanı kapandıysa (şirket değişimi, kapanan hesap) iş
// sessizce biter, öbür hatalar yükselir (görev grubu raporlar).
QCoro::Task<> kapaliysaSessiz(QCoro::Task<> is);

template <class F>
QCoro::Task<std::invoke_result_t<F&, Veritabani&>> Veritabani::arkaPlanYaz(F is) {
    auto self = shared_from_this();
    if (!acik()) throw VeritabaniKapaliHatasi();
    auto gorev = yazmaKuyrugundaCalistir([self, is = std::move(is)]() mutable {
        const auto kilit = self->db_->kilitle();  // kapanış başladıysa VeritabaniKapaliHatasi
        return is(*self);
    });
    if constexpr (std::is_void_v<std::invoke_result_t<F&, Veritabani&>>) {
        co_await gorev;
    } else {
        co_return co_await gorev;
    }
}

template <class F>
QCoro::Task<std::invoke_result_t<F&, Veritabani&>> Veritabani::yaz(F is) {
    auto self = shared_from_this();
    if (!acik()) throw VeritabaniKapaliHatasi();
    auto gorev = yazmaKuyrugundaCalistir([self, is = std::move(is)]() mutable {
        // Kuyruktaki sırası kapanıştan önce gelen yazım kapanıştan önce biter: kapanış aynı
        // kuyrukta, ondan sonra çalışır.
        const auto kilit = self->db_->kapanisaRagmenKilitle();
        return is(*self);
    });
    if constexpr (std::is_void_v<std::invoke_result_t<F&, Veritabani&>>) {
        co_await gorev;
    } else {
        co_return co_await gorev;
    }
}

}  // namespace lorbek
