/*
 * Draws clickable cards and shows long lists of them with only as many widgets as fit the view,
 * next to a wrapping layout, a search field with a drawn icon and a helper that restores focus
 * after controls are rebuilt. In the list, new data, a new width or a new theme first goes through
 * olc, which computes the top edge of each card, and then through yerlestir, which places widgets
 * for the visible range. That order matters, because yerlestir trusts the edges it finds. Widgets
 * that leave the view wait in a pool and are refilled for other cards, so a widget does not belong
 * to a fixed card.
 */
#include "ekranlar/aidat/aidat_karti.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/tema.h"

namespace lorbek {

AidatKarti::AidatKarti(Ayar ayar, QWidget* ust) : QFrame(ust) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Activation through accessibility ends in the same bas() as mouse and keyboard.
    tekDugum(this, QAccessible::Button, [this] { bas(); });
    satir_ = new QHBoxLayout(this);
    auto* sol = new QVBoxLayout;
    sol->setSpacing(2);
    baslik_ = new QLabel;
    baslik_->setProperty("baslik", 3);
    metin_ = new QLabel;
    sag_ = new QLabel;
    sag_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Plain text shows names containing markup characters literally. The labels let mouse events
    // through so that a click on the text reaches the card.
    for (QLabel* e : {baslik_, metin_, sag_}) {
        e->setTextFormat(Qt::PlainText);
        e->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    baslik_->setWordWrap(true);
    metin_->setWordWrap(true);
    sol->addWidget(baslik_);
    sol->addWidget(metin_);
    satir_->addLayout(sol, 1);
    satir_->addWidget(sag_, 0, Qt::AlignVCenter);
    // doldur calls kenarlar only when the kart flag changes, so a plain row gets its margins from
    // the theme callback below.
    doldur(std::move(ayar));
    temayiIzle(this, [this](const Tema&) { kenarlar(); });
}

// Margins before theme scaling are 16 by 12 for a card and 12 by 8 for a plain row. The minimum
// height set here is also the lower limit used when the list measures cards.
void AidatKarti::kenarlar() {
    const Tema t = Tema::of(this);
    setMinimumHeight(t.olcu(48));
    const int y = t.olcu(ayar_.kart ? 12 : 8);
    const int x = t.olcu(ayar_.kart ? 16 : 12);
    satir_->setContentsMargins(x, y, x, y);
}

// Also refills recycled cards, so every visible part is set again from ayar. The changes are
// worked out before ayar is moved from, and styles are refreshed only when a property they depend
// on differs, which keeps scrolling cheap.
void AidatKarti::doldur(Ayar ayar) {
    const bool kartDegisti = property("kart").toBool() != ayar.kart;
    const bool hataDegisti = metin_->property("hata").toBool() != ayar.metinHata ||
                             sag_->property("hata").toBool() != ayar.sagHata;
    ayar_ = std::move(ayar);
    setObjectName(ayar_.anahtar);
    setAccessibleName(ayar_.etiket);
    baslik_->setText(ayar_.baslik);
    metin_->setText(ayar_.metin);
    metin_->setVisible(!ayar_.metin.isEmpty());
    sag_->setText(ayar_.sag);
    sag_->setVisible(!ayar_.sag.isEmpty());
    if (kartDegisti) {
        setProperty("kart", ayar_.kart);
        stiliYenile(this);
        kenarlar();
    }
    // On a new card the error flags read as false and show no change; the missing "ikincil"
    // property reveals the first fill, so the labels still get their style properties.
    if (hataDegisti || metin_->property("ikincil").isNull()) {
        metin_->setProperty("hata", ayar_.metinHata);
        metin_->setProperty("ikincil", !ayar_.metinHata);
        sag_->setProperty("hata", ayar_.sagHata);
        stiliYenile(metin_);
        stiliYenile(sag_);
    }
    // The shading is painted by hand from ayar_.golge, which no label change would repaint.
    update();
}

void AidatKarti::bas() {
    koru("aidat kartı", [this] {
        if (ayar_.basinca) ayar_.basinca();
    });
}

void AidatKarti::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    const Tema t = Tema::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!ayar_.kart && ayar_.golge) {
        QColor zemin = t.sema.yuzeyUzeri;
        zemin.setAlphaF(0.05);
        p.fillRect(rect(), zemin);
    }
    if (hasFocus()) {
        // The ring is moved in by half the pen width: with a 2 px pen the rectangle shrinks by 1
        // px on each side, so the stroke is not cut off at the edge.
        const qreal k = t.odakKalinligi;
        p.setPen(QPen(t.odakRengi, k));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(k / 2, k / 2, -k / 2, -k / 2), 10, 10);
    }
}

