#pragma once
// SQLCipher yapısı üzerinde tek SQLite sarmalayıcısı: hazırla, bağla, adım, sütun, sıfırla,
// sonlandır; satırlar ad ve konumla okunur; BEGIN IMMEDIATE ... COMMIT, hatada ROLLBACK.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "altyapi/veritabani_kapali_hatasi.h"
#include "hatalar.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lorbek {

// SQLite'ın bildirdiği hata: genişletilmiş sonuç kodu ve SQLite'ın kendi iletisi.
class SqliteHatasi : public Hata {
  public:
    SqliteHatasi(int kod, QString sqliteMesaji);
    // Genişletilmiş sonuç kodu (ör. SQLITE_CONSTRAINT_UNIQUE).
    int kod() const noexcept { return kod_; }
    // Birincil kod (ör. SQLITE_CONSTRAINT).
    int birincilKod() const noexcept { return kod_ & 0xff; }
    const QString& sqliteMesaji() const noexcept { return sqliteMesaji_; }
    // Dosya bu anahtarla okunamıyor: yanlış anahtar ya da veritabanı olmayan dosya
    // (SQLITE_NOTADB). Meşgul, G/Ç ve öbür hatalar değil.
    bool veritabaniDegil() const noexcept;

  private:
    int kod_;
    QString sqliteMesaji_;
};

// Bir SQL değeri: NULL, tamsayı, kayan noktalı sayı, metin ya da ikili veri. Bağlarken kolay
// yazılsın diye örtük kurucuları vardır; `const char*` UTF-8 metindir, QByteArray ikili veridir.
class Deger {
  public:
    using Icerik = std::variant<std::monostate, std::int64_t, double, QString, QByteArray>;

    Deger() = default;
    Deger(std::nullptr_t) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) Deger(T t) : v_(static_cast<std::int64_t>(t)) {}
    Deger(bool b) : v_(std::int64_t{b ? 1 : 0}) {}
    Deger(double d) : v_(d) {}
    Deger(QString s) : v_(std::move(s)) {}
    Deger(const char* s) : v_(QString::fromUtf8(s)) {}
    Deger(QByteArray b) : v_(std::move(b)) {}
    template <class T>
    Deger(const std::optional<T>& o) {
        if (o) *this = Deger(*o);
    }

    bool bosMu() const { return std::holds_alternative<std::monostate>(v_); }
    const Icerik& icerik() const { return v_; }

    // NULL boş; tamsayı ve ondalık metne çevrilir; ikili veri UTF-8 okunur.
    std::optional<QString> metin() const;
    // NULL boş; metin tamsayı olarak okunamazsa BicimHatasi.
    std::optional<std::int64_t> tamsayi() const;

    bool operator==(const Deger&) const = default;

  private:
    Icerik v_;
};

using Degerler = std::vector<Deger>;

// Sorgunun bir satırı: sütunlar konumla ya da adla.
class Satir {
  public:
    Satir(std::shared_ptr<const QStringList> adlar, std::vector<Deger> degerler)
        : adlar_(std::move(adlar)), degerler_(std::move(degerler)) {}

    int sutunSayisi() const { return static_cast<int>(degerler_.size()); }
    const QStringList& adlar() const { return *adlar_; }
    const Deger& operator[](int konum) const;
    // Olmayan sütun adı ArgumanHatasi'dır.
    const Deger& operator[](QStringView ad) const;

    std::optional<QString> metin(QStringView ad) const { return (*this)[ad].metin(); }
    std::optional<std::int64_t> tamsayi(QStringView ad) const { return (*this)[ad].tamsayi(); }

  private:
    std::shared_ptr<const QStringList> adlar_;
    std::vector<Deger> degerler_;
};

