/*
 * Paints an icon and one line of text itself, with no child widgets. The theme callback stores the
 * scale, and sizeHint and paintEvent both pass their base measures through olcu, so reserved space
 * and drawn positions agree.
 */
#include "ekranlar/ortak/durum_etiketi.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "arayuz/erisim.h"

namespace lorbek {

namespace {
constexpr int kYatay = 10, kDikey = 4, kSimge = 16, kAra = 4;
}

DurumEtiketi::DurumEtiketi(const QString& metin, Simge simge, RenkSecici zemin, RenkSecici renk,
                           QWidget* ust)
    : QWidget(ust), metin_(metin), simge_(simge), zemin_(std::move(zemin)), renk_(std::move(renk)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(metin);
    tekDugum(this, QAccessible::StaticText);
    // Kendini boyar: renkler ve ölçüler temadan.
    temayiIzle(this, [this](const Tema& t) {
        olcek_ = t.boyutOlcegi();
        updateGeometry();
        update();
    });
}

int DurumEtiketi::olcu(int taban) const {
    // Rounds to the nearest pixel: at scale 1.3 a base of 10 gives 13, and 4 gives 5 (from 5.2).
    return int(std::lround(taban * olcek_));
}

QFont DurumEtiketi::yazi() const {
    QFont f = font();
    f.setWeight(QFont::DemiBold);
    return f;
}

QSize DurumEtiketi::sizeHint() const {
    const QFontMetrics fm(yazi());
    const int simge = olcu(kSimge);
    const int h = std::max(simge, fm.height()) + 2 * olcu(kDikey);
    // At scale 1 the width is 20 + 16 + 4 = 40 plus the text advance.
    return {2 * olcu(kYatay) + simge + olcu(kAra) + fm.horizontalAdvance(metin_), h};
}

void DurumEtiketi::paintEvent(QPaintEvent*) {
    const RenkSemasi s = Tema::of(this).sema;
    const QColor zemin = zemin_ ? zemin_(s) : s.ikincilKap;
    const QColor renk = renk_ ? renk_(s) : s.ikincilKapUzeri;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath yol;
    // Capped at half the height, so a 24 pixel high label gets radius 12.
    const qreal yaricap = std::min<qreal>(16, height() / 2.0);
    yol.addRoundedRect(QRectF(rect()), yaricap, yaricap);
    p.fillPath(yol, zemin);
    const int yatay = olcu(kYatay), simge = olcu(kSimge), metinBasi = yatay + simge + olcu(kAra);
    const QRectF simgeAlani(yatay, (height() - simge) / 2.0, simge, simge);
    simgeCiz(p, simge_, simgeAlani, renk);
    p.setPen(renk);
    p.setFont(yazi());
    // Only half the right padding is kept clear: at scale 1 and the hinted width, the text has 5
    // pixels to spare before it is elided.
    const QRect metinAlani(metinBasi, 0, width() - metinBasi - yatay / 2, height());
    p.drawText(metinAlani, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(metin_, Qt::ElideRight, metinAlani.width()));
}

void DurumEtiketi::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
}

}  // namespace lorbek
