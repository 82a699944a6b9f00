#pragma once

#include <QWidget>

class QPaintEvent;

namespace lorbek {

// Sayfanın zeminini (temanın yüzey rengi, stil sayfasındaki "sayfa" zemini) kendisi bir kez
// boyayan opak kap. Stil sayfasının zemini kabı opak yapmaz (stil, zeminli denetimin kendiliğinden
// dolmasını kapatır): kabın altındaki bütün atalar da aynı yeri kendi zeminleriyle yeniden
// boyardı. Bu kap yalnız boyanacak bölgeyi doldurur, ataları o yeri hiç boyamaz; kaydırılan
// içerikte Qt mevcut görüntüyü kaydırır, yalnız açılan şerit çizilir.
class SayfaZemini : public QWidget {
    Q_OBJECT
  public:
    explicit SayfaZemini(QWidget* ust = nullptr);

    // Kendi zeminini boyayan başka bir denetim için: `w` opak olur (her pikselini boyamalı),
    // paintEvent'i zemini bununla boyar.
    static void opakYap(QWidget* w);
    static void boya(QWidget* w, QPaintEvent* e);

  protected:
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace lorbek
