#pragma once
// Site yönetiminin "bolumler" hedefi: bölümler ve açık bakiyeleri, bölüm ve borçlu başına borç
// durumu, bir bölümün ayrıntısı ve oradan aynı ekranın içinde aidat tahsilatı. Rakamlar son
// eşitlenen aidat verisinden, bu cihazda alınıp henüz yansımamış tahsilatlar düşülerek gelir:
// tahminidir. Ekran hiçbir şey yazmaz; kurulum ve yazma hizmeti bildirdikçe her şeyi yeniden okur.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "altyapi/gozlenebilir.h"
#include "ekranlar/kabuk/kurulum_bagi.h"
#include "ekranlar/ortak/veri_tablosu.h"
#include "kesinti/aidat_okuma.h"
#include "saat.h"
#include "veri/meta_erisimi.h"

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace lorbek {

class AidatKartListesi;
class AnahtarliKutu;
class GorunumDugmesi;
class KesintiKurulumu;
class KesintiOkuma;
class ListeGorunumu;
class Yenileyici;

// "No" sütununun sıralama anahtarı: bölüm numarası metni. Artan sırada iki tam sayı (işaretli
// olabilir, çevresindeki boşluklar sayılmaz) sayı olarak karşılaştırılır; yalnız biri tam sayıysa
// o önce gelir; ikisi de değilse Türkçe sıralama. 2, 10'dan; her tam sayı "12A"dan önce gelir.
struct NoAnahtari {
    QString no;

    int karsilastir(const NoAnahtari& b) const;
    bool operator<(const NoAnahtari& b) const { return karsilastir(b) < 0; }
};

// Bir yeniden kurulumda gösterilecek olan: okuma modelinden ve meta tablosundan okunur.
struct BolumlerGorunumu {
    enum class Tur { tahsilat, bilgiYok, detay, bolumler, borcDurumu };
    Tur tur = Tur::bilgiYok;
    QString listeAdi;                   // kart/tablo seçiminin listesi
    bool aidatVar = false;              // meta "aidat_saati" var
    std::optional<QString> itibariyla;  // "10:00 itibarıyla, tahmini"
    QString bugun;                      // "YYYY-AA-GG"
    std::optional<BolumDurumu> durum;   // ayrıntıdaki bölüm
    bool tahsilatSunulur = false;
    std::vector<BolumOzeti> bolumler;
    std::vector<BorcDurumuSatiri> borclar;  // aramayla süzülmüş
};

// Ekranın durumu: arama metni (iki listede ortak), seçili bölüm, tahsilatta mı, borç durumu mu.
// Her değişiklik bildirir.
class BolumlerEkraniDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    using Gozlenebilir::Gozlenebilir;

    const QString& arama() const { return arama_; }
    const std::optional<std::int64_t>& seciliBolum() const { return seciliBolum_; }
    bool tahsilatta() const { return tahsilatta_; }
    bool borcDurumunda() const { return borcDurumunda_; }

    // Bölümü seçer: ayrıntısı gösterilir.
    void sec(std::int64_t bolumId);
    // "Bölümü değiştir": listeye, arama ve çip olduğu gibi.
    void secimiKaldir();
    // "Tahsilat al" ve "Bölümlere dön".
    void setTahsilatta(bool tahsilatta);
    void setArama(const QString& arama);
    void setBorcDurumunda(bool borcDurumunda);

    // Şimdiki durumda gösterilecek olan. Beklenmeyen türde saklanmış değer okunamayan parçayı
    // boş bırakır.
    BolumlerGorunumu oku(KesintiOkuma& okuma, const MetaOku& metaOku, An simdi) const;

  private:
    QString arama_;
    std::optional<std::int64_t> seciliBolum_;
    bool tahsilatta_ = false;
    bool borcDurumunda_ = false;
};

class BolumlerEkrani : public QWidget {
    Q_OBJECT
  public:
    // saat: şimdiki an (testlerde sanal).
    explicit BolumlerEkrani(QWidget* ust = nullptr, Saat saat = gercekSaat);

    BolumlerEkraniDurumu* durum() const { return durum_; }
    void sec(std::int64_t bolumId) { durum_->sec(bolumId); }
    // Hemen yeniden okur ve kurar (kurulum ve durum bildirdikçe bir sonraki turda kendiliğinden).
    void yenile();

