#pragma once
// Birkaç milisaniyeden uzun süren ya da engelleyen iş GUI iş parçacığında çalışmaz. Yalnız
// şunlar buraya gelir: şirket veritabanının açılıp anahtarlanması, bekleyen kayıtların sayılması,
// kullanıcı kasasının PIN türetmesi ve adres ailesine bağlı (curl) istek. İş havuzdaki bir iş
// parçacığında çalışır; sonucu ya da hatası olay döngüsünün iş parçacığına döner ve bekleyen
// orada sürdürülür.
//
// İş çağıranın nesnelerine dokunmaz: gereken her şeyi değer olarak yakalar, sonucunu değer olarak
// verir. Orada açılan bir bağlantı bir kez, açıldıktan sonra devredilir; bir bağlantı aynı anda
// tek iş parçacığından kullanılır.
//
//   auto acma = isParcacigindaCalistir([=] { return Veritabani::acEszamanli(anahtar, yol); });
//   std::unique_ptr<Veritabani> vt = co_await acma;

#include <qcoro/qcorotask.h>
#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "altyapi/tamamlayici.h"

namespace lorbek {

// Uygulamanın arka plan işlerinin havuzu. Qt'nin ortak havuzu (QThreadPool::globalInstance)
// değildir: Qt çizimi (dolgu, görüntü ölçekleme) orada parçalara bölüp GUI'de bekler; uzun
// veritabanı işleri ortak havuzu doldurunca bir düğmenin çizimi yüzlerce milisaniye sürerdi.
// Kullanıcının beklediği işler içindir (açma, PIN, ekranın okumaları).
QThreadPool& isHavuzu();

// Kimsenin beklemediği yığın hazırlığın havuzu (büyük yanıt gövdelerinin çözümü, anlık görüntü
// sayfasının yazılacak değerlere çevrilmesi): tek iş parçacığı, nice 10. Buradaki iş hiçbir
// veritabanı kilidi ve bağlantısı tutmaz: yazımlar yazma kuyruğundadır. Yalnız boşta çalışan
// (SCHED_IDLE) iş parçacıkları çekirdekler doluyken saniyelerce durup tuttukları iç kilitleri (Qt,
// bellek ayırıcı) bekletiyordu; birden çok nice 10 iş parçacığı ise iki çekirdekte uyanan GUI'yi
// 7-26 ms bekletiyordu.
QThreadPool& yiginHavuzu();

namespace ic {

// Havuzun iş parçacığı ilk işinde bir kez GUI'den düşük önceliğe (nice 10) geçer: çekirdekler
// doluyken arka plandaki iş GUI'nin turunu geciktirmez, yine de ilerler (aç kalmaz; bir okumanın
// kilidini tutarken de çalışır).
void arkaPlanOnceligi();

// Yığın havuzunun iş parçacığı ilk işinde bir kez arka plan önceliğine (nice 10) geçer.
void yiginOnceligi();

enum class Oncelik { olagan, arkaPlan, yigin };

// Süreç boyunca yaşayan bir havuz: uygulama nesnesi yok edilirken (havuzBeklemesiniKaydet)
// süren işleri beklenir, Qt'nin ortak havuzu gibi.
QThreadPool* kaliciHavuzKur(const QString& ad, int enCok);
// Uygulama nesnesi varsa, yok edilirken kalıcı havuzların beklenmesini bir kez kaydeder.
void havuzBeklemesiniKaydet();

template <class T>
struct IsSonucu {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> deger{};
    std::exception_ptr hata;
};

template <class T, class F>
void isiCalistir(F& is, IsSonucu<T>& s) {
    try {
        if constexpr (std::is_void_v<T>) {
            is();
        } else {
            s.deger.emplace(is());
        }
    } catch (...) {
        s.hata = std::current_exception();
    }
}

}  // namespace ic

namespace ic {

// `is` verilen havuzda, havuzun önceliğinde çalışır; sonucu ya da hatası bekleyene döner. Olay
// döngüsü yoksa (uygulama nesnesi kurulmamış) iş çağıranın iş parçacığında çalışır. Sonuç bekleyene
// kopyalanmadan taşınır; iş ve yakaladıkları iş parçacığında bırakılır: büyük bir sonuç ya da
// yakalama (anlık görüntünün bir sayfası) GUI iş parçacığında kopyalanıp silinmez.
template <class F>
auto havuzdaCalistir(QThreadPool& havuz, Oncelik oncelik, F is)
    -> QCoro::Task<std::invoke_result_t<F&>> {
    using T = std::invoke_result_t<F&>;
    auto paket = std::make_shared<IsSonucu<T>>();
    if (!QCoreApplication::instance()) {
        isiCalistir<T>(is, *paket);
    } else {
        Tamamlayici<> bitti;
        // İşin tek sahibi havuzun görevidir: çerçevede kopyası kalmaz.
        havuz.start([isim = std::make_shared<F>(std::move(is)), paket, bitti, oncelik] {
            if (oncelik == Oncelik::arkaPlan) arkaPlanOnceligi();
            if (oncelik == Oncelik::yigin) yiginOnceligi();
            isiCalistir<T>(*isim, *paket);
            // Bitiş olay döngüsünün iş parçacığında bildirilir; tamamlayıcı yalnız orada
            // kullanılır. Sonuç pakette kalır, bekleyen onu oradan alır.
            if (auto* dongu = QCoreApplication::instance()) {
                ic::sonrakiTurda(dongu, [bitti] { bitti.tamamla(); });
            }
        });
        co_await bitti;
    }
    if (paket->hata) std::rethrow_exception(paket->hata);
    if constexpr (!std::is_void_v<T>) co_return std::move(*paket->deger);
}

}  // namespace ic

// `is` iş havuzunda, GUI'den düşük öncelikte çalışır (havuzdaCalistir).
template <class F>
auto isParcacigindaCalistir(F is) -> QCoro::Task<std::invoke_result_t<F&>> {
    return ic::havuzdaCalistir(isHavuzu(), ic::Oncelik::arkaPlan, std::move(is));
}

// `is` yığın havuzunda (tek iş parçacığı, nice 10) çalışır. Kullanıcının beklemediği uzun hazırlık
// içindir, veritabanına dokunmaz.
template <class F>
auto yigindaCalistir(F is) -> QCoro::Task<std::invoke_result_t<F&>> {
    return ic::havuzdaCalistir(yiginHavuzu(), ic::Oncelik::yigin, std::move(is));
}

// Yığın havuzunda ayrılmış büyük bir nesneyi (çözülmüş bir sayfa, çevrilmiş değerleri) orada yok
// eder. Başka bir iş parçacığının free()'si o iş parçacığının bellek alanının kilidini alır; düşük
// öncelikli iş parçacığı kilidi tutarken kesilmişse yazma kuyruğu ya da GUI onu beklerdi.
template <class T>
void yigindaBirak(T nesne) {
    if (!QCoreApplication::instance()) return;  // olay döngüsü yok: burada yok edilir
    auto kutu = std::make_shared<T>(std::move(nesne));
    yiginHavuzu().start([kutu = std::move(kutu)]() mutable { kutu.reset(); });
}

}  // namespace lorbek
