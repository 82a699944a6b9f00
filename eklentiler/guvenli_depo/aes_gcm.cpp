/*
 * Encrypts and decrypts byte arrays with AES-256-GCM through OpenSSL's EVP interface. Both
 * directions check the key and nonce lengths, open a context that frees itself, feed the extra
 * data and then the text. Encryption appends the tag to its output; decryption splits it off again
 * and returns the text only if it matches.
 */
#include "aes_gcm.h"

#include <openssl/evp.h>

#include <memory>

#include "hatalar.h"
#include "kripto.h"

namespace lorbek::aes_gcm {

namespace {

using Baglam = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* u(const QByteArray& b) {
    return reinterpret_cast<const unsigned char*>(b.constData());
}
// data() on a non-const array detaches it from shared copies, so OpenSSL writes only into this
// one.
unsigned char* u(QByteArray& b) {
    return reinterpret_cast<unsigned char*>(b.data());
}

void boyDenetle(const QByteArray& anahtar, const QByteArray& nonce) {
    if (anahtar.size() != kAnahtarBoyu || nonce.size() != kNonceBoyu) {
        throw ArgumanHatasi(QStringLiteral("AES-GCM anahtarı 32, nonce'u 12 bayt olmalı."));
    }
}

Baglam baglamAc(const QByteArray& anahtar, const QByteArray& nonce, bool sifrelemeMi) {
    Baglam b(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // The order matters: the cipher is chosen first, then the nonce length, and only then are key
    // and nonce loaded. The final -1 keeps the direction set by the first call.
    if (!b ||
        EVP_CipherInit_ex(b.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr,
                          sifrelemeMi ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_ctrl(b.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBoyu, nullptr) != 1 ||
        EVP_CipherInit_ex(b.get(), nullptr, nullptr, u(anahtar), u(nonce), -1) != 1) {
        throw DurumHatasi(QStringLiteral("AES-GCM başlatılamadı."));
    }
    return b;
}

bool ekVeriVer(EVP_CIPHER_CTX* b, const QByteArray& ekVeri) {
    int n = 0;
    // A null output pointer marks the input as authenticated extra data, which is not encrypted.
    // It has to come before the text.
    return ekVeri.isEmpty() ||
           EVP_CipherUpdate(b, nullptr, &n, u(ekVeri), static_cast<int>(ekVeri.size())) == 1;
}

}  // namespace

QByteArray sifrele(const QByteArray& anahtar, const QByteArray& nonce, const QByteArray& ekVeri,
                   const QByteArray& duz) {
    boyDenetle(anahtar, nonce);
    Baglam b = baglamAc(anahtar, nonce, true);
    // GCM output is as long as its input, so 5 bytes of text need 5 + 16 = 21 bytes here.
    QByteArray cikti(duz.size() + kEtiketBoyu, Qt::Uninitialized);
    int n = 0;
    int son = 0;
    if (!ekVeriVer(b.get(), ekVeri) ||
        EVP_CipherUpdate(b.get(), u(cikti), &n, u(duz), static_cast<int>(duz.size())) != 1 ||
        EVP_CipherFinal_ex(b.get(), u(cikti) + n, &son) != 1 ||
        EVP_CIPHER_CTX_ctrl(b.get(), EVP_CTRL_GCM_GET_TAG, kEtiketBoyu, u(cikti) + n + son) != 1) {
        sifirla(cikti);
        throw DurumHatasi(QStringLiteral("AES-GCM şifrelemesi başarısız."));
    }
    return cikti;
}

std::optional<QByteArray> coz(const QByteArray& anahtar, const QByteArray& nonce,
                              const QByteArray& ekVeri, const QByteArray& sifreliVeEtiket) {
    boyDenetle(anahtar, nonce);
    // Exactly 16 bytes is still valid input: a tag over empty text, with boy 0.
    if (sifreliVeEtiket.size() < kEtiketBoyu) return std::nullopt;
    const auto boy = sifreliVeEtiket.size() - kEtiketBoyu;
    QByteArray etiket = sifreliVeEtiket.right(kEtiketBoyu);
    Baglam b = baglamAc(anahtar, nonce, false);
    QByteArray duz(boy, Qt::Uninitialized);
    int n = 0;
    int son = 0;
    // The expected tag is set before the final call, because that call does the comparison and
    // fails on a mismatch.
    const bool tamam =
        ekVeriVer(b.get(), ekVeri) &&
        EVP_CipherUpdate(b.get(), u(duz), &n, u(sifreliVeEtiket), static_cast<int>(boy)) == 1 &&
        EVP_CIPHER_CTX_ctrl(b.get(), EVP_CTRL_GCM_SET_TAG, kEtiketBoyu, u(etiket)) == 1 &&
        EVP_CipherFinal_ex(b.get(), u(duz) + n, &son) == 1;
    if (!tamam) {
        // The text was already written to the buffer before the tag was checked, so it must not be
        // left behind or returned.
        sifirla(duz);
        return std::nullopt;
    }
    return duz;
}

}  // namespace lorbek::aes_gcm
