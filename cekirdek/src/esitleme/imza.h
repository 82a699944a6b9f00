#pragma once

#include <QByteArray>
#include <QString>

#include "json.h"
#include "kripto.h"

namespace lorbek {

// İmza metninin ilk satırı: bu imza düzeninin sürümü. Servis aynı etiketi bekler; değişirse
// eski imzalar doğrulanamaz.
inline constexpr char kOlayImzaSurumu[] = "lorbek-olay-imza-v1";
static_assert(sizeof(kOlayImzaSurumu) - 1 == 19, "sürüm etiketi 19 karakterdir");

// Kanonik JSON: boşluksuz; nesne anahtarları UTF-8 bayt sırasıyla; "0", "1", ... anahtarlı nesne
// liste gibi; boş liste ve boş nesne "{}". Ondalıklı sayı, geçersiz UTF-8 ve desteklenmeyen
// değerler ArgumanHatasi'dır.
QString kanonik(const SiraliJson& v);

// Zarfın imzalanan 17 satırlık metni (satırlar arasında tek satır sonu, sonda yok). İç içe
// kısımlar (refs, payload) kanonik JSON'larının SHA-256 özetiyle girer. Zarfın "user_sig" ve
// tanımadığı öbür anahtarları metne girmez. Eksik ya da uygunsuz alanda ArgumanHatasi.
QString olayImzaMetni(const SiraliJson& zarf, const QString& deviceUuid, const QString& companyId,
                      const QString& tenantUuid);

// İmza metninin UTF-8 baytları üzerinde saf Ed25519 imzası; 86 karakterlik dolgusuz base64url.
QString olayImzala(const Ed25519AnahtarCifti& anahtar, const QString& imzaMetni);

// Dolgusuz ("=" atılmış) base64url.
QString base64UrlDolgusuz(const QByteArray& baytlar);

}  // namespace lorbek
