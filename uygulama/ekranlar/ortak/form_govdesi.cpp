/*
 * Holds one content widget in a centred column and reports that content's height as its own. The
 * size hints, heightForWidth and the real placement share one height calculation, so a parent
 * layout reserves the height the content then gets. Resizes and the content's layout requests
 * place it again.
 */
#include "ekranlar/ortak/form_govdesi.h"

#include <QEvent>

namespace lorbek {

FormGovdesi::FormGovdesi(QWidget* icerik, QWidget* ust) : QWidget(ust), icerik_(icerik) {
    icerik_->setParent(this);
    icerik_->installEventFilter(this);
    QSizePolicy p(QSizePolicy::Expanding, QSizePolicy::Preferred);
    p.setHeightForWidth(true);
    setSizePolicy(p);
}

int FormGovdesi::icerikYuksekligi(int genislik) const {
    const int h = icerik_->hasHeightForWidth() ? icerik_->heightForWidth(genislik)
                                               : icerik_->sizeHint().height();
    return std::max(h, icerik_->minimumSizeHint().height());
}

QSize FormGovdesi::sizeHint() const {
    const int g = std::min(kEnGenis, icerik_->sizeHint().width());
    return {g, icerikYuksekligi(g)};
}

QSize FormGovdesi::minimumSizeHint() const {
    return icerik_->minimumSizeHint();
}

int FormGovdesi::heightForWidth(int genislik) const {
    return icerikYuksekligi(std::min(kEnGenis, genislik));
}

void FormGovdesi::yerlestir() {
    const int g = std::min(kEnGenis, width());
    // At width 1000 the column is 680 wide and starts at x = 160; at 500 it starts at 0 and fills
    // the width.
    icerik_->setGeometry((width() - g) / 2, 0, g, icerikYuksekligi(g));
}

void FormGovdesi::resizeEvent(QResizeEvent*) {
    yerlestir();
}

bool FormGovdesi::eventFilter(QObject* o, QEvent* e) {
    // No layout manages the content here, so its own request must both inform the parent layout
    // and move it.
    if (o == icerik_ && e->type() == QEvent::LayoutRequest) {
        updateGeometry();
        yerlestir();
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace lorbek
