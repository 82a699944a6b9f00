#pragma once
// Kasa ekranı: kabuk "satis" hedefinde gösterir. Satışın sepetini kurar, ürün aramasını ve her
// sepet satırı için miktar, iskonto ve silme düğmeli bir kart gösterir, kartsız satır ve genel
// iskontoyu diyaloglarla sunar, toplamı gösterir ve "Ödemeye geç" ile ödeme sayfasını açar.
// Sesli asistanın satışa girişidir de: sepetini asistan kanalına verir ve asistanın kanala
// bıraktığı satış taslaklarını uygular. Gösterdiği her ileti duyurulur.
//
// Son eklenen, değişen ya da silinenin yerine geçen satır (okutma, ad araması, satır düğmeleri,
// asistanın sepet komutları) her yerleşimde görünür kaydırılır; arama ve toplam kaymaz.
//
// Sepet ekranla yaşar; ödeme sayfası da onu paylaşır (sayfa ekrandan uzun yaşasa da sepet
// geçerli kalır). Ekran giderken kanaldaki sepet hâlâ kendisininse kanaldan çekilir.

#include <qcoro/qcorotask.h>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "altyapi/gozlenebilir.h"
// taslak_yardimcisi.h şeridin tam tanımını ister.
#include "ekranlar/ortak/onay_seridi.h"
#include "ekranlar/ortak/taslak_yardimcisi.h"
#include "ekranlar/satis/urun_arama.h"
#include "kesinti/sepet_durumu.h"
#include "ses/ses_taslagi.h"

class QBoxLayout;
class QGridLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace lorbek {

class AsistanKanali;
class CanliEtiket;
class EtiketliDugme;
class KesintiKurulumu;
class SatisSimgeDugmesi;
class Yenileyici;
struct Tema;

// Hızlı cari formunu açan iş: eklenen cari ya da kaydetmeden kapanırsa boş.
using YeniCariAcici = std::function<QCoro::Task<std::optional<CariSecimi>>(QWidget* baglam)>;

// Satış tamamlanırken ve sonucu gösterilirken okutulan tuş (barkod okuyucunun rakamları ve
// Enter'ı): ödeme sayfası kapanır, tuşlar sonraki satışın aramasına gider.
struct OkutmaTusu {
    int tus;
    QString metin;
};
using OkutmaAktarici = std::function<void(const QList<OkutmaTusu>&)>;

// "Sepet boş. Ürün arayın ya da barkod okutun."
extern const QString kSepetBos;

// Satırın gösterilen tutarı: satış özetindeki net tutarı; özet yoksa miktar × birim fiyat.
QString satirTutari(const SepetDurumu& sepet, qsizetype indeks);

class SatisEkraniDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    using Gozlenebilir::bildir;

    // ekran: iletilerin, diyalogların ve kapsamların bağlamı. Durum ekranın çocuğudur.
    // seritAyari ödeme sayfasının onay şeridine gider (testlerde konuşan).
    SatisEkraniDurumu(QWidget* ekran, YeniCariAcici yeniCariAc, TaslakAyari seritAyari = {});
    ~SatisEkraniDurumu() override;

    SepetDurumu* sepet() const { return sepet_.get(); }
    const std::shared_ptr<SepetDurumu>& sepetPaylasimi() const { return sepet_; }
    const std::optional<QString>& mesaj() const { return mesaj_; }
    bool mesajHata() const { return mesajHata_; }
    AsistanKanali* kanal() const { return kanal_.data(); }
    bool taslakIsleniyor() const { return taslakIsleniyor_; }
    // Açık kurulumun okuma modeli; kapsam ya da kök yoksa boş.
    std::shared_ptr<KesintiOkuma> okuma() const;

