/*
 * Obtains a single-use login address for the web panel and reports the login's id over IPv4 and
 * IPv6. tekKullanimlikGiris runs the steps in order: request the address, check it against the
 * panel, then send the notices if the reply carried an id. Failing to get the address gives an
 * empty result, while a failed notice still returns the address.
 */
#include "ag/web_gecisi.h"

#include <QRegularExpression>

#include "ag/ag_hatasi.h"
#include "ag/api_hatasi.h"
#include "altyapi/koruma.h"
#include "altyapi/sinirla.h"
#include "altyapi/tamamlayici.h"
#include "guvenli_adres.h"
#include "json_alanlari.h"

namespace lorbek {

using namespace std::chrono_literals;

namespace {

std::optional<QUrl> girisAdresi(const SiraliJson& govde, const QUrl& panel) {
    const auto metin = metinDegeri(govde, "url");
    if (!metin) return std::nullopt;
    const QUrl u(*metin, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty()) return std::nullopt;
    if (u.scheme() != panel.scheme() || u.host() != panel.host()) return std::nullopt;
    // An omitted port is replaced by the scheme's default before comparing, so writing the default
    // port out does not cause a mismatch.
    if (u.port(varsayilanKapi(u.scheme())) != panel.port(varsayilanKapi(panel.scheme())))
        return std::nullopt;
    static const QRegularExpression yol(QStringLiteral("^/web-giris/[a-f0-9]{64}$"));
    if (!yol.match(u.path(QUrl::FullyEncoded)).hasMatch()) return std::nullopt;
    if (u.hasQuery() || u.hasFragment() || !u.userInfo().isEmpty()) return std::nullopt;
    return u;
}

std::optional<qint64> belirtecKimligi(const SiraliJson& govde) {
    const auto n = tamsayiDegeri(govde, "token_id");
    // Zero and negative ids count as absent, which makes tekKullanimlikGiris skip the notice
    // instead of failing the login.
    return n && *n > 0 ? std::optional<qint64>(*n) : std::nullopt;
}

// Has to complete bitti on every path, because webGirisAgBildir waits on that and not on the
// returned task; an exception that escaped the catches would leave it waiting. Parameters are
// taken by value since the coroutine outlives the call that starts it.
QCoro::Task<> tekBildirim(ApiIstemcisi api, qint64 id, AdresAilesi aile, AileyeBagliKur kur,
                          Tamamlayici<> bitti) {
    std::shared_ptr<HttpIstemcisi> http;
    try {
        http = kur(aile, 2500ms);
        const ApiIstemcisi kopya = api.kopya(http);
        SiraliJson govde = SiraliJson::object();
        govde["id"] = id;
        auto istek = kopya.post(QStringLiteral("/web-giris/ag"), govde);
        co_await istek;
    } catch (const AgHatasi&) {
        // Bu aile yoksa ya da ulaşılamıyorsa öteki ailenin bildirimi yeter.
    } catch (const ApiHatasi&) {
    } catch (...) {
        korumaRaporu("web girişi ağ bildirimi", std::current_exception());
    }
    if (http) http->kapat();
    bitti.tamamla();
}

}  // namespace

QCoro::Task<WebGecisi> webGirisAdresi(ApiIstemcisi api, QUrl panel, qint64 firmaId, QString yol) {
    SiraliJson govde = SiraliJson::object();
    govde["company_id"] = firmaId;
    govde["path"] = utf8(yol);
    auto istek = api.post(QStringLiteral("/web-giris"), govde);
    const ApiYaniti yanit = co_await istek;
    const auto adres = girisAdresi(yanit.govde, panel);
    if (!adres) throw ApiHatasi::gecersizYanit(0);
    co_return WebGecisi{*adres, belirtecKimligi(yanit.govde)};
}

QCoro::Task<> webGirisAgBildir(ApiIstemcisi api, qint64 belirtecId, AileyeBagliKur kur) {
    Tamamlayici<> dort, alti;
    // Both are started before either is waited for, so the total wait is that of the slower one,
    // not the sum.
    tekBildirim(api, belirtecId, AdresAilesi::ipv4, kur, dort);
    tekBildirim(api, belirtecId, AdresAilesi::ipv6, kur, alti);
    co_await dort;
    co_await alti;
}

QCoro::Task<std::optional<QUrl>> tekKullanimlikGiris(ApiIstemcisi api, QUrl panel, qint64 firmaId,
                                                     QString yol, Bekle bekle) {
    std::optional<WebGecisi> gecis;
    try {
        auto istek =
            sinirla<WebGecisi>(webGirisAdresi(api, panel, firmaId, yol), kWebGirisSuresi, bekle);
        gecis = co_await istek;
    } catch (const AgHatasi&) {
        // Tek kullanımlık giriş alınamadı: panel girişsiz açılır.
        co_return std::nullopt;
    } catch (const ApiHatasi&) {
        co_return std::nullopt;
    } catch (const ZamanAsimiHatasi&) {
        co_return std::nullopt;
    } catch (...) {
        korumaRaporu("tek kullanımlık web girişi", std::current_exception());
        co_return std::nullopt;
    }
    if (gecis->belirtecId) {
        auto bildirim =
            sessizceBekle(webGirisAgBildir(api, *gecis->belirtecId), kWebGirisAgSuresi, bekle);
        // The address is held back until this ends: at worst 8 s for the request plus 3 s for the
        // notices, 11 s in all. The 3 s cap leaves room for the 2.5 s given to each connection.
        co_await bildirim;
    }
    co_return gecis->adres;
}

}  // namespace lorbek
