/*
 * Runs a form's write task and turns an exception from starting or awaiting it into a report and
 * an ordinary rejection, so callers handle one result type.
 */
#include "ekranlar/ortak/korumali_yazma.h"

#include "altyapi/koruma.h"

namespace lorbek {

const QString kKayitYazilamadi = QStringLiteral("Kayıt yazılamadı; yeniden deneyin.");

QCoro::Task<YazmaSonucu> korumaliYaz(std::function<QCoro::Task<YazmaSonucu>()> yazma) {
    try {
        auto gorev = yazma();
        YazmaSonucu sonuc = co_await gorev;
        co_return sonuc;
    } catch (...) {
        korumaRaporu("kayıt yazma", std::current_exception());
    }
    co_return YazmaSonucu::red(kKayitYazilamadi);
}

}  // namespace lorbek
