/*
 * Checks the conversions between UTF-16 and UTF-8 and the argument lists built on them, mostly
 * through tables of input and expected result. Non-ASCII UTF-8 is written as byte escapes where
 * the exact bytes matter. Bad text has two outcomes: the argument functions put an empty string in
 * its place, while utf8Coz returns nullopt.
 */
#include <gtest/gtest.h>

#include "komut_satiri.h"

using namespace lorbek;

namespace {

// n copies of one UTF-16 unit, for inputs around the 32767-unit limit.
std::u16string uzun(std::size_t n, char16_t c) {
    return std::u16string(n, c);
}

}  // namespace

// g++ 12 -O2, std::basic_string birleştirmelerinde yanlış sınır uyarısı veriyor.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
TEST(KomutSatiri, WideToUtf8) {
    struct Durum {
        const char* ad;
        std::u16string girdi;
        std::string beklenen;
    };
    // U+1F600 takes two UTF-16 units and four UTF-8 bytes. After 32765 letters the pair ends
    // exactly at unit 32767 and survives; after 32766 its second half falls beyond the limit.
    const std::string emoji = "\xF0\x9F\x98\x80";
    const Durum durumlar[] = {
        {"boş", u"", ""},
        {"ascii", u"abc", "abc"},
        {"Türkçe", u"çığ İş", "\xC3\xA7\xC4\xB1\xC4\x9F \xC4\xB0\xC5\x9F"},
        {"vekil çifti", u"a\U0001F600b", "a" + emoji + "b"},
        {"eşsiz yüksek vekil", std::u16string(u"a") + char16_t(0xD83D) + u"b", ""},
        {"sonda yüksek vekil", std::u16string(u"a") + char16_t(0xD83D), ""},
        {"eşsiz düşük vekil", std::u16string(u"a") + char16_t(0xDE00), ""},
        {"tam sınır", uzun(32767, u'x'), std::string(32767, 'x')},
        {"sınırı aşan kesilir", uzun(40000, u'x'), std::string(32767, 'x')},
        // Kesim bir çiftin ortasına düşerse kalan eşsiz vekil metni geçersiz kılar.
        {"kesim çiftin ortasında", uzun(32766, u'x') + u"\U0001F600", ""},
        {"çift sınırdan önce biter", uzun(32765, u'x') + u"\U0001F600",
         std::string(32765, 'x') + emoji},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(WideToUtf8(d.girdi.c_str()), d.beklenen);
    }
    // The cast selects the char16_t overload; a bare nullptr would be ambiguous where the wchar_t
    // overload exists too.
    EXPECT_EQ(WideToUtf8(static_cast<const char16_t*>(nullptr)), "");
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST(KomutSatiri, ArgumanListesiProgramYolunuAtarCevrilemeyeniBosBirakir) {
    // The list below stores a pointer into this string, so it has to outlive the calls.
    const std::u16string bozuk = std::u16string(u"x") + char16_t(0xDC00);
    const char16_t* liste[] = {u"C:\\lorbek\\lorbek.exe", u"a", u"b c", bozuk.c_str(), u"d"};
    // The bad argument keeps its position as an empty entry, so "d" stays fourth.
    EXPECT_EQ(argumanListesi(5, liste), (QList<QByteArray>{"a", "b c", "", "d"}));
    // A count of 1 covers just the program path, which is dropped.
    EXPECT_TRUE(argumanListesi(1, liste).isEmpty());
    EXPECT_TRUE(argumanListesi(0, nullptr).isEmpty());
}

// Each rejected row breaks a different rule of strict UTF-8, and one bad sequence rejects the
// whole text: "a\xFF" doesn't yield "a". The last row is the highest valid code point, just below
// the rejected one.
TEST(KomutSatiri, Utf8KatiCozulur) {
    struct Durum {
        const char* ad;
        std::string girdi;
        std::optional<std::u16string> beklenen;
    };
    const Durum durumlar[] = {
        {"ascii", "abc", u"abc"},
        {"iki bayt", "\xC4\xB1", u"ı"},
        {"dört bayt", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"geçersiz bayt", "a\xFF", std::nullopt},
        {"yarım dizi", "\xC4", std::nullopt},
        {"devam baytı değil", "\xE2\x82z", std::nullopt},
        {"fazla uzun", "\xC0\xAF", std::nullopt},
        {"fazla uzun üç bayt", "\xE0\x80\xAF", std::nullopt},
        {"vekil kodlanmış", "\xED\xA0\x80", std::nullopt},
        {"U+10FFFF ötesi", "\xF4\x90\x80\x80", std::nullopt},
        {"en büyük", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(utf8Coz(d.girdi), d.beklenen);
    }
}

#ifndef _WIN32
TEST(KomutSatiri, ArgvArgumanlari) {
    const char* argv[] = {"/yol/lorbek", "a", "b c", "\xFF\xFE", "İ", nullptr};
    // The count of 5 leaves out the closing nullptr, as argc does in main.
    EXPECT_EQ(CommandLineArgumentsUtf8(5, argv), (QList<QByteArray>{"a", "b c", "", "\xC4\xB0"}));
    EXPECT_TRUE(CommandLineArgumentsUtf8(1, argv).isEmpty());
}
#endif
