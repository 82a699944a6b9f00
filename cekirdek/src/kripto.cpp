/*
 * Wraps OpenSSL for random numbers, hashing, key derivation, AES-256-GCM, Ed25519 signatures and
 * X25519 key agreement, with QByteArray as the buffer type. Operations that need OpenSSL objects
 * build them afresh and hold them in owning pointers, so they are released on return and on throw
 * alike. The key pair classes keep only raw bytes and rebuild the OpenSSL key at each use. Their
 * private part sits in a buffer of its own, because sifirla wipes only data that is not shared.
 * Signature verification and base64 decoding report failure through the return value; key, cipher
 * and derivation failures throw.
 */
#include "kripto.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstring>
#include <memory>

#include "hatalar.h"

namespace lorbek {

namespace {

// These deleters let unique_ptr release each OpenSSL object with its matching free function, so
// the many early throws below need no cleanup code.
struct PkeySil {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct MdCtxSil {
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};
struct PkeyCtxSil {
    void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
};
struct CipherCtxSil {
    void operator()(EVP_CIPHER_CTX* p) const { EVP_CIPHER_CTX_free(p); }
};
struct KdfSil {
    void operator()(EVP_KDF* p) const { EVP_KDF_free(p); }
};
struct KdfCtxSil {
    void operator()(EVP_KDF_CTX* p) const { EVP_KDF_CTX_free(p); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeySil>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxSil>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxSil>;
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxSil>;
using Kdf = std::unique_ptr<EVP_KDF, KdfSil>;
using KdfCtx = std::unique_ptr<EVP_KDF_CTX, KdfCtxSil>;

// The const overload reads through constData, which does not detach. The other one calls data(),
// which first detaches a shared buffer, so OpenSSL never writes into bytes that another QByteArray
// still sees.
const unsigned char* u(const QByteArray& b) {
    return reinterpret_cast<const unsigned char*>(b.constData());
}
unsigned char* u(QByteArray& b) {
    return reinterpret_cast<unsigned char*>(b.data());
}

// Being noreturn, it lets the code after a failed check rely on success.
[[noreturn]] void kriptoHatasi() {
    throw DurumHatasi(QStringLiteral("Şifreleme işlemi yapılamadı."));
}

// The error carries the actual length, not the content, so key bytes do not end up in it.
void uzunlukDenetle(const char* ad, const QByteArray& b, int beklenen, const char* mesaj) {
    if (b.size() != beklenen) {
        throw ArgumanHatasi(QString::fromLatin1(ad), b.size(), QString::fromUtf8(mesaj));
    }
}

// OpenSSL'in KDF arayüzü; parametreler çağıranın tamponlarını gösterir.
QByteArray kdfTuret(const char* ad, OSSL_PARAM* parametreler, int uzunluk) {
    // Checked before the cast to size_t, where a negative length would turn into a huge one.
    if (uzunluk <= 0)
        throw ArgumanHatasi(QStringLiteral("uzunluk"), uzunluk,
                            QStringLiteral("Çıktı uzunluğu pozitif olmalı."));
    Kdf kdf(EVP_KDF_fetch(nullptr, ad, nullptr));
    if (!kdf) kriptoHatasi();
    KdfCtx ctx(EVP_KDF_CTX_new(kdf.get()));
    QByteArray cikti(uzunluk, Qt::Uninitialized);
    if (!ctx ||
        EVP_KDF_derive(ctx.get(), u(cikti), static_cast<size_t>(uzunluk), parametreler) != 1) {
        // A failed derivation may have written part of the output, so the buffer is wiped before
        // the throw.
        sifirla(cikti);
        kriptoHatasi();
    }
    return cikti;
}

}  // namespace

QByteArray rastgeleBaytlar(int adet) {
    QByteArray b(adet, Qt::Uninitialized);
    // RAND_bytes returns 1 only on success. Anything else throws, so a caller never receives the
    // uninitialized buffer as if it were random. An adet of zero gives an empty array.
    if (adet > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(b.data()), adet) != 1) {
        throw DurumHatasi(QStringLiteral("Güvenli rastgele kaynak kullanılamıyor."));
    }
    return b;
}

std::uint32_t rastgeleTamsayi(std::uint32_t ust) {
    // Over the full range every 4-byte value is already a valid result, so no reduction or
    // rejection is needed.
    if (ust == UINT32_MAX) {
        const QByteArray b = rastgeleBaytlar(4);
        std::uint32_t v;
        std::memcpy(&v, b.constData(), 4);
        return v;
    }
    // Computed in 64 bits because 2^32 itself does not fit in 32. For ust 9, aralik is 10 and 2^32
    // % 10 is 6, so sinir is 4294967290; the six values from there up are drawn again, and each
    // remainder is left with equally many sources.
    const std::uint64_t aralik = std::uint64_t{ust} + 1;
    // Ret örneklemesi: modülo sapması olmasın.
    const std::uint64_t sinir = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % aralik);
    // The rejected part is always smaller than half of the 32-bit range, so on average fewer than
    // two draws are needed. For ust 0 nothing is rejected and the result is 0.
    for (;;) {
        const QByteArray b = rastgeleBaytlar(4);
        std::uint32_t v;
        std::memcpy(&v, b.constData(), 4);
        if (v < sinir) return static_cast<std::uint32_t>(v % aralik);
    }
}

QByteArray sha256(const QByteArray& veri) {
    QByteArray ozet(SHA256_DIGEST_LENGTH, Qt::Uninitialized);
    SHA256(u(veri), static_cast<size_t>(veri.size()),
           reinterpret_cast<unsigned char*>(ozet.data()));
    return ozet;
}

QString sha256Hex(const QByteArray& veri) {
    return QString::fromLatin1(sha256(veri).toHex());
}

QString base64Url(const QByteArray& veri, bool dolgulu) {
    QByteArray::Base64Options secenek = QByteArray::Base64UrlEncoding;
    if (!dolgulu) secenek |= QByteArray::OmitTrailingEquals;
    return QString::fromLatin1(veri.toBase64(secenek));
}

std::optional<QByteArray> base64UrlCoz(const QString& metin) {
    auto sonuc = QByteArray::fromBase64Encoding(
        metin.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    // The check reads the original text, because toLatin1 cannot represent every character and the
    // converted bytes no longer show what was there.
    for (QChar c : metin) {
        if (c.unicode() > 0x7f) return std::nullopt;
    }
    if (!sonuc) return std::nullopt;
    return *sonuc;
}

void sifirla(QByteArray& gizli) {
    if (gizli.isEmpty()) return;
    // Calling data() on shared bytes would detach first and wipe only the fresh copy, so the test
    // has to come before it. OPENSSL_cleanse is used because a plain memset on a buffer about to
    // be released may be optimized away.
    if (gizli.isDetached()) {
        OPENSSL_cleanse(gizli.data(), static_cast<size_t>(gizli.size()));
    }
    // Paylaşılan veri başka bir kopyaya aittir; bu tutamak yalnız bırakılır.
    gizli.clear();
}

void sifirla(QString& gizli) {
    if (gizli.isEmpty()) return;
    if (gizli.isDetached()) {
        // The size counts UTF-16 units of two bytes, so a 10-unit text needs 20 bytes wiped.
        OPENSSL_cleanse(gizli.data(), static_cast<size_t>(gizli.size()) * sizeof(QChar));
    }
    gizli.clear();
}

void sifirla(std::string& gizli) {
    // Kısa metin iyileştirmesinde veri nesnenin içindedir; ikisinde de data() yazılabilir.
    if (!gizli.empty()) OPENSSL_cleanse(gizli.data(), gizli.size());
    gizli.clear();
}

// Derives the public key from the seed, so the two halves of a pair always match. The length is
// checked first because OpenSSL is told to read 32 bytes whatever the array holds.
Ed25519AnahtarCifti Ed25519AnahtarCifti::tohumdan(const QByteArray& tohum) {
    if (tohum.size() != 32) {
        throw ArgumanHatasi(QStringLiteral("tohum"), tohum.size(),
                            QStringLiteral("Anahtar tohumu 32 bayt olmalı."));
    }
    Pkey k(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, u(tohum), 32));
    if (!k) throw DurumHatasi(QStringLiteral("Anahtar oluşturulamadı."));
    QByteArray acik(32, Qt::Uninitialized);
    size_t uzunluk = 32;
    if (EVP_PKEY_get_raw_public_key(k.get(), reinterpret_cast<unsigned char*>(acik.data()),
                                    &uzunluk) != 1 ||
        uzunluk != 32) {
        throw DurumHatasi(QStringLiteral("Anahtar oluşturulamadı."));
    }
    Ed25519AnahtarCifti c;
    // Copying from the raw pointer forces a separate buffer. Plain assignment would share it with
    // the caller, and then sifirla on either side would only drop its handle.
    c.tohum_ = QByteArray(tohum.constData(), 32);
    c.acik_ = acik;
    return c;
}

Ed25519AnahtarCifti::~Ed25519AnahtarCifti() {
    sifirla(tohum_);
}

// The seed is copied deeply so that each object can wipe its own bytes when destroyed. The public
// key is not secret and may be shared.
Ed25519AnahtarCifti::Ed25519AnahtarCifti(const Ed25519AnahtarCifti& o)
    : tohum_(o.tohum_.constData(), o.tohum_.size()), acik_(o.acik_) {}

// The old seed is wiped before it is replaced. Without the self-assignment test, that wipe would
// also empty the source.
Ed25519AnahtarCifti& Ed25519AnahtarCifti::operator=(const Ed25519AnahtarCifti& o) {
    if (this != &o) {
        sifirla(tohum_);
        tohum_ = QByteArray(o.tohum_.constData(), o.tohum_.size());
        acik_ = o.acik_;
    }
    return *this;
}

// Ed25519 hashes internally, so no digest is named and the whole message goes into one
// EVP_DigestSign call; the streaming update calls do not support it. The same seed and message
// always give the same signature.
QByteArray Ed25519AnahtarCifti::imzala(const QByteArray& mesaj) const {
    Pkey k(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, u(tohum_), 32));
    MdCtx ctx(EVP_MD_CTX_new());
    if (!k || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, k.get()) != 1) {
        throw DurumHatasi(QStringLiteral("İmza atılamadı."));
    }
    QByteArray imza(64, Qt::Uninitialized);
    size_t uzunluk = 64;
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(imza.data()), &uzunluk, u(mesaj),
                       static_cast<size_t>(mesaj.size())) != 1 ||
        uzunluk != 64) {
        throw DurumHatasi(QStringLiteral("İmza atılamadı."));
    }
    return imza;
}

