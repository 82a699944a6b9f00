#pragma once

#include <QString>
#include <QStringView>

namespace lorbek {

// Türkçe büyük/küçük harf: I ↔ ı, İ ↔ i. QString::toLower/toUpper bunları yanlış çevirir;
// Türkçe metinde harf dönüşümü yalnız buradan yapılır.
QString turkceKucuk(QStringView metin);
QString turkceBuyuk(QStringView metin);
QChar turkceKucukHarf(QChar c);
QChar turkceBuyukHarf(QChar c);

// Türkçe sıralama (ç c'den, ı i'den önce; harf büyüklüğüne duyarsız), UTF-16 kod birimleri
// üzerinde. Negatif: a önce; sıfır: eşit; pozitif: b önce.
int turkceKarsilastir(QStringView a, QStringView b);

}  // namespace lorbek
