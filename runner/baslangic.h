#pragma once

#include <QByteArray>
#include <QList>

#include "engine_project.h"

namespace lorbek {

// Programın yanındaki veri klasörü üzerinden motorun projesi: varlıklar, ICU verisi ve uygulama
// kitaplığı; giriş adı boş (motorun varsayılanı), seçenekler sıfır.
EngineProject projeKur(const QList<QByteArray>& argumanlar);

}  // namespace lorbek
