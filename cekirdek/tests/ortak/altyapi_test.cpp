/*
 * Tests the shared helpers for time text and cryptography. Times are written with milliseconds or
 * microseconds, and several ISO spellings are read back into one UTC instant. The crypto part
 * covers hashing, URL-style Base64, Ed25519 signatures, wiping of secrets and random values.
 */
#include <gtest/gtest.h>

#include "hatalar.h"
#include "kripto.h"
#include "zaman.h"

using namespace lorbek;
using namespace std::chrono;

// Six decimals appear only when three can't hold the value: 56 ms is written .056, and 7 µs more
// makes it .056007.
TEST(Zaman, IsoMetniMilisaniyeVeGerekirseMikrosaniye) {
    const An an =
        An{sys_days{year{2024} / 5 / 1}} + hours{12} + minutes{3} + seconds{4} + milliseconds{56};
    EXPECT_EQ(isoMetni(an), "2024-05-01T12:03:04.056Z");
    EXPECT_EQ(isoMetni(an + microseconds{7}), "2024-05-01T12:03:04.056007Z");
    EXPECT_EQ(isoMetni(An{}), "1970-01-01T00:00:00.000Z");
}

TEST(Zaman, IsoOkumaBicimleri) {
    // 12:00 at +03:00 is 09:00 in UTC, so the spellings meet at one instant. The seventh digit in
    // .1234569 is cut off; rounding would give 123457.
    const An beklenen = An{sys_days{year{2024} / 5 / 1}} + hours{9} + microseconds{123456};
    for (const char* m : {"2024-05-01T09:00:00.123456Z", "2024-05-01T12:00:00.123456+03:00",
                          "2024-05-01T12:00:00.123456+0300", "2024-05-01 09:00:00.123456Z",
                          "2024-05-01T09:00:00.1234569Z"}) {
        const auto an = isoOku(QString::fromLatin1(m));
        ASSERT_TRUE(an) << m;
        EXPECT_EQ(*an, beklenen) << m;
    }
    for (const char* m : {"", "2024-13-01T00:00:00Z", "2024-05-01T25:00:00Z", "dün",
                          "2024-05-01T09:00:00.Z", "2024-05-01T09:00:00Zx"}) {
        EXPECT_FALSE(isoOku(QString::fromLatin1(m))) << m;
    }
    EXPECT_EQ(isoMetni(*isoOku(u"2024-05-01T09:00:00.5Z")), "2024-05-01T09:00:00.500Z");
}

TEST(Kripto, Sha256VeBase64Url) {
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // These bytes encode to the 6-bit values 62, 63, 60 and 1, so they hit the two characters
    // where the URL alphabet differs from the standard one.
    const QByteArray b("\xfb\xff\x01", 3);
    EXPECT_EQ(base64Url(b, true), "-_8B");
    // 32 bytes need 43 characters, and one = fills the last group of four to 44.
    EXPECT_EQ(base64Url(QByteArray(32, '\0'), true).size(), 44);
    EXPECT_EQ(base64Url(QByteArray(32, '\0'), false).size(), 43);
    EXPECT_EQ(*base64UrlCoz("-_8B"), b);
    EXPECT_EQ(*base64UrlCoz(base64Url("ab", true)), "ab");
    EXPECT_EQ(*base64UrlCoz(base64Url("ab", false)), "ab");
    EXPECT_FALSE(base64UrlCoz("a+b/"));
    EXPECT_FALSE(base64UrlCoz("ağ"));
}

TEST(Kripto, Ed25519Rfc8032Ornegi) {
    const auto tohum =
        QByteArray::fromHex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
    const auto k = Ed25519AnahtarCifti::tohumdan(tohum);
    EXPECT_EQ(k.acikAnahtar().toHex(),
              "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    EXPECT_EQ(k.tohum(), tohum);
    EXPECT_EQ(Ed25519AnahtarCifti::tohumdan(k.tohum()).acikAnahtar(), k.acikAnahtar());
    const QByteArray imza = k.imzala({});
    EXPECT_EQ(imza.toHex(),
              "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e"
              "39701cf9b46bd25bf5f0595bbe24655141438e7a100b");
    EXPECT_TRUE(Ed25519AnahtarCifti::dogrula(k.acikAnahtar(), {}, imza));
    EXPECT_FALSE(Ed25519AnahtarCifti::dogrula(k.acikAnahtar(), "x", imza));
    EXPECT_THROW(Ed25519AnahtarCifti::tohumdan(QByteArray(31, 'a')), ArgumanHatasi);
}

TEST(Kripto, SifirlaKendiTamponunuSilerPaylasilanKopyayaDokunmaz) {
    std::string uzun(40, 'x');  // kısa metin iyileştirmesinin dışında, clear() belleği bırakmaz
    // Taken before the wipe so the buffer can be looked at after the string reports empty; clear()
    // alone would leave most of the x's in memory.
    const char* veri = uzun.data();
    sifirla(uzun);
    EXPECT_TRUE(uzun.empty());
    EXPECT_EQ(std::string(veri, 40), std::string(40, '\0'));

    // Qt copies share one buffer until a write, so wiping it in place through kopya would blank
    // asil too.
    const QString asil = QStringLiteral("belirtec-123");
    QString kopya = asil;
    sifirla(kopya);
    EXPECT_TRUE(kopya.isEmpty());
    EXPECT_EQ(asil, QStringLiteral("belirtec-123"));
    QByteArray bayt = QByteArrayLiteral("gizli");
    QByteArray baytKopya = bayt;
    sifirla(baytKopya);
    EXPECT_EQ(bayt, "gizli");
}

TEST(Kripto, RastgeleSinirlar) {
    EXPECT_EQ(rastgeleBaytlar(32).size(), 32);
    EXPECT_NE(rastgeleBaytlar(16), rastgeleBaytlar(16));
    // The bound itself is a permitted result, which is why a bound of 0 leaves only 0.
    for (int i = 0; i < 1000; ++i) EXPECT_LE(rastgeleTamsayi(2047), 2047u);
    EXPECT_EQ(rastgeleTamsayi(0), 0u);
}
