/*
 * Wraps direct OpenSSL calls so that a test can go from a PIN to decrypted vault text by chaining
 * PBKDF2, HKDF and AES-GCM on raw byte arrays. A second group of helpers reads the fake store's
 * map without going through the vault code: it parses entries, decodes their Base64 fields and
 * searches them for leaked secrets. The rest supplies repeatable inputs: a clock moved by hand, a
 * sample record and a signing key built from one repeated byte. The clock shares its instant
 * through a pointer, so code holding the clock function sees each advance.
 */
#pragma once
// Kasa, profil anahtarı ve PIN testlerinin ortak yardımcıları. Türetmeler burada sınanan koddan
// bağımsız olarak doğrudan OpenSSL çağrılarıyla yeniden hesaplanır: yanlış bir parametre (tur,
// etiket, ek veri, tuz sırası) testten geçemesin.

#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "../veri/veri_destegi.h"
#include "json.h"
#include "kullanicilar/kullanici_kasasi.h"
#include "saat.h"
#include "sahte_guvenli_depo.h"

namespace lorbek::test {

// --- OpenSSL ile bağımsız hesap -----------------------------------------------------------

inline QByteArray osslPbkdf2(const QByteArray& parola, const QByteArray& tuz, int tur) {
    // OpenSSL writes straight into this buffer, so its size must match the key length of 32 passed
    // below.
    QByteArray cikti(32, '\0');
    PKCS5_PBKDF2_HMAC(parola.constData(), int(parola.size()),
                      reinterpret_cast<const unsigned char*>(tuz.constData()), int(tuz.size()), tur,
                      EVP_sha256(), 32, reinterpret_cast<unsigned char*>(cikti.data()));
    return cikti;
}

// Boş tuz verilmez: RFC 5869'a göre hash uzunluğunda sıfırlarla aynıdır.
inline QByteArray osslHkdf(const QByteArray& girdi, const QByteArray& tuz,
                           const QByteArray& bilgi) {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
        EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr), EVP_PKEY_CTX_free);
    QByteArray cikti(32, '\0');
    // Goes in as the buffer size, which HKDF takes as the number of bytes to produce, and comes
    // out as the length written.
    size_t boy = 32;
    const auto u = [](const QByteArray& b) {
        return reinterpret_cast<const unsigned char*>(b.constData());
    };
    // The init call must come first, because the setters need a context already prepared for
    // derivation. The chain stops at the first failure and returns an empty array, which cannot be
    // mistaken for a 32-byte key.
    if (EVP_PKEY_derive_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_hkdf_md(ctx.get(), EVP_sha256()) != 1 ||
        (!tuz.isEmpty() && EVP_PKEY_CTX_set1_hkdf_salt(ctx.get(), u(tuz), int(tuz.size())) != 1) ||
        EVP_PKEY_CTX_set1_hkdf_key(ctx.get(), u(girdi), int(girdi.size())) != 1 ||
        EVP_PKEY_CTX_add1_hkdf_info(ctx.get(), u(bilgi), int(bilgi.size())) != 1 ||
        EVP_PKEY_derive(ctx.get(), reinterpret_cast<unsigned char*>(cikti.data()), &boy) != 1) {
        return {};
    }
    return cikti;
}

// nonce ‖ şifreli ‖ etiket; doğrulanamazsa boş.
inline std::optional<QByteArray> osslGcmCoz(const QByteArray& anahtar, const QByteArray& paket,
                                            const QByteArray& ekVeri) {
    // The packet must hold at least 28 bytes. With 128 bytes, the nonce is bytes 0-11, the
    // ciphertext is the 100 bytes from 12 to 111, and the tag is the last 16.
    const QByteArray nonce = paket.left(12);
    const QByteArray sifreli = paket.mid(12, paket.size() - 12 - 16);
    QByteArray etiket = paket.right(16);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    const auto u = [](const QByteArray& b) {
        return reinterpret_cast<const unsigned char*>(b.constData());
    };
    QByteArray duz(sifreli.size(), '\0');
    int n = 0;
    // The order is fixed by GCM: additional data goes in first, with a null output, then the
    // ciphertext, and the expected tag must be set before the final call, which is where a
    // mismatch shows up. The key is read as 32 bytes and the nonce as 12 without a length check.
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, u(anahtar), u(nonce)) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &n, u(ekVeri), int(ekVeri.size())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(duz.data()), &n, u(sifreli),
                          int(sifreli.size())) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, 16, etiket.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(duz.data()) + n, &n) != 1) {
        // The buffer may already hold decrypted bytes here, but they are unauthenticated and so
        // are dropped.
        return std::nullopt;
    }
    return duz;
}