// Wrong lengths, an unusable key and a signature that does not match all give false, so callers
// cannot tell them apart.
bool Ed25519AnahtarCifti::dogrula(const QByteArray& acikAnahtar, const QByteArray& mesaj,
                                  const QByteArray& imza) {
    if (acikAnahtar.size() != 32 || imza.size() != 64) return false;
    Pkey k(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, u(acikAnahtar), 32));
    MdCtx ctx(EVP_MD_CTX_new());
    if (!k || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, k.get()) != 1) {
        return false;
    }
    // Compared with 1 because OpenSSL can also return a negative value on error, which would count
    // as true in a plain boolean test.
    return EVP_DigestVerify(ctx.get(), u(imza), 64, u(mesaj), static_cast<size_t>(mesaj.size())) ==
           1;
}

QByteArray hkdfSha256(const QByteArray& girdiAnahtari, const QByteArray& tuz,
                      const QByteArray& bilgi, int uzunluk) {
    // HKDF numbers its output blocks with a single byte, so 255 blocks of 32 bytes, 8160 in all,
    // is the ceiling. Zero and negative lengths are refused later, in kdfTuret.
    if (uzunluk > 255 * 32) {
        throw ArgumanHatasi(QStringLiteral("uzunluk"), uzunluk,
                            QStringLiteral("HKDF çıktısı en çok 8160 bayt olabilir."));
    }
    // A writable array, since the parameter constructor takes a non-const char pointer. The length
    // 0 passed with it below makes OpenSSL measure the string itself.
    char ozet[] = "SHA256";
    // OpenSSL boş girdi anahtarını kabul etmez; boş tampon yerine tek baytlık geçerli adres
    // verilip uzunluk sıfır bırakılır.
    static const char bos = 0;
    auto adres = [](const QByteArray& b) {
        return const_cast<char*>(b.isEmpty() ? &bos : b.constData());
    };
    OSSL_PARAM p[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, ozet, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, adres(girdiAnahtari),
                                          static_cast<size_t>(girdiAnahtari.size())),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, adres(tuz),
                                          static_cast<size_t>(tuz.size())),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, adres(bilgi),
                                          static_cast<size_t>(bilgi.size())),
        OSSL_PARAM_construct_end(),
    };
    return kdfTuret("HKDF", p, uzunluk);
}

