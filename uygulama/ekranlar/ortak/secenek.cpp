#include "ekranlar/ortak/secenek.h"

#include <QEvent>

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
    setMinimumSize(48, 48);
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
}

void Secenek::setSecili(bool secili) {
    if (secili == secili_) return;
    secili_ = secili;
    setProperty("secili", secili);
    stiliYenile(this);
    simgeyiYenile();
    QAccessible::State degisen;
    degisen.selected = true;
    QAccessibleStateChangeEvent olay(this, degisen);
    QAccessible::updateAccessibility(&olay);
}

void Secenek::simgeyiYenile() {
    // Seçili çipin onay işareti; rengi temadan (renk körlüğünde de seçim görünsün).
    const QColor renk = Tema::of(this).sema.ikincilKapUzeri;
    setIcon(secili_ ? simgeIkonu(Simge::onay, renk, 18) : QIcon());
    setIconSize(QSize(18, 18));
}

void Secenek::changeEvent(QEvent* e) {
    QPushButton::changeEvent(e);
    if (e->type() == QEvent::StyleChange || e->type() == QEvent::ParentChange) simgeyiYenile();
}

void Secenek::showEvent(QShowEvent* e) {
    QPushButton::showEvent(e);
    simgeyiYenile();
}

}  // namespace lorbek
