#pragma once

#include <QFrame>
#include <functional>

namespace lorbek {
class CanliEtiket;
}

namespace lorbek::masaustu_kabugu {

// Üst çubuğun altındaki bilgi bandı: bilgi simgesi, canlı bölge olarak metin, verilirse "Web
// paneline dön" ve kapatma düğmeleri. Durum tutmaz.
class Bant : public QFrame {
    Q_OBJECT
  public:
    Bant(const QString& metin, std::function<void()> donus, std::function<void()> kapat,
         QWidget* ust = nullptr);

    CanliEtiket* metinEtiketi() const { return metin_; }

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    CanliEtiket* metin_;
};

}  // namespace lorbek::masaustu_kabugu
