/*
 * Builds the desktop shell's top bar and the two-part switch between the web panel and the app
 * screens. The bar takes its content and callbacks from its settings and adds the page action
 * buttons only in the web view. The switch reports a choice but does not adopt it; the owner is
 * expected to rebuild the bar with the new view. On resize and layout requests the bar measures
 * its contents and shows the switch with labels or with icons only.
 */
#include "masaustu/ust_cubuk.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include "altyapi/koruma.h"
#include "arayuz/erisim.h"
#include "arayuz/tema.h"
#include "ekranlar/ortak/simge_dugmesi.h"
#include "masaustu/baglanti_durumu.h"

namespace lorbek {

GorunumSecimi::GorunumSecimi(MasaustuGorunumu secili, bool etiketli,
                             std::function<void(MasaustuGorunumu)> secince, QWidget* ust)
    : QWidget(ust), secili_(secili), secince_(std::move(secince)) {
    setObjectName(QStringLiteral("masaustu-gorunum"));
    setAccessibleName(QStringLiteral("Görünüm: web paneli ya da uygulama ekranları"));
    ErisimAyari a;
    a.rol = QAccessible::Grouping;
    erisimAyarla(this, std::move(a));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(0);
    auto* grup = new QButtonGroup(this);
    // Exclusive checking keeps one section checked at a time, which the click handler below relies
    // on when it restores the selection.
    grup->setExclusive(true);

    struct Bolum {
        MasaustuGorunumu gorunum;
        Simge simge;
        QString metin;
        QString anahtar;
    };
    // The order matters: the click handler treats index 0 as the web section.
    const Bolum bolumler[] = {
        {MasaustuGorunumu::web, Simge::kure, QStringLiteral("Web paneli"),
         QStringLiteral("masaustu-gorunum-web")},
        {MasaustuGorunumu::uygulama, Simge::kasa, QStringLiteral("Uygulama ekranları"),
         QStringLiteral("masaustu-gorunum-uygulama")},
    };
    for (const Bolum& b : bolumler) {
        // Seçili bölüm birincil dolgulu ve kalın yazılı (temanın seçili araç düğmesi): çubuktan ve
        // öbür bölümden en az 3:1 ayrılır.
        auto* d = new SimgeDugmesi(b.simge, [](const RenkSemasi& s, bool secili) {
            return secili ? s.birincilUzeri : s.yuzeyUzeri;
        });
        d->setObjectName(b.anahtar);
        d->setCheckable(true);
        d->setChecked(b.gorunum == secili_);
        d->setToolTip(b.metin);
        d->setAccessibleName(b.metin);
        // Bölümlü seçimin her bölümü en az 48x48 (odak çerçevesi dahil).
        temayiIzle(d, [d](const Tema& t) {
            d->setMinimumSize(t.olcu(QSize(48, 48)));
            d->setIconSize(t.olcu(QSize(24, 24)));
        });
        d->setText(b.metin);
        d->setToolButtonStyle(etiketli ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        bolumler_.append(d);
        tekDugum(
            d, QAccessible::Button, [d] { d->click(); },
            [d](QAccessible::State& s) {
                s.checkable = true;
                s.checked = d->isChecked();
            });
        grup->addButton(d);
        const MasaustuGorunumu gorunum = b.gorunum;
        connect(d, &QToolButton::clicked, this, korumali("görünüm seçici", [this, gorunum] {
                    // A click on the section already shown needs no rebuild and is not reported.
                    if (gorunum == secili_) return;
                    // Görünüm değişince sahibi yeniden kurar; o zamana dek seçim yerinde kalır.
                    for (int i = 0; i < bolumler_.size(); ++i)
                        bolumler_[i]->setChecked((i == 0) == (secili_ == MasaustuGorunumu::web));
                    // The callback may lead the owner to destroy this widget, so a local copy is
                    // called and no member is touched afterwards.
                    const auto is = secince_;
                    if (is) is(gorunum);
                }));
        l->addWidget(d);
    }
}

// Both sections are given the same style, so the first one answers for the pair.
bool GorunumSecimi::etiketli() const {
    return bolumler_.first()->toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
}

void GorunumSecimi::setEtiketli(bool etiketli) {
    for (QToolButton* d : std::as_const(bolumler_))
        d->setToolButtonStyle(etiketli ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

// Estimates how much wider the switch would become with labels. Text is measured in bold, since
// the selected section is drawn bold and needs more room. With texts 80 and 120 wide and a scaled
// gap of 12, the result is 80 + 12 + 120 + 12 = 224.
int GorunumSecimi::etiketPayi() const {
    const Tema t = Tema::of(this);
    int pay = 0;
    for (QToolButton* d : bolumler_) {
        QFont f = d->font();
        f.setBold(true);
        pay += QFontMetrics(f).horizontalAdvance(d->text()) + t.olcu(12);
    }
    return pay;
}

void GorunumSecimi::paintEvent(QPaintEvent*) {
    // Bölümlü seçimin çerçevesi: iki bölümün çevresinde yuvarlak kenar.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Tema::of(this).sema.cizgi, 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the one-pixel pen on whole pixels and keeps it inside the
    // widget; a radius of half the height makes the ends round.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

UstCubuk::UstCubuk(Ayar ayar, QWidget* ust) : QWidget(ust), ayar_(std::move(ayar)) {
    setObjectName(QStringLiteral("masaustu-ust-cubuk"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(8, 4, 8, 4);
    l->setSpacing(4);
    // The selector, when given, takes the free width; otherwise a stretch does, so the remaining
    // controls stay at the right edge.
    if (ayar_.secici) {
        l->addWidget(ayar_.secici, 1);
    } else {
        l->addStretch(1);
    }
    l->addWidget(new masaustu_kabugu::BaglantiDurumu(ayar_.cevrimici, ayar_.genis));
    l->addSpacing(4);
    // genis is only the starting style here; etiketleriSigdir may switch to icons once the real
    // width is known.
    secim_ = new GorunumSecimi(ayar_.gorunum, ayar_.genis, ayar_.secince);
    l->addWidget(secim_);
    if (ayar_.gorunum == MasaustuGorunumu::web) {
        l->addSpacing(4);
        l->addWidget(islemDugmesi(QStringLiteral("Geri"), Simge::geriOk, ayar_.geri));
        l->addWidget(islemDugmesi(QStringLiteral("Yenile"), Simge::yenile, ayar_.yenile));
        l->addWidget(islemDugmesi(QStringLiteral("Yazdır"), Simge::yazici, ayar_.yazdir));
        l->addWidget(islemDugmesi(QStringLiteral("Sesli asistan"), Simge::mikrofon, ayar_.asistan));
    }
}

QToolButton* UstCubuk::islemDugmesi(const QString& ipucu, Simge simge, std::function<void()> is) {
    auto* d =
        new SimgeDugmesi(simge, [](const RenkSemasi& s, bool) { return s.yuzeyVaryantUzeri; });
    // The object name is derived from the tooltip, for example "masaustu-Geri", so changing the
    // visible text also changes the name used to find the button.
    d->setObjectName(QStringLiteral("masaustu-") + ipucu);
    d->setToolTip(ipucu);
    d->setAccessibleName(ipucu);
    temayiIzle(d, [d](const Tema& t) {
        d->setMinimumSize(t.olcu(QSize(48, 48)));
        d->setIconSize(t.olcu(QSize(24, 24)));
    });
    tekDugum(d, QAccessible::Button, [d] { d->click(); });
    connect(d, &QToolButton::clicked, this, korumali("üst çubuk düğmesi", [is = std::move(is)] {
                // An action left empty in the settings gives a button that does nothing when
                // pressed.
                if (is) is();
            }));
    return d;
}

void UstCubuk::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    etiketleriSigdir();
}

bool UstCubuk::event(QEvent* e) {
    // The base class handles the event first, so the measurement below runs after the layout has
    // processed the request.
    const bool sonuc = QWidget::event(e);
    // Yazı ölçeği değişince denetimlerin boyu da değişir: etiketlerin sığıp sığmadığına yeniden
    // bakılır.
    if (e->type() == QEvent::LayoutRequest) etiketleriSigdir();
    return sonuc;
}

// Decides from the width the bar would need with labels, whichever style is shown now. If the icon
// layout needs 700 and the labels add 224, then with a margin of 8 the labels appear from a width
// of 932. Without genis the labels are not considered.
void UstCubuk::etiketleriSigdir() {
    QLayout* l = layout();
    if (!ayar_.genis || !secim_ || !l) return;
    const Tema t = Tema::of(this);
    // Denetimlerin kendi boylarıyla gereken genişlik: seçici en küçüğüyle, esneme boşluğu hiç.
    int gereken = l->contentsMargins().left() + l->contentsMargins().right();
    int oge = 0;
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* o = l->itemAt(i);
        if (o->isEmpty()) continue;
        // The selector can shrink, so its minimum is counted; its preferred width would drop the
        // labels while there is still room.
        if (o->widget() && o->widget() == ayar_.secici) {
            gereken += o->minimumSize().width();
        } else if (!(o->spacerItem() && (o->expandingDirections() & Qt::Horizontal))) {
            gereken += o->sizeHint().width();
        }
        ++oge;
    }
    // Spacing lies between counted items, so five items add four gaps; the lower bound of 0 covers
    // an empty layout.
    gereken += l->spacing() * std::max(0, oge - 1);
    const bool etiketli = secim_->etiketli();
    // Simgeli bölümlere etiketlerin ekleyeceği genişlik.
    if (!etiketli) gereken += secim_->etiketPayi();
    // Pay: çerçeve ve kalın yazının yuvarlamaları.
    const bool sigar = width() >= gereken + t.olcu(8);
    // Changing the style triggers another layout request and brings control back here, so it is
    // set only when the answer differs.
    if (sigar != etiketli) secim_->setEtiketli(sigar);
}

void UstCubuk::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Tema::of(this).sema.yuzeyKap);
}

}  // namespace lorbek
