#pragma once
// Sakin ekranlarının yüklemeleri tek yoldan geçer: istek oturumdan yapılır (oturum gittiyse
// "Oturum yok." durum hatasıyla biter), sonuç ekranIcin ile yalnız ekran hâlâ takılıysa uygulanır,
// hata da öyle. Her ekran yalnız kendi uygulamasını ve hata hâlini yazar.
//
//   auto yukleme = sakinYukle(ekran_, oturum_,
//       [firma = firma_](SakinOturumu& o) { return o.belgeler(firma); },
//       [this](std::optional<QList<SakinBelge>> cevap) { ... },   // ekran takılıyken
//       [this](std::exception_ptr) { ... });                      // hata, ekran takılıyken
//   co_await yukleme;

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "ag/ag_hatasi.h"
#include "ag/api_hatasi.h"
#include "altyapi/koruma.h"
#include "arayuz/ekran.h"
#include "hatalar.h"
#include "sakin/sakin_oturumu.h"

namespace lorbek {

namespace sakin_istegi {

// Oturumdan isteği yapar; oturum yoksa durum hatası.
template <class T, class Istek>
QCoro::Task<T> oturumdan(QPointer<SakinOturumu> oturum, Istek istek) {
    if (!oturum) throw DurumHatasi(QStringLiteral("Oturum yok."));
    auto is = istek(*oturum);
    co_return co_await is;
}

// Ağın, hizmetin ve kapanmış oturumun hataları ekranın kendi hâlidir; başka bir hata
// (bozuk yanıtı okuyamayan kod gibi) ekran hata hâline geçerken raporlanır da.
inline void beklenmeyeniRaporla(std::exception_ptr hata) noexcept {
    try {
        if (hata) std::rethrow_exception(hata);
    } catch (const AgHatasi&) {
    } catch (const ApiHatasi&) {
    } catch (const DurumHatasi&) {
    } catch (...) {
        korumaRaporu("sakin yüklemesi", std::current_exception());
    }
}

// İsteğin sonuç türü: QCoro::Task<T> içindeki T.
template <class Gorev>
struct GorevSonucu;
template <class T>
struct GorevSonucu<QCoro::Task<T>> {
    using Tur = T;
};

}  // namespace sakin_istegi

template <class Istek, class Sonra>
QCoro::Task<> sakinYukle(QWidget* ekran, QPointer<SakinOturumu> oturum, Istek istek, Sonra sonra,
                         std::function<void(std::exception_ptr)> hata) {
    using T = typename sakin_istegi::GorevSonucu<std::invoke_result_t<Istek, SakinOturumu&>>::Tur;
    auto yukleme = ekranIcin(ekran, sakin_istegi::oturumdan<T>(oturum, std::move(istek)),
                             std::move(sonra), [hata = std::move(hata)](std::exception_ptr e) {
                                 sakin_istegi::beklenmeyeniRaporla(e);
                                 hata(e);
                             });
    co_await yukleme;
}

}  // namespace lorbek
