/*
 * Draws a checkable tab button entirely by hand and works out how many such tabs fit side by side.
 * The checked, hover, pressed and focus states are read at paint time, so a state change only has
 * to request a repaint. Widths are measured with the bold label font even for unchecked tabs,
 * which keeps the layout still when the selection moves. The fitting function relies on that same
 * bold measurement.
 */
#include "ekranlar/ortak/gezinme_sekmesi.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "arayuz/erisim.h"
#include "arayuz/tek_satir_etiket.h"
#include "arayuz/tema.h"

namespace lorbek {

namespace {
// Ölçek 1'deki ölçüler: üst boşluk, hap, hap ile etiket arası, alt boşluk, simge, etiketin
// yan boşluğu.
constexpr int kSekmeUst = 6, kSekmeHapG = 56, kSekmeHapY = 32, kSekmeAra = 4, kSekmeAlt = 6,
              kSekmeSimge = 24, kEtiketBoslugu = 4;
}  // namespace

GezinmeSekmesi::GezinmeSekmesi(Simge simge, const QString& etiket, QWidget* ust)
    : GezinmeSekmesi([simge](QPainter& p, const QRectF& alan,
                             const QColor& renk) { simgeCiz(p, simge, alan, renk); },
                     etiket, ust) {}

// Both constructors end here; the one taking a Simge wraps it in a drawing function first. The
// accessibility node reads isChecked() when asked, so it holds no copy of the state that could go
// stale.
GezinmeSekmesi::GezinmeSekmesi(SimgeCizimi simge, const QString& etiket, QWidget* ust)
    : QToolButton(ust), simge_(std::move(simge)) {
    setText(etiket);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(etiket);
    tekDugum(
        this, QAccessible::PageTab, [this] { click(); },
        [this](QAccessible::State& s) {
            s.selectable = true;
            s.selected = isChecked();
        });
    temayiIzle(this, [this](const Tema&) {
        updateGeometry();
        update();
    });
}

void GezinmeSekmesi::setRozet(qint64 sayi) {
    rozet_ = sayi;
    update();
}

QFont GezinmeSekmesi::etiketYazisi() const {
    QFont f = font();
    f.setWeight(isChecked() ? QFont::Bold : QFont::Medium);
    return f;
}

int GezinmeSekmesi::tamEtiketGenisligi() const {
    QFont kalin = font();
    // Bold is the widest state the label is drawn in, so a tab that fits by this measure still
    // fits once it is selected.
    kalin.setWeight(QFont::Bold);
    return QFontMetrics(kalin).horizontalAdvance(text()) + 2 * Tema::of(this).olcu(kEtiketBoslugu);
}

QSize GezinmeSekmesi::sizeHint() const {
    const Tema t = Tema::of(this);
    QFont kalin = font();
    kalin.setWeight(QFont::Bold);
    const QFontMetrics fm(kalin);
    const int g = std::max(t.olcu(64), fm.horizontalAdvance(text()) + t.olcu(16));
    // At scale 1 the fixed parts add up to 6 + 32 + 4 + 6 = 48, and the height of the bold font is
    // added to that.
    return {g, t.olcu(kSekmeUst + kSekmeHapY + kSekmeAra + kSekmeAlt) + fm.height()};
}

QSize GezinmeSekmesi::minimumSizeHint() const {
    const Tema t = Tema::of(this);
    return {t.olcu(48), sizeHint().height()};
}

void GezinmeSekmesi::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        e->modifiers() == Qt::NoModifier) {
        // The key is consumed here and does not reach the base class or a parent widget that gives
        // Enter another meaning.
        e->accept();
        if (isEnabled()) click();
        return;
    }
    QToolButton::keyPressEvent(e);
}

void GezinmeSekmesi::enterEvent(QEnterEvent* e) {
    ustunde_ = true;
    update();
    QToolButton::enterEvent(e);
}

void GezinmeSekmesi::leaveEvent(QEvent* e) {
    ustunde_ = false;
    update();
    QToolButton::leaveEvent(e);
}

