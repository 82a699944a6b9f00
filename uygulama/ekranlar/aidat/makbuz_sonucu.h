#pragma once
// Aidat tahsilatı saklanınca formun yerinde gösterilen sonuç: geçici numara, ödeyen, tutar,
// makbuzun yazdırılması (otomatik yazdırma açıksa hemen) ve "Yeni tahsilat".

#include <QString>
#include <functional>
#include <optional>

#include "ekranlar/ortak/sonuc_gorunumu.h"
#include "yazdirma/yazdirma_servisi.h"

namespace lorbek {

class MakbuzSonucu : public SonucGorunumu {
    Q_OBJECT
  public:
    // yazdirma: açık şirket veritabanı üzerinde yeni bir yazdırma hizmeti (görünüm sahiplenir).
    MakbuzSonucu(std::optional<QString> geciciNo, QString clientUuid, QString tutar,
                 std::optional<QString> odeyen, YazdirmaServisi yazdirma,
                 std::function<void()> yeniTahsilat, QWidget* ust = nullptr);

    // Yazıcı ayarında yazıcı türü "yok" değil (o anda okunur).
    bool yazdirilabilir() const { return SonucGorunumu::yazdirilabilir(); }

  private:
    static Ayar ayar(std::optional<QString> geciciNo, QString clientUuid, QString tutar,
                     std::optional<QString> odeyen, YazdirmaServisi yazdirma,
                     std::function<void()> yeniTahsilat);
};

}  // namespace lorbek
