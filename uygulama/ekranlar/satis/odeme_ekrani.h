#pragma once
// Ödeme sayfası: satış ekranının sepetinin ödemesini alır ve satışı çevrimdışı saklar. Kasiyer
// satış türünü seçer, ödemeyi parçalara böler (nakit, kart, havale, veresiye), nakitte verilen
// parayı yazar, gerekiyorsa cari seçer, isteğe bağlı kâğıt irsaliye numarası girer ve F9 ya da
// kaydet düğmesiyle tamamlar. Parçalar yerelde denetlenir, satış girdisi sepetten kurulur ve
// yazma hizmetine verilir. Saklanan satış sepeti boşaltır ve formun yerine satış sonucunu
// gösterir; ret olduğu gibi gösterilip duyurulur, form girilenleri korur. Sesli asistanın
// taslağıyla kaydet düğmesinin yerinde onay şeridi durur; satış şerit onaylayınca saklanır.

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "altyapi/gozlenebilir.h"
#include "ekranlar/satis/satis_ekrani.h"  // YeniCariAcici
#include "ekranlar/satis/satis_sonucu.h"
#include "hesap/satis_ozeti.h"
#include "kesinti/girdiler.h"
#include "kesinti/pos_ayari.h"
#include "ses/okunus.h"
#include "ses/ses_taslagi.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace lorbek {

class AlanIletisi;
class AsistanKanali;
class CanliEtiket;
class CariSecici;
class KaydetCubugu;
class KaydetDugmesi;
class KesintiKurulumu;
class OnayBaglantisi;
class SepetDurumu;
class TaslakYardimcisi;

// Bir ödeme parçası; metinler yazıldığı gibi.
struct Parca {
    OdemeYontemi yontem = OdemeYontemi::cash;
    QString tutar;
    QString verilen;  // yalnız nakitte
    std::optional<std::int64_t> hesapId;
    bool otomatik = true;  // tutar satış toplamını izliyor
};

// "Nakit", "Kart", "Havale", "Veresiye".
QString yontemEtiketi(OdemeYontemi yontem);

class OdemeEkraniDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    using Gozlenebilir::bildir;

    // Saklanan satış.
    struct Sonuc {
        std::optional<QString> clientUuid;
        std::optional<QString> geciciNo;
        QString paraUstu = QStringLiteral("0.00");
        QString toplam = QStringLiteral("0.00");
    };

    // Reddin ait olduğu denetim: yeni retle sayfa odağı ona taşır (Enter ve F9 formu tamam
    // değilse ilk eksik alana gider).
    struct RetYeri {
        enum class Tur { tutar, verilen, hesap, cari };
        Tur tur = Tur::tutar;
        qsizetype parca = 0;
        bool operator==(const RetYeri&) const = default;
    };

    static const QString kCariGerekli;
    static const QString kHesapGerekli;
    static const QString kGecersizTutar;
    static const QString kOdemelerCokBuyuk;

    OdemeEkraniDurumu(QWidget* ekran, std::shared_ptr<SepetDurumu> sepet,
                      std::shared_ptr<const SatisTaslagi> taslak, TaslakAyari seritAyari = {});
    ~OdemeEkraniDurumu() override;

    // --- alanlar ----------------------------------------------------------------------
    const std::vector<Parca>& parcalar() const { return parcalar_; }
    const QString& irsaliye() const { return irsaliye_; }
    void setIrsaliye(const QString& metin) { irsaliye_ = metin; }
    PosAyari::Tur secilenTur() const { return secilenTur_; }
    const std::optional<QString>& fiyatBilgisi() const { return fiyatBilgisi_; }
    bool hazirlandi() const { return hazirlandi_; }
    bool kaydediliyor() const { return kaydediliyor_; }
    const std::optional<QString>& redMetni() const { return redMetni_; }
    // Her yeni ret (tamamlamanın, seçimin) bir artar: sayfa reddin alanına bir kez götürür.
    std::uint64_t retNesli() const { return retNesli_; }
    const std::optional<RetYeri>& retYeri() const { return retYeri_; }
    const std::optional<Sonuc>& sonuc() const { return sonuc_; }
    std::shared_ptr<const SatisTaslagi> taslak() const;
    const std::shared_ptr<OnayBaglantisi>& onayBaglantisi() const;
    bool onaylaniyor() const { return onaylaniyor_; }
    bool taslakDegisti() const;
    AsistanKanali* kanal() const;
    TaslakYardimcisi* taslakYardimcisi() const { return taslak_; }
    SepetDurumu* sepet() const { return sepet_.get(); }

    // --- ayarlar ve okuma (her kullanımda yeniden okunur) ---------------------------------
    std::shared_ptr<KesintiKurulumu> kurulum() const;
    PosAyari ayar() const;
    std::vector<PosAyari::Kasa> kasalar() const;
    std::vector<PosAyari::Tur> turler() const;
    std::vector<HesapOzeti> hesaplar() const;
    // "Kasa noktası" satırının adı: "secili_kasa"nın noktası ya da "seçilmedi".
    QString seciliKasaAdi() const;
    // Satış özeti (nakit yuvarlaması, hepsi nakit, muaf); hesap reddi boş.
    std::optional<SatisOzeti> ozet() const;

    // --- ilk gösterim ve taslak -------------------------------------------------------
    // Bir kez: muaf esnafa muaf tür, ilk parçanın hesabı, taslak, otomatik doldurma.
    void ilkGosterim();
    void hesapVarsayilani(Parca& parca) const;
    void otoDoldur();

    // --- hesaplar ---------------------------------------------------------------------
    // Toplam eksi okunabilen parça tutarları; özet yoksa boş.
    std::optional<Dec> kalan() const;
    // Parçaların çekirdek ödemeleri; okunamayan tutar ya da verilen varsa boş.
    std::optional<std::vector<Odeme>> cekOdemeler() const;
    // Gösterilen para üstü: hesap hatasız ve sıfırdan büyükse.
    std::optional<QString> paraUstu() const;

    // --- kullanıcı değişiklikleri -----------------------------------------------------------
    void degisti();
    void yontemSec(qsizetype i, OdemeYontemi yontem);
    void tutarYazildi(qsizetype i, const QString& metin);
    void verilenYazildi(qsizetype i, const QString& metin);
    void hesapSec(qsizetype i, std::optional<std::int64_t> hesapId);
    void parcaEkle();
    void parcaSil(qsizetype i);
    void turSec(PosAyari::Tur tur);
    void cariDegisti(const std::optional<CariSecimi>& cari);
    bool cariGerekli() const;

    // --- tamamlama ----------------------------------------------------------------------
    // İlk yerel reddin iletisi; `yer` verilirse ait olduğu denetim.
    std::optional<QString> yerelDenetim(std::optional<RetYeri>* yer = nullptr) const;
    // i. parçanın tutarı bu kanonik metin olsa parçaların toplamı programın okuyamayacağı kadar
    // büyür mü (kalan tutar okunur): kOdemelerCokBuyuk; değilse boş. Parçanın alanı yazarken
    // gösterir.
    std::optional<QString> parcaToplamHatasi(qsizetype i, const QString& kanonik) const;
    // F9, kaydet düğmesi ya da şeridin onayı; satış saklandıysa true. Tek uçuş.
    QCoro::Task<bool> tamamla();
    // Sayfa Esc ile kapanabilir mi: kayıt sürmüyor ve satış saklanmadı.
    bool kapatilabilir() const { return !kaydediliyor_ && !sonuc_; }

    // --- şerit ----------------------------------------------------------------------------
    void taslakKapat();
    void vazgec();
    QCoro::Task<bool> taslakOnayla();
    OnayOzeti onayOzeti() const;
    bool sesliOnayKapali() const;
    bool secimGerekli() const;

  signals:
    // Otomatik doldurma ya da taslak bir parçanın metnini değiştirdi (alan yeniden yazılmalı).
    void metinlerDegisti();

  private:
    bool gitti() const;
    MetaOku meta() const;
    void redKoy(std::optional<QString> metin, bool duyur, std::optional<RetYeri> yer = {});

    QPointer<QWidget> ekran_;
    std::shared_ptr<SepetDurumu> sepet_;
    std::shared_ptr<const SatisTaslagi> ilkTaslak_;
    TaslakYardimcisi* taslak_;
    std::vector<Parca> parcalar_{Parca{}};
    QString irsaliye_;
    PosAyari::Tur secilenTur_ = PosAyari::Tur::okc;
    std::optional<QString> fiyatBilgisi_;
    bool hazirlandi_ = false;
    bool kaydediliyor_ = false;
    std::optional<QString> redMetni_;
    std::uint64_t retNesli_ = 0;
    std::optional<RetYeri> retYeri_;
    std::optional<Sonuc> sonuc_;
    bool onaylaniyor_ = false;
};

