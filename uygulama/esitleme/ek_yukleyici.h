#pragma once
// Ek deposunda bekleyen dosyaları hizmete tek tek çok parçalı istekle yükler; her biri için
// yüklendi ya da reddedildi bilgisini saklar.

#include <qcoro/qcorotask.h>
#include <QString>
#include <functional>
#include <memory>

#include "ag/api_hatasi.h"
#include "ag/api_istemcisi.h"
#include "saat.h"

namespace lorbek {

class EkDeposu;
class Veritabani;

class EkYukleyici {
  public:
    // Kimlik hatası (401) işleyicisi: göndericinin kimlikHatasiniIsle'si.
    using KimlikHatasi = std::function<QCoro::Task<>(ApiHatasi)>;

    EkYukleyici(ApiIstemcisi api, std::shared_ptr<Veritabani> vt, std::shared_ptr<EkDeposu> depo,
                KimlikHatasi kimlikHatasi, Saat saat = gercekSaat);

    // Bekleyenleri en eskiden başlayarak yükler; bu turda yüklenenlerin sayısını verir. Ağ, süre,
    // hız sınırı ve sunucu hatası turu durdurur; hizmetin reddettiği ek bir daha denenmez.
    QCoro::Task<int> yukle() const;
    // `ek` tablosunda (yüklenmiş ya da reddedilmiş de olsa) satır var mı.
    bool isVar() const;

    // Saklanan yolun taban adından uzantı: en az üç parçada sondan ikincisi, yoksa "jpg".
    static QString uzanti(const QString& yol);

  private:
    ApiIstemcisi api_;
    std::shared_ptr<Veritabani> vt_;
    std::shared_ptr<EkDeposu> depo_;
    KimlikHatasi kimlikHatasi_;
    Saat saat_;
};

}  // namespace lorbek
