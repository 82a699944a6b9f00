#pragma once

#include <QObject>

namespace lorbek {

enum class YasamDurumu {
    devam,         // önde ve etkin
    etkisiz,       // görünür ama odakta değil
    gizli,         // bütün pencereler simge durumunda ya da gizli
    duraklatildi,  // sistem uygulamayı askıya aldı
};

// Uygulamanın yaşam döngüsü: Qt'nin uygulama durumunu ve üst pencerelerin simge durumunu tek
// duruma çevirir. Testler ve platform katmanı bildir() ile durum verebilir.
class YasamDongusu : public QObject {
    Q_OBJECT
  public:
    static YasamDongusu& ortak();

    YasamDurumu durum() const { return durum_; }
    // Aynı durum yeniden gelirse sinyal yok.
    void bildir(YasamDurumu yeni);

  signals:
    void degisti(YasamDurumu yeni);

  private:
    YasamDongusu();
    void qtDurumunuOku();

    YasamDurumu durum_ = YasamDurumu::devam;
};

}  // namespace lorbek
