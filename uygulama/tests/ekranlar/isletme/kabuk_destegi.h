#pragma once
// İşletme kabuğunun test ortamı: gerçek kurulum kökü (geçici klasörde SQLCipher dosyaları,
// sahte hizmete gerçek HTTP üzerinden eşleme ve anlık görüntü), kök gezginin ilk sayfası olarak
// gerçek hedef ekranlarıyla kabuk, gezginde bildirim çubuğu ve duyuru kaydı.

#include <QSize>
#include <QString>
#include <optional>

#include "../giris/giris_destegi.h"

namespace lorbek {
class BildirimCubugu;
class Kabuk;
}  // namespace lorbek

namespace lorbek::test {

struct KabukOrtami : KurulumluEkranOrtami {
    Kabuk* kabuk = nullptr;
    BildirimCubugu* cubuk = nullptr;
    // ac() öncesi verilirse cihaz paylaşımlı olur ve "Ayşe Demir" giriş yapmış olur.
    bool paylasimli = false;

    explicit KabukOrtami(QSize boyut = QSize(1200, 760), const Tema& tema = Tema{});

    // Şirket 7 ("ticari") eşlenir ve verisi iner; `digerleri` şirket listesine eklenir. Asistan
    // istenirse şirketin asistan ayarı açılır ve kabuğa basit bir panel verilir.
    // gercekPanel: basit panel yerine kabuğun gerçek asistan paneli (gerçek denetçiyle).
    Kabuk* ac(const QList<FirmaUclari::Firma>& digerleri = {}, bool asistan = false,
              bool gercekPanel = false);

    // Açık şirketin meta değerini yazar ve kabuğu yeniler.
    void meta(const QString& anahtar, const std::optional<QString>& deger);
    // Kabuğun genişliği (pencere ile).
    void genislik(int w);
    // Kabuğun bekleyen yenilemesi ve olaylar.
    void yenile();
};

}  // namespace lorbek::test
