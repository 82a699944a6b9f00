#pragma once
// Depolamanın dosya işlemleri: hatalar sessizce yutulmaz, DosyaHatasi olarak yükselir. Yazma
// çekirdeğin atomikYaz'ıdır.

#include <QByteArray>
#include <QString>

#include "atomik_dosya.h"

namespace lorbek {

// Eksik üst klasörleriyle birlikte oluşturur.
void klasorOlustur(const QString& yol);
QByteArray dosyaOku(const QString& yol);
// Dosya varsa siler; silinemezse DosyaHatasi. Silindiyse true.
bool dosyaSil(const QString& yol);

}  // namespace lorbek
