#pragma once
// Aidat tahsilatı: bölüm, ödeyen sakin, tutar ve nakit ya da banka hesabı seçilir; tahsilat
// çevrimdışı "aidat.collect" olayı olarak yazma hizmetiyle saklanır ve yerinde makbuz sonucu
// gösterilir. Site yönetiminin "tahsilat" hedefidir; bölümler ekranında da bir bölüm için gömülü
// açılır.

#include <qcoro/qcorotask.h>
#include <QFrame>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "altyapi/gozlenebilir.h"
#include "ekranlar/kabuk/kurulum_bagi.h"
#include "ekranlar/ortak/form_akisi.h"
#include "kesinti/aidat_okuma.h"
#include "kesinti/cari_ozeti.h"
#include "kesinti/yazma_sonucu.h"
#include "saat.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace lorbek {

class AlanIletisi;
class CanliEtiket;
class EtiketliAlan;
class KaydetCubugu;
class KesintiKurulumu;
class KesintiOkuma;
class MakbuzSonucu;
class TutarAlani;
class Yenileyici;

// Tahsilat ekranının durumu. Metin alanlarının içeriği de buradadır; ekran alanları bununla
// eşler. Her değişiklik bildirir.
class AidatTahsilatEkraniDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    // Açık kurulumu her kullanımda verir (kabuğun kapsamından).
    using KurulumAlici = std::function<std::shared_ptr<KesintiKurulumu>()>;

    // ekran: duyuruların bağlamı; kayıt sürerken giderse sonuç düşer.
    AidatTahsilatEkraniDurumu(QWidget* ekran, KurulumAlici kurulum,
                              std::optional<std::int64_t> bolumId);

    // Doğrulama iletilerinin alanları (FormAkisi).
    static inline const QString kAlanOdeyen = QStringLiteral("odeyen");
    static inline const QString kAlanTutar = QStringLiteral("tutar");
    static inline const QString kAlanHesap = QStringLiteral("hesap");

    const QString& arama() const { return arama_; }
    const QString& tutar() const { return tutar_; }
    const QString& aciklama() const { return aciklama_; }
    const std::optional<std::int64_t>& bolumId() const { return bolumId_; }
    const std::optional<std::int64_t>& odeyenId() const { return odeyenId_; }
    const std::optional<std::int64_t>& hesapId() const { return hesapId_; }
    const std::optional<QString>& beklenenAcik() const { return beklenenAcik_; }
    bool kaydediliyor() const { return kaydediliyor_; }
    // Yazma hizmetinin reddi (kaydet düğmesinin yanında); doğrulama iletileri alanlarının
    // yanında (akis()).
    const std::optional<QString>& hata() const { return hata_; }
    FormAkisi* akis() const { return akis_; }
    const std::optional<YazmaSonucu>& sonuc() const { return sonuc_; }
    const std::optional<QString>& kaydedilenTutar() const { return kaydedilenTutar_; }
    const std::optional<QString>& kaydedilenOdeyen() const { return kaydedilenOdeyen_; }

    void setArama(const QString& metin);
    void setTutar(const QString& metin);
    void setAciklama(const QString& metin);
    void hesapSec(std::int64_t hesapId);

    // Bölümü seçer (yoksa aramaya döner): ödeyen, beklenen açık ve hata düşer, tutar boşalır;
    // arama, açıklama ve hesap kalır.
    void bolumSec(std::optional<std::int64_t> bolumId);
    // Ödeyeni seçer: tahsilatının kapatacağı açık toplamı beklenen açık olur; sıfırdan büyükse
    // tutar alanına yazılır, değilse tutar boşalır.
    void sakinSec(std::int64_t cariId);
    // Denetler ve yazar. Sürüyorsa ya da makbuz gösteriliyorsa (çift tıkın ikincisi) hiçbir şey.
    // Yazma ret yerine hata fırlatırsa "Kayıt yazılamadı; yeniden deneyin." gösterilir, form
    // olduğu gibi kalır.
    QCoro::Task<> kaydet();
    // Yeni tahsilat: sonuç, bölüm, ödeyen ve beklenen açık düşer, arama, tutar ve açıklama
    // boşalır; hesap kalır.
    void yeni();

    // Kullanılan hesap: seçilen, yoksa ilk nakit, yoksa ilk; hesap yoksa boş.
    std::optional<std::int64_t> kullanilanHesap(const std::vector<HesapOzeti>& hesaplar) const;
    // Beklenen açık varken yazılan tutar ondan büyükse fazlası (para metni).
    std::optional<QString> fazla() const;

  public:
    // Yazma hizmetinin reddi: bir alana aitse (anahtarıyla) o alanın yanında, değilse çubukta.
    void retGoster(const YazmaSonucu& sonuc);

  private:
    void hataGoster(const QString& metin);
    FormAkisi::Degerler degerler() const;

    QPointer<QWidget> ekran_;
    KurulumAlici kurulum_;
    QString arama_, tutar_, aciklama_;
    std::optional<std::int64_t> bolumId_, odeyenId_, hesapId_;
    std::optional<QString> beklenenAcik_;
    bool kaydediliyor_ = false;
    std::optional<QString> hata_;
    std::optional<YazmaSonucu> sonuc_;
    std::optional<QString> kaydedilenTutar_, kaydedilenOdeyen_;
    FormAkisi* akis_;
};

