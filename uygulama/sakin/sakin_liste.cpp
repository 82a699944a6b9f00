/*
 * Provides a scrolling column that can refresh itself, plus the spinner, text button, status row
 * and heading used with it. F5, a downward pull and an upward wheel turn at the top all lead to
 * yenile, which starts yenilemeyiSur unless a refresh is already running; the indicator stays up
 * until the awaited task ends. setCocuklar swaps the content and carries keyboard focus over by
 * object name. The event filter serves two sources: the viewport for gestures, and the vertical
 * bar for the gutter that keeps the content from shifting sideways.
 */
#include "sakin/sakin_liste.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "altyapi/koruma.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/tema.h"

namespace lorbek {

namespace {

// Çekişin yenilemeyi başlattığı uzaklık ve tekerlek açısı (iki çentik).
constexpr int kCekisEsigi = 64;
constexpr int kTekerlekEsigi = 240;

// Accepts null. Testing the TabFocus bit leaves out controls that take focus by click alone.
bool listeOdaklanabilir(const QWidget* w) {
    return w && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

}  // namespace

// --- IlerlemeCemberi -------------------------------------------------------------------

IlerlemeCemberi::IlerlemeCemberi(int boyut, QWidget* ust)
    : QWidget(ust), boyut_(boyut), zamanlayici_(new QTimer(this)) {
    zamanlayici_->setInterval(40);
    connect(zamanlayici_, &QTimer::timeout, this, [this] {
        // At 15 degrees every 40 ms a full turn takes 24 steps, a little under a second.
        aci_ = (aci_ + 15) % 360;
        update();
    });
    ErisimAyari a;
    a.rol = QAccessible::ProgressBar;
    a.tekDugum = true;
    a.durum = [](QAccessible::State& s) { s.busy = true; };
    erisimAyarla(this, std::move(a));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize IlerlemeCemberi::sizeHint() const {
    const int b = Tema::of(this).olcu(boyut_);
    return {b, b};
}

void IlerlemeCemberi::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Tema t = Tema::of(this);
    // The stroke is a tenth of the width but at least 3: a width of 28 gives 3, a width of 36
    // gives 3.6. Insetting by the full stroke keeps the round caps inside the widget.
    const qreal kalinlik = std::max(3.0, width() / 10.0);
    const QRectF r = QRectF(rect()).adjusted(kalinlik, kalinlik, -kalinlik, -kalinlik);
    QColor iz = t.sema.birincil;
    iz.setAlphaF(0.2);
    p.setPen(QPen(iz, kalinlik));
    p.drawEllipse(r);
    p.setPen(QPen(t.sema.birincil, kalinlik, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. Starting at 90
    // - aci_ puts the arc at the top and turns it clockwise as aci_ grows; the negative span draws
    // 100 degrees clockwise.
    p.drawArc(r, (90 - aci_) * 16, -100 * 16);
}

void IlerlemeCemberi::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The timer runs only while the spinner is shown; with reduced motion it never starts and the
    // arc stands still.
    if (!Tema::of(this).hareketAzalt) zamanlayici_->start();
}

void IlerlemeCemberi::hideEvent(QHideEvent* e) {
    zamanlayici_->stop();
    QWidget::hideEvent(e);
}

// --- metinDugmesi ---------------------------------------------------------------------

QPushButton* metinDugmesi(const QString& metin, std::function<void()> basinca,
                          const QString& anahtar) {
    auto* d = new QPushButton(metin);
    if (!anahtar.isEmpty()) d->setObjectName(anahtar);
    d->setAccessibleName(metin);
    d->setFocusPolicy(Qt::StrongFocus);
    // Must come before basinca is moved into the click handler below, after which it can no longer
    // be tested. A button without a callback starts disabled.
    d->setEnabled(static_cast<bool>(basinca));
    temayiIzle(d, [d](const Tema& t) { d->setMinimumHeight(t.olcu(48)); });
    // click() does nothing on a disabled button and otherwise follows the same path as a mouse
    // click.
    tekDugum(d, QAccessible::Button, [d] { d->click(); });
    QObject::connect(d, &QPushButton::clicked, d,
                     korumali("metin düğmesi", [basinca = std::move(basinca)] {
                         // Still needed if someone later enables a button that was made without a
                         // callback.
                         if (basinca) basinca();
                     }));
    return d;
}

// --- SakinListe ------------------------------------------------------------------------

SakinListe::SakinListe(Yenileme yenileme, QList<QWidget*> cocuklar, QWidget* ust)
    : QScrollArea(ust), yenileme_(std::move(yenileme)) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);

