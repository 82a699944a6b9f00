/*
 * Paints the shell's icons as vector strokes and, on request, packs one into a QIcon. A kind that
 * has a twin among the application's shared icons goes to the shared painter; the others are
 * stroked here on a 24 by 24 grid, scaled and centred into the requested rectangle. The icon
 * builder runs the same painter over a transparent pixmap, so a drawing changed here changes in
 * both routes. Nothing is remembered between calls.
 */
#include "ekranlar/kabuk/kabuk_simgeleri.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <numbers>
#include <optional>

#include "arayuz/simgeler.h"

namespace lorbek {

namespace {

// Uygulamanın ortak simgelerinden biriyle aynı olanlar.
std::optional<Simge> ortakSimge(KabukSimgesi s) {
    // An empty result sends the caller on to its own drawings. A new kind therefore needs a case
    // either here or in kabukSimgesiCiz; one missing from both paints nothing.
    switch (s) {
        case KabukSimgesi::liste:
            return Simge::liste;
        case KabukSimgesi::uzunFis:
            return Simge::fis;
        case KabukSimgesi::cubukGrafik:
            return Simge::grafik;
        case KabukSimgesi::bulutOnay:
            return Simge::bulutTamam;
        case KabukSimgesi::bulutYok:
            return Simge::bulutYok;
        case KabukSimgesi::hataDaire:
            return Simge::hataDaire;
        case KabukSimgesi::isletme:
            return Simge::dukkan;
        case KabukSimgesi::apartman:
            return Simge::bina;
        case KabukSimgesi::onay:
            return Simge::onay;
        case KabukSimgesi::yeniPencere:
            return Simge::yeniPencere;
        case KabukSimgesi::dahaCok:
            return Simge::dahaCok;
        case KabukSimgesi::arti:
            return Simge::ekle;
        case KabukSimgesi::satisNoktasi:
            return Simge::kasa;
        case KabukSimgesi::odemeler:
            return Simge::banknot;
        default:
            return std::nullopt;
    }
}

// Works in the 24-unit grid with the pen already set, so it must be called after the scaling in
// kabukSimgesiCiz. The head is an open polyline: one wing, the tip at uc, the other wing.
void kabukOkBasi(QPainter& p, QPointF uc, qreal aci) {
    // `aci` derece, okun baktığı yön (0 sağ, 90 aşağı).
    const qreal r = aci * std::numbers::pi / 180.0;
    // geri steps 3.5 units back from the tip and yan 3 units to the side. With uc (21, 17.5) and
    // aci 0, geri is (-3.5, 0) and yan is (0, 3), so the wings end at (17.5, 20.5) and (17.5,
    // 14.5).
    const QPointF geri(-std::cos(r) * 3.5, -std::sin(r) * 3.5);
    const QPointF yan(-std::sin(r) * 3.0, std::cos(r) * 3.0);
    p.drawPolyline(QPolygonF({uc + geri + yan, uc, uc + geri - yan}));
}

}  // namespace

void kabukSimgesiCiz(QPainter& p, KabukSimgesi s, const QRectF& alan, const QColor& renk) {
    // This comes before any change to the painter, so the shared painter receives the caller's own
    // coordinates, rectangle and colour.
    if (const auto o = ortakSimge(s)) {
        simgeCiz(p, *o, alan, renk);
        return;
    }
    // Pairs with the restore() at the end, which gives the caller back its transform, pen, brush
    // and hints. Each case must leave by break; a return inside the switch would skip it.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the size, so the drawing is never stretched. A 48 by 24 rectangle
    // gives k = 24 and an origin 12 to the right of its left edge, with the icon centred.
    const qreal k = std::min(alan.width(), alan.height());
    p.translate(alan.center() - QPointF(k / 2, k / 2));
    p.scale(k / 24.0, k / 24.0);
    // The width is in grid units and scales with the icon: 2 units become 4 pixels when k is 48.
    p.setPen(QPen(renk, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (s) {
        case KabukSimgesi::gosterge:
            p.drawRoundedRect(QRectF(3.5, 3.5, 7, 9), 1.5, 1.5);
            p.drawRoundedRect(QRectF(13.5, 3.5, 7, 5), 1.5, 1.5);
            p.drawRoundedRect(QRectF(3.5, 15.5, 7, 5), 1.5, 1.5);
            p.drawRoundedRect(QRectF(13.5, 11.5, 7, 9), 1.5, 1.5);
            break;
        case KabukSimgesi::cuzdan:
            p.drawRoundedRect(QRectF(3, 6.5, 18, 13), 2, 2);
            p.drawPolyline(QPolygonF({QPointF(5, 6.5), QPointF(15, 3.5), QPointF(16.5, 6.5)}));
            p.drawRoundedRect(QRectF(14, 11, 7, 4.5), 1.5, 1.5);
            // With the round-capped pen a single point shows as a dot 2 units across.
            p.drawPoint(QPointF(16.8, 13.2));
            break;
        case KabukSimgesi::onayliListe:
            // Each row is a tick and a line centred on y. For 6.5 the tick runs from (3, 6.5) down
            // to (4.8, 8.3) and up to (8, 4.7).
            for (qreal y : {6.5, 12.0, 17.5}) {
                p.drawPolyline(
                    QPolygonF({QPointF(3, y), QPointF(4.8, y + 1.8), QPointF(8, y - 1.8)}));
                p.drawLine(QPointF(11, y), QPointF(21, y));
            }
            break;
        case KabukSimgesi::ayarlar: {
            p.drawEllipse(QPointF(12, 12), 3, 3);
            QPainterPath disli;
            // Sixteen corners, 22.5 degrees apart, alternate between radius 9 and 6.8 and give
            // eight teeth. Corner 0 is at (21, 12); closeSubpath joins the last corner back to it.
            for (int i = 0; i < 16; ++i) {
                const qreal a = i * std::numbers::pi / 8.0;
                const qreal r = (i % 2 == 0) ? 9.0 : 6.8;
                const QPointF n(12 + r * std::cos(a), 12 + r * std::sin(a));
                if (i == 0) {
                    disli.moveTo(n);
                } else {
                    disli.lineTo(n);
                }
            }
            disli.closeSubpath();
            p.drawPath(disli);
            break;
        }
        case KabukSimgesi::asagiYukari:
            p.drawLine(QPointF(8, 19), QPointF(8, 5));
            // The grid's y axis grows downwards, so -90 points up and 90 points down.
            kabukOkBasi(p, QPointF(8, 5), -90);
            p.drawLine(QPointF(16, 5), QPointF(16, 19));
            kabukOkBasi(p, QPointF(16, 19), 90);
            break;
        case KabukSimgesi::pasta:
            p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
            p.drawLine(QPointF(12, 12), QPointF(12, 3.5));
            // The end point lies on the rim: 7.4 across and 4.2 down from the centre is about 8.5,
            // the radius.
            p.drawLine(QPointF(12, 12), QPointF(19.4, 16.2));
            break;
        case KabukSimgesi::artiliListe:
            for (qreal y : {6.0, 11.0}) p.drawLine(QPointF(3.5, y), QPointF(16, y));
            // Shorter than the two lines above, to leave room for the plus, which begins at x =
            // 13.5.
            p.drawLine(QPointF(3.5, 16), QPointF(10.5, 16));
            p.drawLine(QPointF(17, 13.5), QPointF(17, 20.5));
            p.drawLine(QPointF(13.5, 17), QPointF(20.5, 17));
            break;
        case KabukSimgesi::gidenPosta:
            // The outline stays open at the lower right, where the arrow is drawn.
            p.drawPolyline(QPolygonF({QPointF(14, 18.5), QPointF(3.5, 18.5), QPointF(3.5, 5.5),
                                      QPointF(20.5, 5.5), QPointF(20.5, 12)}));
            p.drawPolyline(QPolygonF({QPointF(3.5, 7), QPointF(12, 12.5), QPointF(20.5, 7)}));
            p.drawLine(QPointF(15, 17.5), QPointF(21, 17.5));
            kabukOkBasi(p, QPointF(21, 17.5), 0);
            break;
        case KabukSimgesi::envanter:
            p.drawRect(QRectF(3.5, 4, 17, 4.5));
            p.drawPolyline(
                QPolygonF({QPointF(5, 8.5), QPointF(5, 20), QPointF(19, 20), QPointF(19, 8.5)}));
            p.drawLine(QPointF(10, 12), QPointF(14, 12));
            break;
        case KabukSimgesi::uretim:
            p.drawPolyline(QPolygonF({QPointF(3, 20.5), QPointF(3, 10), QPointF(8.5, 13),
                                      QPointF(8.5, 10), QPointF(14, 13), QPointF(14, 4),
                                      QPointF(19, 4), QPointF(19, 20.5), QPointF(3, 20.5)}));
            p.drawLine(QPointF(7, 17), QPointF(8.5, 17));
            p.drawLine(QPointF(11.5, 17), QPointF(13, 17));
            break;
        case KabukSimgesi::rozet:
            p.drawRoundedRect(QRectF(4, 6.5, 16, 14), 2, 2);
            p.drawRect(QRectF(9.5, 3.5, 5, 4));
            p.drawEllipse(QPointF(12, 12.5), 2.2, 2.2);
            p.drawLine(QPointF(8.5, 17.5), QPointF(15.5, 17.5));
            break;
        case KabukSimgesi::esitleme:
            // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. The arcs
            // cover 20 to 170 and 200 to 350 degrees, leaving two 30-degree gaps with an arrowhead
            // near the end of each arc.
            p.drawArc(QRectF(4.5, 4.5, 15, 15), 20 * 16, 150 * 16);
            kabukOkBasi(p, QPointF(5.2, 9.8), 100);
            p.drawArc(QRectF(4.5, 4.5, 15, 15), 200 * 16, 150 * 16);
            kabukOkBasi(p, QPointF(18.8, 14.2), -80);
            break;
        case KabukSimgesi::kisisel:
            p.drawEllipse(QPointF(12, 8), 4, 4);
            // Only the upper half of the ellipse is drawn, so the shoulders end at y = 20 although
            // the rectangle reaches 26.5, past the grid.
            p.drawArc(QRectF(4.5, 13.5, 15, 13), 0, 180 * 16);
            break;
        case KabukSimgesi::calismaAlani:
            p.drawRoundedRect(QRectF(3.5, 7.5, 17, 12), 2, 2);
            p.drawPolyline(
                QPolygonF({QPointF(9, 7.5), QPointF(9, 4.5), QPointF(15, 4.5), QPointF(15, 7.5)}));
            p.drawLine(QPointF(3.5, 12.5), QPointF(20.5, 12.5));
            break;
        case KabukSimgesi::isletmeEkle:
            p.drawPolyline(QPolygonF({QPointF(3.5, 9), QPointF(5, 4), QPointF(19, 4),
                                      QPointF(20.5, 9), QPointF(3.5, 9)}));
            p.drawPolyline(QPolygonF({QPointF(12, 20), QPointF(5, 20), QPointF(5, 11.5)}));
            p.drawLine(QPointF(17.5, 12.5), QPointF(17.5, 20.5));
            p.drawLine(QPointF(13.5, 16.5), QPointF(21.5, 16.5));
            break;
        case KabukSimgesi::kisiEkle:
            p.drawEllipse(QPointF(9.5, 8), 3.8, 3.8);
            p.drawArc(QRectF(2.5, 14, 14, 12), 0, 180 * 16);
            p.drawLine(QPointF(19, 7), QPointF(19, 14));
            p.drawLine(QPointF(15.5, 10.5), QPointF(22.5, 10.5));
            break;
        case KabukSimgesi::hesapDegistir:
            p.drawEllipse(QPointF(9.5, 8), 3.8, 3.8);
            p.drawArc(QRectF(2.5, 14, 14, 12), 0, 180 * 16);
            p.drawLine(QPointF(15, 9), QPointF(21.5, 9));
            kabukOkBasi(p, QPointF(21.5, 9), 0);
            p.drawLine(QPointF(21.5, 14.5), QPointF(15, 14.5));
            kabukOkBasi(p, QPointF(15, 14.5), 180);
            break;
        case KabukSimgesi::degistir:
            p.drawLine(QPointF(4, 8.5), QPointF(19.5, 8.5));
            kabukOkBasi(p, QPointF(19.5, 8.5), 0);
            p.drawLine(QPointF(20, 15.5), QPointF(4.5, 15.5));
            kabukOkBasi(p, QPointF(4.5, 15.5), 180);
            break;
        default:
            break;
    }
    p.restore();
}

// boyut is in logical pixels and oran is the pixel density: 24 at 2.0 allocates 48 by 48 pixels.
// The colour is baked in, so another colour needs a new icon.
QIcon kabukSimgesiIkonu(KabukSimgesi s, const QColor& renk, int boyut, qreal oran) {
    QPixmap pm(QSize(boyut, boyut) * oran);
    // Set before painting starts, so the painter works in logical units and the rectangle below
    // can stay boyut wide.
    pm.setDevicePixelRatio(oran);
    // A new pixmap's contents are undefined until filled.
    pm.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to QIcon.
        QPainter p(&pm);
        kabukSimgesiCiz(p, s, QRectF(0, 0, boyut, boyut), renk);
    }
    return QIcon(pm);
}

}  // namespace lorbek