void GezinmeSekmesi::paintEvent(QPaintEvent*) {
    const Tema t = Tema::of(this);
    const RenkSemasi& s = t.sema;
    const bool secili = isChecked();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    const int hapG = t.olcu(kSekmeHapG), hapY = t.olcu(kSekmeHapY);
    const QRectF hap((width() - hapG) / 2.0, t.olcu(kSekmeUst), hapG, hapY);
    if (secili) {
        QPainterPath yol;
        yol.addRoundedRect(hap, hapY / 2.0, hapY / 2.0);
        p.fillPath(yol, s.birincil);
    } else if (ustunde_ || isDown()) {
        QPainterPath yol;
        yol.addRoundedRect(hap, hapY / 2.0, hapY / 2.0);
        QColor ortu = s.yuzeyUzeri;
        ortu.setAlphaF(isDown() ? 0.12 : 0.08);
        p.fillPath(yol, ortu);
    }
    const int simge = t.olcu(kSekmeSimge);
    simge_(p, QRectF(hap.center().x() - simge / 2.0, hap.center().y() - simge / 2.0, simge, simge),
           secili ? s.birincilUzeri : s.yuzeyVaryantUzeri);

    const QFont f = etiketYazisi();
    p.setFont(f);
    p.setPen(secili ? s.birincil : s.yuzeyVaryantUzeri);
    const int bosluk = t.olcu(kEtiketBoslugu);
    const QRect etiket(bosluk, int(hap.bottom()) + t.olcu(kSekmeAra), width() - 2 * bosluk,
                       QFontMetrics(f).height());
    p.drawText(etiket, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
               kisalt(QFontMetrics(f), text(), etiket.width()));

    // Zero or a negative count draws no badge.
    if (rozet_ > 0) {
        QFont rf = font();
        rf.setPixelSize(t.olcu(11));
        rf.setBold(true);
        p.setFont(rf);
        const QString m = QString::number(rozet_);
        const int h = t.olcu(16);
        // The width never drops below the height, so a short number gives a circle: at scale 1,
        // text 6 wide needs 6 + 8 = 14 and gets 16, while text 18 wide gets 26.
        const int g = std::max(h, QFontMetrics(rf).horizontalAdvance(m) + t.olcu(8));
        const QRectF r(hap.center().x() + t.olcu(4), hap.top() - t.olcu(2), g, h);
        p.setPen(Qt::NoPen);
        p.setBrush(s.hata);
        p.drawRoundedRect(r, h / 2.0, h / 2.0);
        p.setPen(s.hataUzeri);
        p.drawText(r, Qt::AlignCenter, m);
    }

    if (hasFocus()) {
        const qreal w = t.odakKalinligi;
        p.setPen(QPen(t.odakRengi, w));
        p.setBrush(Qt::NoBrush);
        // The pen straddles its path, so insetting by half its thickness keeps the whole ring
        // inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), 10, 10);
    }
}

// Tries the largest count first and returns the first one where every label fits its equal slice.
// The closing tab is asked about again for each count, because whether it is needed can depend on
// how many tabs are left out.
int siganSekmeSayisi(const QList<GezinmeSekmesi*>& sekmeler, const GezinmeSekmesi* son,
                     const std::function<bool(int)>& sonGerekir, int alan, int ara) {
    const int tum = int(sekmeler.size());
    for (int g = tum; g >= 1; --g) {
        const bool sonla = son && sonGerekir && sonGerekir(g);
        const int k = g + (sonla ? 1 : 0);
        // With alan 400, ara 8, g 4 and the closing tab present, k is 5 and each slice is (400 -
        // 32) / 5 = 73 after integer division; one label needing 74 makes the loop try g 3.
        const int dilim = (alan - ara * (k - 1)) / k;
        bool sigdi = !sonla || son->tamEtiketGenisligi() <= dilim;
        for (int i = 0; i < g && sigdi; ++i) sigdi = sekmeler[i]->tamEtiketGenisligi() <= dilim;
        if (sigdi) return g;
    }
    return std::min(1, tum);
}

}  // namespace lorbek