    auto* kap = new QWidget;
    // Kaydırma alanı içeriğini kendi paletiyle doldurur: zemin temanın sayfa zemini olsun.
    kap->setProperty("sayfa", true);
    auto* yatay = new QHBoxLayout(kap);
    yatay->setContentsMargins(0, 0, 0, 0);
    yatay->setSpacing(0);
    sutun_ = new QWidget;
    sutun_->setObjectName(QStringLiteral("sakin-liste-sutunu"));
    sutun_->setMaximumWidth(kEnGenis);
    sutun_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    duzen_ = new QVBoxLayout(sutun_);
    duzen_->setContentsMargins(16, 16, 16, 24);
    duzen_->setSpacing(12);
    // From here on the last item of duzen_ is this stretch. setCocuklar deletes the last item
    // without checking what it is, so nothing may be added after it.
    duzen_->addStretch(1);
    yatay->addStretch(1);
    // The large stretch gives the column almost all the width until it reaches its maximum; beyond
    // that the two equal side stretches share the rest and keep it centred.
    yatay->addWidget(sutun_, 1000);
    yatay->addStretch(1);
    // Dikey çubuğun yeri hep ayrılır: çubuk yokken sağdaki boşluk onun kadar; böylece içerik,
    // kaydırılan ve kaydırılmayan sekmeler arasında yana kaymaz.
    oluk_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    yatay->addItem(oluk_);
    setWidget(kap);
    verticalScrollBar()->installEventFilter(this);

    // A child of the viewport rather than of the content, so it stays at the top while the content
    // scrolls and takes no room in the layout.
    auto* gosterge = new QWidget(viewport());
    gosterge->setObjectName(QStringLiteral("sakin-yenileniyor"));
    auto* gl = new QHBoxLayout(gosterge);
    gl->setContentsMargins(8, 8, 8, 8);
    auto* cember = new IlerlemeCemberi(28);
    cember->setAccessibleName(QStringLiteral("Yükleniyor"));
    gl->addWidget(cember);
    gosterge->hide();
    gosterge_ = gosterge;

