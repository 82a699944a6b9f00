#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QList>
#include <QString>

namespace lorbek {

// Bilgisayarla eşleşmiş bir Bluetooth cihazı.
struct BluetoothCihazi {
    QString ad;
    // Donanım adresi, platformun verdiği biçimde ("AA:BB:CC:DD:EE:FF").
    QString adres;

    bool operator==(const BluetoothCihazi&) const = default;
};

// Bluetooth fiş yazıcısı eklentisinin kanalı. Bir seferde tek bağlantı vardır: baglan() öncekini
// kapatır. Seri bağlantı noktası profili (RFCOMM) denenir, olmazsa BLE'de yazılabilir bir özellik.
class BluetoothKanali {
  public:
    static constexpr const char* kAd = "lorbek/bluetooth_yazici";

    virtual ~BluetoothKanali() = default;
    // Uygulamanın Bluetooth izni var mı (masaüstünde ayrı bir izin yoktur: true).
    virtual QCoro::Task<bool> izin() = 0;
    // Bluetooth bağdaştırıcısı var ve açık mı.
    virtual QCoro::Task<bool> acikMi() = 0;
    // Adresteki yazıcıya bağlantı açıldıysa true; geçersiz adres ya da bağlanamama false.
    virtual QCoro::Task<bool> baglan(QString adres) = 0;
    // Baytların tümü bağlantıya yazıldıysa true; bağlantı yoksa ya da koptuysa false.
    virtual QCoro::Task<bool> yaz(QByteArray veri) = 0;
    // Bağlantıyı kapatır; bağlantı yoksa bir şey yapmaz.
    virtual QCoro::Task<> kopar() = 0;
    // Eşleşmiş cihazlar, platformun sırasıyla; Bluetooth hizmeti yoksa boş liste.
    virtual QCoro::Task<QList<BluetoothCihazi>> eslesmis() = 0;
};

}  // namespace lorbek
