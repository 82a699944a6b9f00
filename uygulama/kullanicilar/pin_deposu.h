#pragma once
// Tek kullanıcılı cihazın PIN'i (4-6 rakam): tuzlu PBKDF2 özeti, deneme sayacı ve biyometri
// bayrağı güvenli depoda. Kilit çizelgesi kullanıcı kasalarıyla ortaktır.

#include <qcoro/qcorotask.h>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "kripto.h"
#include "saat.h"
#include "veri/anahtar_deposu.h"

namespace lorbek {

class KullaniciKasasi;
struct KasaKaydi;

struct PinSonucu {
    bool dogru = false;
    std::optional<std::chrono::microseconds> bekle;
};

class PinDeposu {
  public:
    static constexpr int kTur = 100000;

    // `tur` yeni PIN'lerin PBKDF2 tur sayısıdır; sistem her zaman kTur verir.
    explicit PinDeposu(AnahtarDeposu depo, Saat saat = gercekSaat, int tur = kTur);

    // "pin" anahtarında herhangi bir değer var mı.
    QCoro::Task<bool> kurulu() const;
    // Dört ile altı ASCII rakam.
    static bool gecerliMi(const QString& pin);
    // PIN'i kurar ya da değiştirir; süren kilit de kalkar.
    QCoro::Task<> kur(QString pin) const;
    QCoro::Task<PinSonucu> dogrula(QString pin) const;
    QCoro::Task<std::optional<std::chrono::microseconds>> kilitKalan() const;
    // "pin" ve "pin_sayac" silinir; biyometri bayrağı kalır.
    QCoro::Task<> sifirla() const;
    QCoro::Task<bool> biyometriAcik() const;
    QCoro::Task<> biyometriAyarla(bool acik) const;
    // Paylaşımlı cihazın ilk kullanıcısının kasası kurulur, sonra bu depodaki PIN anahtarları
    // silinir.
    QCoro::Task<> paylasimliyaGec(std::shared_ptr<KullaniciKasasi> kasalar, KasaKaydi kayit,
                                  QString pin, Ed25519AnahtarCifti imzaAnahtari,
                                  QString belirtec) const;

    // n. art arda yanlış denemeden sonraki kilit: 5'ten önce yok, 30 sn'den başlayıp her
    // denemede ikiye katlanır, en çok 900 sn.
    static std::chrono::seconds bekleme(qint64 n);

    // Türetme her başladığında, türetmenin iş parçacığında çağrılır (sınamalar için; boş olabilir).
    static void turetmeGozlemcisiKur(std::function<void()> gozlemci);

  private:
    AnahtarDeposu depo_;
    Saat saat_;
    int tur_;
};

}  // namespace lorbek
