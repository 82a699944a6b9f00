#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <chrono>
#include <optional>

namespace lorbek {

// Mikrosaniye duyarlı UTC anı. QDateTime yalnız milisaniye tutar, bazı değerler mikrosaniye taşır.
using An = std::chrono::sys_time<std::chrono::microseconds>;

An simdikiAn();

// "2024-05-01T12:30:00.123Z"; mikrosaniye sıfır değilse üç hane daha: "...00.123456Z".
QString isoMetni(An an);

// ISO-8601: tarih, "T" (ya da boşluk), saat, isteğe bağlı kesir (1-9 hane), "Z" ya da ±SS:DD /
// ±SSDD. Bölge yoksa yerel saat sayılır. Okunamazsa boş döner.
std::optional<An> isoOku(QStringView metin);

// Anın yerel takvim günü (TZ ortam değişkenine göre) ve "YYYY-AA-GG" metni.
QDate yerelTarih(An an);
QString gunMetni(const QDate& gun);

// Milisaniye duyarlı dönüşümler (Qt ile konuşurken).
An dateTimeAn(const QDateTime& dt);
QDateTime anDateTime(An an);

}  // namespace lorbek
