#pragma once
// Sakin API'si iki köktedir, ikisi de "/api/v1/sakin" altında: merkezi adreste yalnız e-posta
// koduyla giriş, girişin verdiği abone adresinde sakinin taşıyıcı belirteciyle geri kalan her şey.
// Başlıklar, gövde, süreler ve hata türleri ApiIstemcisi'nindir; burada yalnız kurulur.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>

#include "ag/api_istemcisi.h"
#include "ag/eslesme.h"
#include "ag/http_istemcisi.h"
#include "ag/merkez_adresi.h"
#include "sakin/sakin_verisi.h"

namespace lorbek {

// Giriş isteğinde cihazın adı.
QString sakinCihazAdi();
// Sakin belirteci biçimi: "sakin_" + 64 küçük onaltılık hane.
bool sakinBelirteciMi(const QString& metin);

// Başarılı sakin girişi.
struct SakinGirisSonucu {
    QString belirtec;     // "sakin_" + 64 küçük onaltılık hane
    QString aboneAdresi;  // şema, makine, kapı; yolsuz, sonda "/" yok
    QString gorunenAd;    // site yönetiminin adı, yoksa abone adresi
    SakinKullanici kullanici;
    QList<SakinFirma> firmalar;
};

// Sakin API istemcilerini kurar ve merkezdeki iki çağrıyı yapar. Değer gibi kopyalanır; her çağrı
// paylaşılan HTTP istemcisi üzerinde yeni bir ApiIstemcisi kurar.
class SakinApi {
  public:
    static constexpr std::chrono::milliseconds kMerkezSuresi{30000};
    static constexpr std::chrono::milliseconds kAboneSuresi{20000};

    explicit SakinApi(std::shared_ptr<HttpIstemcisi> http, QUrl merkez = merkezAdresi(),
                      QString platform = QString::fromLatin1(kPlatform),
                      QString surum = QString::fromLatin1(kUygulamaSurumu));

    // Merkezin sakin kökü; belirteç gönderilmez.
    ApiIstemcisi merkezApi() const;
    // Abonenin sakin kökü; belirteç her istekte `belirtec`ten okunur. Sıkı okunamayan adres
    // BicimHatasi.
    ApiIstemcisi abone(const QString& aboneAdresi, ApiIstemcisi::CihazBelirteci belirtec) const;

    // POST /giris/kod; yanıt gövdesi okunmaz.
    QCoro::Task<> kodIste(const QString& eposta) const;
    // POST /giris. Birden çok site varsa ve `abone` verilmediyse HesapSecimiGerekli; yanıtın
    // adresi, belirteci ya da kullanıcısı okunamazsa ApiHatasi "invalid_response".
    QCoro::Task<SakinGirisSonucu> girisYap(const std::optional<QString>& abone,
                                           const QString& eposta, const QString& kod) const;

    const QUrl& merkez() const;

  private:
    struct Ic;
    static QCoro::Task<> kodIsteIc(std::shared_ptr<const Ic> d, QString eposta);
    static QCoro::Task<SakinGirisSonucu> girisIc(std::shared_ptr<const Ic> d,
                                                 std::optional<QString> abone, QString eposta,
                                                 QString kod);
    std::shared_ptr<const Ic> d_;
};

// Giriş ekranının bağlı olduğu istemci.
class SakinGirisIstemcisi {
  public:
    virtual ~SakinGirisIstemcisi() = default;
    virtual QCoro::Task<> kodIste(const QString& eposta) = 0;
    virtual QCoro::Task<SakinGirisSonucu> girisYap(const std::optional<QString>& abone,
                                                   const QString& eposta, const QString& kod) = 0;
};

// SakinApi'ye olduğu gibi ileten giriş istemcisi.
class SakinApiGirisi final : public SakinGirisIstemcisi {
  public:
    explicit SakinApiGirisi(SakinApi api) : api_(std::move(api)) {}
    QCoro::Task<> kodIste(const QString& eposta) override { return api_.kodIste(eposta); }
    QCoro::Task<SakinGirisSonucu> girisYap(const std::optional<QString>& abone,
                                           const QString& eposta, const QString& kod) override {
        return api_.girisYap(abone, eposta, kod);
    }

  private:
    SakinApi api_;
};

}  // namespace lorbek
