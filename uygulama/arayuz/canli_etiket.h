#pragma once

#include <QLabel>

namespace lorbek {

// Canlı bölge: metni değişince ekran okuyucuya bildirilen etiket (ad = metin). Boşken gizlidir.
// Hata biçimi stil sayfasının "hata" özelliğiyle hata rengindedir. Yeni bir metin gelince etiket
// kaydırılan bir sayfadaysa görünür yere kaydırılır (büyük yazıda iletinin ekranın altında
// kalmaması için).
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

// Widget'ı içinde durduğu kaydırma alanlarında (iç içe olanlar dahil) görünür yere kaydırır.
// Yerleşim bu turda değişmiş olabilir: bir sonraki turda, düzen uygulandıktan sonra kaydırılır.
void gorunurYereKaydir(QWidget* w);

}  // namespace lorbek
