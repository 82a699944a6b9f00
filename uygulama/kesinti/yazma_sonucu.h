#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace lorbek {

// Reddin ait olduğu girdi alanı. Yazma hizmeti reddi verdiği yerde koyar; formlar reddi bu
// anahtarla alanın yanına yerleştirir, iletinin sözüne bakmaz (iletiyi değiştirmek yerini
// değiştirmez). Alana ait olmayan ret (yazma kapısı, kayıt) anahtarsızdır.
enum class RetAlani {
    tutar,
    aciklama,
    kategori,
    hesap,
    cari,
    ad,
    telefon,
    vkn,
    gerekce,
};

// Her yazmanın sonucu: başarıda saklanan olayın istemci kimliği (numaralı türlerde geçici
// numara da), retde kullanıcıya gösterilecek Türkçe ileti ve varsa ait olduğu alan.
struct YazmaSonucu {
    bool ok = false;
    std::optional<QString> clientUuid;
    std::optional<QString> geciciNumara;
    std::optional<QString> mesaj;
    std::optional<RetAlani> alan;

    static YazmaSonucu tamam(QString clientUuid, std::optional<QString> geciciNumara) {
        return {true, std::move(clientUuid), std::move(geciciNumara), std::nullopt, std::nullopt};
    }
    static YazmaSonucu red(QString mesaj, std::optional<RetAlani> alan = std::nullopt) {
        return {false, std::nullopt, std::nullopt, std::move(mesaj), alan};
    }

    bool operator==(const YazmaSonucu&) const = default;
};

}  // namespace lorbek