    // Installed after gosterge_ is set, because the filter moves the indicator when the viewport
    // is resized.
    viewport()->installEventFilter(this);
    setCocuklar(std::move(cocuklar));
}

void SakinListe::keyPressEvent(QKeyEvent* e) {
    // İçindeki denetimlerin kullanmadığı F5 de buraya gelir.
    if (yenileme_ && e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        e->accept();
        yenile();
        return;
    }
    QScrollArea::keyPressEvent(e);
}

QList<QWidget*> SakinListe::cocuklar() const {
    QList<QWidget*> l;
    for (const auto& c : cocuklar_)
        if (c) l.append(c);
    return l;
}

// Expects freshly made widgets: one already in the list would be added and then taken out again
// with the old ones. Null entries are skipped.
void SakinListe::setCocuklar(QList<QWidget*> cocuklar) {
    QWidget* odak = QApplication::focusWidget();
    const bool odakIceride = odak && sutun_->isAncestorOf(odak);
    const QString odakAdi = odakIceride ? odak->objectName() : QString();

    // The copy keeps the old widgets for removal at the end, while cocuklar_ holds just the new
    // ones, so bul cannot pick a control that is about to go.
    const auto eskiler = cocuklar_;
    cocuklar_.clear();
    // Sondaki esneme, yenilerin ardına yeniden eklenir.
    delete duzen_->takeAt(duzen_->count() - 1);
    for (QWidget* c : cocuklar) {
        if (!c) continue;
        duzen_->addWidget(c);
        c->show();
        cocuklar_.append(c);
    }
    duzen_->addStretch(1);

    // Odak yeni içerikteki aynı adlı denetime, yoksa listenin kendisine geçer; eskiler ancak
    // ondan sonra kalkar (yoksa odak pencerede başka bir yere atlardı). Denetim şimdilik etkisizse
    // (yükleme süren "Daha fazla göster") odak, liste odakta kaldıkça sonraki içerikte ona döner.
    auto bul = [this](const QString& ad) -> QWidget* {
        if (ad.isEmpty()) return nullptr;
        for (QWidget* c : cocuklar_) {
            QWidget* aday = c->objectName() == ad ? c : c->findChild<QWidget*>(ad);
            // A match that is disabled or hidden is passed over and the search goes on with the
            // next child.
            if (listeOdaklanabilir(aday) && aday->isVisibleTo(this)) return aday;
        }
        return nullptr;
    };
    if (odakIceride) {
        QWidget* hedef = bul(odakAdi);
        // Remembers the name only when no target was found. If the focused control had no name,
        // the list takes focus and nothing is pending.
        bekleyenOdak_ = hedef ? QString() : odakAdi;
        (hedef ? hedef : static_cast<QWidget*>(this))->setFocus(Qt::OtherFocusReason);
    } else if (hasFocus() && !bekleyenOdak_.isEmpty()) {
        if (QWidget* hedef = bul(bekleyenOdak_)) {
            bekleyenOdak_.clear();
            hedef->setFocus(Qt::OtherFocusReason);
        }
    } else {
        // Focus has gone elsewhere, so the remembered name is dropped; otherwise a later swap
        // would pull focus away from where the user is.
        bekleyenOdak_.clear();
    }
    for (const auto& e : eskiler) {
        if (!e) continue;
        duzen_->removeWidget(e);
        kaldirVeSil(e);
    }
}

bool SakinListe::enUstte() const {
    // Content too short to scroll has its value at the minimum, so it counts as being at the top
    // and can be pulled too.
    return verticalScrollBar()->value() <= verticalScrollBar()->minimum();
}

void SakinListe::yenile() {
    // yenilemeyiSur raises the flag before it first waits, so further gestures during a refresh do
    // nothing.
    if (!yenileme_ || yenileniyor_) return;
    korumaliBaslat("liste yenileme", yenilemeyiSur());
}

QCoro::Task<> SakinListe::yenilemeyiSur() {
    // The list may be deleted while the refresh is awaited; this pointer then turns null and tells
    // the code after the wait.
    QPointer<SakinListe> self(this);
    yenileniyor_ = true;
    gosterge_->adjustSize();
    gosterge_->move((viewport()->width() - gosterge_->width()) / 2, 0);
    gosterge_->show();
    gosterge_->raise();
    // Covers both the call itself and the awaited result, so after a failure the flag and the
    // indicator are still reset.
    try {
        auto is = yenileme_();
        co_await is;
    } catch (...) {
        korumaRaporu("sakin listesi yenileme", std::current_exception());
    }
    // Must stay ahead of the two lines below, which touch members.
    if (!self) co_return;
    yenileniyor_ = false;
    gosterge_->hide();
}

void SakinListe::olugunuGuncelle() {
    // Bar and gutter replace each other. With a bar 14 wide, the viewport is 14 narrower while it
    // shows and the gutter is 0; when it hides, the gutter becomes 14 and the content keeps its
    // width.
    const int g =
        verticalScrollBar()->isVisibleTo(this) ? 0 : verticalScrollBar()->sizeHint().width();
    if (oluk_->sizeHint().width() == g) return;
    oluk_->changeSize(g, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // changeSize does not tell the layout, so it must be invalidated for the new width to count.
    if (widget() && widget()->layout()) widget()->layout()->invalidate();
}

bool SakinListe::eventFilter(QObject* o, QEvent* e) {
    // Handled before the yenileme_ test because lists that cannot refresh need the gutter as well.
    if (o == verticalScrollBar()) {
        if (e->type() == QEvent::Show || e->type() == QEvent::Hide ||
            e->type() == QEvent::StyleChange || e->type() == QEvent::Resize)
            olugunuGuncelle();
        return QScrollArea::eventFilter(o, e);
    }
    if (o != viewport() || !yenileme_) return QScrollArea::eventFilter(o, e);
    switch (e->type()) {
        case QEvent::Resize:
            gosterge_->move((viewport()->width() - gosterge_->width()) / 2, 0);
            break;
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(e);
            cekildi_ = false;
            // Accepting the press makes the viewport the receiver of the moves and the release
            // that follow, even outside its bounds. Away from the top no start point is kept, so
            // that drag cannot refresh.
            if (m->button() == Qt::LeftButton && enUstte()) {
                basilanY_ = int(m->position().y());
                m->accept();
                return true;
            }
            basilanY_.reset();
            break;
        }
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            // A press at y 20 refreshes once the pointer reaches y 84. cekildi_ then blocks a
            // second refresh until the button is released or pressed anew.
            if (basilanY_ && !cekildi_ && (m->buttons() & Qt::LeftButton) &&
                m->position().y() - *basilanY_ >= kCekisEsigi) {
                cekildi_ = true;
                yenile();
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            basilanY_.reset();
            cekildi_ = false;
            break;
        case QEvent::Wheel: {
            auto* w = static_cast<QWheelEvent*>(e);
            const int dy = w->angleDelta().y();
            if (dy > 0 && enUstte()) {
                // Small touchpad steps add up: two steps of 120 or eight of 30 reach the
                // threshold. A downward turn starts the count over, and the event still goes on to
                // normal scrolling.
                tekerlekAcisi_ += dy;
                if (tekerlekAcisi_ >= kTekerlekEsigi) {
                    tekerlekAcisi_ = 0;
                    yenile();
                }
            } else if (dy < 0) {
                tekerlekAcisi_ = 0;
            }
            break;
        }
        default:
            break;
    }
    return QScrollArea::eventFilter(o, e);
}

// --- SakinDurumSatiri ------------------------------------------------------------------

SakinDurumSatiri::SakinDurumSatiri(const QString& metin, bool mesgul, QWidget* ust)
    : QWidget(ust), metin_(metin), mesgul_(mesgul) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 24, 0, 24);
    // In the busy form the text is not drawn; it serves only as the spinner's accessible name.
    if (mesgul) {
        auto* c = new IlerlemeCemberi(36);
        c->setAccessibleName(metin);
        l->addWidget(c, 0, Qt::AlignHCenter);
    } else {
        auto* e = new QLabel(metin);
        e->setTextFormat(Qt::PlainText);
        e->setWordWrap(true);
        e->setAlignment(Qt::AlignHCenter);
        e->setProperty("ikincil", true);
        l->addWidget(e);
    }
}

// --- Baslik ----------------------------------------------------------------------------

Baslik::Baslik(const QString& baslik, QWidget* ust) : QLabel(baslik, ust) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    baslikYap(this, 2);
}

}  // namespace lorbek
