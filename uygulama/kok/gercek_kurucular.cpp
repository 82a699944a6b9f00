/*
 * Fills a KokKurucular with the functions that create the real widgets. Nothing is built here:
 * each function runs when the root calls it, and moves the callbacks it receives into the new
 * widget.
 */
#include "kok/gercek_kurucular.h"

#include "kok/isletme_kabugu_kurucusu.h"
#include "masaustu/indirilenlere_kaydet.h"
#include "masaustu/masaustu_kabugu.h"
#include "masaustu/masaustu_secicileri.h"
#include "sakin/giris_secimi.h"

namespace lorbek {

KokKurucular gercekKurucular() {
    KokKurucular k;
    k.kabuk = &isletmeKabuguKur;
    k.girisSecimi = [](KokKurucular::GirisSecimi g) -> QWidget* {
        return new GirisSecimi(std::move(g.isletme), std::move(g.sakin), std::move(g.vazgec));
    };
    k.masaustu = [](KokKurucular::Masaustu m) -> QWidget* {
        MasaustuKabugu::Ayar a;
        a.kaynak = std::move(m.kaynak);
        a.webGorunumu = std::move(m.gorunum);
        a.yerli = std::move(m.yerli);
        // A present m.kurulum picks the selector for that setup; otherwise the selector works from
        // m.oturum. The two constructors take hesapSec and hesapEkle in opposite order, so the
        // arguments cannot be copied from one branch to the other.
        if (m.kurulum) {
            a.secici = new MasaustuAlanSecici(m.kurulum, std::move(m.hesapEkle), m.digerHesaplar,
                                              std::move(m.hesapSec), m.hesapAdi);
        } else {
            a.secici = new MasaustuSakinSecici(m.oturum, m.digerHesaplar, std::move(m.hesapSec),
                                               std::move(m.hesapEkle));
        }
        a.urlAcici = std::move(m.urlAc);
        a.indirmeKaydedici = [](WebIndirmesi indirme, KlasorSaglayici klasor) {
            return indirilenlereKaydet(std::move(indirme), std::move(klasor));
        };
        a.gizli = true;
        return new MasaustuKabugu(std::move(a));
    };
    return k;
}

}  // namespace lorbek
