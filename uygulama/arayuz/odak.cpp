/*
 * Moves keyboard focus and keeps the focused control in view. Many requests wait for a zero-delay
 * timer, and the callbacks check their widgets again because these may have been hidden or
 * destroyed meanwhile. Opening focus rests on a dynamic property that ilkOdakYap sets and
 * ilkOdakBul reads. One application-wide follower watches focus changes and scrolls through
 * kaydirarakGoster. Focus traps share a list in opening order and hear FocusIn events through
 * OlayDinleyicileri.
 */
#include "arayuz/odak.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLayout>
#include <QLineEdit>
#include <QList>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>

#include "altyapi/koruma.h"
#include "arayuz/olay_dinleyicileri.h"

namespace lorbek {

void enterIleGec(QLineEdit* alan) {
    if (!alan || !alan->isVisible() || !alan->isEnabled()) return;
    // Tab, arka sekme ve kısayol nedenleri QLineEdit'te bütün yazıyı seçer; öteki nedenler seçmez.
    alan->setFocus(Qt::OtherFocusReason);
    // An earlier selection may survive the focus change, so it is cleared before the cursor moves
    // to the end.
    alan->deselect();
    alan->end(false);
}

namespace {

bool odaklanabilir(const QWidget* w) {
    // Click-only widgets lack the TabFocus bit. A widget with a focus proxy is skipped because
    // setFocus would land on the proxy instead.
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
           !w->focusProxy();
}

QList<QWidget*> odaklanabilirler(QWidget* kutu) {
    QList<QWidget*> liste;
    QWidget* w = kutu->nextInFocusChain();
    // The focus chain is a ring through the whole window, so the walk ends on returning to kutu
    // and isAncestorOf drops outsiders. The counter bounds the loop if the ring never leads back.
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
        // The cast relies on gosterilinceOdakla installing this filter on widgets only.
        if (e->type() == QEvent::Show) sonraOdakla(static_cast<QWidget*>(o));
        return false;
    }
};

}  // namespace

void sonraOdakla(QWidget* w, Qt::FocusReason neden) {
    QPointer<QWidget> p(w);
    // With w as the timer's context, destroying w also cancels the pending call.
    QTimer::singleShot(0, w, korumali("sonra odakla", [p, neden] {
                           if (p && p->isVisible() && p->isEnabled()) p->setFocus(neden);
                       }));
}

void gosterilinceOdakla(QWidget* w) {
    ilkOdakYap(w);
    w->installEventFilter(new OdakGosterimi(w));
    // A widget that is already visible sends no Show event now, so its first focus is queued here.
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
        // isVisibleTo ignores whether kap itself is shown yet, so a named control can be found
        // before the screen appears.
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
    // The window remembers its focus child even while inactive, unlike QApplication::focusWidget.
    const QWidget* odak = kap->window()->focusWidget();
    return odak && (odak == kap || kap->isAncestorOf(odak));
}

