/*
 * A label that hides when empty, and that reports a changed message to assistive technology and
 * scrolls it into view. goster sets text, accessible name and visibility first, because
 * canliBolgeBildir reads the name and the scroll skips hidden widgets. gorunurYereKaydir takes any
 * widget and does its work in a later turn of the event loop.
 */
#include "arayuz/canli_etiket.h"

#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

#include "altyapi/koruma.h"
#include "arayuz/erisim.h"
#include "arayuz/tema.h"

namespace lorbek {

CanliEtiket::CanliEtiket(QWidget* ust) : QLabel(ust) {
    ErisimAyari a;
    a.rol = QAccessible::StaticText;
    erisimAyarla(this, std::move(a));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setProperty("hata", false);
    hide();
}

void CanliEtiket::goster(const QString& metin, bool hata) {
    // Compared before the old values are overwritten. Showing the same text with the same flag
    // again is neither announced nor scrolled to.
    const bool degisti = metin != text() || hata != hata_;
    hata_ = hata;
    setText(metin);
    setAccessibleName(metin);
    if (property("hata").toBool() != hata) {
        setProperty("hata", hata);
        stiliYenile(this);
    }
    if (isWindow() && !metin.isEmpty()) {
        // Henüz yerleşime girmemiş (üstsüz) etiket gösterilirse ayrı bir pencere açılır ve
        // uygulamanın penceresinden etkinliği alır: yalnız açık gizliliği kalkar, yerleşince
        // üstüyle birlikte görünür.
        setAttribute(Qt::WA_WState_ExplicitShowHide, false);
    } else {
        setVisible(!metin.isEmpty());
    }
    if (degisti && !metin.isEmpty()) {
        canliBolgeBildir(this);
        gorunurYereKaydir(this);
    }
}

void gorunurYereKaydir(QWidget* w) {
    QPointer<QWidget> p(w);
    // With w as the context object, the timer is dropped if w is destroyed before it fires.
    QTimer::singleShot(0, w, korumali("görünür yere kaydırma", [p] {
                           if (!p || !p->isVisible()) return;
                           // İçten dışa: her alan kendi içeriğinde widget'ı (ya da onu taşıyan iç
                           // alanı) gösterir.
                           QWidget* hedef = p;
                           for (QWidget* o = p->parentWidget(); o; o = o->parentWidget()) {
                               auto* alan = qobject_cast<QScrollArea*>(o);
                               if (!alan || !alan->widget() || !alan->widget()->isAncestorOf(p))
                                   continue;
                               // A pending layout would leave the content at its old geometry and
                               // the scroll would aim at the wrong place.
                               if (QLayout* l = alan->widget()->layout()) l->activate();
                               // Half a text line is kept free above and below, so a font height
                               // of 20 gives a margin of 10.
                               const int pay = hedef->fontMetrics().height() / 2;
                               alan->ensureWidgetVisible(hedef, 0, pay);
                               hedef = alan;
                           }
                       }));
}

}  // namespace lorbek
