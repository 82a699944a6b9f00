#pragma once
// Uygulamada gösterilen üst düzey pencereleri sayar: qApp'e olay süzgeci olarak takılır. Yerleşime
// girmeden gösterilen bir çocuk ayrı pencere açıp uygulamanın penceresinden etkinliği alır.

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace lorbek::test {

struct PencereSayaci : QObject {
    int acilan = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            ++acilan;
        return false;
    }
};

}  // namespace lorbek::test