// Only a release inside the card counts, so dragging off it before letting go cancels the press.
void AidatKarti::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        bas();
        e->accept();
        return;
    }
    QFrame::mouseReleaseEvent(e);
}

void AidatKarti::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            bas();
            e->accept();
            return;
        default:
            // Unhandled keys are ignored by the base class and travel up to the list, where the
            // arrow and page keys move between cards.
            QFrame::keyPressEvent(e);
    }
}

// --- AidatKartListesi ---------------------------------------------------------------------------

AidatKartListesi::AidatKartListesi(QWidget* ust) : QAbstractScrollArea(ust) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Kartların arası sayfanın zemini: görüntü alanı kendi zeminini boyamaz (stil sayfasının
    // kuralı kaydırma alanının görüntü alanına uygulanmıyor, koyu temada ara beyaz kalıyordu).
    viewport()->setAutoFillBackground(false);
    // Ölçer kart görünmez; yazı tipleri ve boşluklar stil sayfasından gelsin diye listenin çocuğu.
    olcer_ = new AidatKarti({}, viewport());
    olcer_->setAttribute(Qt::WA_DontShowOnScreen);
    olcer_->hide();
    // The cached heights depend on fonts and spacing but are keyed by text only, so a theme change
    // has to drop them. aralik_ is set before olc, which adds it between cards.
    temayiIzle(this, [this](const Tema& t) {
        aralik_ = t.olcu(8);
        setMinimumHeight(t.olcu(48) * 6);
        verticalScrollBar()->setSingleStep(t.olcu(48));
        yukseklikler_.clear();
        olculenGenislik_ = -1;
        olc();
        yerlestir();
    });
}

// Replaces the data while keeping focus on the same logical card. The key of the focused card is
// read before the old data goes, because its widget may be refilled for another card. If that card
// moves from position 2 to 5, the list scrolls to 5 and focuses it; if its key is gone, no card is
// sought.
void AidatKartListesi::setKartlar(std::vector<AidatKarti::Ayar> kartlar) {
    const int odak = odaktaki();
    const QString odakAnahtari = odak >= 0 ? kartlar_[size_t(odak)].anahtar : QString();
    kartlar_ = std::move(kartlar);
    // Görünen kartlar yeni verilerle yeniden doldurulur (basma işleri de yenilenir).
    for (auto& [i, k] : gorunen_) bos_.push_back(k);
    // yerlestir does not refill a card it finds in this map, so the map must be empty for the new
    // data to appear.
    gorunen_.clear();
    olc();
    yerlestir();
    // What is still in the pool was not needed for the new view. Focus is taken off such a widget
    // before it is hidden.
    for (AidatKarti* k : bos_) {
        if (k->hasFocus()) setFocus(Qt::OtherFocusReason);
        k->hide();
    }
    if (!odakAnahtari.isEmpty()) {
        for (int i = 0; i < kartSayisi(); ++i) {
            if (kartlar_[size_t(i)].anahtar == odakAnahtari) {
                kartaGit(i);
                break;
            }
        }
    }
}

// Fills ust_ with the top edge of each card plus one last entry for the total height. Heights 48
// and 60 with a gap of 8 give 0, 56 and 116. Measured heights are reused for equal texts as long
// as the width stays the same.
void AidatKartListesi::olc() {
    const int w = viewport()->width();
    if (w != olculenGenislik_) {
        yukseklikler_.clear();
        olculenGenislik_ = w;
    }
    ust_.assign(kartlar_.size() + 1, 0);
    int y = 0;
    for (size_t i = 0; i < kartlar_.size(); ++i) {
        const AidatKarti::Ayar& k = kartlar_[i];
        // The separator keeps different splits of the same letters apart, such as "ab" + "c" and
        // "a" + "bc".
        const QString anahtar = k.baslik + QChar(0x1f) + k.metin + QChar(0x1f) + k.sag;
        auto it = yukseklikler_.find(anahtar);
        if (it == yukseklikler_.end()) {
            AidatKarti::Ayar olcu = k;
            // The measuring card must not hold on to the press handler and whatever it captured.
            olcu.basinca = {};
            olcer_->doldur(std::move(olcu));
            // This card is never shown, so its style has to be applied explicitly before it is
            // measured.
            olcer_->ensurePolished();
            const int h = std::max(olcer_->minimumHeight(), olcer_->heightForWidth(std::max(w, 1)));
            it = yukseklikler_.insert(anahtar, h);
        }
        ust_[i] = y;
        y += *it + aralik_;
    }
    ust_.back() = kartlar_.empty() ? 0 : y - aralik_;
    // Changing the range can move the scroll value and so trigger yerlestir at once; ust_ must
    // already be complete here.
    verticalScrollBar()->setRange(0, std::max(0, ust_.back() - viewport()->height()));
    verticalScrollBar()->setPageStep(std::max(1, viewport()->height()));
}

