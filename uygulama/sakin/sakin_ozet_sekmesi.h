#pragma once
// Sakin kabuğunun ilk sekmesi ("Özet"): seçili sitenin özeti. Toplam bakiye ve (site hareketleri
// gösteriyorsa) vadesi geçen, toplam ödenen, son ödeme, son hareketler ve vadesi yaklaşanlar;
// sitenin yıllık gelir-gideri, okunmamış duyuru sayısı ve sakinin her bölümü için bir kart. Özet
// oturumdan gelir; hizmete ulaşılamazsa oturum son saklanan özeti verir.

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "sakin/sakin_hareket_suzgeci.h"
#include "sakin/sakin_kart.h"
#include "sakin/sakin_oturumu.h"
#include "sakin/sakin_verisi.h"

namespace lorbek {

class SakinListe;

// "Çevrimdışı. Bu bilgiyi görmek için internet gerekli."
QString sakinCevrimdisiMetni();

// Özet sekmesinin durumu.
class SakinOzetSekmesiDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    using Yuklendi = std::function<void(const SakinOzet&)>;

    SakinOzetSekmesiDurumu(QWidget* ekran, SakinOturumu* oturum, SakinFirma firma,
                           Yuklendi yuklendi);

    const std::optional<SakinOzet>& ozet() const { return ozet_; }
    bool yukleniyor() const { return yukleniyor_; }
    const std::optional<QString>& hata() const { return hata_; }

    // Özeti yükler; `duyurulsun` ise özet gelince "Bilgiler yenilendi." duyurulur (çevrimdışı
    // kopyada da).
    QCoro::Task<> yukle(bool duyurulsun = false);

  private:
    QPointer<QWidget> ekran_;
    QPointer<SakinOturumu> oturum_;
    SakinFirma firma_;
    Yuklendi yuklendi_;
    std::optional<SakinOzet> ozet_;
    bool yukleniyor_ = true;
    std::optional<QString> hata_;
};

class SakinOzetSekmesi : public QWidget {
    Q_OBJECT
  public:
    using WebIsi = std::function<QCoro::Task<>()>;
    struct Ayar {
        SakinOturumu* oturum = nullptr;
        SakinFirma firma;
        WebIsi odemeYap;  // yalnız sitede ödeme açıksa
        SakinOzetSekmesiDurumu::Yuklendi yuklendi;
        std::function<void(SakinHareketSuzgeci)> hareketleriGoster;
        WebIsi siteAyrintisi;  // yalnız sitede gelir-gider açıksa
    };

    // Durum kurulur kurulmaz (duyurusuz) bir kez yüklenir.
    explicit SakinOzetSekmesi(Ayar ayar, QWidget* ust = nullptr);

    SakinOzetSekmesiDurumu* durum() const { return durum_; }
    SakinListe* liste() const { return liste_; }

  private:
    void kur();
    QList<QWidget*> ozetParcalari(const SakinOzet& ozet);
    QWidget* siteBolumu(const SakinSiteGelirGider& site);

    Ayar ayar_;
    SakinOzetSekmesiDurumu* durum_;
    SakinListe* liste_;
};

// Bir bölümün kartı: etiket, açık tutar, vadesi geçen, sonraki vade ve son ödeme.
class BolumKarti : public DokunulanKutu {
    Q_OBJECT
  public:
    explicit BolumKarti(const SakinBolum& bolum, QWidget* ust = nullptr);
};

}  // namespace lorbek
