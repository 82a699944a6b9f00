/*
 * Carries printer data over Bluetooth in two ways behind one interface: a serial-port socket, or a
 * writable BLE characteristic. Opening or writing starts a Qt operation and then awaits the first
 * of several signals, success or failure. The completer of that wait is kept in bekleyen_, so
 * kapat() can end it with false. Only one wait is held at a time, so operations on a connection
 * must follow one another. Members can be cleared during a wait, which is why Qt objects are held
 * in QPointers and checked again afterwards.
 */
#include "bluetooth_baglantilari.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QBluetoothSocket>
#include <QBluetoothUuid>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QPointer>
#include <optional>

#include "altyapi/ilk_sinyal.h"
#include "altyapi/tamamlayici.h"

namespace lorbek {

namespace {

// Beklemeler IlkSinyal<bool> ile; kapat() bekleyen sonucu false ile bitirir.
using Bekleme = IlkSinyal<bool>;

class RfcommBaglantisi : public BluetoothBaglantisi {
  public:
    ~RfcommBaglantisi() override { kapat(); }

    QCoro::Task<bool> ac(QString adres) override {
        // Ends a pending wait and drops the old socket, so the same object can be opened again.
        kapat();
        soket_ = new QBluetoothSocket(QBluetoothServiceInfo::RfcommProtocol);
        // The signals are hooked up before connectToService, so an error raised at once is not
        // missed.
        Bekleme b;
        b.ya(soket_.data(), &QBluetoothSocket::connected, true)
            .ya(soket_.data(), &QBluetoothSocket::errorOccurred, false)
            .ya(soket_.data(), &QBluetoothSocket::disconnected, false)
            .ya(soket_.data(), &QObject::destroyed, false);
        bekleyen_ = b.sonuc();
        soket_->connectToService(QBluetoothAddress(adres),
                                 QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::SerialPort));
        auto bekleyis = b.sonuc();
        const bool acildi = co_await bekleyis;
        // By the time the wait resumes, kapat() may have cleared soket_ or the link may have
        // dropped, so a true result alone is not enough.
        co_return acildi&& soket_ &&
            soket_->state() == QBluetoothSocket::SocketState::ConnectedState;
    }

    QCoro::Task<bool> yaz(QByteArray veri) override {
        if (!soket_ || soket_->state() != QBluetoothSocket::SocketState::ConnectedState) {
            co_return false;
        }
        // write() only queues the bytes; accepting fewer than offered counts as failure.
        if (soket_->write(veri) != veri.size()) co_return false;
        // With an empty queue no further bytesWritten would arrive, and the wait below would never
        // end.
        if (soket_->bytesToWrite() == 0) co_return true;
        Bekleme b;
        QPointer<QBluetoothSocket> soket = soket_;
        // bytesWritten can fire several times for one write. If 400 of 1000 bytes have gone out,
        // 600 are still queued and the filter returns nullopt to keep waiting; only an empty queue
        // gives true. The captured pointer keeps following the socket after kapat() clears soket_.
        b.suzerek(soket_.data(), &QBluetoothSocket::bytesWritten,
                  [soket](qint64) -> std::optional<bool> {
                      if (soket && soket->bytesToWrite() == 0) return true;
                      return std::nullopt;
                  })
            .ya(soket_.data(), &QBluetoothSocket::errorOccurred, false)
            .ya(soket_.data(), &QBluetoothSocket::disconnected, false)
            .ya(soket_.data(), &QObject::destroyed, false);
        bekleyen_ = b.sonuc();
        auto bekleyis = b.sonuc();
        co_return co_await bekleyis;
    }

    void kapat() override {
        // The member is emptied before the wait is completed, so code resumed by the completion
        // does not find the old one still stored.
        if (bekleyen_) std::exchange(bekleyen_, std::nullopt)->tamamla(false);
        if (soket_) {
            soket_->abort();
            // Deletion is deferred because kapat() may be running inside one of the socket's own
            // signals. abort() discards whatever is still queued.
            soket_->deleteLater();
            soket_ = nullptr;
        }
    }

  private:
    QPointer<QBluetoothSocket> soket_;
    std::optional<Tamamlayici<bool>> bekleyen_;
};

// ac() goes through connecting, listing services and reading each service's details until it finds
// a characteristic it can write to. hizmet_, ozellik_ and yanitsiz_ then describe the target for
// yaz().
class BleBaglantisi : public BluetoothBaglantisi {
  public:
    ~BleBaglantisi() override { kapat(); }

