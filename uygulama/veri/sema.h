#pragma once
// Şirket veritabanının tabloları ve eski sürümlerden yükseltme. Sürüm SQLite'ın user_version'ıdır.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "json_turleri.h"
#include "veri/baglanti.h"

namespace lorbek {

// Dosyanın dış arayüzü olan şema sürümü (user_version). Sürüm 7'nin üstüne yalnız ekleme yapan
// genişletmeler (giden özet sütunları, ürün adı üçlü indeksi) sürümü değiştirmez: eski uygulama
// dosyayı açmayı sürdürür, eklenenleri görmez. Varlıklarından tanınırlar ve her açılışta eksikse
// kurulur; eski bir uygulamanın bu arada yazdıkları (özetsiz giden satırları, indekslenmemiş
// ürünler) açılışta tamamlanır.
constexpr int kSemaSurumu = 7;

// Ana şemayı kurar ya da güncel sürüme yükseltir, sonra genişletmeleri kurar; her biri tek
// işlemdir, hata olursa dosya eski hâlinde kalır. Daha yeni bir sürüm DurumHatasi'dır ve hiçbir
// şeyi değiştirmez. Sürüm 7 ve genişletmeleri tam olan bir dosyada işlem açılmaz.
void semaKur(Baglanti& db);

// Görüntü tablolarını ve indekslerini verilen şemada ("g" ya da "main") eksikse kurar; ürün adı
// indeksini de kurar ve bekleyen değişiklikleri ona işler.
void goruntuSemasiKur(Baglanti& db, const QString& sema);
// goruntuSemasiKur gibi, ama ürün adı indeksini tek seferde kurmaz, bekleyenleri de işlemez:
// tabloları eksikse ürünü olan şemada tetikleyicisiz kurulur (indeks eksik sayılır). İndeks
// güncelse true; değilse çağıran onu `UrunDiziniKurulumu` ile adım adım kurar, arama bu arada
// adları yürür. Profil bağlanırken kullanılır: yarım kalmış bir ilk indirmenin indeksi bağlamayı
// saniyelerce tutmaz.
bool goruntuTablolariniKur(Baglanti& db, const QString& sema);

// --- ürün adı indeksi ----------------------------------------------------------
// `urun` tablosunun yanında, adların arama anahtarı (`ad_arama`) üzerinde FTS5 üçlü (trigram)
// indeksi `urun_trigram` (yalnız belge listeleri: konumsuz, detail = none; sorgusu üçlülerin
// AND'idir, aday verir, eşleşmeyi LIKE belirler). `urun`'a yapılan her yazım (eski uygulamanınki
// de) tetikleyicilerle `urun_trigram_bekleyen` tablosuna kimlik olarak düşer; `urunDiziniTazele`
// bunları indekse işler. Bekleyen varken indeks kullanılmaz: arama indekssiz yola döner.

// Şemadaki (`g` ya da `main`) bekleyen ürün değişikliklerini indekse işler. İşlem açmaz; her adımı
// yinelenebilir, yarıda kalırsa bir sonraki çağrı tamamlar.
void urunDiziniTazele(Baglanti& db, const QString& sema);
// Şemanın indeksi kullanılabilir mi: indeks var, kurulumu bitmiş ve bekleyen değişiklik yok.
bool urunDiziniGuncel(Baglanti& db, const QString& sema);
// Bekleyenler ürünlerin yarısı ya da fazlası (ilk indirme, tam yeniden indirme) ya da indeks
// eksik: indeks baştan kurulacaktır. Toplu yazım onu sayfa sayfa işlemez, sonda
// `UrunDiziniKurulumu` ile kurar.
bool urunDiziniBastanKurulacak(Baglanti& db, const QString& sema);
// İndeks sonda baştan kurulacaksa toplu yazım ürün değişikliklerini izletmez: tetikleyiciler
// kalkar, satır başına bekleyen yazılmaz. Tetikleyicisiz indeks eksik sayılır: kullanılmaz,
// veritabanı açılışı onu tek seferde kurar; `UrunDiziniKurulumu` ilk adımında tetikleyicileri geri
// koyup baştan kurar.
void urunDiziniIzlemesiniBirak(Baglanti& db, const QString& sema);

// İndeksi baştan, kısa işlemlere bölünmüş adımlarla kurar (gerekmiyorsa yalnız tazeler): her
// `adim` çağıranın açtığı ayrı bir işlemde çalışır; adımlar arasında bağlantı başkalarına kalır.
// Kurulum bitene dek indeks kullanılmaz (arama indekssiz yola döner). Yarıda kalan kurulumu bir
// sonraki `urunDiziniTazele` tek seferde baştan kurar; ondan sonra kalan adımlar bir şey yapmaz.
class UrunDiziniKurulumu {
  public:
    // Bir adımın sınırları: her adım yazma kuyruğunda kısa bir iştir (arkasındaki satış uzun
    // beklemez).
    struct Sinirlar {
        // Bir dolum adımında indekse giren en çok ad.
        std::int64_t dilim = 1000;
        // Dolumda bu kadar dilim birikince parçalar adım adım birleştirilir.
        int araBirlesme = 250;
        // Bir birleştirme adımının yazdığı en çok sayfa.
        int birlesmeSayfasi = 100;
    };
    explicit UrunDiziniKurulumu(QString sema);
    UrunDiziniKurulumu(QString sema, Sinirlar sinirlar);
    // Sıradaki adımı çalıştırır; kurulum bittiyse true.
    bool adim(Baglanti& db);

