/*
 * Sends HTTP requests with curl over a single address family, IPv4 or IPv6. gonder hands a copy of
 * the request to a worker thread, where aileyleCalistir does the blocking transfer and its
 * callbacks collect the reply. The outcome returns as a value, and gonder either returns the reply
 * or throws the matching error. Each transfer has its own curl handle and collector, so requests
 * share no transfer state.
 */
#include "ag/aileye_bagli_istemci.h"

#include <curl/curl.h>

#include <QHostAddress>
#include <mutex>
#include <string>
#include <variant>

#include "ag/ag_hatasi.h"
#include "ag/api_hatasi.h"
#include "altyapi/is_parcacigi.h"

namespace lorbek {

namespace {

// curl's global setup must run before any handle is made; call_once keeps clients built on
// different threads from running it twice.
void curlHazirla() {
    static std::once_flag bayrak;
    std::call_once(bayrak, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Lives on the stack of aileyleCalistir for one transfer. asildi tells a stop at the size limit
// from other write errors.
struct Toplayici {
    HttpCevabi cevap;
    QByteArray sonDurumSatiri;
    qint64 sinir = kJsonYanitSiniri;
    bool asildi = false;
};

// Sınırı aşan gövde toplanmaz: 0 dönmek curl'e aktarımı kestirir.
size_t govdeYaz(char* veri, size_t boyut, size_t adet, void* kullanici) {
    auto* t = static_cast<Toplayici*>(kullanici);
    const qint64 n = qint64(boyut * adet);
    // A body of exactly the limit passes. With a limit of 10 and 8 bytes held, a 4-byte piece
    // makes 12 and is dropped whole.
    if (t->cevap.govde.size() + n > t->sinir) {
        t->asildi = true;
        return 0;
    }
    t->cevap.govde.append(veri, qsizetype(n));
    return boyut * adet;
}

// Her yeni durum satırı (ör. 100 Continue sonrası) başlıkları baştan toplatır.
size_t baslikYaz(char* veri, size_t boyut, size_t adet, void* kullanici) {
    auto* t = static_cast<Toplayici*>(kullanici);
    const QByteArray satir = QByteArray(veri, qsizetype(boyut * adet)).trimmed();
    if (satir.startsWith("HTTP/")) {
        t->cevap.basliklar.clear();
    } else if (const auto iki = satir.indexOf(':'); iki > 0) {
        // Splits at the first colon only, so "X: a:b" gives "X" and "a:b". The blank line that
        // ends the headers has no colon and is skipped.
        t->cevap.basliklar.append({satir.left(iki).trimmed(), satir.mid(iki + 1).trimmed()});
    }
    return boyut * adet;
}

// Timeouts and TLS errors fall to the default, so they are reported as an unreachable server, not
// as missing internet.
AgNedeni aileNedenBul(CURLcode kod) {
    switch (kod) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            return AgNedeni::internetYok;
        default:
            return AgNedeni::sunucuyaUlasilamiyor;
    }
}

// Carries a failure out of the worker thread as a value; gonder turns it into an exception.
struct Hatali {
    AgNedeni neden;
    QString metin;
    bool cokBuyuk = false;  // yanıt boy sınırını aştı
};
using Sonuc = std::variant<HttpCevabi, Hatali>;

// Olay döngüsünün dışında, bir iş parçacığında çalışır.
Sonuc aileyleCalistir(const HttpIstegi& istek, AdresAilesi aile,
                      std::chrono::milliseconds baglanma) {
    const QString aileAdi =
        aile == AdresAilesi::ipv4 ? QStringLiteral("IPv4") : QStringLiteral("IPv6");
    // curl, sayısal adresi ailesine bakmadan bağlanmaya çalışır: öbür ailenin adresi çözülmemiş
    // sayılır.
    const QHostAddress sayisal(istek.adres.host());
    // An IPv4 literal asked for over IPv6 compares true with false and is refused. A host name
    // does not parse as an address, so it goes on to curl.
    if (!sayisal.isNull() &&
        (sayisal.protocol() == QAbstractSocket::IPv4Protocol) != (aile == AdresAilesi::ipv4))
        return Hatali{AgNedeni::internetYok, QStringLiteral("Adres bulunamadı (%1)").arg(aileAdi)};
    CURL* h = curl_easy_init();
    if (!h) return Hatali{AgNedeni::sunucuyaUlasilamiyor, QStringLiteral("curl başlatılamadı")};
    Toplayici t;
    t.sinir = istek.enCokBoyut;
    // curl_slist_append copies each line, so the temporary strings may go, but the list itself
    // must live until the transfer ends.
    curl_slist* basliklar = nullptr;
    for (const auto& [ad, deger] : istek.basliklar)
        basliklar = curl_slist_append(basliklar, (ad + ": " + deger).constData());
    // curl kendi "Expect: 100-continue" bekleyişini eklemesin.
    basliklar = curl_slist_append(basliklar, "Expect:");
    const QByteArray adres = istek.adres.toEncoded();
    const QByteArray yontem = istek.yontem;
    char hataMetni[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(h, CURLOPT_URL, adres.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_IPRESOLVE,
                     aile == AdresAilesi::ipv4 ? CURL_IPRESOLVE_V4 : CURL_IPRESOLVE_V6);
    // Together with the empty proxy below, this ignores proxy settings from the environment.
    // Through a proxy, the chosen family would apply to the proxy's address, not the server's.
    curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(baglanma.count()));
    // Covers the whole transfer, connecting included, whereas the limit above covers connecting
    // alone.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(istek.sure.count()));
    // Keeps curl from using signals for timeouts, which is needed because transfers run on several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // A redirect is handed to the caller as an ordinary reply.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, basliklar);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, hataMetni);
    // Content-Length sınırı aşıyorsa gövde hiç okunmaz.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(istek.enCokBoyut));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, govdeYaz);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, baslikYaz);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
    if (yontem == "GET") {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else if (yontem == "DELETE") {
        // No body is sent with DELETE; istek.govde is not used.
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "DELETE");
    } else {
        // The explicit size lets a body contain zero bytes. curl does not copy the body, so istek
        // must outlive the transfer. Methods other than GET, DELETE and PUT go out as POST.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(istek.govde.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, istek.govde.constData());
        if (yontem == "PUT") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "PUT");
    }

    const CURLcode kod = curl_easy_perform(h);
    long durum = 0;
    // Must be read before the handle is cleaned up.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &durum);
    curl_slist_free_all(basliklar);
    curl_easy_cleanup(h);

    // Checked first, since a stop by govdeYaz otherwise looks like a plain write error. govdeYaz
    // also catches replies that declare no length.
    if (t.asildi || kod == CURLE_FILESIZE_EXCEEDED)
        return Hatali{AgNedeni::sunucuyaUlasilamiyor, QStringLiteral("Yanıt çok büyük"), true};
    if (kod == CURLE_COULDNT_RESOLVE_HOST)
        return Hatali{AgNedeni::internetYok, QStringLiteral("Adres bulunamadı (%1)").arg(aileAdi)};
    if (kod != CURLE_OK) {
        QString metin = QString::fromUtf8(hataMetni);
        if (metin.isEmpty()) metin = QString::fromUtf8(curl_easy_strerror(kod));
        return Hatali{aileNedenBul(kod), metin};
    }
    // Statuses such as 404 or 500 are not curl errors, so they arrive here as normal replies.
    t.cevap.durum = int(durum);
    return std::move(t.cevap);
}

class CurlIstemcisi : public HttpIstemcisi, public std::enable_shared_from_this<CurlIstemcisi> {
  public:
    CurlIstemcisi(AdresAilesi aile, std::chrono::milliseconds baglanma)
        : aile_(aile), baglanma_(baglanma) {
        curlHazirla();
    }

