#pragma once
// Tahsilat ve ödeme ekranı: işletmenin bir cariden aldığı (tahsilat) ya da bir cariye verdiği
// (ödeme) para (kabuk hedefi "tahsilat"). Tür, cari, tutar, hesap ve isteğe bağlı açıklama;
// kaydetmek yazma hizmetiyle bir payment.create olayı yazar (çevrimdışı da çalışır). Gider
// formundan farkı: cari zorunlu, kategori ve ek yok. Henüz gönderilmemiş hızlı cari istemci
// kimliğiyle yazılır.
//
// Asistanın tahsilat ya da ödeme taslağı formu doldurur; kaydet düğmesinin yerinde onay şeridi
// durur. Kullanıcı taslağın bir değerini (tür, tutar, tek adaylı hesap, cari, açıklama)
// değiştirirse sesli onay kapanır.

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "altyapi/gozlenebilir.h"
#include "ekranlar/cari/cari_secici.h"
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
class EtiketliAlan;
class KaydetCubugu;
class KaydetDugmesi;
class KurulumKapsami;
class Yenileyici;
class KesintiKurulumu;
class Secenek;
class TutarAlani;

class TahsilatEkraniDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    static const QString kCariSecin;
    static const QString kHesapSecin;
    static const QString kKartUyarisi;
    // Doğrulama iletilerinin alanları (FormAkisi).
    static inline const QString kAlanTutar = QStringLiteral("tutar");
    static inline const QString kAlanCari = QStringLiteral("cari");
    static inline const QString kAlanHesap = QStringLiteral("hesap");

    TahsilatEkraniDurumu(QWidget* ekran, TaslakYardimcisi* yardimci);

    const QString& tutarMetni() const { return tutarMetni_; }
    const QString& aciklama() const { return aciklama_; }
    bool tahsilatMi() const { return tahsilatMi_; }
    const std::optional<CariSecimi>& secilenCari() const { return secilenCari_; }
    const std::optional<std::int64_t>& hesapId() const { return hesapId_; }
    bool hesapSecildi() const { return hesapSecildi_; }
    int cariSurumu() const { return cariSurumu_; }
    bool kaydediliyor() const { return kaydediliyor_; }
    bool onaylaniyor() const { return onaylaniyor_; }
    // Yazma hizmetinin reddi ve kaydın onayı: kaydet düğmesinin yanında. Doğrulama iletileri
    // alanlarının yanında (akis()).
    const std::optional<QString>& hataMetni() const { return hataMetni_; }
    const std::optional<QString>& basariMetni() const { return akis_->onay(); }
    FormAkisi* akis() const { return akis_; }

    std::shared_ptr<const TahsilatTaslagi> taslak() const;
    quint64 taslakSurumu() const { return yardimci_->taslakNo(); }
    bool taslakDegisti() const { return yardimci_->kullaniciDegistirdi(); }
    const std::shared_ptr<OnayBaglantisi>& onayBaglantisi() const { return yardimci_->baglanti(); }
    AsistanKanali* kanal() const { return yardimci_->kanal(); }

    // --- kullanıcının değişiklikleri ------------------------------------------------------
    void turSec(bool tahsilat);
    void setTutarMetni(const QString& metin);
    void setAciklama(const QString& metin);
    void hesapSec(std::int64_t id);
    void cariSec(const std::optional<CariSecimi>& cari);

    std::vector<HesapOzeti> hesaplar() const;
    static std::optional<std::int64_t> varsayilanHesap(const std::vector<HesapOzeti>& hesaplar);
    std::optional<std::int64_t> gecerliHesap(const std::vector<HesapOzeti>& hesaplar) const;
    // Kart uyarısı: tahsilatta geçerli hesabın türü "pos" ise.
    bool kartUyarisi(const std::vector<HesapOzeti>& hesaplar) const;
    static QString taslakTutari(const TahsilatTaslagi& taslak);
    OnayOzeti ozet(const std::vector<HesapOzeti>& hesaplar,
                   std::optional<std::int64_t> gecerliHesap) const;
    bool sesliOnayKapali() const;
    // Cari seçilmedi ya da hesap adaylarından seçilmedi.
    bool secimGerekli() const;
    // Taslak iki ya da daha çok aday hesap bıraktı ve kullanıcı henüz seçmedi: varsayılan hesap
    // seçilmiş gibi gösterilmez, hesap kutusu seçim bekler.
    bool hesapAdayiBekleniyor() const;

    // --- taslak akışı -------------------------------------------------------------------
    void kanaldan();
    void taslakUygula(const std::shared_ptr<const TahsilatTaslagi>& taslak);
    void taslakKapat();
    QCoro::Task<bool> taslakOnayla();
    void vazgec();
    void formDegisti();

    QCoro::Task<bool> kaydet();
    void hata(const QString& metin);
    // Yazma hizmetinin reddi: bir alana aitse (anahtarıyla) o alanın yanında, değilse hata
    // satırında.
    void retGoster(const YazmaSonucu& sonuc);

  private:
    std::shared_ptr<KesintiKurulumu> kurulum() const;
    FormAkisi::Degerler degerler() const;

    QWidget* ekran_;
    TaslakYardimcisi* yardimci_;
    QString tutarMetni_;
    QString aciklama_;
    bool tahsilatMi_ = true;
    std::optional<CariSecimi> secilenCari_;
    std::optional<std::int64_t> hesapId_;
    bool hesapSecildi_ = false;
    int cariSurumu_ = 0;
    bool kaydediliyor_ = false;
    bool onaylaniyor_ = false;
    std::optional<QString> hataMetni_;
    FormAkisi* akis_;
};

