#pragma once
// Gider ekranı: işletme ve site yönetimi şirketinin gider girişi (kabuk hedefi "gider"). Tutar,
// kategori, paranın çıktığı hesap, isteğe bağlı cari, açıklama ve fişin fotoğrafı ya da PDF'i;
// kaydetmek dosyayı şifreli ek deposuna koyar ve yazma hizmetiyle bir expense.create olayı yazar
// (çevrimdışı da çalışır).
//
// Asistan bir gider taslağını kabuğun kanalına koyarsa form ondan dolar ve kaydet düğmesinin
// yerinde onay şeridi durur: taslak yalnız şeridin onayıyla kaydedilir. Kullanıcı taslağın bir
// değerini (tutar, kategori, tek adaylı hesap, cari) değiştirirse sesli onay kapanır.
//
// Ek dosyası başarı dışındaki her sonuçta depodan silinir: ret, yazma hatası, bekleyen hızlı cari
// reddi ve ekran kapanırken biten yazma.

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "altyapi/gozlenebilir.h"
#include "ekranlar/cari/cari_secici.h"
#include "ekranlar/ortak/ek_secici.h"
#include "ekranlar/ortak/form_akisi.h"
#include "ekranlar/ortak/taslak_yardimcisi.h"
#include "kesinti/cari_ozeti.h"
#include "kesinti/cari_secimi.h"
#include "ses/okunus.h"
#include "ses/ses_taslagi.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace lorbek {

class AlanIletisi;
class CanliEtiket;
class EkDeposu;
class EtiketliAlan;
class EtiketliDugme;
class KesintiKurulumu;
class KaydetCubugu;
class KaydetDugmesi;
class KurulumKapsami;
class Yenileyici;
class TutarAlani;

class GiderEkraniDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    static const QString kKategoriSecin;
    // Şirketin hiç gider kategorisi yokken açılır kutunun altında.
    static const QString kKategoriYok;
    static const QString kHesapSecin;
    static const QString kDosyaBuyuk;
    static const QString kDosyaTuru;
    static const QString kCariGonderilmedi;
    // Doğrulama iletilerinin alanları (FormAkisi).
    static inline const QString kAlanTutar = QStringLiteral("tutar");
    static inline const QString kAlanKategori = QStringLiteral("kategori");
    static inline const QString kAlanHesap = QStringLiteral("hesap");
    static inline const QString kAlanCari = QStringLiteral("cari");
    static inline const QString kAlanEk = QStringLiteral("ek");

    GiderEkraniDurumu(QWidget* ekran, TaslakYardimcisi* yardimci);

    // --- alanlar ------------------------------------------------------------------------
    const QString& tutarMetni() const { return tutarMetni_; }
    const QString& aciklama() const { return aciklama_; }
    const std::optional<std::int64_t>& kategoriId() const { return kategoriId_; }
    const std::optional<std::int64_t>& hesapId() const { return hesapId_; }
    bool hesapSecildi() const { return hesapSecildi_; }
    const std::optional<CariSecimi>& secilenCari() const { return secilenCari_; }
    // Cari seçicinin kuşağı: artınca seçici baştan kurulur ("cari-" + kuşak).
    int cariSurumu() const { return cariSurumu_; }
    const std::optional<EkDosyasi>& ekDosyasi() const { return ekDosyasi_; }
    bool kaydediliyor() const { return kaydediliyor_; }
    bool onaylaniyor() const { return onaylaniyor_; }
    // Yazma hizmetinin reddi ve kaydın onayı: kaydet düğmesinin yanında. Doğrulama iletileri
    // alanlarının yanında (akis()).
    const std::optional<QString>& hataMetni() const { return hataMetni_; }
    const std::optional<QString>& basariMetni() const { return akis_->onay(); }
    FormAkisi* akis() const { return akis_; }

    // --- taslak -------------------------------------------------------------------------
    std::shared_ptr<const GiderTaslagi> taslak() const;
    // Şeridin kuşağı ("onay-" + kuşak).
    quint64 taslakSurumu() const { return yardimci_->taslakNo(); }
    bool taslakDegisti() const { return yardimci_->kullaniciDegistirdi(); }
    const std::shared_ptr<OnayBaglantisi>& onayBaglantisi() const { return yardimci_->baglanti(); }
    AsistanKanali* kanal() const { return yardimci_->kanal(); }

    // --- kullanıcının değişiklikleri ------------------------------------------------------
    void setTutarMetni(const QString& metin);
    void setAciklama(const QString& metin);
    void kategoriSec(std::optional<std::int64_t> id);
    void hesapSec(std::int64_t id);
    void cariSec(const std::optional<CariSecimi>& cari);
    void ekKaldir();

    // Okuma modelinin hesapları ve gider kategorileri (okunamayan saklı değer: boş liste).
    std::vector<HesapOzeti> hesaplar() const;
    std::vector<KategoriOzeti> kategoriler() const;
    // Hesap yoksa yok; varsa ilk "cash" türündeki, o da yoksa ilk hesap.
    static std::optional<std::int64_t> varsayilanHesap(const std::vector<HesapOzeti>& hesaplar);
    // Geçerli hesap: kullanıcı ya da taslak seçtiyse o, değilse varsayılan.
    std::optional<std::int64_t> gecerliHesap(const std::vector<HesapOzeti>& hesaplar) const;
    // Taslağın tutarının ekrandaki biçimi; tutarsız taslakta boş metin.
    static QString taslakTutari(const GiderTaslagi& taslak);
    // Şeridin okuduğu özet.
    OnayOzeti ozet(const std::vector<HesapOzeti>& hesaplar,
                   const std::vector<KategoriOzeti>& kategoriler,
                   std::optional<std::int64_t> gecerliHesap) const;
    // Sesli onay kapalı mı (taslağın bayrağı, kullanıcı değişikliği, geçersiz ya da 10000.00'ı
    // aşan tutar) ve seçim gerekiyor mu (kategori yok ya da hesap adaylarından seçilmedi).
    bool sesliOnayKapali() const;
    bool secimGerekli() const;
    // Taslak iki ya da daha çok aday hesap bıraktı ve kullanıcı henüz seçmedi: varsayılan hesap
    // seçilmiş gibi gösterilmez, hesap kutusu seçim bekler.
    bool hesapAdayiBekleniyor() const;

    // --- taslak akışı -------------------------------------------------------------------
    // Kanalda bir gider taslağı varsa alır ve uygular.
    void kanaldan();
    void taslakUygula(const std::shared_ptr<const GiderTaslagi>& taslak);
    void taslakKapat();
    QCoro::Task<bool> taslakOnayla();
    // Taslak bırakılır, form (seçili dosya dışında) temizlenir ve duyurulur.
    void vazgec();
    // Tutar dinleyicisi: taslak varken tutar taslağınkinden farklıysa sesli onay kapanır.
    void formDegisti();

    // Fiş dosyasını seçer ve denetler (boyut önce, sonra uzantı).
    QCoro::Task<> ekSec(std::shared_ptr<EkSecici> secici);
    // Denetler ve kaydeder; gider yazıldıysa true.
    QCoro::Task<bool> kaydet();
    // Hata satırı (başarı satırını temizler) ve duyuru.
    void hata(const QString& metin);
    // Yazma hizmetinin reddi: bir alana aitse (anahtarıyla) o alanın yanında, değilse hata
    // satırında.
    void retGoster(const YazmaSonucu& sonuc);

  private:
    FormAkisi::Degerler degerler() const;
    std::shared_ptr<KesintiKurulumu> kurulum() const;
    void ekiSil(const std::shared_ptr<EkDeposu>& depo, const QString& id) const;

    QWidget* ekran_;
    TaslakYardimcisi* yardimci_;
    QString tutarMetni_;
    QString aciklama_;
    std::optional<std::int64_t> kategoriId_;
    std::optional<std::int64_t> hesapId_;
    bool hesapSecildi_ = false;
    std::optional<CariSecimi> secilenCari_;
    int cariSurumu_ = 0;
    std::optional<EkDosyasi> ekDosyasi_;
    bool kaydediliyor_ = false;
    bool onaylaniyor_ = false;
    std::optional<QString> hataMetni_;
    FormAkisi* akis_;
};

