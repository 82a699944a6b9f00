/*
 * Gives ledger screens a shared rebuild cycle, along with the small widgets they are made of.
 * Requests go through yenidenKurIste() to the Yenileyici, which calls yenile(); that binds the
 * scope first and then either runs the subclass's kur() or, on a hidden screen, notes the missed
 * request for showEvent(). Data access starts from the bound scope each time, so a changed root is
 * picked up without the screen holding on to the old one.
 */
#include "ekranlar/defter/defter_tabani.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "altyapi/koruma.h"
#include "arayuz/erisim.h"
#include "arayuz/simgeler.h"
#include "arayuz/tema.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/ortak/kaydirma_alani.h"
#include "hatalar.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/kesinti_servisi.h"
#include "kurulum/kesinti_kurulumu.h"

namespace lorbek {

// An empty clock falls back to the real one, so simdi() can be called without a check.
DefterTabani::DefterTabani(Saat saat, QWidget* ust)
    : QWidget(ust),
      saat_(saat ? std::move(saat) : Saat(gercekSaat)),
      yenileyici_(new Yenileyici(this, [this] { yenile(); })) {}

// Yürüyen okuma okumanın yıkıcısında kesilir; sonucu gelse de kimseye yazılmaz.
DefterTabani::~DefterTabani() = default;

void DefterTabani::setCalistirici(DefterCalistirici calistirici) {
    okuma_.setCalistirici(std::move(calistirici));
}

// Null until baglan() has found a scope; servis() and okuma() pass that null on, so callers must
// test the result.
std::shared_ptr<KesintiKurulumu> DefterTabani::kurulum() const {
    const KurulumKapsami* kapsam = bag_.kapsam();
    return kapsam ? kapsam->kurulum() : nullptr;
}

std::shared_ptr<KesintiServisi> DefterTabani::servis() const {
    const auto k = kurulum();
    return k ? k->kesintiServisi() : nullptr;
}

std::shared_ptr<KesintiOkuma> DefterTabani::okuma() const {
    const auto k = kurulum();
    return k ? k->okuma() : nullptr;
}

// Okuyucu ve yazıcı her çağrıda ekranın o anki köküne bakar: ekran kapsamını bulmadan önce
// kurulan liste görünümü de kök değişince yeni veritabanını görür.
MetaOku DefterTabani::metaOku() const {
    // The returned function may outlive the screen. The weak pointer turns a late call into an
    // empty answer instead of an access to a destroyed widget.
    QPointer<const DefterTabani> self(this);
    return [self](const QString& anahtar) -> std::optional<QString> {
        const auto k = self ? self->kurulum() : nullptr;
        if (!k) return std::nullopt;
        return k->metaOku()(anahtar);
    };
}

MetaYaz DefterTabani::metaYaz() const {
    QPointer<const DefterTabani> self(this);
    return [self](const QString& anahtar, const std::optional<QString>& deger) {
        // With no screen or no root the value is dropped without an error.
        const auto k = self ? self->kurulum() : nullptr;
        if (k) k->metaYaz()(anahtar, deger);
    };
}

std::optional<QString> DefterTabani::meta(const QString& anahtar) const {
    try {
        // Only Hata is treated as a missing value; other exceptions go on to the caller.
        return metaOku()(anahtar);
    } catch (const Hata&) {
        return std::nullopt;  // kapanmakta olan veritabanı: değer yok sayılır
    }
}

void DefterTabani::simdiKur() {
    // Raised before the immediate run, because yenile() checks it to get past the visibility test
    // and then lowers it, making it good for one rebuild.
    zorla_ = true;
    yenidenKurIste();
    yenileyici_->simdi();
}

void DefterTabani::yenile() {
    // Binding comes before the visibility test, so a hidden screen also follows a scope change and
    // bagimliliklarDegisti() is not put off until it is shown.
    baglan();
    if (!zorla_ && !isVisible()) {
        gizliyken_ = true;
        return;
    }
    zorla_ = false;
    gizliyken_ = false;
    kur();
}

// Loops because the steps feed each other: a rebuild can start a read, and a finished read can
// request another rebuild. It ends only when neither is left, or when the screen is destroyed
// during the wait.
QCoro::Task<> DefterTabani::sessizlik() {
    QPointer<DefterTabani> self(this);
    while (self) {
        if (yenileyici_->bekliyor()) {
            yenileyici_->simdi();
            continue;
        }
        if (!okuma_.okuyor()) break;
        auto bekleme = okuma_.sessizlik();
        co_await bekleme;
    }
}

void DefterTabani::yenidenKurIste() {
    // Records that a rebuild was requested, not that it has finished; showEvent() uses it to
    // recognise a screen that never asked for one.
    kuruldu_ = true;
    yenileyici_->iste();
}

void DefterTabani::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Rebuilds on the first show, after a request missed while hidden, or when the screen now sits
    // under a different scope. Otherwise showing it again keeps the existing page and reads
    // nothing. The run is immediate, so stale content does not wait for the next turn.
    if (!kuruldu_ || gizliyken_ || KurulumKapsami::maybeOf(this) != bag_.kapsam()) {
        yenidenKurIste();
        yenileyici_->simdi();
    }
}

