/*
 * Builds the web panel address of a company and opens it, signed in when possible. kurulumdanWebAc
 * gathers the address, slug, company id and connection state from the root and hands them to
 * webPaneliniAc. That function tries a single-use login address first and falls back to the plain
 * one from panelAdresi when none is obtained. Opener failures are turned into a result value
 * instead of reaching the caller.
 */
#include "kurulum/web_paneli.h"

#include "ag/baglanti_izleyici.h"
#include "ag/web_gecisi.h"
#include "altyapi/koruma.h"
#include "guvenli_adres.h"
#include "kanallar/kanal_hatalari.h"
#include "kesinti/kesinti_servisi.h"
#include "kurulum/kesinti_kurulumu.h"
#include "veri/veritabani.h"

namespace lorbek {

namespace {

// The opener is taken by value so that the function object lives in this coroutine's frame until
// its task ends. An empty opener throws std::bad_function_call inside the try and so counts as not
// opened.
QCoro::Task<bool> paneliAcmayiDene(UrlAcici acici, QUrl adres) {
    try {
        auto acma = acici(std::move(adres));
        co_return co_await acma;
    } catch (const PlatformHatasi&) {
        co_return false;  // açıcı adresi açamadı
    } catch (const EklentiYokHatasi&) {
        co_return false;
    } catch (...) {
        korumaRaporu("adres açma", std::current_exception());
        co_return false;
    }
}

// "//a/b" gives "a/b", and "///" gives an empty string.
QString bastakiEgikleriAt(QString yol) {
    qsizetype i = 0;
    while (i < yol.size() && yol.at(i) == u'/') ++i;
    return yol.mid(i);
}

std::optional<QString> kurulumunAboneAdresi(const KesintiKurulumu& kurulum) {
    const auto vt = kurulum.firmaVeritabani();
    if (!vt) return std::nullopt;
    try {
        return vt->meta(QStringLiteral("abone_adresi"));
    } catch (const DurumHatasi&) {
        // Kapanmış veritabanı: adres bilinmiyor sayılır.
        return std::nullopt;
    }
}

}  // namespace

std::optional<QUrl> panelAdresi(const QString& aboneAdresi, const std::optional<QString>& slug,
                                const QString& yol) {
    QString adres = aboneAdresi.trimmed();
    while (adres.endsWith(u'/')) adres.chop(1);
    QUrl url(adres);
    if (!url.isValid() || url.host().isEmpty() || !guvenliAdres(url)) return std::nullopt;
    if (!slug || slug->isEmpty()) {
        url.setPath(QStringLiteral("/app"));
        return url;
    }
    QString panel = QStringLiteral("/app/") + *slug;
    const QString kalan = bastakiEgikleriAt(yol);
    if (!kalan.isEmpty()) panel += u'/' + kalan;
    url.setPath(panel);
    return url;
}

std::optional<QString> etkinFirmaSlug(const KesintiKurulumu& kurulum) {
    const auto id = kurulum.etkinFirmaId();
    if (!id) return std::nullopt;
    for (const FirmaOzeti& f : kurulum.firmalar()) {
        if (f.id == *id) return f.slug;
    }
    return std::nullopt;
}

QCoro::Task<WebAcmaSonucu> webPaneliniAc(std::optional<QString> aboneAdresi,
                                         std::optional<ApiIstemcisi> api, bool cevrimici,
                                         std::optional<qint64> firmaId, std::optional<QString> slug,
                                         UrlAcici acici, QString yol, Bekle bekle) {
    const auto panel = panelAdresi(aboneAdresi.value_or(QString()), slug, yol);
    if (!panel) co_return WebAcmaSonucu::acilamadi;
    // The login request needs all of these; if one is missing, the plain address is opened without
    // contacting the server for a login.
    if (api && cevrimici && firmaId && slug && !slug->isEmpty()) {
        // The path is sent without its leading slash, so "/app/abc" becomes "app/abc".
        auto istek =
            tekKullanimlikGiris(*api, *panel, *firmaId, bastakiEgikleriAt(panel->path()), bekle);
        const auto gecis = co_await istek;
        if (gecis) {
            auto acma = paneliAcmayiDene(acici, *gecis);
            const bool acildi = co_await acma;
            co_return acildi ? WebAcmaSonucu::girisli : WebAcmaSonucu::acilamadi;
        }
    }
    // Reached also when the login request came back empty, so a failed request still leaves the
    // user with a page.
    auto acma = paneliAcmayiDene(acici, *panel);
    const bool acildi = co_await acma;
    co_return acildi ? WebAcmaSonucu::girisGerekebilir : WebAcmaSonucu::acilamadi;
}

QCoro::Task<WebAcmaSonucu> kurulumdanWebAc(std::shared_ptr<KesintiKurulumu> kurulum, UrlAcici urlAc,
                                           std::optional<QString> yol, KurulumWebAcmasi secenek) {
    if (!kurulum) co_return WebAcmaSonucu::acilamadi;
    std::optional<QString> slug = secenek.slug ? secenek.slug : etkinFirmaSlug(*kurulum);
    std::optional<qint64> firmaId;
    if (slug) {
        // The id is looked up from the slug, so a slug given by the caller selects its own
        // company, not the active one. If the list does not contain it, firmaId stays empty and
        // the plain address is opened.
        for (const FirmaOzeti& f : kurulum->firmalar()) {
            if (f.slug == slug) {
                firmaId = f.id;
                break;
            }
        }
    }
    const auto& izleyici = kurulum->izleyici();
    bool cevrimici =
        kurulum->kesintiServisi() && izleyici && izleyici->durum() == BaglantiDurumu::cevrimici;
    // Sistemin tarayıcısında paylaşımlı cihazın kullanıcı oturumu bırakılmaz.
    if (!secenek.gomulu && kurulum->paylasimli()) cevrimici = false;
    auto acma = webPaneliniAc(kurulumunAboneAdresi(*kurulum), kurulum->apiIstemcisi(), cevrimici,
                              firmaId, std::move(slug), std::move(urlAc), yol.value_or(QString()),
                              std::move(secenek.bekle));
    co_return co_await acma;
}

}  // namespace lorbek
