#pragma once

#include <QDBusObjectPath>
#include <QMap>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "kanallar/bluetooth_kanali.h"

namespace lorbek {

// Açık bir yazıcı bağlantısı (RFCOMM ya da BLE).
class BluetoothBaglantisi {
  public:
    virtual ~BluetoothBaglantisi() = default;
    virtual QCoro::Task<bool> ac(QString adres) = 0;
    virtual QCoro::Task<bool> yaz(QByteArray veri) = 0;
    // Bekleyen ac/yaz false ile biter.
    virtual void kapat() = 0;
};

// Kanalın platforma dokunduğu yerler; testlerde sahteleri verilir.
struct BluetoothOrtami {
    std::function<bool()> adaptorAcik;
    std::function<QCoro::Task<QList<BluetoothCihazi>>()> eslesmis;
    // ble: false seri bağlantı noktası (RFCOMM), true BLE.
    std::function<std::unique_ptr<BluetoothBaglantisi>(bool ble)> baglantiKur;

    static BluetoothOrtami gercek();
};

// BlueZ'in nesne yöneticisi yanıtı: yol -> arayüz -> özellikler.
using BluezNesneleri = QMap<QDBusObjectPath, QMap<QString, QVariantMap>>;
// Eşleşmiş cihazlar, nesne yolu sırasıyla.
QList<BluetoothCihazi> bluezEslesmisCihazlar(const BluezNesneleri& nesneler);

class QtBluetoothKanali : public BluetoothKanali {
  public:
    explicit QtBluetoothKanali(BluetoothOrtami ortam = BluetoothOrtami::gercek());
    ~QtBluetoothKanali() override;

    QCoro::Task<bool> izin() override;
    QCoro::Task<bool> acikMi() override;
    QCoro::Task<bool> baglan(QString adres) override;
    QCoro::Task<bool> yaz(QByteArray veri) override;
    QCoro::Task<> kopar() override;
    QCoro::Task<QList<BluetoothCihazi>> eslesmis() override;

  private:
    BluetoothOrtami ortam_;
    std::shared_ptr<BluetoothBaglantisi> baglanti_;
};

}  // namespace lorbek
