#pragma once

#include <QString>

#include "hesap/dec.h"

namespace lorbek {

// "1.234,56": binlik nokta, ondalık virgül, iki hane; yarım sıfırdan uzağa yuvarlanır.
QString tutarGoster(const Dec& tutar);
// Yönlü tutar (giren artı, çıkan eksi): "+1.234,56", "-12,00"; sıfır işaretsiz "0,00".
// Eksi işareti tutarGoster'inkiyle aynıdır (ASCII "-"): ekranda ve fişte tek eksi.
QString isaretliTutarGoster(const Dec& tutar);
// Kanonik miktar metni Türkçe ondalık virgülle: "1.5" → "1,5", "3" → "3". Binlik ayırıcı
// konmaz: miktar alanına geri yazılınca "1.250" ondalık diye okunmasın.
QString miktarGoster(const QString& kanonik);
// tutarGoster + U+00A0 + "₺".
QString tlGoster(const Dec& tutar);
// "bin iki yüz otuz dört lira elli kuruş". 10^21 lira ve üstü: ArgumanHatasi kTutarCokBuyuk.
QString tutarOkunus(const Dec& tutar, const QString& birim = QStringLiteral("lira"));

// Programın okuyamadığı (dolayısıyla kabul etmediği) tutarın iletisi: "Tutar çok büyük.".
inline const QString kTutarCokBuyuk = QStringLiteral("Tutar çok büyük.");
// tutarOkunus bu tutarı okuyabilir mi: iki haneye yuvarlanmış mutlak değeri 10^21'den küçük.
// Girişler bu sınıra varan tutarı, miktarı ve toplamı alanda reddeder; yazma hizmeti saklamaz.
bool okunabilirTutar(const Dec& tutar);
// Ekran okuyucu etiketleri için: okunabilen tutarda tutarOkunus, sınırı aşanda gösterim biçimi
// ve birim ("1.000.000.000.000.000.000.000,00 lira"). Hiç hata vermez; girişlerin reddettiği
// tutar bozuk veriyle gelse de ekran kurulur.
QString tutarOkunusVeyaGosterim(const Dec& tutar, const QString& birim = QStringLiteral("lira"));
// Bir tam sayının Türkçe okunuşu (0 → "sıfır", -5 → "eksi beş"); aynı sınır. Sıfırdan farklı
// kesirli kısmı olan değer ArgumanHatasi "Yuvarlama gerekiyor" verir.
QString sayiOkunus(const Dec& n);

}  // namespace lorbek
