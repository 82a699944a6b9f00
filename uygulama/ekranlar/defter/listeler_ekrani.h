#pragma once
// Listeler: firmanın carileri ve ürünleri yerel veriden, bağlantı yokken de bakiyeler, fiyatlar
// ve stok elde olsun diye. Arama, cariler ile ürünler arasında seçim, verinin saati ve hizmetin
// eksik veri notu; satırlar kart ya da tablo. Ekran yalnız okur; görünüm seçiminden başka
// bir şey yazmaz.

#include <QFrame>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

#include "ekranlar/defter/defter_tabani.h"
#include "ekranlar/ortak/veri_tablosu.h"
#include "kesinti/cari_ozeti.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/urun_ozeti.h"

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace lorbek {

class CanliEtiket;
class GorunumDugmesi;
class KesintiOkuma;
class ListeGorunumu;
class ListelerEkrani;
class OkumaHatasiKutusu;
class Secenek;

// Cari kartının ve tablo satırının konuşulan etiketi.
QString cariEtiketi(const CariOzeti& cari, const std::optional<QString>& veriSaati, An simdi);
// Ürünün konuşulan etiketi; fiyat (brüt, birimsiz, listesiz) yoksa fiyatsız.
QString urunEtiketi(const UrunOzeti& urun, const std::optional<QString>& fiyat);

namespace listeler_ekrani {

// Bir liste kartı (SQL satırı `lorbek::Satir` ile karışmasın diye bu ad alanında): solda (beşte üç)
// satırlar başa, sağda (beşte iki) sona yaslı; tek erişilebilir düğüm, dokunma işi yok.
class Satir : public QFrame {
    Q_OBJECT
  public:
    struct Metin {
        QString metin;
        bool kucuk = false;
    };
    Satir(QString etiket, std::vector<Metin> sol, std::vector<Metin> sag, QWidget* ust = nullptr);
    const QString& etiket() const { return etiket_; }

  private:
    QString etiket_;
};

class CariSatiri : public Satir {
    Q_OBJECT
  public:
    CariSatiri(const CariOzeti& cari, const std::optional<QString>& veriSaati, An simdi,
               QWidget* ust = nullptr);
};

class UrunSatiri : public Satir {
    Q_OBJECT
  public:
    // fiyat: urunFiyati'nın çözdüğü; yoksa fiyatsız.
    UrunSatiri(const UrunOzeti& urun, const std::optional<QString>& fiyat, QWidget* ust = nullptr);
};

// Carinin bakiyesinin itibarıyla saati: bakiye saati; okunamıyorsa ve bakiye varsa veri saati.
std::optional<QString> bakiyeSaati(const CariOzeti& cari, const std::optional<QString>& veriSaati,
                                   An simdi);
// Ürünün birim brüt fiyatı (bağlamın günü, birimsiz, listesiz); yoksa ya da okunamazsa boş.
std::optional<QString> urunFiyati(const UrunOzeti& urun, const KesintiOkuma::FiyatBaglami& baglam);

}  // namespace listeler_ekrani

class ListelerEkraniDurumu : public QObject {
    Q_OBJECT
  public:
    static constexpr int kEnCok = 500;
    explicit ListelerEkraniDurumu(ListelerEkrani* ekran);
    QLineEdit* arama;
    bool carilerMi = true;
    void carileriSec(bool cariler);

  signals:
    void degisti();
};

class ListelerEkrani : public DefterTabani {
    Q_OBJECT
  public:
    explicit ListelerEkrani(Saat saat = gercekSaat, QWidget* ust = nullptr);

    ListelerEkraniDurumu* durum() const { return durum_; }
    ListeGorunumu* gorunum() const { return gorunum_; }
    const std::vector<CariOzeti>& cariler() const { return cariler_; }
    const std::vector<UrunOzeti>& urunler() const { return urunler_; }
    VeriTablosuTabani* tablo() const { return tablo_.data(); }
    Secenek* cariSecenegi() const { return cariSecenek_; }
    Secenek* urunSecenegi() const { return urunSecenek_; }
    // Kart görünümünde kurulmuş kart sayısı: kartlar dilim dilim, kaydırma listenin sonuna
    // yaklaştıkça kurulur; yeniden kurulum listenin boyuyla büyümez.
    int kurulanKart() const { return kurulanKart_; }
    static constexpr int kKartDilimi = 40;

  protected:
    void kur() override;
    void bagimliliklarDegisti() override;

  private:
    // İstekten önce GUI'de alınanlar ve arkadaki okumanın sonucu (sıralanmış).
    struct Istek {
        An simdi{};
        std::optional<QString> veriSaati;
        std::optional<QString> not_;
        bool cariler = true;
    };
    struct Okunan {
        std::vector<CariOzeti> cariler;
        std::vector<UrunOzeti> urunler;
        std::optional<KesintiOkuma::FiyatBaglami> fiyatBaglami;
    };
    static Okunan oku(KesintiOkuma& okuma, const QString& metin, bool cariler, const QString& gun);
    // Okunan liste gelince sayfayı kurar.
    void koy(const Istek& istek, Okunan okunan);
    // Liste okunamadı: üst kısım yerinde, satırların yerinde okuma hatası.
    void hataKoy(const Istek& istek, const QString& ileti);
    // Saat, not ve boş liste satırları; ardından satırlar (ya da hata).
    void ustuKur(const Istek& istek);
    QWidget* sayfaKur(QWidget* baglam, bool tablo, GorunumDugmesi* dugme);
    void satirlariKur();
    // Sıradaki kart dilimini kurar (kurulacak kart kaldıysa).
    void kartDilimiKur();
    // Kart görünümünde görünümün üstündeki (ilk görünen) kartın anahtarı ve üste uzaklığı;
    // liste başındaysa ya da kart yoksa boş.
    struct KartCapasi {
        QString anahtar;
        int uzaklik = 0;
    };
    std::optional<KartCapasi> ilkGorunenKart() const;
    // Yeniden kurulumdan sonra: çapa kartı yeni listede varsa ona dek kartları kurar ve onu
    // görünümde eski yerine getirir.
    void capayaDon(const KartCapasi& capa);
    QString kartAnahtari(int i) const;
    // Listenin i. öğesinin kartının etiketi (kartın gösterdiği her şeyi söyler).
    QString kartEtiketi(int i);
    // Kurulmuş kartlar listenin ilk öğelerini aynı anahtar ve etiketle mi gösteriyor.
    bool kartlarAyni();
    void kaydirildi();
    // Gösterilen ürünlerin fiyat bağlamı: listeyle birlikte bir kez okunur (satır başına değil);
    // okunamazsa boş.
    const KesintiOkuma::FiyatBaglami* fiyatBaglami() const {
        return fiyatBaglami_ ? &*fiyatBaglami_ : nullptr;
    }

    ListelerEkraniDurumu* durum_;
    ListeGorunumu* gorunum_;
    QWidget* ust_;
    QLabel* saat_;
    CanliEtiket* uyari_;
    Secenek* cariSecenek_;
    Secenek* urunSecenek_;
    QLabel* bos_;
    QPointer<QWidget> liste_;
    QPointer<QVBoxLayout> listeDuzeni_;
    QPointer<VeriTablosuTabani> tablo_;
    QPointer<OkumaHatasiKutusu> hataKutusu_;
    std::optional<QString> hata_;  // son okumanın hatası
    QScrollArea* kaydirma_;
    int kurulanKart_ = 0;
    std::vector<CariOzeti> cariler_;
    std::vector<UrunOzeti> urunler_;
    std::optional<QString> veriSaati_;
    An simdi_{};
    std::optional<KesintiOkuma::FiyatBaglami> fiyatBaglami_;
    // Gösterilen liste carilerin mi (seçim değişip okuması sürerken sayfa eski listeyi gösterir).
    bool gosterilenCariler_ = true;
};

}  // namespace lorbek
