#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

class QPushButton;

namespace lorbek {

// Web alanının tamamını kaplayan hata katmanı: başlık, canlı bölge olarak metin ve "Yeniden
// dene" (odakta), verilirse "Tarayıcıda aç", "Uygulama ekranlarına geç" düğmeleri; dar alanda
// düğmeler alt satırlara kayar. Durum tutmaz.
class HataKatmani : public QWidget {
    Q_OBJECT
  public:
    HataKatmani(const QString& metin, std::function<void()> yenidenDene,
                std::function<void()> tarayicidaAc, std::function<void()> uygulamayaGec,
                QWidget* ust = nullptr);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QPushButton* tarayiciDugmesi_ = nullptr;
    QColor simgeRengi_;
};

}  // namespace lorbek
