#pragma once
// Yazıcı arayüzü ve yazdırmanın ortak sonuç ve hata türleri.

#include <qcoro/qcorotask.h>
#include <QString>
#include <optional>
#include <utility>

#include "belge/fis_belgesi.h"
#include "hatalar.h"

namespace lorbek {

// Bir yazdırma denemesinin sonucu: başarıda ileti yok, başarısızlıkta noktayla biten Türkçe cümle.
struct YazdirmaSonucu {
    bool basarili = false;
    std::optional<QString> mesaj;

    static YazdirmaSonucu tamam() { return {true, std::nullopt}; }
    static YazdirmaSonucu hata(QString mesaj) { return {false, std::move(mesaj)}; }

    bool operator==(const YazdirmaSonucu&) const = default;
};

// Yazıcının kullanıcıya kendi iletisiyle bildirdiği hata; yazdırma hizmeti iletiyi aynen verir.
class YazdirmaHatasi : public Hata {
  public:
    using Hata::Hata;
};

// Ağ ve Bluetooth yazıcılarının ortak iletisi: "Yazıcıya bağlanılamadı (<adres>).".
inline QString yaziciyaBaglanilamadi(const QString& adres) {
    return QStringLiteral("Yazıcıya bağlanılamadı (") + adres + QStringLiteral(").");
}

// Yazıcıya giden soket bağlantısının hatası (bağlantı reddi, ulaşılamayan makine, kopan bağlantı).
class SoketHatasi : public Hata {
  public:
    // kod: QAbstractSocket::SocketError değeri.
    SoketHatasi(int kod, QString mesaj) : Hata(std::move(mesaj)), kod_(kod) {}
    int kod() const noexcept { return kod_; }

  private:
    int kod_;
};

// Belgeyi kâğıda taşıyan yazıcı. Nesne tek yazdırma için yaşar.
class Yazici {
  public:
    virtual ~Yazici() = default;
    // Belge teslim edilince biter; hata YazdirmaHatasi ya da yazıcının kaçırdığı soket hatası ya
    // da zaman aşımıdır.
    virtual QCoro::Task<> yazdir(FisBelgesi belge) = 0;
};

}  // namespace lorbek
