#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>

#include "saat.h"

namespace lorbek {

using HttpBasliklari = QList<QPair<QByteArray, QByteArray>>;

// JSON yanıtlarının varsayılan boy sınırı.
inline constexpr qint64 kJsonYanitSiniri = 64LL * 1024 * 1024;

struct HttpIstegi {
    // Hizmetin istek sınırı; süresi verilmeyen istek de sonsuza dek beklemez.
    static constexpr std::chrono::milliseconds kVarsayilanSure{30000};

    QByteArray yontem;  // "GET", "POST", "PUT", "DELETE"
    QUrl adres;
    HttpBasliklari basliklar;
    QByteArray govde;  // yalnız POST ve PUT ile gider
    // Bütün alışverişin sınırı: son gövde baytına dek.
    std::chrono::milliseconds sure = kVarsayilanSure;
    // Yanıt gövdesinin en çok boyu (bayt). Content-Length'i ya da gelen baytları bunu aşan yanıt
    // bütünüyle okunmadan kesilir. İndirmeler kendi sınırlarını verir.
    qint64 enCokBoyut = kJsonYanitSiniri;
};

struct HttpCevabi {
    int durum = 0;
    HttpBasliklari basliklar;
    QByteArray govde;

    // Başlık adları küçük-büyük harf gözetmeden karşılaştırılır.
    std::optional<QByteArray> baslik(const QByteArray& ad) const;
};

// Bir hesabın bağlantı havuzu. Her durum kodlu yanıt HttpCevabi'dır; taşıma hataları (süre,
// soket, TLS) AgHatasi olarak fırlatılır. Boy sınırını aşan yanıt, bozuk yanıt gibi
// ApiHatasi "invalid_response" (durum 0) olur. Oluşturanındır; API istemcisi kapatmaz.
class HttpIstemcisi {
  public:
    virtual ~HttpIstemcisi() = default;
    virtual QCoro::Task<HttpCevabi> gonder(HttpIstegi istek) = 0;
    // Boştaki bağlantıları bırakır; sürenler kendi sonuna dek gider.
    virtual void kapat() {}
};

// Olay döngüsündeki QNetworkAccessManager üzerine istemci. Yönlendirmeler yalnız aynı kökene
// (şema, ana makine, kapı) izlenir: taşıyıcı belirteç başka bir makineye gitmez. Süre sınırı
// verilen zamanlayıcıyla ölçülür ve dolunca istek kesilir.
std::shared_ptr<HttpIstemcisi> httpIstemcisiAc(ZamanlayiciKur zamanlayici = gercekZamanlayici);

}  // namespace lorbek
