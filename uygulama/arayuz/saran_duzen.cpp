/*
 * Arranges items in rows and starts a new row when the next item no longer fits. heightForWidth
 * and setGeometry share diz, so the measured height and the real placement follow the same rules.
 * diz first groups items into rows, then measures and aligns each row. Empty items take neither
 * space nor spacing.
 */
#include "arayuz/saran_duzen.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>

namespace lorbek {

namespace {

// Öğenin kendi genişliği. Satır kıran etiketin ipucu metni bölünmüş bir genişlik verir: etiket
// tek satırda ne kadar yer istiyorsa o sayılır, yoksa yanındaki öğeyle aynı satıra sıkışıp kendi
// içinde kırılırdı.
int dogalGenislik(QLayoutItem* o) {
    if (auto* e = qobject_cast<QLabel*>(o->widget()); e && e->wordWrap()) {
        int g = 0;
        for (const QString& s : e->text().split(u'\n'))
            g = std::max(g, e->fontMetrics().horizontalAdvance(s));
        const QMargins m = e->contentsMargins();
        // Contents margins and the label's own margin are added on both sides, plus two spare
        // pixels.
        return g + m.left() + m.right() + 2 * e->margin() + 2;
    }
    return o->sizeHint().width();
}

// Öğenin verilen genişlikteki yüksekliği (satır kıran etiket için genişliğe göre).
int ogeYuksekligi(QLayoutItem* o, int genislik) {
    const int h = o->hasHeightForWidth() ? o->heightForWidth(genislik) : o->sizeHint().height();
    // A height-for-width result below the item's minimum is raised to that minimum.
    return std::max(h, o->minimumSize().height());
}

}  // namespace

SaranDuzen::SaranDuzen(int ara, Hiza hiza, QWidget* ust) : QLayout(ust), hiza_(hiza) {
    setSpacing(ara);
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, so each one is taken out and deleted.
SaranDuzen::~SaranDuzen() {
    while (QLayoutItem* o = takeAt(0)) delete o;
}

QLayoutItem* SaranDuzen::takeAt(int i) {
    return i >= 0 && i < ogeler_.size() ? ogeler_.takeAt(i) : nullptr;
}

int SaranDuzen::heightForWidth(int w) const {
    // A dry run: the rectangle's zero height is never read and no item moves.
    return diz(QRect(0, 0, w, 0), false);
}

QSize SaranDuzen::sizeHint() const {
    int w = 0, h = 0;
    for (auto* o : ogeler_) {
        if (o->isEmpty()) continue;
        // The preferred width is that of one unbroken row, with spacing only between items.
        w += dogalGenislik(o) + (w ? spacing() : 0);
        h = std::max(h, o->sizeHint().height());
    }
    return {w, h};
}

QSize SaranDuzen::minimumSize() const {
    QSize s;
    for (auto* o : ogeler_)
        if (!o->isEmpty()) s = s.expandedTo(o->minimumSize());
    return s;
}

void SaranDuzen::setGeometry(const QRect& r) {
    QLayout::setGeometry(r);
    diz(r, true);
}

int SaranDuzen::diz(const QRect& alan, bool yerlestir) const {
    const int W = alan.width();
    QList<QList<QLayoutItem*>> satirlar(1);
    int genislik = 0;
    for (auto* o : ogeler_) {
        if (o->isEmpty()) continue;
        const int w = std::min(dogalGenislik(o), std::max(W, 0));
        // Example: width 200, spacing 10, items 80, 90 and 60. The first two need 180; the third
        // would need 250 and wraps. The first item of a row is accepted regardless, so no empty
        // row arises.
        if (!satirlar.last().isEmpty() && genislik + spacing() + w > W) {
            satirlar.append(QList<QLayoutItem*>());
            genislik = 0;
        }
        genislik += (satirlar.last().isEmpty() ? 0 : spacing()) + w;
        satirlar.last().append(o);
    }
    // Stretched gaps apply only without wrapping: two items using 180 of 200 get 20 extra pixels
    // between them.
    const bool tekSatir = satirlar.size() == 1;
    int y = alan.y();
    for (const auto& satir : satirlar) {
        if (satir.isEmpty()) continue;
        int w = 0, h = 0;
        for (auto* o : satir) {
            const int g = std::min(dogalGenislik(o), std::max(W, 0));
            w += g + (w ? spacing() : 0);
            h = std::max(h, ogeYuksekligi(o, g));
        }
        int x = alan.x();
        if (hiza_ == Hiza::orta) x += std::max(0, (W - w) / 2);
        // İki uca yaslı tek satır: öğeler arasına kalan boşluk paylaştırılır.
        const int ekAra = hiza_ == Hiza::uclar && tekSatir && satir.size() > 1
                              ? std::max(0, W - w) / int(satir.size() - 1)
                              : 0;
        for (auto* o : satir) {
            const int g = std::min(dogalGenislik(o), std::max(W, 0));
            if (yerlestir) {
                // Dikeyde satırın ortasında; kendi yüksekliği kadar.
                const int oh = std::min(h, ogeYuksekligi(o, g));
                o->setGeometry(QRect(QPoint(x, y + (h - oh) / 2), QSize(g, oh)));
            }
            x += g + spacing() + ekAra;
        }
        y += h + spacing();
    }
    // The spacing after the last row is taken off: two rows of 20 with spacing 10 give 50, and no
    // rows give 0.
    return y - alan.y() - (y > alan.y() ? spacing() : 0);
}

}  // namespace lorbek
