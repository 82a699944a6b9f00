#pragma once
// Seçim listelerinin kayıtları: cariler, para hesapları, kategoriler ve satış noktası.

#include <QString>
#include <cstdint>
#include <optional>

namespace lorbek {

// Bir cari. Anahtarı "c:" + sunucu kimliği ya da bekleyen hızlı cari için "cu:" + client UUID.
struct CariOzeti {
    std::optional<std::int64_t> id;     // bekleyen hızlı caride boş
    std::optional<QString> clientUuid;  // yalnız bekleyen hızlı caride
    QString ad;
    std::optional<QString> telefon;
    std::optional<QString> bakiye;       // sunucunun bakiyesi
    std::optional<QString> bakiyeSaati;  // o bakiyenin ISO anı
    bool bekliyor = false;               // giden kuyruğunda bekleyen hızlı cari
    std::optional<std::int64_t> fiyatListesiId;
};

// Bir para hesabı; bakiye sunucunun görüntüdeki rakamıdır, yerel hareketler eklenmez.
struct HesapOzeti {
    std::int64_t id = 0;
    QString ad;
    std::optional<QString> tur;         // "cash", "bank", "pos", "credit_card", ...
    std::optional<QString> paraBirimi;  // "currency_code"
    std::optional<QString> bakiye;
    std::optional<QString> bakiyeSaati;
};

// Gider ya da gelir kategorisi.
struct KategoriOzeti {
    std::int64_t id = 0;
    QString ad;
    std::optional<std::int64_t> ustId;
};

// Satış noktası (kasa).
struct KasaNoktasi {
    std::int64_t id = 0;
    std::optional<std::int64_t> fiyatListesiId;
};

}  // namespace lorbek
