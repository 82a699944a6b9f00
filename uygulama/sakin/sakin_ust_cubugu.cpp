/*
 * Provides the top bar of the resident screens, its icon buttons, and a page that puts such a bar
 * above a body. The bar is one horizontal row: back button at the front, title taking the free
 * width, actions at the end. A page closes itself through Gezgin, either from the back button or
 * from an unused Escape.
 */
#include "sakin/sakin_ust_cubugu.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/erisim.h"
#include "arayuz/gezgin.h"
#include "arayuz/tema.h"
#include "ekranlar/ortak/simge_dugmesi.h"

namespace lorbek {

// The returned button has no parent yet; whoever places it in a layout gives it one. An empty
// action is allowed and the click then does nothing.
QToolButton* sakinSimgeDugmesi(Simge simge, const QString& ipucu, const QString& anahtar,
                               std::function<void()> is) {
    auto* d = new SimgeDugmesi(simge, [](const RenkSemasi& s, bool) { return s.yuzeyUzeri; });
    if (!anahtar.isEmpty()) d->setObjectName(anahtar);
    d->setToolTip(ipucu);
    d->setAccessibleName(ipucu);
    temayiIzle(d, [d](const Tema& t) {
        d->setIconSize(t.olcu(QSize(24, 24)));
        // The touch area is twice the icon and both grow with the theme's scale.
        d->setMinimumSize(t.olcu(QSize(48, 48)));
    });
    // Activation by assistive technology goes through click(), so it takes the same path as a tap.
    tekDugum(d, QAccessible::Button, [d] { d->click(); });
    QObject::connect(d, &QToolButton::clicked, d, korumali("simge düğmesi", [is = std::move(is)] {
                         if (is) is();
                     }));
    return d;
}

SakinUstCubugu::SakinUstCubugu(const QString& baslik, QWidget* ust) : QWidget(ust) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    duzen_ = new QHBoxLayout(this);
    duzen_->setContentsMargins(8, 4, 8, 4);
    duzen_->setSpacing(4);
    baslik_ = new QLabel(baslik);
    baslik_->setObjectName(QStringLiteral("sakin-ust-baslik"));
    baslik_->setTextFormat(Qt::PlainText);
    baslik_->setWordWrap(true);
    baslikYap(baslik_, 2);
    // This gap stays before the title; geriEkle() inserts at index 0, so the back button lands to
    // its left.
    duzen_->addSpacing(8);
    duzen_->addWidget(baslik_, 1);
    // Başlıksız çubukta boş bir başlık okunmasın. Yerleştikten sonra: üstsüz gösterilen etiket
    // ayrı bir pencere açıp etkinliği alıyordu.
    baslik_->setVisible(!baslik.isEmpty());
    temayiIzle(this, [this](const Tema& t) { setMinimumHeight(t.olcu(56)); });
}

// Repeats the constructor's rule: an empty title hides the label, a later non-empty one brings it
// back.
void SakinUstCubugu::setBaslik(const QString& baslik) {
    baslik_->setText(baslik);
    baslik_->setVisible(!baslik.isEmpty());
}

QToolButton* SakinUstCubugu::geriEkle(const QString& ipucu, const QString& anahtar,
                                      std::function<void()> is) {
    auto* d = sakinSimgeDugmesi(Simge::geriOk, ipucu, anahtar, std::move(is));
    duzen_->insertWidget(0, d, 0, Qt::AlignVCenter);
    return d;
}

// Actions line up to the right of the title in the order they are added.
void SakinUstCubugu::eylemEkle(QWidget* eylem) {
    duzen_->addWidget(eylem, 0, Qt::AlignVCenter);
}

void SakinUstCubugu::paintEvent(QPaintEvent*) {
    const Tema t = Tema::of(this);
    QPainter p(this);
    p.fillRect(rect(), t.sema.yuzeyKap);
    p.setPen(t.yuksekKontrast ? t.sema.cizgi : t.sema.cizgiVaryant);
    p.drawLine(rect().bottomLeft(), rect().bottomRight());
}

SakinSayfasi::SakinSayfasi(const QString& baslik, QWidget* ust) : QWidget(ust) {
    setProperty("sayfa", true);
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    cubuk_ = new SakinUstCubugu(baslik);
    cubuk_->geriEkle(QStringLiteral("Geri"), QStringLiteral("sakin-geri"),
                     [this] { Gezgin::kapat(this); });
    l->addWidget(cubuk_);
}

void SakinSayfasi::keyPressEvent(QKeyEvent* e) {
    // İçindeki denetimlerin kullanmadığı Escape geri gider.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Accepted before closing, and nothing touches the page afterwards. Escape with a modifier
        // goes to the base class like other keys.
        e->accept();
        koru("sayfa kapatma", [this] { Gezgin::kapat(this); });
        return;
    }
    QWidget::keyPressEvent(e);
}

void SakinSayfasi::setGovde(QWidget* govde) {
    // The cast relies on the layout set in the constructor. The body takes all height below the
    // bar; a second call would add another body, not replace the first.
    static_cast<QVBoxLayout*>(layout())->addWidget(govde, 1);
}

}  // namespace lorbek
