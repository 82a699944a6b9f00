/*
 * Decides when the cached heights of a wrapping label are still usable. gecerli compares the label
 * with the stored key, anahtar records a new key, and olay empties the cache on events such as a
 * style change, which the key cannot show.
 */
#include "ekranlar/ortak/saran_etiket.h"

#include <QEvent>

namespace lorbek {

void YukseklikOnbellegi::olay(const QEvent* e) {
    switch (e->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Polish:
        case QEvent::ScreenChangeInternal:
        case QEvent::LayoutDirectionChange:
        case QEvent::ContentsRectChange:
            bosalt();
            break;
        default:
            break;
    }
}

// A label property that affects height must be both compared here and copied in anahtar, or stale
// heights are returned.
bool YukseklikOnbellegi::gecerli(const QLabel& e) const {
    return dolu_ > 0 && e.text() == metin_ && e.font() == yazi_ && e.contentsMargins() == kenar_ &&
           e.margin() == pay_ && e.indent() == girinti_ && e.alignment() == hiza_ &&
           e.wordWrap() == sarar_;
}

void YukseklikOnbellegi::anahtar(const QLabel& e) {
    metin_ = e.text();
    yazi_ = e.font();
    kenar_ = e.contentsMargins();
    pay_ = e.margin();
    girinti_ = e.indent();
    hiza_ = e.alignment();
    sarar_ = e.wordWrap();
}

SaranEtiket::SaranEtiket(const QString& metin, QWidget* ust) : QLabel(metin, ust) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

int SaranEtiket::heightForWidth(int w) const {
    // The qualified call matters: an unqualified one would re-enter this override and recurse.
    return onbellek_.bul(*this, w, [this](int g) { return QLabel::heightForWidth(g); });
}

bool SaranEtiket::event(QEvent* e) {
    onbellek_.olay(e);
    return QLabel::event(e);
}

}  // namespace lorbek
