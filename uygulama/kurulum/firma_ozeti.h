#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "json.h"

namespace lorbek {

// Cihazın hizmet ettiği (ya da ekleyebileceği) bir şirket.
struct FirmaOzeti {
    qint64 id = 0;
    QString name;
    std::optional<QString> slug;     // web paneli adreslerindeki kısa ad
    std::optional<QString> edition;  // hizmetin gönderdiği paket metni

    // "id" sayı olmayan ya da nesne olmayan değer boş verir.
    static std::optional<FirmaOzeti> json(const SiraliJson& deger);
    // "id", "name", varsa "slug" ve "edition".
    SiraliJson toJson() const;

    // Dizi değilse boş liste; kabul edilmeyen öğeler atlanır.
    static QList<FirmaOzeti> liste(const SiraliJson& dizi);
    static SiraliJson listeJson(const QList<FirmaOzeti>& liste);

    bool operator==(const FirmaOzeti&) const = default;
};

}  // namespace lorbek