    // --- metinler ve tablolar ---------------------------------------------------------------
    // Bölümün ekran okuyucu adı: etiket, "Açık" ve kalanın okunuşu; geciken varsa "Geciken" ve
    // onun okunuşu.
    static QString bolumEtiketi(const BolumOzeti& b);
    // Bölüm tablosunun satır adı: bolumEtiketi, malik ve sakinler.
    static QString bolumSatirEtiketi(const BolumOzeti& b);
    // Bölüm kartının ikinci satırı ("Açık 1.250,00 ₺ · Geciken ... · En eski vade ... · ...").
    static QString bolumKartMetni(const BolumOzeti& b);
    // Kalan ve geciken ikisi de "0.00" değil.
    static bool gecikmeli(const BolumOzeti& b);
    // Borç durumu satırının adı ve kartının satırları.
    static QString borcEtiketi(const BorcDurumuSatiri& s);
    static QString borcKartBasligi(const BorcDurumuSatiri& s);
    static QString borcKartMetni(const BorcDurumuSatiri& s);
    static std::vector<BorcDurumuSatiri> borclariSuz(std::vector<BorcDurumuSatiri> satirlar,
                                                     const QString& arama);
    // Açık borcun satırı, okunuşu; vadesi bugünden önce mi.
    static QString borcSatiri(const AcikBorc& b);
    static QString borcSatiriOkunusu(const AcikBorc& b, const QString& bugun);
    static bool vadesiGecmis(const AcikBorc& b, const QString& bugun);
    // "Ad (Malik)", "Ad (Kiracı, eski)".
    static QString sakinSatiri(const SakinOzeti& s);

    // Tabloların sütunları. Bölüm numaralarının sırası `noSirasi`ndan okunur (bolumNoSirasi).
    using NoSirasi = QHash<QString, qint64>;
    static NoSirasi bolumNoSirasi(const std::vector<BolumOzeti>& bolumler);
    static std::vector<VeriSutunu<BolumOzeti>> bolumSutunlari(
        bool blokVar, std::shared_ptr<const NoSirasi> noSirasi);
    static std::vector<VeriSutunu<BorcDurumuSatiri>> borcSutunlari();
    static std::vector<VeriSutunu<AcikBorc>> acikBorcSutunlari(const QString& bugun);

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    // Görünüm değiştiyse ve odak ekrandaysa (ya da boşsa), yeniden kurulumdan sonra odak:
    // ayrıntıda "Tahsilat al" (yoksa "Bölümü değiştir"), tahsilatta ödeyen çipleri, listede arama.
    void gorunumOdagi(bool odakBurada);
    void gorunumOdaginiVer(int kalan);
    bool gorunumOdaginiKoy();
    std::shared_ptr<KesintiKurulumu> kurulum() const;
    QWidget* sayfaKur(bool tablo, GorunumDugmesi* dugme);
    void govdeyiKur();
    void govdeyiGuncelle();
    QWidget* detayKur();
    QWidget* listeKur();
    void listeyiGuncelle();
    // Kart görünümünün kartları (bölümler ya da borç durumu).
    void kartlariGuncelle();
    QWidget* tahsilatKur();

    Saat saat_;
    BolumlerEkraniDurumu* durum_;
    Yenileyici* yenileyici_;
    QVBoxLayout* duzen_;
    QPointer<ListeGorunumu> liste_;
    QPointer<QWidget> tahsilat_;
    QPointer<AnahtarliKutu> tahsilatKutusu_;
    KurulumBagi bag_{yenileyici_};
    bool ilkKurulum_ = false;
    // Gösterilen görünüm ("detay:3", "tahsilat:3", "liste"): değişince odak yeni görünümün
    // asıl denetimine geçer (seçilen kart, düğme gizlenince odak başlığa kayıyordu).
    QString gosterilen_;

    BolumlerGorunumu model_;
    bool tablo_ = false;
    // Şimdiki sayfanın parçaları (sayfa yeniden kurulunca yenilenir).
    QPointer<QScrollArea> sayfa_;
    QPointer<QLabel> saatEtiketi_;
    QPointer<QWidget> govde_;
    QString govdeAnahtari_;
    bool sayfaAidatli_ = false;
    QPointer<QLineEdit> arama_;
    QPointer<QWidget> listeKutusu_;
    QPointer<QLabel> borcBos_;
    QPointer<AidatKartListesi> kartListesi_;
    QPointer<VeriTablosu<BolumOzeti>> bolumTablosu_;
    QPointer<VeriTablosu<BorcDurumuSatiri>> borcTablosu_;
    bool tabloBloklu_ = false;
    std::shared_ptr<NoSirasi> noSirasi_;
};

}  // namespace lorbek
