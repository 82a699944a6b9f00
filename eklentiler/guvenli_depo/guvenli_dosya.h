#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace lorbek::guvenli_dosya {

// Klasörü (üst klasörleriyle) kurar; Linux'ta yalnız sahibine açık (0700) bırakır.
void klasorHazirla(const QString& klasor);

// Dosya yoksa boş; okunamıyorsa PlatformHatasi.
std::optional<QByteArray> oku(const QString& yol);

// Bütünüyle ya da hiç: geçici dosyaya yazar, diske indirir (fsync) ve yerine taşır.
// Linux'ta dosya baştan 0600 açılır. Başarısızlık PlatformHatasi'dır.
void atomikYaz(const QString& yol, const QByteArray& veri);

// Dosyayı var olan hiçbir dosyanın üzerine yazmadan yeni bir ada taşır; yeni yolu döndürür.
QString kenaraAl(const QString& yol);

}  // namespace lorbek::guvenli_dosya
