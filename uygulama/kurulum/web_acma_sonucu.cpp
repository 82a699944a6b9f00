#include "kurulum/web_acma_sonucu.h"

#include "eklenti_kaydedici.h"
#include "kanallar/url_acici_kanali.h"

namespace lorbek {

QCoro::Task<bool> gercekUrlAc(QUrl adres) {
    try {
        auto kanal = EklentiKaydedici::ortak().kanal<UrlAciciKanali>();
        auto gorev = kanal->ac(adres.toString(QUrl::FullyEncoded));
        co_return co_await gorev;
    } catch (...) {
        co_return false;
    }
}

}  // namespace lorbek
