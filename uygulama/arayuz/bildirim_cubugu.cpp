/*
 * Shows one message at a time near the bottom of its host widget and hides it after a delay.
 * goster starts a coroutine that carries the current sequence number, and goster and gizle both
 * raise that number. A wait begun for an earlier message thus ends without effect. An event filter
 * on the host repositions the bar while it is visible.
 */
#include "arayuz/bildirim_cubugu.h"

#include <QEvent>
#include <QPointer>

#include "altyapi/koruma.h"
#include "arayuz/erisim.h"
#include "arayuz/kapsam.h"

namespace lorbek {

namespace {

QCoro::Task<> zamanla(QPointer<BildirimCubugu> cubuk, Bekle bekle, std::chrono::milliseconds sure,
                      int sira, const int* simdikiSira) {
    auto bekleme = bekle(sure);  // g++ 12: co_await'te geçici olmasın
    co_await bekleme;
    // If message A waits with number 1 and message B raises the counter to 2, A's wait ends with 2
    // against 1 and B stays up for its own full time.
    if (cubuk && *simdikiSira == sira) cubuk->gizle();
}

}  // namespace

BildirimCubugu::BildirimCubugu(QWidget* ev, Bekle bekle) : QLabel(ev), bekle_(std::move(bekle)) {
    setObjectName(QStringLiteral("bildirimCubugu"));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_StyledBackground);
    ErisimAyari a;
    a.rol = QAccessible::Notification;
    erisimAyarla(this, std::move(a));
    ev->installEventFilter(this);
    hide();
}

void BildirimCubugu::goster(const QString& metin, std::chrono::milliseconds sure) {
    ++sira_;
    setText(metin);
    setAccessibleName(metin);
    show();
    raise();
    yerlestir();
    // Sıra numarası çubukla yaşar; çubuk giderse QPointer boşalır ve işaretçiye bakılmaz.
    korumaliBaslat("bildirim çubuğu",
                   zamanla(QPointer<BildirimCubugu>(this), bekle_, sure, sira_, &sira_));
}

void BildirimCubugu::gizle() {
    ++sira_;
    hide();
}

void BildirimCubugu::yerlestir() {
    QWidget* ev = parentWidget();
    if (!ev) return;
    // Leaves 16 on each side and stops at 600: a host 400 wide gives 368 at x = 16, one 1000 wide
    // gives 600 at x = 200, and one under 32 gives 0.
    const int g = std::max(0, std::min(ev->width() - 32, 600));
    const int h = heightForWidth(g) > 0 ? heightForWidth(g) : sizeHint().height();
    setGeometry((ev->width() - g) / 2, ev->height() - h - 16, g, h);
}

bool BildirimCubugu::eventFilter(QObject* o, QEvent* e) {
    if (o == parentWidget() &&
        (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest) && isVisible()) {
        yerlestir();
        raise();
    }
    return QLabel::eventFilter(o, e);
}

BildirimCubugu* BildirimCubugu::of(const QObject* baglam) {
    return kapsamBul<BildirimCubugu>(baglam);
}

bool BildirimCubugu::bildir(const QObject* baglam, const QString& metin) {
    auto* c = of(baglam);
    if (!c) return false;
    c->goster(metin);
    return true;
}

}  // namespace lorbek