// Ekranın testlerde ve galeride değiştirilenleri.
struct GiderEkraniAyari {
    // Fiş seçici; boşsa ilk kullanımda platformun seçicisi (GercekEkSecici).
    std::shared_ptr<EkSecici> secici;
    // Hızlı cari formunu açan iş; boşsa hizliCariFormuAc.
    HizliCariAcici hizliCariAc;
    // Şeridin konuşanı (testler).
    TaslakAyari taslak;
};

class GiderEkrani : public QWidget {
    Q_OBJECT
  public:
    explicit GiderEkrani(QWidget* ust = nullptr, GiderEkraniAyari ayar = {});

    GiderEkraniDurumu* durum() const { return durum_; }
    TutarAlani* tutarAlani() const { return tutar_; }
    QComboBox* kategoriKutusu() const { return kategori_; }
    QComboBox* hesapKutusu() const { return hesap_; }
    CariSecici* cariSecici() const { return cari_; }
    QLineEdit* aciklamaAlani() const { return aciklama_; }
    KaydetCubugu* kaydetCubugu() const { return cubuk_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void guncelle();
    void seridiKur(const std::vector<HesapOzeti>& hesaplar,
                   const std::vector<KategoriOzeti>& kategoriler);
    void kaydetBaslat();
    void sekmeSirasiniKur();

    GiderEkraniAyari ayar_;
    TaslakYardimcisi* yardimci_;
    GiderEkraniDurumu* durum_;
    QVBoxLayout* govde_;
    TutarAlani* tutar_;
    QComboBox* kategori_;
    EtiketliAlan* kategoriAlani_;
    QLabel* kategoriYok_;
    QComboBox* hesap_;
    EtiketliAlan* hesapAlani_;
    QWidget* cariKutusu_;
    QVBoxLayout* cariYeri_;
    CariSecici* cari_ = nullptr;
    AlanIletisi* cariIletisi_;
    int cariKusagi_ = -1;
    QLineEdit* aciklama_;
    QWidget* ekKutusu_;
    EtiketliDugme* dosyaSec_;
    AlanIletisi* ekIletisi_;
    CanliEtiket* ekSatiri_;
    EtiketliDugme* ekKaldir_;
    KaydetDugmesi* kaydet_;
    KaydetCubugu* cubuk_;
    QLabel* tutarRakami_;
    Yenileyici* yenileyici_;
    QPointer<KurulumKapsami> kapsam_;
};

}  // namespace lorbek
