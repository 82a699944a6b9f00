#include "arayuz/anahtarli_kutu.h"

#include <QVBoxLayout>

#include "arayuz/ekran.h"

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
    }
}

}  // namespace lorbek
