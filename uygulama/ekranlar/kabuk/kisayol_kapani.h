#pragma once
// Uygulamanın kısayol tuşları (F2, F3, F4 ve asistanın Ctrl+Shift+Space'i) hiçbir kısayol
// almadığında da odaktaki denetime tuş olarak inmez. Kısayol kapalıyken (tercih, asistan ayarı),
// hedefi ekranda yokken ya da kabuğun üstünde bir sayfa (ödeme) dururken tuş Qt'de odaktaki
// denetime düşer: düğme Ctrl+Shift+Space'i değiştiricisine bakmadan "boşluk" sayıp basılır
// ("Satışı tamamla", "Gideri kaydet"), birleşik kutu F4'te açılır. Kapan böyle bir tuşu pencerede
// tüketir; etkin bir kısayolun aldığı tuş kapana hiç gelmez. Sayfaların kendi tuşları (F9, F5,
// Escape) denetimlerin kullanmadığı tuşlardır, sayfaya yayılarak ulaşır; kapan onlara karışmaz.

#include <QObject>

class QKeyEvent;

namespace lorbek {

class KisayolKapani : public QObject {
    Q_OBJECT
  public:
    // Uygulamaya bir kez kurulur (sonraki çağrılar bir şey yapmaz); süreç boyunca kalır.
    static void kur();
    // Tuş (değiştiricileriyle) uygulamanın kısayollarından biri mi.
    static bool uygulamaKisayoluMu(const QKeyEvent* olay);

  protected:
    bool eventFilter(QObject* alici, QEvent* olay) override;

  private:
    using QObject::QObject;
};

}  // namespace lorbek
