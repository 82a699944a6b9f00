#pragma once
// Satış ekranının ürün arama alanı: kasiyer ürün adını yazar ya da okuyucudan (veya klavyeden)
// bir barkod gelir, ardından Enter. Yazdıkça alanın altında en çok sekiz eşleşme listelenir;
// Enter'da hemen karar verilir: tam barkod ya da tek eşleşme satış ekranına verilir, birden çok
// eşleşme tıklanmak üzere listede kalır, eşleşme yoksa bildirilir. Arama yalnız okuma modelini
// okur, sepete dokunmaz. Her aramadan sonra odak alanda kalır: okuyucu hemen yeniden kullanılır.

#include <qcoro/qcorotask.h>
#include <QAbstractButton>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "altyapi/gozlenebilir.h"
#include "kesinti/urun_ozeti.h"

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace lorbek {

class CanliEtiket;
class GorevGrubu;
class KesintiOkuma;

// Aramanın satış ekranına verdiği seçim: birim yalnız ürün bir ek biriminin barkoduyla
// bulunduysa.
struct UrunSecimi {
    UrunOzeti urun;
    std::optional<QString> birim;
};

// Okuma modeli her kullanımda istenir (satış ekranı kurulum kapsamından verir); yoksa boş.
using OkumaIslevi = std::function<std::shared_ptr<KesintiOkuma>()>;

// "Fiyat yok, elle girilecek".
extern const QString kFiyatYokElle;
extern const QString kUrunBulunamadi;  // "Ürün bulunamadı"

// Bir aramanın sonucu: eşleşmeler ve satırlarının kart fiyatları (brüt, birimsiz ve listesiz;
// çözülmezse yok), aynı sırayla.
struct UrunAramaSonucu {
    std::vector<UrunOzeti> urunler;
    std::vector<std::optional<QString>> fiyatlar;
};

// Aramanın işini bir iş parçacığında yürütüp sonucunu veren iş (testlerde sonucun ne zaman
// geleceği denetlenir).
using AramaCalistirici =
    std::function<QCoro::Task<UrunAramaSonucu>(std::function<UrunAramaSonucu()>)>;

// Yazdıkça arama. Maliyeti ürün sayısıyla büyüyen arama (adların sırayla yürünmesi: kısa anahtar
// ya da kullanılamayan ad indeksi) GUI iş parçacığında değil, bir iş parçacığında yürür; öbürü
// (indeksli ad araması, barkod) hemen. En yeni tuş kazanır: yeni bir arama istenince yürüyen
// eskisi kesilir, sırada bekleyen bırakılır ve eski bir aramanın sonucu yeninin sonucunun üstüne
// hiç yazılmaz. Bir anda yalnız bir arama yürür; o sürerken gelen tuşların yalnız en yenisi sıraya
// girer.
class UrunAramaDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    static constexpr int kSinir = 8;

    // kontrol: aramanın metin alanı (metni ve odağı). Durum onun çocuğu olur. calistirici
    // verilmezse iş havuzdaki bir iş parçacığında yürür.
    UrunAramaDurumu(QLineEdit* kontrol, OkumaIslevi okuma,
                    std::function<void(const UrunSecimi&)> onSecildi,
                    std::function<void(const QString&)> bulunamadi,
                    AramaCalistirici calistirici = {});
    ~UrunAramaDurumu() override;

    QLineEdit* kontrol() const { return kontrol_; }
    const std::vector<UrunOzeti>& sonuclar() const { return sonuc_.urunler; }
    // Sonuçların kart fiyatları, sonuclar() ile aynı sırada.
    const std::vector<std::optional<QString>>& fiyatlar() const { return sonuc_.fiyatlar; }
    std::shared_ptr<KesintiOkuma> okuma() const;

    // Metin değişti: sonuçlar şimdiki metnin eşleşmeleri olur (yürüyen aramada sonuç gelince).
    void degisti();
    // Enter: barkod, tek eşleşme, hiç eşleşme ya da liste (yürüyen aramada sonuç gelince).
    void gonder();
    // Listeden seçim.
    void sec(const UrunOzeti& urun);
    // Sonucu henüz gelmemiş bir arama var mı.
    bool ariyor() const { return calisiyor_ || bekleyen_.has_value(); }
    // Yürüyen ve sıradaki aramalar bitene dek.
    QCoro::Task<> sessizlik() const;

  private:
    struct Istek {
        QString metin;
        std::uint64_t nesil = 0;
        bool gonderim = false;  // Enter'ın araması: sonucu seçime gider
    };
    // Yeni arama (ya da Enter, seçim): önceki aramaların sonuçları artık eskidir.
    void yeniNesil();
    // GUI iş parçacığında arama ve satırların fiyatları.
    UrunAramaSonucu hemenAra(KesintiOkuma& okuma, const QString& metin);
    void siradakiniBaslat();
    QCoro::Task<> arkadaAra(Istek istek, std::shared_ptr<KesintiOkuma> okuma, QString gun);
    // Enter'ın eşleşmelerine göre: tek eşleşme seçilir, hiç yoksa bulunamadı, çoksa liste.
    void karar(const QString& metin, UrunAramaSonucu eslesenler);
    void sonuclariKoy(UrunAramaSonucu sonuc);

    QLineEdit* kontrol_;
    OkumaIslevi okuma_;
    std::function<void(const UrunSecimi&)> onSecildi_;
    std::function<void(const QString&)> bulunamadi_;
    AramaCalistirici calistirici_;
    UrunAramaSonucu sonuc_;
    // Son istenen aramanın nesli; iş parçacığı kendi neslinin eskidiğini buradan görür.
    std::uint64_t nesil_ = 0;
    std::shared_ptr<std::atomic<std::uint64_t>> enYeni_;
    bool calisiyor_ = false;
    std::optional<Istek> bekleyen_;
    std::unique_ptr<GorevGrubu> gorevler_;
};

