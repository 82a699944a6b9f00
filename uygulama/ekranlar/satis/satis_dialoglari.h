#pragma once
// Satış ekranının dört küçük girdisi, pencere içi diyalog olarak (gezginin katmanı, görev olarak
// beklenir): fiyatı olmayan ürüne birim fiyat (FiyatDialogu), miktar (MetinDialogu), satır ya da
// belge iskontosu (IskontoDialogu) ve kartsız satır (KartsizDialogu). Her biri girdisini tutar
// alanının kurallarıyla denetler ve satış ekranına bir sonuçla kapanır; sepeti yalnız kartsız
// satır diyaloğu değiştirir. Vazgeç, Escape ve perdeye tıklama sonuçsuz kapatır.

#include <qcoro/qcorotask.h>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "ekranlar/ortak/form_akisi.h"
#include "hesap/pos_cart_math.h"  // IskontoHaritasi

class QLabel;

namespace lorbek {

class EtiketliDugme;
class MesajSatiri;
class Secenek;
class SepetDurumu;
class TutarAlani;

// Sonunda sabit bir ek ("₺", "%" ya da hiç) gösteren sayı alanı: yalnız 0-9, "." ve "," geçer.
class SonekliAlan : public QLineEdit {
    Q_OBJECT
  public:
    explicit SonekliAlan(QString sonek = {}, QWidget* ust = nullptr);
    void setSonek(const QString& sonek);
    const QString& sonek() const { return sonek_; }

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    void kenarlariYenile();
    QString sonek_;
};

// --- Fiyat diyaloğu --------------------------------------------------------------------

// Diyaloğun geçen metne ek denetimi: sepetin sınırı (satır ya da satış tutarı programın
// okuyamayacağı kadar büyür mü); iletisi alanda gösterilir ve diyalog açık kalır.
using SinirDenetimi = std::function<std::optional<QString>(const QString&)>;

class FiyatDialoguDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    explicit FiyatDialoguDurumu(QLineEdit* kontrol, SinirDenetimi sinir = {});
    QLineEdit* kontrol() const { return kontrol_; }
    const std::optional<QString>& hata() const { return hata_; }
    // Ekle ve Enter: metin geçerliyse ve sınırdan geçerse yazıldığı gibi verilir, değilse hata
    // konur ve boş.
    std::optional<QString> tamam();

  private:
    QLineEdit* kontrol_;
    SinirDenetimi sinir_;
    std::optional<QString> hata_;
};

class FiyatDialogu : public QWidget {
    Q_OBJECT
  public:
    using Sonuc = std::shared_ptr<std::optional<QString>>;
    FiyatDialogu(const QString& urunAdi, Sonuc sonuc, SinirDenetimi sinir = {},
                 QWidget* ust = nullptr);
    FiyatDialoguDurumu* durum() const { return durum_; }

    // Diyaloğu bağlamın gezgininde açar; yazılan fiyat ya da vazgeçilince boş.
    static QCoro::Task<std::optional<QString>> ac(QWidget* baglam, QString urunAdi,
                                                  SinirDenetimi sinir = {});

  private:
    FiyatDialoguDurumu* durum_;
};

// --- Miktar (tek değer) diyaloğu ----------------------------------------------------------

class MetinDialoguDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    MetinDialoguDurumu(QLineEdit* kontrol, int ondalik, SinirDenetimi sinir = {});
    QLineEdit* kontrol() const { return kontrol_; }
    // Yalnız sınır iletisi: okunamayan, boş ya da sıfır metinde diyalog kendi iletisini
    // göstermez.
    const std::optional<QString>& hata() const { return hata_; }
    // Tamam ve Enter: kanonik ondalık (en çok `ondalik` hane) sıfırdan büyükse ya da tutar
    // kuralından (sıfır olmaz) geçerse yazıldığı gibi; değilse boş. Geçen metin programın
    // okuyabileceği bir miktar olmalı ("Miktar çok büyük.") ve sınır denetiminden geçmeli
    // (satırın ya da satışın tutarı); değilse iletisi hata olur ve boş.
    std::optional<QString> tamam();

  private:
    std::optional<QString> gecen() const;

    QLineEdit* kontrol_;
    int ondalik_;
    SinirDenetimi sinir_;
    std::optional<QString> hata_;
};

