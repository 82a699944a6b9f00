#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QList>

namespace lorbek {

// Programın simgesinin boyutları (kare, piksel).
inline const QList<int> kSimgeBoyutlari{16, 24, 32, 48, 64, 128, 256};

// Simge kodla çizilir; dışarıdan bir görüntü dosyası yoktur.
QImage lorbekSimgesi(int boyut);
QIcon lorbekSimgeSeti();
// Görüntülerden 32 bit PNG girdili bir .ico dosyası.
QByteArray icoDosyasi(const QList<QImage>& goruntuler);

}  // namespace lorbek
