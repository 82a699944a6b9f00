#pragma once
// Fişin PDF çizimi (sistem yazıcısı için): 80 mm rulo için içerik boyunda tek sayfa ya da A4
// sayfaları. Termal fişle aynı bilgiler aynı sırayla, ama gerçek yazı tipleriyle: Türkçe harfler,
// uzun tire ve lira işareti kendi biçimleriyle basılır, tutarlar satırlarda sağa yaslanır.

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QString>

#include "belge/fis_belgesi.h"
#include "yazdirma/yazici_ayari.h"

namespace lorbek {

// Uygulama varlıklarının kökü: kurulu programda programın yanındaki "data/varliklar", derleme
// ağacında derleme klasörü. Yazı tipleri "assets/fonts/" altındadır.
QString varlikKoku();

// Belgenin PDF baytları. Yazı tipleri (DejaVu Sans ve DejaVu Sans Bold) varlık kökü başına bir
// kez okunur ve kaydedilir; eksik yazı tipi ya da okunamayan tutar hatadır. Kök boşsa
// varlikKoku().
QCoro::Task<QByteArray> fisPdf(FisBelgesi belge, FisBoyutu boyut, QString varlikKoku = {});

}  // namespace lorbek
