#pragma once

#include <QString>
#include <QStringView>

namespace lorbek {

// Türkçe büyük/küçük harf: I ↔ ı, İ ↔ i. QString::toLower/toUpper bunları yanlış çevirir;
// Türkçe metinde harf dönüşümü yalnız buradan yapılır. Metinler kod noktası kod noktası
// çevrilir (BMP dışındaki harfler dahil).
QString turkceKucuk(QStringView metin);
QString turkceBuyuk(QStringView metin);
char32_t turkceKucukHarf(char32_t c);
char32_t turkceBuyukHarf(char32_t c);
// Tek UTF-16 birimi; vekil birimi olduğu gibi döner.
QChar turkceKucukHarf(QChar c);
QChar turkceBuyukHarf(QChar c);

// Türkçe sıralama (ç c'den, ı i'den önce; harf büyüklüğüne duyarsız), UTF-16 kod birimleri
// üzerinde. Negatif: a önce; sıfır: eşit; pozitif: b önce.
int turkceKarsilastir(QStringView a, QStringView b);

}  // namespace lorbek
