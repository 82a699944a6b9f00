#include "arayuz/simgeler.h"

#include <QPainter>
#include <QPainterPath>

namespace lorbek {

void simgeCiz(QPainter& p, Simge s, const QRectF& alan, const QColor& renk) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal k = std::min(alan.width(), alan.height());
    p.translate(alan.center() - QPointF(k / 2, k / 2));
    p.scale(k / 24.0, k / 24.0);
    QPen kalem(renk, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(kalem);
    p.setBrush(Qt::NoBrush);
    switch (s) {
        case Simge::saat:
            p.drawEllipse(QPointF(12, 12), 9, 9);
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
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(12, 16.5), 1.3, 1.3);
            break;
        case Simge::onay:
            p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19, 7)}));
            break;
        case Simge::tablo:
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
            p.drawEllipse(QPointF(12, 12), 4, 9);
            p.drawLine(QPointF(3, 12), QPointF(21, 12));
            p.drawLine(QPointF(4.5, 7.5), QPointF(19.5, 7.5));
            p.drawLine(QPointF(4.5, 16.5), QPointF(19.5, 16.5));
            break;
        case Simge::kasa:
            // Ekranlı satış noktası cihazı: üstte ekran, altta tuş takımı ve fiş çıkışı.
            p.drawRoundedRect(QRectF(5, 3, 14, 7), 1.5, 1.5);
            p.drawRoundedRect(QRectF(3.5, 12, 17, 9), 1.5, 1.5);
            p.drawLine(QPointF(12, 10), QPointF(12, 12));
            for (qreal x : {7.5, 12.0, 16.5}) {
                p.drawPoint(QPointF(x, 15));
                p.drawPoint(QPointF(x, 18));
            }
            break;
        case Simge::geriOk:
            p.drawLine(QPointF(19, 12), QPointF(5, 12));
            p.drawPolyline(QPolygonF({QPointF(11, 6), QPointF(5, 12), QPointF(11, 18)}));
            break;
        case Simge::yenile: {
            QPainterPath yay;
            yay.arcMoveTo(QRectF(4.5, 4.5, 15, 15), 60);
            yay.arcTo(QRectF(4.5, 4.5, 15, 15), 60, 300);
            p.drawPath(yay);
            p.drawPolyline(QPolygonF({QPointF(15.5, 3), QPointF(16.2, 6.1), QPointF(13, 7)}));
            break;
        }
        case Simge::yazici:
            p.drawRect(QRectF(7, 3.5, 10, 5));
            p.drawRoundedRect(QRectF(3.5, 8.5, 17, 8.5), 1.5, 1.5);
            p.drawRect(QRectF(7, 14, 10, 6.5));
            p.drawPoint(QPointF(17, 11.5));
            break;
        case Simge::mikrofon:
            p.drawRoundedRect(QRectF(9, 3, 6, 11), 3, 3);
            p.drawArc(QRectF(5.5, 6, 13, 11), 180 * 16, 180 * 16);
            p.drawLine(QPointF(12, 17), QPointF(12, 21));
            p.drawLine(QPointF(8.5, 21), QPointF(15.5, 21));
            break;
        case Simge::bulutTamam:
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
                p.drawLine(QPointF(3, 3), QPointF(21, 21));
            }
            break;
        }
        case Simge::bilgi:
            p.drawEllipse(QPointF(12, 12), 9, 9);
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
            p.drawPolyline(QPolygonF({QPointF(11, 4.5), QPointF(4.5, 4.5), QPointF(4.5, 19.5),
                                      QPointF(19.5, 19.5), QPointF(19.5, 13)}));
            p.drawLine(QPointF(12, 12), QPointF(20, 4));
            p.drawPolyline(QPolygonF({QPointF(14.5, 4), QPointF(20, 4), QPointF(20, 9.5)}));
            break;
    }
    p.restore();
}

QIcon simgeIkonu(Simge s, const QColor& renk, int boyut, qreal oran) {
    QPixmap pm(QSize(boyut, boyut) * oran);
    pm.setDevicePixelRatio(oran);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        simgeCiz(p, s, QRectF(0, 0, boyut, boyut), renk);
    }
    return QIcon(pm);
}

}  // namespace lorbek
