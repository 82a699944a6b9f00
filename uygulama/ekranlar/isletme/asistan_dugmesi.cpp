/*
 * Draws a tool button that looks and reads as an on/off switch but never changes its own state. A
 * click only runs the callback given at construction; the owner then reports the outcome through
 * setAcik, which updates the icon and tells screen readers. The icon comes from acik_ and the
 * current theme, and it is made again on each paint, so it follows a theme change.
 */
#include "ekranlar/isletme/asistan_dugmesi.h"

#include <QAccessible>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include "altyapi/koruma.h"
#include "arayuz/erisim.h"
#include "arayuz/simgeler.h"
#include "arayuz/tema.h"

namespace lorbek {

namespace {

// Mikrofon; açıkken üstünden bir çizgi geçer, çizginin iki yanı boşaltılır ki simgeden ayrılsın.
QIcon asistanDugmesiSimgesi(bool cizili, const QColor& renk, int boyut) {
    constexpr qreal oran = 2.0;
    // The pixmap has twice the pixels, so size 24 gives 48 by 48, while the device pixel ratio
    // keeps the drawing below in 24-based coordinates.
    QPixmap pm(QSize(boyut, boyut) * oran);
    pm.setDevicePixelRatio(oran);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        const QRectF alan(0, 0, boyut, boyut);
        simgeCiz(p, Simge::mikrofon, alan, renk);
        if (cizili) {
            p.setRenderHint(QPainter::Antialiasing);
            const qreal k = boyut / 24.0;
            const QPointF bas(4 * k, 3 * k), son(20 * k, 21 * k);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.setPen(QPen(Qt::transparent, 5 * k, Qt::SolidLine, Qt::RoundCap));
            // The erasing stroke is shifted right and up by 1.2k. With the 2k line drawn over its
            // lower left edge, the gap shows on the upper right side.
            p.drawLine(bas + QPointF(1.2 * k, -1.2 * k), son + QPointF(1.2 * k, -1.2 * k));
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.setPen(QPen(renk, 2 * k, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(bas, son);
        }
    }
    return QIcon(pm);
}

}  // namespace

AsistanDugmesi::AsistanDugmesi(bool acik, std::function<void()> basinca, QWidget* ust)
    : QToolButton(ust), acik_(acik), basinca_(std::move(basinca)) {
    setObjectName(QStringLiteral("asistan-ac"));
    setAccessibleName(QStringLiteral("Sesli asistan"));
    setToolTip(QStringLiteral("Sesli asistan"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoRaise(true);
    temayiIzle(this, [this](const Tema& t) {
        setIconSize(t.olcu(QSize(24, 24)));
        setMinimumSize(t.olcu(QSize(48, 48)));
        update();
    });
    setIcon(simge());
    tekDugum(
        this, QAccessible::Button, [this] { click(); },
        [this](QAccessible::State& s) {
            s.checkable = true;
            s.checked = acik_;
        });
    connect(this, &QToolButton::clicked, this, korumali("asistan düğmesi", [this] {
                if (basinca_) basinca_();
            }));
}

void AsistanDugmesi::setAcik(bool acik) {
    if (acik == acik_) return;
    acik_ = acik;
    setIcon(simge());
    update();
    // This flag says which state changed, not its new value. The value is read through the
    // callback given to tekDugum, so acik_ has to be set before the event is sent.
    QAccessible::State degisen;
    degisen.checked = true;
    QAccessibleStateChangeEvent olay(this, degisen);
    QAccessible::updateAccessibility(&olay);
}

QIcon AsistanDugmesi::simge() const {
    const RenkSemasi s = Tema::of(this).sema;
    // Açık panelin düğmesi birincil renkte: durum renkten başka çizgiyle de ayrılır.
    return asistanDugmesiSimgesi(acik_, acik_ ? s.birincil : s.yuzeyVaryantUzeri, 24);
}

void AsistanDugmesi::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionToolButton o;
    initStyleOption(&o);
    // Tema sonradan değişse de o anki rengiyle.
    o.icon = simge();
    p.drawComplexControl(QStyle::CC_ToolButton, o);
}

}  // namespace lorbek