void DefterTabani::baglan() {
    if (bag_.bagla(this)) bagimliliklarDegisti();
}

QScrollArea* defterKaydirma(const QString& anahtar, QWidget* ust) {
    auto* k = kaydirmaAlani(anahtar, ust);
    // A bar that is always present keeps the content width constant when the page grows past the
    // viewport.
    k->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    k->viewport()->setProperty("sayfa", true);  // temanın yüzey rengi
    return k;
}

QLabel* defterEtiketi(const QString& metin, QWidget* ust,
                      std::initializer_list<const char*> ozellikler) {
    auto* l = new QLabel(metin, ust);
    l->setWordWrap(true);
    // Plain text keeps markup characters in names and notes literal.
    l->setTextFormat(Qt::PlainText);
    for (const char* o : ozellikler) l->setProperty(o, true);
    return l;
}

QWidget* defterAramaSatiri(QLineEdit* alan, QWidget* ust) {
    auto* satir = new QWidget(ust);
    auto* l = new QHBoxLayout(satir);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    auto* simge = new QLabel(satir);
    erisimAyarla(simge, {QAccessible::NoRole, true, {}, {}});
    temayiIzle(simge, [simge](const Tema& t) {
        const int boy = t.olcu(20);
        simge->setPixmap(
            simgeIkonu(Simge::ara, t.sema.yuzeyVaryantUzeri, boy).pixmap(QSize(boy, boy)));
    });
    l->addWidget(simge);
    l->addWidget(alan, 1);
    return satir;
}

// Qt reports -1 for the unit a font was not set in, so the positive one is scaled. Pixel sizes are
// whole numbers: 10 px times 1.25 is 12.5 and becomes 13, and the lower bound of 1 keeps a small
// factor from giving an invalid size.
QFont defterYazisi(QFont yazi, double kat) {
    if (yazi.pointSizeF() > 0) {
        yazi.setPointSizeF(yazi.pointSizeF() * kat);
    } else if (yazi.pixelSize() > 0) {
        yazi.setPixelSize(std::max(1, int(std::lround(yazi.pixelSize() * kat))));
    }
    return yazi;
}

// --- DefterKarti -----------------------------------------------------------------------

DefterKarti::DefterKarti(QWidget* ust) : QFrame(ust) {
    setProperty("kart", true);
    erisimiKur();
}

void DefterKarti::setSesli(const QString& etiket) {
    sesli_ = etiket;
    setAccessibleName(etiket);
}

void DefterKarti::setDokununca(std::function<void()> is) {
    // Stored first, as the focus policy, cursor and accessibility role below all depend on it. An
    // empty function turns the card back into plain text.
    is_ = std::move(is);
    setFocusPolicy(is_ ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(is_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    erisimiKur();
}

void DefterKarti::dokun() {
    if (is_) koru("kart", is_);
}

void DefterKarti::erisimiKur() {
    if (is_) {
        tekDugum(this, QAccessible::Button, [this] { dokun(); });
    } else {
        tekDugum(this, QAccessible::StaticText);
    }
}

void DefterKarti::mouseReleaseEvent(QMouseEvent* e) {
    // A release outside the card does nothing, so a press can be cancelled by dragging away.
    if (is_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        dokun();
        return;
    }
    QFrame::mouseReleaseEvent(e);
}

void DefterKarti::keyPressEvent(QKeyEvent* e) {
    if (is_ &&
        (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
        dokun();
        return;
    }
    QFrame::keyPressEvent(e);
}

void DefterKarti::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    if (!hasFocus()) return;
    const Tema t = Tema::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen kalem(t.odakRengi, t.odakKalinligi);
    p.setPen(kalem);
    // The pen is centred on its path, so the rectangle is inset by half its width: a 3 pixel pen
    // moves it in by 1.5 and the whole ring stays inside the card.
    const double y = t.odakKalinligi / 2.0;
    p.drawRoundedRect(QRectF(rect()).adjusted(y, y, -y, -y), 12, 12);
}

// --- BilgiIsareti ------------------------------------------------------------------------

BilgiIsareti::BilgiIsareti(const QString& ipucu, QWidget* ust) : QToolButton(ust) {
    setToolTip(ipucu);
    setAccessibleName(ipucu);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    temayiIzle(this, [this](const Tema& t) {
        setIcon(simgeIkonu(Simge::bilgi, t.sema.yuzeyVaryantUzeri, t.olcu(20)));
        setIconSize(t.olcu(QSize(20, 20)));
        setMinimumSize(t.olcu(QSize(48, 48)));
    });
    connect(this, &QToolButton::clicked, this,
            korumali("bilgi işareti", [this] { ipucunuGoster(); }));
}

void BilgiIsareti::ipucunuGoster() {
    // Shown directly, so a tap works without hovering. The point is the mark's lower left corner,
    // converted because QToolTip expects global coordinates.
    QToolTip::showText(mapToGlobal(QPoint(0, height())), toolTip(), this, {}, 8000);
}

}  // namespace lorbek
