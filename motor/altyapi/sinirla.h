#pragma once

#include <qcoro/qcorotask.h>
#include <chrono>
#include <memory>

#include "altyapi/tamamlayici.h"
#include "altyapi/zamanlayici.h"
#include "hatalar.h"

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

// Durdurulamayan beklemeyi zamanlayıcı gibi kullanır: durdurulunca beklemenin sonu bir şey yapmaz.
class BeklemeZamanlayicisi : public Zamanlayici {
  public:
    BeklemeZamanlayicisi(const Bekle& bekle, std::chrono::milliseconds sure,
                         std::function<void()> is)
        : canli_(std::make_shared<bool>(true)) {
        calis(bekle(sure), canli_, std::move(is));
    }
    ~BeklemeZamanlayicisi() override { *canli_ = false; }
    void durdur() override { *canli_ = false; }

  private:
    static QCoro::Task<> calis(QCoro::Task<> bekleme, std::shared_ptr<bool> canli,
                               std::function<void()> is) {
        co_await bekleme;
        if (*canli) is();
    }
    std::shared_ptr<bool> canli_;
};

}  // namespace ic

// İşi en çok `sure` kadar bekler; aşılırsa ZamanAsimiHatasi. Bırakılan iş sürer, geç gelen
// sonucu yok sayılır. İş önce biterse zamanlayıcı hemen durdurulur.
template <class T>
QCoro::Task<T> sinirla(QCoro::Task<T> is, std::chrono::milliseconds sure,
                       ZamanlayiciKur zamanlayici = gercekZamanlayici) {
    Tamamlayici<T> t;
    ic::isiBagla<T>(std::move(is), t);
    std::unique_ptr<Zamanlayici> sayac;
    if (!t.tamamlandi()) {
        sayac = zamanlayici(sure, [t] { t.hataIle(std::make_exception_ptr(ZamanAsimiHatasi())); });
    }
    // Kim bitirirse bitirsin (iş ya da süre) zamanlayıcı bu çerçeveyle birlikte gider.
    co_return co_await t;
}

// Durdurulamayan bekleme ile: süre dolmadan biten işte bekleme kendi süresini doldurur ama
// hiçbir şey tutmaz ve yapmaz. Durdurulabilmesi için ZamanlayiciKur verilmeli.
template <class T>
QCoro::Task<T> sinirla(QCoro::Task<T> is, std::chrono::milliseconds sure, Bekle bekle) {
    ZamanlayiciKur kur = [bekle = std::move(bekle)](std::chrono::milliseconds aralik,
                                                    std::function<void()> is) {
        return std::make_unique<ic::BeklemeZamanlayicisi>(bekle, aralik, std::move(is));
    };
    auto sinirli = sinirla<T>(std::move(is), sure, std::move(kur));
    co_return co_await sinirli;
}

// Kapanışta olduğu gibi: en çok `sure` kadar bekler; süre aşılırsa sessizce devam eder. İş
// zamanında bittiyse true. İşin kendi hatası çağırana gider: hatası başkasına ait bir işi
// beklemek için `Tamamlayici::bitmesiniBekle` verilir.
inline QCoro::Task<bool> sessizceBekle(QCoro::Task<> is, std::chrono::milliseconds sure,
                                       ZamanlayiciKur zamanlayici = gercekZamanlayici) {
    try {
        auto sinirli = sinirla<void>(std::move(is), sure, std::move(zamanlayici));
        co_await sinirli;
        co_return true;
    } catch (const ZamanAsimiHatasi&) {
        co_return false;
    }
}

inline QCoro::Task<bool> sessizceBekle(QCoro::Task<> is, std::chrono::milliseconds sure,
                                       Bekle bekle) {
    try {
        auto sinirli = sinirla<void>(std::move(is), sure, std::move(bekle));
        co_await sinirli;
        co_return true;
    } catch (const ZamanAsimiHatasi&) {
        co_return false;
    }
}

}  // namespace lorbek
