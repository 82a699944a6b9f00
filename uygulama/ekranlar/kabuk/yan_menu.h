#pragma once
// Geniş kabuğun yan menüsü: hedefler bölümlerine göre (özet, işlemler, listeler, kayıtlar,
// ayarlar), ardından kalan web paneli bağlantıları. Durumu yoktur; kabuk her yenilemede kurar.

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

class QVBoxLayout;

#include "ekranlar/kabuk/kabuk_hedefi.h"
#include "ekranlar/kabuk/kabuk_satiri.h"

namespace lorbek {

class KesintiServisi;
class WebBolumu;

namespace yan_menu {

// Yan menünün bir öğesi: hedefin simgesi ve etiketi ("menu-" + kimlik). Seçili öğe işaret
// çubuğu ve kalın etiketle; ekran okuyucuya etiketi ve seçili durumuyla düğme olarak görünür.
class MenuOgesi : public KabukSatiri {
    Q_OBJECT
  public:
    MenuOgesi(const KabukHedefi& hedef, bool secili, std::function<void()> dokununca,
              QWidget* ust = nullptr);
};

}  // namespace yan_menu

class YanMenu : public QWidget {
    Q_OBJECT
  public:
    struct Ayar {
        QList<KabukHedefi> hedefler;
        int secili = 0;
        std::function<void(int)> sec;
        QList<WebBaglantisi> baglantilar;  // kalan bağlantılar
        std::shared_ptr<KesintiServisi> servis;
        std::function<bool()> cevrimici;
        std::function<void(const WebBaglantisi&)> baglantiAc;
    };
    explicit YanMenu(Ayar ayar, QWidget* ust = nullptr);

    // Yazı ölçeği uygulanmış 232, 232..320 arasında.
    static int genislik(double yaziOlcegi);

    const QList<yan_menu::MenuOgesi*>& ogeler() const { return ogeler_; }
    WebBolumu* webBolumu() const { return web_; }

  private:
    void sigdir();

    QList<yan_menu::MenuOgesi*> ogeler_;
    WebBolumu* web_ = nullptr;
    KabukKaydirmasi* kaydirma_ = nullptr;
    QVBoxLayout* icerikDuzeni_ = nullptr;
};

}  // namespace lorbek
