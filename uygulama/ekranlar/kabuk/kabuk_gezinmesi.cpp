/*
 * Carries a pending navigation request and gives screens the shell's destinations, links and
 * callbacks. git and baglantiAc only forward to the stored callbacks and do nothing when those are
 * empty.
 */
#include "ekranlar/kabuk/kabuk_gezinmesi.h"

#include "arayuz/kapsam.h"

namespace lorbek {

void GezinmeIstegi::koy(std::optional<QString> hedef, std::optional<QString> alt) {
    hedef_ = std::move(hedef);
    alt_ = std::move(alt);
    bildir();
}

std::optional<QString> GezinmeIstegi::al() {
    // An empty hedef_ also compares unequal here, so nothing is taken.
    if (hedef_ != QStringLiteral("kayitlar")) return std::nullopt;
    auto alt = std::move(alt_);
    // A moved-from optional still holds a value, so alt_ needs its own reset. No bildir runs here.
    hedef_.reset();
    alt_.reset();
    return alt;
}

KabukGezinmesi::KabukGezinmesi(Degerler d, QObject* ust) : QObject(ust), d_(std::move(d)) {}

KabukGezinmesi* KabukGezinmesi::maybeOf(const QObject* baglam) {
    return kapsamBul<KabukGezinmesi>(baglam);
}

void KabukGezinmesi::git(const QString& hedef, std::optional<QString> alt) const {
    if (d_.git) d_.git(hedef, std::move(alt));
}

void KabukGezinmesi::baglantiAc(const WebBaglantisi& b) const {
    if (d_.baglantiAc) d_.baglantiAc(b);
}

void KabukGezinmesi::setDegerler(Degerler d) {
    // Compared before the move empties d; degisti goes out afterwards, so slots already read the
    // new values.
    const bool ayni = d.hedefKimlikleri == d_.hedefKimlikleri && d.istek == d_.istek &&
                      d.cubuktakiSayi == d_.cubuktakiSayi &&
                      lorbek::hedefKimlikleri(d.hedefler) == lorbek::hedefKimlikleri(d_.hedefler) &&
                      d.baglantilar == d_.baglantilar;
    d_ = std::move(d);
    if (!ayni) emit degisti();
}

}  // namespace lorbek
