#pragma once
// Form testlerinin doğrulama iletisi araması: iletiler alanlarının yanında, alanın adıyla
// işaretli (AlanIletisi).

#include <QString>
#include <QWidget>

#include "ekranlar/ortak/alan_iletisi.h"

namespace lorbek::test {

// Alanının nesne adı `alanAdi` ile başlayan, görünen doğrulama iletisi (AlanIletisi, tutar
// alanınınki dahil); yoksa boş.
inline QString alanIletisi(const QWidget* kok, const QString& alanAdi) {
    for (auto* e : kok->findChildren<AlanIletisi*>()) {
        if (e->isVisibleTo(kok) && e->property("iletiAlani").toString().startsWith(alanAdi))
            return e->text();
    }
    return {};
}

}  // namespace lorbek::test