void AidatKartListesi::yerlestir() {
    const int v = verticalScrollBar()->value();
    const int H = viewport()->height();
    const int n = kartSayisi();
    // Görünen aralık: üst kenarı görünümün altından önce, alt kenarı üstünden sonra olanlar.
    int ilk = int(std::upper_bound(ust_.begin(), ust_.begin() + n, v) - ust_.begin()) - 1;
    ilk = std::max(ilk, 0);
    // With tops 0, 56 and 124, scroll value 60 and view height 50, both searches end at card 1.
    // For an empty list son is -1 and nothing is placed.
    int son = int(std::lower_bound(ust_.begin(), ust_.begin() + n, v + H) - ust_.begin()) - 1;
    son = std::min(son, n - 1);
    for (auto it = gorunen_.begin(); it != gorunen_.end();) {
        if (it->first < ilk || it->first > son) {
            // Hiding a focused widget makes Qt pass focus along the tab order, perhaps out of the
            // list; giving it to the list first avoids that.
            if (it->second->hasFocus()) setFocus(Qt::OtherFocusReason);
            it->second->hide();
            bos_.push_back(it->second);
            it = gorunen_.erase(it);
        } else {
            ++it;
        }
    }
    const int w = viewport()->width();
    // A card already in view is only moved, otherwise a pooled widget is refilled, and a new one
    // is created only when the pool is empty. New widgets are children of the viewport, which
    // deletes them.
    for (int i = ilk; i <= son && n > 0; ++i) {
        AidatKarti* k;
        if (auto it = gorunen_.find(i); it != gorunen_.end()) {
            k = it->second;
        } else if (!bos_.empty()) {
            k = bos_.back();
            bos_.pop_back();
            k->doldur(kartlar_[size_t(i)]);
            gorunen_[i] = k;
        } else {
            k = new AidatKarti(kartlar_[size_t(i)], viewport());
            gorunen_[i] = k;
        }
        // Content position minus scroll value: top 124 at scroll 60 lands at y 64.
        k->setGeometry(0, ust_[size_t(i)] - v, w, kartAlti(i) - ust_[size_t(i)]);
        k->show();
    }
    // Sekme sırası görünen sırayla.
    QWidget* onceki = nullptr;
    // The map is ordered by card index. Recycled widgets would otherwise keep the tab position of
    // the card they showed before.
    for (auto& [i, k] : gorunen_) {
        if (onceki) setTabOrder(onceki, k);
        onceki = k;
    }
}

int AidatKartListesi::kartAlti(int i) const {
    // Son kartın altında aralık yoktur: toplam yükseklik onun alt kenarıdır.
    return i + 1 < kartSayisi() ? ust_[size_t(i) + 1] - aralik_ : ust_.back();
}

// Looks only at cards that currently have a widget; -1 means focus is elsewhere.
int AidatKartListesi::odaktaki() const {
    for (const auto& [i, k] : gorunen_) {
        if (k->hasFocus()) return i;
    }
    return -1;
}

// Scrolls just far enough to show the card, then focuses it. With scroll 100 and view height 200,
// a card from 280 to 340 moves the scroll to 140. An index outside the list is ignored.
void AidatKartListesi::kartaGit(int i) {
    if (i < 0 || i >= kartSayisi()) return;
    const int v = verticalScrollBar()->value();
    const int H = viewport()->height();
    const int ust = ust_[size_t(i)], alt = kartAlti(i);
    if (ust < v) verticalScrollBar()->setValue(ust);
    if (alt > v + H) verticalScrollBar()->setValue(alt - H);
    // If the scroll value did not change, no scroll event follows, so the widget is made sure of
    // here before it gets focus.
    yerlestir();
    if (auto it = gorunen_.find(i); it != gorunen_.end())
        it->second->setFocus(Qt::OtherFocusReason);
}

void AidatKartListesi::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    olc();
    yerlestir();
}

// The deltas are not needed: positions are computed again from the scroll value.
void AidatKartListesi::scrollContentsBy(int, int) {
    yerlestir();
}

