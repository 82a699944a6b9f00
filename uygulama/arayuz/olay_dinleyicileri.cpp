/*
 * Passes chosen input, focus and window-state events to registered listeners through one filter on
 * the application object. Listeners run in registration order and never stop an event, since the
 * filter returns false on every path. Each call is wrapped in koru.
 */
#include "arayuz/olay_dinleyicileri.h"

#include <QCoreApplication>

#include "altyapi/koruma.h"
#include "altyapi/tekiller.h"

namespace lorbek {

OlayDinleyicileri::OlayDinleyicileri() = default;

OlayDinleyicileri& OlayDinleyicileri::ortak() {
    return *UygulamaTekilleri::ortak().al<OlayDinleyicileri>(
        [] { return std::shared_ptr<OlayDinleyicileri>(new OlayDinleyicileri()); });
}

int OlayDinleyicileri::ekle(const QObject* baglam, Dinleyici dinleyici) {
    // Without an application object the entry is still stored, and the next ekle tries the
    // installation again.
    if (!kurulu_ && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        kurulu_ = true;
    }
    const int kimlik = ++sonKimlik_;
    // The extra flag separates a listener registered without context from one whose context has
    // died; both hold a null pointer.
    kayitlar_.push_back(Kayit{kimlik, baglam, baglam != nullptr, std::move(dinleyici)});
    return kimlik;
}

void OlayDinleyicileri::kaldir(int kimlik) {
    std::erase_if(kayitlar_, [kimlik](const Kayit& k) { return k.kimlik == kimlik; });
}

bool OlayDinleyicileri::etkinlikMi(const QEvent* olay) {
    switch (olay->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            return true;
        default:
            return false;
    }
}

bool OlayDinleyicileri::eventFilter(QObject* alici, QEvent* olay) {
    switch (olay->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
        case QEvent::FocusIn:
        case QEvent::WindowStateChange:
            break;
        default:
            return false;
    }
    if (kayitlar_.empty()) return false;
    // Dinleyici çalışırken liste değişebilir: kimliklerin kopyası üzerinden yürü.
    std::vector<int> kimlikler;
    kimlikler.reserve(kayitlar_.size());
    for (const auto& k : kayitlar_) kimlikler.push_back(k.kimlik);
    for (int kimlik : kimlikler) {
        auto it = std::find_if(kayitlar_.begin(), kayitlar_.end(),
                               [kimlik](const Kayit& k) { return k.kimlik == kimlik; });
        // An earlier listener in this same round may have removed this one.
        if (it == kayitlar_.end()) continue;
        if (it->baglamli && !it->baglam) {
            kayitlar_.erase(it);
            continue;
        }
        // The copy also matters when a listener adds others: kayitlar_ may reallocate while f
        // runs.
        auto f = it->dinleyici;  // dinleyici kendini kaldırabilir
        koru("olay dinleyicisi", [&] { f(alici, olay); });
    }
    return false;
}

}  // namespace lorbek
