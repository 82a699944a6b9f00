#pragma once
// Küçük karakter ve tablo yardımcıları.

#include <QChar>
#include <QStringView>
#include <array>
#include <cstddef>

namespace lorbek {

// Yalnız ASCII rakamları: QChar::isDigit başka yazıların rakamlarını da kabul eder.
constexpr bool asciiRakam(char16_t c) {
    return c >= u'0' && c <= u'9';
}
inline bool asciiRakam(QChar c) {
    return asciiRakam(c.unicode());
}

// Sözcük tablosunda birebir var mı.
template <std::size_t N>
bool tablodaVar(const std::array<const char16_t*, N>& tablo, QStringView s) {
    for (const char16_t* t : tablo) {
        if (s == QStringView(t)) return true;
    }
    return false;
}

}  // namespace lorbek
