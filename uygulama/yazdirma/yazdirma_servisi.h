#pragma once
// Yazdırmanın tek girişi: saklanan bir satışın, aidat tahsilatının ya da kasa devrinin fişini
// ya da yazıcı deneme fişini yerel veritabanından kurar ve ayarlı yazıcıya gönderir. Her sonuç,
// hatalar da, Türkçe iletili bir YazdirmaSonucu'dur; hizmet çağırana hiç hata atmaz. Durumsuzdur;
// hiçbir şey yazmaz.

#include <qcoro/qcorotask.h>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "saat.h"
#include "yazdirma/bluetooth_yazici.h"
#include "yazdirma/yazici.h"
#include "yazdirma/yazici_ayari.h"

namespace lorbek {

class Veritabani;

// Ayara göre yazıcı: bluetooth kanal üzerinden, ag adresten, sistem PDF ile; yok için
// YazdirmaHatasi "Yazıcı seçilmedi.".
std::unique_ptr<Yazici> gercekYaziciKur(
    const YaziciAyari& ayar, std::shared_ptr<BluetoothKanal> kanal = GercekBluetoothKanal::ornek());

class YazdirmaServisi {
  public:
    using YaziciFabrikasi = std::function<std::unique_ptr<Yazici>(const YaziciAyari&)>;

    YazdirmaServisi(std::shared_ptr<Veritabani> vt, YaziciFabrikasi fabrika,
                    Saat saat = gercekSaat);

    // Saklanan olayın fişi; olay türü fişi seçer (aidat makbuzu, kasa devri, yoksa satış).
    // devreden: kasayı devreden kullanıcının görünen adı. Hizmet nesnesi yazdırma bitmeden yok
    // edilebilir.
    QCoro::Task<YazdirmaSonucu> yazdir(QString clientUuid,
                                       std::optional<QString> devreden = std::nullopt);
    QCoro::Task<YazdirmaSonucu> deneme();

    // Kayıtlı yazıcı türü "yok" değil mi; okunamayan ayar yazıcı yok sayılır.
    bool yaziciVar();
    // Meta tablosundan taze okunan ayar; okunamazsa varsayılan ayar.
    YaziciAyari ayar();

  private:
    using BelgeKurucu = std::function<FisBelgesi(Veritabani&)>;

    static QCoro::Task<YazdirmaSonucu> bas(std::shared_ptr<Veritabani> vt, YaziciFabrikasi fabrika,
                                           BelgeKurucu kurucu);

    std::shared_ptr<Veritabani> vt_;
    YaziciFabrikasi fabrika_;
    Saat saat_;
};

}  // namespace lorbek
