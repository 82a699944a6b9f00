#pragma once
// Hanenin "gelir_gider" hedefi: gelir ("Gelir") ve gider ("Gider") için tek form. Gelir bir gelir
// kategorisiyle "income.create", gider bir gider kategorisiyle (isteğe bağlı fiş dosyasıyla)
// "expense.create" olarak yazma hizmetiyle saklanır. Giderde seçilen kategorinin bu ayki bütçe
// durumu gösterilir; kayıt bir bütçenin yüzde 80'ini ya da 100'ünü geçirdiyse bir kez duyurulur.

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "altyapi/gozlenebilir.h"
#include "ekranlar/kabuk/kurulum_bagi.h"
#include "ekranlar/ortak/ek_secici.h"
#include "ekranlar/ortak/form_akisi.h"
#include "kesinti/butce.h"
#include "kesinti/cari_ozeti.h"
#include "saat.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace lorbek {

class AlanIletisi;
class EtiketliAlan;
class EtiketliDugme;
class KaydetCubugu;
class KaydetDugmesi;
class KesintiKurulumu;
class Secenek;
class TutarAlani;
class Yenileyici;

// Formun durumu. Metin alanlarının içeriği de buradadır; ekran alanları bununla eşler. Her
// değişiklik bildirir.
class GelirGiderEkraniDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    using KurulumAlici = std::function<std::shared_ptr<KesintiKurulumu>()>;
    using DosyaSecimi = std::function<QCoro::Task<std::optional<EkDosyasi>>()>;

    // ekran: duyuruların bağlamı; kayıt ya da dosya seçimi sürerken giderse sonuç düşer.
    GelirGiderEkraniDurumu(QWidget* ekran, KurulumAlici kurulum, Saat saat);

    // Doğrulama iletilerinin alanları (FormAkisi).
    static inline const QString kAlanTutar = QStringLiteral("tutar");
    static inline const QString kAlanKategori = QStringLiteral("kategori");
    static inline const QString kAlanHesap = QStringLiteral("hesap");
    static inline const QString kAlanEk = QStringLiteral("ek");

    const QString& tutar() const { return tutar_; }
    const QString& aciklama() const { return aciklama_; }
    bool gelirMi() const { return gelirMi_; }
    const std::optional<std::int64_t>& kategoriId() const { return kategoriId_; }
    const std::optional<std::int64_t>& hesapId() const { return hesapId_; }
    const std::optional<EkDosyasi>& ekDosyasi() const { return ekDosyasi_; }
    bool kaydediliyor() const { return kaydediliyor_; }
    // Yazma hizmetinin reddi ve kaydın onayı: kaydet düğmesinin yanında. Doğrulama iletileri
    // alanlarının yanında (akis()).
    const std::optional<QString>& hataMetni() const { return hataMetni_; }
    const std::optional<QString>& basariMetni() const { return akis_->onay(); }
    FormAkisi* akis() const { return akis_; }

    void setTutar(const QString& metin);
    void setAciklama(const QString& metin);
    // Tür değişince kategori düşer; hata satırı ve seçilen dosya temizlenir.
    void turSec(bool gelir);
    void kategoriSec(std::int64_t kategoriId);
    void hesapSec(std::int64_t hesapId);

    // Kategoriyi yöneten bütçe satırı: kategoriden üst kategorisine en çok 10 adım çıkılır;
    // bütçesi o üst kategorinin olan ilk satır. Kategori yoksa boş.
    std::optional<ButceSatiri> butce(std::optional<std::int64_t> kategoriId,
                                     const std::vector<ButceSatiri>& satirlar) const;
    static std::optional<ButceSatiri> butce(std::optional<std::int64_t> kategoriId,
                                            const std::vector<ButceSatiri>& satirlar,
                                            const std::vector<KategoriOzeti>& kategoriler);
    // Geçerli hesap: seçilen, yoksa ilk nakit, yoksa ilk; hesap yoksa boş.
    std::optional<std::int64_t> kullanilanHesap(const std::vector<HesapOzeti>& hesaplar) const;

    // Fiş dosyasını seçer: vazgeçilirse hiçbir şey; 10 MB'tan büyük ya da jpg, jpeg, png, pdf
    // dışı dosya hata satırına. Seçicinin EkHatasi hata satırına.
    QCoro::Task<> ekSec(DosyaSecimi dosyaSec);
    // Doğrular ve kaydeder. Sürüyorsa hiçbir şey. Saklanan fiş dosyası başarı dışındaki her
    // sonuçta (ret, hata) silinir. Yazma ret yerine hata fırlatırsa "Kayıt yazılamadı; yeniden
    // deneyin." gösterilir, girilenler kalır.
    QCoro::Task<> kaydet();
    // Hata satırı: başarı satırı temizlenir, metin duyurulur.
    void hata(const QString& metin);
    // Yazma hizmetinin reddi: bir alana aitse (anahtarıyla) o alanın yanında, değilse hata
    // satırında.
    void retGoster(const YazmaSonucu& sonuc);

  private:
    FormAkisi::Degerler degerler() const;
    std::optional<ButceSatiri> bugunkuButce(KesintiKurulumu& k, std::int64_t kategori,
                                            An simdi) const;

    QPointer<QWidget> ekran_;
    KurulumAlici kurulum_;
    Saat saat_;
    QString tutar_, aciklama_;
    bool gelirMi_ = false;
    std::optional<std::int64_t> kategoriId_, hesapId_;
    std::optional<EkDosyasi> ekDosyasi_;
    bool kaydediliyor_ = false;
    std::optional<QString> hataMetni_;
    FormAkisi* akis_;
};

