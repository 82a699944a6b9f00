#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "json.h"
#include "veri/baglanti.h"

namespace lorbek {

// Bir ürünün özeti: `urun` satırının sütunları ve sunucunun ürün kaydı (veri).
struct UrunOzeti {
    std::int64_t id = 0;
    QString ad;
    std::optional<QString> barkod;  // ana barkod
    std::optional<QString> birim;   // temel birimin adı
    std::optional<QString> kdv;     // KDV oranı, kesir metni
    std::optional<QString> stok;
    Json veri = Json::object();  // her zaman bir nesne

    // Bir `urun` satırından. Sayı olmayan kimlik ya da metin sütununda başka türde bir değer
    // DegerTuruHatasi'dır; okunamayan ya da nesne olmayan veri boş nesne olur.
    static UrunOzeti satir(const Satir& satir);

    bool negatifSatis() const;
    bool stokTakipli() const;
    // Ek birimlerin adları, listedeki sırayla.
    QStringList birimler() const;
};

}  // namespace lorbek
