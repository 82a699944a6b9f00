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
