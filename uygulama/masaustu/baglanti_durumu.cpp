/*
 * Draws a fixed-size indicator: a cloud icon and, in the wide form, a word beside it. Both flags
 * are set in the constructor and never change afterwards, so a new connection state needs a new
 * widget. sizeHint and paintEvent both ask sozcuk() and use the same three spacing constants,
 * which keeps the measured width and the drawn content in step.
 */
#include "masaustu/baglanti_durumu.h"

#include <QEvent>
#include <QPainter>

#include "arayuz/erisim.h"
#include "arayuz/simgeler.h"
#include "arayuz/tema.h"
#include "masaustu/masaustu_metinleri.h"

namespace lorbek::masaustu_kabugu {

namespace {
constexpr int kSimge = 20, kAra = 6, kYatay = 4;
}

BaglantiDurumu::BaglantiDurumu(bool cevrimici, bool genis, QWidget* ust)
    : QWidget(ust), cevrimici_(cevrimici), genis_(genis) {
    setObjectName(QStringLiteral("masaustu-baglanti"));
    const QString etiket = MasaustuMetinleri::baglanti(cevrimici);
    setToolTip(etiket);
    setAccessibleName(etiket);
    tekDugum(this, QAccessible::StaticText);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString BaglantiDurumu::sozcuk() const {
    if (!genis_) return {};
    return cevrimici_ ? QStringLiteral("Çevrimiçi") : QStringLiteral("Çevrimdışı");
}

QColor BaglantiDurumu::renk() const {
    const RenkSemasi s = Tema::of(this).sema;
    return cevrimici_ ? s.birincil : s.hata;
}

QSize BaglantiDurumu::sizeHint() const {
    // Simge ve boşluklar her simge gibi yazı ölçeğiyle büyür.
    const Tema t = Tema::of(this);
    const QString metin = sozcuk();
    // At scale 1 the icon part is 4 + 20 + 4 = 28, and a word adds 6 plus its text width.
    // paintEvent starts the text at 4 + 20 + 6 = 30, which leaves 4 free on the right.
    int w = t.olcu(kYatay + kSimge + kYatay);
    if (!metin.isEmpty()) w += t.olcu(kAra) + fontMetrics().horizontalAdvance(metin);
    return {w, std::max(t.olcu(48), fontMetrics().height())};
}

void BaglantiDurumu::paintEvent(QPaintEvent*) {
    const Tema t = Tema::of(this);
    QPainter p(this);
    const QColor c = renk();
    const int yatay = t.olcu(kYatay), simge = t.olcu(kSimge), ara = t.olcu(kAra);
    const QRectF simgeAlani(yatay, (height() - simge) / 2.0, simge, simge);
    simgeCiz(p, cevrimici_ ? Simge::bulutTamam : Simge::bulutYok, simgeAlani, c);
    const QString metin = sozcuk();
    if (metin.isEmpty()) return;
    p.setPen(c);
    p.setFont(font());
    const QRect metinAlani(yatay + simge + ara, 0, width() - (yatay + simge + ara), height());
    p.drawText(metinAlani, Qt::AlignVCenter | Qt::AlignLeft, metin);
}

void BaglantiDurumu::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        // Layouts cache the size hint and the Fixed policy holds the widget to it, so a new font
        // needs this call as well as the repaint.
        updateGeometry();
        update();
    }
}

}  // namespace lorbek::masaustu_kabugu
