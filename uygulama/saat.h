#pragma once

#include <qcoro/qcorotask.h>
#include <chrono>
#include <functional>
#include <memory>

#include "altyapi/zamanlayici.h"
#include "zaman.h"

namespace lorbek {

// Zamana ihtiyaç duyan her hizmet saati, beklemeyi ve yinelenen zamanlayıcıyı (Bekle,
// ZamanlayiciKur) işlev değeri olarak alır; testler bunları sanal zamanla değiştirir.
using Saat = std::function<An()>;

// Sistem saatinin şimdiki anı (mikrosaniye).
An gercekSaat();
// Süre olay döngüsünün zamanlayıcılarında geçince tamamlanır; hiç hata vermez.
QCoro::Task<> gercekBekle(std::chrono::milliseconds sure);

}  // namespace lorbek
