/*
 * Builds the screens' vertical scroll areas and scrolls a pair of widgets into view together. The
 * scrolling walks up the parents, so with nested areas the inner one is adjusted before the outer.
 */
#include "ekranlar/ortak/kaydirma_alani.h"

#include <QCoreApplication>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace lorbek {

QScrollArea* kaydirmaAlani(const QString& anahtar, QWidget* ust) {
    auto* k = new QScrollArea(ust);
    if (!anahtar.isEmpty()) k->setObjectName(anahtar);
    k->setWidgetResizable(true);
    k->setFrameShape(QFrame::NoFrame);
    k->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return k;
}

void birlikteGoster(QWidget* ust, QWidget* alt) {
    if (!ust || !alt) return;
    // Yeni kurulan satırların yerleşimi bekliyor olabilir: önce o.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (!ust->isVisible()) return;
    const bool altVar = alt->isVisible();
    const int pay = ust->fontMetrics().height() / 2;
    for (QWidget* o = ust->parentWidget(); o; o = o->parentWidget()) {
        auto* alan = qobject_cast<QScrollArea*>(o);
        if (!alan || !alan->widget() || !alan->widget()->isAncestorOf(ust)) continue;
        QWidget* icerik = alan->widget();
        // Positions are measured right below, so a pending layout has to be applied first.
        if (QLayout* l = icerik->layout()) l->activate();
        const int bas = ust->mapTo(icerik, QPoint(0, 0)).y() - pay;
        int son = ust->mapTo(icerik, QPoint(0, ust->height())).y() + pay;
        if (altVar && icerik->isAncestorOf(alt))
            son = std::max(son, alt->mapTo(icerik, QPoint(0, alt->height())).y() + pay);
        const int gorunen = alan->viewport()->height();
        QScrollBar* dikey = alan->verticalScrollBar();
        int deger = dikey->value();
        // With a 400 high viewport at 100, a section from 450 to 600 fits and moves the value to
        // 600 - 400 = 200. A section from 450 to 900 does not fit, so its start, 450, becomes the
        // value.
        if (son - bas > gorunen || bas < deger) {
            deger = bas;
        } else if (son > deger + gorunen) {
            deger = son - gorunen;
        }
        dikey->setValue(std::clamp(deger, dikey->minimum(), dikey->maximum()));
    }
}

}  // namespace lorbek
