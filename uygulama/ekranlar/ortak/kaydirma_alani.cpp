#include "ekranlar/ortak/kaydirma_alani.h"

#include <QScrollArea>

namespace lorbek {

QScrollArea* kaydirmaAlani(const QString& anahtar, QWidget* ust) {
    auto* k = new QScrollArea(ust);
    if (!anahtar.isEmpty()) k->setObjectName(anahtar);
    k->setWidgetResizable(true);
    k->setFrameShape(QFrame::NoFrame);
    k->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return k;
}

}  // namespace lorbek