class GelirGiderEkrani : public QWidget {
    Q_OBJECT
  public:
    explicit GelirGiderEkrani(QWidget* ust = nullptr, Saat saat = gercekSaat);

    GelirGiderEkraniDurumu* durum() const { return durum_; }
    // Fiş seçicisi: ilk kullanımda platformun seçicisi kurulur; testler kendininkini verir.
    void setSecici(std::shared_ptr<EkSecici> secici) { secici_ = std::move(secici); }
    // Formu doğrular (tutar alanının iletisi alanın altında da görünür) ve kaydeder.
    QCoro::Task<> kaydet();
    QCoro::Task<> ekSec();
    KaydetCubugu* kaydetCubugu() const { return cubuk_; }
    // Hemen yeniden kurar (durum ve kurulum bildirdikçe bir sonraki turda kendiliğinden).
    void yenile();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    std::shared_ptr<KesintiKurulumu> kurulum() const;
    void kur();

    Saat saat_;
    GelirGiderEkraniDurumu* durum_;
    Yenileyici* yenileyici_;
    std::shared_ptr<EkSecici> secici_;
    KurulumBagi bag_{yenileyici_};
    bool ilkKurulum_ = false;

    Secenek* gider_ = nullptr;
    Secenek* gelir_ = nullptr;
    TutarAlani* tutarAlani_ = nullptr;
    EtiketliAlan* kategoriAlani_ = nullptr;
    QComboBox* kategori_ = nullptr;
    QLabel* butce_ = nullptr;
    QComboBox* hesap_ = nullptr;
    EtiketliAlan* hesapAlani_ = nullptr;
    QLineEdit* aciklama_ = nullptr;
    QWidget* ekKutusu_ = nullptr;
    EtiketliDugme* dosyaSec_ = nullptr;
    AlanIletisi* ekIletisi_ = nullptr;
    QLabel* ek_ = nullptr;
    KaydetDugmesi* kaydet_ = nullptr;
    KaydetCubugu* cubuk_ = nullptr;
    QLabel* tutarRakami_ = nullptr;
    QList<std::int64_t> kategoriKimlikleri_;
    QStringList kategoriAdlari_;
    QList<std::int64_t> hesapKimlikleri_;
    QStringList hesapAdlari_;
};

}  // namespace lorbek