struct TahsilatEkraniAyari {
    HizliCariAcici hizliCariAc;  // boşsa hizliCariFormuAc
    TaslakAyari taslak;
};

class TahsilatEkrani : public QWidget {
    Q_OBJECT
  public:
    explicit TahsilatEkrani(QWidget* ust = nullptr, TahsilatEkraniAyari ayar = {});

    TahsilatEkraniDurumu* durum() const { return durum_; }
    TutarAlani* tutarAlani() const { return tutar_; }
    QComboBox* hesapKutusu() const { return hesap_; }
    CariSecici* cariSecici() const { return cari_; }
    QLineEdit* aciklamaAlani() const { return aciklama_; }
    Secenek* tahsilatSecenegi() const { return tahsilat_; }
    Secenek* odemeSecenegi() const { return odeme_; }
    KaydetDugmesi* kaydetDugmesi() const { return kaydet_; }
    KaydetCubugu* kaydetCubugu() const { return cubuk_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void guncelle();
    void seridiKur(const std::vector<HesapOzeti>& hesaplar);
    void kaydetBaslat();
    void sekmeSirasiniKur();

    TahsilatEkraniAyari ayar_;
    TaslakYardimcisi* yardimci_;
    TahsilatEkraniDurumu* durum_;
    QVBoxLayout* govde_;
    Secenek* tahsilat_;
    Secenek* odeme_;
    QWidget* cariKutusu_;
    QVBoxLayout* cariYeri_;
    AlanIletisi* cariIletisi_;
    CariSecici* cari_ = nullptr;
    int cariKusagi_ = -1;
    std::vector<CariOzeti> cariAdaylari_;
    TutarAlani* tutar_;
    QComboBox* hesap_;
    EtiketliAlan* hesapAlani_;
    QLabel* kartUyarisi_;
    QLineEdit* aciklama_;
    KaydetDugmesi* kaydet_;
    KaydetCubugu* cubuk_;
    QLabel* tutarRakami_;
    Yenileyici* yenileyici_;
    QPointer<KurulumKapsami> kapsam_;
};

}  // namespace lorbek