QByteArray pbkdf2Sha256(const QByteArray& parola, const QByteArray& tuz, int tur, int uzunluk) {
    if (tur < 1) {
        throw ArgumanHatasi(QStringLiteral("tur"), tur,
                            QStringLiteral("Tur sayısı en az 1 olmalı."));
    }
    char ozet[] = "SHA256";
    static const char bos = 0;
    auto adres = [](const QByteArray& b) {
        return const_cast<char*>(b.isEmpty() ? &bos : b.constData());
    };
    // The parameter list stores the addresses of this variable and of denetimYok, not their
    // values, so both must live until kdfTuret returns.
    unsigned int turSayisi = static_cast<unsigned int>(tur);
    // SP 800-132 alt sınırları kapalı (1): kısa tuz ve az tur da RFC'ye uygundur.
    int denetimYok = 1;
    OSSL_PARAM p[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, ozet, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, adres(parola),
                                          static_cast<size_t>(parola.size())),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, adres(tuz),
                                          static_cast<size_t>(tuz.size())),
        OSSL_PARAM_construct_uint(OSSL_KDF_PARAM_ITER, &turSayisi),
        OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &denetimYok),
        OSSL_PARAM_construct_end(),
    };
    return kdfTuret("PBKDF2", p, uzunluk);
}

