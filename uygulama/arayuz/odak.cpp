#include "arayuz/odak.h"

#include <QApplication>
#include <QFocusEvent>
#include <QList>
#include <QShowEvent>
#include <QTimer>

#include "altyapi/koruma.h"
#include "arayuz/olay_dinleyicileri.h"

namespace lorbek {

namespace {

bool odaklanabilir(const QWidget* w) {
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
           !w->focusProxy();
}

QList<QWidget*> odaklanabilirler(QWidget* kutu) {
    QList<QWidget*> liste;
    QWidget* w = kutu->nextInFocusChain();
    for (int sinir = 0; w && w != kutu && sinir < 100000; ++sinir, w = w->nextInFocusChain()) {
        if (kutu->isAncestorOf(w) && odaklanabilir(w)) liste.append(w);
    }
    return liste;
}

// Açık kapanlar, açılış sırasıyla.
QList<QPointer<OdakKutusu>>& kapanlar() {
    static QList<QPointer<OdakKutusu>> l;
    return l;
}

class OdakGosterimi : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show) sonraOdakla(static_cast<QWidget*>(o));
        return false;
    }
};

}  // namespace

void sonraOdakla(QWidget* w, Qt::FocusReason neden) {
    QPointer<QWidget> p(w);
    QTimer::singleShot(0, w, korumali("sonra odakla", [p, neden] {
                           if (p && p->isVisible() && p->isEnabled()) p->setFocus(neden);
                       }));
}

void gosterilinceOdakla(QWidget* w) {
    w->installEventFilter(new OdakGosterimi(w));
    if (w->isVisible()) sonraOdakla(w);
}

QWidget* ilkOdaklanabilir(QWidget* kutu, bool sondan) {
    const auto liste = odaklanabilirler(kutu);
    if (liste.isEmpty()) return nullptr;
    return sondan ? liste.last() : liste.first();
}

OdakKutusu::OdakKutusu(QWidget* ust) : QWidget(ust) {
    setFocusPolicy(Qt::ClickFocus);
    OlayDinleyicileri::ortak().ekle(this, [this](QObject* alici, QEvent* olay) {
        if (olay->type() != QEvent::FocusIn) return;
        auto* w = qobject_cast<QWidget*>(alici);
        if (w) odakGirdi(w, static_cast<QFocusEvent*>(olay)->reason());
    });
}

OdakKutusu::~OdakKutusu() {
    kapanlar().removeAll(this);
}

void OdakKutusu::setKapan(bool acik) {
    if (acik == kapan_) return;
    kapan_ = acik;
    kapanlar().removeAll(this);
    if (acik) kapanlar().append(this);
}

bool OdakKutusu::focusNextPrevChild(bool ileri) {
    const auto liste = odaklanabilirler(this);
    if (liste.isEmpty()) return true;
    QWidget* simdiki = window()->focusWidget();
    qsizetype i = liste.indexOf(simdiki);
    if (i < 0) {
        i = ileri ? 0 : liste.size() - 1;
    } else {
        i = (i + (ileri ? 1 : liste.size() - 1)) % liste.size();
    }
    liste[i]->setFocus(ileri ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void OdakKutusu::odakGirdi(QWidget* alan, Qt::FocusReason neden) {
    if (isAncestorOf(alan) || alan == this) {
        sonIcOdak_ = alan;
        return;
    }
    if (!kapan_ || !isVisible() || alan->window() != window()) return;
    // Yalnız en son açılan görünür kapan geri çeker.
    for (auto it = kapanlar().crbegin(); it != kapanlar().crend(); ++it) {
        OdakKutusu* k = it->data();
        if (!k || !k->kapan_ || !k->isVisible() || k->window() != window()) continue;
        if (k != this) return;
        break;
    }
    QPointer<OdakKutusu> self(this);
    const bool geri = neden == Qt::BacktabFocusReason;
    QTimer::singleShot(0, this, korumali("odak kapanı", [self, geri] {
                           if (!self || !self->kapan_ || !self->isVisible()) return;
                           QWidget* hedef = self->sonIcOdak_ && self->sonIcOdak_->isVisible()
                                                ? self->sonIcOdak_.data()
                                                : ilkOdaklanabilir(self, geri);
                           if (!hedef) hedef = self;
                           hedef->setFocus(geri ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                       }));
}

}  // namespace lorbek
