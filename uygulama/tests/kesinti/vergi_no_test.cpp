// Vergi ve kimlik numaralarının denetim haneleri.
#include <gtest/gtest.h>

#include "kesinti/vergi_no.h"

using namespace lorbek;

namespace {

struct VergiNoDurumu {
    const char* metin;
    bool vkn;
    bool tckn;
    bool kimlik;
};

}  // namespace

TEST(VergiNo, DenetimHaneleri) {
    const VergiNoDurumu durumlar[] = {
        {"1234567890", true, false, true},
        {"0000000001", true, false, true},
        {"9876543217", true, false, true},
        {"1234567891", false, false, false},  // son hane hesaplanandan farklı
        {"1111111111", false, false, false},  // on bir geçerli VKN değil
        {"10000000146", false, true, true},
        {"19090909018", false, true, true},    // (tekler × 7 − çiftler) eksi: kalan yine 0-9
        {"10000000147", false, false, false},  // onuncu doğru, on birinci yanlış
        {"10000000156", false, false, false},  // onuncu yanlış
        {"01234567890", false, false, false},  // 0 ile başlayan TCKN
        {"11111111111", false, false, false},  // on birinci 0 olmalıydı
        {"", false, false, false},
        {" 1234567890", false, false, false},
        {"1234567890 ", false, false, false},
        {"12345678A0", false, false, false},
        {"123456789", false, false, false},
        {"123456789012", false, false, false},
        {"١٢٣٤٥٦٧٨٩٠", false, false, false},  // ASCII olmayan rakamlar
    };
    for (const auto& d : durumlar) {
        const QString m = QString::fromUtf8(d.metin);
        EXPECT_EQ(VergiNo::vknGecerli(m), d.vkn) << d.metin;
        EXPECT_EQ(VergiNo::tcknGecerli(m), d.tckn) << d.metin;
        EXPECT_EQ(VergiNo::gecerliKimlik(m), d.kimlik) << d.metin;
    }
}
