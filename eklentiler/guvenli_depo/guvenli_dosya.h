#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace lorbek::guvenli_dosya {

// Klasörü (üst klasörleriyle) kurar; Linux'ta yalnız sahibine açık (0700) bırakır.
void klasorHazirla(const QString& klasor);

// Dosya yoksa boş; okunamıyorsa PlatformHatasi.
std::optional<QByteArray> oku(const QString& yol);

// Dosyayı var olan hiçbir dosyanın üzerine yazmadan yeni bir ada taşır; yeni yolu döndürür.
QString kenaraAl(const QString& yol);

}  // namespace lorbek::guvenli_dosya
