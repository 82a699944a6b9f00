/*
 * Implements the Bluetooth channel: it connects to a printer by address, writes to it and lists
 * paired devices. Adapter state, the paired list and new connections come through the functions in
 * BluetoothOrtami, and gercek() fills these with Qt Bluetooth and BlueZ over D-Bus. baglan() must
 * succeed before yaz() can send anything. Both hold their own shared pointer across waits, since
 * kopar() or another baglan() may replace baglanti_ meanwhile.
 */
#include "qt_bluetooth_kanali.h"

#include <QBluetoothAddress>
#include <QBluetoothLocalDevice>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "altyapi/koruma.h"
#include "altyapi/tamamlayici.h"
#include "bluetooth_baglantilari.h"
#include "kanallar/kanal_hatalari.h"

Q_DECLARE_METATYPE(lorbek::BluezNesneleri)

namespace lorbek {

namespace {

const QString kAygitArayuzu = QStringLiteral("org.bluez.Device1");

// Sistem veri yolunda BlueZ'e eşleşmiş cihazları sorar. BlueZ (ya da sistem veri yolu) yoksa
// cihaz da yoktur: boş liste. Başka bir D-Bus hatası PlatformHatasi'dır.
QCoro::Task<QList<BluetoothCihazi>> bluezEslesmis() {
    // Qt D-Bus must know both the inner and the outer map type before the nested reply can be
    // unpacked into BluezNesneleri.
    qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
    qDBusRegisterMetaType<BluezNesneleri>();
    QDBusConnection sistem = QDBusConnection::systemBus();
    if (!sistem.isConnected()) co_return QList<BluetoothCihazi>();
    const QDBusMessage istek = QDBusMessage::createMethodCall(
        QStringLiteral("org.bluez"), QStringLiteral("/"),
        QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("GetManagedObjects"));
    Tamamlayici<QDBusMessage> cevap;
    // The call is asynchronous with a 10 second timeout, so the event loop keeps running while
    // BlueZ answers.
    auto* izleyici = new QDBusPendingCallWatcher(sistem.asyncCall(istek, 10000));
    QObject::connect(izleyici, &QDBusPendingCallWatcher::finished, izleyici,
                     [cevap](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         koru("BlueZ yanıtı", [&] { cevap.tamamla(w->reply()); });
                     });
    auto bekleyis = cevap;
    const QDBusMessage yanit = co_await bekleyis;
    if (yanit.type() == QDBusMessage::ErrorMessage) {
        const QString ad = yanit.errorName();
        if (ad == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
            ad == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
            co_return QList<BluetoothCihazi>();
        }
        // Anything else, such as a timeout, is reported as an error, so it is not mistaken for
        // having no paired devices.
        throw PlatformHatasi(
            QStringLiteral("bluetooth"),
            QStringLiteral("Eşleşmiş Bluetooth cihazları okunamadı: ") + yanit.errorMessage());
    }
    BluezNesneleri nesneler;
    // A reply without arguments leaves the map empty and gives an empty list.
    if (!yanit.arguments().isEmpty()) {
        yanit.arguments().first().value<QDBusArgument>() >> nesneler;
    }
    co_return bluezEslesmisCihazlar(nesneler);
}

bool yerelAdaptorAcik() {
    // isValid() is false when there is no adapter, so a missing one counts as switched off.
    QBluetoothLocalDevice yerel;
    return yerel.isValid() && yerel.hostMode() != QBluetoothLocalDevice::HostPoweredOff;
}

}  // namespace

QList<BluetoothCihazi> bluezEslesmisCihazlar(const BluezNesneleri& nesneler) {
    QList<BluetoothCihazi> cihazlar;
    for (auto it = nesneler.cbegin(); it != nesneler.cend(); ++it) {
        const auto aygit = it.value().constFind(kAygitArayuzu);
        // A missing "Paired" property reads as false, so such a device is skipped like an unpaired
        // one.
        if (aygit == it.value().cend() || !aygit->value(QStringLiteral("Paired")).toBool())
            continue;
        const QString adres = aygit->value(QStringLiteral("Address")).toString();
        if (adres.isEmpty()) continue;
        // The alias wins and the name is the fallback; if both are empty, the device is still
        // listed with an empty name.
        QString ad = aygit->value(QStringLiteral("Alias")).toString();
        if (ad.isEmpty()) ad = aygit->value(QStringLiteral("Name")).toString();
        cihazlar.append({ad, adres});
    }
    return cihazlar;
}

BluetoothOrtami BluetoothOrtami::gercek() {
    return {&yerelAdaptorAcik, &bluezEslesmis,
            [](bool ble) { return ble ? bleBaglantisi() : rfcommBaglantisi(); }};
}

QtBluetoothKanali::QtBluetoothKanali(BluetoothOrtami ortam) : ortam_(std::move(ortam)) {}

QtBluetoothKanali::~QtBluetoothKanali() {
    if (baglanti_) baglanti_->kapat();
}

QCoro::Task<bool> QtBluetoothKanali::izin() {
    co_return true;
}

QCoro::Task<bool> QtBluetoothKanali::acikMi() {
    co_return ortam_.adaptorAcik();
}

QCoro::Task<bool> QtBluetoothKanali::baglan(QString adres) {
    // The old connection is closed before the address is checked, so even a failed call leaves the
    // channel disconnected.
    if (baglanti_) std::exchange(baglanti_, nullptr)->kapat();
    // An address that does not parse gives a null QBluetoothAddress, and nothing is tried.
    if (QBluetoothAddress(adres.trimmed()).isNull() || !ortam_.adaptorAcik()) co_return false;
    // Önce seri bağlantı noktası (çoğu fiş yazıcısı), olmazsa BLE.
    static constexpr bool kSira[] = {false, true};
    for (const bool ble : kSira) {
        std::shared_ptr<BluetoothBaglantisi> b = ortam_.baglantiKur(ble);
        if (!b) continue;
        // Stored before opening, so kopar() can reach the connection and cancel it while it is
        // still being opened.
        baglanti_ = b;
        auto acilis = b->ac(adres.trimmed());
        const bool acildi = co_await acilis;
        // In that case baglanti_ belongs to someone else, so it is neither closed nor reset here,
        // and BLE is not tried.
        if (baglanti_ != b) co_return false;  // beklerken kopar() ya da yeni baglan() geldi
        if (acildi) co_return true;
        // The failed attempt is closed before the next transport is started.
        b->kapat();
        baglanti_.reset();
    }
    co_return false;
}

QCoro::Task<bool> QtBluetoothKanali::yaz(QByteArray veri) {
    // The copy keeps the connection object alive if kopar() drops baglanti_ during the write.
    const auto b = baglanti_;
    if (!b) co_return false;
    auto yazma = b->yaz(veri);
    co_return co_await yazma;
}

QCoro::Task<> QtBluetoothKanali::kopar() {
    if (baglanti_) std::exchange(baglanti_, nullptr)->kapat();
    co_return;
}

QCoro::Task<QList<BluetoothCihazi>> QtBluetoothKanali::eslesmis() {
    auto liste = ortam_.eslesmis();
    co_return co_await liste;
}

}  // namespace lorbek
