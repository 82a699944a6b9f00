#pragma once
// Dar kabuğun alt çubuğu: ilk dört hedef ve gerekirse "Daha çok"; "Daha çok" alttan bir sayfa
// açar (çubuğa sığmayanlar, beşinciden başlayan ve özet kısayolu olmayan hedefler ve kalan web
// paneli bağlantıları).
// Hedefler ortak gezinme sekmeleridir (seçili olan dolu hapla ve kalın etiketle ayrılır).
// Sekmeler eşit geniştir. Büyük yazıda etiket kısaltılmaz: bütün etiketler tek satıra sığmazsa
// çubuk daha az hedef gösterir, kalanlar "Daha çok" sayfasının başına geçer (çubuk yükselmez;
// dar ve alçak pencerede asistan paneliyle yer paylaşır).
// Durumu yoktur (gösterilen sayı genişlikten ve yazıdan çıkar); kabuk her yenilemede kurar.
// Dikey biçimde (alçak pencerede, yan menü sığmayınca) aynı sekmeler ekranın solunda alt alta
// durur: çubuk ekranın boyundan yer almaz; çubuğun genişliği en uzun etiketi kısaltmadan alır,
// gösterilen hedef sayısı yükseklikten çıkar.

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
        bool dikey = false;
    };
    explicit AltCubuk(Ayar ayar, QWidget* ust = nullptr);

    // "Daha çok" var mı: çubukta gösterilenden çok hedef ya da kalan bağlantı.
    bool dahaCokVar() const { return dahaCokGerekir(gosterilen_); }
    // Çubukta doğrudan gösterilen hedef sayısı: en çok dört, etiketler sığdıkça.
    int gosterilen() const { return gosterilen_; }
    // Gösterilen sekmeler sırayla ("Daha çok" varsa sonda).
    const QList<GezinmeSekmesi*>& dugmeler() const { return dugmeler_; }
    // Bu genişlikte kaç hedef gösterilir: etiketleri (ve "Daha çok"u) kısalmadan sığdıran en
    // büyük sayı, en az bir; genişlik yoksa dört.
    int sigan(int genislik) const;
    bool dikey() const { return ayar_.dikey; }
    // Dikey çubukta sekmelerin genişliği: etiketlerin hiçbiri kısalmaz.
    int dikeyGenislik() const;

    // "Daha çok" sayfasını açar ve seçileni yapar: hedef seçilir, bağlantı sayfa kapandıktan
    // sonra açılır; kapatmak hiçbir şey yapmaz.
    QCoro::Task<> dahaCokAc();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    QWidget* sayfaKur();
    bool dahaCokGerekir(int gosterilen) const;
    // Genişliğe göre gösterilecek sekmeleri ve "Daha çok"un vurgusunu yeniden seçer.
    void yerlestir();

    Ayar ayar_;
    QList<GezinmeSekmesi*> hedefDugmeleri_;  // ilk dört hedef
    GezinmeSekmesi* dahaCok_ = nullptr;
    QList<GezinmeSekmesi*> dugmeler_;
    int gosterilen_ = 0;
};

}  // namespace lorbek