namespace {

constexpr int kGcmNonce = kAesGcmNonceBoyu;
constexpr int kGcmEtiket = kAesGcmEtiketBoyu;

// The cipher init calls take bare pointers without lengths and would read past a short key or
// nonce, so both sizes are checked before any context is set up.
void gcmDenetle(const QByteArray& anahtar, const QByteArray& nonce) {
    uzunlukDenetle("anahtar", anahtar, kAesGcmAnahtarBoyu, "AES-256 anahtarı 32 bayt olmalı.");
    uzunlukDenetle("nonce", nonce, kGcmNonce, "Nonce 12 bayt olmalı.");
}

}  // namespace

// The nonce comes from the caller and must never repeat under the same key: with GCM, a repeat
// exposes relations between plaintexts and allows tags to be forged.
QByteArray aesGcmSifrele(const QByteArray& anahtar, const QByteArray& nonce,
                         const QByteArray& duzMetin, const QByteArray& ekVeri) {
    gcmDenetle(anahtar, nonce);
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    // The order matters: choose the cipher, set the nonce length, and only then load key and
    // nonce.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kGcmNonce, nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, u(anahtar), u(nonce)) != 1) {
        kriptoHatasi();
    }
    int n = 0;
    // A null output pointer marks the input as additional data, which is authenticated but not
    // encrypted. It has to be fed before any plaintext, and decryption must receive the same
    // bytes.
    if (!ekVeri.isEmpty() && EVP_EncryptUpdate(ctx.get(), nullptr, &n, u(ekVeri),
                                               static_cast<int>(ekVeri.size())) != 1) {
        kriptoHatasi();
    }
    // One buffer holds ciphertext and tag: 5 bytes of plaintext give 21 bytes. Empty plaintext
    // gives the 16-byte tag alone.
    QByteArray cikti(duzMetin.size() + kGcmEtiket, Qt::Uninitialized);
    int yazilan = 0;
    if (!duzMetin.isEmpty()) {
        if (EVP_EncryptUpdate(ctx.get(), u(cikti), &n, u(duzMetin),
                              static_cast<int>(duzMetin.size())) != 1) {
            kriptoHatasi();
        }
        yazilan = n;
    }
    if (EVP_EncryptFinal_ex(ctx.get(), u(cikti) + yazilan, &n) != 1) kriptoHatasi();
    yazilan += n;
    // The tag exists only after the final call. It is written right behind the ciphertext, and the
    // length test ensures that it fits there.
    if (yazilan != duzMetin.size() ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kGcmEtiket, u(cikti) + yazilan) != 1) {
        kriptoHatasi();
    }
    return cikti;
}

