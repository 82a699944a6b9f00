#pragma once
// Ayarlar: kabuğun "ayarlar" hedefi. Firmanın kasa noktası seçimi, cihazın güvenliği ve
// kullanıcıları, sesli asistan, yazıcı ayarlarının girişi, web paneli, cihaz bilgisi ve cihazın
// hesaptan çıkarılması. Kendi alanı yoktur: her şeyi üstündeki kurulum kapsamından alır.

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "json.h"
#include "kullanicilar/kullanici_kasasi.h"

class QScrollArea;
class QVBoxLayout;

namespace lorbek {

class CanliEtiket;
class KesintiKurulumu;
class KurulumKapsami;
class MesajSatiri;
class PinDeposu;
class Yenileyici;

// Firmanın bir kasa noktası.
struct KasaGirdisi {
    QString ad;
    qint64 id = 0;
    bool operator==(const KasaGirdisi&) const = default;
};

class AyarlarEkraniDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    static inline const QString kIslemYapilamadi =
        QStringLiteral("İşlem yapılamadı. İnternet bağlantısını denetleyip yeniden deneyin.");
    static inline const QString kPinDeposunaUlasilamadi =
        QStringLiteral("PIN deposuna ulaşılamadı. Yeniden deneyin.");

    explicit AyarlarEkraniDurumu(QWidget* ekran);

    std::shared_ptr<PinDeposu> pinDeposu;
    bool biyometriVar = false;
    bool biyometriSecili = false;
    std::optional<qint64> bekleyen;
    int yenilemeNo = 0;
    std::optional<QString> mesaj;
    bool hata = false;
    bool guvenlikYuklendi = false;
    std::optional<QList<KasaKaydi>> kullanicilar;
    bool mesgul = false;
    // "Sistem ayarlarını aç" sürüyor: düğmesi kapalı, ikinci basış bir şey yapmaz.
    bool sistemAyarlariAciliyor = false;
    // Cihazı çıkarma sürüyor (onay ya da silme): iki çıkarma üst üste çalışmasın.
    bool cikariliyor = false;
    // Web paneli açılıyor (giriş adresi beklenirken): ikinci basış ikinci bir sekme açmasın.
    bool webAciliyor = false;

    // Kapsamın kökü (kapsam yoksa boş).
    std::shared_ptr<KesintiKurulumu> kurulum() const;
    // Ekran ilk gösterilince ve kapsam her değişince.
    void kapsamDegisti();
    void bildir(const QString& metin, bool hata = false);
    QCoro::Task<> bekleyenYenile();

    // Meta değeri JSON nesnesi olarak; yok, bozuk ya da nesne değilse boş.
    static std::optional<SiraliJson> json(const std::optional<QString>& metin);
    // Firmanın kasa noktaları ("pos" açıkken "pos_registers"ten).
    QList<KasaGirdisi> kasalar() const;
    static QList<KasaGirdisi> kasalar(const std::optional<QString>& pos,
                                      const std::optional<QString>& kayitlar);
    std::optional<qint64> seciliKasa() const;
    void kasaSec(qint64 id);
    std::optional<QString> meta(const QString& anahtar) const;
    // Şirket yetkilerindeki rol ("permissions" nesnesinin "role"u).
    std::optional<QString> rol() const;
    bool cevrimici() const;

    void sesDegistir(bool acik);
    QCoro::Task<> sistemAyarlari();
    QCoro::Task<> web();
    QCoro::Task<> cikar();

    // Güvenlik ve cihaz kullanıcıları.
    QCoro::Task<std::optional<bool>> onayla(QString baslik, std::optional<QString> metin);
    using KullaniciIslemi = std::function<QCoro::Task<std::optional<QString>>()>;
    QCoro::Task<> kullaniciIsi(KullaniciIslemi islem);
    QCoro::Task<> pinDegistir();
    QCoro::Task<> biyometriDegistir(bool acik);
    QCoro::Task<> paylasimliYap();
    QCoro::Task<> paylasimliPinDegistir();
    QCoro::Task<> kullaniciEkle();
    QCoro::Task<> kullaniciCikar();
    QCoro::Task<> buCihazdanCik();

  private:
    QCoro::Task<> guvenlikYukle();
    bool gosteriliyor() const;

    QPointer<QWidget> ekran_;
    Yenileyici* dinlenen_;
};

class AyarlarEkrani : public QWidget {
    Q_OBJECT
  public:
    explicit AyarlarEkrani(QWidget* ust = nullptr);

    AyarlarEkraniDurumu* durum() const { return durum_; }

  protected:
    // Her gösterilişte başından açılır; yalnız üstüne itilen sayfadan dönülünce kaldığı yerde.
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    void kur();
    void basaKaydir();
    // Düğmenin ardından gelen neden satırı (canlı bölge, hata renginde).
    CanliEtiket* neden(const QString& metin, const QString& anahtar);
    void kasaBolumu(QVBoxLayout* l);
    void guvenlikBolumu(QVBoxLayout* l);
    void sesBolumu(QVBoxLayout* l);

    AyarlarEkraniDurumu* durum_;
    MesajSatiri* mesaj_;
    QVBoxLayout* sutun_;
    QPointer<QWidget> icerik_;
    Yenileyici* yenileyici_;
    QPointer<KurulumKapsami> kapsam_;
    QScrollArea* kaydirma_ = nullptr;
    bool basladi_ = false;
    bool ustteAc_ = false;
    // Önceki ve bu kuruluştaki neden satırları (anahtar → metin).
    QHash<QString, QString> nedenler_;
    QHash<QString, QString> yeniNedenler_;
};

}  // namespace lorbek