    QCoro::Task<HttpCevabi> gonder(HttpIstegi istek) override {
        // Keeps the client alive while the coroutine waits. This requires a shared_ptr owner,
        // which is why aileyeBagliIstemci uses make_shared.
        auto self = shared_from_this();
        // curl engelleyerek çalışır: istek bir iş parçacığında, sonucu olay döngüsünde.
        auto is = isParcacigindaCalistir([istek, aile = aile_, baglanma = baglanma_] {
            return aileyleCalistir(istek, aile, baglanma);
        });
        Sonuc sonuc = co_await is;
        if (auto* h = std::get_if<Hatali>(&sonuc)) {
            // The server did answer, so an oversized reply counts as an invalid response and not
            // as a network error.
            if (h->cokBuyuk) throw ApiHatasi::gecersizYanit(0);
            throw AgHatasi(h->neden, h->metin);
        }
        co_return std::get<HttpCevabi>(std::move(sonuc));
    }

  private:
    AdresAilesi aile_;
    std::chrono::milliseconds baglanma_;
};

}  // namespace

std::shared_ptr<HttpIstemcisi> aileyeBagliIstemci(AdresAilesi aile,
                                                  std::chrono::milliseconds baglanmaSuresi) {
    return std::make_shared<CurlIstemcisi>(aile, baglanmaSuresi);
}

}  // namespace lorbek
