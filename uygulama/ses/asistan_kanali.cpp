/*
 * Holds the pending draft, the basket and the confirmation link for whoever finds the channel
 * through the nearest scope above an object.
 */
#include "ses/asistan_kanali.h"

#include <QWidget>

#include "arayuz/kapsam.h"
#include "kesinti/sepet_durumu.h"
#include "ses/onay_seridi_durumu.h"

namespace lorbek {

void AsistanKanali::gonder(SesTaslagiPtr taslak) {
    // Stored before notifying, so a listener can already take the draft with al.
    bekleyen_ = std::move(taslak);
    bildir();
}

SepetDurumu* AsistanKanali::sepet() const {
    return sepet_.data();
}

void AsistanKanali::setSepet(SepetDurumu* sepet) {
    sepet_ = sepet;
}

void AsistanKanali::sepetiBirak(const SepetDurumu* sepet) {
    // The comparison keeps a screen that leaves late from clearing a basket set by a newer one.
    if (sepet_.data() == sepet) sepet_.clear();
}

void AsistanKanali::onayKapandi(const std::shared_ptr<OnayBaglantisi>& baglanti) {
    if (baglanti_ && baglanti_ == baglanti) baglanti_.reset();
}

AsistanKanali* AsistanKanaliKapsami::of(const QObject* baglam) {
    const auto* k = kapsamBul<AsistanKanaliKapsami>(baglam);
    return k ? k->kanal() : nullptr;
}

QWidget* sesKapsamlariniTasi(const QObject* baglam, QWidget* sayfa) {
    if (AsistanKanali* kanal = AsistanKanaliKapsami::of(baglam)) {
        kapsamKoy(sayfa, new AsistanKanaliKapsami(kanal));
    }
    return sayfa;
}

}  // namespace lorbek
