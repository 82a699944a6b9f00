#pragma once

#include <QString>
#include <QStringList>

namespace lorbek {

// Komutlarda adıyla anılabilen bir kayıt: cari, ürün, hesap ya da gider kategorisi.
// anahtar: önek + kimlik ("c:", "cu:", "u:", "h:", "k:"); esAdlar: aynı kaydın başka söylenişleri.
struct AdKaydi {
    QString anahtar;
    QString ad;
    QStringList esAdlar;
    bool operator==(const AdKaydi&) const = default;
};

}  // namespace lorbek
