#pragma once
// İşlevin fırlattığı Hata'nın iletisi; hata yoksa "<hata yok>". Hata türü önemliyse
// H şablon bağımsız değişkeniyle daraltılır (başka tür hata testten dışarı kaçar).
#include <QString>

#include "hatalar.h"

namespace lorbek::test {

template <class H = Hata, class F>
QString hataMesaji(F&& f) {
    try {
        f();
    } catch (const H& h) {
        return h.mesaj();
    }
    return QStringLiteral("<hata yok>");
}

}  // namespace lorbek::test