bool AidatKartListesi::viewportEvent(QEvent* e) {
    // Kaydırma çubuğu görününce görünümün genişliği değişir: yükseklikler yeniden ölçülür.
    if (e->type() == QEvent::Resize) {
        olc();
        yerlestir();
    }
    return QAbstractScrollArea::viewportEvent(e);
}

void AidatKartListesi::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    // Liste odağı kendisi tutmaz: görünen ilk karta (geriye sekmede sonuncusuna) verir.
    if (gorunen_.empty()) return;
    auto* k = e->reason() == Qt::BacktabFocusReason ? gorunen_.rbegin()->second
                                                    : gorunen_.begin()->second;
    k->setFocus(e->reason());
}

void AidatKartListesi::keyPressEvent(QKeyEvent* e) {
    // Without a focused card this is -1, so both Down and Up lead to card 0.
    const int i = odaktaki();
    const int n = kartSayisi();
    if (n == 0) return QAbstractScrollArea::keyPressEvent(e);
    int hedef = -1;
    switch (e->key()) {
        case Qt::Key_Down:
            hedef = std::min(i + 1, n - 1);
            break;
        case Qt::Key_Up:
            hedef = std::max(i - 1, 0);
            break;
        case Qt::Key_Home:
            hedef = 0;
            break;
        case Qt::Key_End:
            hedef = n - 1;
            break;
        case Qt::Key_PageDown:
        case Qt::Key_PageUp: {
            // Goes one view height up or down and picks the card at that position. From card 0
            // with tops 0, 56, 112, 168 and a height of 120, Page Down reaches card 2.
            const int y = ust_[size_t(std::max(i, 0))] +
                          (e->key() == Qt::Key_PageDown ? 1 : -1) * viewport()->height();
            hedef = int(std::upper_bound(ust_.begin(), ust_.begin() + n, std::max(y, 0)) -
                        ust_.begin()) -
                    1;
            hedef = std::clamp(hedef, 0, n - 1);
            break;
        }
        default:
            return QAbstractScrollArea::keyPressEvent(e);
    }
    kartaGit(hedef);
    e->accept();
}

// --- AidatAkisDuzeni ----------------------------------------------------------------------------

AidatAkisDuzeni::AidatAkisDuzeni(QWidget* ust, int aralik) : QLayout(ust), aralik_(aralik) {
    setContentsMargins(0, 0, 0, 0);
}

// Items handed to a layout belong to it. takeAt returns null once the list is empty, which ends
// the loop.
AidatAkisDuzeni::~AidatAkisDuzeni() {
    while (QLayoutItem* o = takeAt(0)) delete o;
}

void AidatAkisDuzeni::addItem(QLayoutItem* oge) {
    ogeler_.append(oge);
}

QLayoutItem* AidatAkisDuzeni::itemAt(int i) const {
    return i >= 0 && i < ogeler_.size() ? ogeler_[i] : nullptr;
}

QLayoutItem* AidatAkisDuzeni::takeAt(int i) {
    return i >= 0 && i < ogeler_.size() ? ogeler_.takeAt(i) : nullptr;
}

// A dry run of the same placement code that setGeometry uses, so the promised height matches the
// real one.
int AidatAkisDuzeni::heightForWidth(int genislik) const {
    return diz(QRect(0, 0, genislik, 0), false);
}

// The largest single item is enough, since the others can wrap onto their own rows.
QSize AidatAkisDuzeni::minimumSize() const {
    QSize s;
    for (QLayoutItem* o : ogeler_) s = s.expandedTo(o->minimumSize());
    return s;
}

// Prefers everything on one row: widths 100 and 80 with a gap of 8 ask for 188.
QSize AidatAkisDuzeni::sizeHint() const {
    int g = 0, y = 0;
    for (QLayoutItem* o : ogeler_) {
        g += o->sizeHint().width() + (g ? aralik_ : 0);
        y = std::max(y, o->sizeHint().height());
    }
    return {g, y};
}

void AidatAkisDuzeni::setGeometry(const QRect& alan) {
    QLayout::setGeometry(alan);
    diz(alan, true);
}

