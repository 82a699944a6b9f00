/*
 * Attaches accessibility settings to widgets and serves them through custom accessibility nodes.
 * erisimAyarla stores the settings in a child object of the widget and discards a node of another
 * kind that already exists. When Qt next asks for a node, fabrika builds a Dugum for widgets that
 * carry settings. The node looks the settings up again on each call, so replaced actions, state
 * callbacks and the single-node flag take effect at once, while the role is read when the node is
 * built.
 */
#include "arayuz/erisim.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "altyapi/koruma.h"
#include "altyapi/tekiller.h"
#include "arayuz/tema.h"

namespace lorbek {

namespace {

// Ayarın widget üzerindeki taşıyıcısı: widget'la birlikte yok olur.
class AyarTasiyici : public QObject {
  public:
    AyarTasiyici(QWidget* sahip, ErisimAyari a) : QObject(sahip), ayar(std::move(a)) {
        setObjectName(QStringLiteral("lorbek-erisim"));
    }
    ErisimAyari ayar;
};

AyarTasiyici* tasiyici(QObject* o) {
    if (!o) return nullptr;
    // The carrier class has no Q_OBJECT, so it is found by object name and then checked with
    // dynamic_cast. Searching direct children only keeps a nested widget's settings from being
    // taken for its parent's.
    return dynamic_cast<AyarTasiyici*>(
        o->findChild<QObject*>(QStringLiteral("lorbek-erisim"), Qt::FindDirectChildrenOnly));
}

class Dugum : public QAccessibleWidget {
  public:
    Dugum(QWidget* w, QAccessible::Role rol) : QAccessibleWidget(w, rol) {}

    const ErisimAyari* ayar() const {
        auto* t = tasiyici(object());
        return t ? &t->ayar : nullptr;
    }
    bool tek() const {
        auto* a = ayar();
        return a && a->tekDugum;
    }

    // The four child queries answer alike for a single node: no count, no child, no index and
    // nothing at a point. If one differed, a screen reader could still reach the inner widgets.
    int childCount() const override { return tek() ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int i) const override {
        return tek() ? nullptr : QAccessibleWidget::child(i);
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        return tek() ? -1 : QAccessibleWidget::indexOfChild(c);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        return tek() ? nullptr : QAccessibleWidget::childAt(x, y);
    }

    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        // The visible text of a label or button steps in only when the base class gives no name,
        // so an explicit accessible name wins.
        if (t == QAccessible::Name && s.isEmpty()) {
            if (auto* l = qobject_cast<QLabel*>(widget())) s = l->text();
            if (auto* b = qobject_cast<QAbstractButton*>(widget())) s = b->text();
        }
        return s;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // The callback receives the state Qt computed and adjusts it, so flags it leaves alone
        // keep their values.
        if (auto* a = ayar(); a && a->durum) koru("erişilebilirlik durumu", [&] { a->durum(s); });
        return s;
    }

    QStringList actionNames() const override {
        auto* a = ayar();
        // A non-empty action list replaces the names the base class offers and is not merged with
        // them.
        if (!a || a->eylemler.isEmpty()) return QAccessibleWidget::actionNames();
        QStringList adlar;
        for (const auto& e : a->eylemler) adlar << e.first;
        return adlar;
    }
    void doAction(const QString& ad) override {
        auto* a = ayar();
        if (a) {
            for (const auto& e : a->eylemler) {
                if (e.first == ad) {
                    // Kopya: iş, ayarı (ve bu listeyi) yenileyebilir.
                    const auto is = e.second;
                    // On a disabled widget a matching action is swallowed: the return below still
                    // runs, so the base class does not get it.
                    if (widget()->isEnabled() && is) koru("erişilebilirlik eylemi", is);
                    return;
                }
            }
        }
        QAccessibleWidget::doAction(ad);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* fabrika(const QString&, QObject* o) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return nullptr;
    auto* t = tasiyici(w);
    // Returning null lets Qt go on to its other factories, so widgets without settings keep their
    // standard node.
    if (!t) return nullptr;
    return new Dugum(w, t->ayar.rol);
}

void fabrikayiKur() {
    // The static initializer runs once, so repeated erisimAyarla calls do not install the factory
    // again.
    static const bool kuruldu = [] {
        QAccessible::installFactory(fabrika);
        return true;
    }();
    (void)kuruldu;
}

}  // namespace

void erisimAyarla(QWidget* w, ErisimAyari ayar) {
    fabrikayiKur();
    if (auto* eski = tasiyici(w)) {
        // Replaced in place, so a Dugum that already exists finds the new settings on its next
        // call.
        eski->ayar = std::move(ayar);
    } else {
        new AyarTasiyici(w, std::move(ayar));
    }
    // Daha önce kurulmuş (Qt'nin) düğümü bırak: bir sonraki sorgu bizimkini kurar.
    if (auto* iface = QAccessible::queryAccessibleInterface(w);
        iface && !dynamic_cast<Dugum*>(iface)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    }
}

void tekDugum(QWidget* w, QAccessible::Role rol, std::function<void()> basinca,
              std::function<void(QAccessible::State&)> durum) {
    ErisimAyari a;
    a.rol = rol;
    a.tekDugum = true;
    a.durum = std::move(durum);
    // Without basinca the action list stays empty, and actionNames falls back to the base class.
    if (basinca) a.eylemler.append({QAccessibleActionInterface::pressAction(), std::move(basinca)});
    erisimAyarla(w, std::move(a));
}

void baslikYap(QLabel* etiket, int seviye) {
    ErisimAyari a;
    a.rol = QAccessible::Heading;
    erisimAyarla(etiket, std::move(a));
    etiket->setProperty("baslik", seviye);
    stiliYenile(etiket);
}

void canliBolgeBildir(QWidget* w) {
    QAccessibleEvent ad(w, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&ad);
    QAccessibleEvent uyari(w, QAccessible::Alert);
    QAccessible::updateAccessibility(&uyari);
    // The signal carries the accessible name as it is now, so callers must set it before they call
    // this function.
    emit CanliBolgeYayini::ortak().bildirildi(w, w->accessibleName());
}

CanliBolgeYayini& CanliBolgeYayini::ortak() {
    // The reference stays valid after the temporary shared_ptr is gone because UygulamaTekilleri
    // holds its own copy. The call throws DurumHatasi when no application object exists or the
    // owner is being destroyed.
    return *UygulamaTekilleri::ortak().al<CanliBolgeYayini>(
        [] { return std::make_shared<CanliBolgeYayini>(); });
}

}  // namespace lorbek