// Bağlantının kilidi. GUI iş parçacığı kilidi başka bir iş parçacığı tutarken almak zorunda
// kalırsa (pencere o süre donar) bu sayılır: ölçümler ve testler GUI'nin hiç beklemediğini
// buradan denetler. Özyinelemeli: aynı iş parçacığı iç içe alabilir. Kilidi kimin tuttuğu
// bilinir: okumalar, yazma işleminin içindeyse kendi yazdıklarını görsünler diye yazar
// bağlantısına gider.
class BaglantiKilidi {
  public:
    void lock();
    bool try_lock();
    void unlock();
    // Kilidi bu iş parçacığı mı tutuyor.
    bool sende() const noexcept {
        return sahip_.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }
    // GUI iş parçacığının hiç almaması gereken kilit (yazar, iş parçacığı okuyucusu): denetim
    // açıkken (sınamalar) olay işlenirken GUI'nin onu alması ihlal olarak kaydedilir.
    void setGuiYasak(const char* ad) noexcept { guiYasak_.store(ad, std::memory_order_relaxed); }

  private:
    void alindi() noexcept;
    void guiDenetle() const;
    std::recursive_mutex m_;
    std::atomic<std::thread::id> sahip_{};
    int derinlik_ = 0;  // yalnız sahibi dokunur
    std::atomic<const char*> guiYasak_{nullptr};
};

// Sınamaların denetimi: açıkken, GUI iş parçacığı bir olayı işlerken (tıklama, zamanlayıcı,
// sıradaki çağrı, eşyordamın sürmesi) yazarın ya da iş parçacığı okuyucusunun kilidini alırsa
// ihlal kaydedilir (beklemese de: kilidi o an başkası tutsaydı pencere donardı). Sınamanın
// kendi gövdesindeki doğrudan çağrılar (kurulum, denetim) sayılmaz.
void guiKilitDenetiminiAc(bool acik);
// Sahibi kalmamış bağlantıların kapanışı (yok edici): başka hiçbir iş parçacığı onları tutamaz,
// kilit beklenmez; denetim bu kapsamda saymaz.
class SahipsizKapanis {
  public:
    SahipsizKapanis();
    ~SahipsizKapanis();
    SahipsizKapanis(const SahipsizKapanis&) = delete;
    SahipsizKapanis& operator=(const SahipsizKapanis&) = delete;
};
// Olay işleme kapsamı (sınamaların uygulama nesnesi olayları bununla işler).
void guiOlayIslemeBasladi();
void guiOlayIslemeBitti();
struct GuiKilitIhlali {
    std::int64_t sayi = 0;
    std::string ilk;  // ilk ihlalin kilidi ve çağrı yığını
};
GuiKilitIhlali guiKilitIhlali();
void guiKilitIhlaliniSifirla();
// Sınama ana programının (zayıf başvurularla) okuduğu parçaları.
std::int64_t guiKilitIhlalSayisi();
std::string guiKilitIhlalYeri();

// GUI iş parçacığının bağlantı kilidi için beklediği kezler (bütün bağlantılarda, sürecin
// başından ya da son sıfırlamadan beri).
struct GuiKilitBeklemesi {
    std::int64_t sayi = 0;
    std::int64_t toplamNs = 0;
    std::int64_t enUzunNs = 0;
};
GuiKilitBeklemesi guiKilitBeklemesi();
void guiKilitBeklemesiniSifirla();
// GUI iş parçacığı şu anda bir bağlantı kilidini mi bekliyor: kilidi tutan bir sınama bunu görünce
// bırakır, GUI donup kalmaz, bekleme sayılır ve sınama düşer.
bool guiKilitBekliyor();

// Çağıran olay döngüsünün (GUI) iş parçacığında mı; uygulama nesnesi yoksa false.
bool guiIsParcaciginda();

