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

    virtual ~DosyaSeciciKanali() = default;
    // Seçilen dosyanın yolu ve bütün içeriği; kullanıcı vazgeçerse boş.
    virtual QCoro::Task<std::optional<SecilenDosya>> resimSec() = 0;
};

}  // namespace lorbek
