/*
 * Implements a selection chip that reports clicks but does not change its own selected state. A
 * click runs secince_, and the owner answers by calling setSecili, which updates the style
 * property, the icon and the accessibility state together.
 */
#include "ekranlar/ortak/secenek.h"

#include "altyapi/koruma.h"
#include "arayuz/erisim.h"
#include "arayuz/simgeler.h"
#include "arayuz/tema.h"

namespace lorbek {

Secenek::Secenek(Ayar ayar, QWidget* ust)
    : QPushButton(ayar.metin.value_or(ayar.etiket), ust),
      etiket_(ayar.etiket),
      secince_(std::move(ayar.secince)) {
    setProperty("secenek", true);
    setProperty("siki", ayar.siki);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(etiket_);
    tekDugum(
        this, QAccessible::Button, [this] { click(); },
        [this](QAccessible::State& s) {
            s.selectable = true;
            s.selected = secili_;
        });
    connect(this, &QPushButton::clicked, this, korumali("seçenek", [this] {
                if (secince_) secince_();
            }));
    secili_ = !ayar.secili;  // setSecili değişiklik görsün
    setSecili(ayar.secili);
    // Onay işareti kendi çizilir: rengi ve boyu temayla değişir.
    temayiIzle(this, [this](const Tema& t) {
        setMinimumSize(t.olcu(QSize(48, 48)));
        simgeyiYenile(t);
    });
}

void Secenek::setSecili(bool secili) {
    // Setting the same value again causes no restyling and no accessibility event.
    if (secili == secili_) return;
    secili_ = secili;
    setProperty("secili", secili);
    stiliYenile(this);
    simgeyiYenile(Tema::of(this));
    // The event names which state changed, not its new value. The value is read through the
    // callback given to tekDugum, so secili_ has to be updated before this point.
    QAccessible::State degisen;
    degisen.selected = true;
    QAccessibleStateChangeEvent olay(this, degisen);
    QAccessible::updateAccessibility(&olay);
}

void Secenek::simgeyiYenile(const Tema& t) {
    // Seçili çipin onay işareti; renk körlüğünde de seçim görünsün.
    const int boy = t.olcu(18);
    setIcon(secili_ ? simgeIkonu(Simge::onay, t.secenekRenkleri(true).yazi, boy) : QIcon());
    setIconSize(QSize(boy, boy));
}

}  // namespace lorbek
