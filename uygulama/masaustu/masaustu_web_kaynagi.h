#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "kurulum/web_acma_sonucu.h"
#include "masaustu/web_alani.h"

namespace lorbek {

// Web panelinin kaynağı: işletme ve sakin hesaplarında farklı olan her şey (paneli tek
// kullanımlık girişle açmak, çevrimiçi durum, oturum kimliği, panel alanı, etkin firma, hazır
// olmak, bekleyen kayıtlar) bunun arkasındadır.
class MasaustuWebKaynagi {
  public:
    virtual ~MasaustuWebKaynagi() = default;

    // Firmanın panel sayfasını (slug yoksa etkin firmanın; yol boşsa kökünü) açıcıyla açar;
    // olabiliyorsa tek kullanımlık girişle.
    virtual QCoro::Task<WebAcmaSonucu> ac(std::optional<QString> slug, QString yol,
                                          UrlAcici acici) = 0;
    // Aynı sayfayı sistemin tarayıcısında açar ("Tarayıcıda aç"); kaynak orada oturum
    // bırakmamak için girişi ac'tan farklı yapabilir.
    virtual QCoro::Task<WebAcmaSonucu> tarayicidaAc(std::optional<QString> slug, QString yol,
                                                    UrlAcici acici) {
        return ac(std::move(slug), std::move(yol), std::move(acici));
    }
    // Hesap şu an hizmete ulaşabiliyor.
    virtual bool cevrimici() const = 0;
    // Web oturumunun kimliği; değişince kabuk yeni bir web görünümü kurar.
    virtual QString kimlik() const = 0;
    // Panel alanı; kullanılabilir abone adresi yoksa boş.
    virtual std::optional<WebAlani> alan() const = 0;
    // Gönderilmeyi bekleyen kayıtlar; gönderim kuyruğu olmayan kaynakta 0.
    virtual qint64 bekleyen() const = 0;
    // Web sayfası bu kısa adlı firmayı gösteriyor.
    virtual void slugGoruldu(const QString& slug) = 0;
    virtual std::optional<QString> etkinSlug() const = 0;
    // Panel şimdi gösterilebilir.
    virtual bool hazir() const = 0;
    // Yukarıdakilerden biri değişmiş olabilir diye bildiren nesneler; her okumada o anki
    // liste (sonradan kurulan hizmet de girsin diye).
    virtual QList<QPointer<Gozlenebilir>> degisim() const = 0;
};

// Kaynağın o anki bütün değişim nesnelerine bağlanır; bağlam yok olunca bağlantılar kopar.
QList<QMetaObject::Connection> degisimiDinle(const MasaustuWebKaynagi& kaynak,
                                             const QObject* baglam, std::function<void()> is);

}  // namespace lorbek
