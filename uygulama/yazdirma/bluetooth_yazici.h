#pragma once
// Bluetooth fiş yazıcısı: ESC/POS baytları Bluetooth eklentisinin kanalı üzerinden, eşleşmiş
// yazıcıya. Her belge için bağlanır ve her yolda bağlantıyı koparır.

#include <qcoro/qcorotask.h>
#include <QString>
#include <chrono>
#include <memory>

#include "kanallar/bluetooth_kanali.h"
#include "saat.h"
#include "yazdirma/yazici.h"
#include "yazdirma/yazici_ayari.h"

namespace lorbek {

// Fiş yazıcısı köprüsünün arayüzü, eklenti kanalının kendisidir.
using BluetoothKanal = BluetoothKanali;

// Gerçek kanal: durumsuz, tek örnek; her işlem eklenti kaydedicisindeki Bluetooth kanalına gider.
// Eklenti kayıtlı değilse her işlem EklentiYokHatasi verir.
class GercekBluetoothKanal : public BluetoothKanal {
  public:
    static std::shared_ptr<BluetoothKanal> ornek();

    QCoro::Task<bool> izin() override;
    QCoro::Task<bool> acikMi() override;
    QCoro::Task<bool> baglan(QString adres) override;
    QCoro::Task<bool> yaz(QByteArray veri) override;
    QCoro::Task<> kopar() override;
    QCoro::Task<QList<BluetoothCihazi>> eslesmis() override;
};

class BluetoothYazici : public Yazici {
  public:
    static constexpr std::chrono::milliseconds kSure{10000};

    BluetoothYazici(QString adres, KodSayfasi kodSayfasi, std::shared_ptr<BluetoothKanal> kanal,
                    Bekle bekle = gercekBekle);

    const QString& adres() const { return adres_; }

    QCoro::Task<> yazdir(FisBelgesi belge) override;

  private:
    QString adres_;
    KodSayfasi kodSayfasi_;
    std::shared_ptr<BluetoothKanal> kanal_;
    Bekle bekle_;
};

}  // namespace lorbek
