#pragma once
// Şirket veritabanının meta tablosunda, kesinti katmanının kendi yazdığı anahtarlar.

#include <QString>

namespace lorbek {

struct MetaAnahtari {
    // Kullanıcının kasa vardiyasının başlangıcı (UTC ISO-8601). Görüntü anahtarı değildir:
    // paylaşımlı cihazda da ana veritabanında, bütün profillerin ortak tablosunda durur.
    static QString devirBasi(qint64 kullaniciId) {
        return QStringLiteral("devir_basi:") + QString::number(kullaniciId);
    }
};

}  // namespace lorbek
