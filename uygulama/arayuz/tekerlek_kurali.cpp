#include "arayuz/tekerlek_kurali.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

#include "altyapi/koruma.h"

namespace lorbek {

bool degerDenetimiMi(const QObject* nesne) {
    if (!nesne || !nesne->isWidgetType()) return false;
    if (qobject_cast<const QComboBox*>(nesne) || qobject_cast<const QAbstractSpinBox*>(nesne))
        return true;
    return qobject_cast<const QAbstractSlider*>(nesne) && !qobject_cast<const QScrollBar*>(nesne);
}

namespace {

// Tekerleği denetimin atalarına, Qt'nin kendi yayılışı gibi, biri kabul edene dek (pencerede
// durarak) verir. Olay Qt'nin yaydığı kendiliğinden olay da olsa, kodun gönderdiği olay da olsa
// aynı yoldan: kaydırma alanının görünen yeri onu kaydırma çubuğuna geçirir.
bool atalaraVer(QWidget* denetim, const QWheelEvent* e) {
    QPointF yer = e->position();
    QWidget* w = denetim;
    while (!w->isWindow() && !w->testAttribute(Qt::WA_NoMousePropagation)) {
        yer += w->pos();
        w = w->parentWidget();
        if (!w) break;
        QWheelEvent ust(yer, e->globalPosition(), e->pixelDelta(), e->angleDelta(), e->buttons(),
                        e->modifiers(), e->phase(), e->inverted(), e->source(),
                        e->pointingDevice());
        ust.setTimestamp(e->timestamp());
        QCoreApplication::sendEvent(w, &ust);
        if (ust.isAccepted()) return true;
    }
    return false;
}

class TekerlekKurali : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Polish:
                // Qt açılır kutuya WheelFocus verir: üstünden geçen tekerlek önce odağı ona
                // verir, sonra değeri değiştirirdi.
                if (degerDenetimiMi(o)) {
                    auto* w = static_cast<QWidget*>(o);
                    if ((w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
                        w->setFocusPolicy(Qt::StrongFocus);
                }
                return false;
            case QEvent::Wheel: {
                if (!degerDenetimiMi(o)) return false;
                auto* w = static_cast<QWidget*>(o);
                if (w->hasFocus()) return false;
                koru("tekerlek", [&] { atalaraVer(w, static_cast<QWheelEvent*>(e)); });
                // Denetim değerini değiştirmez; Qt olayı ayrıca üst denetimlere yaymaz (yukarıda
                // verildi).
                e->accept();
                return true;
            }
            default:
                return false;
        }
    }
};

}  // namespace

void tekerlekKuraliniKur() {
    static QPointer<TekerlekKurali> kural;
    auto* uygulama = QCoreApplication::instance();
    if (kural || !uygulama) return;
    kural = new TekerlekKurali(uygulama);
    uygulama->installEventFilter(kural);
    // Kuraldan önce cilalanmış denetimler de tekerlekle odak almasın.
    if (qobject_cast<QApplication*>(uygulama)) {
        for (QWidget* w : QApplication::allWidgets()) {
            if (degerDenetimiMi(w) && (w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
                w->setFocusPolicy(Qt::StrongFocus);
        }
    }
}

}  // namespace lorbek
