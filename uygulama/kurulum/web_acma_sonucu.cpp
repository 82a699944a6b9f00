/*
 * Opens an address through the platform's URL channel and turns every failure into false; a
 * platform error or missing plugin passes quietly, while anything else is reported first.
 */
#include "kurulum/web_acma_sonucu.h"

#include "altyapi/koruma.h"
#include "eklenti_kaydedici.h"
#include "kanallar/kanal_hatalari.h"
#include "kanallar/url_acici_kanali.h"

namespace lorbek {

QCoro::Task<bool> gercekUrlAc(QUrl adres) {
    try {
        auto kanal = EklentiKaydedici::ortak().kanal<UrlAciciKanali>();
        // Fully encoded text is sent, so a space travels as %20.
        auto gorev = kanal->ac(adres.toString(QUrl::FullyEncoded));
        co_return co_await gorev;
    } catch (const PlatformHatasi&) {
        co_return false;  // tarayıcı açılamadı
    } catch (const EklentiYokHatasi&) {
        co_return false;
    } catch (...) {
        korumaRaporu("adres açma", std::current_exception());
        co_return false;
    }
}

}  // namespace lorbek
