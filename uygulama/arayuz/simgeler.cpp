/*
 * Draws line icons from code in a 24 by 24 unit grid, so one set of coordinates serves all sizes.
 * simgeCiz fits the grid into the target rectangle, sets a round pen and then runs the branch for
 * the requested icon. Branches may change pen and brush freely because painter state is saved at
 * the start and restored at the end. simgeIkonu renders the same drawing into a transparent pixmap
 * for use as a QIcon.
 */
#include "arayuz/simgeler.h"

#include <QPainter>
#include <QPainterPath>

namespace lorbek {

void simgeCiz(QPainter& p, Simge s, const QRectF& alan, const QColor& renk) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the scale, so icons stay square. In a 48 by 32 area k is 32, the
    // drawing starts 8 to the right, and one grid unit becomes 1.33.
    const qreal k = std::min(alan.width(), alan.height());
    p.translate(alan.center() - QPointF(k / 2, k / 2));
    p.scale(k / 24.0, k / 24.0);
    // The pen width is in grid units and scales with the icon: 2 units are 2 pixels at size 24 and
    // 4 at size 48.
    QPen kalem(renk, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(kalem);
    p.setBrush(Qt::NoBrush);
    switch (s) {
        case Simge::saat:
            // Radius 9 plus half the pen width reaches from 2 to 22, leaving two units free on
            // each side. The other round icons use the same circle.
            p.drawEllipse(QPointF(12, 12), 9, 9);
            // One polyline through the centre draws both hands, so they meet in a rounded join.
            p.drawPolyline(QPolygonF({QPointF(12, 7), QPointF(12, 12), QPointF(15.5, 14)}));
            break;
        case Simge::onayDaire:
            p.drawEllipse(QPointF(12, 12), 9, 9);
            p.drawPolyline(QPolygonF({QPointF(8, 12.5), QPointF(11, 15.5), QPointF(16.5, 9)}));
            break;
        case Simge::hataDaire:
            p.drawEllipse(QPointF(12, 12), 9, 9);
            p.drawLine(QPointF(12, 7.5), QPointF(12, 13));
            p.setBrush(renk);
            // The dot is filled without an outline; the 2-unit pen would widen it from 2.6 to 4.6
            // units.
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(12, 16.5), 1.3, 1.3);
            break;
        case Simge::onay:
            p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19, 7)}));
            break;
        case Simge::tablo:
            // Half-unit coordinates keep the outer edge of the 2-unit stroke inside the grid: the
            // frame's left edge is at 2.5.
            p.drawRoundedRect(QRectF(3.5, 4.5, 17, 15), 2, 2);
            p.drawLine(QPointF(3.5, 9.5), QPointF(20.5, 9.5));
            p.drawLine(QPointF(3.5, 14.5), QPointF(20.5, 14.5));
            p.drawLine(QPointF(9.5, 4.5), QPointF(9.5, 19.5));
            break;
        case Simge::kartListesi:
            p.drawRoundedRect(QRectF(3.5, 3.5, 17, 7), 2, 2);
            p.drawRoundedRect(QRectF(3.5, 13.5, 17, 7), 2, 2);
            break;
        case Simge::yukari:
            p.drawLine(QPointF(12, 19), QPointF(12, 5));
            // The arrowhead's middle point equals the shaft's end, so both strokes meet at the
            // tip. The other arrows follow the same pattern.
            p.drawPolyline(QPolygonF({QPointF(6, 11), QPointF(12, 5), QPointF(18, 11)}));
            break;
        case Simge::asagi:
            p.drawLine(QPointF(12, 5), QPointF(12, 19));
            p.drawPolyline(QPolygonF({QPointF(6, 13), QPointF(12, 19), QPointF(18, 13)}));
            break;
        case Simge::acilir:
            p.drawPolyline(QPolygonF({QPointF(6, 9.5), QPointF(12, 15.5), QPointF(18, 9.5)}));
            break;
        case Simge::kure:
            p.drawEllipse(QPointF(12, 12), 9, 9);
            // The narrow ellipse shares centre and height with the circle, so it touches the
            // circle at top and bottom like a meridian.
            p.drawEllipse(QPointF(12, 12), 4, 9);
            p.drawLine(QPointF(3, 12), QPointF(21, 12));
            p.drawLine(QPointF(4.5, 7.5), QPointF(19.5, 7.5));
            p.drawLine(QPointF(4.5, 16.5), QPointF(19.5, 16.5));
            break;
        case Simge::kasa:
            // Ekranlı satış noktası cihazı: üstte ekran, altta tuş takımı ve fiş çıkışı.
            p.drawRoundedRect(QRectF(5, 3, 14, 7), 1.5, 1.5);
            p.drawRoundedRect(QRectF(3.5, 12, 17, 9), 1.5, 1.5);
            // Joins the screen's lower edge at y 10 to the body's upper edge at y 12.
            p.drawLine(QPointF(12, 10), QPointF(12, 12));
            for (qreal x : {7.5, 12.0, 16.5}) {
                // With a round cap, drawPoint leaves a dot as wide as the pen, so no brush is
                // needed for the keys.
                p.drawPoint(QPointF(x, 15));
                p.drawPoint(QPointF(x, 18));
            }
            break;
        case Simge::geriOk:
            p.drawLine(QPointF(19, 12), QPointF(5, 12));
            p.drawPolyline(QPolygonF({QPointF(11, 6), QPointF(5, 12), QPointF(11, 18)}));
            break;
        // Braces are needed where a branch declares a path: later case labels may not jump past
        // its initialisation.
        case Simge::yenile: {
            QPainterPath yay;
            // Moves to the arc's start first; otherwise arcTo would draw a line there from the
            // path's origin.
            yay.arcMoveTo(QRectF(4.5, 4.5, 15, 15), 60);
            // Angles run counterclockwise from three o'clock. Starting at 60 and sweeping 300
            // leaves the gap between 0 and 60 degrees, at the upper right where the arrowhead
            // sits.
            yay.arcTo(QRectF(4.5, 4.5, 15, 15), 60, 300);
            p.drawPath(yay);
            p.drawPolyline(QPolygonF({QPointF(15.5, 3), QPointF(16.2, 6.1), QPointF(13, 7)}));
            break;
        }
        case Simge::yazici:
            p.drawRect(QRectF(7, 3.5, 10, 5));
            p.drawRoundedRect(QRectF(3.5, 8.5, 17, 8.5), 1.5, 1.5);
            // The lower sheet starts at y 14, inside the body that ends at y 17, so it seems to
            // come out of the printer.
            p.drawRect(QRectF(7, 14, 10, 6.5));
            p.drawPoint(QPointF(17, 11.5));
            break;
        case Simge::mikrofon:
            p.drawRoundedRect(QRectF(9, 3, 6, 11), 3, 3);
            // drawArc counts in sixteenths of a degree. Starting at 180 and sweeping 180 gives the
            // lower half, whose lowest point at y 17 meets the stand.
            p.drawArc(QRectF(5.5, 6, 13, 11), 180 * 16, 180 * 16);
            p.drawLine(QPointF(12, 17), QPointF(12, 21));
            p.drawLine(QPointF(8.5, 21), QPointF(15.5, 21));
            break;
        case Simge::bulutTamam:
        // Both cloud icons share the outline; only the mark drawn afterwards differs.
        case Simge::bulutYok: {
            QPainterPath bulut;
            bulut.moveTo(7, 18.5);
            bulut.cubicTo(3.5, 18.5, 2.5, 13.5, 6, 12.2);
            bulut.cubicTo(6.2, 7.5, 11.5, 5.2, 14.5, 8.2);
            bulut.cubicTo(17, 7.5, 19.5, 9.5, 19, 12.2);
            bulut.cubicTo(22.5, 13, 22, 18.5, 18, 18.5);
            bulut.closeSubpath();
            p.drawPath(bulut);
            if (s == Simge::bulutTamam) {
                p.drawPolyline(
                    QPolygonF({QPointF(9, 13.5), QPointF(11.2, 15.7), QPointF(15.2, 11.5)}));
            } else {
                // The slash runs corner to corner across the outline, beyond the cloud on both
                // sides.
                p.drawLine(QPointF(3, 3), QPointF(21, 21));
            }
            break;
        }
        case Simge::bilgi:
            p.drawEllipse(QPointF(12, 12), 9, 9);
            // The reverse of hataDaire: here the dot is on top and the stroke below.
            p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
            p.setBrush(renk);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(12, 7.7), 1.3, 1.3);
            break;
        case Simge::kapat:
            p.drawLine(QPointF(6, 6), QPointF(18, 18));
            p.drawLine(QPointF(18, 6), QPointF(6, 18));
            break;
        case Simge::yeniPencere:
            // The frame is left open at the upper right, where the arrow passes through.
            p.drawPolyline(QPolygonF({QPointF(11, 4.5), QPointF(4.5, 4.5), QPointF(4.5, 19.5),
                                      QPointF(19.5, 19.5), QPointF(19.5, 13)}));
            p.drawLine(QPointF(12, 12), QPointF(20, 4));
            p.drawPolyline(QPolygonF({QPointF(14.5, 4), QPointF(20, 4), QPointF(20, 9.5)}));
            break;
        case Simge::ev:
            p.drawPolyline(QPolygonF({QPointF(3.5, 11), QPointF(12, 3.5), QPointF(20.5, 11)}));
            // The walls start at y 9, above the eaves at y 11, so they meet the sloping roof
            // without a gap.
            p.drawPolyline(
                QPolygonF({QPointF(6, 9), QPointF(6, 20), QPointF(18, 20), QPointF(18, 9)}));
            p.drawPolyline(
                QPolygonF({QPointF(10, 20), QPointF(10, 14), QPointF(14, 14), QPointF(14, 20)}));
            break;
        case Simge::liste:
            for (qreal y : {6.0, 12.0, 18.0}) {
                p.drawLine(QPointF(9, y), QPointF(20, y));
                // Bullets and lines share the same y, so a moved row stays aligned.
                p.drawPoint(QPointF(4.5, y));
            }
            break;
        case Simge::megafon: {
            QPainterPath h;
            h.moveTo(4, 10);
            h.lineTo(8, 10);
            h.lineTo(17, 5);
            h.lineTo(17, 19);
            h.lineTo(8, 14);
            h.lineTo(4, 14);
            // Closing the path gives the last corner a rounded join instead of two line ends.
            h.closeSubpath();
            p.drawPath(h);
            p.drawPolyline(
                QPolygonF({QPointF(7, 14), QPointF(8.5, 20), QPointF(11, 20), QPointF(10, 15.5)}));
            // From -60 degrees through 120 the arc bulges to the right, away from the horn's mouth
            // at x 17.
            p.drawArc(QRectF(16, 8.5, 5, 7), -60 * 16, 120 * 16);
            break;
        }
        case Simge::dahaCok:
            p.setBrush(renk);
            p.setPen(Qt::NoPen);
            // Three filled dots 6.5 units apart, centred on x 12; their diameter is 3.6 because
            // the pen is off.
            for (qreal x : {5.5, 12.0, 18.5}) p.drawEllipse(QPointF(x, 12), 1.8, 1.8);
            break;
        case Simge::bina:
            p.drawRect(QRectF(5, 3.5, 10, 17));
            // The side wing is open on the left, where the main block's wall closes it.
            p.drawPolyline(QPolygonF({QPointF(15, 9), QPointF(19.5, 9), QPointF(19.5, 20.5)}));
            p.drawLine(QPointF(3, 20.5), QPointF(21, 20.5));
            for (qreal y : {7.0, 10.5, 14.0}) {
                p.drawPoint(QPointF(8.5, y));
                p.drawPoint(QPointF(11.5, y));
            }
            p.drawLine(QPointF(10, 20.5), QPointF(10, 17));
            break;
        case Simge::dukkan:
            p.drawPolyline(
                QPolygonF({QPointF(3.5, 9), QPointF(5, 4), QPointF(19, 4), QPointF(20.5, 9)}));
            p.drawLine(QPointF(3.5, 9), QPointF(20.5, 9));
            // Three lower half-arcs, each 5.7 wide, fill the 17 units of the awning's edge. They
            // begin on the line at y 9 and hang to y 11.5, where the walls start.
            p.drawArc(QRectF(3.5, 6.5, 5.7, 5), 180 * 16, 180 * 16);
            p.drawArc(QRectF(9.2, 6.5, 5.7, 5), 180 * 16, 180 * 16);
            p.drawArc(QRectF(14.8, 6.5, 5.7, 5), 180 * 16, 180 * 16);
            p.drawPolyline(
                QPolygonF({QPointF(5, 11.5), QPointF(5, 20), QPointF(19, 20), QPointF(19, 11.5)}));
            p.drawRect(QRectF(9.5, 14, 5, 6));
            break;
        case Simge::odemeKarti:
            p.drawRoundedRect(QRectF(3, 5.5, 18, 13), 2, 2);
            p.drawLine(QPointF(3, 10), QPointF(21, 10));
            p.drawLine(QPointF(6.5, 15), QPointF(10.5, 15));
            break;
        case Simge::klasor:
            // drawPolyline does not close a shape, so the first point is repeated at the end;
            // several outlines below do the same.
            p.drawPolyline(QPolygonF({QPointF(3.5, 18.5), QPointF(3.5, 5.5), QPointF(9.5, 5.5),
                                      QPointF(11.5, 8), QPointF(20.5, 8), QPointF(20.5, 18.5),
                                      QPointF(3.5, 18.5)}));
            break;
        case Simge::banka:
            p.drawPolyline(
                QPolygonF({QPointF(3, 9), QPointF(12, 4), QPointF(21, 9), QPointF(3, 9)}));
            // Columns stop at y 17 and the base lies at y 20, which leaves a visible gap between
            // the strokes.
            for (qreal x : {6.0, 10.0, 14.0, 18.0}) p.drawLine(QPointF(x, 11.5), QPointF(x, 17));
            p.drawLine(QPointF(3.5, 20), QPointF(20.5, 20));
            break;
        case Simge::grafik:
            p.drawPolyline(QPolygonF({QPointF(3.5, 3.5), QPointF(3.5, 20.5), QPointF(20.5, 20.5)}));
            // The bars share the foot at y 17, above the axis at y 20.5; only their tops differ.
            p.drawLine(QPointF(8, 17), QPointF(8, 12));
            p.drawLine(QPointF(12.5, 17), QPointF(12.5, 7));
            p.drawLine(QPointF(17, 17), QPointF(17, 10));
            break;
        case Simge::kisi:
            p.drawEllipse(QPointF(12, 8), 4, 4);
            // The upper half of an ellipse centred at y 20 forms the shoulders, peaking at y 13.5.
            p.drawArc(QRectF(4.5, 13.5, 15, 13), 0, 180 * 16);
            break;
        case Simge::zil: {
            QPainterPath z;
            z.moveTo(5, 17);
            z.lineTo(6.5, 15);
            z.lineTo(6.5, 10.5);
            z.cubicTo(6.5, 7, 9, 4.5, 12, 4.5);
            z.cubicTo(15, 4.5, 17.5, 7, 17.5, 10.5);
            z.lineTo(17.5, 15);
            z.lineTo(19, 17);
            z.closeSubpath();
            p.drawPath(z);
            // The lower half-arc hangs just below the bell's rim at y 17 as its clapper.
            p.drawArc(QRectF(9.8, 17.8, 4.4, 3.6), 180 * 16, 180 * 16);
            break;
        }
        case Simge::ekle:
            p.drawLine(QPointF(12, 5), QPointF(12, 19));
            p.drawLine(QPointF(5, 12), QPointF(19, 12));
            break;
        case Simge::sagaOk:
            p.drawPolyline(QPolygonF({QPointF(9.5, 6), QPointF(15.5, 12), QPointF(9.5, 18)}));
            break;
        case Simge::fis:
            // The lower edge alternates between y 21 and 19.5 to form the torn edge, then returns
            // to the start.
            p.drawPolyline(
                QPolygonF({QPointF(5.5, 21), QPointF(5.5, 3), QPointF(18.5, 3), QPointF(18.5, 21),
                           QPointF(16.3, 19.5), QPointF(14.2, 21), QPointF(12, 19.5),
                           QPointF(9.8, 21), QPointF(7.7, 19.5), QPointF(5.5, 21)}));
            for (qreal y : {7.5, 11.0, 14.5}) p.drawLine(QPointF(8.5, y), QPointF(15.5, y));
            break;
        case Simge::banknot:
            p.drawRoundedRect(QRectF(2.5, 6.5, 19, 11), 1.5, 1.5);
            p.drawEllipse(QPointF(12, 12), 2.6, 2.6);
            p.drawPoint(QPointF(5.5, 12));
            p.drawPoint(QPointF(18.5, 12));
            break;
        case Simge::zarfAcik:
            p.drawPolyline(QPolygonF({QPointF(3.5, 10), QPointF(12, 4), QPointF(20.5, 10),
                                      QPointF(20.5, 20), QPointF(3.5, 20), QPointF(3.5, 10)}));
            // The fold dips to y 15.5 from both side corners, while the outline's own peak at y 4
            // is the raised flap.
            p.drawPolyline(QPolygonF({QPointF(3.5, 10), QPointF(12, 15.5), QPointF(20.5, 10)}));
            break;
        case Simge::zarf:
            p.drawRoundedRect(QRectF(3.5, 5.5, 17, 13), 1.5, 1.5);
            p.drawPolyline(QPolygonF({QPointF(3.5, 7), QPointF(12, 13), QPointF(20.5, 7)}));
            break;
        case Simge::belge:
            // One continuous line returns to (14, 3) and then draws the folded corner inside the
            // page.
            p.drawPolyline(QPolygonF({QPointF(14, 3), QPointF(5.5, 3), QPointF(5.5, 21),
                                      QPointF(18.5, 21), QPointF(18.5, 7.5), QPointF(14, 3),
                                      QPointF(14, 7.5), QPointF(18.5, 7.5)}));
            p.drawLine(QPointF(8.5, 12), QPointF(15.5, 12));
            p.drawLine(QPointF(8.5, 16), QPointF(15.5, 16));
            break;
        case Simge::ara:
            p.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
            // The handle starts just outside the lens: at 45 degrees the circle's edge lies near
            // 15.1 on both axes.
            p.drawLine(QPointF(15.5, 15.5), QPointF(20, 20));
            break;
    }
    // Gives the caller back its own transform, pen, brush and render hints.
    p.restore();
}

QIcon simgeIkonu(Simge s, const QColor& renk, int boyut, qreal oran) {
    // Size in device pixels: boyut 24 at oran 1.5 gives a 36 by 36 pixmap.
    QPixmap pm(QSize(boyut, boyut) * oran);
    // Set before painting, so the painter works in logical units and the drawing rectangle stays
    // boyut wide.
    pm.setDevicePixelRatio(oran);
    // A new pixmap's contents are undefined, so it is cleared before drawing.
    pm.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to QIcon.
        QPainter p(&pm);
        simgeCiz(p, s, QRectF(0, 0, boyut, boyut), renk);
    }
    return QIcon(pm);
}

QIcon bosSimge(int boyut, qreal oran) {
    // Sized as in simgeIkonu, so for equal arguments the blank icon takes the same space as a
    // drawn one.
    QPixmap pm(QSize(boyut, boyut) * oran);
    pm.setDevicePixelRatio(oran);
    pm.fill(Qt::transparent);
    return QIcon(pm);
}

}  // namespace lorbek
