#pragma once

#include "arayuz/canli_etiket.h"

namespace lorbek {

// Ekranın ileti satırı: metin ve hata bayrağı yerinde canlı bölge olarak gösterilir (hata
// renginde), aynı metin duyur ile duyurulur. Boş metin satırı temizler, duyurmaz.
class MesajSatiri : public CanliEtiket {
    Q_OBJECT
  public:
    explicit MesajSatiri(const QString& anahtar = {}, QWidget* ust = nullptr);
    void bildir(const QString& metin, bool hata = false);
};

}  // namespace lorbek
