#include "arayuz/yasam_dongusu.h"

#include <QApplication>
#include <QWidget>

#include "arayuz/olay_dinleyicileri.h"

namespace lorbek {

YasamDongusu& YasamDongusu::ortak() {
    static YasamDongusu* o = new YasamDongusu();  // süreç boyunca
    return *o;
}

YasamDongusu::YasamDongusu() {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState) { qtDurumunuOku(); });
        durum_ = YasamDurumu::devam;
    }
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
    durum_ = yeni;
    emit degisti(yeni);
}

}  // namespace lorbek
