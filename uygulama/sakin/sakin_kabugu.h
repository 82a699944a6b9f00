#pragma once
// Giriş yapmış sakin hesabının ana ekranı: seçili sitenin adı, site seçici ve yenile düğmeli üst
// çubuk, çevrimdışı bandı, seçili sekmenin içeriği ve dört sekmeli alt gezinme çubuğu ("Özet",
// "Hareketler", "Duyurular", "Daha çok"). Hizmet oturumu kapatınca her şeyin yerine yeniden giriş
// öneren görünüm gelir; site bilinmezken bekleme sayfası görünür. Bütün veri hesabın sakin
// oturumundan gelir; kabuk onu dinler.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "altyapi/gozlenebilir.h"
#include "kurulum/web_acma_sonucu.h"
#include "sakin/sakin_hareket_suzgeci.h"
#include "sakin/sakin_kok_baglantisi.h"
#include "sakin/sakin_oturumu.h"
#include "sakin/sakin_verisi.h"

class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

namespace lorbek {

class AnahtarliKutu;
class CanliEtiket;
class DisKabukYuvasi;
class SakinListe;
class SakinUstCubugu;

// "Çevrimdışı: son okunan bilgiler gösteriliyor. İnternet gelince yenilenir."
QString sakinCevrimdisiBandi();

class SakinKabuguDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    enum class Gorunum { yukleniyor, siteYok, ana, kapali };
    static constexpr int kOzet = 0, kHareketler = 1, kDuyurular = 2, kDahaCok = 3;

    SakinKabuguDurumu(QWidget* ekran, SakinOturumu* oturum, UrlAcici acici,
                      std::shared_ptr<SakinKokBaglantisi> kok, int ilkSekme);

    SakinOturumu* oturum() const { return oturum_; }
    int sekme() const { return sekme_; }
    SakinHareketSuzgeci suzgec() const { return suzgec_; }
    const QList<SakinBolum>& bolumler() const { return bolumler_; }
    qint64 okunmamis() const { return okunmamis_; }
    int yenilemeSayisi() const { return yenilemeSayisi_; }
    bool yuklendi() const { return yuklendi_; }
    // Gezinme çubuğunda gösterilen ilk sekmelerin sayısı ("Daha çok" hariç): büyük yazıda dar
    // pencerede etiketler kısalmasın diye azalır; gösterilmeyenler "Daha çok" listesinin başına
    // geçer.
    int cubuktakiSekme() const { return cubuktaki_; }
    void setCubuktakiSekme(int sayi);
    Gorunum gorunum() const;
    // Sekme içeriğinin kimliği: "sakin-" + site + "-" + sekme + "-" + yenileme sayısı.
    QString icerikAnahtari(const SakinFirma& firma) const;

    // Oturumu açar; bitince (başarılı ya da değil) yüklendi.
    QCoro::Task<> baslat();
    // Gezinme çubuğundan sekme seçimi: süzgeç de sıfırlanır.
    void sekmeSec(int sekme);
    // Özetin kartlarından: süzgeçle hareketler sekmesi.
    void hareketleriGoster(SakinHareketSuzgeci suzgec);
    void suzgeciKaldir();
    // Özet sekmesinin yüklediği özet: bölümler ve okunmamış sayısı bu karenin ardından alınır.
    void ozetYuklendi(const SakinOzet& ozet);
    // Açılan bir duyuru kapandı: rozet sonraki özete dek sıfır.
    void duyuruKapandi();
    // Site seçicide seçilen site.
    void firmaSec(qint64 firmaId);

    // Oturumu ve açık sekmeyi tazeler.
    QCoro::Task<> yenile();
    // Web sakin panelinde sitenin bir sayfasını açar ve sonucu duyurur.
    QCoro::Task<> web(SakinFirma firma, QString sayfa);
    // Sayfalar kabuğun üstüne açılır; kapanınca tamamlanır.
    QCoro::Task<> belgeler(SakinFirma firma);
    QCoro::Task<> bildirimAyarlari();
    // Onaylı çıkış.
    QCoro::Task<> cikis();
    // Site seçicinin menüsü.
    QCoro::Task<> siteSeciciAc(QWidget* capa);

    // Görünüm parçaları.
    SakinListe* dahaCok(const SakinFirma& firma);
    QList<QWidget*> dahaCokParcalari(const SakinFirma& firma);
    QWidget* hesapBolumu();
    QWidget* kapandi();

  private:
    QPointer<QWidget> ekran_;
    QPointer<SakinOturumu> oturum_;
    UrlAcici acici_;
    std::shared_ptr<SakinKokBaglantisi> kok_;
    int sekme_;
    SakinHareketSuzgeci suzgec_;
    QList<SakinBolum> bolumler_;
    qint64 okunmamis_ = 0;
    int yenilemeSayisi_ = 0;
    bool yuklendi_ = false;
    int cubuktaki_ = kDahaCok;
};

class SakinKabugu : public QWidget {
    Q_OBJECT
  public:
    // Oturum kabuktan uzun yaşar (kök hesabın açık kaldığı sürece tutar).
    SakinKabugu(SakinOturumu* oturum, UrlAcici acici, std::shared_ptr<SakinKokBaglantisi> kok,
                int ilkSekme = 0, QWidget* ust = nullptr);

    ~SakinKabugu() override;

    SakinKabuguDurumu* durum() const { return durum_; }
    // Şu anki sekme içeriği (ana görünümde).
    QWidget* icerik() const;

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    // Alçak pencerede (arayuz/alcak_pencere.h) çubuklar yer verir: masaüstü kabuğunun içindeyse
    // görünüm seçimi üst çubuğa gelir (masaüstü kabuğunun çubuğu gizlenir), sekmeler yer varsa
    // altta değil solda alt alta durur; çubukların yazısı içeriğinkinden az büyür.
    void cubuklariYerlestir();
    void ustlen(bool ustlendi);
    void guncelle();
    QWidget* anaGorunum();
    void anayiGuncelle(const SakinFirma& firma);
    QWidget* beklemeSayfasi();
    QWidget* sekmeIcerigi(const SakinFirma& firma);
    // Çubuğun genişliğine göre etiketleri kısalmadan sığan sekmeleri gösterir.
    void sekmeleriYerlestir();

    SakinKabuguDurumu* durum_;
    QPointer<QWidget> gorunum_;
    std::optional<SakinKabuguDurumu::Gorunum> kurulanGorunum_;
    bool kurulanYuklendi_ = false;
    // Ana görünümün kalıcı parçaları.
    QPointer<SakinUstCubugu> ustCubuk_;
    QPointer<QToolButton> siteSecici_;
    QPointer<QWidget> bant_;
    QPointer<CanliEtiket> bantMetni_;
    QPointer<AnahtarliKutu> icerik_;
    QPointer<QWidget> gezinme_;
    QList<QPointer<QToolButton>> sekmeler_;
    QPointer<QVBoxLayout> anaDuzeni_;
    QPointer<QHBoxLayout> govdeDuzeni_;
    QPointer<QWidget> gorunumSecimi_;
    QPointer<DisKabukYuvasi> yuva_;
    bool ustlendi_ = false;
    bool rayda_ = false;
};

}  // namespace lorbek