    // Gösterilince ve yeri değişince: kanal yeniden aranır, sepet (ilk kez) kurulur ve kanala
    // konur; bir sonraki turda bekleyen taslak denenir.
    void bagimliliklarDegisti();
    // Kanalın bekleyen satış taslağını alıp uygular (ekran gitmiş, gizli ya da başka taslak
    // uygulanıyorsa hiçbir şey).
    void kanaldan();
    QCoro::Task<> taslakUygula(std::shared_ptr<const SatisTaslagi> taslak);
    // Sözlü birimi ürünün birimlerinden biriyle eşler; eşleşme yoksa boş.
    static std::optional<QString> birimEsle(const UrunOzeti& urun,
                                            const std::optional<QString>& birim);
    QCoro::Task<> urunSecildi(UrunSecimi secim);

    // İleti olur ve duyurulur. İleti sepetin o anki hâlini söyler: sepet ekranın iletisi olmadan
    // değişirse (asistanın sepet komutu satırın miktarını değiştirdi, satırı sildi) ileti bir
    // sonraki turda o değişikliği adlandırır ("… miktarı güncellendi.", "… sepetten silindi.";
    // duyurmaz: değişikliği yapan kendisi duyurur); birden çok satır birlikte değiştiyse "Sepet
    // güncellendi.", sepet bütünüyle boşaldıysa kalkar.
    void bildir(const QString& metin, bool hata = false);
    // İleti olur; arkasından toplamla birlikte duyurulur.
    void toplamla(const QString& metin);
    QString toplamOkunus() const;
    // Sepet değişikliğinden sonra: sepet hatası varsa o, yoksa başarı metni toplamla.
    void sepetSonrasi(const QString& basari);
    // İleti "Ürün bulunamadı"ysa kalkar (aramada bir tuş ya da yeni eşleşmeler onu eskitti).
    void bulunamadiIletisiniKaldir();
    // İleti kalkar (aramanın kendi "Ürün bulunamadı"sı ya da okuma hatası onu eskitti).
    void iletiyiKaldir();

    // Satır düğmeleri (satırın adı değişiklikten önce okunur).
    void azalt(qsizetype i);
    void artir(qsizetype i);
    QCoro::Task<> miktarGir(qsizetype i);
    void sil(qsizetype i);
    // Satır ya da (boşsa) belge iskontosu.
    QCoro::Task<> iskonto(std::optional<qsizetype> satir);
    QCoro::Task<> kartsiz();
    // Ödeme sayfasını açar (sepet boş ya da hatalıysa söyler); sayfa kapanınca ileti silinir.
    QCoro::Task<> odemeyeGec(std::shared_ptr<const SatisTaslagi> taslak = nullptr);

  signals:
    // Diyalog açmayan bir işten ve her diyalog ya da sayfa kapanınca: odak arama alanına döner,
    // barkod okuyucunun okuttuğu her zaman aramaya düşer.
    void aramayaDon();
    // bildir ya da toplamla yeni bir ileti koydu.
    void iletiVerildi();
    // Ödeme sayfası saklanan satıştan sonra okutulanla kapandı: tuşlar aramaya, odak aramada.
    void okutmaGeldi(const QList<OkutmaTusu>& tuslar);

  private:
    // Sepetin iletiyle karşılaştırılan izi: satırın numarası, adı, miktarı ve birimi (fiyatın
    // değişmesi, cari değişince yeniden fiyatlanma, iletiyi eskitmez).
    struct SatirIzi {
        std::uint64_t no;
        QString ad;
        QString miktar;
        QString birim;
    };
    bool gitti() const;
    void sepetiKur();
    std::vector<SatirIzi> sepetIzi() const;
    void sepetDegisti();
    void iletiyiSepeteUydur();

    QPointer<QWidget> ekran_;
    YeniCariAcici yeniCariAc_;
    TaslakAyari seritAyari_;
    std::shared_ptr<SepetDurumu> sepet_;
    std::optional<QString> mesaj_;
    bool mesajHata_ = false;
    // Her yeni iletide (ya da kalkışında) artar: sepetin değişikliğinden sonra ileti verildi mi.
    quint64 mesajSirasi_ = 0;
    std::vector<SatirIzi> sepetIzi_;
    bool izBekliyor_ = false;
    quint64 degisiklikSirasi_ = 0;
    QPointer<AsistanKanali> kanal_;
    QMetaObject::Connection kanalBaglantisi_;
    bool taslakIsleniyor_ = false;
};