// Both keys must be 32 raw bytes. Swapping roles, with the other side's private key and this
// side's public key, yields the same secret.
inline QByteArray osslX25519(const QByteArray& ozel, const QByteArray& karsiAcik) {
    const auto u = [](const QByteArray& b) {
        return reinterpret_cast<const unsigned char*>(b.constData());
    };
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> ben(
        EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, u(ozel), 32), EVP_PKEY_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> karsi(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, u(karsiAcik), 32), EVP_PKEY_free);
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
        EVP_PKEY_CTX_new(ben.get(), nullptr), EVP_PKEY_CTX_free);
    QByteArray sir(32, '\0');
    size_t boy = 32;
    EVP_PKEY_derive_init(ctx.get());
    EVP_PKEY_derive_set_peer(ctx.get(), karsi.get());
    EVP_PKEY_derive(ctx.get(), reinterpret_cast<unsigned char*>(sir.data()), &boy);
    return sir;
}

// One routine serves X25519 and Ed25519 because both use 32-byte raw keys; for Ed25519 the raw
// private key is the seed.
inline QByteArray osslAcikAnahtar(int tur, const QByteArray& ozel) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> k(
        EVP_PKEY_new_raw_private_key(tur, nullptr,
                                     reinterpret_cast<const unsigned char*>(ozel.constData()), 32),
        EVP_PKEY_free);
    QByteArray acik(32, '\0');
    size_t boy = 32;
    EVP_PKEY_get_raw_public_key(k.get(), reinterpret_cast<unsigned char*>(acik.data()), &boy);
    return acik;
}

// --- depo ------------------------------------------------------------------------------

inline SiraliJson depoJson(const SahteGuvenliDepo& depo, const QString& anahtar) {
    // Parsing does not throw: broken text gives a discarded value, so callers should check
    // is_object() before using fields.
    return SiraliJson::parse(utf8(depo.veri.value(anahtar)), nullptr, false);
}

inline std::vector<std::string> anahtarSirasi(const SiraliJson& j) {
    std::vector<std::string> a;
    for (const auto& [k, v] : j.items()) a.push_back(k);
    return a;
}

// The field must exist and hold a string; another type makes get throw.
inline QByteArray b64(const SiraliJson& j, const char* ad) {
    return QByteArray::fromBase64(QByteArray::fromStdString(j[ad].get<std::string>()));
}

// Sırrın depoda görülebileceği her açık biçim.
inline QStringList acikBicimler(const QByteArray& sir) {
    return {QString::fromLatin1(sir.toHex()), QString::fromLatin1(sir.toBase64()),
            QString::fromLatin1(sir.toBase64(QByteArray::Base64UrlEncoding)),
            QString::fromLatin1(
                sir.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)),
            QString::fromLatin1(sir.toBase64(QByteArray::OmitTrailingEquals))};
}

// Depodaki herhangi bir değerde (ya da anahtarda) geçen ilk sır biçimi; yoksa boş.
inline std::optional<QString> depodaAcik(const SahteGuvenliDepo& depo,
                                         const QStringList& metinler) {
    // Substring search finds a secret embedded in a longer JSON value too. The result joins the
    // store key and the matching form, so a failed assertion shows where the leak is.
    for (auto it = depo.veri.begin(); it != depo.veri.end(); ++it) {
        for (const QString& m : metinler) {
            if (it.value().contains(m) || it.key().contains(m)) return it.key() + u' ' + m;
        }
    }
    return std::nullopt;
}

// Elle ayarlanan saat.
struct ElSaati {
    std::shared_ptr<An> an = std::make_shared<An>(
        An{std::chrono::sys_days{std::chrono::year{2024} / 5 / 1}} + std::chrono::hours{9});
    // Captures the shared instant rather than this, so the returned function stays valid if the
    // ElSaati object is moved or destroyed.
    Saat saat() const {
        auto a = an;
        return [a] { return *a; };
    }
    // Negative durations are accepted, which lets a test set the clock back.
    void ilerlet(std::chrono::microseconds s) { *an += s; }
};

inline KasaKaydi ornekKayit(qint64 id, QString ad = QStringLiteral("Ayşe"),
                            QString rol = QStringLiteral("kasiyer"),
                            QMap<qint64, QString> profil = {{7, QStringLiteral("ab")}}) {
    KasaKaydi k;
    k.id = id;
    k.ad = std::move(ad);
    k.rol = std::move(rol);
    k.profil = std::move(profil);
    return k;
}

// The same byte gives the same key pair, so a test can rebuild the expected public key later
// instead of storing it.
inline Ed25519AnahtarCifti ornekImza(char bayt) {
    return Ed25519AnahtarCifti::tohumdan(QByteArray(32, bayt));
}

}  // namespace lorbek::test