    QCoro::Task<bool> ac(QString adres) override {
        kapat();
        // The device is described by its address alone, without a scan, so the low-energy flag has
        // to be set by hand.
        QBluetoothDeviceInfo bilgi(QBluetoothAddress(adres), QString(), 0);
        bilgi.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
        denetci_ = QLowEnergyController::createCentral(bilgi);
        // A local pointer, because kapat() clears denetci_ during a wait while d follows the
        // object itself until it is deleted.
        QPointer<QLowEnergyController> d = denetci_;

        // Beklenen görevler adlı değişkenlerde: g++ 12 co_await içindeki geçicileri iki kez
        // yok edebiliyor.
        auto baglanma = bekle(Bekleme()
                                  .ya(d.data(), &QLowEnergyController::connected, true)
                                  .ya(d.data(), &QLowEnergyController::errorOccurred, false)
                                  .ya(d.data(), &QLowEnergyController::disconnected, false),
                              [d] { d->connectToDevice(); });
        if (!co_await baglanma || !d) co_return false;
        auto kesif = bekle(Bekleme()
                               .ya(d.data(), &QLowEnergyController::discoveryFinished, true)
                               .ya(d.data(), &QLowEnergyController::errorOccurred, false)
                               .ya(d.data(), &QLowEnergyController::disconnected, false),
                           [d] { d->discoverServices(); });
        if (!co_await kesif) co_return false;
        // Yazılabilir bir özelliği olan ilk hizmet.
        const QList<QBluetoothUuid> hizmetler = d ? d->services() : QList<QBluetoothUuid>();
        for (const QBluetoothUuid& uuid : hizmetler) {
            if (!d) co_return false;
            QLowEnergyService* h = d->createServiceObject(uuid, d.data());
            if (!h) continue;
            QPointer<QLowEnergyService> hp = h;
            Bekleme b;
            // A service passes through intermediate states during discovery; those return nullopt
            // and the wait goes on.
            b.suzerek(h, &QLowEnergyService::stateChanged,
                      [](QLowEnergyService::ServiceState durum) -> std::optional<bool> {
                          if (durum == QLowEnergyService::RemoteServiceDiscovered) return true;
                          return std::nullopt;
                      })
                .ya(h, &QLowEnergyService::errorOccurred, false)
                .ya(d.data(), &QLowEnergyController::disconnected, false);
            auto ayrinti = bekle(b, [hp] { hp->discoverDetails(); });
            const bool ayrintili = co_await ayrinti;
            // A service whose details cannot be read is skipped, and the next one is tried.
            if (!ayrintili || !hp) continue;
            for (const QLowEnergyCharacteristic& o : hp->characteristics()) {
                const auto ozellikler = o.properties();
                if (ozellikler &
                    (QLowEnergyCharacteristic::Write | QLowEnergyCharacteristic::WriteNoResponse)) {
                    hizmet_ = hp;
                    ozellik_ = o;
                    // If the characteristic supports both kinds of write, the one without response
                    // is used.
                    yanitsiz_ = ozellikler & QLowEnergyCharacteristic::WriteNoResponse;
                    co_return true;
                }
            }
            // A service with nothing writable is freed at once instead of living as long as its
            // parent controller.
            delete hp.data();
        }
        co_return false;
    }

    QCoro::Task<bool> yaz(QByteArray veri) override {
        QPointer<QLowEnergyService> h = hizmet_;
        if (!h || !denetci_ || denetci_->state() == QLowEnergyController::UnconnectedState) {
            co_return false;
        }
        // A write spends 3 bytes of the MTU on its header, so an MTU of 185 leaves 182 for data.
        // The floor of 20 fits the smallest MTU of 23 and also covers an unknown, negative value.
        // At 20, 45 bytes go out as 20, 20 and 5.
        const int parcaBoyu = std::max(20, denetci_->mtu() - 3);
        for (qsizetype i = 0; i < veri.size(); i += parcaBoyu) {
            if (!h) co_return false;
            const QByteArray parca = veri.mid(i, parcaBoyu);
            // This mode sends no confirmation signal, so waiting would hang; the service's error
            // state is checked instead.
            if (yanitsiz_) {
                h->writeCharacteristic(ozellik_, parca, QLowEnergyService::WriteWithoutResponse);
                if (h->error() != QLowEnergyService::NoError) co_return false;
                continue;
            }
            const QLowEnergyCharacteristic o = ozellik_;
            // The next part is sent only after this one is confirmed, which keeps the parts in
            // order.
            auto yazma = bekle(Bekleme()
                                   .ya(h.data(), &QLowEnergyService::characteristicWritten, true)
                                   .ya(h.data(), &QLowEnergyService::errorOccurred, false)
                                   .ya(h.data(), &QObject::destroyed, false),
                               [h, o, parca] { h->writeCharacteristic(o, parca); });
            if (!co_await yazma) co_return false;
        }
        co_return true;
    }

    void kapat() override {
        if (bekleyen_) std::exchange(bekleyen_, std::nullopt)->tamamla(false);
        // The service is only forgotten here: it is a child of the controller and is deleted with
        // it.
        hizmet_ = nullptr;
        if (denetci_) {
            denetci_->disconnectFromDevice();
            denetci_->deleteLater();
            denetci_ = nullptr;
        }
    }

  private:
    // İşi başlatır ve sonucunu bekler; kapat() beklemeyi false ile bitirir.
    template <class Baslat>
    QCoro::Task<bool> bekle(Bekleme b, Baslat baslat) {
        // The completer is stored before the work starts, so kapat() can end the wait from the
        // first moment.
        bekleyen_ = b.sonuc();
        baslat();
        auto bekleyis = b.sonuc();
        co_return co_await bekleyis;
    }

    QPointer<QLowEnergyController> denetci_;
    QPointer<QLowEnergyService> hizmet_;
    QLowEnergyCharacteristic ozellik_;
    bool yanitsiz_ = false;
    std::optional<Tamamlayici<bool>> bekleyen_;
};

}  // namespace

std::unique_ptr<BluetoothBaglantisi> rfcommBaglantisi() {
    return std::make_unique<RfcommBaglantisi>();
}

std::unique_ptr<BluetoothBaglantisi> bleBaglantisi() {
    return std::make_unique<BleBaglantisi>();
}

}  // namespace lorbek
