#pragma once
// Dar kabuğun alt çubuğu: ilk dört hedef ve gerekirse "Daha çok"; "Daha çok" alttan bir sayfa
// açar (beşinciden başlayan, özet kısayolu olmayan hedefler ve kalan web paneli bağlantıları).
// Durumu yoktur; kabuk her yenilemede kurar.

#include <qcoro/qcorotask.h>
#include <QAbstractButton>
#include <QList>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>

#include "ekranlar/kabuk/kabuk_hedefi.h"

namespace lorbek {

class KesintiServisi;

// Çubuğun bir hedefi: simge, altında etiket; seçili olan birincil renkte, simgesinin arkasında
// hap biçimli zeminle. Dar pencerede ve büyük yazıda etiket sığmazsa üç noktayla kısalır (ekran
// okuyucu tam adı okur); en dar 48.
class CubukDugmesi : public QAbstractButton {
    Q_OBJECT
  public:
    CubukDugmesi(KabukSimgesi simge, const QString& etiket, bool secili, QWidget* ust = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    KabukSimgesi simge_;
};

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
    const QList<CubukDugmesi*>& dugmeler() const { return dugmeler_; }

    // "Daha çok" sayfasını açar ve seçileni yapar: hedef seçilir, bağlantı sayfa kapandıktan
    // sonra açılır; kapatmak hiçbir şey yapmaz.
    QCoro::Task<> dahaCokAc();

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QWidget* sayfaKur();

    Ayar ayar_;
    QList<CubukDugmesi*> dugmeler_;
};

}  // namespace lorbek
