// Türkçe karşılaştırma: her metin kendine eşittir ve sıra iki yönde ters işaretlidir.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "metin/turkce.h"

namespace {

int isaret(int x) {
    return (x > 0) - (x < 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    if (boy < 1) return 0;
    // İlk bayt bölme yeri, kalanı UTF-16 kod birimleri (eşsiz vekiller dahil).
    const std::size_t birim = (boy - 1) / 2;
    const std::size_t bolme = veri[0] % (birim + 1);
    QString metin(static_cast<qsizetype>(birim), Qt::Uninitialized);
    for (std::size_t i = 0; i < birim; ++i) {
        metin[static_cast<qsizetype>(i)] =
            QChar(static_cast<char16_t>(veri[1 + 2 * i] | (veri[2 + 2 * i] << 8)));
    }
    const QStringView a = QStringView(metin).left(static_cast<qsizetype>(bolme));
    const QStringView b = QStringView(metin).mid(static_cast<qsizetype>(bolme));
    if (lorbek::turkceKarsilastir(a, a) != 0 || lorbek::turkceKarsilastir(b, b) != 0) {
        __builtin_trap();
    }
    if (isaret(lorbek::turkceKarsilastir(a, b)) != -isaret(lorbek::turkceKarsilastir(b, a))) {
        __builtin_trap();
    }
    return 0;
}
