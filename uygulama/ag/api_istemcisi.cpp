/*
 * Turns an API call into one HTTP request and its reply into an ApiYaniti or an exception. The
 * request methods only fill an Istek; gonder then works in a fixed order: address, address check,
 * headers, token, body, send, decode, status. Base address, connection pool, token sources and
 * time limit sit in a constant Ic that copies of the client share. A running request holds its own
 * reference to it, so the client object may be destroyed meanwhile.
 */
#include "ag/api_istemcisi.h"

#include "ag/api_hatasi.h"
#include "altyapi/is_parcacigi.h"
#include "guvenli_adres.h"
#include "json_alanlari.h"
#include "kripto.h"

namespace lorbek {

using namespace std::chrono_literals;

struct ApiIstemcisi::Ic {
    QUrl taban;
    std::shared_ptr<HttpIstemcisi> http;
    CihazBelirteci cihazBelirteci;
    BekleyenSayisi bekleyen;
    std::chrono::milliseconds istekSuresi;
    KullaniciBelirteci kullaniciBelirteci;
};

// The request methods set at most one kind of body: govde, jsonMetni or the multipart fields
// behind coklu. With none of them, as for GET and DELETE, no body and no Content-Type go out. yol
// stays as the caller gave it, without base path or query, because the token rules and the ping
// limit compare it literally.
struct ApiIstemcisi::Istek {
    Istek(QByteArray y, QString p) : yontem(std::move(y)), yol(std::move(p)) {}
    QByteArray yontem;
    QString yol;
    std::optional<SiraliJson> govde;
    std::optional<QByteArray> jsonMetni;
    Sorgu sorgu;
    bool coklu = false;
    QList<Alan> alanlar;
    QByteArray dosya;
    QString dosyaAdi;
    std::function<void()> geldi;
};

namespace {

const QString kPing = QStringLiteral("/ping");

// Bu boydan büyük JSON gövdesi iş parçacığında çözülür. Küçük yanıtlar (yoklama, gönderim
// sonuçları) iş parçacığına gidip gelmeye değmez.
constexpr qsizetype kArkadaCozulenBoyut = 64 * 1024;

// Çok parçalı formda ad ve dosya adı tırnak içinde gider: tırnak ve satır sonları kaçırılır.
QByteArray formAdi(const QString& ad) {
    QByteArray b = ad.toUtf8();
    b.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return b;
}

// Reads retry-after as whole seconds: "120" gives 120. A missing or empty header, a sign, a space
// or the HTTP date form gives nullopt instead of an error.
std::optional<qint64> tekrarSaniyesi(const std::optional<QByteArray>& deger) {
    if (!deger || deger->isEmpty()) return std::nullopt;
    for (char c : *deger)
        if (c < '0' || c > '9') return std::nullopt;
    bool tamam = false;
    // Digits alone can still exceed qint64; toLongLong then clears tamam and the value is dropped.
    const qint64 n = deger->toLongLong(&tamam);
    return tamam ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<QString> metinBaslik(const HttpCevabi& c, const QByteArray& ad) {
    if (auto d = c.baslik(ad)) return QString::fromUtf8(*d);
    return std::nullopt;
}

QString sunucuHatasiMetni(int durum) {
    return QStringLiteral("Sunucu hatası (%1).").arg(durum);
}

}  // namespace

ApiIstemcisi::ApiIstemcisi(QUrl taban, std::shared_ptr<HttpIstemcisi> http,
                           CihazBelirteci cihazBelirteci, BekleyenSayisi bekleyen,
                           std::chrono::milliseconds istekSuresi,
                           KullaniciBelirteci kullaniciBelirteci)
    : d_(std::make_shared<const Ic>(Ic{std::move(taban), std::move(http), std::move(cihazBelirteci),
                                       std::move(bekleyen), istekSuresi,
                                       std::move(kullaniciBelirteci)})) {}

QUrl ApiIstemcisi::tabanAdresi(const QString& adres, const QString& yol) {
    QString a = adres;
    while (a.endsWith(u'/')) a.chop(1);
    QUrl u(a);
    u.setPath(yol);
    u.setQuery(QString());
    u.setFragment(QString());
    return u;
}

ApiIstemcisi::CihazBelirteci ApiIstemcisi::belirtecYok() {
    return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
}

// Expects the path without its query, which travels apart in Sorgu. "/devices/users/7" matches
// through the prefix and "/devices/users" through the list, while "/snapshot/" with a trailing
// slash matches neither.
bool ApiIstemcisi::kullaniciYolu(const QString& yol) {
    static const QStringList tam = {
        QStringLiteral("/snapshot"),      QStringLiteral("/devices/me/companies"),
        QStringLiteral("/devices/users"), QStringLiteral("/devices/transport-token"),
        QStringLiteral("/web-giris"),     QStringLiteral("/web-giris/ag"),
    };
    return tam.contains(yol) || yol.startsWith(QStringLiteral("/devices/users/"));
}

QCoro::Task<ApiYaniti> ApiIstemcisi::get(const QString& yol, const Sorgu& sorgu,
                                         std::function<void()> geldi) const {
    Istek istek{"GET", yol};
    istek.sorgu = sorgu;
    istek.geldi = std::move(geldi);
    return gonder(d_, std::move(istek));
}

QCoro::Task<ApiYaniti> ApiIstemcisi::post(const QString& yol, const SiraliJson& govde) const {
    Istek istek{"POST", yol};
    istek.govde = govde;
    return gonder(d_, std::move(istek));
}

QCoro::Task<ApiYaniti> ApiIstemcisi::postJsonMetni(const QString& yol, QByteArray govde) const {
    Istek istek{"POST", yol};
    istek.jsonMetni = std::move(govde);
    return gonder(d_, std::move(istek));
}

QCoro::Task<ApiYaniti> ApiIstemcisi::put(const QString& yol, const SiraliJson& govde) const {
    Istek istek{"PUT", yol};
    istek.govde = govde;
    return gonder(d_, std::move(istek));
}

QCoro::Task<ApiYaniti> ApiIstemcisi::sil(const QString& yol) const {
    return gonder(d_, Istek{"DELETE", yol});
}

QCoro::Task<ApiYaniti> ApiIstemcisi::postCoklu(const QString& yol, const QList<Alan>& alanlar,
                                               const QByteArray& dosya,
                                               const QString& dosyaAdi) const {
    Istek istek{"POST", yol};
    istek.coklu = true;
    istek.alanlar = alanlar;
    istek.dosya = dosya;
    istek.dosyaAdi = dosyaAdi;
    return gonder(d_, std::move(istek));
}

ApiIstemcisi ApiIstemcisi::kopya(std::shared_ptr<HttpIstemcisi> http) const {
    Ic ic = *d_;
    ic.http = std::move(http);
    ic.istekSuresi = 2500ms;
    return ApiIstemcisi(std::make_shared<const Ic>(std::move(ic)));
}

const QUrl& ApiIstemcisi::taban() const {
    return d_->taban;
}

std::chrono::milliseconds ApiIstemcisi::istekSuresi() const {
    return d_->istekSuresi;
}

QCoro::Task<ApiYaniti> ApiIstemcisi::gonder(std::shared_ptr<const Ic> d, Istek istek) {
    // Adres: kök yolundan sondaki tek "/" atılır, ardına yol eklenir. Yol kodlanmış biçimde
    // okunur: kodlanmış "/" ("%2F") bir parçanın içinde kalır, yeni parça açmaz.
    QUrl adres = d->taban;
    QString yol = adres.path(QUrl::FullyEncoded);
    // With base path "/api/v1/" and yol "/ping" the result is "/api/v1/ping"; without the chop it
    // would hold a double slash.
    if (yol.endsWith(u'/')) yol.chop(1);
    adres.setPath(yol + istek.yol, QUrl::TolerantMode);
    if (!istek.sorgu.isEmpty()) {
        // Değerler tümüyle kodlanır: "+" sunucuda boşluk değil "+" olarak okunur.
        QByteArray sorgu;
        for (const auto& [ad, deger] : istek.sorgu) {
            if (!sorgu.isEmpty()) sorgu += '&';
            sorgu += QUrl::toPercentEncoding(ad) + '=' + QUrl::toPercentEncoding(deger);
        }
        adres.setQuery(QString::fromLatin1(sorgu), QUrl::StrictMode);
    }
    // Checked before a token is asked for, so neither token nor body leaves for an address that
    // guvenliAdres turns down.
    if (!guvenliAdres(adres)) {
        throw ApiHatasi(
            QStringLiteral("invalid_address"),
            QStringLiteral("Sunucu adresi geçersiz ya da güvenli değil (https gerekli)."), 0);
    }

    HttpIstegi http{istek.yontem, adres, {}, {}, d->istekSuresi};
    http.basliklar.append({QByteArray("Accept"), QByteArray("application/json")});
    if (d->bekleyen) {
        // An empty result leaves the header out, whereas a count of 0 is still sent as "0".
        if (const auto n = d->bekleyen()) {
            http.basliklar.append({QByteArray("X-Lorbek-Bekleyen"), QByteArray::number(*n)});
        }
    }
    std::optional<QString> belirtec;
    // Here the device token is no fallback: without a user token the call ends with 403 and
    // nothing is sent. When kullaniciBelirteci was not given, the same path goes on to the device
    // token below.
    if (d->kullaniciBelirteci && kullaniciYolu(istek.yol)) {
        belirtec = d->kullaniciBelirteci();
        // Boş belirteç de oturum yok demektir: istek belirteçsiz gitse hizmetin 401'i cihazı
        // yeniden eşleme gerektiriyor sayardı.
        if (!belirtec || belirtec->isEmpty()) {
            throw ApiHatasi(QStringLiteral("user_required"),
                            QStringLiteral("Bu işlem için kullanıcı oturumu gerekli."), 403);
        }
    } else if (istek.yol != kPing && istek.yol != QStringLiteral("/pairing") && d->cihazBelirteci) {
        // The paths /ping and /pairing skip this, so they do not wait for the token source and
        // carry no Authorization header.
        auto kaynak = d->cihazBelirteci();
        belirtec = co_await kaynak;
    }
    if (belirtec && !belirtec->isEmpty()) {
        http.basliklar.append({QByteArray("Authorization"), "Bearer " + belirtec->toUtf8()});
    }

    if (istek.coklu) {
        QByteArray sinir;
        // The boundary must not occur in the file, or the receiver would end the part early, so a
        // new one is drawn from 16 random bytes until the file does not contain it.
        do {
            sinir = "lorbek-" + rastgeleBaytlar(16).toHex();
        } while (istek.dosya.contains(sinir));
        QByteArray govde;
        for (const auto& alan : istek.alanlar) {
            govde += "--" + sinir + "\r\nContent-Disposition: form-data; name=\"" +
                     formAdi(alan.ad) + "\"\r\n\r\n" + alan.deger.toUtf8() + "\r\n";
        }
        govde += "--" + sinir + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
                 formAdi(istek.dosyaAdi) + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" +
                 istek.dosya + "\r\n--" + sinir + "--\r\n";
        http.basliklar.append(
            {QByteArray("Content-Type"), "multipart/form-data; boundary=" + sinir});
        http.govde = std::move(govde);
    } else if (istek.govde || istek.jsonMetni) {
        http.basliklar.append(
            {QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")});
        // Ready text wins over the tree and is moved, not copied. The replace handler turns
        // invalid UTF-8 in a string into U+FFFD, where the default handler would throw and the
        // request would not be sent.
        http.govde = istek.jsonMetni
                         ? std::move(*istek.jsonMetni)
                         : QByteArray::fromStdString(istek.govde->dump(
                               -1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    // Takes the place of istekSuresi, so with the default limit a ping gives up after 5 s instead
    // of 30 s.
    if (istek.yol == kPing) http.sure = kYoklamaSuresi;

    auto gorev = d->http->gonder(std::move(http));
    const HttpCevabi cevap = co_await gorev;
    // Runs for error statuses too, but not when the transport throws, since the co_await above
    // then leaves the function.
    if (istek.geldi) istek.geldi();

    ApiHatasi::Ayrinti ayrinti;
    ayrinti.sunucuDonemi = metinBaslik(cevap, "x-lorbek-sunucu-donemi");
    ayrinti.veriDonemi = metinBaslik(cevap, "x-lorbek-veri-donemi");

    // Stays empty when the body is not a JSON object. That alone is no error yet: below 400 it
    // becomes invalid_response, from 400 up the default code and message are used.
    std::optional<SiraliJson> govde;
    if (cevap.durum == 204) {
        govde = SiraliJson::object();
    } else if (cevap.govde.size() >= kArkadaCozulenBoyut) {
        // Büyük gövde (anlık görüntünün bir sayfası) iş parçacığında çözülür: GUI'yi tutmasın.
        // Gövde işe değer olarak gider (QByteArray paylaşımlı, kopyalanmaz).
        auto cozum = yigindaCalistir([metin = cevap.govde] {
            // A body of exactly 65536 bytes comes here, one of 65535 is decoded in place. Both
            // ways accept only a JSON object.
            std::optional<SiraliJson> j = jsonOku<SiraliJson>(metin);
            if (j->is_discarded() || !j->is_object()) j.reset();
            return j;
        });
        govde = co_await cozum;
    } else {
        // Sınırdan derin yanıt bozuk sayılır (json.h).
        auto j = jsonOku<SiraliJson>(cevap.govde);
        if (!j.is_discarded() && j.is_object()) govde = std::move(j);
    }

    if (cevap.durum < 400) {
        if (!govde) {
            throw ApiHatasi(QStringLiteral("invalid_response"),
                            QStringLiteral("Sunucu beklenmeyen bir yanıt verdi."), cevap.durum,
                            {std::nullopt, std::nullopt, ayrinti.sunucuDonemi, ayrinti.veriDonemi,
                             std::nullopt});
        }
        co_return ApiYaniti{cevap.durum, std::move(*govde), ayrinti.sunucuDonemi,
                            ayrinti.veriDonemi};
    }

    // These defaults stay when the body gives no code or message, so an HTML error page with
    // status 502 yields server_error and "Sunucu hatası (502)."
    QString kod = QStringLiteral("server_error");
    QString mesaj = sunucuHatasiMetni(cevap.durum);
    if (govde) {
        if (auto k = metinDegeri(*govde, "code")) kod = *k;
        if (auto m = metinDegeri(*govde, "message")) mesaj = *m;
        // e points into govde, so the errors object has to be copied out before govde is moved
        // into ayrinti below.
        if (const SiraliJson* e = nesneDegeri(*govde, "errors")) ayrinti.alanHatalari = *e;
    }
    ayrinti.tekrarSaniye = tekrarSaniyesi(cevap.baslik("retry-after"));
    ayrinti.govde = std::move(govde);
    throw ApiHatasi(std::move(kod), std::move(mesaj), cevap.durum, std::move(ayrinti));
}

}  // namespace lorbek
