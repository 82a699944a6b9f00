/*
 * Turns store contents into an encrypted file image and back, using AES-GCM or, on Windows, DPAPI.
 * Each image starts with a short header that names where its key lives, and decryption follows
 * that header to choose the key source. The AES variant prefers the desktop key service and falls
 * back to a key file, then keeps the key and its source in memory for later calls. Unusable data
 * gives an empty result, while an unreachable key service throws, so the caller can tell the two
 * apart.
 */
#include "depo_sifreleyici.h"

#include "atomik_dosya.h"
#include "guvenli_dosya.h"
#include "kanallar/kanal_hatalari.h"
#include "kripto.h"

#ifdef _WIN32
// dpapi.h windows.h türlerine dayanır: önce windows.h.
#include <windows.h>

#include <dpapi.h>
#endif

namespace lorbek {

namespace {

const QByteArray kImza = QByteArrayLiteral("LRBK");
constexpr char kSurum = 1;
// Four signature bytes, one version byte at index 4 and one key-place byte at index 5.
constexpr qsizetype kBaslikBoyu = 6;

QByteArray baslik(DepoSifreleyici::AnahtarYeri yer) {
    QByteArray b = kImza;
    b.append(kSurum);
    b.append(static_cast<char>(yer));
    return b;
}

std::optional<DepoSifreleyici::AnahtarYeri> baslikOku(const QByteArray& dosya) {
    // The length is tested first, since at(4) and at(5) need those bytes to exist.
    if (dosya.size() < kBaslikBoyu || !dosya.startsWith(kImza) || dosya.at(4) != kSurum) {
        return std::nullopt;
    }
    const auto yer = static_cast<DepoSifreleyici::AnahtarYeri>(dosya.at(5));
    // The byte comes from the file and may match no enumerator; such a value leaves the switch and
    // is refused.
    switch (yer) {
        case DepoSifreleyici::AnahtarYeri::secretService:
        case DepoSifreleyici::AnahtarYeri::dosya:
        case DepoSifreleyici::AnahtarYeri::dpapi:
            return yer;
    }
    return std::nullopt;
}

}  // namespace

#ifndef _WIN32

AesGcmSifreleyici::AesGcmSifreleyici(std::unique_ptr<AnahtarSaklayici> saklayici,
                                     QString anahtarDosyasi)
    : saklayici_(std::move(saklayici)), anahtarDosyasi_(std::move(anahtarDosyasi)) {}

AesGcmSifreleyici::~AesGcmSifreleyici() {
    sifirla(anahtar_);
}

std::optional<QByteArray> AesGcmSifreleyici::dosyaAnahtari() const {
    auto okunan = guvenli_dosya::oku(anahtarDosyasi_);
    if (!okunan) return std::nullopt;
    // A key of the wrong length is treated like a missing file, so anahtarHazirla() replaces it.
    if (okunan->size() != kAesGcmAnahtarBoyu) {
        sifirla(*okunan);
        return std::nullopt;
    }
    return okunan;
}

void AesGcmSifreleyici::anahtarHazirla() {
    // Once a key is chosen it stays for the life of the object, so later calls do not ask the
    // service again.
    if (!anahtar_.isEmpty()) return;
    auto okunan = saklayici_
                      ? saklayici_->oku()
                      : AnahtarSaklayici::Okunan{AnahtarSaklayici::Durum::ulasilamadi, {}, {}};
    if (okunan.durum == AnahtarSaklayici::Durum::bulundu) {
        anahtar_ = okunan.anahtar;
        yer_ = AnahtarYeri::secretService;
        return;
    }
    // The service answered but has no key, so a new one is offered to it. It is adopted only if
    // storing succeeds; otherwise it is dropped and the key file is used.
    if (okunan.durum == AnahtarSaklayici::Durum::yok) {
        QByteArray yeni = rastgeleBaytlar(kAesGcmAnahtarBoyu);
        if (saklayici_->yaz(yeni, nullptr)) {
            anahtar_ = yeni;
            yer_ = AnahtarYeri::secretService;
            return;
        }
        sifirla(yeni);
    }
    // Saklayıcı yanıt vermiyor: anahtar kendi dosyasında.
    if (auto mevcut = dosyaAnahtari()) {
        anahtar_ = *mevcut;
    } else {
        anahtar_ = rastgeleBaytlar(kAesGcmAnahtarBoyu);
        // The key has to be on disk, or files encrypted with it could not be opened by a later
        // process.
        atomikYaz(anahtarDosyasi_, anahtar_, DosyaIzni::yalnizSahibi);
    }
    yer_ = AnahtarYeri::dosya;
}

QByteArray AesGcmSifreleyici::sifrele(const QByteArray& duz) {
    anahtarHazirla();
    // Built after anahtarHazirla(), which sets yer_; an earlier header could name the wrong key
    // source.
    const QByteArray ek = baslik(yer_);
    // A new nonce for each call, because GCM loses its protection if a nonce is repeated under the
    // same key.
    const QByteArray nonce = rastgeleBaytlar(kAesGcmNonceBoyu);
    return ek + nonce + aesGcmSifrele(anahtar_, nonce, duz, ek);
}

std::optional<QByteArray> AesGcmSifreleyici::coz(const QByteArray& dosya) {
    const auto yer = baslikOku(dosya);
    // The shortest valid file is header, nonce and tag around empty text.
    if (!yer || *yer == AnahtarYeri::dpapi ||
        dosya.size() < kBaslikBoyu + kAesGcmNonceBoyu + kAesGcmEtiketBoyu) {
        return std::nullopt;
    }
    QByteArray anahtar;
    // The key in memory serves only files that name the same source. For example, with a file key
    // loaded, a file marked secretService still asks the service.
    if (!anahtar_.isEmpty() && yer_ == *yer) {
        anahtar = anahtar_;
    } else if (*yer == AnahtarYeri::secretService) {
        auto okunan = saklayici_
                          ? saklayici_->oku()
                          : AnahtarSaklayici::Okunan{AnahtarSaklayici::Durum::ulasilamadi, {}, {}};
        if (okunan.durum == AnahtarSaklayici::Durum::ulasilamadi) {
            // Anahtar orada ama hizmet şu an yok: dosya kenara alınmaz, yeni anahtar yapılmaz.
            throw PlatformHatasi(
                QStringLiteral("anahtar_saklayici"),
                QStringLiteral("Güvenli depo anahtarına ulaşılamadı: ") + okunan.hata);
        }
        if (okunan.durum == AnahtarSaklayici::Durum::yok) return std::nullopt;
        anahtar = okunan.anahtar;
    } else {
        auto mevcut = dosyaAnahtari();
        if (!mevcut) return std::nullopt;
        anahtar = *mevcut;
    }
    // The header goes in as extra data exactly as read, so a changed key-place byte makes the tag
    // check fail.
    const QByteArray ek = dosya.left(kBaslikBoyu);
    QByteArray duz;
    try {
        duz = aesGcmCoz(anahtar, dosya.mid(kBaslikBoyu, kAesGcmNonceBoyu),
                        dosya.mid(kBaslikBoyu + kAesGcmNonceBoyu), ek);
    } catch (const SifreCozmeHatasi&) {
        return std::nullopt;  // başka anahtar ya da bozulmuş dosya
    }
    // A key is adopted only after it has opened a file, and never replaces one already in use. The
    // next sifrele() then continues with that key and source.
    if (anahtar_.isEmpty()) {
        anahtar_ = anahtar;
        yer_ = *yer;
    }
    return duz;
}

#else

namespace {

DATA_BLOB blob(const QByteArray& b) {
    DATA_BLOB d;
    d.cbData = static_cast<DWORD>(b.size());
    // The blob borrows the array's memory without copying, so the array must outlive it and stay
    // unchanged. The const_cast is only there because the structure has no const pointer.
    d.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(b.constData()));
    return d;
}

}  // namespace

