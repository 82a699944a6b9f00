#pragma once
// Asistanın komut kataloğu: açık şirketin carileri, ürünleri, hesapları ve gider kategorileri,
// okuma modelinden kurulur ve yerel veri değişene dek saklanır.

#include <QString>
#include <memory>
#include <optional>

#include "ses/ses_katalogu.h"

namespace lorbek {

class KesintiOkuma;
class Veritabani;

// Ürün adının sonundaki boyut ("Süt 1 lt", "Ayran 1,5 L."): ad ondan arınınca kalan, kırpılmış
// metin boş değil ve kırpılmış addan farklıysa o; değilse boş.
std::optional<QString> boyutEki(const QString& ad);

// Okuma modelinden yeni bir katalog kurar (her liste en çok 50000 kayıt).
SesKatalogu sesKatalogu(KesintiOkuma& okuma);

// Tek bir denetçinin katalog kaynağı. Her komutta çağrılır: sürüm anahtarı değişmediyse saklı
// katalog döner (listeleri ve ad dizinleri paylaşılır), değiştiyse yenisi kurulup saklanır.
// Okuma modeli ile veritabanı aynı şirketin olmalıdır; okuma modeli veritabanını dışarı vermediği
// için ikisi ayrı verilir.
class SesKatalogKaynagi {
  public:
    SesKatalogKaynagi(std::shared_ptr<KesintiOkuma> okuma, std::shared_ptr<Veritabani> vt);

    SesKatalogu call();
    SesKatalogu operator()() { return call(); }

    // Görüntünün sunucu saati ve imleci ile bekleyen hızlı carilerin sayısı ve en yüksek cihaz
    // sırası: görüntü her uygulandığında ve hızlı cari eklenip yanıtlandığında değişir.
    QString surumAnahtari();

  private:
    std::shared_ptr<KesintiOkuma> okuma_;
    std::shared_ptr<Veritabani> vt_;
    std::optional<QString> anahtar_;
    std::optional<SesKatalogu> katalog_;
};

}  // namespace lorbek
