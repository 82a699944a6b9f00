#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QUrl>
#include <optional>

#include "ag/aileye_bagli_istemci.h"
#include "ag/api_istemcisi.h"

namespace lorbek {

// Web paneline tek kullanımlık giriş: adres ve (varsa) belirteç kimliği.
struct WebGecisi {
    QUrl adres;
    std::optional<qint64> belirtecId;
};

// POST /web-giris. Adres panelle aynı şema, makine ve kapıda, yolu "/web-giris/" + 64 küçük
// onaltılık hane, sorgusuz ve parçasız olmalıdır; değilse ApiHatasi "invalid_response" (durum 0).
QCoro::Task<WebGecisi> webGirisAdresi(ApiIstemcisi api, QUrl panel, qint64 firmaId, QString yol);

// Girişin kimliğini aynı anda bir IPv4 ve bir IPv6 bağlantısı üzerinden bildirir (POST
// /web-giris/ag, her biri en çok 2.5 sn). İkisi de bitince tamamlanır; hiç hata vermez.
QCoro::Task<> webGirisAgBildir(ApiIstemcisi api, qint64 belirtecId,
                               AileyeBagliKur kur = aileyeBagliIstemci);

}  // namespace lorbek
