#pragma once
// Kapsamdan çıkarken (hata yolunda da) kendini silen gizli bayt tamponu, ve sırlar için standart
// base64 ("=" dolgulu) yardımcıları.

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

#include "kripto.h"

namespace lorbek {

struct GizliTampon {
    QByteArray b;

    GizliTampon() = default;
    explicit GizliTampon(QByteArray baytlar) : b(std::move(baytlar)) {}
    GizliTampon(const GizliTampon&) = delete;
    GizliTampon& operator=(const GizliTampon&) = delete;
    ~GizliTampon() { sifirla(b); }

    void sil() { sifirla(b); }
};

inline QString base64(const QByteArray& baytlar) {
    return QString::fromLatin1(baytlar.toBase64());
}

// Standart alfabe; alfabe dışı karakter ya da bozuk dolgu boş verir.
inline std::optional<QByteArray> base64Coz(const QByteArray& metin) {
    auto sonuc = QByteArray::fromBase64Encoding(
        metin, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!sonuc) return std::nullopt;
    return std::move(*sonuc);
}

inline std::optional<QByteArray> base64Coz(const QString& metin) {
    for (const QChar c : metin) {
        if (c.unicode() > 0x7f) return std::nullopt;
    }
    return base64Coz(metin.toLatin1());
}

// Gizli metnin (JSON'dan okunmuş) kopyasını çıkarmadan çözer.
inline std::optional<QByteArray> base64Coz(const std::string& metin) {
    return base64Coz(QByteArray::fromRawData(metin.data(), static_cast<qsizetype>(metin.size())));
}

}  // namespace lorbek
