/*
 * Builds a one-row notice strip with an icon, a text and up to two buttons, and paints its own
 * background. The constructor does all the wiring: each button exists only if its callback is
 * non-empty, and its click runs that callback through korumali. The strip does not hide or delete
 * itself when a button is pressed; that is left to the callbacks. Colours are read from the theme,
 * so nothing here stores one.
 */
#include "masaustu/bant.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

#include "altyapi/koruma.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/erisim.h"
#include "arayuz/simgeler.h"
#include "arayuz/tema.h"
#include "ekranlar/ortak/simge_dugmesi.h"

namespace lorbek::masaustu_kabugu {

namespace {

QColor zeminRengi(const RenkSemasi& s) {
    return s.ikincilKap.isValid() ? s.ikincilKap : s.ikincil;
}

// Tests ikincilKap, not the text colour itself, so that text and background come from the same
// pair. If this condition and the one in zeminRengi differed, the text could land on a background
// it was not chosen for.
QColor yaziRengi(const RenkSemasi& s) {
    return s.ikincilKap.isValid() ? s.ikincilKapUzeri : s.ikincilUzeri;
}

}  // namespace

Bant::Bant(const QString& metin, std::function<void()> donus, std::function<void()> kapat,
           QWidget* ust)
    : QFrame(ust) {
    setObjectName(QStringLiteral("masaustu-bant"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(16, 4, 8, 4);
    l->setSpacing(12);

    l->addWidget(
        new SimgeEtiketi(Simge::bilgi, 24, [](const RenkSemasi& s, bool) { return yaziRengi(s); }),
        0, Qt::AlignVCenter);

    metin_ = new CanliEtiket;
    metin_->setObjectName(QStringLiteral("masaustu-bant-metni"));
    metin_->goster(metin);
    // Stretch 1 against 0 for the other items gives the text the spare width and pushes the
    // buttons to the right edge.
    l->addWidget(metin_, 1);

    if (donus) {
        // Metin düğmesi: çerçevesiz, birincil renkte (temanın düz düğme biçimi).
        auto* d = new QPushButton(QStringLiteral("Web paneline dön"));
        d->setObjectName(QStringLiteral("masaustu-webe-don"));
        d->setAccessibleName(d->text());
        temayiIzle(d, [d](const Tema& t) { d->setMinimumHeight(t.olcu(48)); });
        d->setFocusPolicy(Qt::StrongFocus);
        // The accessible action goes through click(), so it ends in the same clicked connection as
        // a mouse press.
        tekDugum(d, QAccessible::Button, [d] { d->click(); });
        connect(d, &QPushButton::clicked, this,
                korumali("web paneline dön düğmesi", [donus = std::move(donus)] { donus(); }));
        l->addWidget(d, 0, Qt::AlignVCenter);
    }
    if (kapat) {
        auto* d =
            new SimgeDugmesi(Simge::kapat, [](const RenkSemasi& s, bool) { return yaziRengi(s); });
        d->setObjectName(QStringLiteral("masaustu-bant-kapat"));
        d->setToolTip(QStringLiteral("Bildirimi kapat"));
        d->setAccessibleName(QStringLiteral("Bildirimi kapat"));
        temayiIzle(d, [d](const Tema& t) {
            d->setMinimumSize(t.olcu(QSize(48, 48)));
            d->setIconSize(t.olcu(QSize(24, 24)));
        });
        tekDugum(d, QAccessible::Button, [d] { d->click(); });
        connect(d, &QToolButton::clicked, this,
                korumali("bant kapatma düğmesi", [kapat = std::move(kapat)] { kapat(); }));
        l->addWidget(d, 0, Qt::AlignVCenter);
    }
}

void Bant::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), zeminRengi(Tema::of(this).sema));
}

}  // namespace lorbek::masaustu_kabugu
