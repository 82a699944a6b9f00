/*
 * Connects one callback to every notifier a web source lists at that moment, skipping destroyed
 * ones, and returns the connections made.
 */
#include "masaustu/masaustu_web_kaynagi.h"

namespace lorbek {

QList<QMetaObject::Connection> degisimiDinle(const MasaustuWebKaynagi& kaynak,
                                             const QObject* baglam, std::function<void()> is) {
    QList<QMetaObject::Connection> baglantilar;
    for (const QPointer<Gozlenebilir>& g : kaynak.degisim()) {
        if (g) baglantilar.append(g->dinle(baglam, is));
    }
    return baglantilar;
}

}  // namespace lorbek
