#pragma once
// Özet: kabuğu açan ekran. Firma türüne göre bugünün ya da bu ayın rakam kartları, bekleyen ve
// reddedilen kayıt kartları ve kabuğun kısayolları. Rakamların hepsi okuma modelinin cihaz
// özetinden ve bütçe durumundan gelir; ekran hangi rakamın hangi sözle gösterileceğini ve bir
// dokunuşun nereye götüreceğini seçer.

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "arayuz/simgeler.h"
#include "ekranlar/defter/defter_tabani.h"
#include "ekranlar/kabuk/alan_turu.h"
#include "ekranlar/kabuk/kabuk_hedefi.h"
#include "ekranlar/kabuk/kabuk_simgeleri.h"
#include "kesinti/butce.h"
#include "kesinti/cihaz_ozeti.h"

class QGridLayout;
class QLabel;

namespace lorbek {

class KabukGezinmesi;

using OzetSimgesi = std::variant<Simge, KabukSimgesi>;

// Bir rakam kartı.
struct Kart {
    QString kimlik;
    QString baslik;
    QString deger;
    OzetSimgesi simge = KabukSimgesi::gosterge;
    std::optional<QString> okunusDegeri;
    std::optional<QString> ayrinti;
    std::optional<QString> hedef;
    std::optional<QString> altHedef;
    bool uyariMi = false;

    // Başlık, okunuş (yoksa değer) ve varsa ayrıntı, ", " ile.
    QString okunus() const;
    bool operator==(const Kart&) const = default;
};

// Bir kartın görünümü; dokunma işi varsa kart bir düğmedir ve sonunda bir ok durur.
class KartGorunumu : public DefterKarti {
    Q_OBJECT
  public:
    KartGorunumu(Kart kart, std::function<void()> dokununca, QWidget* ust = nullptr);
    const Kart& kart() const { return kart_; }

  private:
    Kart kart_;
};

// Kelimenin içinde hiç bölünmeyen etiket: birden çok kelime alt alta; hücreye sığmazsa küçülür,
// hiç büyümez. Ekran okuyucu bölünmemiş metni okur.
class KelimeBolmeyen : public QWidget {
    Q_OBJECT
  public:
    explicit KelimeBolmeyen(const QString& metin, QWidget* ust = nullptr);
    const QStringList& kelimeler() const { return kelimeler_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    // Verilen genişliğe sığdıran ölçek (en çok 1).
    double olcek(int genislik) const;

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QStringList kelimeler_;
};

// Eşitleme saatinin yanındaki bilgi işareti.
class NotSimgesi : public BilgiIsareti {
    Q_OBJECT
  public:
    explicit NotSimgesi(QWidget* ust = nullptr);
};

// Bir kısayol kutusu.
class KisayolKutusu : public DefterKarti {
    Q_OBJECT
  public:
    using Dokunma = std::function<void(const OzetKisayolu&)>;
    KisayolKutusu(OzetKisayolu kisayol, bool etkin, bool listeDuzeni, Dokunma dokununca,
                  QWidget* ust = nullptr);
    const OzetKisayolu& kisayol() const { return kisayol_; }
    bool listeDuzeni() const { return liste_; }

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    OzetKisayolu kisayol_;
    bool etkin_;
    bool liste_;
};

// Genişliğe göre sütun sayısı değişen ızgara; sütun sayısı değişince hücreleri yeniden kurar.
class DefterIzgarasi : public QWidget {
    Q_OBJECT
  public:
    using SutunSayisi = std::function<int(int genislik)>;
    using HucreKur = std::function<QWidget*(int sira, int sutunlar, QWidget* ust)>;
    DefterIzgarasi(int adet, int aralik, SutunSayisi sutunSayisi, HucreKur kur,
                   QWidget* ust = nullptr);
    int sutunlar() const { return sutunlar_; }

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    void diz(int sutunlar);
    int adet_;
    int aralik_;
    SutunSayisi sutunSayisi_;
    HucreKur kur_;
    QGridLayout* izgara_;
    int sutunlar_ = 0;
};

// Kısayol ızgarası.
class Kisayollar : public DefterIzgarasi {
    Q_OBJECT
  public:
    Kisayollar(QList<OzetKisayolu> kisayollar, bool cevrimici, KisayolKutusu::Dokunma dokununca,
               double yaziOlcegi = 1.0, QWidget* ust = nullptr);
    // Taban 100 x yazı ölçeği; sütunlar ⌊(genişlik + 8) / (taban + 8)⌋, 1..6.
    static int sutunSayisi(int genislik, double yaziOlcegi);
};

class OzetEkrani : public DefterTabani {
    Q_OBJECT
  public:
    explicit OzetEkrani(Saat saat = gercekSaat, QWidget* ust = nullptr);

