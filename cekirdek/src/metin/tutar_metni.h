#pragma once

#include <QString>

#include "hesap/dec.h"

namespace lorbek {

// "1.234,56": binlik nokta, ondalık virgül, iki hane; yarım sıfırdan uzağa yuvarlanır.
QString tutarGoster(const Dec& tutar);
// tutarGoster + U+00A0 + "₺".
QString tlGoster(const Dec& tutar);
// "bin iki yüz otuz dört lira elli kuruş". 10^21 lira ve üstü: ArgumanHatasi "Tutar çok büyük.".
QString tutarOkunus(const Dec& tutar, const QString& birim = QStringLiteral("lira"));
// Bir tam sayının Türkçe okunuşu (0 → "sıfır", -5 → "eksi beş"); aynı sınır. Sıfırdan farklı
// kesirli kısmı olan değer ArgumanHatasi "Yuvarlama gerekiyor" verir.
QString sayiOkunus(const Dec& n);

}  // namespace lorbek
