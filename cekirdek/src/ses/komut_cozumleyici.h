#pragma once

#include <QDateTime>
#include <QString>

#include "ses/cozum_sonucu.h"
#include "ses/ses_katalogu.h"

namespace lorbek {

// Komutun verildiği bağlam; asistan denetçisi belirler.
enum class SesBaglami {
    genel,         // açık sepet yok, onay beklenmiyor
    satis,         // satış ekranının sepeti asistan kanalında açık
    onayBekliyor,  // bir giriş ekranının onay şeridi yanıt bekliyor (satis'ten önce gelir)
};

// "SesBaglami.genel"
QString tanimMetni(SesBaglami b);

// Türkçe komut çözümleyici: bir komut metnini, katalogdaki adlara, bugüne ve bağlama göre tek bir
// sonuca (niyet, soru ya da anlaşılmama nedeni) çevirir. Durumsuzdur, girdi/çıktı yapmaz ve hiçbir
// metin için hata fırlatmaz. Katalog listelerinin ad dizinleri ilk komutta kurulur.
class KomutCozumleyici {
  public:
    // simdi: yerel tarih ve saat; yalnız takvim günü kullanılır.
    CozumSonucuPtr coz(const QString& komut, const SesKatalogu& katalog, const QDateTime& simdi,
                       SesBaglami baglam) const;
    // Bir komutun en çok uzunluğu (UTF-16 kod birimi); daha uzunu okunmaz.
    static constexpr qsizetype enCokUzunluk = 300;
};

}  // namespace lorbek
