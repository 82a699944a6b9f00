#include "ekranlar/ortak/form_govdesi.h"

#include <QVBoxLayout>

namespace lorbek {

FormGovdesi::FormGovdesi(QWidget* icerik, QWidget* ust) : QWidget(ust), icerik_(icerik) {
    // Sütun: yatayda yok sayılan politika, hizalı yerleşimde en geniş haline (680) ya da
    // verilen genişliğe kadar açılır; düşeyde doğal yüksekliğinde üstte durur.
    auto* sutun = new QWidget(this);
    sutun->setMaximumWidth(kEnGenis);
    sutun->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* ic = new QVBoxLayout(sutun);
    ic->setContentsMargins(0, 0, 0, 0);
    ic->addWidget(icerik);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(sutun, 0, Qt::AlignTop | Qt::AlignHCenter);
}

}  // namespace lorbek
