#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QString>
#include <optional>

namespace lorbek {

struct SecilenDosya {
    QString yol;
    QByteArray baytlar;
};

// Dosya seçme eklentisinin kanalı: kullanıcıya tek bir resim dosyası seçtirir. Seçme penceresi
// olay döngüsünü durdurmadan açılır. Hatalar PlatformHatasi olarak gelir.
class DosyaSeciciKanali {
  public:
    static constexpr const char* kAd = "lorbek/dosya_secici";
    // Seçilen dosya sınırdan büyükse PlatformHatasi'nın kodu (dosya okunmaz).
    static constexpr const char* kCokBuyuk = "cok_buyuk";

    virtual ~DosyaSeciciKanali() = default;
    // Seçilen dosyanın yolu ve bütün içeriği; kullanıcı vazgeçerse boş. Boyut okumadan önce
    // denetlenir: `enCokBoyut` bayttan büyük dosya kCokBuyuk koduyla reddedilir.
    virtual QCoro::Task<std::optional<SecilenDosya>> resimSec(qint64 enCokBoyut) = 0;
};

}  // namespace lorbek
