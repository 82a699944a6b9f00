/*
 * Keeps a record list in a shared block and builds its name index on first request.
 */
#include "ses/ad_listesi.h"

#include <mutex>

#include "ses/ad_dizini.h"

namespace lorbek {

struct AdListesi::Veri {
    QList<AdKaydi> kayitlar;
    mutable std::once_flag kuruldu;
    mutable std::unique_ptr<const AdDizini> dizin;
};

AdListesi::AdListesi() : AdListesi(QList<AdKaydi>{}) {}

AdListesi::AdListesi(QList<AdKaydi> kayitlar) {
    auto v = std::make_shared<Veri>();
    v->kayitlar = std::move(kayitlar);
    veri_ = std::move(v);
}

const QList<AdKaydi>& AdListesi::kayitlar() const {
    return veri_->kayitlar;
}

const AdDizini& AdListesi::dizin() const {
    // If building the index throws, call_once leaves the flag unset and the next call tries again.
    std::call_once(veri_->kuruldu,
                   [this] { veri_->dizin = std::make_unique<const AdDizini>(veri_->kayitlar); });
    return *veri_->dizin;
}

}  // namespace lorbek
