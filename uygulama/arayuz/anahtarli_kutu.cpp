#include "arayuz/anahtarli_kutu.h"

#include <QVBoxLayout>

#include "arayuz/ekran.h"
#include "arayuz/odak.h"

namespace lorbek {

AnahtarliKutu::AnahtarliKutu(Kurucu kurucu, QWidget* ust)
    : QWidget(ust), kurucu_(std::move(kurucu)) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
}

void AnahtarliKutu::anahtarVer(const QString& anahtar) {
    if (kuruldu_ && anahtar == anahtar_) return;
    kuruldu_ = true;
    anahtar_ = anahtar;
    // Odak eski alt ağaçtaysa gizlenirken Qt onu sıradaki denetime atlatmasın: önce kutuda durur,
    // yeni alt ağaç kurulunca açılış kuralıyla yerleşir.
    const bool odakIceride = icerik_ && odakIcinde(icerik_);
    if (odakIceride) setFocus(Qt::OtherFocusReason);
    if (icerik_) {
        layout()->removeWidget(icerik_);
        kaldirVeSil(icerik_);
    }
    QWidget* yeni = kurucu_ ? kurucu_(anahtar) : nullptr;
    icerik_ = yeni;
    if (yeni) {
        yeni->setObjectName(anahtar);
        layout()->addWidget(yeni);
        yeni->show();
        if (odakIceride) acilisOdagi(yeni);
    }
}

}  // namespace lorbek
