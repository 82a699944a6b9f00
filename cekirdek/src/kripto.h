#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "hatalar.h"

namespace lorbek {

// OpenSSL üzerinde tek ince sarmalayıcı. Gizli baytlar işi bitince sifirla() ile silinir.

// Güvenli rastgele kaynak; başarısızlık DurumHatasi'dır.
QByteArray rastgeleBaytlar(int adet);
// [0, ust] aralığında düzgün dağılımlı güvenli rastgele tamsayı.
std::uint32_t rastgeleTamsayi(std::uint32_t ust);

QByteArray sha256(const QByteArray& veri);
// 64 küçük onaltılık hane.
QString sha256Hex(const QByteArray& veri);

// RFC 4648 base64url; dolgu isteğe bağlı.
QString base64Url(const QByteArray& veri, bool dolgulu);
// Dolgulu ya da dolgusuz base64url okur; alfabe dışı karakterde boş döner.
std::optional<QByteArray> base64UrlCoz(const QString& metin);

// Gizli tamponu sıfırlar (OPENSSL_cleanse); paylaşılan QByteArray kopyasını ayırmadan yazar.
void sifirla(QByteArray& gizli);
// Metin biçimindeki sırlar (belirteç, JSON'dan okunan base64) için aynısı.
void sifirla(QString& gizli);
void sifirla(std::string& gizli);

// 32 baytlık tohumdan Ed25519 anahtar çifti (RFC 8032, saf Ed25519).
class Ed25519AnahtarCifti {
  public:
    // Tohum 32 bayt değilse ArgumanHatasi.
    static Ed25519AnahtarCifti tohumdan(const QByteArray& tohum);
    ~Ed25519AnahtarCifti();
    Ed25519AnahtarCifti(const Ed25519AnahtarCifti&);
    Ed25519AnahtarCifti& operator=(const Ed25519AnahtarCifti&);

    const QByteArray& acikAnahtar() const { return acik_; }
    // Kasaya yazmak için 32 baytlık tohumun kopyası; kullanan sifirla() ile siler.
    QByteArray tohum() const { return QByteArray(tohum_.constData(), tohum_.size()); }
    // 64 baytlık imza.
    QByteArray imzala(const QByteArray& mesaj) const;
    static bool dogrula(const QByteArray& acikAnahtar, const QByteArray& mesaj,
                        const QByteArray& imza);

  private:
    Ed25519AnahtarCifti() = default;
    QByteArray tohum_;
    QByteArray acik_;
};

// Etiketi tutmayan şifreli veri: yanlış anahtar, değiştirilmiş ya da kısa veri.
class SifreCozmeHatasi : public Hata {
  public:
    SifreCozmeHatasi() : Hata(QStringLiteral("Şifreli veri doğrulanamadı.")) {}
};

// HKDF-SHA-256 (RFC 5869); `uzunluk` bayt çıktı (en çok 255 * 32).
QByteArray hkdfSha256(const QByteArray& girdiAnahtari, const QByteArray& tuz,
                      const QByteArray& bilgi, int uzunluk);
// PBKDF2-HMAC-SHA-256 (RFC 8018); `tur` en az 1.
QByteArray pbkdf2Sha256(const QByteArray& parola, const QByteArray& tuz, int tur, int uzunluk);

// AES-256-GCM: 32 baytlık anahtar, 12 baytlık nonce, 16 baytlık etiket. Şifreli metin düz
// metinle aynı uzunluktadır; sonuç şifreli metin + etikettir. Anahtar ya da nonce boyu yanlışsa
// ArgumanHatasi.
inline constexpr int kAesGcmAnahtarBoyu = 32;
inline constexpr int kAesGcmNonceBoyu = 12;
inline constexpr int kAesGcmEtiketBoyu = 16;
QByteArray aesGcmSifrele(const QByteArray& anahtar, const QByteArray& nonce,
                         const QByteArray& duzMetin, const QByteArray& ekVeri = {});
// Şifreli metin + etiketi çözer; etiket tutmazsa SifreCozmeHatasi.
QByteArray aesGcmCoz(const QByteArray& anahtar, const QByteArray& nonce,
                     const QByteArray& sifreliVeEtiket, const QByteArray& ekVeri = {});

// X25519 anahtar çifti (RFC 7748). Özel anahtar nesne yok olunca sıfırlanır.
class X25519AnahtarCifti {
  public:
    // Özel anahtar 32 bayt değilse ArgumanHatasi.
    static X25519AnahtarCifti ozelAnahtardan(const QByteArray& ozel);
    static X25519AnahtarCifti uret();
    ~X25519AnahtarCifti();
    X25519AnahtarCifti(const X25519AnahtarCifti&);
    X25519AnahtarCifti& operator=(const X25519AnahtarCifti&);

    const QByteArray& acikAnahtar() const { return acik_; }
    // Kasaya yazmak için; kopyayı kullanan sifirla() ile siler.
    QByteArray ozelAnahtar() const { return QByteArray(ozel_.constData(), ozel_.size()); }
    // 32 baytlık ortak sır. Karşı anahtar 32 bayt değilse ya da sır sıfır çıkarsa (küçük
    // mertebeli nokta) ArgumanHatasi.
    QByteArray ortakSir(const QByteArray& karsiAcikAnahtar) const;

  private:
    X25519AnahtarCifti() = default;
    QByteArray ozel_;
    QByteArray acik_;
};

}  // namespace lorbek