class MetinDialogu : public QWidget {
    Q_OBJECT
  public:
    struct Ayar {
        QString baslik;
        QString etiket;
        QString ilkMetin;
        int ondalik = 4;
        SinirDenetimi sinir = {};
    };
    using Sonuc = std::shared_ptr<std::optional<QString>>;
    MetinDialogu(Ayar ayar, Sonuc sonuc, QWidget* ust = nullptr);
    MetinDialoguDurumu* durum() const { return durum_; }

    static QCoro::Task<std::optional<QString>> ac(QWidget* baglam, Ayar ayar);

  private:
    MetinDialoguDurumu* durum_;
};

// --- İskonto diyaloğu ----------------------------------------------------------------------

struct IskontoSonucu {
    IskontoHaritasi harita;  // boş: iskonto kaldırılsın
};

class IskontoDialoguDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    // mevcut verilirse kip ve alan ondan dolar.
    IskontoDialoguDurumu(QLineEdit* kontrol, const IskontoHaritasi& mevcut);
    QLineEdit* kontrol() const { return kontrol_; }
    bool yuzde() const { return yuzde_; }
    void setYuzde(bool yuzde);
    const std::optional<QString>& hata() const { return hata_; }
    // Tamam ve Enter: geçerliyse yeni harita ("rate": yüzde / 100, dört ondalık; "amount").
    std::optional<IskontoSonucu> uygula();

  private:
    QLineEdit* kontrol_;
    bool yuzde_ = true;
    std::optional<QString> hata_;
};

class IskontoDialogu : public QWidget {
    Q_OBJECT
  public:
    using Sonuc = std::shared_ptr<std::optional<IskontoSonucu>>;
    IskontoDialogu(const QString& baslik, const IskontoHaritasi& mevcut, Sonuc sonuc,
                   QWidget* ust = nullptr);
    IskontoDialoguDurumu* durum() const { return durum_; }

    static QCoro::Task<std::optional<IskontoSonucu>> ac(QWidget* baglam, QString baslik,
                                                        IskontoHaritasi mevcut);

  private:
    void guncelle();

    IskontoDialoguDurumu* durum_;
    Secenek* yuzde_;
    Secenek* tutar_;
    QWidget* alanKutusu_;
    QLabel* alanEtiketi_;
    SonekliAlan* alan_;
    MesajSatiri* hata_;
};

// --- Kartsız satır diyaloğu -------------------------------------------------------------------

// Formların kuralıyla: boş ya da uzun açıklamanın ve okunamayan fiyatın iletisi kendi alanının
// yanında (FormAkisi), alan dolunca kalkar; KDV oranı her zaman seçilidir. Alanları geçen satırı
// sepet yine reddederse (hesap hatası) iletisi genel satırdadır (hata).
class KartsizDialoguDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    static const QString kVarsayilanKdv;  // "0.20"
    static constexpr int kEnCokAciklama = 255;
    static inline const QString kAlanAciklama = QStringLiteral("aciklama");
    static inline const QString kAlanFiyat = QStringLiteral("fiyat");
    static const QString kAciklamaGirin;

    KartsizDialoguDurumu(QLineEdit* aciklama, QLineEdit* fiyat, std::shared_ptr<SepetDurumu> sepet,
                         QWidget* ekran = nullptr);
    QLineEdit* aciklama() const { return aciklama_; }
    QLineEdit* fiyat() const { return fiyat_; }
    const QString& kdv() const { return kdv_; }
    void setKdv(const QString& kdv);
    const std::optional<QString>& hata() const { return hata_; }
    FormAkisi* akis() const { return akis_; }
    // Ekle: alanlar denetlenir (ilk eksiğin iletisi alanının yanında), sonra sepete kartsız satır;
    // eklendiyse true, sepet reddederse iletisi genel hata olur.
    bool ekle();

  private:
    QLineEdit* aciklama_;
    QLineEdit* fiyat_;
    std::shared_ptr<SepetDurumu> sepet_;
    QString kdv_ = kVarsayilanKdv;
    std::optional<QString> hata_;
    FormAkisi* akis_;
};

class KartsizDialogu : public QWidget {
    Q_OBJECT
  public:
    using Sonuc = std::shared_ptr<bool>;
    KartsizDialogu(std::shared_ptr<SepetDurumu> sepet, Sonuc sonuc, QWidget* ust = nullptr);
    KartsizDialoguDurumu* durum() const { return durum_; }

    // Satır eklendiyse true.
    static QCoro::Task<bool> ac(QWidget* baglam, std::shared_ptr<SepetDurumu> sepet);

  private:
    KartsizDialoguDurumu* durum_;
};

}  // namespace lorbek
