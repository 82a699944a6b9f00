#pragma once
// Yazma kuyruğu: veritabanlarının tek yazarı. Bütün yazımlar (GUI'nin satışları ve ayarları,
// anlık görüntünün sayfaları, ad indeksinin adımları, göndericinin sonuçları ve temizliği, saat
// farkı, profil bağlama, silme kararı) tek bir iş parçacığında, geldikleri sırayla, olağan
// öncelikte çalışır; her iş kısadır (bir sayfa, bir dilim). GUI beklemez, sonucu bekleyen eşyordam
// olay döngüsünde sürer. İki yazım arka arkaya istenirse sırası değişmez (satış numaraları
// istendikleri sırayla verilir).
//
// İş, isParcacigindaCalistir'daki gibi gereken her şeyi değer olarak yakalar; sonucu ya da hatası
// bekleyene döner.

#include <qcoro/qcorotask.h>
#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>
#include <memory>
#include <type_traits>

#include "altyapi/is_parcacigi.h"
#include "altyapi/tamamlayici.h"

namespace lorbek {

// Kuyruğun tek iş parçacıklı havuzu (bütün veritabanları için bir tane).
QThreadPool& yazmaKuyrugu();

// `is` yazma kuyruğunda çalışır; olay döngüsü yoksa çağıranın iş parçacığında.
template <class F>
auto yazmaKuyrugundaCalistir(F is) -> QCoro::Task<std::invoke_result_t<F&>> {
    // GUI'nin beklediği yazımlar: normal öncelikte.
    return ic::havuzdaCalistir(yazmaKuyrugu(), ic::Oncelik::olagan, std::move(is));
}

}  // namespace lorbek
