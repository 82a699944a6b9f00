/*
 * Answers the web panel's questions from a resident session and passes its requests on to it.
 * Nothing is cached, so each answer reflects the session at the time of the call.
 */
#include "masaustu/sakin_web_kaynagi.h"

#include "sakin/sakin_oturumu.h"

namespace lorbek {

SakinWebKaynagi::SakinWebKaynagi(std::shared_ptr<SakinOturumu> oturum)
    : oturum_(std::move(oturum)) {}

QCoro::Task<WebAcmaSonucu> SakinWebKaynagi::ac(std::optional<QString> slug, QString yol,
                                               UrlAcici acici) {
    // The local copy keeps the session alive while the coroutine is suspended, even if this source
    // is destroyed meanwhile.
    const auto oturum = oturum_;
    std::optional<SakinFirma> firma;
    if (slug) {
        for (const SakinFirma& f : oturum->firmalar()) {
            if (f.slug == *slug) {
                firma = f;
                break;
            }
        }
    }
    // A short name that matches no site is not an error; the selected site is opened instead.
    if (!firma) firma = oturum->seciliFirma();
    if (!firma) co_return WebAcmaSonucu::acilamadi;
    auto acma = oturum->webAc(*firma, std::move(yol), std::move(acici));
    co_return co_await acma;
}

bool SakinWebKaynagi::cevrimici() const {
    return !oturum_->cevrimdisi();
}

QString SakinWebKaynagi::kimlik() const {
    return oturum_->aboneAdresi();
}

std::optional<WebAlani> SakinWebKaynagi::alan() const {
    return WebAlani::adresten(oturum_->aboneAdresi(), QStringLiteral("sakin"));
}

// Selects the first site with this short name; an unknown name leaves the selection unchanged.
void SakinWebKaynagi::slugGoruldu(const QString& slug) {
    for (const SakinFirma& f : oturum_->firmalar()) {
        if (f.slug == slug) {
            oturum_->firmaSec(f.id);
            return;
        }
    }
}

std::optional<QString> SakinWebKaynagi::etkinSlug() const {
    const auto firma = oturum_->seciliFirma();
    if (!firma) return std::nullopt;
    return firma->slug;
}

bool SakinWebKaynagi::hazir() const {
    return !oturum_->kapali() && !oturum_->firmalar().isEmpty();
}

QList<QPointer<Gozlenebilir>> SakinWebKaynagi::degisim() const {
    // The list holds only a weak pointer, so it does not extend the session's life.
    return {oturum_.get()};
}

}  // namespace lorbek
