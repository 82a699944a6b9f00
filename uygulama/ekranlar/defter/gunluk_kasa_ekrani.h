#pragma once
// Günlük kasa: açık şirketin para hesaplarının bu cihazın bildiği hâli: son sunucu bakiyesi
// üstüne henüz yansımamış yerel hareketlerle tahmini bakiye, yerel giren ve çıkan, TL
// hesaplarının özet kartı. Kabukta "kasa" ("Günlük kasa") ve kişisel kullanımda "hesaplarim"
// ("Hesaplarım") hedefidir. Bütün rakamlar okuma modelinin günlük kasasından gelir.

#include <QColor>
#include <QFrame>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "ekranlar/defter/defter_tabani.h"
#include "kesinti/gunluk_kasa.h"

namespace lorbek {

class ListeGorunumu;
class GorunumDugmesi;
struct Tema;

// Yerel girişi ya da çıkışı sıfır olmayan hesap.
bool hareketVar(const KasaHesabi& hesap);

namespace gunluk_kasa_ekrani {
// tutarGoster, boşluk, TL hesabında "₺", değilse hesabın para birimi kodu.
QString tutar(const QString& miktar, const KasaHesabi& hesap);
// TL hesabında tutarOkunus; değilse tutarGoster, boşluk ve para birimi kodu.
QString okunus(const QString& miktar, const KasaHesabi& hesap);
// Bakiye anının kısa yerel saati; yok ya da okunamazsa boş.
std::optional<QString> itibariyleSaati(const KasaHesabi& hesap, An simdi);
// Tablo satırının konuşulan etiketi.
QString hesapEtiketi(const KasaHesabi& hesap, An simdi);
}  // namespace gunluk_kasa_ekrani

QString sonBakiyeMetni(const KasaHesabi& hesap, const std::optional<QString>& itibariyle);
QString sonBakiyeOkunusu(const KasaHesabi& hesap, const std::optional<QString>& itibariyle);
// (çıkan rengi, giren rengi).
std::pair<QColor, QColor> yonRenkleri(const Tema& tema);

// Yön öğesi: yuvarlak rozette ok, altında tutar ve yazı.
class Yon : public QWidget {
    Q_OBJECT
  public:
    Yon(bool giren, bool buyuk, const QString& tutar, const QString& etiket,
        QWidget* ust = nullptr);
};

// Giren ve çıkanın oran çubuğu (ekran okuyucudan gizli).
class OranCubugu : public QWidget {
    Q_OBJECT
  public:
    OranCubugu(const QString& giren, const QString& cikan, QWidget* ust = nullptr);
    // Giren ve çıkan ağırlıkları (toplam 1000); ikisi de sıfırsa boş.
    static std::optional<std::pair<int, int>> agirliklar(const QString& giren,
                                                         const QString& cikan);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    std::optional<std::pair<int, int>> agirlik_;
};

// Hesap türünün simgesi: yuvarlak köşeli kare; soluk biçim daha küçük ve açık.
class TurSimgesi : public QWidget {
    Q_OBJECT
  public:
    TurSimgesi(std::optional<QString> tur, bool soluk, QWidget* ust = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    std::optional<QString> tur_;
    bool soluk_;
};

class BilgiSimgesi : public BilgiIsareti {
    Q_OBJECT
  public:
    explicit BilgiSimgesi(QWidget* ust = nullptr);
};

class OzetKarti : public QFrame {
    Q_OBJECT
  public:
    explicit OzetKarti(const std::vector<KasaHesabi>& hesaplar, QWidget* ust = nullptr);
};

class HesapKarti : public QFrame {
    Q_OBJECT
  public:
    HesapKarti(const KasaHesabi& hesap, An simdi, QWidget* ust = nullptr);
};

class HareketsizKart : public QFrame {
    Q_OBJECT
  public:
    HareketsizKart(const KasaHesabi& hesap, An simdi, QWidget* ust = nullptr);
};

class GunlukKasaEkrani : public DefterTabani {
    Q_OBJECT
  public:
    explicit GunlukKasaEkrani(QString baslik = QStringLiteral("Günlük kasa"),
                              Saat saat = gercekSaat, QWidget* ust = nullptr);

    const QString& baslik() const { return baslik_; }
    ListeGorunumu* gorunum() const { return gorunum_; }
    // Son kurulumun gösterilen hesapları: hareketliler, sonra hareketsizler.
    const std::vector<KasaHesabi>& hesaplar() const { return hesaplar_; }

  protected:
    void kur() override;

  private:
    QWidget* sayfaKur(QWidget* baglam, bool tablo, GorunumDugmesi* dugme);
    // Okunan hesaplarla (hareketliler önce) sayfa; gösterilecek her şey son sayfanınkiyle aynıysa
    // kurulmaz.
    void hesaplariKoy(An simdi, std::optional<QString> esitlemeSaati,
                      std::vector<KasaHesabi> hesaplar);
    // Hesaplar okunamadı: başlık ve okuma hatası (ileti, "Yeniden dene").
    void hataKoy(An simdi, const QString& ileti);

    QString baslik_;
    ListeGorunumu* gorunum_;
    std::vector<KasaHesabi> hesaplar_;
    std::optional<QString> esitlemeSaati_;
    std::optional<QString> hata_;  // son okumanın hatası
    An simdi_{};
    // Son kurulan sayfanın girdileri (hesaplar, eşitleme saati, gün, hata): aynısı yeniden
    // kurulmaz.
    struct Gorunum {
        std::vector<KasaHesabi> hesaplar;
        std::optional<QString> esitlemeSaati;
        QDate gun;
        std::optional<QString> hata;
        bool operator==(const Gorunum&) const = default;
    };
    std::optional<Gorunum> sonGorunum_;
};

}  // namespace lorbek
