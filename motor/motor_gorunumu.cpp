/*
 * Hosts one root widget over the whole view and reports once when it has painted. A frame request
 * updates the root directly while the view is visible, or queues an off-screen render while it is
 * hidden. Either way the root receives a paint event, which eventFilter turns into a queued
 * kareBitti call. The two flags keep at most one render and one notification waiting.
 */
#include "motor_gorunumu.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QTimer>

#include "altyapi/koruma.h"

namespace lorbek {

MotorGorunumu::MotorGorunumu(QSize boyut, QWidget* ust) : QWidget(ust) {
    setFocusPolicy(Qt::StrongFocus);
    resize(boyut);
}

void MotorGorunumu::kokKur(QWidget* kok) {
    // Without this return, setting the same root again would delete the widget about to be
    // installed.
    if (kok == kok_) return;
    if (kok_) {
        kok_->removeEventFilter(this);
        delete kok_.data();
    }
    kok_ = kok;
    if (!kok_) return;
    kok_->setParent(this);
    kok_->setGeometry(rect());
    kok_->installEventFilter(this);
    setFocusProxy(kok_);
    kok_->show();
    kareIste();
}

void MotorGorunumu::sonrakiKareBildirimi(std::function<void()> bildirim) {
    kareBildirimi_ = std::move(bildirim);
}

void MotorGorunumu::kareIste() {
    // Kök yokken çizilecek kare de yok; kök kurulunca kare zaten istenir.
    if (!kok_) return;
    if (isVisible()) {
        kok_->update();
        return;
    }
    if (ekranDisiBekliyor_) return;
    ekranDisiBekliyor_ = true;
    // The view is the timer's context, so the render is dropped if the view is deleted first.
    QTimer::singleShot(0, this, &MotorGorunumu::ekranDisiCiz);
}

void MotorGorunumu::ekranDisiCiz() {
    koru("ekran dışı çizim", [this] { ekranDisiCizim(); });
}

void MotorGorunumu::ekranDisiCizim() {
    // Cleared before drawing, so a request made during the paint can queue another render.
    ekranDisiBekliyor_ = false;
    if (!kok_) return;
    if (isVisible()) {
        kok_->update();
        return;
    }
    const qreal oran = devicePixelRatioF();
    // The image is discarded; rendering serves to make the root paint. At a ratio of 2, an 800x600
    // view needs 1600x1200 pixels.
    QImage kare(size() * oran, QImage::Format_ARGB32_Premultiplied);
    kare.setDevicePixelRatio(oran);
    kare.fill(Qt::transparent);
    render(&kare);
}

void MotorGorunumu::yaziTipleriniYenile() {
    if (!kok_) return;
    // Qt yazı tipi listesini kendisi tutar; görünüm yeni ölçülerle yerleşip yeniden çizilir.
    QEvent olay(QEvent::FontChange);
    QCoreApplication::sendEvent(kok_, &olay);
    kok_->updateGeometry();
    kareIste();
}

void MotorGorunumu::resizeEvent(QResizeEvent* olay) {
    QWidget::resizeEvent(olay);
    if (kok_) kok_->setGeometry(rect());
}

bool MotorGorunumu::eventFilter(QObject* nesne, QEvent* olay) {
    if (nesne == kok_ && olay->type() == QEvent::Paint && kareBildirimi_ && !bildirimKuyrukta_) {
        // Bildirim boyama bittikten sonra gelsin.
        bildirimKuyrukta_ = true;
        QMetaObject::invokeMethod(this, &MotorGorunumu::kareBitti, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(nesne, olay);
}

void MotorGorunumu::kareBitti() {
    bildirimKuyrukta_ = false;
    // The field is emptied before the call, so the callback runs once and may register its
    // successor from inside.
    if (auto bildirim = std::exchange(kareBildirimi_, nullptr))
        koru("ilk kare bildirimi", bildirim);
}

}  // namespace lorbek
