/*
 * Folds Qt's application state and the visibility of the top-level windows into one YasamDurumu.
 * The application's state signal and window-state events both lead to qtDurumunuOku, which
 * recomputes the state from scratch and passes it to bildir. There repeats are dropped, so
 * listeners hear only real changes.
 */
#include "arayuz/yasam_dongusu.h"

#include <QApplication>
#include <QWidget>

#include "altyapi/koruma.h"
#include "altyapi/tekiller.h"
#include "arayuz/olay_dinleyicileri.h"

namespace lorbek {

YasamDongusu& YasamDongusu::ortak() {
    return *UygulamaTekilleri::ortak().al<YasamDongusu>(
        [] { return std::shared_ptr<YasamDongusu>(new YasamDongusu()); });
}

YasamDongusu::YasamDongusu() {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                korumali("uygulama durumu", [this] { qtDurumunuOku(); }));
        durum_ = YasamDurumu::devam;
    }
    // Minimising one window need not change the application state, so window-state events are
    // watched as well; those of child widgets are ignored.
    OlayDinleyicileri::ortak().ekle(this, [this](QObject* alici, QEvent* olay) {
        if (olay->type() != QEvent::WindowStateChange) return;
        auto* w = qobject_cast<QWidget*>(alici);
        if (w && w->isWindow()) qtDurumunuOku();
    });
}

void YasamDongusu::qtDurumunuOku() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return;
    bool gorunurPencere = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // One visible, unminimised window is enough. With none, even an active application becomes
        // gizli.
        if (w->isVisible() && !w->isMinimized()) gorunurPencere = true;
    }
    switch (app->applicationState()) {
        case Qt::ApplicationActive:
            bildir(gorunurPencere ? YasamDurumu::devam : YasamDurumu::gizli);
            break;
        case Qt::ApplicationInactive:
            bildir(gorunurPencere ? YasamDurumu::etkisiz : YasamDurumu::gizli);
            break;
        case Qt::ApplicationHidden:
            bildir(YasamDurumu::gizli);
            break;
        case Qt::ApplicationSuspended:
            bildir(YasamDurumu::duraklatildi);
            break;
    }
}

void YasamDongusu::bildir(YasamDurumu yeni) {
    if (yeni == durum_) return;
    // Stored before the signal, so a slot that calls durum() already reads the new state.
    durum_ = yeni;
    emit degisti(yeni);
}

}  // namespace lorbek
