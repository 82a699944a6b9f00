#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <memory>

#include "masaustu/web_alani.h"
#include "masaustu/web_indirmesi.h"

namespace lorbek {

class WebGorunumu;
class WebOrtami;

// Gömülü görünümün olayları; kabuk bunları web denetçisine bağlar. Boş bırakılan çağrılmaz.
struct WebGorunumOlaylari {
    // Her gezinme isteği, indirme başlangıcı ve yeni pencere: adres ve ana çerçeve mi.
    std::function<GezinmeKarari(const QUrl&, bool anaCerceve)> gezinme;
    // Sayfa yüklendi ya da geçmiş (adres) değişti.
    std::function<void(const QUrl&)> yuklendi;
    // Ana çerçeve yüklenemedi: görünümün kendi açıklaması.
    std::function<void(const QString&)> yuklenemedi;
    std::function<void(const QUrl&)> yeniPencere;
    // Sayfa köprüden bir dosya verdi.
    std::function<void(const WebIndirmesi&)> indirildi;
    // Sayfanın verdiği dosya alınamadı (dosya adı; boş olabilir).
    std::function<void(const QString&)> indirmeHatasi;
    // Sayfada kullanıcı etkinliği.
    std::function<void()> etkinlik;
    // Görünüm başlatılamadı: kullanıcıya gösterilecek metin.
    std::function<void(const QString&)> kurulamadi;
    // Bu adresteki sayfa köprüden dosya verebilir mi (panelle aynı köken). Yoksa hiçbir sayfa
    // veremez; etkinlik bildirimi her sayfaya açıktır.
    std::function<bool(const QUrl&)> dosyaVerebilir;
};

// Köprüden gelen bir dosyanın çözülmüş hâlinin üst sınırı.
inline constexpr qsizetype kEnBuyukIndirme = qsizetype(100) * 1024 * 1024;

// "lorbek_indir" işleyicisinin bağımsız değişkenlerinden dosyayı çıkarır ve `indirildi`yi çağırır.
// Okunamayan bağımsız değişkende ya da sınırı aşan dosyada `indirmeHatasi` çağrılır.
void indirmeGeldi(const QVariantList& argumanlar, const WebGorunumOlaylari& olaylar,
                  qsizetype sinir = kEnBuyukIndirme);

// Gömülü görünümün durumu: platform görünümü var oldukça yükleme, yenileme, geri ve yazdırma
// ona gider; yokken hiçbir şey yapılmaz. Denetçi buna bağlanır (testlerde sahtesiyle).
class InAppWebGorunumuDurumu : public QObject {
    Q_OBJECT
  public:
    explicit InAppWebGorunumuDurumu(QObject* ust = nullptr);
    ~InAppWebGorunumuDurumu() override;

    virtual void yukle(const QUrl& adres);
    virtual void yenile();
    virtual void geri();
    virtual bool geriGidebilir() const;
    // Sayfada "window.print();" çalıştırır (sayfanın kendi yazdırma penceresi).
    virtual QCoro::Task<> yazdir();

    WebGorunumu* platform() const { return platform_.get(); }
    void platformuAl(std::unique_ptr<WebGorunumu> platform);
    void platformuBirak();

  private:
    std::unique_ptr<WebGorunumu> platform_;
};

// Uygulamanın gömülü web görünümü: ortak web ortamında, uygulamanın ayarları ve belge başı
// betiğiyle bir platform görünümü kurar, olaylarını `olaylar`a iletir ve denetçinin gezinme
// kararını görünümün yanıtına çevirir. Görünüm kurulunca `hazir` durumla çağrılır.
class InAppWebGorunumu : public QWidget {
    Q_OBJECT
  public:
    using Hazir = std::function<void(InAppWebGorunumuDurumu*)>;

    InAppWebGorunumu(WebGorunumOlaylari olaylar, Hazir hazir, bool gizli, QWidget* ust = nullptr);
    ~InAppWebGorunumu() override;

    InAppWebGorunumuDurumu* durum() const { return durum_; }
    bool gizli() const { return gizli_; }

  private:
    QCoro::Task<> baslat();
    QCoro::Task<> kur(std::shared_ptr<WebOrtami> ortam);
    void kurulamadi(const QString& metin);
    void isleyicileriEkle(WebGorunumu& platform);
    bool dosyaVerebilir() const;

    WebGorunumOlaylari olaylar_;
    Hazir hazir_;
    bool gizli_;
    InAppWebGorunumuDurumu* durum_;
};

// Kabuğun web görünümü kurucusu.
using WebGorunumuKurucu = std::function<QWidget*(const QString& anahtar, WebGorunumOlaylari olaylar,
                                                 InAppWebGorunumu::Hazir hazir, bool gizli)>;

// Anahtarı (objectName) verilmiş yeni bir gömülü görünüm.
InAppWebGorunumu* inAppWebGorunumu(const QString& anahtar, WebGorunumOlaylari olaylar,
                                   InAppWebGorunumu::Hazir hazir, bool gizli);

}  // namespace lorbek
