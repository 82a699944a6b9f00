#pragma once

#include <QLabel>

namespace lorbek {

// Canlı bölge: metni değişince ekran okuyucuya bildirilen etiket (ad = metin). Boşken gizlidir.
// Hata biçimi stil sayfasının "hata" özelliğiyle hata rengindedir.
class CanliEtiket : public QLabel {
    Q_OBJECT
  public:
    explicit CanliEtiket(QWidget* ust = nullptr);

    // Metin ya da hata bayrağı değiştiyse erişilebilirlik güncellemesi gönderilir.
    void goster(const QString& metin, bool hata = false);
    void temizle() { goster(QString()); }
    bool hata() const { return hata_; }

  private:
    bool hata_ = false;
};

}  // namespace lorbek
