#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

namespace lorbek {

enum class BiyometriTuru { parmakIzi, yuz, iris, guclu, zayif };

struct DogrulamaSecenekleri {
    bool yalnizBiyometri = false;
    // Platformun kendi hata pencereleri gösterilsin mi.
    bool hataPencereleri = true;
    // Uygulama arka plana geçip dönünce istek sürsün mü.
    bool kalici = false;
    bool hassasIslem = true;
};

// Kullanıcı doğrulama (parmak izi, yüz tanıma) eklentisinin kanalı. Hatalar PlatformHatasi olarak
// gelir.
class KullaniciDogrulamaKanali {
  public:
    static constexpr const char* kAd = "lorbek/kullanici_dogrulama";

    virtual ~KullaniciDogrulamaKanali() = default;
    virtual QCoro::Task<bool> cihazDestekliyor() = 0;
    // Cihazda kayıtlı biyometri türleri.
    virtual QCoro::Task<QList<BiyometriTuru>> kayitliTurler() = 0;
    // Nedeni göstererek kullanıcıdan doğrulama ister; doğrulandıysa true.
    virtual QCoro::Task<bool> dogrula(QString neden, DogrulamaSecenekleri secenekler) = 0;
};

}  // namespace lorbek
