/*
 * Turns the values handed over by the root into the business shell's settings, adds the builder of
 * the assistant panel, and returns a newly allocated shell whose ownership passes to the caller as
 * a plain pointer.
 */
#include "kok/isletme_kabugu_kurucusu.h"

#include "ekranlar/isletme/kabuk.h"

namespace lorbek {

QWidget* isletmeKabuguKur(KokKurucular::Kabuk k) {
    KabukAyari ayar;
    ayar.kurulum = std::move(k.kurulum);
    ayar.urlAc = std::move(k.urlAc);
    ayar.gomuluAcici = k.gomuluAcici;
    ayar.yenidenEsle = std::move(k.yenidenEsle);
    ayar.pinDeposu = std::move(k.pinDeposu);
    ayar.biyometri = std::move(k.biyometri);
    ayar.rotalar = k.rotalar;
    ayar.hesapEkle = std::move(k.hesapEkle);
    ayar.digerHesaplar = std::move(k.digerHesaplar);
    ayar.hesapSec = std::move(k.hesapSec);
    ayar.hesapAdi = std::move(k.hesapAdi);
    ayar.asistanPaneli = &Kabuk::asistanPaneliKur;
    return new Kabuk(std::move(ayar));
}

}  // namespace lorbek
