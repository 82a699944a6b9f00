/*
 * Prints a receipt over Bluetooth by turning it into ESC/POS bytes and passing them to a channel
 * that checks permission and power, connects, writes and disconnects. The real channel holds no
 * state and forwards each call to the registered plugin. The printer puts a time limit on
 * connecting and writing together, and shares a flag with that task so that a connection arriving
 * late is dropped.
 */
#include "yazdirma/bluetooth_yazici.h"

#include "altyapi/koruma.h"
#include "altyapi/sinirla.h"
#include "eklenti_kaydedici.h"
#include "kanallar/kanal_hatalari.h"
#include "yazdirma/fis_esc_pos.h"

namespace lorbek {

namespace {

std::shared_ptr<BluetoothKanali> eklenti() {
    return EklentiKaydedici::ortak().kanal<BluetoothKanali>();
}

// Süre dolduktan sonra gelen bağlantı yazmadan kapatılır: kullanıcıya başarısızlık bildirilmiş
// bir fiş sonradan basılmasın.
QCoro::Task<> baglanVeYaz(std::shared_ptr<BluetoothKanal> kanal, std::shared_ptr<bool> bitti,
                          QString adres, QByteArray veri) {
    auto baglanti = kanal->baglan(adres);
    const bool baglandi = co_await baglanti;
    if (*bitti) {
        // False means no connection was opened, so there is nothing to close.
        if (baglandi) {
            auto kopus = kanal->kopar();
            co_await kopus;
        }
        co_return;
    }
    if (!baglandi) throw YazdirmaHatasi(yaziciyaBaglanilamadi(adres));
    auto yazim = kanal->yaz(std::move(veri));
    if (!co_await yazim) throw YazdirmaHatasi(QStringLiteral("Yazıcıya yazılamadı."));
}

}  // namespace

std::shared_ptr<BluetoothKanal> GercekBluetoothKanal::ornek() {
    static const auto tek = std::make_shared<GercekBluetoothKanal>();
    return tek;
}

QCoro::Task<bool> GercekBluetoothKanal::izin() {
    // The plugin channel is looked up on each call, and k stays in the coroutine frame, which
    // keeps the channel alive until the awaited call ends.
    auto k = eklenti();
    auto g = k->izin();
    co_return co_await g;
}

QCoro::Task<bool> GercekBluetoothKanal::acikMi() {
    auto k = eklenti();
    auto g = k->acikMi();
    co_return co_await g;
}

QCoro::Task<bool> GercekBluetoothKanal::baglan(QString adres) {
    auto k = eklenti();
    auto g = k->baglan(std::move(adres));
    co_return co_await g;
}

QCoro::Task<bool> GercekBluetoothKanal::yaz(QByteArray veri) {
    auto k = eklenti();
    auto g = k->yaz(std::move(veri));
    co_return co_await g;
}

QCoro::Task<> GercekBluetoothKanal::kopar() {
    auto k = eklenti();
    auto g = k->kopar();
    co_await g;
}

QCoro::Task<QList<BluetoothCihazi>> GercekBluetoothKanal::eslesmis() {
    auto k = eklenti();
    auto g = k->eslesmis();
    co_return co_await g;
}

BluetoothYazici::BluetoothYazici(QString adres, KodSayfasi kodSayfasi,
                                 std::shared_ptr<BluetoothKanal> kanal, Bekle bekle)
    : adres_(std::move(adres)),
      kodSayfasi_(kodSayfasi),
      kanal_(std::move(kanal)),
      bekle_(std::move(bekle)) {}

QCoro::Task<> BluetoothYazici::yazdir(FisBelgesi belge) {
    const QByteArray veri = fisEscPos(belge, kodSayfasi_);
    // Members are copied into the coroutine frame before the first suspension; nothing after this
    // block reads the object again.
    const auto kanal = kanal_;
    const QString adres = adres_;
    const Bekle bekle = bekle_;
    auto bitti = std::make_shared<bool>(false);
    std::exception_ptr hata;
    try {
        auto izin = kanal->izin();
        if (!co_await izin) throw YazdirmaHatasi(QStringLiteral("Bluetooth izni yok."));
        auto acik = kanal->acikMi();
        if (!co_await acik)
            throw YazdirmaHatasi(QStringLiteral("Bluetooth kapalı. Açıp yeniden deneyin."));
        auto is = baglanVeYaz(kanal, bitti, adres, veri);
        // The limit starts here, so time the user spends on the permission prompt does not count.
        // With kSure at 10 s, a connect that ends at 12 s finds bitti already true and writes
        // nothing.
        auto sinirli = sinirla<void>(std::move(is), kSure, bekle);
        try {
            co_await sinirli;
        } catch (const ZamanAsimiHatasi&) {
            throw YazdirmaHatasi(yaziciyaBaglanilamadi(adres));
        }
    } catch (...) {
        // co_await is not allowed inside a catch block, so the error is kept until the disconnect
        // below has run.
        hata = std::current_exception();
    }
    *bitti = true;
    // Bağlantı hiçbir yolda açık kalmaz; koparmanın hatası yok sayılır.
    try {
        auto kopus = kanal->kopar();
        co_await kopus;
    } catch (const PlatformHatasi&) {
        // Zaten kopmuş bağlantı.
    } catch (...) {
        // Reported but not thrown: a failed disconnect must not turn a printed receipt into an
        // error or replace the one in hata.
        korumaRaporu("Bluetooth bağlantısını kapatma", std::current_exception());
    }
    if (hata) std::rethrow_exception(hata);
}

}  // namespace lorbek
