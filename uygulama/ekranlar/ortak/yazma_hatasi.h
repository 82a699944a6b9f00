#pragma once

#include <qcoro/qcorotask.h>
#include <QString>

#include "kesinti/yazma_sonucu.h"

namespace lorbek {

// Giriş formlarının yazma kuralı: yazma hizmeti bir kaydı reddetmek yerine hata fırlatırsa
// (kapanan veritabanı, disk hatası, ...) form bunu bir ret gibi karşılar: meşgul bayrağı iner,
// bu ileti hata satırında gösterilip duyurulur, girilenler yerinde kalır.
QString kayitYazilamadi();

// Yazmayı bekler. Ret ve başarı olduğu gibi döner; fırlatılan hata standart hataya raporlanır
// ve yerine kayitYazilamadi() iletili bir ret döner. Kendisi hiç hata atmaz.
QCoro::Task<YazmaSonucu> yazmaSonucu(QCoro::Task<YazmaSonucu> yazma);

}  // namespace lorbek
