#include "ekranlar/kabuk/kisayol_kapani.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QWidget>

namespace lorbek {

namespace {

// Tuşu kendisi işleyen yerler: web panelinin sayfası (tuşlar sayfanın) ve Qt'nin kendi
// pencereleri (yazdırma ve dosya pencereleri; birleşik kutusu F4'le açılır).
bool kapanDisinda(const QWidget* w) {
    if (qobject_cast<const QDialog*>(w->window())) return true;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p->inherits("QWebEngineView")) return true;
    }
    return false;
}

}  // namespace

void KisayolKapani::kur() {
    static KisayolKapani* kapan = nullptr;
    if (kapan || !qApp) return;
    kapan = new KisayolKapani(qApp);
    qApp->installEventFilter(kapan);
}

bool KisayolKapani::uygulamaKisayoluMu(const QKeyEvent* olay) {
    // Tuş takımı bayrağı bakılmaz: sayısal bloğun durumu kısayolu değiştirmez.
    const Qt::KeyboardModifiers m = olay->modifiers() & ~Qt::KeypadModifier;
    switch (olay->key()) {
        case Qt::Key_F2:
        case Qt::Key_F3:
        case Qt::Key_F4:
            return m == Qt::NoModifier;
        case Qt::Key_Space:
            return m == (Qt::ControlModifier | Qt::ShiftModifier);
        default:
            return false;
    }
}

bool KisayolKapani::eventFilter(QObject* alici, QEvent* olay) {
    // Yalnız basış: bırakılış düğmeyi basmaz (basılmamış düğme bırakılınca tıklanmaz).
    if (olay->type() != QEvent::KeyPress || !alici->isWidgetType()) return false;
    auto* tus = static_cast<QKeyEvent*>(olay);
    if (!uygulamaKisayoluMu(tus) || kapanDisinda(static_cast<QWidget*>(alici))) return false;
    tus->accept();
    return true;
}

}  // namespace lorbek
