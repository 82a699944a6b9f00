#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <set>

#include "ses/ad_kaydi.h"
#include "ses/ad_listesi.h"

namespace lorbek {

namespace katalog {

// Katalogdaki hesapların türü; kurulum hesaplarının türlerinden ayrıdır.
class HesapTuru {
  public:
    enum Deger : unsigned char { cash, bank, card };

    constexpr HesapTuru(Deger d) : d_(d) {}
    constexpr operator Deger() const { return d_; }

    // Kod metni tam olarak (büyük-küçük harf duyarlı) "cash", "bank" ya da "card" ise o tür.
    static std::optional<HesapTuru> kodan(const std::optional<QString>& kod);
    QString kod() const;

  private:
    Deger d_;
};

}  // namespace katalog

// Ayrıştırıcının tanıdığı adlar: cariler, ürünler, hesaplar, gider kategorileri ve hesap türleri.
// Listelerin sırası bağları ve aday sırasını belirler. Listeler değişmez ve ad dizinlerini
// paylaşır: katalog kopyalamak ucuzdur, yeni yüklenen katalog yeni dizin kurar.
struct SesKatalogu {
    AdListesi cariler;                     // "c:" ya da "cu:"
    AdListesi urunler;                     // "u:"
    AdListesi hesaplar;                    // "h:"
    AdListesi kategoriler;                 // "k:"
    QHash<QString, QString> hesapTurleri;  // hesap anahtarı → "cash", "bank" ya da "card"
    // Katalogda hiçbir ürünün adına uymayan sözcükler için ürün araması (adın herhangi bir
    // yerinde geçen sözcükler; "u:" anahtarlı kayıtlar, en uygunu önce). Boşsa aranmaz. Katalog
    // yalnız ad başlarını eşler ve en çok 50000 ürün tutar; gerisi buradan bulunur.
    std::function<QList<AdKaydi>(const QString& sozler)> urunAra;

    // Türü kümede olan hesaplar, katalog sırasıyla; türü bilinmeyen hesap hiç dönmez.
    QList<AdKaydi> turdekiHesaplar(const std::set<katalog::HesapTuru>& turler) const;
};

}  // namespace lorbek
