#pragma once
// Fiyat çözümü: ürünün sunucu kaydından ve fiyat listelerinden, seçilen birim ve iş günü için
// vergiler dahil birim fiyatı. Sunucuya gitmez; girdileri dışında hiçbir şey okumaz.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <map>
#include <optional>

#include "hesap/gross_price.h"
#include "json.h"
#include "kesinti/urun_ozeti.h"

namespace lorbek {

// Birim adlarının eşleşme anahtarı: kırpılır, boşluk dizileri tek boşluk olur, İ, I ve ı i olur,
// sonra küçük harf. Arama anahtarından farkı: noktalı ve noktasız i aynı sayılır.
QString adAnahtari(QStringView metin);

// Bir fiyat listesi (`fiyat_listesi.veri`).
struct FiyatListesi {
    QString ad;
    bool kdvDahil = false;
    QString paraBirimi = QStringLiteral("TRY");
    std::optional<QString> baslangic;  // valid_from
    std::optional<QString> bitis;      // valid_until
    bool etkin = true;

    // Sayı olmayan "id" DegerTuruHatasi'dır (kimlik okunur, liste satır kimliğiyle anılır).
    static FiyatListesi json(const Json& nesne);
    // İş gününde (YYYY-AA-GG) geçerli mi; tarihler metin olarak karşılaştırılır.
    bool gecerli(const QString& gun) const;
};

// Çözülmüş fiyat.
struct UrunFiyati {
    QString brutFiyat;  // vergiler dahil birim fiyat, iki ondalık, sıfırdan büyük
    QString kdvOrani;
    QString birim;                 // fiyatlanan birim
    QString birimCarpani;          // bir birimdeki temel birim sayısı ("1" temel birim)
    std::optional<QString> uyari;  // istenen liste geçerli değilse
    DigerVergiler digerVergiler;
};

// Kullanılabilir fiyat yoksa boş: TL dışı para birimi, sıfır ya da eksik fiyat.
std::optional<UrunFiyati> fiyatCoz(const UrunOzeti& urun, const std::optional<QString>& birim,
                                   const QString& gun, std::optional<std::int64_t> fiyatListesiId,
                                   const std::map<std::int64_t, FiyatListesi>& listeler);

// Birimin çarpanına göre KDV dışındaki vergiler (fiş yeniden kurulurken de kullanılır).
DigerVergiler digerVergilerCoz(const UrunOzeti& urun, const std::optional<QString>& birim);

}  // namespace lorbek
