#pragma once

#include <qcoro/qcorotask.h>
#include <QMap>
#include <QString>
#include <optional>

namespace lorbek {

// Güvenli depolama eklentisinin kanalı: kullanıcıya özel, şifreli tek bir anahtar-değer haritası.
// Bütün kurulum hesapları bu tek depoyu paylaşır. Hatalar PlatformHatasi olarak gelir.
class GuvenliDepoKanali {
  public:
    static constexpr const char* kAd = "lorbek/guvenli_depo";

    virtual ~GuvenliDepoKanali() = default;
    // Anahtarın değeri; yoksa boş.
    virtual QCoro::Task<std::optional<QString>> oku(QString anahtar) = 0;
    virtual QCoro::Task<> yaz(QString anahtar, QString deger) = 0;
    // Olmayan anahtarı silmek hata değildir.
    virtual QCoro::Task<> sil(QString anahtar) = 0;
    virtual QCoro::Task<QMap<QString, QString>> hepsiniOku() = 0;
};

}  // namespace lorbek
