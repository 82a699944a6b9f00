/*
 * Draws and runs the shell's clickable rows, together with their icons, scroll area and separator
 * line. A row builds its child widgets once from its Ayar, and the theme callback then sets
 * margins and colours. Mouse, keyboard and accessibility presses all end in the clicked signal,
 * which calls the stored dokununca_. The selected state is fixed at construction, so showing
 * another selection needs a new row. Backgrounds, the marker bar and the focus ring are painted by
 * the row itself, while the labels get their colours through style sheets.
 */
#include "ekranlar/kabuk/kabuk_satiri.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/erisim.h"
#include "arayuz/tema.h"

namespace lorbek {

KabukSimgeEtiketi::KabukSimgeEtiketi(KabukSimgesi simge, int boyut, KabukSimgeRengi renk,
                                     QWidget* ust)
    : QWidget(ust), simge_(simge), renk_(std::move(renk)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // boyut is an unscaled size; the theme converts it, so the box follows a change of scale as
    // well as of colour.
    temayiIzle(this, [this, boyut](const Tema& t) {
        setFixedSize(t.olcu(QSize(boyut, boyut)));
        update();
    });
}

void KabukSimgeEtiketi::setSimge(KabukSimgesi s) {
    simge_ = s;
    update();
}

void KabukSimgeEtiketi::setSecili(bool secili) {
    secili_ = secili;
    update();
}

void KabukSimgeEtiketi::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const RenkSemasi s = Tema::of(this).sema;
    // A supplied colour function replaces the default choice completely, but the disabled opacity
    // below still applies to its result.
    QColor c = renk_ ? renk_(s, secili_) : (secili_ ? s.birincil : s.yuzeyVaryantUzeri);
    if (!isEnabled()) c.setAlphaF(0.38);
    kabukSimgesiCiz(p, simge_, QRectF(rect()), c);
}

