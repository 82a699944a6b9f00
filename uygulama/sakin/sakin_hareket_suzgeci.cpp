/*
 * Decides whether one account movement passes the chosen filter. Overdue debts are measured
 * against local midnight of simdi, so a debt due today at 00:00 does not pass until tomorrow.
 */
#include "sakin/sakin_hareket_suzgeci.h"

namespace lorbek {

bool SakinHareketSuzgeci::uyar(const SakinHareket& hareket, const QDateTime& simdi) const {
    switch (deger) {
        case tumu:
            return true;
        case odemeler:
            return !hareket.borc;
        case vadesiGecenler: {
            if (!hareket.borc || hareket.durumEtiketi || !hareket.acik || !hareket.vade)
                return false;
            if (!tutarPozitif(*hareket.acik)) return false;
            const QDateTime geceYarisi(simdi.toLocalTime().date(), QTime(0, 0), Qt::LocalTime);
            return *hareket.vade < geceYarisi;
        }
    }
    return false;
}

}  // namespace lorbek