class OdemeEkrani : public QWidget {
    Q_OBJECT
  public:
    OdemeEkrani(std::shared_ptr<SepetDurumu> sepet, YeniCariAcici yeniCariAc,
                std::shared_ptr<const SatisTaslagi> taslak = nullptr, QWidget* ust = nullptr,
                TaslakAyari seritAyari = {});

    OdemeEkraniDurumu* durum() const { return durum_; }
    SatisSonucu* sonucGorunumu() const { return sonucGorunumu_.data(); }
    KaydetDugmesi* kaydetDugmesi() const { return kaydet_; }
    // Sonraki satışın okutmasını alan (satış ekranı verir); yoksa tuşlar sayfada kalır.
    void setOkutmaAktarici(OkutmaAktarici aktarici) { okutmaAktarici_ = std::move(aktarici); }

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    // Sayfayı durumdan kurar. Kurulurken çıkan hata dışarı çıkmaz: iletisi sayfada gösterilir;
    // satış saklandıysa sonuç görünümü (kurulamazsa yedeği) her durumda gelir, pencere boş kalmaz.
    void yenile();
    void kur();
    void parcalariKur();
    // Reddin ait olduğu denetim (parçanın alanı, hesabı ya da cari seçici); yoksa nullptr.
    QWidget* retDenetimi(const OdemeEkraniDurumu::RetYeri& yer) const;
    void metinleriYaz();
    void kaydetEtiketi();
    // İlk parçanın "Verilen tutar"ı (nakitse) sayfa açılınca görünür yere kaydırılır.
    void verilenGorunsun();
    bool acilisKaydirmasi_ = false;
    void sonucuGoster();
    // Satış saklandıysa ve okutma tuşları biriktiyse sayfa kapanır, tuşlar aktarılır.
    void okutmayiAktar();
    // "Yeni satış": sayfa true ile kapanır.
    void yeniSatis();
    // Sonuç görünümü kurulamazsa: "Satış kaydedildi", geçici numara ve "Yeni satış".
    QWidget* sonucYedegi();
    void kapat();

    OdemeEkraniDurumu* durum_;
    YeniCariAcici yeniCariAc_;
    QWidget* ustCubuk_;
    QWidget* geri_;
    QScrollArea* kaydirma_;
    QWidget* form_;
    QVBoxLayout* formDuzeni_;
    QLabel* toplam_;
    QWidget* turKutusu_;
    QLabel* kasaNoktasi_;
    QWidget* parcaKutusu_;
    QVBoxLayout* parcaDuzeni_;
    QLabel* kalan_;
    QLabel* paraUstu_;  // canlı bölge
    QWidget* cariYeri_;
    CariSecici* cariSecici_ = nullptr;
    AlanIletisi* cariIletisi_ = nullptr;  // taslağın seçilmesini beklediği cari
    CanliEtiket* fiyatBilgisi_;
    QLineEdit* irsaliye_;
    std::uint64_t gosterilenRetNesli_ = 0;
    KaydetDugmesi* kaydet_;
    KaydetCubugu* cubuk_;  // kaymayan: rakamlar, ret ve kaydet düğmesi
    QPointer<SatisSonucu> sonucGorunumu_;
    QPointer<QWidget> sonucYedegi_;
    // Parça kartlarının kurulduğu yapı: parça sayısı, yöntemleri ve varsayılan hesapları.
    QString parcaYapisi_;
    QString turYapisi_;
    bool ilkGosterim_ = false;
    OkutmaAktarici okutmaAktarici_;
    QList<OkutmaTusu> okutma_;
};

}  // namespace lorbek
