#pragma once

#include <QByteArray>
#include <optional>

namespace lorbek::aes_gcm {

inline constexpr int kAnahtarBoyu = 32;
inline constexpr int kNonceBoyu = 12;
inline constexpr int kEtiketBoyu = 16;

// AES-256-GCM: şifreli metin ve ardından 16 baytlık etiket. Anahtar ya da nonce boyu yanlışsa
// ArgumanHatasi.
QByteArray sifrele(const QByteArray& anahtar, const QByteArray& nonce, const QByteArray& ekVeri,
                   const QByteArray& duz);
// Etiket tutmazsa ya da veri kısaysa boş döner.
std::optional<QByteArray> coz(const QByteArray& anahtar, const QByteArray& nonce,
                              const QByteArray& ekVeri, const QByteArray& sifreliVeEtiket);

}  // namespace lorbek::aes_gcm
