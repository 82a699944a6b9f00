#pragma once
// Kayıtlar: bu cihazın yazdığı kayıtlar, giden kuyruğunun durumuna göre üç sekmede (bekleyen,
// gönderilen, reddedilen). Arama, yeniden yazdırma, gerekçeli iptal, "Şimdi eşitle" ve
// reddedilen kayıt için web panelinin eşitleme kutusu. Kabuğun gezinme isteği bir sekmeyi,
// asistanın iptal taslağı bir kaydın iptal diyaloğunu açar. Ekran veritabanına yazmaz: okuma
// modelinden okur, yalnız yazma hizmetiyle yazar.

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <array>
#include <optional>
#include <vector>

#include "ekranlar/defter/defter_tabani.h"
#include "kesinti/kayit_ozeti.h"

class QLineEdit;
class QVBoxLayout;

namespace lorbek {

class AsistanKanali;
class CanliEtiket;
class EtiketliDugme;
class GezinmeIstegi;
class GorunumDugmesi;
class KabukGezinmesi;
class KayitKarti;
class KayitlarEkrani;
class ListeGorunumu;
class Secenek;
class VeriTablosuTabani;
template <class S>
class VeriTablosu;

class KayitlarEkraniDurumu : public QObject {
    Q_OBJECT
  public:
    static constexpr int kEnCokSatir = 200;
    explicit KayitlarEkraniDurumu(KayitlarEkrani* ekran);
    ~KayitlarEkraniDurumu() override;

    QLineEdit* arama;  // arama alanı; ekranla birlikte gider
    KayitDurumu durum = KayitDurumu::bekliyor;
    bool esitleniyor = false;
    std::optional<QString> mesaj;
    bool mesajHata = false;
    QPointer<AsistanKanali> kanal;
    QPointer<GezinmeIstegi> istek;

    // Kabuğun alt hedefini bir kez alır ve sekmeyi seçer (ekran gösterilirken).
    void istektan();
    // Bekleyen iptal taslağını alır ve kaydının iptal diyaloğunu açar (ekran gösterilirken).
    void kanaldan();
    QCoro::Task<> iptal(KayitOzeti ozet);
    void bildir(const QString& metin, bool hata);
    static bool eslesir(const KayitOzeti& ozet, const QString& arama);
    QCoro::Task<> esitle();
    QCoro::Task<> webdeCoz();
    QCoro::Task<> yazdir(KayitOzeti ozet);
    // Kaydın kartı; kapat ise her eylem önce en üstteki katmanı (kartı tutan alt sayfayı) kapatır.
    KayitKarti* kart(const KayitOzeti& ozet, bool kapat = false);
    // Sekmeyi seçer ve yeniden kurar.
    void sekmeSec(KayitDurumu d);

    // Kabuk kapsamları (gezinme isteği, asistan kanalı) değiştiyse dinleyicileri taşır.
    void bagimliliklariOku();

  signals:
    void degisti();

  private:
    bool gosteriliyor() const;

    KayitlarEkrani* ekran_;
    QPointer<KabukGezinmesi> gezinme_;
    QMetaObject::Connection istekBagi_, kanalBagi_, gezinmeBagi_;
};

class KayitlarEkrani : public DefterTabani {
    Q_OBJECT
  public:
    explicit KayitlarEkrani(Saat saat = gercekSaat, QWidget* ust = nullptr);

    KayitlarEkraniDurumu* durum() const { return durum_; }
    ListeGorunumu* gorunum() const { return gorunum_; }
    // Son kurulumun süzülmüş kayıtları, gösterilen sırayla.
    const std::vector<KayitOzeti>& kayitlar() const { return kayitlar_; }
    // Sekme çipleri: bekleyen, gönderilen, reddedilen.
    Secenek* sekme(KayitDurumu d) const;
    EtiketliDugme* esitleDugmesi() const { return esitleDugmesi_; }
    CanliEtiket* mesajEtiketi() const { return mesajEtiketi_; }
    // Tablo görünümündeyse tablo.
    VeriTablosuTabani* tablo() const;
    bool yaziciVar() const { return yaziciVar_; }

  protected:
    void kur() override;
    void bagimliliklarDegisti() override;
    void showEvent(QShowEvent* e) override;

  private:
    QWidget* sayfaKur(QWidget* baglam, bool tablo, GorunumDugmesi* dugme);
    void listeyiKur();
    void altSayfaAc(const KayitOzeti& ozet);

    KayitlarEkraniDurumu* durum_;
    ListeGorunumu* gorunum_;
    QWidget* ust_;
    std::array<Secenek*, 3> sekmeler_{};
    EtiketliDugme* esitleDugmesi_;
    CanliEtiket* mesajEtiketi_;
    QLabel* bos_;
    QPointer<QWidget> liste_;
    QPointer<QVBoxLayout> listeDuzeni_;
    QPointer<VeriTablosuTabani> tablo_;
    std::optional<KayitDurumu> tabloDurumu_;
    std::vector<KayitOzeti> kayitlar_;
    bool yaziciVar_ = false;
};

}  // namespace lorbek