namespace urun_arama {

// Bir eşleşme satırı: ürünün adı ve sonunda kalın fiyatı (kart fiyatı: birimsiz, listesiz) ya da
// "Fiyat yok, elle girilecek". Erişilebilirlik için tek düğme, en az 48 yüksekliğinde.
class UrunSatiri : public QAbstractButton {
    Q_OBJECT
  public:
    // fiyat: kart fiyatı (brüt); yoksa "Fiyat yok, elle girilecek".
    UrunSatiri(const UrunOzeti& urun, const std::optional<QString>& fiyat,
               std::function<void()> dokunuldu, QWidget* ust = nullptr);

    const UrunOzeti& urun() const { return urun_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    UrunOzeti urun_;
    QLabel* ad_;
    QLabel* fiyat_;
};

}  // namespace urun_arama

// Arama sütunu: "Ürün adı ya da barkod" alanı (kimlik "urun-arama", önde arama simgesi, ekran
// açılınca odakta) ve sonuçlar varsa altında içeriği kadar, en çok 280 yüksekliğinde kayan liste;
// yazılan metne uyan ürün yoksa listenin yerinde "Ürün bulunamadı" (kimlik "urun-arama-yok").
class UrunArama : public QWidget {
    Q_OBJECT
  public:
    UrunArama(OkumaIslevi okuma, std::function<void(const UrunSecimi&)> onSecildi,
              std::function<void(const QString&)> bulunamadi, QWidget* ust = nullptr);

    UrunAramaDurumu* durum() const { return durum_; }
    QLineEdit* alan() const { return alan_; }
    QList<urun_arama::UrunSatiri*> satirlar() const;

  private:
    void listeyiKur();

    QLineEdit* alan_;
    UrunAramaDurumu* durum_;
    CanliEtiket* bulunamadi_;  // yazılan metne uyan ürün yoksa "Ürün bulunamadı"
    QScrollArea* liste_;
    QWidget* listeIci_;
    QVBoxLayout* listeDuzeni_;
};

}  // namespace lorbek
