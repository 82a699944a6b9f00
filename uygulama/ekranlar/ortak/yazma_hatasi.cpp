/*
 * Turns an exception thrown while a write is awaited into an ordinary refusal, so form code has
 * one failure path to handle; results that arrive normally pass through unchanged.
 */
#include "ekranlar/ortak/yazma_hatasi.h"

#include <exception>

#include "altyapi/koruma.h"

namespace lorbek {

QString kayitYazilamadi() {
    return QStringLiteral("Kayıt yazılamadı; yeniden deneyin.");
}

QCoro::Task<YazmaSonucu> yazmaSonucu(QCoro::Task<YazmaSonucu> yazma) {
    std::exception_ptr hata;
    try {
        auto is = std::move(yazma);
        co_return co_await is;
    } catch (...) {
        hata = std::current_exception();
    }
    korumaRaporu("kayıt yazma", hata);
    co_return YazmaSonucu::red(kayitYazilamadi());
}

}  // namespace lorbek
