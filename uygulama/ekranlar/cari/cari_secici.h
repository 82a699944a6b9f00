#pragma once
// Cari seçici: ödeme, tahsilat, gider ve satış formlarının bir cari seçtiği parça. Yerel veride
// ada, vergi numarasına ya da telefona göre arar, sesli komutun tek bir cariye indiremediği
// adayları sunar ve hızlı cari formuyla yeni bir cari ekler. Seçim CariSecimi olarak taşınır.
//
// Arama her düzenlemede açık şirketin okuma modeline eşzamanlı gider (kurulum kapsamından); hiçbir
// şey saklanmaz. Seçici hata göstermez: isabet yoksa "Cari bulunamadı", okunamayan saklı değer
// satırsız bir sonuçtur ve seçici kullanılabilir kalır.

#include <qcoro/qcorotask.h>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "altyapi/gozlenebilir.h"
#include "kesinti/cari_ozeti.h"
#include "kesinti/cari_secimi.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace lorbek {

class EtiketliDugme;
class Yenileyici;

namespace cari_secici {

// Seçicinin bir satırı (en az 48 yüksek): ad, bekleyen caride "Bekliyor", bakiye biliniyorsa
// "Bakiye 1.250,00 ₺". Tek erişilebilirlik düğümü, bir düğme; tıklama, Enter ve Boşluk seçer.
class CariSatiri : public QPushButton {
    Q_OBJECT
  public:
    CariSatiri(CariOzeti cari, std::function<void()> basinca, QWidget* ust = nullptr);
    const CariOzeti& cari() const { return cari_; }
    // "Ahmet, Bekliyor, Bakiye 1.250,00 ₺, cariyi seç".
    static QString sesliEtiket(const CariOzeti& cari);

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    CariOzeti cari_;
    std::function<void()> basinca_;
};

}  // namespace cari_secici

// Hızlı cari formunu açan iş (taslaksız); eklenen cari ya da form kaydetmeden kapanırsa boş.
using HizliCariAcici = std::function<QCoro::Task<std::optional<CariSecimi>>(QWidget* baglam)>;

// Seçicinin durumu: arama metni, seçim ve sonuçlar.
class CariSeciciDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    static constexpr int kSinir = 8;

    CariSeciciDurumu(QWidget* secici, std::optional<CariSecimi> secim, HizliCariAcici hizliCariAc,
                     std::function<void(const std::optional<CariSecimi>&)> degisince);

    const QString& arama() const { return arama_; }
    const std::optional<CariSecimi>& secim() const { return secim_; }
    const std::vector<CariOzeti>& sonuclar() const { return sonuclar_; }

    // Düzenlemeden sonraki arama metni: kırpılmış metin boşsa sonuç yok; değilse açık şirketin
    // okuma modelinde en çok 8 cari (bekleyen hızlı cariler hep önce ve hepsi).
    void ara(const QString& metin);
    // Seçim bu olur (ya da kalkar), sonuçlar ve arama metni temizlenir, sonra degisince.
    void sec(const std::optional<CariSecimi>& secim);
    // "Yeni cari": hızlı cari formu taslaksız açılır; eklenen cari seçici hâlâ ekrandaysa seçilir.
    QCoro::Task<> yeni();
    // Form açıkken (ikinci basış yeni form açmaz).
    bool formAcik() const { return formAcik_; }
    // Son seçim yeni cari formundan mı geldi (bir kez okunur).
    bool yeniEklendiAl();

  private:
    QWidget* secici_;
    std::optional<CariSecimi> secim_;
    HizliCariAcici hizliCariAc_;
    std::function<void(const std::optional<CariSecimi>&)> degisince_;
    QString arama_;
    std::vector<CariOzeti> sonuclar_;
    bool formAcik_ = false;
    bool yeniEklendi_ = false;
};

class CariSecici : public QWidget {
    Q_OBJECT
  public:
    struct Ayar {
        HizliCariAcici hizliCariAc;  // ekranlar hizliCariFormuAc'ı verir
        std::function<void(const std::optional<CariSecimi>&)> degisince;
        std::optional<CariSecimi> secim;  // başlangıç seçimi
        QString baslik;
        std::vector<CariOzeti> adaylar;  // sesli komutun eşit eşleştiği cariler
    };
    static const QString kAramaEtiketi;

    explicit CariSecici(Ayar ayar, QWidget* ust = nullptr);

    CariSeciciDurumu* durum() const { return durum_; }
    // Ekran yeniden kurulurken değişebilenler (başlangıç seçimi sonradan değişmez).
    void setBaslik(const QString& baslik);
    void setAdaylar(std::vector<CariOzeti> adaylar);
    QLineEdit* aramaAlani() const { return arama_; }

  protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

  private:
    void kur();
    QWidget* satir(const CariOzeti& c);
    // Aramada Enter: tek eşleşme seçilir, birden çoğunda ilk satıra geçilir; boş arama formun
    // Enter'ıdır (false).
    bool aramadaEnter();

    CariSeciciDurumu* durum_;
    std::vector<CariOzeti> adaylar_;
    QLabel* baslik_;
    QWidget* aramaKutusu_;
    QLineEdit* arama_;
    QWidget* liste_;
    QVBoxLayout* listeDuzeni_;
    QLabel* secilen_;
    EtiketliDugme* yeni_;
    EtiketliDugme* degistir_;
    Yenileyici* yenileyici_;
    bool secimVardi_ = false;
};

}  // namespace lorbek
