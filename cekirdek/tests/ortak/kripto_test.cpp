// Türetme, şifreleme ve anahtar anlaşması: yayımlanmış test vektörleri ve hata yolları.
#include <gtest/gtest.h>

#include "hatalar.h"
#include "kripto.h"

using namespace lorbek;

namespace {

// Lets the tables keep binary vectors as text. QByteArray::fromHex skips characters that aren't
// hex digits, so a typo in a vector shows up as a wrong result, not as an error.
QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}

}  // namespace

TEST(KriptoTuretme, HkdfRfc5869Ornekleri) {
    struct Ornek {
        const char *girdi, *tuz, *bilgi;
        int uzunluk;
        const char* beklenen;
    };
    // 42 bytes need two SHA-256 blocks, 32 + 10, so the chaining between blocks and the final cut
    // are both tested.
    const Ornek ornekler[] = {
        // Örnek 1: tuz ve bilgiyle.
        {"0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b", "000102030405060708090a0b0c",
         "f0f1f2f3f4f5f6f7f8f9", 42,
         "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865"},
        // Örnek 3: boş tuz ve boş bilgi.
        {"0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b", "", "", 42,
         "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4b61a96c8"},
    };
    for (const auto& o : ornekler) {
        EXPECT_EQ(hkdfSha256(hex(o.girdi), hex(o.tuz), hex(o.bilgi), o.uzunluk).toHex(),
                  QByteArray(o.beklenen));
    }
    // HKDF numbers its blocks with one byte, so 255 blocks of 32 bytes, 8160 in all, is the
    // longest output; one byte more must throw.
    EXPECT_THROW(hkdfSha256("x", {}, {}, 255 * 32 + 1), ArgumanHatasi);
    EXPECT_THROW(hkdfSha256("x", {}, {}, 0), ArgumanHatasi);
}

