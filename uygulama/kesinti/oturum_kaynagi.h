#pragma once
// Yazma hizmetinin cihaz kullanıcılarından gördüğü kadarı: paylaşımlı cihaz mı, kim giriş
// yaptı, yazmayı ne engelliyor ve olayı kim imzalıyor. Paylaşımlı cihazda kurulum bunu cihaz
// kullanıcıları yöneticisine bağlar; tek kullanıcılı cihazda hiç verilmez.

#include <qcoro/qcorotask.h>
#include <QString>
#include <cstdint>
#include <optional>

namespace lorbek {

class OturumKaynagi {
  public:
    virtual ~OturumKaynagi() = default;

    virtual bool paylasimli() const = 0;
    // Açık kasası olan (giriş yapmış) kullanıcının kimliği; kimse yoksa boş.
    virtual std::optional<std::int64_t> kullaniciId() const = 0;
    // Giriş yapmış kullanıcının yazma engeli (ör. çevrimdışı çalışma süresi doldu).
    virtual std::optional<QString> yazmaEngeli() const = 0;
    // İmza metninin kullanıcının anahtarıyla imzası (dolgusuz base64url). Kullanıcı değiştiyse
    // ya da kasa kapandıysa DurumHatasi.
    virtual QCoro::Task<QString> imzala(std::int64_t kullaniciId, QString metin) = 0;
};

}  // namespace lorbek