// Bölüm aramasının seçicisi: başlık bandı ("Bölüm", "Borç"; ekran okuyucu atlar) ve bölüm
// başına sırayla gölgeli bir satır (solda etiket ve kişiler, sağda kalan; gecikmeliyse hata
// renginde). Her satır tek düğmedir; seçince `secince` bölüm kimliğiyle çalışır.
class BolumTablosu : public QFrame {
    Q_OBJECT
  public:
    BolumTablosu(std::vector<BolumOzeti> bolumler, std::function<void(std::int64_t)> secince,
                 QWidget* ust = nullptr);

    // "Malik: A, B · Kiracı: C"; kimse yoksa boş.
    static QString kisiler(const BolumOzeti& b);
    // Satırın ekran okuyucu adı.
    static QString satirEtiketi(const BolumOzeti& b);
};

class AidatTahsilatEkrani : public QWidget {
    Q_OBJECT
  public:
    // bolumId: başlanacak bölüm; saat: şimdiki an (testlerde sanal).
    explicit AidatTahsilatEkrani(std::optional<std::int64_t> bolumId = std::nullopt,
                                 QWidget* ust = nullptr, Saat saat = gercekSaat);

    AidatTahsilatEkraniDurumu* durum() const { return durum_; }
    void bolumSec(std::optional<std::int64_t> bolumId) { durum_->bolumSec(bolumId); }
    void sakinSec(std::int64_t cariId) { durum_->sakinSec(cariId); }
    // Formu doğrular (tutar alanının iletisi alanın altında da görünür) ve kaydeder.
    QCoro::Task<> kaydet();
    void yeni() { durum_->yeni(); }
    // Açık kurulumun okuma modeli.
    std::shared_ptr<KesintiOkuma> okuma() const;
    // Hemen yeniden kurar (durum ve kurulum bildirdikçe bir sonraki turda kendiliğinden).
    void yenile();

    // Aidat tahsilatının kullanabileceği hesaplar: sırasıyla, türü "cash" ya da "bank" ve para
    // birimi yok ya da "TRY" olanlar.
    static std::vector<HesapOzeti> hesaplar(KesintiOkuma& okuma);
    // "2024-05-01" → "01.05.2024"; üç parçalı olmayan metin olduğu gibi.
    static QString gun(const QString& tarih);

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    std::shared_ptr<KesintiKurulumu> kurulum() const;
    void kur();
    void aramayiKur();
    void formuKur(const BolumDurumu& d, const std::optional<QString>& saat);
    void makbuzuGoster();

    Saat saat_;
    AidatTahsilatEkraniDurumu* durum_;
    Yenileyici* yenileyici_;
    KurulumBagi bag_{yenileyici_};
    bool ilkKurulum_ = false;

    QWidget* icerik_ = nullptr;
    QLabel* bilgiYok_ = nullptr;
    QWidget* aramaKutusu_ = nullptr;
    QLineEdit* arama_ = nullptr;
    QWidget* sonuclar_ = nullptr;
    QWidget* formKutusu_ = nullptr;
    QWidget* ust_ = nullptr;
    QWidget* odeyenler_ = nullptr;
    AlanIletisi* odeyenIletisi_ = nullptr;
    QWidget* odeme_ = nullptr;
    QWidget* borclar_ = nullptr;
    QLabel* toplamAcik_ = nullptr;
    TutarAlani* tutar_ = nullptr;
    CanliEtiket* fazla_ = nullptr;
    QComboBox* hesap_ = nullptr;
    EtiketliAlan* hesapAlani_ = nullptr;
    QLineEdit* aciklama_ = nullptr;
    KaydetCubugu* kaydetCubugu_ = nullptr;
    QLabel* tutarRakami_ = nullptr;
    QPointer<MakbuzSonucu> makbuz_;
    QString ustAnahtari_;
    QString borcAnahtari_;
    QList<std::int64_t> hesapKimlikleri_;
    QStringList hesapAdlari_;
};

}  // namespace lorbek
