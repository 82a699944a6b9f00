#pragma once
// Testlerde bir QCoro görevini iç içe bir olay döngüsüyle sonuna dek bekler. QCoro::waitFor'dan
// farkı: görevin fırlattığı hata burada yeniden fırlatılır (waitFor o durumda hiç dönmez).
#include <qcoro/qcorotask.h>
#include <QEventLoop>
#include <exception>
#include <optional>
#include <type_traits>

template <class T>
T gorevBekle(QCoro::Task<T>&& gorev) {
    QEventLoop dongu;
    bool bitti = false;
    std::exception_ptr hata;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> sonuc{};
    auto sarici = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await gorev;
            } else {
                sonuc = co_await gorev;
            }
        } catch (...) {
            hata = std::current_exception();
        }
        bitti = true;
        dongu.quit();
    };
    auto calisan = sarici();
    if (!bitti) dongu.exec();
    if (hata) std::rethrow_exception(hata);
    if constexpr (!std::is_void_v<T>) return std::move(*sonuc);
}
