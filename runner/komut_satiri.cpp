/*
 * Turns the process's command line into a list of UTF-8 arguments without the program name. On
 * Windows the system's UTF-16 arguments are converted directly; elsewhere the bytes are first
 * decoded strictly to UTF-16, so both platforms pass through argumanListesi and WideToUtf8 and
 * share one set of rules. Text that is not well formed becomes an empty string and keeps its place
 * in the list.
 */
#include "komut_satiri.h"

#include <vector>

#ifdef _WIN32
// shellapi.h kendi başına derlenmez: önce windows.h.
#include <windows.h>

#include <shellapi.h>
#endif

namespace lorbek {

namespace {

// Upper limit, in UTF-16 units, on how far WideToUtf8 looks for the terminating zero.
constexpr std::size_t kEnUzun = 32767;

bool yuksekVekil(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool dusukVekil(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Writes one code point in 1 to 4 bytes. U+00E7 gives 0xC0 | 3 = C3 and 0x80 | 0x27 = A7.
// Surrogates are not checked here; the caller has already combined or rejected them.
void utf8Ekle(std::string& cikti, char32_t k) {
    if (k < 0x80) {
        cikti += static_cast<char>(k);
    } else if (k < 0x800) {
        cikti += static_cast<char>(0xC0 | (k >> 6));
        cikti += static_cast<char>(0x80 | (k & 0x3F));
    } else if (k < 0x10000) {
        cikti += static_cast<char>(0xE0 | (k >> 12));
        cikti += static_cast<char>(0x80 | ((k >> 6) & 0x3F));
        cikti += static_cast<char>(0x80 | (k & 0x3F));
    } else {
        cikti += static_cast<char>(0xF0 | (k >> 18));
        cikti += static_cast<char>(0x80 | ((k >> 12) & 0x3F));
        cikti += static_cast<char>(0x80 | ((k >> 6) & 0x3F));
        cikti += static_cast<char>(0x80 | (k & 0x3F));
    }
}

}  // namespace

// Null gives an empty string, and so does an unpaired surrogate anywhere in the text: no partial
// result is returned. Text beyond kEnUzun units is cut, and a cut through a surrogate pair also
// gives an empty string.
std::string WideToUtf8(const char16_t* metin) {
    if (!metin) return {};
    std::size_t uzunluk = 0;
    while (uzunluk < kEnUzun && metin[uzunluk] != 0) ++uzunluk;
    std::string cikti;
    // Three bytes per unit is enough: a single unit needs at most 3, and a pair of units needs 4.
    cikti.reserve(uzunluk * 3);
    for (std::size_t i = 0; i < uzunluk; ++i) {
        const char16_t c = metin[i];
        if (yuksekVekil(c)) {
            if (i + 1 >= uzunluk || !dusukVekil(metin[i + 1])) return {};
            // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which utf8Ekle writes as F0
            // 9F 98 80.
            const char32_t k =
                0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(metin[i + 1]) - 0xDC00);
            utf8Ekle(cikti, k);
            ++i;
        } else if (dusukVekil(c)) {
            return {};
        } else {
            utf8Ekle(cikti, c);
        }
    }
    return cikti;
}

#ifdef _WIN32
// The cast below relies on both types having the same width.
static_assert(sizeof(wchar_t) == sizeof(char16_t));
std::string WideToUtf8(const wchar_t* metin) {
    return WideToUtf8(reinterpret_cast<const char16_t*>(metin));
}
#endif

QList<QByteArray> argumanListesi(int sayi, const char16_t* const* liste) {
    QList<QByteArray> sonuc;
    if (!liste) return sonuc;
    // Starts at 1 to leave out the program name; a count of 0 or 1 gives an empty list.
    for (int i = 1; i < sayi; ++i) sonuc.append(QByteArray::fromStdString(WideToUtf8(liste[i])));
    return sonuc;
}

// Strict decoder: the first malformed sequence makes the whole result empty. An empty input is
// valid and gives an empty string, which is different from nullopt.
std::optional<std::u16string> utf8Coz(std::string_view baytlar) {
    std::u16string cikti;
    cikti.reserve(baytlar.size());
    std::size_t i = 0;
    while (i < baytlar.size()) {
        const auto b0 = static_cast<unsigned char>(baytlar[i]);
        char32_t k;
        std::size_t ek;
        if (b0 < 0x80) {
            k = b0;
            // ek is the number of continuation bytes still to read. Lead bytes C0 and C1 could
            // only encode overlong forms and F5 and above exceed U+10FFFF, so they fall through to
            // the rejection.
            ek = 0;
        } else if (b0 >= 0xC2 && b0 <= 0xDF) {
            k = b0 & 0x1F;
            ek = 1;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            k = b0 & 0x0F;
            ek = 2;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            k = b0 & 0x07;
            ek = 3;
        } else {
            return std::nullopt;
        }
        // The last continuation byte sits at i + ek, so a sequence cut off at the end is refused
        // before it is read.
        if (i + ek >= baytlar.size()) return std::nullopt;
        for (std::size_t j = 1; j <= ek; ++j) {
            const auto b = static_cast<unsigned char>(baytlar[i + j]);
            if ((b & 0xC0) != 0x80) return std::nullopt;
            k = (k << 6) | (b & 0x3F);
        }
        // Fazla uzun kodlama, vekil ve üst sınır denetimi.
        if ((ek == 2 && k < 0x800) || (ek == 3 && (k < 0x10000 || k > 0x10FFFF)) ||
            (k >= 0xD800 && k <= 0xDFFF)) {
            return std::nullopt;
        }
        // Beyond 16 bits a pair is needed: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits give
        // D83D and lower ten DE00.
        if (k >= 0x10000) {
            cikti += static_cast<char16_t>(0xD800 + ((k - 0x10000) >> 10));
            cikti += static_cast<char16_t>(0xDC00 + ((k - 0x10000) & 0x3FF));
        } else {
            cikti += static_cast<char16_t>(k);
        }
        i += ek + 1;
    }
    return cikti;
}

#ifdef _WIN32
QList<QByteArray> CommandLineArgumentsUtf8() {
    int sayi = 0;
    LPWSTR* liste = CommandLineToArgvW(GetCommandLineW(), &sayi);
    if (!liste) return {};
    std::vector<const char16_t*> u16(static_cast<std::size_t>(sayi));
    for (int i = 0; i < sayi; ++i)
        u16[static_cast<std::size_t>(i)] = reinterpret_cast<const char16_t*>(liste[i]);
    auto sonuc = argumanListesi(sayi, u16.data());
    // The list can be freed now because sonuc holds converted copies.
    LocalFree(liste);
    return sonuc;
}
#else
QList<QByteArray> CommandLineArgumentsUtf8(int argc, const char* const* argv) {
    std::vector<std::u16string> metinler;
    for (int i = 0; i < argc; ++i) {
        // Çözülemeyen argüman boş metin olarak yerinde kalır.
        metinler.push_back(argv[i] ? utf8Coz(argv[i]).value_or(std::u16string())
                                   : std::u16string());
    }
    // Pointers are collected only once metinler is complete, since growing it could move the
    // strings and leave earlier pointers dangling.
    std::vector<const char16_t*> liste;
    for (const auto& m : metinler) liste.push_back(m.c_str());
    return argumanListesi(argc, liste.data());
}
#endif

}  // namespace lorbek
