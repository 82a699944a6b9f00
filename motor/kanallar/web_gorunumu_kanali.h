#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace lorbek {

// Görünümün bir gezinme isteğine yanıtı.
enum class WebGezinmeYaniti { izin, iptal, indir };

struct WebGezinmeIstegi {
    QUrl url;
    bool anaCerceve = true;
    // Görünüm isteği bir indirme olarak açacak (indirme başlangıcında sorulur).
    bool indirme = false;
};

struct WebYuklemeHatasi {
    QUrl url;
    // Durdurulan ya da yerine başka bir yükleme başlayan istek.
    bool iptal = false;
    QString aciklama;
};

// Görünümün olayları; hepsi arayüz iş parçacığında gelir, boş bırakılan çağrılmaz.
struct WebGorunumuDinleyicileri {
    // Her gezinme isteği (ana ve alt çerçeveler); boşsa izin.
    std::function<WebGezinmeYaniti(const WebGezinmeIstegi&)> gezinme;
    // Ana çerçevede bir sayfa yüklendi.
    std::function<void(const QUrl&)> yuklemeBitti;
    // Adres değişti (yeni sayfa ya da aynı belgede geçmiş adımı).
    std::function<void(const QUrl&)> gecmisDegisti;
    // Ana çerçevenin yüklemesi başarısız.
    std::function<void(const WebYuklemeHatasi&)> yuklemeHatasi;
    // Sayfa yeni pencere istedi; görünüm hiçbir zaman ikinci pencere açmaz.
    std::function<void(const QUrl&)> yeniPencere;
    // gezinme "indir" dediği için başlayan indirme ve sonu (kaydedilen yol, başarı).
    std::function<void(const QUrl& url, const QString& onerilenAd)> indirmeBasladi;
    std::function<void(const QUrl& url, const QString& dosyaYolu, bool basarili)> indirmeBitti;
};

struct WebGorunumuAyarlari {
    // Gizli kip: çerez ve depolama yalnız bu görünümün belleğinde, görünümle birlikte silinir.
    bool gizli = true;
    // Kullanıcı ajanının sonuna bir boşlukla eklenir (gizli olmayan görünümler ortamın ortak
    // kullanıcı ajanını değiştirir).
    QString kullaniciAjaniEki;
    // Her belge oluşturulurken, sayfanın kendi betiklerinden önce çalışır.
    QStringList belgeBasiBetikleri;
    // Belge başı betikleri alt çerçevelerde de çalışsın mı (yanlışsa yalnız ana çerçevede).
    bool betiklerAltCercevelerde = true;
    // İndirilen dosyaların klasörü; boşsa kullanıcının İndirilenler klasörü.
    QString indirmeKlasoru;
};

// Kullanıcı verisi klasörü olan ortam (çerez, önbellek ve depolama gizli olmayan görünümler için
// burada). Bütün görünümler bir ortamı paylaşır.
class WebOrtami {
  public:
    virtual ~WebOrtami() = default;
    virtual QString kullaniciVeriKlasoru() const = 0;
};

// Bir gömülü web görünümü. Sayfa ana çerçevede işleyicileri şöyle çağırır:
//   window.lorbekKoprusu.cagir("ad", arguman1, arguman2, ...)
// Köprü nesnesi yalnız ana çerçevede vardır; alt çerçeveler işleyici çağıramaz.
class WebGorunumu {
  public:
    static constexpr const char* kKopruNesnesi = "lorbekKoprusu";

    virtual ~WebGorunumu() = default;
    // Görünümü taşıyan pencere öğesi. Bir yerleşime konabilir; nesne yok olunca o da gider.
    virtual QWidget* widget() const = 0;
    virtual void yukle(const QUrl& url) = 0;
    virtual void yenile() = 0;
    virtual void geri() = 0;
    virtual bool geriGidebilir() const = 0;
    // Ana çerçevenin şu anki adresi: işleyici çağrıları bu sayfadan gelir.
    virtual QUrl adres() const = 0;
    // Betiği sayfada çalıştırır; sonucu (yoksa geçersiz QVariant) döner.
    virtual QCoro::Task<QVariant> betikCalistir(QString betik) = 0;
    // Adlı işleyici; sayfanın gönderdiği bağımsız değişkenlerle çağrılır. Aynı ad yenisiyle
    // değişir.
    virtual void isleyiciEkle(QString ad, std::function<void(const QVariantList&)> isleyici) = 0;
};

// Web görünümü eklentisinin kanalı.
class WebGorunumuKanali {
  public:
    static constexpr const char* kAd = "lorbek/web_gorunumu";

    virtual ~WebGorunumuKanali() = default;
    // Kurulu web motorunun sürümü; kullanılabilir bir motor yoksa boş.
    virtual QCoro::Task<std::optional<QString>> surum() = 0;
    // Klasör (eksik üst klasörleriyle) kurulur; kurulamazsa PlatformHatasi.
    virtual QCoro::Task<std::shared_ptr<WebOrtami>> ortamKur(QString kullaniciVeriKlasoru) = 0;
    virtual QCoro::Task<std::unique_ptr<WebGorunumu>> gorunumKur(
        std::shared_ptr<WebOrtami> ortam, WebGorunumuAyarlari ayarlar,
        WebGorunumuDinleyicileri dinleyiciler) = 0;
    // Görünümün üst pencereden beklediğini (Qt'de GPU ile birleştirilen yüzey) pencere
    // gösterilmeden hazırlayan gizli bir denetim; çağıran onu üst penceresinde tutar. Yoksa
    // boş. Hazırlanmamış pencere ilk görünüm geldiğinde yeniden kurulur: klavye odağı ve o an
    // yazılan tuşlar yitip gider.
    virtual QWidget* ustPencereHazirligi() { return nullptr; }
};

}  // namespace lorbek