// Bir sepet satırının kartı: ad, miktar × birim fiyat = satır tutarı, iskonto, fiyat uyarısı,
// stok uyarısı, silme düğmesi ve azalt, artır, "Miktar gir", "İskonto" düğmeleri. Kart satırın
// numarasına (SepetKalemi::no) bağlıdır; satır değişince yalnız değişen parçaları güncellenir.
class SatirKarti : public QFrame {
    Q_OBJECT
  public:
    // Düğmelerin işleri kartın o anki satır numarasıyla çağrılır: kart başka bir satıra
    // verildiğinde işler de onunla gider.
    struct Isler {
        std::function<void(std::uint64_t no)> azaltma;
        std::function<void(std::uint64_t no)> artirma;
        std::function<void(std::uint64_t no)> miktarGirme;
        std::function<void(std::uint64_t no)> iskontoVerme;
        std::function<void(std::uint64_t no)> silme;
    };
    SatirKarti(const SepetKalemi& kalem, const QString& satirTutari, Isler isler,
               QWidget* ust = nullptr);

    // Kartı satırın yeni değerleriyle günceller (değişmeyen hiçbir şeye dokunmaz). Satır başka
    // bir satır olabilir: boşa çıkmış kart yeni satıra verilir.
    void guncelle(const SepetKalemi& kalem, const QString& satirTutari);
    std::uint64_t no() const { return no_; }
    // Kartın başının (ad ve tutar satırı) bu genişlikteki boyu, kartın üst payıyla.
    int basYuksekligi(int genislik) const;

  private:
    // Kartın gösterdiği değerler (ürün verisi kopyalanmaz).
    struct Gorunum {
        QString ad;
        QString miktar;
        std::optional<QString> birim;
        QString birimFiyat;
        QString tutar;
        IskontoHaritasi iskonto;
        std::optional<QString> uyari;
        QString carpan;
        bool urunVar = false;
        std::optional<QString> stok;
    };
    std::uint64_t no_ = 0;
    std::optional<Gorunum> gorunum_;
    QLabel* ad_;
    QLabel* tutarSatiri_;
    QLabel* iskonto_;
    QLabel* uyari_;
    QWidget* stok_;
    SatisSimgeDugmesi* sil_;
    SatisSimgeDugmesi* azalt_;
    SatisSimgeDugmesi* artir_;
    EtiketliDugme* miktar_;
    EtiketliDugme* iskontoDugmesi_;
};

class SatisEkrani : public QWidget {
    Q_OBJECT
  public:
    // yeniCariAc: ödeme sayfasının cari seçicisine verilen hızlı cari formu açıcısı;
    // seritAyari: ödeme sayfasının onay şeridinin ayarı (testlerde konuşan).
    explicit SatisEkrani(YeniCariAcici yeniCariAc = {}, TaslakAyari seritAyari = {},
                         QWidget* ust = nullptr);

    SatisEkraniDurumu* durum() const { return durum_; }
    UrunArama* arama() const { return arama_; }
    QList<SatirKarti*> kartlar() const { return kartlar_; }

    // Alçak pencerede sepet ve altında toplam sağdaki kendi sütununda (arama, ileti ve "Ödemeye
    // geç" solda).
    bool ikiSutunlu() const { return duzen_ == Duzen::iki; }
    // Son eklenen, değişen ya da silinenin yerine geçen satırın kartı (görünür tutulur; kartta
    // "ilgiliSatir" özelliği); yoksa boş.
    SatirKarti* ilgiliKart() const;

  protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    // Yerleşim: olağan tek sütun; iki sütun (sepet ve toplam sağda); dar paylı tek sütun; en
    // sıkışık tek sütun ("Ödemeye geç" aramanın yanında, altta yalnız toplam).
    enum class Duzen { tek, iki, dar, enDar };
    // Bir yerleşimin gerektirdiği yükseklikler (kısa: başlık aramanın önünde ya da gizli; ileti:
    // iletinin bütün satırları sayılır, düzen seçilirken her zaman).
    int ustYuksekligi(int genislik, Duzen d, bool kisa, bool ileti) const;
    int altYuksekligi(int genislik, Duzen d) const;
    int kartYuksekligi(int kartGenisligi) const;
    int tekSutunKartGenisligi(Duzen d) const;
    static int listeUstPayi(Duzen d);
    static int altAra(const Tema& t, Duzen d);
    bool tekSutunSigar(Duzen d, bool kisa) const;
    bool enDarOlur() const;
    bool ikiSutunSigar() const;
    int sepetSutunuGenisligi() const;
    // Alçak sol sütunda arama sonuçları açıkken sepetin sütunu (sonuçlar genişler).
    int aramadaSepetGenisligi() const;
    bool toplamYanYanaSigar(int genislik) const;
    bool baslikYanindaSigar() const;
    int solGenislik() const;
    int sutunGenisligi(Duzen d) const;
    void yenile();
    void kartlariKur();
    SatirKarti::Isler satirIsleri() const;
    void ilgiliSatiriBul(const std::vector<SepetKalemi>& kalemler);
    void izgaraKur();
    void ustuKur();
    void duzeniSec();
    void duzeniPlanla();
    void paylariKur(const Tema& t);
    bool sonuclarAcik() const;
    bool iletiGorunur() const;
    void iletiyiGuncelle();
    void aramaSonuclariniSinirla();
    void ilgiliSatiriGoster();
    void ilgiliSatiriPlanla();

    SatisEkraniDurumu* durum_;
    QGridLayout* izgara_;
    QVBoxLayout* icerikDuzeni_;
    QWidget* ustKisim_;    // başlık, arama, ileti
    QWidget* sepetKisim_;  // "Sepet", kartlar, boş sepet yazısı, düğmeler
    QLabel* baslik_;
    QLabel* sepetBasligi_;
    QWidget* alt_;  // toplam (tek sütunda "Ödemeye geç" de)
    QFrame* altAyirici_;
    QScrollArea* aramaSonuclari_ = nullptr;
    QFrame* ayiriciDikey_;
    QScrollArea* ustKaydirma_;
    QScrollArea* sepetKaydirma_;
    QVBoxLayout* sepetIcerikDuzeni_;
    Duzen duzen_ = Duzen::tek;
    bool kisaUst_ = false;
    bool sigmiyor_ = false;    // hiçbir düzene sığmıyor
    bool aramaGenis_ = false;  // iki sütunda sonuçlar açık, sol sütun geniş
    QVBoxLayout* ustDuzeni_;
    QGridLayout* aramaIzgara_;
    // Gösterilen iletinin metni.
    QString mesajMetni_;
    QBoxLayout* toplamDuzeni_ = nullptr;
    bool duzenBekliyor_ = false;
    bool gosterBekliyor_ = false;
    // Satırların son hâli (numara, görünen değerler): eklenen, değişen ya da silineni bulmak için.
    QList<QPair<std::uint64_t, QString>> satirIzi_;
    // Görünür tutulan satırın numarası; 0: yok.
    std::uint64_t ilgiliNo_ = 0;
    UrunArama* arama_;
    CanliEtiket* mesaj_;
    QWidget* kartKutusu_;
    QVBoxLayout* kartDuzeni_;
    QList<SatirKarti*> kartlar_;
    // Silinen satırların gizli kartları: yeni satır bunlardan birini alır. Kart kurmak (biçem
    // sayfasıyla cilalanan on dört parça) okutmanın turunun en pahalı işiydi.
    QList<SatirKarti*> bosKartlar_;
    QLabel* bos_;
    EtiketliDugme* genelIskonto_;
    QLabel* toplam_;
    EtiketliDugme* odemeyeGec_;
    Yenileyici* yenileyici_;
    QPointer<SepetDurumu> izlenenSepet_;
};

}  // namespace lorbek
