#pragma once
// Giriş formlarının ortak yazma kuralı: yazma hizmetinin reddi (YazmaSonucu) formda gösterilir;
// yazmanın kendisi hata atarsa (veritabanı hatası, kapanmış hizmet) hata formdan dışarı çıkmaz:
// raporlanır ve yerine "Kayıt yazılamadı; yeniden deneyin." iletili bir red gelir. Form onu her
// ret gibi karşılar: meşgul bayrağı kalkar, ileti hata satırında gösterilip duyurulur, girilen
// değerler kalır.

#include <qcoro/qcorotask.h>
#include <QString>
#include <functional>

#include "kesinti/yazma_sonucu.h"

namespace lorbek {

extern const QString kKayitYazilamadi;

// Yazma işini başlatır ve bekler; iş başlarken ya da beklenirken atılan hata red olur.
QCoro::Task<YazmaSonucu> korumaliYaz(std::function<QCoro::Task<YazmaSonucu>()> yazma);

}  // namespace lorbek