QByteArray DpapiSifreleyici::sifrele(const QByteArray& duz) {
    DATA_BLOB girdi = blob(duz);
    DATA_BLOB cikti{};
    // With this flag the call fails instead of showing a prompt.
    if (!CryptProtectData(&girdi, L"lorbek", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &cikti)) {
        throw PlatformHatasi(QStringLiteral("dpapi"),
                             QStringLiteral("Güvenli depo şifrelenemedi (") +
                                 QString::number(GetLastError()) + QStringLiteral(")."));
    }
    QByteArray sonuc =
        baslik(AnahtarYeri::dpapi) + QByteArray(reinterpret_cast<const char*>(cikti.pbData),
                                                static_cast<qsizetype>(cikti.cbData));
    // Windows allocated the output, so it is released with LocalFree, after its bytes have been
    // copied into sonuc.
    LocalFree(cikti.pbData);
    return sonuc;
}

std::optional<QByteArray> DpapiSifreleyici::coz(const QByteArray& dosya) {
    const auto yer = baslikOku(dosya);
    if (!yer || *yer != AnahtarYeri::dpapi) return std::nullopt;
    const QByteArray govde = dosya.mid(kBaslikBoyu);
    DATA_BLOB girdi = blob(govde);
    DATA_BLOB cikti{};
    if (!CryptUnprotectData(&girdi, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &cikti)) {
        return std::nullopt;
    }
    QByteArray duz(reinterpret_cast<const char*>(cikti.pbData),
                   static_cast<qsizetype>(cikti.cbData));
    // The buffer holds decrypted text, so it is cleared before being freed; SecureZeroMemory is
    // not optimised away as a plain memset could be.
    SecureZeroMemory(cikti.pbData, cikti.cbData);
    LocalFree(cikti.pbData);
    return duz;
}

#endif

}  // namespace lorbek
