#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "ag/api_yaniti.h"
#include "ag/http_istemcisi.h"
#include "json.h"

namespace lorbek {

// Hizmetin JSON API'sine tek giriş. Her çağrı ya ApiYaniti verir ya ApiHatasi (hizmetin
// yanıtladığı ya da istemcinin yanıtsız verdiği, durum 0) ya da AgHatasi (taşıma) fırlatır;
// hiç yeniden denemez. Değer gibi kopyalanır: kopyalar aynı bağlantı havuzunu ve kaynakları
// paylaşır, süren istekler istemci nesnesinden bağımsız yaşar.
class ApiIstemcisi {
  public:
    using CihazBelirteci = std::function<QCoro::Task<std::optional<QString>>()>;
    using KullaniciBelirteci = std::function<std::optional<QString>()>;
    using BekleyenSayisi = std::function<std::optional<qint64>()>;
    // Sorgu değerleri bu sırayla gider.
    using Sorgu = QList<QPair<QString, QString>>;
    struct Alan {
        QString ad;
        QString deger;
    };

    static constexpr std::chrono::milliseconds kYoklamaSuresi{5000};
    static constexpr std::chrono::milliseconds kIstekSuresi{30000};

    // `taban`: API kökü (tabanAdresi ile yapılır). `kullaniciBelirteci` yalnız paylaşımlı
    // cihazlarda verilir.
    ApiIstemcisi(QUrl taban, std::shared_ptr<HttpIstemcisi> http, CihazBelirteci cihazBelirteci,
                 BekleyenSayisi bekleyen = {}, std::chrono::milliseconds istekSuresi = kIstekSuresi,
                 KullaniciBelirteci kullaniciBelirteci = {});

    // Adresin sondaki bütün "/" karakterleri atılır, yolu `yol` olur (sorgu ve parça atılır).
    static QUrl tabanAdresi(const QString& adres, const QString& yol = QStringLiteral("/api/v1"));
    // Hiç belirteç vermeyen kaynak (eşleme, merkezi giriş).
    static CihazBelirteci belirtecYok();
    // Paylaşımlı cihazda giriş yapmış kullanıcının belirtecini isteyen yollar.
    static bool kullaniciYolu(const QString& yol);

    // `yol` kodlanmış biçimdedir: dışarıdan gelen bir parça (kimlik, ad) yola
    // QUrl::toPercentEncoding ile kodlanıp eklenir.
    // `geldi` yanıt gelir gelmez, gövde çözülmeden çağrılır (hizmetin saatini o ana bağlamak
    // için: büyük gövdenin çözümü yoğun makinede sürebilir).
    QCoro::Task<ApiYaniti> get(const QString& yol, const Sorgu& sorgu = {},
                               std::function<void()> geldi = {}) const;
    QCoro::Task<ApiYaniti> post(const QString& yol, const SiraliJson& govde) const;
    // Önceden yazılmış JSON metniyle: büyük gövde bir daha ağaca çevrilip yazılmasın. Metnin
    // geçerliliği çağıranın işidir.
    QCoro::Task<ApiYaniti> postJsonMetni(const QString& yol, QByteArray govde) const;
    QCoro::Task<ApiYaniti> put(const QString& yol, const SiraliJson& govde) const;
    QCoro::Task<ApiYaniti> sil(const QString& yol) const;  // DELETE
    // Metin alanları, ardından "file" alanında tek dosya (application/octet-stream).
    QCoro::Task<ApiYaniti> postCoklu(const QString& yol, const QList<Alan>& alanlar,
                                     const QByteArray& dosya, const QString& dosyaAdi) const;

    // Başka bir bağlantı havuzu üzerinden aynı kök ve kaynaklarla, 2.5 sn istek sınırlı kopya.
    ApiIstemcisi kopya(std::shared_ptr<HttpIstemcisi> http) const;

    const QUrl& taban() const;
    std::chrono::milliseconds istekSuresi() const;

  private:
    struct Ic;
    struct Istek;
    explicit ApiIstemcisi(std::shared_ptr<const Ic> d) : d_(std::move(d)) {}
    static QCoro::Task<ApiYaniti> gonder(std::shared_ptr<const Ic> d, Istek istek);

    std::shared_ptr<const Ic> d_;
};

}  // namespace lorbek
