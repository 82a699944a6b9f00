/*
 * Keeps the process-wide objects in a vector of type and pointer pairs, searched from the front,
 * with the newest at the back. The destructor raises the closing flag before it empties the
 * vector. An object that asks for another one while dying therefore gets an exception, not a fresh
 * instance.
 */
#include "altyapi/tekiller.h"

#include <QCoreApplication>
#include <QPointer>

namespace lorbek {

UygulamaTekilleri& UygulamaTekilleri::ortak() {
    static QPointer<UygulamaTekilleri> sahip;
    // The QPointer empties itself when the application object deletes its child, which makes the
    // next call build a new owner.
    if (!sahip) {
        QCoreApplication* uygulama = QCoreApplication::instance();
        if (!uygulama) {
            throw DurumHatasi(QStringLiteral("Uygulama nesnesi kurulmadan tekil istendi."));
        }
        sahip = new UygulamaTekilleri(uygulama);
    }
    return *sahip;
}

UygulamaTekilleri::UygulamaTekilleri(QObject* ust) : QObject(ust) {}

UygulamaTekilleri::~UygulamaTekilleri() {
    kapaniyor_ = true;
    // Sonradan kurulan öncekine dayanabilir: önce o gider.
    while (!nesneler_.empty()) {
        auto son = std::move(nesneler_.back().second);
        nesneler_.pop_back();
        son.reset();
    }
}

// The returned pointer aims into the vector, so adding or removing an entry invalidates it.
std::shared_ptr<void>* UygulamaTekilleri::bul(std::type_index tur) {
    for (auto& [t, nesne] : nesneler_) {
        if (t == tur) return &nesne;
    }
    return nullptr;
}

void UygulamaTekilleri::birak(std::type_index tur) {
    for (auto it = nesneler_.begin(); it != nesneler_.end(); ++it) {
        if (it->first == tur) {
            auto nesne = std::move(it->second);
            nesneler_.erase(it);
            return;  // nesne burada, kayıt silindikten sonra gider
        }
    }
}

void UygulamaTekilleri::kapanmiyor() const {
    if (kapaniyor_) throw DurumHatasi(QStringLiteral("Uygulama kapanırken tekil istendi."));
}

}  // namespace lorbek
