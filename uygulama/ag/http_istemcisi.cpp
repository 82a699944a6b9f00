/*
 * Turns a Qt network reply into an awaitable result with a size limit and a time limit. The
 * coroutine shares a few heap flags and a body buffer with the handlers connected to the reply;
 * the handlers record what happened and cut the transfer, and the coroutine decides the outcome
 * once the reply has finished. It looks at the size flag first, then the timeout flag, then Qt's
 * own error, because a cut transfer also leaves an error on the reply.
 */
#include "ag/http_istemcisi.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include "ag/ag_hatasi.h"
#include "ag/api_hatasi.h"
#include "altyapi/koruma.h"
#include "altyapi/tamamlayici.h"

namespace lorbek {

// Returns the first match in list order, so a repeated header yields only its first value; an
// absent one yields nullopt rather than an empty array.
std::optional<QByteArray> HttpCevabi::baslik(const QByteArray& ad) const {
    for (const auto& [a, d] : basliklar)
        if (a.compare(ad, Qt::CaseInsensitive) == 0) return d;
    return std::nullopt;
}

namespace {

// Codes outside the list go on to a search of the error text, so a generic socket error that says
// "Network is unreachable" still counts as no internet. A timeout or TLS failure without such text
// ends as an unreachable server.
AgNedeni nedenBul(QNetworkReply::NetworkError hata, const QString& metin) {
    switch (hata) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
            return AgNedeni::internetYok;
        default:
            break;
    }
    for (const char* parca : {"Network is unreachable", "No address associated"})
        if (metin.contains(QLatin1String(parca))) return AgNedeni::internetYok;
    return AgNedeni::sunucuyaUlasilamiyor;
}

// Ağ ve vekil katmanının hataları (1-199): yanıt ya hiç gelmedi ya yarıda kaldı. Ötekiler
// (içerik, protokol, sunucu) durum kodlu bir yanıtın Qt'deki karşılığıdır.
bool tasimaHatasi(QNetworkReply::NetworkError hata) {
    // A refused connection (1) or a cancelled operation (5) lies below ContentAccessDenied (201)
    // and counts; a 404, reported as ContentNotFoundError (203), does not.
    return hata != QNetworkReply::NoError && hata < QNetworkReply::ContentAccessDenied;
}

constexpr qint64 kOkumaTamponu = 1024 * 1024;

struct ReplySilici {
    void operator()(QNetworkReply* r) const { r->deleteLater(); }
};

// İstemcinin son sahibi süren istek olabilir: istek biterken istemci (ve QNAM) yok edilebilir.
// Bu, yanıtın kendi sinyali içinde olmaz: bitişi bekleyen, sinyalin değil olay döngüsünün sonraki
// turunda sürdürülür (Tamamlayici).

class QtHttpIstemcisi : public HttpIstemcisi, public std::enable_shared_from_this<QtHttpIstemcisi> {
  public:
    explicit QtHttpIstemcisi(ZamanlayiciKur zamanlayici) : zamanlayici_(std::move(zamanlayici)) {}

    QCoro::Task<HttpCevabi> gonder(HttpIstegi istek) override {
        // Keeps nam_ alive across the co_await. It is declared before yanit, so the reply is
        // released first, while the manager that owns it still exists.
        const auto self = shared_from_this();
        QNetworkRequest istem(istek.adres);
        istem.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                           QNetworkRequest::SameOriginRedirectPolicy);
        for (const auto& [ad, deger] : istek.basliklar) istem.setRawHeader(ad, deger);

        QNetworkReply* ham = nullptr;
        if (istek.yontem == "GET") {
            ham = nam_.get(istem);
        } else if (istek.yontem == "DELETE") {
            ham = nam_.deleteResource(istem);
        } else if (istek.yontem == "PUT") {
            ham = nam_.put(istem, istek.govde);
        } else {
            ham = nam_.post(istem, istek.govde);
        }
        std::unique_ptr<QNetworkReply, ReplySilici> yanit(ham);
        // Ağ iş parçacığı okuduğunu biz almadıkça bu kadarından fazlasını ağdan çekmez: kesilen
        // büyük bir yanıt arka planda sonuna dek indirilmesin.
        ham->setReadBufferSize(kOkumaTamponu);

