#pragma once
// Sepet testlerinin ortamı: sahte hizmetin anlık görüntüsü gerçek HTTP üzerinden gerçek şifreli
// bir şirket veritabanına indirilir; sepet o veritabanı üzerindeki gerçek okuma modelini kullanır.
// Görüntüde: ürünler 10 Çay (kart 10,00; "Kg" ve "Koli" birimleri; Toptan listesinde 9,00 ve kg
// 16,00; stok 5), 11 Şeker (fiyatsız), 12 Bozuk (fiyatı liste), 13 Kalem (kart 5,00; Toptan
// 4,00), 14 Peynir (fiyatsız, KDV oranı nesne); cariler 1 Toptan Market (liste 3), 2 Ahmet
// (listesiz); listeler 3 Toptan ve 4 Eski (süresi geçmiş); satış noktası modu, çoklu birim ve
// fiyat listeleri açık. Gün 2024-05-01.

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "json.h"
#include "kesinti/cari_secimi.h"
#include "kesinti/urun_ozeti.h"

namespace lorbek {
class KesintiOkuma;
class Veritabani;
}  // namespace lorbek

namespace lorbek::test {

class SepetOrtami {
  public:
    SepetOrtami();
    ~SepetOrtami();

    const std::shared_ptr<KesintiOkuma>& okuma() const;
    Veritabani& vt() const;
    // Görüntüdeki ürün (okuma modelinden; yoksa test düşer).
    UrunOzeti urun(std::int64_t id) const;
    CariSecimi cari(std::int64_t id) const;
    void metaYaz(const char* anahtar, const std::optional<QString>& deger);
    // "pos" ayarı: fiyat listeleri ve çoklu birim.
    void posYaz(bool fiyatListeleri, bool cokluBirim = true);

  private:
    struct Ic;
    std::unique_ptr<Ic> ic_;
};

}  // namespace lorbek::test
