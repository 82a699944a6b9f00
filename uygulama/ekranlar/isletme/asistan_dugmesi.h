#pragma once
// Firma seçicisinin sonundaki sesli asistan düğmesi: mikrofon simgesi (panel açıkken üstü
// çizili), araç ipucu "Sesli asistan"; ekran okuyucuya panelin açıklığını durum olarak bildiren
// açma-kapama düğmesi. Basınca kabuk paneli açar ya da kapatır.

#include <QToolButton>
#include <functional>

namespace lorbek {

class AsistanDugmesi : public QToolButton {
    Q_OBJECT
  public:
    AsistanDugmesi(bool acik, std::function<void()> basinca, QWidget* ust = nullptr);

    bool acik() const { return acik_; }
    // Panelin durumu değişince: simge ve ekran okuyucunun gördüğü durum.
    void setAcik(bool acik);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QIcon simge() const;

    bool acik_;
    std::function<void()> basinca_;
};

}  // namespace lorbek
