#include "kurulum/web_paneli.h"

#include "ag/web_gecisi.h"
#include "altyapi/koruma.h"
#include "kanallar/kanal_hatalari.h"
#include "kurulum/kesinti_kurulumu.h"

namespace lorbek {

namespace {

QCoro::Task<bool> acmayiDene(UrlAcici acici, QUrl adres) {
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

}  // namespace

std::optional<QUrl> panelAdresi(const QString& aboneAdresi, const std::optional<QString>& slug,
                                const QString& yol) {
    QString adres = aboneAdresi.trimmed();
    while (adres.endsWith(u'/')) adres.chop(1);
    QUrl url(adres);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    if (!slug) {
        url.setPath(QStringLiteral("/app"));
        return url;
    }
    QString panel = QStringLiteral("/app/") + *slug;
    QString kalan = yol;
    if (kalan.startsWith(u'/')) kalan.remove(0, 1);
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
    if (api && cevrimici && firmaId && slug && !slug->isEmpty()) {
        auto istek = tekKullanimlikGiris(*api, *panel, *firmaId, yol, bekle);
        const auto gecis = co_await istek;
        if (gecis) {
            auto acma = acmayiDene(acici, *gecis);
            const bool acildi = co_await acma;
            co_return acildi ? WebAcmaSonucu::girisli : WebAcmaSonucu::acilamadi;
        }
    }
    auto acma = acmayiDene(acici, *panel);
    const bool acildi = co_await acma;
    co_return acildi ? WebAcmaSonucu::girisGerekebilir : WebAcmaSonucu::acilamadi;
}

}  // namespace lorbek
