/*
 * Compares what the screen's refresher watches with what the screen sits under now, and subscribes
 * afresh when any of the three sources differs.
 */
#include "ekranlar/kabuk/kurulum_bagi.h"

#include "altyapi/gozlenebilir.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "kesinti/kesinti_servisi.h"
#include "kurulum/kesinti_kurulumu.h"

namespace lorbek {

bool KurulumBagi::bagla(const QObject* ekran) {
    KurulumKapsami* kapsam = KurulumKapsami::maybeOf(ekran);
    const auto kok = kapsam ? kapsam->kurulum() : nullptr;
    const auto hizmet = kok ? kok->kesintiServisi() : nullptr;
    if (kapsam == kapsam_ && kok == kok_.lock() && hizmet == hizmet_.lock()) return false;
    // All old subscriptions go first; otherwise a replaced root or service could still trigger
    // refreshes.
    yenileyici_->birak();
    kapsam_ = kapsam;
    kok_ = kok;
    hizmet_ = hizmet;
    yenileyici_->izle(kapsam);
    yenileyici_->izle(static_cast<Gozlenebilir*>(kok.get()));
    yenileyici_->izle(static_cast<Gozlenebilir*>(hizmet.get()));
    return true;
}

KurulumKapsami* KurulumBagi::kapsam() const {
    return kapsam_.data();
}

}  // namespace lorbek
