#pragma once
// Widget testleri için kullanıcı girdisi: tuşlar, tıklamalar, yapıştırma, olay döngüsü.

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include "sessizlik.h"

namespace lorbek::test {

// Olay döngüsünü işler sessizleşene dek döndürür (sessizlik.h): kaydetmenin yazma kuyruğundaki
// yazımı ve sonucunun işlenmesi, arkadaki okumalar biter; deleteLater ile bekleyen silmeler de
// yapılır. Takılan bir iş sınamayı düşürür.
inline void olaylar() {
    if (!sessizlikBekle()) ADD_FAILURE() << "işler sessizleşmedi";
}

inline void tus(QWidget* w, int tus, Qt::KeyboardModifiers m = Qt::NoModifier,
                const QString& metin = {}) {
    QKeyEvent bas(QEvent::KeyPress, tus, m, metin);
    QCoreApplication::sendEvent(w, &bas);
    QKeyEvent birak(QEvent::KeyRelease, tus, m, metin);
    QCoreApplication::sendEvent(w, &birak);
}

// Odaktaki widget'a (yoksa verilene) tuş.
inline void odagaTus(QWidget* yedek, int t, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QWidget* w = yedek->window()->focusWidget();
    tus(w ? w : yedek, t, m);
}

inline void yaz(QWidget* w, const QString& metin) {
    for (QChar c : metin)
        tus(w, c.unicode() < 128 ? c.toUpper().unicode() : 0, Qt::NoModifier, QString(c));
}

// Her tuş o an odaktaki widget'a (yoksa verilene), arada olay işlenmeden: barkod okuyucu ya da
// hızlı yazan kullanıcı gibi.
inline void odagaYaz(QWidget* yedek, const QString& metin) {
    for (QChar c : metin) {
        QWidget* w = yedek->window()->focusWidget();
        tus(w ? w : yedek, c.unicode() < 128 ? c.toUpper().unicode() : 0, Qt::NoModifier,
            QString(c));
    }
}

inline void yapistir(QLineEdit* e, const QString& metin) {
    QGuiApplication::clipboard()->setText(metin);
    tus(e, Qt::Key_V, Qt::ControlModifier);
}

inline void fare(QWidget* w, QEvent::Type tur, QPointF yer, Qt::MouseButtons tuslar) {
    QMouseEvent e(tur, yer, w->mapToGlobal(yer), Qt::LeftButton, tuslar, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Kullanıcının faresi: kendiliğinden olay, Qt'nin yolundan (basış odağı denetimin odak
// politikasına göre verir; kabul edilmeyen olay atalara yayılır).
inline void elFaresi(QWidget* w, QEvent::Type tur, QPointF yer, Qt::MouseButtons tuslar) {
    QMouseEvent e(tur, yer, w->mapToGlobal(yer), Qt::LeftButton, tuslar, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(w, &e);
}

inline void tikla(QWidget* w, std::optional<QPointF> yer = std::nullopt) {
    const QPointF p = yer.value_or(QPointF(w->rect().center()));
    fare(w, QEvent::MouseButtonPress, p, Qt::LeftButton);
    fare(w, QEvent::MouseButtonRelease, p, Qt::NoButton);
}

// Çift tık, fare gibi: ilk tık widget'a; ikinci basış (çift tık olayı) o an aynı yerde en üstte
// duran widget'a (ilk tıkın açtığı katman, perdesi).
inline void ciftTikla(QWidget* w) {
    QWidget* pencere = w->window();
    const QPoint yer = w->mapTo(pencere, w->rect().center());
    tikla(w);
    QCoreApplication::processEvents();
    QWidget* ust = pencere->childAt(yer);
    if (!ust) ust = pencere;
    const QPointF p = ust->mapFrom(pencere, yer);
    fare(ust, QEvent::MouseButtonDblClick, p, Qt::LeftButton);
    fare(ust, QEvent::MouseButtonRelease, p, Qt::NoButton);
}

inline void surukle(QWidget* w, QPointF bas, QPointF son, int adim = 4) {
    fare(w, QEvent::MouseButtonPress, bas, Qt::LeftButton);
    for (int i = 1; i <= adim; ++i)
        fare(w, QEvent::MouseMove, bas + (son - bas) * (double(i) / adim), Qt::LeftButton);
    fare(w, QEvent::MouseButtonRelease, son, Qt::NoButton);
}

inline void tekerlek(QWidget* w, QPoint aci) {
    const QPointF p(w->rect().center());
    QWheelEvent e(p, w->mapToGlobal(p), QPoint(), aci, Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

// Kullanıcının tekerleği: farenin tekerleği gibi kendiliğinden olay, Qt'nin yolundan (tekerlekle
// odak alan denetime önce odak verilir; kabul edilmeyen olay atalara yayılır). `adim` 120'nin
// katı: eksi aşağı.
inline void elTekerlegi(QWidget* w, int adim = -120) {
    const QPointF p(w->rect().center());
    QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, adim), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(w, &e);
}

// Pencereyi gösterir ve etkin yapar (odak olayları için).
inline void etkinlestir(QWidget* w) {
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    olaylar();
}

}  // namespace lorbek::test