// Places items from left to right, wraps when a row is full and returns the height used, without a
// gap after the last row. With yerlestir false nothing is moved.
int AidatAkisDuzeni::diz(const QRect& alan, bool yerlestir) const {
    int x = alan.x(), y = alan.y(), satirYuksekligi = 0;
    for (QLayoutItem* o : ogeler_) {
        if (o->isEmpty()) continue;
        // An item is cut to the row width, but its minimum size wins over that limit.
        const QSize s = o->sizeHint()
                            .boundedTo(QSize(alan.width(), QWIDGETSIZE_MAX))
                            .expandedTo(o->minimumSize());
        // QRect::right() is one less than the true edge, hence the + 1. In a row of 200 with a gap
        // of 8, an item of 92 after one of 100 still fits and one of 93 wraps. The first item of a
        // row never wraps, however wide it is.
        if (x > alan.x() && x + s.width() > alan.right() + 1) {
            x = alan.x();
            y += satirYuksekligi + aralik_;
            satirYuksekligi = 0;
        }
        if (yerlestir) o->setGeometry(QRect(QPoint(x, y), s));
        x += s.width() + aralik_;
        satirYuksekligi = std::max(satirYuksekligi, s.height());
    }
    return y + satirYuksekligi - alan.y();
}

AidatAramaAlani::AidatAramaAlani(const QString& etiket, const QString& anahtar, QWidget* ust)
    : QLineEdit(ust) {
    setObjectName(anahtar);
    setPlaceholderText(etiket);
    setAccessibleName(etiket);
    setClearButtonEnabled(true);
    temayiIzle(this, [this](const Tema& t) {
        setMinimumHeight(t.olcu(48));
        simge_ = t.olcu(18);
        // Stil sayfasının iç boşluğu ve çerçevesi kadar içeride.
        sol_ = t.olcu(12) + t.odakKalinligi + 1;
        // Typed text starts to the right of the icon that paintEvent draws.
        setTextMargins(simge_ + t.olcu(8), 0, 0, 0);
        update();
    });
}

void AidatAramaAlani::paintEvent(QPaintEvent* e) {
    QLineEdit::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = simge_;
    const QRectF kutu(sol_, (height() - s) / 2.0, s, s);
    p.setPen(QPen(Tema::of(this).sema.yuzeyVaryantUzeri, std::max(1.5, s / 9.0), Qt::SolidLine,
                  Qt::RoundCap));
    // For an 18 px icon the radius is 6.48. The handle starts 0.72 radii along both axes, which
    // lies just outside the circle on the diagonal.
    const qreal r = s * 0.36;
    const QPointF merkez = kutu.topLeft() + QPointF(r + s * 0.08, r + s * 0.08);
    p.drawEllipse(merkez, r, r);
    p.drawLine(merkez + QPointF(r * 0.72, r * 0.72),
               kutu.bottomRight() - QPointF(s * 0.08, s * 0.08));
}

// Create it before the controls in kutu are rebuilt and call geriVer afterwards. If focus is
// outside kutu, the name stays empty and geriVer does nothing.
AidatOdagi::AidatOdagi(QWidget* kutu) : kutu_(kutu) {
    QWidget* odak = QApplication::focusWidget();
    if (!kutu || !odak || !kutu->isAncestorOf(odak)) return;
    ad_ = odak->objectName();
    if (auto* alan = qobject_cast<QLineEdit*>(odak)) imlec_ = alan->cursorPosition();
}

void AidatOdagi::geriVer() {
    if (!kutu_ || ad_.isEmpty()) return;
    QWidget* odak = QApplication::focusWidget();
    // If the right control already has focus, it is left alone so that its cursor does not jump.
    if (odak && takiliMi(odak) && kutu_->isAncestorOf(odak) && odak->objectName() == ad_) return;
    // Kaldırılıp silinmeyi bekleyen eski denetim de aynı adı taşır: takılı olan seçilir.
    QWidget* yeni = nullptr;
    for (QWidget* w : kutu_->findChildren<QWidget*>(ad_)) {
        if (takiliMi(w)) {
            yeni = w;
            break;
        }
    }
    if (!yeni) return;
    // Yeni denetim düzene eklenince bir sonraki turda gösterilir: odak ondan sonra verilir.
    QMetaObject::invokeMethod(
        yeni,
        [w = QPointer<QWidget>(yeni), imlec = imlec_] {
            // The call runs later, when the control may have been deleted, hidden or disabled.
            if (!w || !w->isVisible() || !w->isEnabled()) return;
            w->setFocus(Qt::OtherFocusReason);
            // The new text can be shorter: a stored position 12 in a text of 5 characters becomes
            // 5.
            if (auto* alan = qobject_cast<QLineEdit*>(w.data()); alan && imlec >= 0)
                alan->setCursorPosition(std::min(imlec, int(alan->text().size())));
        },
        Qt::QueuedConnection);
}

}  // namespace lorbek
