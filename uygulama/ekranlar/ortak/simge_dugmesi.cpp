#include "ekranlar/ortak/simge_dugmesi.h"

#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace lorbek {

SimgeDugmesi::SimgeDugmesi(Simge simge, SimgeRengi renk, QWidget* ust)
    : QToolButton(ust), simge_(simge), renk_(std::move(renk)) {
    setIconSize(QSize(24, 24));
    setFocusPolicy(Qt::StrongFocus);
    setAutoRaise(true);
    // Simge ve dokunma hedefi her simge gibi yazı ölçeğiyle büyür (çağıran kendi boyunu sonra
    // verebilir).
    temayiIzle(this, [this](const Tema& t) {
        setIconSize(t.olcu(QSize(24, 24)));
        setMinimumSize(t.olcu(QSize(48, 48)));
    });
    // Boyut hesabı için; çizimde o anki temanın rengiyle yeniden üretilir.
    setIcon(guncelSimge());
}

QIcon SimgeDugmesi::guncelSimge() const {
    const RenkSemasi s = Tema::of(this).sema;
    // Seçili düğmenin zemini birincil dolgudur (tema): simge onun üzerindeki renkte.
    const QColor c =
        renk_ ? renk_(s, isChecked()) : (isChecked() ? s.birincilUzeri : s.yuzeyVaryantUzeri);
    if (c != sonRenk_ || sonSimge_.isNull()) {
        sonRenk_ = c;
        sonSimge_ = simgeIkonu(simge_, c);
    }
    return sonSimge_;
}

void SimgeDugmesi::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionToolButton o;
    initStyleOption(&o);
    o.icon = guncelSimge();
    p.drawComplexControl(QStyle::CC_ToolButton, o);
}

void SimgeDugmesi::checkStateSet() {
    QToolButton::checkStateSet();
    kalinligiGuncelle();
}

void SimgeDugmesi::nextCheckState() {
    QToolButton::nextCheckState();
    kalinligiGuncelle();
}

void SimgeDugmesi::kalinligiGuncelle() {
    if (!isCheckable()) return;
    QFont f = font();
    const QFont::Weight agirlik = isChecked() ? QFont::Bold : QFont::Normal;
    if (f.weight() == agirlik) return;
    f.setWeight(agirlik);
    setFont(f);
}

SimgeEtiketi::SimgeEtiketi(Simge simge, int boyut, SimgeRengi renk, QWidget* ust)
    : QWidget(ust), simge_(simge), renk_(std::move(renk)) {
    setFixedSize(boyut, boyut);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Her simge gibi yazı ölçeğiyle büyür.
    temayiIzle(this, [this, boyut](const Tema& t) { setFixedSize(t.olcu(QSize(boyut, boyut))); });
}

void SimgeEtiketi::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const RenkSemasi s = Tema::of(this).sema;
    simgeCiz(p, simge_, QRectF(rect()), renk_ ? renk_(s, false) : s.yuzeyVaryantUzeri);
}

}  // namespace lorbek
