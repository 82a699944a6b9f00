#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QUrl>
#include <optional>

#include "ag/aileye_bagli_istemci.h"
#include "ag/api_istemcisi.h"
#include "saat.h"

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

// Panel sayfası için tek kullanımlık giriş adresi: istek en çok 8 sn beklenir; yanıt belirteç
// kimliği taşıyorsa ağ bildirimi en çok 3 sn (hatası yok sayılır). Adres gelmezse boş; hiç hata
// vermez.
inline constexpr std::chrono::milliseconds kWebGirisSuresi{8000};
inline constexpr std::chrono::milliseconds kWebGirisAgSuresi{3000};
QCoro::Task<std::optional<QUrl>> tekKullanimlikGiris(ApiIstemcisi api, QUrl panel, qint64 firmaId,
                                                     QString yol, Bekle bekle = gercekBekle);

}  // namespace lorbek
