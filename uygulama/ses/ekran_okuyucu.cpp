/*
 * Announces text by putting it in a one-pixel transparent label on the window and raising an
 * accessibility notification for it, and decides whether a screen reader is in use by searching
 * the widget tree for a property before asking Qt.
 */
#include "ses/ekran_okuyucu.h"

#include <QAccessible>
#include <QLabel>

#include "arayuz/erisim.h"

namespace lorbek {

namespace {
constexpr const char* kGezinme = "lorbek_erisilebilirGezinme";
}

QCoro::Task<> ekranOkuyucuyaDuyur(QPointer<QWidget> gorunum, QString metin,
                                  Qt::LayoutDirection yon) {
    if (!gorunum) co_return;
    QWidget* pencere = gorunum->window();
    auto* etiket = pencere->findChild<QLabel*>(QStringLiteral("ekran-okuyucu-duyurusu"),
                                               Qt::FindDirectChildrenOnly);
    // The label is made once per window and found again by its object name, so later announcements
    // reuse it; the window owns it as its parent.
    if (!etiket) {
        etiket = new QLabel(pencere);
        etiket->setObjectName(QStringLiteral("ekran-okuyucu-duyurusu"));
        etiket->setAttribute(Qt::WA_TransparentForMouseEvents);
        etiket->setStyleSheet(QStringLiteral("color: transparent; background: transparent;"));
        etiket->setGeometry(0, 0, 1, 1);
        ErisimAyari a;
        a.rol = QAccessible::StaticText;
        erisimAyarla(etiket, std::move(a));
    }
    etiket->setLayoutDirection(yon);
    etiket->setText(metin);
    etiket->setAccessibleName(metin);
    etiket->show();
    etiket->lower();
    canliBolgeBildir(etiket);
    co_return;
}

bool ekranOkuyucuAcik(const QWidget* baglam) {
    for (const QWidget* w = baglam; w; w = w->parentWidget()) {
        const QVariant v = w->property(kGezinme);
        // The nearest widget that carries the property ends the walk. An explicit false there
        // hides a true higher up, but the platform's own state is still asked below.
        if (v.isValid()) {
            if (v.toBool()) return true;
            break;
        }
    }
    return QAccessible::isActive();
}

void erisilebilirGezinmeAyarla(QWidget* w, bool acik) {
    w->setProperty(kGezinme, acik);
}

}  // namespace lorbek
