#pragma once

#include <QString>
#include <QStringList>

#include "json.h"

namespace lorbek {

// Komutlarda adıyla anılabilen bir kayıt: cari, ürün, hesap ya da gider kategorisi.
// anahtar: önek + kimlik ("c:", "cu:", "u:", "h:", "k:"); esAdlar: aynı kaydın başka söylenişleri.
struct AdKaydi {
    QString anahtar;
    QString ad;
    QStringList esAdlar;
    bool operator==(const AdKaydi&) const = default;

    // Tanı JSON'u: "anahtar", "ad" ve yalnız eş ad varsa "es_adlar", bu sırayla.
    SiraliJson toJson() const;
    // "AdKaydi(anahtar, ad)"
    QString metin() const;
};

}  // namespace lorbek
