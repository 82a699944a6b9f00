#pragma once
// Ayarların güvenlik ve cihaz kullanıcısı diyalogları: PIN değiştirme (cihaz PIN'i ve
// paylaşımlı cihazdaki kullanıcı PIN'i), cihazı paylaşımlı yapma, çıkarılacak kullanıcının
// seçimi ve "Vazgeç"/"Çıkar" onayları (cihazın hesaptan çıkarılması dahil). Hepsi kök gezginin
// diyaloglarıdır ve görev olarak beklenir.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "kullanicilar/kullanici_kasasi.h"

class QLineEdit;

namespace lorbek {

class CanliEtiket;
class EtiketliDugme;

// "Vazgeç" (çerçeveli, odakta, false) ve "Çıkar" (dolu, true) düğmeli onay; metin verilirse
// kendi içinde kayar. Kapatılırsa ya da gezgin yoksa false.
QCoro::Task<bool> cikarOnayi(QWidget* baglam, QString ad, QString baslik,
                             std::optional<QString> metin);

// Cihazın bu hesaptan çıkarılması sorusu.
class CikarDiyalogu {
  public:
    static inline const QString kBaslik = QStringLiteral("Cihaz bu hesaptan çıkarılsın mı?");
    static inline const QString kMetin = QStringLiteral(
        "Bu hesabın bu cihazdaki tüm firma verileri ve eşlemesi silinir; geri alınamaz. "
        "Gönderilmemiş kayıt yok. Bu cihazdaki öbür hesaplarınız ve cihazın PIN'i olduğu gibi "
        "kalır (son hesap çıkarılınca PIN de silinir). Cihazı web panelinde Cihazlar sayfasından "
        "da kaldırın.");
    static QCoro::Task<bool> ac(QWidget* baglam);
};

class PinDegistirDiyaloguDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    // Mevcut ve yeni PIN'le değişikliği yapar: boş başarı, metin gösterilecek hata.
    using KaydetIslemi = std::function<QCoro::Task<std::optional<QString>>(QString, QString)>;
    struct Ayar {
        std::function<bool(const QString&)> gecerliMi;
        QString gecersizMesaji;
        KaydetIslemi kaydetIslemi;
    };

    // Hatanın ait olduğu alan: diyalog odağı ona verir (büyük yazıda da görünür kaydırılır).
    enum class Alan { yok, mevcut, yeni, tekrar };

    PinDegistirDiyaloguDurumu(QWidget* diyalog, Ayar ayar);

    // Alanların metinleri (diyalog alanları yazdıkça günceller).
    QString mevcut, yeni, tekrar;
    const std::optional<QString>& mesaj() const { return mesaj_; }
    Alan hataliAlan() const { return hataliAlan_; }
    bool mesgul() const { return mesgul_; }

    QCoro::Task<> kaydet();
    void hataYaz(const QString& metin, Alan alan = Alan::yok);

    // İki diyaloğun PIN alanı: yalnız rakam, "•" ile maskeli, en çok 6 karakter, tek satır;
    // `ilk` diyalog açılınca odağı alır. Etiketli satır döner, alan `alan`a yazılır.
    static QWidget* alan(QLineEdit*& alan, const QString& etiket, const QString& anahtar,
                         bool ilk = false);

  signals:
    void mevcutTemizlensin();

  private:
    QPointer<QWidget> diyalog_;
    Ayar ayar_;
    std::optional<QString> mesaj_;
    Alan hataliAlan_ = Alan::yok;
    bool mesgul_ = false;
};

class PinDegistirDiyalogu : public QWidget {
    Q_OBJECT
  public:
    explicit PinDegistirDiyalogu(PinDegistirDiyaloguDurumu::Ayar ayar, QWidget* ust = nullptr);
    PinDegistirDiyaloguDurumu* durum() const { return durum_; }

    // Açar ve bekler: başarıyla kapanınca true.
    static QCoro::Task<bool> ac(QWidget* baglam, PinDegistirDiyaloguDurumu::Ayar ayar);

  private:
    void guncelle();

    PinDegistirDiyaloguDurumu* durum_;
    QLineEdit* mevcut_;
    QLineEdit* yeni_ = nullptr;
    QLineEdit* tekrar_ = nullptr;
    CanliEtiket* hata_;
    EtiketliDugme* kaydet_;
};

class PaylasimliYapDiyaloguDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    explicit PaylasimliYapDiyaloguDurumu(QWidget* diyalog);

    QString pin, tekrar;
    const std::optional<QString>& mesaj() const { return mesaj_; }
    // Hata PIN'de mi (değilse tekrarında).
    bool pinHatali() const { return pinHatali_; }
    // Geçerliyse diyalog PIN'le kapanır; değilse ileti gösterilir ve duyurulur.
    void tamam();

  private:
    QPointer<QWidget> diyalog_;
    std::optional<QString> mesaj_;
    bool pinHatali_ = false;
};

class PaylasimliYapDiyalogu : public QWidget {
    Q_OBJECT
  public:
    static inline const QString kMetin = QStringLiteral(
        "Cihazı birden çok kişi kendi PIN'iyle kullanır; her kayıt yazanın adıyla gider. Siz ilk "
        "kullanıcı olursunuz ve 6 rakamlı yeni bir PIN belirlersiniz. Parmak izi ve yüz tanıma "
        "kapanır. İnternet bağlantısı gerekir.");

    explicit PaylasimliYapDiyalogu(QWidget* ust = nullptr);
    PaylasimliYapDiyaloguDurumu* durum() const { return durum_; }

    // Açar ve bekler: seçilen PIN ya da vazgeçilince boş.
    static QCoro::Task<std::optional<QString>> ac(QWidget* baglam);

  private:
    PaylasimliYapDiyaloguDurumu* durum_;
    CanliEtiket* hata_;
    QLineEdit* pin_ = nullptr;
    QLineEdit* tekrar_ = nullptr;
};

class KullaniciSecDiyalogu : public QWidget {
    Q_OBJECT
  public:
    explicit KullaniciSecDiyalogu(QList<KasaKaydi> adaylar, QWidget* ust = nullptr);
    const QList<KasaKaydi>& adaylar() const { return adaylar_; }

    // Açar ve bekler: seçilen kullanıcı ya da vazgeçilince boş.
    static QCoro::Task<std::optional<KasaKaydi>> ac(QWidget* baglam, QList<KasaKaydi> adaylar);

  private:
    QList<KasaKaydi> adaylar_;
};

}  // namespace lorbek
