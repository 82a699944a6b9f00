/*
 * Checks tax and identity numbers by recomputing their check digits. The length selects the
 * algorithm, and haneler turns the text into digits first, so the arithmetic never sees another
 * character.
 */
#include "kesinti/vergi_no.h"

#include <array>

namespace lorbek {

namespace {

// Yalnız ASCII rakamlar: Unicode rakamı ya da sondaki satır sonu kabul edilmez.
template <std::size_t N>
bool haneler(const QString& metin, std::array<int, N>& d) {
    if (metin.size() != qsizetype(N)) return false;
    for (std::size_t i = 0; i < N; ++i) {
        const char16_t c = metin[qsizetype(i)].unicode();
        if (c < u'0' || c > u'9') return false;
        d[i] = c - u'0';
    }
    return true;
}

}  // namespace

bool VergiNo::gecerliKimlik(const QString& metin) {
    if (metin.size() == 10) return vknGecerli(metin);
    if (metin.size() == 11) return tcknGecerli(metin);
    return false;
}

bool VergiNo::vknGecerli(const QString& metin) {
    std::array<int, 10> d{};
    if (!haneler(metin, d)) return false;
    int toplam = 0;
    for (int i = 1; i <= 9; ++i) {
        const int v = (d[std::size_t(i - 1)] + 10 - i) % 10;
        int p = (v * (1 << (10 - i))) % 9;
        // A nonzero v must not count as nothing. With a leading 0, v is 9 and 9 * 512 leaves 0
        // modulo 9, so p becomes 9.
        if (v != 0 && p == 0) p = 9;
        toplam += p;
    }
    return (10 - toplam % 10) % 10 == d[9];
}

bool VergiNo::tcknGecerli(const QString& metin) {
    std::array<int, 11> d{};
    if (!haneler(metin, d) || d[0] == 0) return false;
    // For 10000000146 the sums are 2 and 0, so 14 % 10 gives the tenth digit 4; the first ten
    // digits then add up to 6, the last digit.
    const int tekler = d[0] + d[2] + d[4] + d[6] + d[8];
    const int ciftler = d[1] + d[3] + d[5] + d[7];
    // Fark eksi olabilir: kalan 0-9 arasına çekilir.
    const int onuncu = ((tekler * 7 - ciftler) % 10 + 10) % 10;
    if (onuncu != d[9]) return false;
    int toplam = 0;
    for (int i = 0; i < 10; ++i) toplam += d[std::size_t(i)];
    return toplam % 10 == d[10];
}

}  // namespace lorbek
