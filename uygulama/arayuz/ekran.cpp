/*
 * Marks a removed subtree with a property on its root, which takiliMi finds by walking up the
 * parents.
 */
#include "arayuz/ekran.h"

namespace lorbek {

namespace {
constexpr const char* kKaldirildi = "lorbek_kaldirildi";
}

bool takiliMi(const QWidget* w) {
    if (!w) return false;
    for (const QWidget* o = w; o; o = o->parentWidget()) {
        if (o->property(kKaldirildi).toBool()) return false;
    }
    return true;
}

void kaldirVeSil(QWidget* w) {
    if (!w) return;
    // Set before hiding, so code that runs on the hide event already sees the subtree as removed.
    w->setProperty(kKaldirildi, true);
    w->hide();
    w->deleteLater();
}

void kaldirilmisIsaretle(QWidget* w, bool kaldirildi) {
    if (w) w->setProperty(kKaldirildi, kaldirildi);
}

}  // namespace lorbek