namespace ic {
struct IfadeOnbellegi;

// Bağlantının paylaşılan durumu: kapanınca tutamak boşalır, hazırlanmış ifadeler bunu görür.
struct BaglantiDurumu {
    BaglantiDurumu();
    ~BaglantiDurumu();
    sqlite3* db = nullptr;
    QString yol;
    // Kullanımda olmayan hazır ifadeler, SQL metnine göre; kapanışta sonlandırılır.
    std::unique_ptr<IfadeOnbellegi> onbellek;
    // Bağlantı bir iş parçacığında bir işlem yürütürken (anlık görüntünün bir sayfası) öteki
    // iş parçacığı araya giremez: her çağrı ve her işlemin tamamı bunu tutar.
    mutable BaglantiKilidi kilit;
    // Kapanış başladı: kilidi beklemeden bakılır, yeni çağrı hemen VeritabaniKapaliHatasi alır.
    std::atomic<bool> kapaniyor{false};
    // Tutamak bırakıldı: sonraki kapat() kilidi hiç almaz (kapanmış bağlantıyı yok eden GUI
    // iş parçacığı kilit almasın).
    std::atomic<bool> kapandi{false};
    // Okuyucu bağlantı: kapanış, kilidi tutan iş parçacığının adımlarını da keser. Yazar
    // bağlantıda kilidi tutan (işlemini süren) iş parçacığı işini bitirir; dosyası silinecek
    // yazarda o da kesilir (kapanisiBaslatVeKes).
    std::atomic<bool> kati{false};
    // sqlite3_interrupt ile kapanışın tutamağı aynı anda kullanmaması için (kısa süreli).
    std::mutex kesmeKilidi;
    // Kilidi tutan iş parçacığının kesme sorusu; ilerleme işleyicisi sorar.
    const std::function<bool()>* kesmeSorusu = nullptr;
    std::atomic<int> mesgulMs{0};
    sqlite3* kullan() const;  // kapalıysa VeritabaniKapaliHatasi
    // Çağrının girişinde, kilitten önce: kapanış başladıysa (ve çağıran işini sürdüren kilit
    // sahibi değilse) VeritabaniKapaliHatasi.
    void girisDenetle() const;
};
}  // namespace ic

// Hazırlanmış ifade. Yok edilince sıfırlanır, bağları temizlenir ve bağlantının önbelleğine
// döner (aynı SQL'i bir sonraki hazırlayan onu alır); bağlantı kapandıysa sonlandırılır.
// Bağlantı kapandıktan sonra her kullanımı DurumHatasi'dır.
class Ifade {
  public:
    Ifade(Ifade&&) noexcept;
    Ifade& operator=(Ifade&&) noexcept;
    Ifade(const Ifade&) = delete;
    Ifade& operator=(const Ifade&) = delete;
    ~Ifade();

    // Konumlar 1'den başlar.
    Ifade& bagla(int konum, const Deger& deger);
    Ifade& baglaHepsi(const Degerler& degerler);
    // Bir adım: satır geldiyse true, ifade bittiyse false.
    bool adim();
    // Adımın verdiği satır.
    Satir satir() const;
    int sutunSayisi() const;
    Deger sutun(int konum) const;
    // Baştan çalıştırmak için: reset ve bağları temizle.
    void sifirla();

  private:
    friend class Baglanti;
    friend class HamOkuyucu;
    Ifade(std::shared_ptr<ic::BaglantiDurumu> durum, sqlite3_stmt* st, QString sql);
    sqlite3_stmt* kullan() const;
    // Önbelleğe geri verir ya da sonlandırır.
    void birak() noexcept;

    std::shared_ptr<ic::BaglantiDurumu> durum_;
    sqlite3_stmt* st_ = nullptr;
    QString sql_;
    mutable std::shared_ptr<const QStringList> adlar_;
};

// SQLite'a girmeden önce işlemcinin vektör yazmaçlarını temizler (bağlantı her adımda yapar;
// SQLite'ı doğrudan yürüten ham ölçüm tabanları da çağırır).
void sqliteOncesiTemizle();

// Bir ifadenin satırlarını bağlantının kilidini bir kez alarak okur: binlerce satırlık
// taramalarda her sütunda kilit alınmaz, metin sütunları kopyalanmaz. Okuyucu yaşadıkça bağlantı
// bu iş parçacığına ayrılmıştır (Baglanti::kilitle gibi); ifade okuyucudan önce yok edilemez.
// Metin görünümleri bir sonraki adıma dek geçerlidir.
class HamOkuyucu {
  public:
    enum class Tur { bos, tamsayi, ondalik, metin, ikili };
    // Bir sütunun değeri: tamsayı ve metin doğrudan; ondalık ve ikili veri için deger().
    struct HamDeger {
        Tur tur = Tur::bos;
        std::int64_t tamsayi = 0;
        QByteArrayView metin;  // UTF-8
    };

