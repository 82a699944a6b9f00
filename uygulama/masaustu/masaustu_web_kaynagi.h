#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <optional>

#include "ekranlar/web_acma_sonucu.h"
#include "masaustu/web_alani.h"

namespace lorbek {

// Web panelinin kaynağı: işletme ve sakin hesaplarında farklı olan her şey (paneli tek
// kullanımlık girişle açmak, çevrimiçi durum, panel alanı, gösterilen firma) bunun arkasındadır.
class MasaustuWebKaynagi {
  public:
    virtual ~MasaustuWebKaynagi() = default;

    // Firmanın panel sayfasını (slug yoksa etkin firmanın; yol boşsa kökünü) açıcıyla açar;
    // olabiliyorsa tek kullanımlık girişle.
    virtual QCoro::Task<WebAcmaSonucu> ac(std::optional<QString> slug, QString yol,
                                          UrlAcici acici) = 0;
    // Hesap şu an hizmete ulaşabiliyor.
    virtual bool cevrimici() const = 0;
    // Panel alanı; kullanılabilir abone adresi yoksa boş.
    virtual std::optional<WebAlani> alan() const = 0;
    // Web sayfası bu kısa adlı firmayı gösteriyor.
    virtual void slugGoruldu(const QString& slug) = 0;
};

}  // namespace lorbek
