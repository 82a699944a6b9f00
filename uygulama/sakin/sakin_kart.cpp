/*
 * Provides the clickable box, the figure card built on it, and the grid that arranges cards by
 * width and text scale. Mouse, keyboard and screen reader presses on a box all end in dokun, and
 * every change of label or action passes through erisimiKur so the accessible node keeps up. A
 * card builds its rows from its settings first, then hands its label and action to the base. The
 * grid uses no QLayout: diz both measures for heightForWidth and places the cards on resize, so
 * the two use the same arithmetic.
 */
#include "sakin/sakin_kart.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

#include "altyapi/koruma.h"
#include "arayuz/erisim.h"
#include "arayuz/simgeler.h"
#include "arayuz/tema.h"
#include "ekranlar/ortak/simge_dugmesi.h"
#include "sakin/sakin_liste.h"

namespace lorbek {

namespace {

constexpr qreal kKartYaricapi = 12;

// PlainText stops QLabel from guessing at markup, so a value containing tags is shown as typed.
// The tight form returns a TekSatirEtiket, which the card's constructor relies on.
QLabel* kartEtiketi(const QString& metin, bool siki) {
    QLabel* e = siki ? new TekSatirEtiket(metin) : new QLabel(metin);
    e->setTextFormat(Qt::PlainText);
    if (!siki) e->setWordWrap(true);
    return e;
}

}  // namespace

// --- DokunulanKutu ---------------------------------------------------------------------

DokunulanKutu::DokunulanKutu(bool kart, QWidget* ust) : QFrame(ust), kart_(kart) {
    if (kart_) setProperty("kart", true);
    setFocusPolicy(Qt::NoFocus);
    erisimiKur();
}

// While an action is set the role stays Button; duzRol is only stored then and takes effect once
// the action is removed.
void DokunulanKutu::setSesli(const QString& etiket, QAccessible::Role duzRol) {
    duzRol_ = duzRol;
    setAccessibleName(etiket);
    erisimiKur();
}

void DokunulanKutu::setDokununca(std::function<void()> is) {
    // An empty function turns the box back into plain content that takes no focus.
    is_ = std::move(is);
    setFocusPolicy(is_ ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(is_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    erisimiKur();
}

void DokunulanKutu::erisimiKur() {
    const QAccessible::Role rol = is_ ? QAccessible::Button : duzRol_;
    if (is_) {
        // Goes through dokun instead of capturing is_, so the enabled state and the action are
        // those at the moment of the press.
        tekDugum(this, rol, [this] { dokun(); });
    } else {
        tekDugum(this, rol);
    }
    // erisimAyarla kendi düğümünü yerinde bırakır; rol değiştiyse düğüm yeniden kurulsun.
    if (auto* d = QAccessible::queryAccessibleInterface(this); d && d->role() != rol)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(d));
}

void DokunulanKutu::dokun() {
    if (!is_ || !isEnabled()) return;
    // Kopya: iş bu kutuyu silebilir.
    const auto is = is_;
    koru("sakin kartı", is);
}

void DokunulanKutu::paintEvent(QPaintEvent* e) {
    // The frame comes first and child labels are painted after their parent, so the overlay lies
    // between the background and the text.
    QFrame::paintEvent(e);
    if (!is_) return;
    const Tema t = Tema::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal yaricap = kart_ ? kKartYaricapi : 8;
    if (ustunde_ || basili_) {
        QPainterPath yol;
        yol.addRoundedRect(QRectF(rect()), yaricap, yaricap);
        QColor ortu = t.sema.yuzeyUzeri;
        ortu.setAlphaF(basili_ ? 0.12 : 0.06);
        p.fillPath(yol, ortu);
    }
    if (hasFocus()) {
        const qreal w = t.odakKalinligi;
        p.setPen(QPen(t.odakRengi, w));
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the rectangle shrinks by half the pen width. With a
        // width of 2 it moves in by 1 on each side and the whole stroke stays inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), yaricap, yaricap);
    }
}

void DokunulanKutu::mousePressEvent(QMouseEvent* e) {
    // An ignored press climbs to the parent, so a box without an action does not block the pull
    // gesture of the list around it.
    if (!is_ || e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    basili_ = true;
    update();
    e->accept();
}

void DokunulanKutu::mouseReleaseEvent(QMouseEvent* e) {
    if (!basili_) {
        e->ignore();
        return;
    }
    basili_ = false;
    update();
    e->accept();
    // Runs last because the action may delete this box. Letting go outside the box cancels the
    // press.
    if (rect().contains(e->position().toPoint())) dokun();
}

void DokunulanKutu::keyPressEvent(QKeyEvent* e) {
    if (is_ && e->modifiers() == Qt::NoModifier &&
        (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
        e->accept();
        dokun();
        return;
    }
    // The base class ignores keys it has no use for, so they travel on to the parent; this is how
    // F5 reaches the list.
    QFrame::keyPressEvent(e);
}

void DokunulanKutu::enterEvent(QEnterEvent* e) {
    ustunde_ = true;
    update();
    QFrame::enterEvent(e);
}

void DokunulanKutu::leaveEvent(QEvent* e) {
    ustunde_ = false;
    // Clearing the pressed state here removes the overlay and makes a later release count for
    // nothing.
    basili_ = false;
    update();
    QFrame::leaveEvent(e);
}

void DokunulanKutu::focusInEvent(QFocusEvent* e) {
    update();
    QFrame::focusInEvent(e);
}

void DokunulanKutu::focusOutEvent(QFocusEvent* e) {
    update();
    QFrame::focusOutEvent(e);
}

// --- SakinKart -------------------------------------------------------------------------

SakinKart::SakinKart(Ayar ayar, QWidget* ust) : DokunulanKutu(true, ust), ayar_(std::move(ayar)) {
    if (!ayar_.anahtar.isEmpty()) setObjectName(ayar_.anahtar);
    auto* yatay = new QHBoxLayout(this);
    const bool siki = ayar_.siki;
    yatay->setContentsMargins(siki ? 12 : 16, siki ? 10 : 14, siki ? 4 : 12, siki ? 10 : 14);
    yatay->setSpacing(siki ? 4 : 8);
    auto* dikey = new QVBoxLayout;
    dikey->setSpacing(2);

    auto* baslik = kartEtiketi(ayar_.baslik, siki);
    baslik->setObjectName(QStringLiteral("sakin-kart-baslik"));
    baslik->setProperty("ikincil", true);
    baslik->setProperty("kucuk", siki);
    dikey->addWidget(baslik);

    auto* deger = kartEtiketi(ayar_.deger, siki);
    deger->setObjectName(QStringLiteral("sakin-kart-deger"));
    // The cast is valid only because kartEtiketi was given the same siki value; the two conditions
    // must stay in step.
    if (siki) {
        // Dörtlü ızgaranın dar hücresinde tutar kısaltılmadan sığsın: olağan boyda, kalın.
        static_cast<TekSatirEtiket*>(deger)->setKalin(true);
    } else {
        deger->setProperty("baslik", 1);
    }
    deger->setProperty("hata", ayar_.uyari);
    dikey->addWidget(deger);

    // Tests whether a value is present, not its text: an empty string still adds a row.
    if (ayar_.altBaslik) {
        auto* alt = kartEtiketi(*ayar_.altBaslik, siki);
        alt->setObjectName(QStringLiteral("sakin-kart-alt"));
        alt->setProperty("ikincil", true);
        alt->setProperty("kucuk", true);
        dikey->addWidget(alt);
    }
    // The stretch gives the text column all spare width, which pushes the arrow to the right edge.
    yatay->addLayout(dikey, 1);

    if (ayar_.dokununca) {
        const int boy = siki ? 18 : 24;
        auto* ok = new SimgeEtiketi(Simge::sagaOk, boy,
                                    [](const RenkSemasi& s, bool) { return s.yuzeyVaryantUzeri; });
        temayiIzle(ok, [ok, boy](const Tema& t) { ok->setFixedSize(t.olcu(QSize(boy, boy))); });
        yatay->addWidget(ok, 0, Qt::AlignVCenter);
    }
    setSesli(ayar_.sesli);
    setDokununca(ayar_.dokununca);
}

// --- KartIzgarasi ----------------------------------------------------------------------

KartIzgarasi::KartIzgarasi(QList<QWidget*> kartlar, QWidget* ust)
    : QWidget(ust), kartlar_(std::move(kartlar)) {
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
    p.setHeightForWidth(true);
    setSizePolicy(p);
    // The grid becomes the parent of the cards. setParent hides a widget, hence the show call, and
    // the filter stands in for the layout that would otherwise notice a card changing size.
    for (QWidget* k : kartlar_) {
        k->setParent(this);
        k->installEventFilter(this);
        k->show();
    }
    // The scale must be stored before diz runs, since sutunSayisi reads it.
    temayiIzle(this, [this](const Tema& t) {
        olcek_ = t.yaziOlcegi;
        updateGeometry();
        diz(width(), true);
    });
}

// Rounding to whole percent keeps floating-point noise away from the limit: 1.3 gives 130 and may
// still have several columns, 1.31 gives 131 and has one.
int KartIzgarasi::sutunSayisi(int genislik) const {
    // 10 puntoluk yazı 13 puntoyu geçiyorsa (ölçek 130 %'ün üstünde) tek sütun.
    if (kartlar_.size() < 2 || std::lround(olcek_ * 100) > 130 || genislik < 300) return 1;
    return genislik >= 560 ? 4 : 2;
}

int KartIzgarasi::diz(int genislik, bool yerlestir) const {
    if (kartlar_.isEmpty()) return 0;
    const int sutun = sutunSayisi(genislik);
    const int bos = genislik - (sutun - 1) * kAra;
    // Multiplying before dividing spreads the leftover pixels. For width 563 and 4 columns, bos is
    // 539: the cells are 134, 135, 135 and 135 wide, start at 0, 142, 285 and 428, and the last
    // ends exactly at 563.
    auto hucreX = [&](int i) { return i * bos / sutun + i * kAra; };
    auto hucreG = [&](int i) { return (i + 1) * bos / sutun - i * bos / sutun; };
    int y = 0;
    for (qsizetype bas = 0; bas < kartlar_.size(); bas += sutun) {
        int h = 0;
        for (int i = 0; i < sutun && bas + i < kartlar_.size(); ++i) {
            const QWidget* k = kartlar_[bas + i];
            const int g = hucreG(i);
            // Wrapped text grows taller in a narrow cell, so the height is asked for at the cell's
            // real width.
            const int kh = k->hasHeightForWidth() ? k->heightForWidth(g) : k->sizeHint().height();
            h = std::max({h, kh, k->minimumSizeHint().height()});
        }
        if (yerlestir) {
            for (int i = 0; i < sutun && bas + i < kartlar_.size(); ++i)
                kartlar_[bas + i]->setGeometry(hucreX(i), y, hucreG(i), h);
        }
        y += h + kAra;
    }
    // Takes off the gap added after the last row. The early return for an empty grid keeps this
    // from giving -8.
    return y - kAra;
}

int KartIzgarasi::heightForWidth(int genislik) const {
    return diz(genislik, false);
}

QSize KartIzgarasi::sizeHint() const {
    constexpr int kTercih = 560;
    return {kTercih, heightForWidth(kTercih)};
}

QSize KartIzgarasi::minimumSizeHint() const {
    int g = 0;
    // One column is the narrowest arrangement, so the widest card sets the limit; the height is
    // left to heightForWidth.
    for (const QWidget* k : kartlar_) g = std::max(g, k->minimumSizeHint().width());
    return {g, 0};
}

void KartIzgarasi::resizeEvent(QResizeEvent*) {
    // Üstün düzeni eski bir yüksekliği saklamış olabilir (yazı ölçeği sütun sayısını değiştirdi):
    // bu genişliğin yüksekliği başkaysa yeniden sorması istenir, kartlar kesik kalmaz.
    if (diz(width(), true) != height()) updateGeometry();
}

bool KartIzgarasi::eventFilter(QObject* o, QEvent* e) {
    // A card's inner layout posts LayoutRequest to the card itself, for example when a label
    // changes. The event is only observed here and still reaches the card.
    if (e->type() == QEvent::LayoutRequest && kartlar_.contains(qobject_cast<QWidget*>(o))) {
        updateGeometry();
        diz(width(), true);
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace lorbek