QByteArray aesGcmCoz(const QByteArray& anahtar, const QByteArray& nonce,
                     const QByteArray& sifreliVeEtiket, const QByteArray& ekVeri) {
    gcmDenetle(anahtar, nonce);
    // Input too short to hold a tag raises the same error as a wrong tag. It also keeps sifreliBoy
    // from going negative.
    if (sifreliVeEtiket.size() < kGcmEtiket) throw SifreCozmeHatasi();
    const int sifreliBoy = static_cast<int>(sifreliVeEtiket.size()) - kGcmEtiket;
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kGcmNonce, nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, u(anahtar), u(nonce)) != 1) {
        kriptoHatasi();
    }
    int n = 0;
    if (!ekVeri.isEmpty() && EVP_DecryptUpdate(ctx.get(), nullptr, &n, u(ekVeri),
                                               static_cast<int>(ekVeri.size())) != 1) {
        kriptoHatasi();
    }
    QByteArray duz(sifreliBoy, Qt::Uninitialized);
    int yazilan = 0;
    if (sifreliBoy > 0) {
        // The bytes written here are not yet authenticated, so each failure path from here on
        // wipes them.
        if (EVP_DecryptUpdate(ctx.get(), u(duz), &n, u(sifreliVeEtiket), sifreliBoy) != 1) {
            sifirla(duz);
            kriptoHatasi();
        }
        yazilan = n;
    }
    // The expected tag must be set before the final call, which is where the comparison takes
    // place.
    QByteArray etiket = sifreliVeEtiket.right(kGcmEtiket);
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kGcmEtiket, u(etiket)) != 1) {
        sifirla(duz);
        kriptoHatasi();
    }
    // Etiket tutmazsa çözülen baytlar hiç dışarı verilmez.
    if (EVP_DecryptFinal_ex(ctx.get(), u(duz) + yazilan, &n) != 1) {
        sifirla(duz);
        throw SifreCozmeHatasi();
    }
    return duz;
}

X25519AnahtarCifti X25519AnahtarCifti::ozelAnahtardan(const QByteArray& ozel) {
    uzunlukDenetle("ozel", ozel, 32, "X25519 özel anahtarı 32 bayt olmalı.");
    Pkey k(EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, u(ozel), 32));
    if (!k) kriptoHatasi();
    QByteArray acik(32, Qt::Uninitialized);
    size_t uzunluk = 32;
    if (EVP_PKEY_get_raw_public_key(k.get(), u(acik), &uzunluk) != 1 || uzunluk != 32) {
        kriptoHatasi();
    }
    X25519AnahtarCifti c;
    // A separate buffer again, which lets uret wipe its temporary key without touching this one.
    c.ozel_ = QByteArray(ozel.constData(), 32);
    c.acik_ = acik;
    return c;
}

X25519AnahtarCifti X25519AnahtarCifti::uret() {
    QByteArray ozel = rastgeleBaytlar(32);
    auto c = ozelAnahtardan(ozel);
    sifirla(ozel);
    return c;
}

X25519AnahtarCifti::~X25519AnahtarCifti() {
    sifirla(ozel_);
}

X25519AnahtarCifti::X25519AnahtarCifti(const X25519AnahtarCifti& o)
    : ozel_(o.ozel_.constData(), o.ozel_.size()), acik_(o.acik_) {}

X25519AnahtarCifti& X25519AnahtarCifti::operator=(const X25519AnahtarCifti& o) {
    if (this != &o) {
        sifirla(ozel_);
        ozel_ = QByteArray(o.ozel_.constData(), o.ozel_.size());
        acik_ = o.acik_;
    }
    return *this;
}

// Both sides reach the same 32 bytes, each from its own private key and the other's public key.
// The result is a raw curve coordinate, not a uniformly random key, so it should go through a
// derivation such as hkdfSha256 before use.
QByteArray X25519AnahtarCifti::ortakSir(const QByteArray& karsiAcikAnahtar) const {
    uzunlukDenetle("karsiAcikAnahtar", karsiAcikAnahtar, 32,
                   "X25519 açık anahtarı 32 bayt olmalı.");
    Pkey ben(EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, u(ozel_), 32));
    Pkey karsi(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, u(karsiAcikAnahtar), 32));
    if (!ben || !karsi) kriptoHatasi();
    PkeyCtx ctx(EVP_PKEY_CTX_new(ben.get(), nullptr));
    if (!ctx || EVP_PKEY_derive_init(ctx.get()) != 1) kriptoHatasi();
    if (EVP_PKEY_derive_set_peer(ctx.get(), karsi.get()) != 1) kriptoHatasi();
    QByteArray sir(32, Qt::Uninitialized);
    size_t uzunluk = 32;
    // OpenSSL sıfır çıkan sırrı (küçük mertebeli karşı nokta) reddeder.
    if (EVP_PKEY_derive(ctx.get(), u(sir), &uzunluk) != 1 || uzunluk != 32) {
        sifirla(sir);
        // Only the peer's public key goes into the error; the secret buffer has already been
        // wiped.
        throw ArgumanHatasi(QStringLiteral("karsiAcikAnahtar"), karsiAcikAnahtar.toHex(),
                            QStringLiteral("Karşı açık anahtar kullanılamaz."));
    }
    return sir;
}

}  // namespace lorbek
