#include "kripto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstring>
#include <memory>

#include "hatalar.h"

namespace lorbek {

namespace {

struct PkeySil {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct MdCtxSil {
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeySil>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxSil>;

const unsigned char* u(const QByteArray& b) {
    return reinterpret_cast<const unsigned char*>(b.constData());
}

}  // namespace

QByteArray rastgeleBaytlar(int adet) {
    QByteArray b(adet, Qt::Uninitialized);
    if (adet > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(b.data()), adet) != 1) {
        throw DurumHatasi(QStringLiteral("Güvenli rastgele kaynak kullanılamıyor."));
    }
    return b;
}

std::uint32_t rastgeleTamsayi(std::uint32_t ust) {
    if (ust == UINT32_MAX) {
        const QByteArray b = rastgeleBaytlar(4);
        std::uint32_t v;
        std::memcpy(&v, b.constData(), 4);
        return v;
    }
    const std::uint64_t aralik = std::uint64_t{ust} + 1;
    // Ret örneklemesi: modülo sapması olmasın.
    const std::uint64_t sinir = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % aralik);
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
    for (QChar c : metin) {
        if (c.unicode() > 0x7f) return std::nullopt;
    }
    if (!sonuc) return std::nullopt;
    return *sonuc;
}

void sifirla(QByteArray& gizli) {
    if (gizli.isEmpty()) return;
    if (gizli.isDetached()) {
        OPENSSL_cleanse(gizli.data(), static_cast<size_t>(gizli.size()));
    }
    // Paylaşılan veri başka bir kopyaya aittir; bu tutamak yalnız bırakılır.
    gizli.clear();
}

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
    c.tohum_ = QByteArray(tohum.constData(), 32);
    c.acik_ = acik;
    return c;
}

Ed25519AnahtarCifti::~Ed25519AnahtarCifti() {
    sifirla(tohum_);
}

Ed25519AnahtarCifti::Ed25519AnahtarCifti(const Ed25519AnahtarCifti& o)
    : tohum_(o.tohum_.constData(), o.tohum_.size()), acik_(o.acik_) {}

Ed25519AnahtarCifti& Ed25519AnahtarCifti::operator=(const Ed25519AnahtarCifti& o) {
    if (this != &o) {
        sifirla(tohum_);
        tohum_ = QByteArray(o.tohum_.constData(), o.tohum_.size());
        acik_ = o.acik_;
    }
    return *this;
}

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

bool Ed25519AnahtarCifti::dogrula(const QByteArray& acikAnahtar, const QByteArray& mesaj,
                                  const QByteArray& imza) {
    if (acikAnahtar.size() != 32 || imza.size() != 64) return false;
    Pkey k(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, u(acikAnahtar), 32));
    MdCtx ctx(EVP_MD_CTX_new());
    if (!k || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, k.get()) != 1) {
        return false;
    }
    return EVP_DigestVerify(ctx.get(), u(imza), 64, u(mesaj), static_cast<size_t>(mesaj.size())) ==
           1;
}

}  // namespace lorbek
