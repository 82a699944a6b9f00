/*
 * Draws the program icon with QPainter at any square size and packs images into the ICO container.
 * The drawing uses fractions of the side length, so one routine serves the window icon set and the
 * images handed to the ICO writer. That writer encodes the images first, because the directory in
 * front of the data needs their byte lengths.
 */
#include "simge.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

namespace lorbek {

QImage lorbekSimgesi(int boyut) {
    QImage g(boyut, boyut, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; the fill also keeps the area outside the rounded
    // corners transparent.
    g.fill(Qt::transparent);
    QPainter p(&g);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal b = boyut;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0F, 0x76, 0x6E));
    p.drawRoundedRect(QRectF(0, 0, b, b), b * 0.2, b * 0.2);
    // Beyaz bir "L" ve köşesinde sarı bir para.
    QPainterPath l;
    l.addRect(QRectF(b * 0.26, b * 0.2, b * 0.16, b * 0.6));
    l.addRect(QRectF(b * 0.26, b * 0.64, b * 0.44, b * 0.16));
    p.setBrush(Qt::white);
    // The two bars overlap at the lower left. Under the path's default odd-even rule that overlap
    // would stay unpainted, so simplified() merges them into one outline.
    p.drawPath(l.simplified());
    p.setBrush(QColor(0xF5, 0x9E, 0x0B));
    p.drawEllipse(QRectF(b * 0.56, b * 0.2, b * 0.22, b * 0.22));
    return g;
}

QIcon lorbekSimgeSeti() {
    QIcon simge;
    for (int boyut : kSimgeBoyutlari) simge.addPixmap(QPixmap::fromImage(lorbekSimgesi(boyut)));
    return simge;
}

QByteArray icoDosyasi(const QList<QImage>& goruntuler) {
    QList<QByteArray> pngler;
    for (const auto& g : goruntuler) {
        QByteArray png;
        QBuffer tampon(&png);
        tampon.open(QIODevice::WriteOnly);
        g.convertToFormat(QImage::Format_ARGB32).save(&tampon, "PNG");
        pngler.append(png);
    }
    QByteArray ico;
    auto u16 = [&ico](quint16 d) {
        char b[2];
        qToLittleEndian(d, b);
        ico.append(b, 2);
    };
    auto u32 = [&ico](quint32 d) {
        char b[4];
        qToLittleEndian(d, b);
        ico.append(b, 4);
    };
    u16(0);
    u16(1);  // simge
    u16(static_cast<quint16>(goruntuler.size()));
    // Data starts after the 6-byte header and 16 bytes per entry: 118 for seven images.
    quint32 konum = 6 + 16 * static_cast<quint32>(goruntuler.size());
    for (qsizetype i = 0; i < goruntuler.size(); ++i) {
        const QImage& g = goruntuler[i];
        // One byte can't hold 256, so the format writes it as 0.
        ico.append(static_cast<char>(g.width() >= 256 ? 0 : g.width()));
        ico.append(static_cast<char>(g.height() >= 256 ? 0 : g.height()));
        ico.append('\0');  // renk sayısı
        ico.append('\0');
        u16(1);   // düzlem
        u16(32);  // piksel başına bit
        u32(static_cast<quint32>(pngler[i].size()));
        u32(konum);
        konum += static_cast<quint32>(pngler[i].size());
    }
    // Same order as the entries, since their offsets were summed that way.
    for (const auto& png : pngler) ico.append(png);
    return ico;
}

}  // namespace lorbek
