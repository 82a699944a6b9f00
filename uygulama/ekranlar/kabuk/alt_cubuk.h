#pragma once
// Dar kabuğun alt çubuğu: ilk dört hedef ve gerekirse "Daha çok"; "Daha çok" alttan bir sayfa
// açar (beşinciden başlayan, özet kısayolu olmayan hedefler ve kalan web paneli bağlantıları).
// Hedefler ortak gezinme sekmeleridir (seçili olan dolu hapla ve kalın etiketle ayrılır).
// Durumu yoktur; kabuk her yenilemede kurar.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>

#include "ekranlar/kabuk/kabuk_hedefi.h"
#include "ekranlar/ortak/gezinme_sekmesi.h"

namespace lorbek {

class KesintiServisi;

class AltCubuk : public QWidget {
    Q_OBJECT
  public:
    struct Ayar {
        QList<KabukHedefi> hedefler;
        int secili = 0;
        std::function<void(int)> sec;
        QList<WebBaglantisi> baglantilar;  // kalan bağlantılar
        QSet<QString> kisayolKimlikleri;   // özet kısayollarının kimlikleri
        std::shared_ptr<KesintiServisi> servis;
        std::function<bool()> cevrimici;
        std::function<void(const WebBaglantisi&)> baglantiAc;
    };
    explicit AltCubuk(Ayar ayar, QWidget* ust = nullptr);

    // "Daha çok" var mı: dörtten çok hedef ya da kalan bağlantı.
    bool dahaCokVar() const;
    const QList<GezinmeSekmesi*>& dugmeler() const { return dugmeler_; }

    // "Daha çok" sayfasını açar ve seçileni yapar: hedef seçilir, bağlantı sayfa kapandıktan
    // sonra açılır; kapatmak hiçbir şey yapmaz.
    QCoro::Task<> dahaCokAc();

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QWidget* sayfaKur();

    Ayar ayar_;
    QList<GezinmeSekmesi*> dugmeler_;
};

}  // namespace lorbek