    explicit HamOkuyucu(Ifade& ifade);
    HamOkuyucu(const HamOkuyucu&) = delete;
    HamOkuyucu& operator=(const HamOkuyucu&) = delete;

    // Ifade::adim gibi.
    bool adim();
    HamDeger oku(int konum) const;
    // Ifade::sutun ve Ifade::satir ile aynı.
    Deger deger(int konum) const;
    Satir satir() const;

  private:
    const Ifade& ifade_;
    std::unique_lock<BaglantiKilidi> kilit_;
    sqlite3_stmt* st_;
};

// Bir veritabanı bağlantısı. Kapandıktan sonra her çağrı "Veritabanı kapalı." DurumHatasi'dır.
// Parametreli ifadeler SQL metnine göre önbellekte tutulur; aynı dosyayı yazan başka bir
// bağlantı kilidi tutuyorsa çağrı hemen düşmez, kilit için kMesgulBeklemesiMs bekler.
class Baglanti {
  public:
    static constexpr int kMesgulBeklemesiMs = 5000;
    static constexpr int kOnbellekKapasitesi = 100;

    // Dosyayı okuma-yazma açar (yoksa ve `olustur` ise oluşturur, değilse SQLITE_CANTOPEN);
    // `yalnizOku` ise salt okunur açar (dosya var olmalı). Genişletilmiş sonuç kodları açıktır.
    explicit Baglanti(const QString& yol, bool olustur = true, bool yalnizOku = false);
    ~Baglanti();
    Baglanti(const Baglanti&) = delete;
    Baglanti& operator=(const Baglanti&) = delete;

    const QString& yol() const { return durum_->yol; }
    // Kapanış başlamadıysa açıktır (kilit beklenmez).
    bool acik() const { return !durum_->kapaniyor.load(std::memory_order_acquire); }
    // Tutamak bırakıldı (kapanış bitti).
    bool kapandi() const { return durum_->kapandi.load(std::memory_order_acquire); }
    // Başka bağlantının kilidi için bekleme süresi; 0 beklemeden SQLITE_BUSY.
    void setMesgulBeklemesi(int ms);
    int mesgulBeklemesi() const { return durum_->mesgulMs.load(std::memory_order_relaxed); }
    // Bir kez kapatır; sonraki çağrılar bir şey yapmaz.
    void kapat();
    // Kapanışı başlatır (beklemez, kilit almaz): bundan sonra gelen çağrılar hemen
    // VeritabaniKapaliHatasi alır; okuyucuda kilidi tutan okumanın adımları da kesilir. Kapanış
    // zaten başlamışsa false.
    bool kapanisiBaslat();
    // kapanisiBaslat gibi, ama kilidi tutan iş parçacığının süren adımı ve kalan adımları da
    // kesilir: işlemi geri alınır, kilit hemen bırakılır. Verisi silinecek bağlantı için.
    void kapanisiBaslatVeKes();
    // Yürüyen SQLite adımını hemen keser (sqlite3_interrupt; beklemez, her iş parçacığından).
    void kes();
    // Okuyucu bağlantı: kapanış başlayınca kilidi tutan okuma da kesilir (bkz. BaglantiDurumu).
    void setOkuyucu();
    // GUI iş parçacığının hiç almaması gereken bağlantı (BaglantiKilidi::setGuiYasak).
    void setGuiYasak(const char* ad) { durum_->kilit.setGuiYasak(ad); }
    // Önbellekteki ifadeleri sonlandırır ve tutamağı bırakır: bağlantı bundan sonra kapalıdır,
    // tutamağı çağıran sqlite3_close_v2 ile (başka bir iş parçacığında da) kapatır. Kapalıysa
    // nullptr.
    sqlite3* birak();

