#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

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

// 32 baytlık tohumdan Ed25519 anahtar çifti (RFC 8032, saf Ed25519).
class Ed25519AnahtarCifti {
  public:
    // Tohum 32 bayt değilse ArgumanHatasi.
    static Ed25519AnahtarCifti tohumdan(const QByteArray& tohum);
    ~Ed25519AnahtarCifti();
    Ed25519AnahtarCifti(const Ed25519AnahtarCifti&);
    Ed25519AnahtarCifti& operator=(const Ed25519AnahtarCifti&);

    const QByteArray& acikAnahtar() const { return acik_; }
    // 64 baytlık imza.
    QByteArray imzala(const QByteArray& mesaj) const;
    static bool dogrula(const QByteArray& acikAnahtar, const QByteArray& mesaj,
                        const QByteArray& imza);

  private:
    Ed25519AnahtarCifti() = default;
    QByteArray tohum_;
    QByteArray acik_;
};

}  // namespace lorbek
