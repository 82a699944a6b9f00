#pragma once
// Metin uzunluğunun tek kuralı: karakterler UTF-16 birimleriyle değil Unicode kod noktalarıyla
// sayılır. Vekil çifti tek karakterdir; eşsiz bir vekil de bir karakter sayılır. Her "en çok N
// karakter" ve "en az N karakter" sınırı bununla ölçülür.

#include <QString>
#include <QStringView>

namespace lorbek {

// Metnin kod noktası sayısı.
qsizetype kodNoktasiSayisi(QStringView metin);

// Metin en çok `sinir` kod noktası mı.
bool enCokKarakter(QStringView metin, qsizetype sinir);

// Metnin ilk `n` kod noktası; vekil çifti bölünmez.
QString ilkKodNoktalari(const QString& metin, qsizetype n);

}  // namespace lorbek
