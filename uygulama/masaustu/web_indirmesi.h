#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace lorbek {

// Sayfanın köprüden verdiği dosya.
struct WebIndirmesi {
    QString dosyaAdi;            // guvenliDosyaAdi'ndan geçmiş
    std::optional<QString> tur;  // MIME türü; sayfa boş verdiyse yok
    QByteArray veri;
};

}  // namespace lorbek
