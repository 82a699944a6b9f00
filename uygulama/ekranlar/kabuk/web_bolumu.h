#pragma once
// Yan menünün ve "Daha çok" sayfasının web paneli bölümü: başlık, çevrimdışı notu ve her
// bağlantı için bir satır. Yazma hizmetini dinler; bağlantı gelip gidince satırlar değişir.

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

#include "ekranlar/kabuk/kabuk_hedefi.h"

class QLabel;

namespace lorbek {

class KabukSatiri;
class KesintiServisi;
class Yenileyici;

class WebBolumu : public QWidget {
    Q_OBJECT
  public:
    static QString cevrimdisiNotu();  // "Çevrimdışı: bağlantı gelince açılır."

    struct Ayar {
        QList<WebBaglantisi> baglantilar;
        std::shared_ptr<KesintiServisi> servis;  // boş olabilir
        std::function<bool()> cevrimici;
        std::function<void(const WebBaglantisi&)> ac;
        bool genis = false;  // yan menünün yoğun, girintili biçimi
    };
    explicit WebBolumu(Ayar ayar, QWidget* ust = nullptr);

    bool cevrimici() const;
    const QList<KabukSatiri*>& satirlar() const { return satirlar_; }

  private:
    void guncelle();

    Ayar ayar_;
    QLabel* not_;
    QList<KabukSatiri*> satirlar_;
    Yenileyici* yenileyici_;
};

}  // namespace lorbek
