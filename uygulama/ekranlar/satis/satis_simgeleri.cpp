/*
 * Draws the sales icons as scaled strokes and offers them through a passive label and a tool
 * button. The label paints straight through the drawing function, while the button fetches a ready
 * icon from a process-wide cache and lets the style draw the rest. Sizes are set in theme
 * callbacks and colours are looked up at each paint, so a cached icon is found by its colour as
 * well as its size.
 */
#include "ekranlar/satis/satis_simgeleri.h"

#include <QHashFunctions>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <unordered_map>

#include "altyapi/koruma.h"
#include "arayuz/erisim.h"
#include "arayuz/simgeler.h"
#include "arayuz/tema.h"

namespace lorbek {

// Two icons are passed on to the shared drawer; the others are laid out on a 24 by 24 grid, so the
// coordinates below are grid units, not pixels.
void satisSimgesiCiz(QPainter& p, SatisSimgesi s, const QRectF& alan, const QColor& renk) {
    if (s == SatisSimgesi::onayDaire) {
        simgeCiz(p, Simge::onayDaire, alan, renk);
        return;
    }
    if (s == SatisSimgesi::geri) {
        simgeCiz(p, Simge::geriOk, alan, renk);
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the scale and the icon is centred along the longer one: for a 48 by 30
    // area at the origin, k is 30, the origin moves to (9, 0) and one unit becomes 1.25.
    const qreal k = std::min(alan.width(), alan.height());
    p.translate(alan.center() - QPointF(k / 2, k / 2));
    p.scale(k / 24.0, k / 24.0);
    // The pen is not cosmetic, so its width scales too: 2 units become 4 when the icon is drawn at
    // 48.
    p.setPen(QPen(renk, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (s) {
        case SatisSimgesi::arama:
            p.drawEllipse(QPointF(10.5, 10.5), 6, 6);
            p.drawLine(QPointF(15, 15), QPointF(20, 20));
            break;
        case SatisSimgesi::eksi:
            p.drawLine(QPointF(5, 12), QPointF(19, 12));
            break;
        case SatisSimgesi::arti:
            p.drawLine(QPointF(5, 12), QPointF(19, 12));
            p.drawLine(QPointF(12, 5), QPointF(12, 19));
            break;
        case SatisSimgesi::sil:
            p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
            p.drawPolyline(
                QPolygonF({QPointF(9, 6.5), QPointF(9, 4), QPointF(15, 4), QPointF(15, 6.5)}));
            p.drawPolyline(
                QPolygonF({QPointF(6, 6.5), QPointF(7, 20), QPointF(17, 20), QPointF(18, 6.5)}));
            p.drawLine(QPointF(10, 10), QPointF(10, 16.5));
            p.drawLine(QPointF(14, 10), QPointF(14, 16.5));
            break;
        case SatisSimgesi::uyari:
            p.drawPolygon(QPolygonF({QPointF(12, 3.5), QPointF(21, 19.5), QPointF(3, 19.5)}));
            p.drawLine(QPointF(12, 9), QPointF(12, 13.5));
            // The dot is filled without an outline, because the 2-unit pen would widen its radius
            // from 1.2 to 2.2.
            p.setBrush(renk);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(12, 16.5), 1.2, 1.2);
            break;
        case SatisSimgesi::onayDaire:
        case SatisSimgesi::geri:
            break;
    }
    p.restore();
}

SatisSimgeEtiketi::SatisSimgeEtiketi(SatisSimgesi simge, int boyut, SatisSimgeRengi renk,
                                     QWidget* ust)
    : QWidget(ust), simge_(simge), renk_(std::move(renk)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    temayiIzle(this, [this, boyut](const Tema& t) {
        setFixedSize(t.olcu(QSize(boyut, boyut)));
        update();
    });
}

void SatisSimgeEtiketi::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const RenkSemasi s = Tema::of(this).sema;
    satisSimgesiCiz(p, simge_, QRectF(rect()), renk_ ? renk_(s) : s.yuzeyVaryantUzeri);
}

SatisSimgeDugmesi::SatisSimgeDugmesi(SatisSimgesi simge, const QString& etiket,
                                     const QString& anahtar, std::function<void()> basinca,
                                     QWidget* ust)
    : QToolButton(ust), simge_(simge) {
    if (!anahtar.isEmpty()) setObjectName(anahtar);
    setEtiket(etiket);
    setFocusPolicy(Qt::StrongFocus);
    setAutoRaise(true);
    setIconSize(QSize(24, 24));
    temayiIzle(this, [this](const Tema& t) {
        setIconSize(t.olcu(QSize(24, 24)));
        setMinimumSize(t.olcu(QSize(48, 48)));
        update();
    });
    // The accessible press goes through click(), so it emits the same clicked signal as the mouse
    // and runs the same guarded handler.
    tekDugum(this, QAccessible::Button, [this] {
        if (isEnabled()) click();
    });
    connect(this, &QToolButton::clicked, this,
            korumali("satış simge düğmesi", [is = std::move(basinca)] {
                if (is) is();
            }));
}

void SatisSimgeDugmesi::setEtiket(const QString& etiket) {
    setToolTip(etiket);
    setAccessibleName(etiket);
}

namespace {

// Düğmenin simgesi boyut, ölçek ve renge göre bir kez çizilir: sepetteki yüz kartın düğmeleri her
// boyamada yeni resim ve simge kurmasın (okutmada kartlar yeniden boyanır). GUI iş parçacığında.
QIcon simgeDugmesiSimgesi(SatisSimgesi simge, QSize boyut, qreal oran, QColor renk) {
    struct Anahtar {
        // The device pixel ratio is kept as a rounded percentage, 1.25 as 125, so keys compare and
        // hash as integers.
        int simge, genislik, yukseklik, oran;
        QRgb renk;
        bool operator==(const Anahtar&) const = default;
    };
    struct Ozet {
        std::size_t operator()(const Anahtar& a) const noexcept {
            return qHashMulti(0, a.simge, a.genislik, a.yukseklik, a.oran, a.renk);
        }
    };
    // Süreç sonunda yıkılmaz: simgeler uygulama nesnesinden sonra yıkılmasın.
    static auto& onbellek = *new std::unordered_map<Anahtar, QIcon, Ozet>;
    // rgba() includes the alpha, so the dimmed icon of a disabled button gets its own entry.
    const Anahtar a{int(simge), boyut.width(), boyut.height(), qRound(oran * 100),
                    renk.rgba()};
    if (const auto it = onbellek.find(a); it != onbellek.end()) return it->second;
    // Tema ve ölçek seçenekleri sınırlıdır; yine de sınırsız büyümesin.
    if (onbellek.size() > 256) onbellek.clear();
    // The pixmap is sized in device pixels but painted in logical ones: 24 by 24 at ratio 1.5
    // allocates 36 by 36, and the icon still fills a 24 by 24 rectangle.
    QPixmap pm(boyut * oran);
    pm.setDevicePixelRatio(oran);
    pm.fill(Qt::transparent);
    {
        QPainter ip(&pm);
        satisSimgesiCiz(ip, simge, QRectF(QPointF(0, 0), QSizeF(boyut)), renk);
    }
    // Returned by value, so the caller's icon stays valid when a later call clears the cache.
    return onbellek.emplace(a, QIcon(pm)).first->second;
}

}  // namespace

void SatisSimgeDugmesi::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionToolButton o;
    initStyleOption(&o);
    const RenkSemasi s = Tema::of(this).sema;
    QColor c = s.yuzeyUzeri;
    if (!isEnabled()) c.setAlphaF(0.38);
    // The icon is put into the style option at paint time, so theme, scale and enabled state take
    // effect without a setIcon call.
    o.icon = simgeDugmesiSimgesi(simge_, iconSize(), devicePixelRatioF(), c);
    p.drawComplexControl(QStyle::CC_ToolButton, o);
}

}  // namespace lorbek