void acilisOdagi(QWidget* kap) {
    if (!kap) return;
    if (QWidget* hedef = ilkOdakBul(kap)) {
        // Deferred even when the target is known, since it may not be visible until the next turn.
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

void kaydirarakGoster(QWidget* w) {
    if (!w) return;
    // Yeni kurulan denetimlerin gösterilmesi ve yerleşimleri bekliyor olabilir: önce onlar.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (!w->isVisible()) return;
    // Half a text line of margin: a font height of 20 gives 10 pixels above and below.
    const int pay = w->fontMetrics().height() / 2;
    // Walking outwards lets each outer area measure the position left by the inner areas'
    // scrolling.
    for (QWidget* o = w->parentWidget(); o; o = o->parentWidget()) {
        auto* alan = qobject_cast<QScrollArea*>(o);
        if (!alan || !alan->widget() || !alan->widget()->isAncestorOf(w)) continue;
        QWidget* icerik = alan->widget();
        // Pending layout is applied first, otherwise mapTo would measure old positions.
        if (QLayout* l = icerik->layout()) l->activate();
        // Denetimin içerikteki yeri (iç alanlar kaydıysa o kaymayla).
        const QRect r(w->mapTo(icerik, QPoint(0, 0)), w->size());
        const QSize gorunen = alan->viewport()->size();
        QScrollBar* dikey = alan->verticalScrollBar();
        // Example: a control at top 140, height 20, margin 10 gives ust 130 and alt 170. With a
        // 100-pixel viewport at value 0, the bottom is out of view and the new value is 70.
        const int ust = r.top() - pay, alt = r.bottom() + 1 + pay;
        int deger = dikey->value();
        // Alandan uzun denetimin üstü görünür; değilse en az kayarak tamamı.
        if (alt - ust > gorunen.height() || ust < deger)
            deger = ust;
        else if (alt > deger + gorunen.height())
            deger = alt - gorunen.height();
        // The margin can push the target out of range: a control at the very top asks for -10 and
        // gets the minimum.
        dikey->setValue(std::clamp(deger, dikey->minimum(), dikey->maximum()));
        QScrollBar* yatay = alan->horizontalScrollBar();
        if (yatay->maximum() > 0) {
            int x = yatay->value();
            if (r.width() > gorunen.width() || r.left() < x)
                x = r.left();
            else if (r.right() + 1 > x + gorunen.width())
                x = r.right() + 1 - gorunen.width();
            yatay->setValue(std::clamp(x, yatay->minimum(), yatay->maximum()));
        }
    }
}

namespace {

// Odaktaki denetimi ve onu taşıyan kaydırma alanlarını izler; boyut değişince (ve odak gelince)
// bir sonraki turda denetimi gösterecek kadar kaydırır.
class OdakTakipcisi : public QObject {
  public:
    using QObject::QObject;

    void odakDegisti(QWidget* yeni) {
        // Filters come off the previous set first, so old controls and areas stop triggering
        // scrolls.
        for (const QPointer<QWidget>& w : std::as_const(izlenenler_))
            if (w) w->removeEventFilter(this);
        izlenenler_.clear();
        odak_ = yeni;
        if (!yeni) return;
        auto izle = [this](QWidget* w) {
            w->installEventFilter(this);
            izlenenler_.append(w);
        };
        // The control goes in first, so a list longer than one means that at least one scroll area
        // holds it.
        izle(yeni);
        for (QWidget* o = yeni->parentWidget(); o; o = o->parentWidget()) {
            auto* alan = qobject_cast<QScrollArea*>(o);
            if (!alan || !alan->widget() || !alan->widget()->isAncestorOf(yeni)) continue;
            izle(alan->widget());
            izle(alan->viewport());
        }
        if (izlenenler_.size() > 1) planla();
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Alanın içeriği her kaydırmada yer değiştirir: onun (ve görünen yerin) yalnız boyu
        // izlenir; denetimin kendisinin yeri de (üstüne bir şey eklenince kayar).
        const bool denetim = o == odak_;
        switch (e->type()) {
            case QEvent::Resize:
                // The filter sits only on the control, contents and viewports, so a resize of any
                // of them can hide the control.
                if (izlenenler_.size() > 1) planla();
                break;
            case QEvent::Move:
            case QEvent::Show:
                if (denetim && izlenenler_.size() > 1) planla();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    void planla() {
        // A burst of resize and move events collapses into one scroll per turn.
        if (bekliyor_) return;
        bekliyor_ = true;
        QTimer::singleShot(0, this, korumali("odağı göster", [this] {
                               // Cleared before scrolling, so geometry changes caused by the
                               // scroll can queue another pass.
                               bekliyor_ = false;
                               QWidget* w = odak_;
                               // Focus may have moved on since the timer was queued; then nothing
                               // scrolls.
                               if (w && w == QApplication::focusWidget()) kaydirarakGoster(w);
                           }));
    }

    QPointer<QWidget> odak_;
    QList<QPointer<QWidget>> izlenenler_;
    bool bekliyor_ = false;
};

}  // namespace

void odakGorunurKalsin() {
    static QPointer<OdakTakipcisi> takipci;
    auto* uygulama = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Repeated calls do nothing while a follower lives. It is a child of the application, so the
    // QPointer turns null once the application is destroyed.
    if (takipci || !uygulama) return;
    takipci = new OdakTakipcisi(uygulama);
    QObject::connect(uygulama, &QApplication::focusChanged, takipci,
                     korumali("odak takibi", [](QWidget*, QWidget* yeni) {
                         if (takipci) takipci->odakDegisti(yeni);
                     }));
}

OdakKutusu::OdakKutusu(QWidget* ust) : QWidget(ust) {
    // Focusable by click but not a Tab stop, so odaklanabilirler of an enclosing box leaves this
    // one out.
    setFocusPolicy(Qt::ClickFocus);
    // Every box sees every FocusIn in the application; odakGirdi sorts out which ones concern it.
    // Passing this as context ends the listening with the box.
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
    // Removal before appending keeps one entry per box and puts a reopened trap last, making it
    // the newest.
    kapanlar().removeAll(this);
    if (acik) kapanlar().append(this);
}

bool OdakKutusu::focusNextPrevChild(bool ileri) {
    const auto liste = odaklanabilirler(this);
    // Returning true with nothing to focus reports the key as handled, so Tab does not leave the
    // box. This holds even when kapan_ is off.
    if (liste.isEmpty()) return true;
    QWidget* simdiki = window()->focusWidget();
    qsizetype i = liste.indexOf(simdiki);
    // Focus on the box itself is not in the list: Tab then starts at the first control and
    // Shift+Tab at the last.
    if (i < 0) {
        i = ileri ? 0 : liste.size() - 1;
    } else {
        // Adding size - 1 steps back without going negative: with three controls, back from 0
        // gives (0 + 2) % 3 = 2, and forward from 2 gives 0.
        i = (i + (ileri ? 1 : liste.size() - 1)) % liste.size();
    }
    liste[i]->setFocus(ileri ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void OdakKutusu::odakGirdi(QWidget* alan, Qt::FocusReason neden) {
    if (isAncestorOf(alan) || alan == this) {
        // Remembered whether or not the trap is on, so a later escape can return to this control.
        sonIcOdak_ = alan;
        return;
    }
    if (!kapan_ || !isVisible() || alan->window() != window()) return;
    // Yalnız en son açılan görünür kapan geri çeker.
    for (auto it = kapanlar().crbegin(); it != kapanlar().crend(); ++it) {
        OdakKutusu* k = it->data();
        if (!k || !k->kapan_ || !k->isVisible() || k->window() != window()) continue;
        // A newer visible trap in the same window takes charge, so this one leaves the focus
        // alone.
        if (k != this) return;
        break;
    }
    QPointer<OdakKutusu> self(this);
    const bool geri = neden == Qt::BacktabFocusReason;
    QTimer::singleShot(0, this, korumali("odak kapanı", [self, geri] {
                           // The trap may have been closed or hidden within the turn; pulling
                           // focus back then would take it from the next screen.
                           if (!self || !self->kapan_ || !self->isVisible()) return;
                           QWidget* hedef = self->sonIcOdak_ && self->sonIcOdak_->isVisible()
                                                ? self->sonIcOdak_.data()
                                                : ilkOdaklanabilir(self, geri);
                           // With no usable control inside, the box takes the focus itself.
                           if (!hedef) hedef = self;
                           hedef->setFocus(geri ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                       }));
}

}  // namespace lorbek
