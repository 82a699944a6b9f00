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
    ilkOdakYap(w);
    w->installEventFilter(new OdakGosterimi(w));
    if (w->isVisible()) sonraOdakla(w);
}

QWidget* ilkOdaklanabilir(QWidget* kutu, bool sondan) {
    const auto liste = odaklanabilirler(kutu);
    if (liste.isEmpty()) return nullptr;
    return sondan ? liste.last() : liste.first();
}

namespace {
constexpr const char* kIlkOdak = "lorbek_ilk_odak";
}

void ilkOdakYap(QWidget* denetim) {
    if (denetim) denetim->setProperty(kIlkOdak, true);
}

QWidget* ilkOdakBul(QWidget* kap) {
    if (!kap) return nullptr;
    auto uygun = [kap](QWidget* w) {
        return w->property(kIlkOdak).toBool() && w->isVisibleTo(kap) && w->isEnabled();
    };
    if (uygun(kap)) return kap;
    // Odak zinciri sırasıyla: birden çok adlandırılmışsa ekranda önce gelen.
    QWidget* w = kap->nextInFocusChain();
    for (int sinir = 0; w && w != kap && sinir < 100000; ++sinir, w = w->nextInFocusChain()) {
        if (kap->isAncestorOf(w) && uygun(w)) return w;
    }
    return nullptr;
}

bool odakIcinde(const QWidget* kap) {
    if (!kap) return false;
    const QWidget* odak = kap->window()->focusWidget();
    return odak && (odak == kap || kap->isAncestorOf(odak));
}

void acilisOdagi(QWidget* kap) {
    if (!kap) return;
    if (QWidget* hedef = ilkOdakBul(kap)) {
        sonraOdakla(hedef);
        return;
    }
    // Şimdilik kap: pencere henüz etkin değilse odak çocuğu olarak kaydedilir.
    kap->setFocus(Qt::OtherFocusReason);
    // Adlandırılan denetim bu turda kuruluyor olabilir (ekranın kurucusu, ertelenmiş kurulum).
    QPointer<QWidget> p(kap);
    QTimer::singleShot(0, kap, korumali("açılış odağı", [p] {
                           if (!p || !p->isVisible()) return;
                           QWidget* odak = p->window()->focusWidget();
                           if (odak && odak != p.data()) return;  // kullanıcı ya da ekran seçti
                           if (QWidget* hedef = ilkOdakBul(p))
                               hedef->setFocus(Qt::OtherFocusReason);
                       }));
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
