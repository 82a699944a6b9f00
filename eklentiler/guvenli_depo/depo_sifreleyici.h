#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

#include "anahtar_saklayici.h"

namespace lorbek {

// Depo dosyasının baytları: "LRBK", sürüm, anahtarın yeri, sonra yerine göre şifreli içerik.
// Başlık doğrulanan ek veridir; yer baytı değiştirilirse dosya açılmaz.
class DepoSifreleyici {
  public:
    enum class AnahtarYeri : char { secretService = 1, dosya = 2, dpapi = 3 };

    virtual ~DepoSifreleyici() = default;
    // Düz içeriği dosya baytlarına çevirir; başarısızsa PlatformHatasi.
    virtual QByteArray sifrele(const QByteArray& duz) = 0;
    // Dosya baytlarını açar. Bozuk ya da anahtarı kaybolmuş dosyada boş döner (dosya kenara
    // alınır); anahtara şu an ulaşılamıyorsa PlatformHatasi (dosyaya dokunulmaz).
    virtual std::optional<QByteArray> coz(const QByteArray& dosya) = 0;
};

#ifndef _WIN32
// AES-256-GCM, her yazışta yeni 12 baytlık nonce. Anahtar 32 rastgele bayttır: saklayıcı
// (Secret Service) yanıt verirse orada, vermezse kendi 0600 dosyasında durur.
class AesGcmSifreleyici : public DepoSifreleyici {
  public:
    AesGcmSifreleyici(std::unique_ptr<AnahtarSaklayici> saklayici, QString anahtarDosyasi);
    ~AesGcmSifreleyici() override;

    QByteArray sifrele(const QByteArray& duz) override;
    std::optional<QByteArray> coz(const QByteArray& dosya) override;

  private:
    void anahtarHazirla();
    std::optional<QByteArray> dosyaAnahtari() const;

    std::unique_ptr<AnahtarSaklayici> saklayici_;
    QString anahtarDosyasi_;
    QByteArray anahtar_;
    AnahtarYeri yer_ = AnahtarYeri::dosya;
};
#else
// Windows: geçerli kullanıcıya bağlı DPAPI (CryptProtectData).
class DpapiSifreleyici : public DepoSifreleyici {
  public:
    QByteArray sifrele(const QByteArray& duz) override;
    std::optional<QByteArray> coz(const QByteArray& dosya) override;
};
#endif

}  // namespace lorbek
