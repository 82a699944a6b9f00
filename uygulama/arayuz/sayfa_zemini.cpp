/*
 * Fills only the exposed rectangles with the theme's surface colour. A widget made opaque through
 * opakYap must cover them itself, because Qt no longer erases its background.
 */
#include "arayuz/sayfa_zemini.h"

#include <QPaintEvent>
#include <QPainter>

#include "arayuz/tema.h"

namespace lorbek {

SayfaZemini::SayfaZemini(QWidget* ust) : QWidget(ust) {
    opakYap(this);
}

void SayfaZemini::opakYap(QWidget* w) {
    w->setAttribute(Qt::WA_OpaquePaintEvent);
}

void SayfaZemini::boya(QWidget* w, QPaintEvent* e) {
    QPainter p(w);
    const QColor zemin = Tema::of(w).sema.yuzey;
    for (const QRect& r : e->region()) p.fillRect(r, zemin);
}

void SayfaZemini::paintEvent(QPaintEvent* e) {
    boya(this, e);
}

}  // namespace lorbek
