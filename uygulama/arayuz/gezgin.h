#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <optional>

#include "altyapi/tamamlayici.h"

namespace lorbek {

class Gezgin;

enum class RotaTuru {
    sayfa,     // tam alan, opak; altındaki sayfalar gizlenir ama yaşar
    diyalog,   // ortada kart, perdeli
    altSayfa,  // alttan kart, perdeli
    menu,      // çapanın yanında liste, perdesiz
};

// Katmanın ayarı.
struct KatmanAyari {
    QString ad;                 // rota adı (gözlemciler için)
    QString etiket;             // katmanın erişilebilir adı (diyalog başlığı)
    bool kapatilabilir = true;  // Escape ve perdeye tıklama sonuçsuz kapatır
};

// Menü öğesi: seçilince menü `deger` ile kapanır.
struct MenuOgesi {
    QString etiket;
    QVariant deger;
    bool etkin = true;
    QString anahtar;  // objectName
    // İşaretlenebilir öğe (seçili site, seçili firma): verilirse öğe işaret yeri ayırır,
    // işaretliyse onay simgesini gösterir ve menü açılınca odak ondadır.
    std::optional<bool> isaretli = std::nullopt;
};

// Gezginde bir girdi (sayfa ya da katman). Gezgin sahibidir; kapanınca kaldırılır ve silinir.
// İşaretçiyi rota kapandıktan sonra tutmak için QPointer<Rota> kullanılır.
class Rota : public QObject {
    Q_OBJECT
  public:
    RotaTuru tur() const { return tur_; }
    const QString& ad() const { return ayar_.ad; }
    QWidget* icerik() const { return icerik_.data(); }
    Gezgin* gezgin() const { return gezgin_.data(); }
    bool acik() const { return acik_; }
    bool ilk() const;

    // Rotayı sonuçla kapatır (en üstte olmasa da). Kapalıysa hiçbir şey.
    void kapat(const QVariant& sonuc = {});
    // Rota kapanınca sonucu (kaldırılırsa ya da gezgin giderse boş) verir.
    QCoro::Task<QVariant> bekle() const { return sonuc_.bekle(); }

  private:
    friend class Gezgin;
    Rota(Gezgin* g, RotaTuru tur, QWidget* icerik, KatmanAyari ayar);

    RotaTuru tur_;
    KatmanAyari ayar_;
    QPointer<Gezgin> gezgin_;
    QPointer<QWidget> icerik_;
    QPointer<QWidget> kap_;  // gezgindeki kabı (sayfa kabı ya da katman)
    QPointer<QWidget> sonOdak_;
    Tamamlayici<QVariant> sonuc_;
    bool acik_ = true;
};

// Rota gözlemcisi (açık rotaları izleyen kök gözlemci gibi). Bildirimler rota listesi
// güncellendikten sonra gelir. Gözlemci yok olmadan önce gözlemciCikar ile ayrılır.
class RotaGozlemcisi {
  public:
    virtual ~RotaGozlemcisi() = default;
    virtual void itildi(Rota* /*rota*/, Rota* /*onceki*/) {}
    // En üstteki rota kapandı.
    virtual void cikarildi(Rota* /*rota*/, Rota* /*yeniUst*/) {}
    // Rota sonuçsuz ya da üstte değilken kaldırıldı.
    virtual void kaldirildi(Rota* /*rota*/, Rota* /*altindaki*/) {}
    virtual void degistirildi(Rota* /*yeni*/, Rota* /*eski*/) {}
};

// Pencere içi gezgin: sayfa yığını ve üstünde diyaloglar, alt sayfalar, menüler. Her rota bir
// görev olarak beklenir; iç içe olay döngüsü yoktur. Katmanlar odağı içinde tutar (Tab içeride
// döner), Escape ve perdeye tıklama (kapatılabilirse) sonuçsuz kapatır. Açılan rota açılış odağı
// kuralına uyar (acilisOdagi): içeriğin ilkOdakYap ile adlandırdığı denetim odak alır, yoksa
// hiçbiri (sayfanın kabı ya da katmanın kartı odakta durur; Tab ilk denetime gider). Menü
// işaretli ya da ilk öğesini adlandırır. Kapanınca alttaki rota son odağını geri alır.
//
//   auto sonuc = co_await Gezgin::of(this)->diyalog(icerik, {.etiket = "Silinsin mi?"});
//   ...içeride: Gezgin::kapat(dugme, true);
class Gezgin : public QWidget {
    Q_OBJECT
  public:
    explicit Gezgin(QWidget* ust = nullptr);
    ~Gezgin() override;

    // Rotayı açar ve döndürür (gezgin içeriği sahiplenir). Menü çapa verilirse onun altında
    // (sığmazsa üstünde) açılır.
    Rota* ac(RotaTuru tur, QWidget* icerik, const KatmanAyari& ayar = {}, QWidget* capa = nullptr);

    // Kısayollar: açar ve kapanışını bekler.
    QCoro::Task<QVariant> it(QWidget* sayfa, const QString& ad = {});
    QCoro::Task<QVariant> diyalog(QWidget* icerik, const KatmanAyari& ayar = {});
    QCoro::Task<QVariant> altSayfa(QWidget* icerik, const KatmanAyari& ayar = {});
    // Seçilen öğenin değeri; vazgeçilirse boş.
    QCoro::Task<QVariant> menu(const QList<MenuOgesi>& ogeler, QWidget* capa,
                               const KatmanAyari& ayar = {});

    // En üstteki rotayı sonuçla kapatır; tek rota kaldıysa kapatmaz, false döner.
    bool cik(const QVariant& sonuc = {});
    // Rotayı sonuçsuz kaldırır (ilk rota da kaldırılabilir).
    void kaldir(Rota* rota);
    // Eski rotanın yerine yeni bir sayfa koyar; eski rota sonuçsuz kapanır.
    Rota* degistir(Rota* eski, QWidget* yeniSayfa, const QString& ad = {});

    Rota* ust() const { return rotalar_.isEmpty() ? nullptr : rotalar_.last(); }
    const QList<Rota*>& rotalar() const { return rotalar_; }

    void gozlemciEkle(RotaGozlemcisi* g);
    void gozlemciCikar(RotaGozlemcisi* g);

    // Bağlamın (kendisi dahil) üstündeki en yakın gezgin; en dıştaki (kök) gezgin.
    static Gezgin* of(const QObject* baglam);
    static Gezgin* kok(const QObject* baglam);
    // Bağlamın içinde durduğu rota (en yakın); yoksa nullptr.
    static Rota* rotasi(const QObject* baglam);
    // Bağlamın rotasını sonuçla kapatır; rota yoksa false.
    static bool kapat(const QObject* baglam, const QVariant& sonuc = {});

    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    friend class Rota;
    void rotayiKapat(Rota* rota, const QVariant& sonuc, bool kaldirma);
    void duzenle();
    void odagiYerlestir(Rota* rota);
    void odagiSakla(Rota* rota);
    QWidget* kapYap(Rota* rota, QWidget* capa = nullptr);

    QList<Rota*> rotalar_;
    QList<RotaGozlemcisi*> gozlemciler_;
};

}  // namespace lorbek
