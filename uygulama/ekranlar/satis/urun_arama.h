#pragma once
// Satış ekranının ürün arama alanı: kasiyer ürün adını yazar ya da okuyucudan (veya klavyeden)
// bir barkod gelir, ardından Enter. Yazdıkça alanın altında en çok sekiz eşleşme listelenir;
// Enter'da hemen karar verilir: tam barkod ya da tek eşleşme satış ekranına verilir, birden çok
// eşleşme tıklanmak üzere listede kalır, eşleşme yoksa bildirilir. Arama yalnız okuma modelini
// okur, sepete dokunmaz. Her aramadan sonra odak alanda kalır: okuyucu hemen yeniden kullanılır.

#include <QAbstractButton>
#include <QWidget>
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

class UrunAramaDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    static constexpr int kSinir = 8;

    // kontrol: aramanın metin alanı (metni ve odağı). Durum onun çocuğu olur.
    UrunAramaDurumu(QLineEdit* kontrol, OkumaIslevi okuma,
                    std::function<void(const UrunSecimi&)> onSecildi,
                    std::function<void(const QString&)> bulunamadi);

    QLineEdit* kontrol() const { return kontrol_; }
    const std::vector<UrunOzeti>& sonuclar() const { return sonuclar_; }
    std::shared_ptr<KesintiOkuma> okuma() const;

    // Metin değişti: sonuçlar şimdiki metnin eşleşmeleri olur.
    void degisti();
    // Enter: barkod, tek eşleşme, hiç eşleşme ya da liste.
    void gonder();
    // Listeden seçim.
    void sec(const UrunOzeti& urun);

  private:
    std::vector<UrunOzeti> ara(const QString& metin);
    void sonuclariKoy(std::vector<UrunOzeti> sonuclar);

    QLineEdit* kontrol_;
    OkumaIslevi okuma_;
    std::function<void(const UrunSecimi&)> onSecildi_;
    std::function<void(const QString&)> bulunamadi_;
    std::vector<UrunOzeti> sonuclar_;
};

namespace urun_arama {

// Bir eşleşme satırı: ürünün adı ve sonunda kalın fiyatı (kart fiyatı: birimsiz, listesiz) ya da
// "Fiyat yok, elle girilecek". Erişilebilirlik için tek düğme, en az 48 yüksekliğinde.
class UrunSatiri : public QAbstractButton {
    Q_OBJECT
  public:
    UrunSatiri(const UrunOzeti& urun, KesintiOkuma* okuma, std::function<void()> dokunuldu,
               QWidget* ust = nullptr);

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
