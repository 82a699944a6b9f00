/*
 * Holds a lock flag that can be read in two ways. Context-based calls go to the nearest provider
 * found by kapsamBul, while herhangiKilitli scans a shared registry. Construction adds an object
 * to that registry and destruction takes it out.
 */
#include "arayuz/kilit_durumu.h"

#include <QList>

#include "arayuz/kapsam.h"

namespace lorbek {

namespace {
QList<KilitDurumu*>& yasayanlar() {
    static QList<KilitDurumu*> l;
    return l;
}
}  // namespace

KilitDurumu::KilitDurumu(QObject* ust) : QObject(ust) {
    yasayanlar().append(this);
}

KilitDurumu::~KilitDurumu() {
    yasayanlar().removeAll(this);
}

void KilitDurumu::setKilitli(bool kilitli) {
    if (kilitli == kilitli_) return;
    // Stored before the signal, so slots already read the new value.
    kilitli_ = kilitli;
    emit degisti();
}

bool KilitDurumu::kilitliMi(const QObject* baglam) {
    auto* k = kapsamBul<KilitDurumu>(baglam);
    return k && k->kilitli_;
}

void KilitDurumu::etkinlikBildir(const QObject* baglam) {
    auto* k = kapsamBul<KilitDurumu>(baglam);
    if (k && k->etkinlik_) k->etkinlik_();
}

bool KilitDurumu::herhangiKilitli() {
    for (auto* k : yasayanlar()) {
        if (k->kilitli_) return true;
    }
    return false;
}

}  // namespace lorbek
