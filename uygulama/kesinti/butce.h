#pragma once
// Kişisel bütçe: kategori başına aylık sınır, harcanan ve kullanılan yüzde.

#include <QString>
#include <cstdint>
#include <optional>

namespace lorbek {

enum class ButceDurumuTuru { ok, uyari, asildi };

struct ButceSatiri {
    std::int64_t kategoriId = 0;
    QString ad;
    QString limit;                      // sınır, saklandığı gibi
    QString harcanan;                   // para metni
    std::optional<std::int64_t> yuzde;  // saklanan ay bu ay değilse boş
    ButceDurumuTuru durum = ButceDurumuTuru::ok;
    bool eskiAy = false;

    // Sınırdan kalan; aşılmışsa negatif.
    QString kalan() const;
};

// Harcananın sınıra oranı, tam yüzde, sıfıra doğru; negatif sonuç 0. Sınır sıfır ya da
// negatifse harcama varken 100, yokken 0.
std::int64_t butceYuzdesi(const QString& harcanan, const QString& limit);

}  // namespace lorbek