    // Kısayol kutularının tabanını büyüten yazı ölçeği (kabuk temanın ölçeğine bağlar).
    void setYaziOlcegi(double olcek);
    double yaziOlcegi() const { return yaziOlcegi_; }

    static Kart tutarKarti(const QString& kimlik, OzetSimgesi simge, const QString& baslik,
                           const TurToplami& toplam, const QString& birim, const QString& bos);
    static Kart kasaKarti(const std::optional<QString>& kasa);
    static Kart acikAidatKarti(const CihazOzeti& ozet);
    static std::vector<Kart> kisiselKartlari(const CihazOzeti& ozet,
                                             const std::vector<ButceSatiri>& butce);
    static Kart bekleyenKarti(qint64 sayi);
    static Kart reddedilenKarti(qint64 sayi);
    // Türün kartları, bekleyen ve (sayı sıfır değilse) reddedilen kartıyla.
    static std::vector<Kart> kartlar(AlanTuru tur, const CihazOzeti& ozet,
                                     const std::vector<ButceSatiri>& butce, qint64 bekleyen,
                                     qint64 reddedilen);
    // Türün toplamlarında kayıt yoksa boş satırın metni; varsa boş.
    static std::optional<QString> bosMetni(AlanTuru tur, const CihazOzeti& ozet);
    // Kart sütunları: ⌊(genişlik + 12) / 272⌋, 1..4.
    static int kartSutunlari(int genislik);

    AlanTuru tur() const { return tur_; }
    const std::vector<Kart>& sonKartlar() const { return kartlar_; }

  protected:
    void kur() override;
    void bagimliliklarDegisti() override;
    void showEvent(QShowEvent* e) override;

  private:
    // Kurulumun GUI iş parçacığında, okumadan önce alınan girdileri.
    struct Girdi {
        An simdi{};
        AlanTuru tur = AlanTuru::isletme;
        std::optional<QString> esitleme;
        qint64 bekleyen = 0;
        qint64 reddedilen = 0;
        QPointer<KabukGezinmesi> gezinme;
        QList<OzetKisayolu> kisayollar;
        bool cevrimici = false;
        QSet<QString> hedefler;
    };
    // İş parçacığında okunanlar.
    struct Okunan {
        CihazOzeti ozet;
        std::vector<ButceSatiri> butce;
    };
    void gezinmeyiIzle();
    // Okunanlarla sayfa; gösterilecek her şey son sayfanınkiyle aynıysa kurulmaz.
    void sayfayiKur(const Girdi& g, const Okunan& o);
    // Okunamadı: başlık ve okuma hatası (ileti, "Yeniden dene").
    void hataKoy(const Girdi& g, const QString& ileti);
    // Kaydırılan sayfayı yenisiyle değiştirir (kaydırma yeri korunur).
    void sayfayiDegistir(QWidget* sayfa);

    QPointer<QWidget> icerik_;
    QPointer<KabukGezinmesi> gezinme_;
    QMetaObject::Connection gezinmeBagi_;
    double yaziOlcegi_ = 1.0;
    AlanTuru tur_ = AlanTuru::isletme;
    std::vector<Kart> kartlar_;
    class QScrollArea* kaydirma_;
    // Son kurulan sayfanın gösterdiği her şey: aynısı yeniden kurulmaz.
    struct Gorunum {
        AlanTuru tur;
        std::vector<Kart> kartlar;
        std::optional<QString> esitleme;
        bool sunucuOzeti;
        QList<OzetKisayolu> kisayollar;
        bool cevrimici;
        std::optional<QString> bos;
        double yaziOlcegi;
        KabukGezinmesi* gezinme;
        QSet<QString> hedefler;
        std::optional<QString> hata;
        bool operator==(const Gorunum&) const = default;
    };
    std::optional<Gorunum> gorunum_;
};

}  // namespace lorbek
