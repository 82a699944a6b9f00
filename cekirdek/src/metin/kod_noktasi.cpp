#include "metin/kod_noktasi.h"

namespace lorbek {

namespace {

// `i` konumundaki karakterin UTF-16 birim sayısı: tam vekil çifti 2, öbürü 1.
qsizetype karakterBoyu(QStringView m, qsizetype i) {
    return m[i].isHighSurrogate() && i + 1 < m.size() && m[i + 1].isLowSurrogate() ? 2 : 1;
}

}  // namespace

qsizetype kodNoktasiSayisi(QStringView metin) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < metin.size(); i += karakterBoyu(metin, i)) ++n;
    return n;
}

bool enCokKarakter(QStringView metin, qsizetype sinir) {
    // Kod noktası sayısı UTF-16 boyundan büyük olamaz, yarısından küçük olamaz.
    if (metin.size() <= sinir) return true;
    if (metin.size() > 2 * sinir) return false;
    return kodNoktasiSayisi(metin) <= sinir;
}

QString ilkKodNoktalari(const QString& metin, qsizetype n) {
    qsizetype i = 0;
    for (qsizetype sayilan = 0; i < metin.size() && sayilan < n; ++sayilan) {
        i += karakterBoyu(metin, i);
    }
    return metin.left(i);
}

}  // namespace lorbek
