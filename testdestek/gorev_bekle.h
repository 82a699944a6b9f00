#pragma once
// Testlerde bir QCoro görevini iç içe bir olay döngüsüyle sonuna dek bekler. QCoro::waitFor'dan
// farkı: görevin fırlattığı hata burada yeniden fırlatılır (waitFor o durumda hiç dönmez).
//
// Bekleme bir süre sınırıyla: takılan bir görev test koşucusunun bütün süresini yemesin, test
// çağrının yeriyle (dosya, satır, işlev) hemen düşsün. Sınır yalnız takılmayı yakalamak içindir,
// cömerttir; yavaş bir makinede (sanitizer yapısı) geçen bir görevi düşürmemelidir.
#include <qcoro/qcorotask.h>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

inline constexpr std::chrono::seconds kGorevBekleSiniri{120};

namespace gorev_bekle_ayrinti {

template <class T>
struct GorevBekleDurumu {
    QPointer<QEventLoop> dongu;
    bool bitti = false;
    std::exception_ptr hata;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> sonuc{};
};

// Görev ve durum çerçevede değerle tutulur: süre dolup bekleyen dönse de görev sonradan biterse
// yazdığı yer yaşar.
template <class T>
QCoro::Task<> gorevBekleSar(QCoro::Task<T> gorev, std::shared_ptr<GorevBekleDurumu<T>> d) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await gorev;
        } else {
            d->sonuc = co_await gorev;
        }
    } catch (...) {
        d->hata = std::current_exception();
    }
    d->bitti = true;
    if (d->dongu) d->dongu->quit();
}

}  // namespace gorev_bekle_ayrinti

// Çağrının yeri derleyicinin yerleşikleriyle: clang 14'te std::source_location yok.
template <class T>
T gorevBekleSinirli(QCoro::Task<T>&& gorev, std::chrono::milliseconds sinir,
                    const char* dosya = __builtin_FILE(), int satir = __builtin_LINE(),
                    const char* islev = __builtin_FUNCTION()) {
    using namespace gorev_bekle_ayrinti;
    QEventLoop dongu;
    auto d = std::make_shared<GorevBekleDurumu<T>>();
    d->dongu = &dongu;
    auto calisan = gorevBekleSar<T>(std::move(gorev), d);
    if (!d->bitti) {
        QTimer zamanlayici;
        zamanlayici.setSingleShot(true);
        QObject::connect(&zamanlayici, &QTimer::timeout, &dongu, &QEventLoop::quit);
        zamanlayici.start(sinir);
        dongu.exec();
    }
    d->dongu = nullptr;
    if (!d->bitti) {
        throw std::runtime_error(
            "gorevBekle: görev " +
            std::to_string(std::chrono::duration_cast<std::chrono::seconds>(sinir).count()) +
            " sn içinde bitmedi: " + dosya + ":" + std::to_string(satir) + " (" + islev + ")");
    }
    if (d->hata) std::rethrow_exception(d->hata);
    if constexpr (!std::is_void_v<T>) return std::move(*d->sonuc);
}

template <class T>
T gorevBekle(QCoro::Task<T>&& gorev, const char* dosya = __builtin_FILE(),
             int satir = __builtin_LINE(), const char* islev = __builtin_FUNCTION()) {
    return gorevBekleSinirli(std::move(gorev), kGorevBekleSiniri, dosya, satir, islev);
}
