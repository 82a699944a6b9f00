#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>

namespace lorbek {

// Motorun neyle kurulacağı. Göreli yollar programın kendi klasörüne göre çözülür, çalışma
// klasörüne göre değil.
struct EngineProject {
    QString varlikKlasoru;
    QString icuVeriDosyasi;
    QString uygulamaKitapligi;
    // Uygulamanın çalıştırılacak C girişi (UTF-8); boşsa motorun varsayılan girişi.
    QByteArray girisNoktasi;
    // Uygulamanın girişine verilen argümanlar (UTF-8).
    QList<QByteArray> girisArgumanlari;
    std::array<std::int32_t, 4> motorSecenekleri{};
    std::uint8_t motorBayragi = 0;
};

}  // namespace lorbek
