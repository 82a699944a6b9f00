/*
 * Shows the text before announcing it; an empty text still reaches goster, so it replaces the
 * previous message.
 */
#include "ekranlar/ortak/mesaj_satiri.h"

#include "ekranlar/ortak/duyur.h"

namespace lorbek {

MesajSatiri::MesajSatiri(const QString& anahtar, QWidget* ust) : CanliEtiket(ust) {
    if (!anahtar.isEmpty()) setObjectName(anahtar);
}

void MesajSatiri::bildir(const QString& metin, bool hata) {
    goster(metin, hata);
    if (!metin.isEmpty()) duyur(this, metin);
}

}  // namespace lorbek