  private:
    // Süpürmenin bir adımda baktığı ürün sayısı.
    static constexpr std::int64_t kSupurmeDilimi = 50000;
    static constexpr int kEnCokBirlesme = 4000;
    enum class Asama { Basla, Doldur, AraBirlestir, Supur, Birlestir, Bitir };
    // Parçaları sınırlı bir adımda birleştirir; birleştirilecek bir şey kaldıysa true.
    bool birlestir(Baglanti& db);
    QString sema_;
    Sinirlar s_;
    // Son birleştirmeden beri yazılan dilimler.
    int biriken_ = 0;
    Asama asama_ = Asama::Basla;
    QString jeton_;
    // Dolduruluyorken: sayılan ama sırası verilmemiş ürünler, sıraların aralığı, son verilen sıra
    // ve o ürünün (ad_arama, id) değeri.
    std::int64_t kalan_ = 0;
    std::int64_t siraAdimi_ = 1;
    std::int64_t sonSira_ = 0;
    std::optional<std::pair<QString, std::int64_t>> imlec_;
    int birlesme_ = 0;
    // Süpürmenin vardığı ürün kimliği.
    std::optional<std::int64_t> supurImleci_;
    // Kurulum boyunca bekler bırakılan ürün ve o anki `ad_arama`sı.
    std::optional<std::pair<Deger, Deger>> bekleyenKalan_;
};

// --- giden özeti -----------------------------------------------------------------
// Giden satırının, olay yazılırken zarftan çözülüp saklanan sütunları: kasa ve özet sorguları
// binlerce zarfı yeniden çözmeden bunları okur. `ozet` sütunu 1: bu sütunlar dolu; 0: zarfta
// beklenmeyen türde bir değer var, satır zarfıyla okunur; NULL: henüz çözülmedi (eski uygulamanın
// yazdığı satır; açılışta çözülür).
struct GidenOzeti {
    std::optional<QString> isGunu;   // zarfın "business_date"'i
    std::optional<QString> olayAni;  // zarfın "occurred_at"'i, metinse
    // Olayın tam (yuvarlanmamış) tutarı: satışta nesne olan bütün ödemelerin toplamı (biri
    // okunamıyorsa yok), tek hesaplı hareketlerde "amount", kasa devrinde "counted".
    std::optional<QString> tutar;
    std::optional<std::int64_t> hesapId;  // tek hesaplı hareketin "account_id"'si
    std::optional<bool> giris;  // para hesaba mı giriyor (tahsilat, gelir, aidat, satış)
    std::optional<std::int64_t> kasaId;  // satışın "register_id"'si
    // Satışın kredi dışı ödemeleri: her biri "yöntem:hesap:tutar", ";" ile. Yöntem c (nakit), k
    // (kart), t (havale) ya da - (başka ya da yok); hesap boş olabilir; okunamayan tutar boştur.
    std::optional<QString> odemeler;
    std::optional<QString> hedef;  // iptalin hedefi
};
// Giden sütunları, INSERT sırasıyla: özet sütunları ve `ozet`.
inline constexpr const char* kGidenOzetSutunlari =
    "is_gunu, olay_ani, tutar, hesap_id, giris, kasa_id, odemeler, hedef, ozet";
// Zarftan özet; zarf nesne değilse ya da okunurken tür hatası verecek bir değer taşıyorsa boş.
std::optional<GidenOzeti> gidenOzeti(QStringView tur, const SiraliJson& zarf);
// kGidenOzetSutunlari'na bağlanacak değerler; özet yoksa sütunlar NULL, `ozet` 0.
Degerler gidenOzetDegerleri(const std::optional<GidenOzeti>& ozet);

// Satışın ödeme parçası (GidenOzeti::odemeler'in bir öğesi).
struct GidenOdemesi {
    QChar yontem;  // 'c', 'k', 't' ya da '-'
    std::optional<std::int64_t> hesapId;
    std::optional<QString> tutar;  // okunamayan tutar boş
};
std::vector<GidenOdemesi> gidenOdemeleri(QStringView odemeler);
// Ödeme yönteminin tek harfi ve metni ("cash", "card", "transfer"; öbürü boş).
QString gidenOdemeYontemi(QChar harf);

// Görüntü tabloları, kurulma sırasıyla (paylaşımlı biçime geçişte taşınanlar).
inline constexpr const char* kGoruntuTablolari[] = {
    "cari",       "urun",       "urun_birim_barkod", "fiyat_listesi",
    "hesap",      "kategori",   "aidat_bolum",       "aidat_sakin",
    "aidat_ozet", "aidat_borc", "gelir_kategori",    "butce_limit",
};

// Paylaşımlı biçime geçişte ana şemanın görüntü tablosu bu önekli adı alır (yeniden adlandırma
// tablonun boyundan bağımsız, kısa bir iştir); satırları sonra dilim dilim silinir. Yarıda kalan
// silmenin artıkları açılışta (ve tek kullanıcılı biçime dönüşte) bütünüyle silinir.
inline constexpr char kTasinanOneki[] = "tasinan_";
// Ana şemada kalmış taşınan tablolar.
QStringList tasinanTablolar(Baglanti& db);
// Hepsini siler (işlem açmaz).
void tasinanlariSil(Baglanti& db);

// Ürünün `veri` JSON'undaki birim barkodları: "units" listesindeki nesnelerin boş olmayan metin
// "barcode" değerleri, sırayla. Okunamayan JSON ve uymayan öğeler atlanır.
QStringList birimBarkodlari(const QString& veri);
// Aynısı, çözülmüş JSON üzerinde: anlık görüntü öğeyi bir daha çözmez.
QStringList birimBarkodlari(const SiraliJson& veri);

}  // namespace lorbek