KabukSatiri::KabukSatiri(Ayar ayar, std::function<void()> dokununca, QWidget* ust)
    : QAbstractButton(ust), ayar_(std::move(ayar)) {
    setFocusPolicy(Qt::StrongFocus);
    // Dar yerde etiket sarılır: satır en geniş sözcüğüne dek daralabilir.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setText(ayar_.etiket);
    auto* l = new QHBoxLayout(this);
    l->setSpacing(12);
    // Üst düzen satırın yüksekliğini düzenin genişliğe göre yüksekliğinden alır (etiket sarılır):
    // en az yükseklik görünmez bir dikmeyle tutulur.
    dayanak_ = new QWidget;
    // Each child lets the mouse through, so that presses and hover reach the button and not the
    // widget lying on top of it.
    dayanak_->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(dayanak_);
    if (ayar_.ikon) {
        simge_ = new KabukSimgeEtiketi(*ayar_.ikon, ayar_.siki ? 20 : 24);
        simge_->setSecili(ayar_.secili);
        l->addWidget(simge_, 0, Qt::AlignVCenter);
    }
    auto* metinler = new QVBoxLayout;
    metinler->setContentsMargins(0, 0, 0, 0);
    metinler->setSpacing(0);
    etiket_ = new QLabel(ayar_.etiket);
    // Plain text keeps characters such as < in a label from being read as markup.
    etiket_->setTextFormat(Qt::PlainText);
    etiket_->setWordWrap(true);
    etiket_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = etiket_->font();
    f.setBold(ayar_.secili);
    etiket_->setFont(f);
    metinler->addWidget(etiket_);
    if (!ayar_.altMetin.isEmpty()) {
        alt_ = new QLabel(ayar_.altMetin);
        alt_->setTextFormat(Qt::PlainText);
        alt_->setWordWrap(true);
        alt_->setAttribute(Qt::WA_TransparentForMouseEvents);
        metinler->addWidget(alt_);
    }
    l->addLayout(metinler, 1);
    if (ayar_.sonIkon) {
        sonSimge_ = new KabukSimgeEtiketi(*ayar_.sonIkon, ayar_.siki ? 16 : 20);
        sonSimge_->setObjectName(ayar_.sonIkonAnahtari);
        sonSimge_->setSecili(ayar_.secili);
        l->addWidget(sonSimge_, 0, Qt::AlignVCenter);
    }
    if (!ayar_.sonMetin.isEmpty()) {
        son_ = new QLabel(ayar_.sonMetin);
        son_->setTextFormat(Qt::PlainText);
        son_->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(son_, 0, Qt::AlignVCenter);
    }
    // The marker is a child outside the layout, so isaretiYerlestir has to position it. Its bar is
    // painted in the row's paintEvent, from this widget's geometry.
    if (ayar_.secili && ayar_.isaretCubugu) {
        isaret_ = new QWidget(this);
        isaret_->setObjectName(QStringLiteral("menu-secili-isareti"));
        isaret_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Registered after the children exist, because the callback uses the layout, dayanak_ and the
    // labels.
    temayiIzle(this, [this](const Tema& t) {
        bosluklariKur(t);
        updateGeometry();
        renkleriYenile();
    });
    setAccessibleName(ayar_.sesliAd.isEmpty() ? ayar_.etiket : ayar_.sesliAd);
    tekDugum(
        this, QAccessible::Button, [this] { click(); },
        [this](QAccessible::State& s) {
            if (ayar_.secilebilir) {
                s.selectable = true;
                s.selected = ayar_.secili;
            }
        });
    // dokununca_ is looked up at click time, so setDokununca can replace the action without a new
    // connection. An empty action makes the click do nothing.
    connect(this, &QAbstractButton::clicked, this, korumali("kabuk satırı", [this] {
                if (dokununca_) dokununca_();
            }));
    setDokununca(std::move(dokununca));
}

QSize KabukSatiri::sizeHint() const {
    QSize s = QAbstractButton::sizeHint();
    // The layout may ask for more when a label wraps, so the configured height is only a lower
    // limit.
    s.setHeight(std::max(s.height(), Tema::of(this).olcu(ayar_.enAzYukseklik)));
    return s;
}

QSize KabukSatiri::minimumSizeHint() const {
    QSize s = QAbstractButton::minimumSizeHint();
    s.setHeight(std::max(s.height(), Tema::of(this).olcu(ayar_.enAzYukseklik)));
    return s;
}

void KabukSatiri::setDokununca(std::function<void()> dokununca) {
    dokununca_ = std::move(dokununca);
}

void KabukSatiri::setSade(bool sade) {
    if (sade == sade_) return;
    sade_ = sade;
    // Only the end icon is hidden; the short text in son_ stays visible.
    if (sonSimge_) sonSimge_->setVisible(!sade);
    bosluklariKur(Tema::of(this));
    layout()->invalidate();
    updateGeometry();
}

// With a scale of 1 and the normal form, yan is 16 and the spacing 12, so the left margin is 4.
// The zero-width strut and its 12 of spacing then put the icon at 16. The strut is 48 - 2 * 8 = 32
// high, which with both vertical margins gives the row its 48.
void KabukSatiri::bosluklariKur(const Tema& t) {
    auto* l = static_cast<QHBoxLayout*>(layout());
    const int yan = t.olcu(ayar_.siki ? 12 : 16);
    const int dikey = t.olcu(ayar_.siki ? 4 : 8);
    // Dikmeden sonraki aralık soldaki boşluktan düşülür.
    const int girinti = sade_ ? 0 : t.olcu(ayar_.girinti);
    const int sol = std::max(0, yan + girinti - l->spacing());
    l->setContentsMargins(sol, dikey, yan, dikey);
    dayanak_->setFixedSize(0, std::max(0, t.olcu(ayar_.enAzYukseklik) - 2 * dikey));
}

void KabukSatiri::setSesliAd(const QString& ad) {
    ayar_.sesliAd = ad;
    setAccessibleName(ad.isEmpty() ? ayar_.etiket : ad);
}

// Style sheets hold fixed colour values, so this must run again after each change of theme or
// enabled state. alt_ and son_ exist only if their texts were given.
void KabukSatiri::renkleriYenile() {
    const RenkSemasi s = Tema::of(this).sema;
    QColor yazi = s.yuzeyUzeri;
    QColor ikinci = s.yuzeyVaryantUzeri;
    if (!isEnabled()) {
        yazi.setAlphaF(0.38);
        ikinci.setAlphaF(0.38);
    }
    etiket_->setStyleSheet(QStringLiteral("color: %1;").arg(qssRenk(yazi)));
    if (alt_) alt_->setStyleSheet(QStringLiteral("color: %1;").arg(qssRenk(ikinci)));
    if (son_) {
        QColor c = ayar_.secili ? s.birincil : s.yuzeyVaryantUzeri;
        if (!isEnabled()) c.setAlphaF(0.38);
        son_->setStyleSheet(QStringLiteral("color: %1;").arg(qssRenk(c)));
    }
    isaretiYerlestir();
    update();
}

void KabukSatiri::isaretiYerlestir() {
    if (!isaret_) return;
    const Tema t = Tema::of(this);
    // Leaves 8 scaled units free above and below. At a scale of 1 a row 48 high gets a bar 4 wide
    // and 32 high; a very low row gets height 0 and not a negative one.
    isaret_->setGeometry(0, t.olcu(8), t.olcu(4), std::max(0, height() - t.olcu(16)));
}

void KabukSatiri::resizeEvent(QResizeEvent* e) {
    QAbstractButton::resizeEvent(e);
    isaretiYerlestir();
}

void KabukSatiri::changeEvent(QEvent* e) {
    QAbstractButton::changeEvent(e);
    // Disabled text is drawn at 38 percent opacity, which is part of the style sheet and so has to
    // be written anew.
    if (e->type() == QEvent::EnabledChange) koru("kabuk satırı", [this] { renkleriYenile(); });
}

void KabukSatiri::keyPressEvent(QKeyEvent* e) {
    // Return without a modifier goes through click(), so it takes the same path as the mouse.
    // Other keys go to the base class, which handles Space.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        e->modifiers() == Qt::NoModifier) {
        e->accept();
        if (isEnabled()) click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void KabukSatiri::paintEvent(QPaintEvent*) {
    const Tema t = Tema::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset leaves a narrow gap between the backgrounds of neighbouring rows.
    const QRectF alan = QRectF(rect()).adjusted(2, 1, -2, -1);
    QColor zemin = Qt::transparent;
    // Selection wins over pressed, and pressed over hover, so a selected row keeps its background
    // under the mouse.
    if (ayar_.secili) {
        zemin = t.sema.birincilKap;
    } else if (isDown()) {
        zemin = t.sema.yuzeyUzeri;
        zemin.setAlphaF(0.12);
    } else if (underMouse() && isEnabled()) {
        zemin = t.sema.yuzeyUzeri;
        zemin.setAlphaF(0.08);
    }
    if (zemin.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(zemin);
        p.drawRoundedRect(alan, 8, 8);
    }
    if (isaret_) {
        p.setPen(Qt::NoPen);
        p.setBrush(t.sema.birincil);
        p.drawRoundedRect(QRectF(isaret_->geometry()), 2, 2);
    }
    // Drawn last so that the background cannot cover it. The pen is centred on its path, so the
    // path moves in by half the thickness: a ring of 2 is inset by 1 and stays within alan.
    if (hasFocus()) {
        const qreal k = t.odakKalinligi;
        p.setPen(QPen(t.odakRengi, k));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(alan.adjusted(k / 2, k / 2, -k / 2, -k / 2), 8, 8);
    }
}

KabukKaydirmasi::KabukKaydirmasi(QWidget* icerik, QWidget* ust) : QScrollArea(ust) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    if (icerik) setIcerik(icerik);
}

void KabukKaydirmasi::setIcerik(QWidget* icerik) {
    // icerik must not be null, since it is used again below; the constructor checks this before
    // calling.
    setWidget(icerik);
    // setWidget içeriğin zeminini doldurur; kabukta zemin altındakinindir.
    icerik->setAutoFillBackground(false);
}

// The width includes the vertical scroll bar, so the content keeps its wanted width when the bar
// appears: content of 300 with a bar of 14 asks for 314.
QSize KabukKaydirmasi::sizeHint() const {
    if (!widget()) return QScrollArea::sizeHint();
    const QSize ic = widget()->sizeHint();
    const int cubuk = verticalScrollBar() ? verticalScrollBar()->sizeHint().width() : 0;
    return {ic.width() + cubuk, ic.height()};
}

KabukAyirici::KabukAyirici(int yukseklik, QWidget* ust) : QWidget(ust) {
    setFixedHeight(yukseklik);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void KabukAyirici::paintEvent(QPaintEvent*) {
    const Tema t = Tema::of(this);
    QPainter p(this);
    // Integer division keeps the line inside the widget: height 1 gives y = 0, and height 17 gives
    // y = 8.
    const int y = height() / 2;
    p.fillRect(QRect(0, y, width(), 1), t.yuksekKontrast ? t.sema.cizgi : t.sema.cizgiVaryant);
}

}  // namespace lorbek
