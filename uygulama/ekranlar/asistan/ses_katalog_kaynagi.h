#pragma once
// Asistanın komut kataloğu: açık şirketin carileri, ürünleri, hesapları ve gider kategorileri,
// okuma modelinden kurulur ve yerel veri değişene dek saklanır.

#include <qcoro/qcorotask.h>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "altyapi/tamamlayici.h"
#include "altyapi/zamanlayici.h"
#include "saat.h"
#include "ses/ses_katalogu.h"

namespace lorbek {

class KesintiOkuma;
class Veritabani;

// Ürün adının sonundaki boyut ("Süt 1 lt", "Ayran 1,5 L."): ad ondan arınınca kalan, kırpılmış
// metin boş değil ve kırpılmış addan farklıysa o; değilse boş.
std::optional<QString> boyutEki(const QString& ad);

// Şirket veritabanından yeni bir katalog kurar (cari ve ürün listeleri en çok 50000 kayıt), bir
// seferde ve çağıranın iş parçacığında; sıralar okuma modelininkiyle aynıdır (bekleyen hızlı
// cariler önce, sonra arama adına göre). Yalnız kimlik, ad ve hesap türü okunur: bir kaydın
// beklenmeyen türdeki değeri yalnız o kaydı (ya da o değeri) dışarıda bırakır. Ürün araması
// (urunAra) eklenmez: onu kaynak ekler.
SesKatalogu sesKatalogu(Veritabani& vt);

// Kataloğun ürün araması (SesKatalogu::urunAra): okuma modelinin ürün araması, en çok altı sonuç.
std::function<QList<AdKaydi>(const QString&)> katalogAramasi(std::weak_ptr<KesintiOkuma> okuma);

// Tek bir denetçinin katalog kaynağı. Her komutta çağrılır: sürüm anahtarı değişmediyse saklı
// katalog döner (listeleri ve ad dizinleri paylaşılır), değiştiyse yenisi kurulup saklanır.
// Okuma modeli ile veritabanı aynı şirketin olmalıdır; okuma modeli veritabanını dışarı vermediği
// için ikisi ayrı verilir.
class SesKatalogKaynagi : public std::enable_shared_from_this<SesKatalogKaynagi> {
  public:
    struct Ayar {
        // Anahtar değişince komut yeni kataloğu en çok bu kadar bekler; dolarsa eldeki (eski)
        // katalogla çözülür. Eldeki hiç yoksa kurulum sonuna dek beklenir.
        std::chrono::milliseconds sabir{50};
        // GUI iş parçacığında satır okumanın bir turu: bu süre dolunca olay döngüsüne dönülür.
        // Komutun çözümüyle (büyük katalogda birkaç ms) aynı kareye düşse de kare aşılmasın.
        std::chrono::milliseconds dilim{4};
        Bekle bekle = gercekBekle;
    };

    SesKatalogKaynagi(std::shared_ptr<KesintiOkuma> okuma, std::shared_ptr<Veritabani> vt);
    SesKatalogKaynagi(std::shared_ptr<KesintiOkuma> okuma, std::shared_ptr<Veritabani> vt,
                      Ayar ayar);

    // Eşzamanlı: anahtar değiştiyse kataloğu burada kurar (testler ve galeri için).
    SesKatalogu call();
    SesKatalogu operator()() { return call(); }

    // Komutların yolu: GUI iş parçacığını bir kareden uzun tutmaz. Anahtar değiştiyse satırlar
    // kısa turlarla okunur, listeler ve ad dizinleri bir iş parçacığında kurulur; o arada gelen
    // komut eldeki kataloğu kullanır (en çok `sabir` kadar yenisini bekledikten sonra).
    QCoro::Task<SesKatalogu> al();

    // Sürüm anahtarı değiştiyse kurulumu arkada başlatır, beklemez (komut yazılırken): komut
    // geldiğinde yeni katalog çoğunlukla hazırdır.
    void hazirla();

    // Görüntünün sunucu saati ve imleci ile bekleyen hızlı carilerin sayısı ve en yüksek cihaz
    // sırası: görüntü her uygulandığında ve hızlı cari eklenip yanıtlandığında değişir.
    QString surumAnahtari();

    // Arka planda bir kurulum sürüyor mu.
    bool kuruluyor() const { return suren_.has_value(); }

  private:
    // Komutun katalog beklemesinin sonu: kurulum bitince true; sabır önce dolarsa okuma
    // duraklatılır ve false (duraklamayı bekleyen komut bırakır).
    struct Sabir {
        Tamamlayici<bool> sonuc;
        bool duraklatti = false;
    };
    static QCoro::Task<> sabirSayaci(std::weak_ptr<SesKatalogKaynagi> zayif,
                                     std::shared_ptr<Sabir> sabir);
    static QCoro::Task<> bitisHaberi(Tamamlayici<SesKatalogu> bitis, std::shared_ptr<Sabir> sabir);

    // Anahtarın kurulumunu başlatır (süren yoksa) ve bitişini verir.
    Tamamlayici<SesKatalogu> kurulumBaslat(const QString& anahtar);
    QCoro::Task<> kur(QString anahtar, Tamamlayici<SesKatalogu> bitis);
    // Sonraki okuma diliminin sırası: bir zamanlayıcı turu bekler; okuma duraklatılmışsa
    // sürdürülene dek bekler, sonra yeniden bir tur.
    QCoro::Task<> okumaSirasi();
    void okumayiDuraklat();
    void okumayiSurdur();
    void ekle(SesKatalogu& katalog);

    std::shared_ptr<KesintiOkuma> okuma_;
    std::shared_ptr<Veritabani> vt_;
    Ayar ayar_;
    std::optional<QString> anahtar_;
    std::optional<SesKatalogu> katalog_;
    // Süren arka plan kurulumu: anahtarı ve bitişi.
    std::optional<std::pair<QString, Tamamlayici<SesKatalogu>>> suren_;
    // Sabrı dolup eldeki katalogla çözülecek komutlar. Sayı sıfır değilken satır okunmaz: okuma
    // dilimi komutun çözümüyle aynı olay döngüsü turuna (aynı kareye) düşmez.
    int duraklama_ = 0;
    Tamamlayici<> devam_;
};

// Komutların katalog kopyasını bırakır: son kopyaysa (arkada yenisi kurulmuşken) yüz binlerce adın
// ve dizinlerinin serbest bırakılması bir iş parçacığında olur, GUI'yi tutmaz.
void katalogBirak(SesKatalogu&& katalog);

}  // namespace lorbek
