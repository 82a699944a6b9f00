#include "arayuz/tek_satir_etiket.h"

#include <QPainter>

namespace lorbek {

QString kisalt(const QFontMetrics& olcu, const QString& metin, int genislik) {
    if (olcu.horizontalAdvance(metin) <= genislik) return metin;
    return olcu.elidedText(metin, Qt::ElideRight, std::max(0, genislik));
}

TekSatirEtiket::TekSatirEtiket(const QString& metin, QWidget* ust) : QLabel(metin, ust) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TekSatirEtiket::setRenk(const QColor& renk) {
    renk_ = renk;
    update();
}

void TekSatirEtiket::setKalin(bool kalin) {
    QFont f = font();
    f.setBold(kalin);
    setFont(f);
}

QString TekSatirEtiket::gosterilen() const {
    return kisalt(fontMetrics(), text(), contentsRect().width());
}

QSize TekSatirEtiket::sizeHint() const {
    const QMargins m = contentsMargins();
    return QSize(fontMetrics().horizontalAdvance(text()) + 2, fontMetrics().height()).grownBy(m);
}

QSize TekSatirEtiket::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2, fontMetrics().height())
        .grownBy(m);
}

void TekSatirEtiket::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = contentsRect();
    const QPalette::ColorGroup grup = isEnabled() ? QPalette::Active : QPalette::Disabled;
    p.setPen(renk_.isValid() ? renk_ : palette().color(grup, foregroundRole()));
    p.setFont(font());
    const QString m = gosterilen();
    p.drawText(r, int(alignment()) | Qt::TextSingleLine, m);
    // Metin değişince (setText) yeniden çizilir: ipucu burada da güncellenir.
    ipucunuGuncelle();
}

void TekSatirEtiket::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    ipucunuGuncelle();
}

void TekSatirEtiket::ipucunuGuncelle() {
    // Kısaltılmış metnin tamamı araç ipucunda okunur; sığan metinde ipucu yok.
    const QString ipucu = kisaltildi() ? text() : QString();
    if (toolTip() != ipucu) setToolTip(ipucu);
}

}  // namespace lorbek
