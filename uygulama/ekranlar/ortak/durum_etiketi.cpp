#include "ekranlar/ortak/durum_etiketi.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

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
}

QFont DurumEtiketi::yazi() const {
    QFont f = font();
    f.setWeight(QFont::DemiBold);
    return f;
}

QSize DurumEtiketi::sizeHint() const {
    const QFontMetrics fm(yazi());
    const int h = std::max(kSimge, fm.height()) + 2 * kDikey;
    return {kYatay + kSimge + kAra + fm.horizontalAdvance(metin_) + kYatay, h};
}

void DurumEtiketi::paintEvent(QPaintEvent*) {
    const RenkSemasi s = Tema::of(this).sema;
    const QColor zemin = zemin_ ? zemin_(s) : s.ikincilKap;
    const QColor renk = renk_ ? renk_(s) : s.ikincilKapUzeri;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath yol;
    const qreal yaricap = std::min<qreal>(16, height() / 2.0);
    yol.addRoundedRect(QRectF(rect()), yaricap, yaricap);
    p.fillPath(yol, zemin);
    const QRectF simgeAlani(kYatay, (height() - kSimge) / 2.0, kSimge, kSimge);
    simgeCiz(p, simge_, simgeAlani, renk);
    p.setPen(renk);
    p.setFont(yazi());
    const QRect metinAlani(kYatay + kSimge + kAra, 0,
                           width() - (kYatay + kSimge + kAra) - kYatay / 2, height());
    p.drawText(metinAlani, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(metin_, Qt::ElideRight, metinAlani.width()));
}

void DurumEtiketi::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        updateGeometry();
        update();
    }
}

}  // namespace lorbek
