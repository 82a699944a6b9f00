#pragma once

#include <QWidget>

namespace lorbek::masaustu_kabugu {

// Üst çubuktaki bağlantı göstergesi: 20'lik bulut simgesi (çevrimiçiyken tikli, birincil renkte;
// çevrimdışıyken üstü çizili, hata renginde), geniş yerleşimde yanında aynı renkte sözcük.
// Ekran okuyucu için tek düğüm; adı ve ipucu "Bağlantı: ..." metnidir.
class BaglantiDurumu : public QWidget {
    Q_OBJECT
  public:
    BaglantiDurumu(bool cevrimici, bool genis, QWidget* ust = nullptr);

    bool cevrimici() const { return cevrimici_; }
    // Gösterilen sözcük; dar yerleşimde boş.
    QString sozcuk() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    QColor renk() const;

    bool cevrimici_;
    bool genis_;
};

}  // namespace lorbek::masaustu_kabugu
