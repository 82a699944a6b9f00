/*
 * Converts case by the Turkish rules for dotted and dotless i and compares strings in Turkish
 * alphabetical order. The string converters share one template that walks code points and calls
 * the per-letter functions, which settle the i pairs themselves and leave the rest to QChar.
 * Comparison takes its own path: it folds each UTF-16 unit, looks the result up in a key table
 * built once, and turns to length and then raw units when the keys tie.
 */
#include "metin/turkce.h"

#include <array>

namespace lorbek {

char32_t turkceKucukHarf(char32_t c) {
    switch (c) {
        case U'I':
            return 0x0131;
        case 0x0130:
            return U'i';
        default:
            return QChar::toLower(c);
    }
}

char32_t turkceBuyukHarf(char32_t c) {
    switch (c) {
        case U'i':
            return 0x0130;
        case 0x0131:
            return U'I';
        default:
            return QChar::toUpper(c);
    }
}

QChar turkceKucukHarf(QChar c) {
    return QChar(static_cast<char16_t>(turkceKucukHarf(char32_t{c.unicode()})));
}

QChar turkceBuyukHarf(QChar c) {
    return QChar(static_cast<char16_t>(turkceBuyukHarf(char32_t{c.unicode()})));
}

namespace {

// Harf dönüşümü kod noktası başınadır: vekil çiftiyle yazılan (BMP dışı) harfler de çevrilir;
// eşi olmayan vekil birimi olduğu gibi kalır.
template <class Cevir>
QString harfleriCevir(QStringView metin, Cevir cevir) {
    QString s;
    s.reserve(metin.size());
    for (qsizetype i = 0; i < metin.size(); ++i) {
        char32_t k = metin[i].unicode();
        if (QChar::isHighSurrogate(k) && i + 1 < metin.size() && metin[i + 1].isLowSurrogate()) {
            k = QChar::surrogateToUcs4(metin[i], metin[i + 1]);
            ++i;
        }
        const char32_t c = cevir(k);
        if (QChar::requiresSurrogates(c)) {
            s += QChar(QChar::highSurrogate(c));
            s += QChar(QChar::lowSurrogate(c));
        } else {
            s += QChar(static_cast<char16_t>(c));
        }
    }
    return s;
}

}  // namespace

QString turkceKucuk(QStringView metin) {
    return harfleriCevir(metin, [](char32_t c) { return turkceKucukHarf(c); });
}

QString turkceBuyuk(QStringView metin) {
    return harfleriCevir(metin, [](char32_t c) { return turkceBuyukHarf(c); });
}

namespace {

// The position in this string is the sort rank, and the closing zero ends the loop that reads it.
// A letter added here goes in as lowercase; if it is not ASCII, its capital also needs a case in
// turkceKatla.
constexpr char16_t kHarfSirasi[] = u"aâbcçdefgğhıiîjklmnoöpqrsştuûüvwxyz";

// Katlanmış kod biriminin anahtarı: harfler 65536 + sıra, ASCII olmayanlar 131072 + kendisi.
struct Anahtarlar {
    std::array<int, 65536> tablo{};
    Anahtarlar() {
        for (int c = 0; c < 65536; ++c) tablo[c] = c > 127 ? c + 131072 : c;
        // Runs second because it overwrites the defaults set above. Digits and punctuation stay
        // below 128, the listed letters start at 65536 and other non-ASCII units at 131200, so the
        // three groups don't mix.
        for (int i = 0; kHarfSirasi[i]; ++i) tablo[kHarfSirasi[i]] = 65536 + i;
    }
};

char16_t turkceKatla(char16_t c) {
    if (c >= u'A' && c <= u'Z') return c == u'I' ? char16_t{0x0131} : char16_t(c + 32);
    switch (c) {
        case 0x0130:
            return u'i';
        case u'Â':
            return u'â';
        case u'Ç':
            return u'ç';
        case u'Î':
            return u'î';
        case u'Ö':
            return u'ö';
        case u'Û':
            return u'û';
        case u'Ü':
            return u'ü';
        case u'Ğ':
            return u'ğ';
        case u'Ş':
            return u'ş';
        default:
            return c;
    }
}

}  // namespace

int turkceKarsilastir(QStringView a, QStringView b) {
    static const Anahtarlar anahtarlar;
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int ka = anahtarlar.tablo[turkceKatla(a[i].unicode())];
        const int kb = anahtarlar.tablo[turkceKatla(b[i].unicode())];
        // "cam" against "çam" gives 65539 - 65540 = -1.
        if (ka != kb) return ka - kb;
    }
    if (a.size() != b.size()) return static_cast<int>(a.size() - b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Reached when the texts differ at most in case. Raw units break the tie, so "Ali" comes
        // before "ali" and zero is left for identical texts.
        if (a[i] != b[i]) return a[i].unicode() < b[i].unicode() ? -1 : 1;
    }
    return 0;
}

}  // namespace lorbek