// The output is 64 bytes, twice the hash size, so a second block with its own index has to be
// computed too.
TEST(KriptoTuretme, Pbkdf2Rfc7914Ornekleri) {
    EXPECT_EQ(pbkdf2Sha256("passwd", "salt", 1, 64).toHex(),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645"
              "991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    EXPECT_EQ(pbkdf2Sha256("Password", "NaCl", 80000, 64).toHex(),
              "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a122583354"
              "9adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
    EXPECT_THROW(pbkdf2Sha256("p", "s", 0, 32), ArgumanHatasi);
}

// The vectors are run both ways: encrypting must give the published bytes, and opening those must
// return the plaintext.
TEST(KriptoAesGcm, NistOrnekleri) {
    struct Ornek {
        const char *anahtar, *nonce, *duz, *ek, *sifreliVeEtiket;
    };
    const Ornek ornekler[] = {
        // Sıfır anahtar, boş metin: yalnız etiket.
        {"0000000000000000000000000000000000000000000000000000000000000000",
         "000000000000000000000000", "", "", "530f8afbc74536b9a963b4f1c4cb738b"},
        {"0000000000000000000000000000000000000000000000000000000000000000",
         "000000000000000000000000", "00000000000000000000000000000000", "",
         "cea7403d4d606b6e074ec5d3baf39d18d0d1c8a799996bf0265b98b5d48ab919"},
        // Ek veriyle, blok katı olmayan uzunluk.
        {"feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308",
         "cafebabefacedbaddecaf888",
         "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2"
         "449a6b525b16aedf5aa0de657ba637b39",
         "feedfacedeadbeeffeedfacedeadbeefabaddad2",
         "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa8cb08e48590dbb3da7b08b1"
         "056828838c5f61e6393ba7a0abcc9f66276fc6ece0f4e1768cddf8853bb2d551b"},
    };
    for (const auto& o : ornekler) {
        // The result is the ciphertext with the 16-byte tag behind it, so it is 16 bytes longer
        // than the plaintext: the last example's 60 bytes give 76.
        const QByteArray sifreli =
            aesGcmSifrele(hex(o.anahtar), hex(o.nonce), hex(o.duz), hex(o.ek));
        EXPECT_EQ(sifreli.toHex(), QByteArray(o.sifreliVeEtiket));
        EXPECT_EQ(aesGcmCoz(hex(o.anahtar), hex(o.nonce), sifreli, hex(o.ek)), hex(o.duz));
    }
}

// Each failing decryption changes one thing while the rest stays correct, so the exception can be
// traced to that part alone.
TEST(KriptoAesGcm, DogrulanamayanVeriAcikMetinVermez) {
    const QByteArray anahtar = rastgeleBaytlar(32), nonce = rastgeleBaytlar(12);
    const QByteArray sifreli = aesGcmSifrele(anahtar, nonce, "gizli metin", "ek");
    QByteArray bozuk = sifreli;
    // One flipped bit in the first byte damages the ciphertext, since the tag stands at the end.
    bozuk[0] = static_cast<char>(bozuk[0] ^ 1);
    QByteArray bozukEtiket = sifreli;
    bozukEtiket[bozukEtiket.size() - 1] = static_cast<char>(bozukEtiket.back() ^ 1);
    QByteArray baskaAnahtar = anahtar;
    baskaAnahtar[5] = static_cast<char>(baskaAnahtar[5] ^ 1);

    EXPECT_THROW(aesGcmCoz(anahtar, nonce, bozuk, "ek"), SifreCozmeHatasi);
    EXPECT_THROW(aesGcmCoz(anahtar, nonce, bozukEtiket, "ek"), SifreCozmeHatasi);
    EXPECT_THROW(aesGcmCoz(anahtar, nonce, sifreli, "başka ek"), SifreCozmeHatasi);
    EXPECT_THROW(aesGcmCoz(anahtar, nonce, sifreli, {}), SifreCozmeHatasi);
    EXPECT_THROW(aesGcmCoz(baskaAnahtar, nonce, sifreli, "ek"), SifreCozmeHatasi);
    // 15 bytes are fewer than the tag alone, so the length has to be checked before the tag is
    // split off; otherwise the ciphertext length would come out as 15 - 16 = -1.
    EXPECT_THROW(aesGcmCoz(anahtar, nonce, sifreli.left(15), "ek"), SifreCozmeHatasi);
    try {
        aesGcmCoz(anahtar, nonce, bozuk, "ek");
    } catch (const SifreCozmeHatasi& h) {
        EXPECT_EQ(h.mesaj(), "Şifreli veri doğrulanamadı.");
    }
    // 16 bytes would be a valid AES-128 key, but it is refused here. Wrong sizes are reported as
    // an argument error, which callers can tell apart from data that fails authentication.
    EXPECT_THROW(aesGcmSifrele(anahtar.left(16), nonce, "x"), ArgumanHatasi);
    EXPECT_THROW(aesGcmSifrele(anahtar, nonce.left(8), "x"), ArgumanHatasi);
}

// Each side combines its own private key with the other's public key, and both must reach the
// published shared secret.
TEST(KriptoX25519, Rfc7748Ornegi) {
    const auto alice = X25519AnahtarCifti::ozelAnahtardan(
        hex("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a"));
    const auto bob = X25519AnahtarCifti::ozelAnahtardan(
        hex("5dab087e624a8a4b79e17f8b83800ee66f3bb1292618b6fd1c2f8b27ff88e0eb"));
    EXPECT_EQ(alice.acikAnahtar().toHex(),
              "8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a");
    EXPECT_EQ(bob.acikAnahtar().toHex(),
              "de9edb7d7b7dc1b4d35b61c2ece435373f8343c85b78674dadfc7e146f882b4f");
    // Kept as hex text, because it is compared with toHex() output and not with raw bytes.
    const QByteArray ortak = "4a5d9d5ba4ce2de1728e3bf480350f25e07e21c947d19e3376f09b3c1e161742";
    EXPECT_EQ(alice.ortakSir(bob.acikAnahtar()).toHex(), ortak);
    EXPECT_EQ(bob.ortakSir(alice.acikAnahtar()).toHex(), ortak);
}

// Random pairs have no fixed answer to compare with, so the test relies on agreement: both sides
// must compute the same secret.
TEST(KriptoX25519, UretilenCiftlerAnlasirHataliGirdiReddedilir) {
    const auto a = X25519AnahtarCifti::uret();
    const auto b = X25519AnahtarCifti::uret();
    EXPECT_NE(a.acikAnahtar(), b.acikAnahtar());
    EXPECT_EQ(a.ortakSir(b.acikAnahtar()), b.ortakSir(a.acikAnahtar()));
    // Özel anahtardan yeniden kurulan çift aynı açık anahtarı verir.
    EXPECT_EQ(X25519AnahtarCifti::ozelAnahtardan(a.ozelAnahtar()).acikAnahtar(), a.acikAnahtar());

    // One key is a byte short and the next a byte long, so both sides of the 32-byte length check
    // are covered.
    EXPECT_THROW(X25519AnahtarCifti::ozelAnahtardan(QByteArray(31, 'a')), ArgumanHatasi);
    EXPECT_THROW(a.ortakSir(QByteArray(33, 'a')), ArgumanHatasi);
    // Küçük mertebeli nokta (sıfır): ortak sır sıfır çıkar, kabul edilmez.
    EXPECT_THROW(a.ortakSir(QByteArray(32, '\0')), ArgumanHatasi);
}