    // Parametresiz bir ya da birkaç ifade (exec); önbelleğe girmez (metin anahtar taşıyabilir).
    void calistir(const QString& sql);
    // Parametreli tek ifade; dönen satırlar atılır. Değişen satır sayısını verir.
    std::int64_t calistir(const QString& sql, const Degerler& parametreler);
    std::vector<Satir> sorgu(const QString& sql, const Degerler& parametreler = {});
    std::optional<Satir> ilkSatir(const QString& sql, const Degerler& parametreler = {});
    Ifade hazirla(const QString& sql);

    // Tek yazma işlemi: BEGIN IMMEDIATE, iş, COMMIT; hata olursa ROLLBACK ve hata aynen yeniden
    // atılır. İç içe işlem açılmaz (DurumHatasi).
    template <class F>
    auto islem(F&& is) -> decltype(is()) {
        const auto kilit = kilitle();
        islemBasla();
        try {
            if constexpr (std::is_void_v<decltype(is())>) {
                is();
                islemBitir();
            } else {
                auto sonuc = is();
                islemBitir();
                return sonuc;
            }
        } catch (...) {
            geriAl();
            throw;
        }
    }
    // Açık bir işlemin içinde miyiz.
    bool islemde() const;

    // Bağlantıyı bu iş parçacığına ayırır: kilit sürdükçe başka iş parçacığı bağlantıyı
    // kullanamaz, bekler. Aynı iş parçacığı iç içe alabilir. Birden çok çağrıyı (ya da bir
    // nesnenin durumunu) başka bir iş parçacığının işlemine karşı bir bütün tutmak için.
    std::unique_lock<BaglantiKilidi> kilitle() const {
        durum_->girisDenetle();
        return std::unique_lock<BaglantiKilidi>(durum_->kilit);
    }
    // Kapanış başlamış olsa da kilitler (bağlantı henüz kapanmadıysa kilit sahibi çağrılarını
    // sürdürebilir): kapanıştan önce sıraya girmiş yazımlar için.
    std::unique_lock<BaglantiKilidi> kapanisaRagmenKilitle() const {
        return std::unique_lock<BaglantiKilidi>(durum_->kilit);
    }
    // Kilit boştaysa alır (beklemez); alınamadıysa ya da kapanış başladıysa kilitsiz döner.
    std::unique_lock<BaglantiKilidi> kilitlemeyiDene() const {
        std::unique_lock<BaglantiKilidi> k(durum_->kilit, std::defer_lock);
        if (acik()) static_cast<void>(k.try_lock());
        return k;
    }
    // Kilidi bu iş parçacığı mı tutuyor.
    bool kilitSende() const { return durum_->kilit.sende(); }

    // Kilidi tutan iş parçacığının kesme sorusu: tutuldukça SQLite her birkaç bin adımda bir
    // sorar, true derse yürüyen adım SQLITE_INTERRUPT ile biter. Kilit tutulurken kurulur; önceki
    // soru döner (geri koymak için).
    const std::function<bool()>* kesmeSorusunuKur(const std::function<bool()>* soru);

    std::int64_t sonEklenenSatir() const;
    sqlite3* tutamak() const { return durum_->kullan(); }

  private:
    void islemBasla();
    void islemBitir();
    void geriAl() noexcept;
    // Önbellekteki tek ifadeyi sonuna dek çalıştırır.
    void tekCalistir(const QString& sql);

    std::shared_ptr<ic::BaglantiDurumu> durum_;
};

// Dosyanın SQLite URI'si, salt okunur ("file:///...?mode=ro"); URI'li bağlantıda ATTACH da alır.
QByteArray saltOkunurUri(const QString& yol);

// LIKE kalıbı için: %, _ ve kaçış karakteri (\) kaçırılır; kullanımı "LIKE ? ESCAPE '\'".
QString likeKacis(QStringView metin);

}  // namespace lorbek