        Tamamlayici<> bitti;
        QObject::connect(ham, &QNetworkReply::finished, ham,
                         korumali("HTTP yanıtı", [bitti] { bitti.tamamla(); }));
        QPointer<QNetworkReply> izle(ham);
        // Gövde geldikçe toplanır ve boyu denetlenir: sınırı aşan yanıt belleğe bütünüyle
        // alınmaz. Kesme, süre dolduğundaki gibi bir sonraki döngü turunda yapılır.
        auto govde = std::make_shared<QByteArray>();
        // On the heap rather than in the frame, because the handlers stay connected until the
        // reply is really deleted, which can be after this coroutine has finished.
        auto asildi = std::make_shared<bool>(false);
        const qint64 sinir = istek.enCokBoyut;
        const auto kes = [izle] {
            QMetaObject::invokeMethod(izle,
                                      korumali("HTTP boy sınırı",
                                               [izle] {
                                                   if (izle && !izle->isFinished()) izle->abort();
                                               }),
                                      Qt::QueuedConnection);
        };
        QObject::connect(ham, &QNetworkReply::metaDataChanged, ham,
                         korumali("HTTP üst bilgisi", [ham, asildi, sinir, kes] {
                             // Without a Content-Length nothing is decided here and the byte
                             // counts below take over. A length equal to the limit passes; one
                             // byte more requests the cut.
                             const QVariant boy = ham->header(QNetworkRequest::ContentLengthHeader);
                             if (!*asildi && boy.isValid() && boy.toLongLong() > sinir) {
                                 *asildi = true;
                                 kes();
                             }
                         }));
        QObject::connect(ham, &QNetworkReply::readyRead, ham,
                         korumali("HTTP gövdesi", [ham, govde, asildi, sinir, kes] {
                             // Reading comes before the flag check so that the read buffer keeps
                             // draining; bytes that arrive before the queued cut runs are dropped.
                             const QByteArray parca = ham->readAll();
                             if (*asildi) return;
                             // The sum is checked before appending: with a limit of 10, 7 bytes
                             // held and 4 arriving make 11, so the buffer is emptied and the cut
                             // requested.
                             if (govde->size() + parca.size() > sinir) {
                                 *asildi = true;
                                 govde->clear();
                                 kes();
                                 return;
                             }
                             govde->append(parca);
                         }));
        // Süre dolunca istek kesilir. Kesme bitişi hemen yayar ama bekleyen sonraki turda
        // sürdürülür: zamanlayıcı kendi çağrısı içinde yok edilmez.
        auto doldu = std::make_shared<bool>(false);
        auto zamanlayici = zamanlayici_(istek.sure, [doldu, izle] {
            // A reply that finished just before the deadline is left alone and not reported as a
            // timeout.
            if (*doldu || !izle || izle->isFinished()) return;
            *doldu = true;
            izle->abort();
        });
        if (!ham->isFinished()) co_await bitti;
        zamanlayici.reset();

        // Bitişte kalan baytlar (readyRead'den sonra gelenler) de sayılır.
        if (!*asildi && ham->isOpen()) {
            govde->append(ham->readAll());
            if (govde->size() > sinir) *asildi = true;
        }
        if (*asildi) throw ApiHatasi::gecersizYanit(0);
        if (*doldu) {
            throw AgHatasi(AgNedeni::sunucuyaUlasilamiyor,
                           QStringLiteral("Süre doldu (%1 ms)").arg(istek.sure.count()));
        }
        const auto hata = ham->error();
        const QVariant durum = ham->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // An HTTP error status such as 500 passes this test and is returned to the caller. A reply
        // broken off midway can already carry status 200, so the status alone is not enough to
        // accept it.
        if (tasimaHatasi(hata) || !durum.isValid()) {
            const QString metin = ham->errorString();
            throw AgHatasi(nedenBul(hata, metin), metin);
        }
        HttpCevabi cevap;
        cevap.durum = durum.toInt();
        for (const auto& [ad, deger] : ham->rawHeaderPairs()) cevap.basliklar.append({ad, deger});
        cevap.govde = std::move(*govde);
        co_return cevap;
    }

    void kapat() override { nam_.clearConnectionCache(); }

  private:
    QNetworkAccessManager nam_;
    ZamanlayiciKur zamanlayici_;
};

}  // namespace

// The client has to be held by a shared_ptr: gonder calls shared_from_this, which throws
// otherwise.
std::shared_ptr<HttpIstemcisi> httpIstemcisiAc(ZamanlayiciKur zamanlayici) {
    return std::make_shared<QtHttpIstemcisi>(std::move(zamanlayici));
}

}  // namespace lorbek
