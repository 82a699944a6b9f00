/*
 * Turns the outcome of a coroutine into values a test can assert on. One path runs a task to its
 * end and hands back an error of one chosen type. The other starts the task without waiting and
 * lets it fill a shared record, which the test polls while the event loop runs. The finished flag
 * is written last, so value and error are settled once it is true.
 */
#pragma once
// Ağ testlerinin ortak yardımcıları.

#include <exception>
#include <memory>
#include <optional>

#include "gorev_bekle.h"
#include "sahte_servis.h"

namespace lorbek::test {

// Görevi bitirir; H türünden hata verdiyse onu döner, hata vermediyse boş.
template <class H, class T>
std::optional<H> hataYakala(QCoro::Task<T>&& gorev) {
    try {
        // An error of another type is not caught here and reaches the test, so it cannot pass for
        // success.
        gorevBekle(std::move(gorev));
    } catch (const H& h) {
        return h;
    }
    return std::nullopt;
}

// Ateşle-unut başlatılan görevin izi: olay döngüsü işledikçe dolar.
template <class T>
struct Akis {
    std::optional<T> deger;
    std::exception_ptr hata;
    bool bitti = false;

    template <class H>
    std::optional<H> hataTuru() const {
        // Empty means no error or one of another type.
        if (!hata) return std::nullopt;
        try {
            std::rethrow_exception(hata);
        } catch (const H& h) {
            return h;
        } catch (...) {
        }
        return std::nullopt;
    }
    bool bekle() const {
        return SahteServis::bekle([this] { return bitti; });
    }
};

namespace ic {
template <class T>
QCoro::Task<> akit(QCoro::Task<T> gorev, std::shared_ptr<Akis<T>> a) {
    try {
        a->deger = co_await gorev;
    } catch (...) {
        a->hata = std::current_exception();
    }
    a->bitti = true;
}
inline QCoro::Task<> akitBos(QCoro::Task<> gorev, std::shared_ptr<Akis<bool>> a) {
    try {
        co_await gorev;
        a->deger = true;
    } catch (...) {
        a->hata = std::current_exception();
    }
    a->bitti = true;
}
}  // namespace ic

// Değersiz görev: bitince deger true.
inline std::shared_ptr<Akis<bool>> baslat(QCoro::Task<>&& gorev) {
    auto a = std::make_shared<Akis<bool>>();
    ic::akitBos(std::move(gorev), a);
    return a;
}

template <class T>
std::shared_ptr<Akis<T>> baslat(QCoro::Task<T>&& gorev) {
    auto a = std::make_shared<Akis<T>>();
    ic::akit<T>(std::move(gorev), a);
    return a;
}

}  // namespace lorbek::test
