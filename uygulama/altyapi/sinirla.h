#pragma once

#include <qcoro/qcorotask.h>
#include <chrono>

#include "altyapi/tamamlayici.h"
#include "hatalar.h"
#include "saat.h"

namespace lorbek {

// Süre sınırı aşıldı.
class ZamanAsimiHatasi : public Hata {
  public:
    ZamanAsimiHatasi() : Hata(QStringLiteral("İşlem zaman aşımına uğradı.")) {}
};

namespace ic {

template <class T>
QCoro::Task<> isiBagla(QCoro::Task<T> is, Tamamlayici<T> t) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await is;
            t.tamamla();
        } else {
            t.tamamla(co_await is);
        }
    } catch (...) {
        t.hataIle(std::current_exception());
    }
}

template <class T>
QCoro::Task<> sureyiBagla(Bekle bekle, std::chrono::milliseconds sure, Tamamlayici<T> t) {
    auto bekleme = bekle(sure);  // g++ 12: co_await ifadesinde geçici nesne bırakma
    co_await bekleme;
    t.hataIle(std::make_exception_ptr(ZamanAsimiHatasi()));
}

}  // namespace ic

// İşi en çok `sure` kadar bekler; aşılırsa ZamanAsimiHatasi. Bırakılan iş sürer, geç gelen
// sonucu yok sayılır.
template <class T>
QCoro::Task<T> sinirla(QCoro::Task<T> is, std::chrono::milliseconds sure,
                       Bekle bekle = gercekBekle) {
    Tamamlayici<T> t;
    ic::isiBagla<T>(std::move(is), t);
    if (!t.tamamlandi()) ic::sureyiBagla<T>(std::move(bekle), sure, t);
    co_return co_await t;
}

// Kapanışta olduğu gibi: en çok `sure` kadar bekler, aşılırsa ya da iş hata verirse sessizce
// devam eder. İş zamanında bittiyse true.
inline QCoro::Task<bool> sessizceBekle(QCoro::Task<> is, std::chrono::milliseconds sure,
                                       Bekle bekle = gercekBekle) {
    try {
        auto sinirli = sinirla<void>(std::move(is), sure, std::move(bekle));
        co_await sinirli;
        co_return true;
    } catch (...) {
        co_return false;
    }
}

}  // namespace lorbek
