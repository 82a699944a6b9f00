// Sahte hizmetin kendi denetimleri: her uç grubunun gerçek hizmetle aynı yanıtladığı durumlar
// (ortak istek denetimi, kimlik, eşleme kodları, olay zarfı, ekler, sakin giriş kodu). İstekler
// ham HTTP ile gider: istemcinin göndermeyeceği bozuk istekler de denenebilsin.

#include <gtest/gtest.h>

#include <QUrl>
#include <atomic>
#include <functional>

#include "../ag/ag_destek.h"
#include "ag/api_hatasi.h"
#include "ag/api_istemcisi.h"
#include "ag/http_istemcisi.h"
#include "esitleme_uclari.h"
#include "firma_uclari.h"
#include "kullanici_uclari.h"
#include "olay_denetimi.h"
#include "sahte_servis.h"
#include "sakin_uclari.h"
#include "temel_uclar.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// The literal doubles as the device's bearer token: the environment registers it with the service
// and istek() sends it unless the caller passes another token.
const QString kHizmetCihazi = QStringLiteral("d1");
const QString kHizmetCihazUuid = QStringLiteral("0190a000-0000-4000-8000-00000000d001");

// Holds the parts of an answer that the tests compare. kod stays empty when the body is not a JSON
// object or has no text "code", so rows that expect success compare it with "".
struct HizmetCevabi {
    int durum = 0;
    QString kod;  // hata gövdesinin "code"u
    SiraliJson govde;
};

// A complete fake service with its endpoint groups, one per test row. servis must stay the first
// member: the groups are built with a reference to it, and members are destroyed in reverse order,
// so they go before it. kullanicilar has to precede firmalar for the same reason, as its address
// is passed on.
struct HizmetOrtami {
    SahteServis servis;
    TemelUclar temel{servis};
    EsitlemeUclari esitleme{servis};
    KullaniciUclari kullanicilar{servis};
    FirmaUclari firmalar{servis, &kullanicilar};
    SakinUclari sakin{servis};
    std::shared_ptr<HttpIstemcisi> http = httpIstemcisiAc();
    // Hizmetin saati: testler ilerletir.
    std::shared_ptr<std::atomic<qint64>> saat =
        std::make_shared<std::atomic<qint64>>(simdikiAn().time_since_epoch().count());

    // Prepares what the requests take for granted: a known device token, company 7 as the one
    // already on the device and company 8 as the one that can still be added.
    HizmetOrtami() {
        servis.cihazBelirteciEkle(kHizmetCihazi);
        // The lambda holds its own share of the counter, so the service can read the clock without
        // a pointer back to this object. The counter is atomic, which lets a test move it while
        // another thread reads it.
        servis.setSaat([s = saat] { return An(std::chrono::microseconds(s->load())); });
        firmalar.setFirmalar({{7, QStringLiteral("Şirket 7"), std::nullopt, std::nullopt}});
        firmalar.setEklenebilir({{8, QStringLiteral("Şirket 8"), std::nullopt, std::nullopt}});
    }
    // Reads the same counter as the service. Time stands still between calls to ilerlet(), so an
    // expiry set to simdi() is exactly the service's present moment until the test moves it.
    An simdi() const { return An(std::chrono::microseconds(saat->load())); }
    // Coarser durations convert without loss: 600 seconds adds 600,000,000 to the microsecond
    // counter.
    void ilerlet(std::chrono::microseconds sure) { *saat += sure.count(); }

    // İstemcinin başlıklarıyla (JSON kabulü, JSON gövde türü, taşıyıcı belirteç).
    HizmetCevabi istek(const QByteArray& yontem, const QString& yol,
                       const std::optional<SiraliJson>& govde = std::nullopt,
                       const std::optional<QString>& belirtec = kHizmetCihazi) {
        HttpBasliklari b = {{"Accept", "application/json"}};
        // With nullopt the header is left out altogether instead of being sent empty. Pairing and
        // resident login need this, and pairing answers 400 if a token comes along.
        if (belirtec) b.append({QByteArray("Authorization"), "Bearer " + belirtec->toUtf8()});
        QByteArray g;
        // The content type goes out only together with a body, so a GET built here carries
        // neither.
        if (govde) {
            b.append({QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")});
            g = QByteArray::fromStdString(govde->dump());
        }
        return ham(yontem, yol, b, g);
    }
    // Sends exactly the given headers and body and adds none of its own, which is what lets a test
    // leave out Accept or send a malformed Authorization. An HTTP error status comes back as durum
    // for the test to compare.
    HizmetCevabi ham(const QByteArray& yontem, const QString& yol, const HttpBasliklari& basliklar,
                     const QByteArray& govde = {}) {
        HttpIstegi i{yontem, QUrl(servis.adres() + yol), basliklar, govde};
        const HttpCevabi c = gorevBekle(http->gonder(std::move(i)));
        // The last argument turns off parse exceptions. A body that is not JSON becomes a
        // discarded value, is_object() is then false and kod stays empty, so the test can still
        // check the status.
        HizmetCevabi s{c.durum, {}, SiraliJson::parse(c.govde.toStdString(), nullptr, false)};
        if (s.govde.is_object() && s.govde.contains("code") && s.govde["code"].is_string())
            s.kod = qmetin(s.govde["code"].get<std::string>());
        return s;
    }
    // İstemcinin kendisiyle (çok parçalı ek yüklemesi gibi).
    ApiIstemcisi api(const QString& kok = QStringLiteral("/api/v1")) {
        // The token source hands out the device token at once and never changes it, so this client
        // does not take part in token renewal.
        const QString b = kHizmetCihazi;
        return ApiIstemcisi(ApiIstemcisi::tabanAdresi(servis.adres(), kok), http,
                            [b]() -> QCoro::Task<std::optional<QString>> { co_return b; });
    }
};

// alan picks the credential being tried, "code" or "qr_token", and deger is its value. The other
// fields are valid by default, so a refusal comes from the credential unless the caller also
// passes a bad device UUID.
SiraliJson hizmetEslemeGovdesi(const char* alan, const QString& deger,
                               const QString& cihaz = kHizmetCihazUuid) {
    SiraliJson g = SiraliJson::object();
    g[alan] = utf8(deger);
    g["device_uuid"] = utf8(cihaz);
    g["platform"] = "windows";
    g["name"] = "Kasa";
    g["app_version"] = "1.1.10";
    return g;
}

// Zarf kurallarına uyan bir kayıt (numarasız, yükü serbest).
SiraliJson hizmetZarfi(const QString& id, qint64 sira) {
    SiraliJson z = SiraliJson::object();
    z["client_uuid"] = utf8(id);
    z["kind"] = "record.cancel";
    z["device_seq"] = sira;
    // The fraction is required: the same moment written without milliseconds is refused by the
    // envelope check. Keep it when changing the date, or the rows that start from this envelope
    // will fail for the wrong reason.
    z["occurred_at"] = "2024-05-01T09:00:00.000Z";
    z["business_date"] = "2024-05-01";
    z["offline_number"] = nullptr;
    z["refs"] = {{"target_client_uuid", "01900000-0000-7000-8000-000000000099"}};
    z["payload"] = {{"reason", "Yanlış kayıt"}};
    z["license_id"] = nullptr;
    return z;
}

// Pads the number to twelve decimal digits for the last UUID group: 1 gives
// 01900000-0000-7000-8000-000000000001. Decimal digits are also valid hex digits, so the shape
// holds, and equal numbers give equal identities. Pass no negative numbers.
QString hizmetUuid(int i) {
    return QStringLiteral("01900000-0000-7000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
}

}  // namespace

TEST(SahteHizmet, OrtakIstekDenetimi) {
    const QByteArray json = "application/json";
    const QByteArray jsonUtf8 = "application/json; charset=utf-8";
    const QByteArray yetki = "Bearer " + kHizmetCihazi.toUtf8();
    const QByteArray webGirisi = R"({"company_id":7,"path":"/"})";
    // durum and ihlal are separate expectations because a refusal is not necessarily a violation:
    // the page outside the API answers 404 and leaves the violation list empty.
    struct Durum {
        const char* ad;
        QByteArray yontem;
        QString yol;
        HttpBasliklari basliklar;
        QByteArray govde;
        int durum;
        bool ihlal;
    };
    const Durum durumlar[] = {
        {"düzgün yoklama", "GET", "/api/v1/ping", {{"Accept", json}}, {}, 200, false},
        {"JSON kabul edilmiyor", "GET", "/api/v1/ping", {{"Accept", "*/*"}}, {}, 400, true},
        {"yoklama belirteç taşımaz",
         "GET",
         "/api/v1/ping",
         {{"Accept", json}, {"Authorization", yetki}},
         {},
         400,
         true},
        {"eşleme belirteç taşımaz",
         "POST",
         "/api/v1/pairing",
         {{"Accept", json}, {"Content-Type", jsonUtf8}, {"Authorization", yetki}},
         QByteArray::fromStdString(hizmetEslemeGovdesi("code", "1").dump()),
         400,
         true},
        {"bekleyen sayısı sayı değil",
         "GET",
         "/api/v1/ping",
         {{"Accept", json}, {"X-Lorbek-Bekleyen", "-1"}},
         {},
         400,
         true},
        {"düzgün web girişi",
         "POST",
         "/api/v1/web-giris",
         {{"Accept", json}, {"Content-Type", jsonUtf8}, {"Authorization", yetki}},
         webGirisi,
         201,
         false},
        {"gövde türünde karakter kümesi yok",
         "POST",
         "/api/v1/web-giris",
         {{"Accept", json}, {"Content-Type", json}, {"Authorization", yetki}},
         webGirisi,
         400,
         true},
        {"gövde nesne değil",
         "POST",
         "/api/v1/web-giris",
         {{"Accept", json}, {"Content-Type", jsonUtf8}, {"Authorization", yetki}},
         "[]",
         400,
         true},
        {"çok parçalı gövde ek dışında",
         "POST",
         "/api/v1/web-giris",
         {{"Accept", json},
          {"Content-Type", "multipart/form-data; boundary=s"},
          {"Authorization", yetki}},
         "--s\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nb\r\n--s--\r\n",
         400,
         true},
        {"Bearer'sız yetki",
         "POST",
         "/api/v1/web-giris",
         {{"Accept", json}, {"Content-Type", jsonUtf8}, {"Authorization", kHizmetCihazi.toUtf8()}},
         webGirisi,
         400,
         true},
        {"API dışı sayfa denetlenmez", "GET", "/app/sirket-7", {}, {}, 404, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // A new environment for each row keeps the violations and state of one request from
        // counting against the next.
        HizmetOrtami o;
        const HizmetCevabi c = o.ham(d.yontem, d.yol, d.basliklar, d.govde);
        EXPECT_EQ(c.durum, d.durum);
        // The exact count matters here: a bad request must be recorded once, even if more than one
        // check could have noticed it.
        EXPECT_EQ(o.servis.ihlaller().size(), d.ihlal ? 1 : 0)
            << o.servis.ihlaller().join(u'\n').toStdString();
        // Eşitleme uçları ortak denetimin ihlallerini de verir (testlerin kapanış denetimi).
        EXPECT_EQ(o.esitleme.ihlaller(), o.servis.ihlaller());
    }
}

TEST(SahteHizmet, KimlikDenetimi) {
    const SiraliJson webGirisi = {{"company_id", 7}, {"path", "/"}};
    const QString goruntu = QStringLiteral("/api/v1/snapshot?company_id=7&page_size=1000");
    // The inner braces become a JSON array holding one envelope, because an envelope is not a
    // two-element list starting with text. The outer braces consist of such pairs and therefore
    // become an object.
    const SiraliJson paket = {{"company_id", 7}, {"events", {hizmetZarfi(hizmetUuid(1), 1)}}};
    struct Durum {
        // hazirla brings the environment into the state under test and returns the token to send,
        // so state and token are chosen together. An empty kod means that no error code is
        // expected.
        const char* ad;
        std::function<QString(HizmetOrtami&)> hazirla;  // isteğin belirteci
        QByteArray yontem;
        QString yol;
        std::optional<SiraliJson> govde;
        int durum;
        const char* kod;
        bool ihlal;
    };
    const auto cihaz = [](HizmetOrtami&) { return kHizmetCihazi; };
    // Returns the token although it has just been revoked, as a device that has not yet heard of
    // it would still send it. The rows expect 401 device_revoked with no violation, since the
    // client did nothing wrong.
    const auto iptal = [](HizmetOrtami& o) {
        o.servis.cihaziIptalEt(kHizmetCihazi);
        return kHizmetCihazi;
    };
    // In shared mode the device token alone no longer suffices for the snapshot, web login, adding
    // a company or token renewal: these answer 403 user_required and count as violations. Device
    // information still answers 200.
    const auto paylasimli = [](HizmetOrtami& o) {
        o.kullanicilar.setPaylasimli(true);
        return kHizmetCihazi;
    };
    // The same shared mode, but the request carries the token of a user added to the device, which
    // is enough for web login.
    const auto kullanici = [](HizmetOrtami& o) {
        o.kullanicilar.setPaylasimli(true);
        return o.kullanicilar.cihazaEkle({5, QStringLiteral("Ayşe"), std::nullopt, {}}).belirtec;
    };
    const Durum durumlar[] = {
        {"iptal edilen cihaz: cihaz bilgisi",
         iptal,
         "GET",
         "/api/v1/devices/me",
         {},
         401,
         "device_revoked",
         false},
        {"iptal edilen cihaz: web girişi", iptal, "POST", "/api/v1/web-giris", webGirisi, 401,
         "device_revoked", false},
        {"iptal edilen cihaz: şirket ekleme", iptal, "POST", "/api/v1/devices/me/companies",
         SiraliJson{{"company_id", 8}}, 401, "device_revoked", false},
        {"iptal edilen cihaz: paket", iptal, "POST", "/api/v1/sync/batch", paket, 401,
         "device_revoked", false},
        {"tanınmayan belirteç",
         [](HizmetOrtami&) { return QStringLiteral("yok"); },
         "GET",
         "/api/v1/devices/me",
         {},
         401,
         "unauthenticated",
         true},
        {"tek kullanıcılı cihaz: anlık görüntü cihaz belirteciyle",
         cihaz,
         "GET",
         goruntu,
         {},
         200,
         "",
         false},
        {"paylaşımlı cihaz: anlık görüntü cihaz belirteciyle",
         paylasimli,
         "GET",
         goruntu,
         {},
         403,
         "user_required",
         true},
        {"paylaşımlı cihaz: web girişi cihaz belirteciyle", paylasimli, "POST", "/api/v1/web-giris",
         webGirisi, 403, "user_required", true},
        {"paylaşımlı cihaz: şirket ekleme cihaz belirteciyle", paylasimli, "POST",
         "/api/v1/devices/me/companies", SiraliJson{{"company_id", 8}}, 403, "user_required", true},
        {"paylaşımlı cihaz: yenileme cihaz belirteciyle", paylasimli, "POST",
         "/api/v1/devices/transport-token", SiraliJson::object(), 403, "user_required", true},
        {"paylaşımlı cihaz: web girişi kullanıcı belirteciyle", kullanici, "POST",
         "/api/v1/web-giris", webGirisi, 201, "", false},
        {"paylaşımlı cihaz: cihaz bilgisi cihaz belirteciyle",
         paylasimli,
         "GET",
         "/api/v1/devices/me",
         {},
         200,
         "",
         false},
        {"cihazdan çıkarılan kullanıcının belirteci",
         [](HizmetOrtami& o) {
             // The token is kept before the user is removed, so the request carries one that used
             // to be valid. That gives 401 without a violation, whereas a token that never existed
             // gives the same code and is a violation.
             const auto k = o.kullanicilar.cihazaEkle({5, QStringLiteral("Ayşe"), {}, {}});
             o.kullanicilar.cihazdanSil(5);
             return k.belirtec;
         },
         "POST", "/api/v1/web-giris", webGirisi, 401, "unauthenticated", false},
        {"yeniden kaydedilen kullanıcının eski belirteci",
         [](HizmetOrtami& o) {
             // Saving user 5 a second time issues a new token. The test sends the first one, which
             // must have stopped working.
             const auto k = o.kullanicilar.cihazaEkle({5, QStringLiteral("Ayşe"), {}, {}});
             o.kullanicilar.cihazaEkle({5, QStringLiteral("Ayşe"), {}, {}});
             return k.belirtec;
         },
         "POST", "/api/v1/web-giris", webGirisi, 401, "unauthenticated", false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        HizmetOrtami o;
        // Must run before the request, since it changes the service's state as well as giving the
        // token.
        const QString belirtec = d.hazirla(o);
        const HizmetCevabi c = o.istek(d.yontem, d.yol, d.govde, belirtec);
        EXPECT_EQ(c.durum, d.durum);
        EXPECT_EQ(c.kod, QString::fromUtf8(d.kod));
        // The groups can report the same violation, because the sync group also passes on those of
        // the shared check. Only emptiness is compared, so duplicates in the joined list do no
        // harm.
        const QStringList ihlaller =
            o.esitleme.ihlaller() + o.kullanicilar.ihlaller() + o.firmalar.ihlaller();
        EXPECT_EQ(ihlaller.isEmpty(), !d.ihlal) << ihlaller.join(u'\n').toStdString();
    }
}

TEST(SahteHizmet, KullaniciBelirteciyleYenilemeDondurulenCihazBelirteciniDusurur) {
    HizmetOrtami o;
    // The user's token is a second way in: it remains usable for renewal while the device token is
    // frozen.
    const QString k = o.kullanicilar.cihazaEkle({5, QStringLiteral("Ayşe"), {}, {}}).belirtec;
    o.kullanicilar.setPaylasimli(true);
    // Freezing comes before the first batch so that the old token passes through two stages:
    // transport_rotated while frozen, then unauthenticated once the renewal has replaced it.
    o.esitleme.belirteciDondur(kHizmetCihazi);
    const SiraliJson paket = {{"company_id", 7}, {"events", {hizmetZarfi(hizmetUuid(1), 1)}}};
    EXPECT_EQ(o.istek("POST", "/api/v1/sync/batch", paket).kod, "transport_rotated");

    const HizmetCevabi yeni =
        o.istek("POST", "/api/v1/devices/transport-token", SiraliJson::object(), k);
    // Stops the test on failure, because the next line reads "token" from a const object, where
    // indexing a missing key is undefined behaviour.
    ASSERT_EQ(yeni.durum, 200);
    const QString belirtec = qmetin(yeni.govde["token"].get<std::string>());
    EXPECT_EQ(o.istek("POST", "/api/v1/sync/batch", paket).kod, "unauthenticated");
    // Only the HTTP status is compared. A batch answers 200 even when it rejects the records
    // inside, so this shows that the new token is accepted and says nothing about the record.
    EXPECT_EQ(o.istek("POST", "/api/v1/sync/batch", paket, belirtec).durum, 200);
}

TEST(SahteHizmet, EslemeKodlari) {
    // The length of durumlar is the number of attempts: {201, 422} pairs twice with one code and
    // expects the second to be refused, while {201, 201} expects both to pass.
    struct Durum {
        const char* ad;
        std::function<void(HizmetOrtami&)> hazirla;
        const char* alan;
        QList<int> durumlar;  // aynı kodla art arda eşlemelerin yanıtları
    };
    const auto kod = QStringLiteral("48151623");
    const Durum durumlar[] = {
        {"kod bir kez geçer",
         [&](HizmetOrtami& o) { o.temel.eslemeKoduEkle(kod); },
         "code",
         {201, 422}},
        {"QR bir kez geçer", [&](HizmetOrtami& o) { o.temel.qrEkle(kod); }, "qr_token", {201, 422}},
        {"tanınmayan kod", [](HizmetOrtami&) {}, "code", {422}},
        {"QR kod yerine geçmez", [&](HizmetOrtami& o) { o.temel.qrEkle(kod); }, "code", {422}},
        {"son geçerlilik anında geçer",
         [&](HizmetOrtami& o) { o.temel.eslemeKoduEkle(kod, QStringLiteral("K1"), o.simdi()); },
         "code",
         {201}},
        {"süresi hizmetin saatiyle dolar",
         [&](HizmetOrtami& o) {
             // The expiry equals the service's present time. Without the step on the next line
             // this would be the passing row above, as the last moment still counts as valid.
             o.temel.eslemeKoduEkle(kod, QStringLiteral("K1"), o.simdi());
             // One microsecond is the clock's smallest step, so this tests the limit exactly:
             // expiry T passes at T and fails at T + 1.
             o.ilerlet(1us);
         },
         "code",
         {422}},
        {"gösterim kodu yinelenebilir",
         [&](HizmetOrtami& o) { o.temel.yinelenebilirKodEkle(kod, QStringLiteral("K1")); },
         "code",
         {201, 201}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        HizmetOrtami o;
        d.hazirla(o);
        for (const int beklenen : d.durumlar) {
            // Sent without a token, since a device that is pairing does not have one yet and the
            // service refuses pairing requests that carry one.
            const HizmetCevabi c =
                o.istek("POST", "/api/v1/pairing", hizmetEslemeGovdesi(d.alan, kod), std::nullopt);
            EXPECT_EQ(c.durum, beklenen);
            if (beklenen == 422) {
                EXPECT_EQ(c.kod, "pairing_invalid");
            }
        }
    }
    HizmetOrtami o;
    o.temel.eslemeKoduEkle(kod);
    // "kasa-1" is not a UUID, so the request fails validation although its code is good. The same
    // code is then sent with a valid device UUID.
    const HizmetCevabi c = o.istek("POST", "/api/v1/pairing",
                                   hizmetEslemeGovdesi("code", kod, "kasa-1"), std::nullopt);
    EXPECT_EQ(c.kod, "validation");
    // Geçersiz istek kodu harcamaz.
    EXPECT_EQ(
        o.istek("POST", "/api/v1/pairing", hizmetEslemeGovdesi("code", kod), std::nullopt).durum,
        201);
}

TEST(SahteHizmet, OlayZarfiKurallari) {
    // n counts code points, not QString units. 500 emoji take 1000 UTF-16 units and must still
    // pass, so a limit based on QString::size() would fail that row.
    const auto uzunMetin = [](qsizetype n, char32_t c) {
        return QString::fromUcs4(std::u32string(std::size_t(n), c).c_str());
    };
    // Yükün sıkışık JSON'u {"r":"..."} olarak tam `bayt` bayt; "ü" iki bayttır.
    const auto yuk = [](std::size_t bayt) {
        SiraliJson y = SiraliJson::object();
        // The empty shell {"r":""} is 8 bytes, so 65536 leaves 65528 to fill. bayt must be at
        // least 8, or the unsigned subtraction wraps round.
        const std::size_t ic = bayt - std::string(R"({"r":""})").size();
        // An odd remainder is evened out with one "x": 65536 gives 32764 "ü", and 65537 gives one
        // "x" plus 32764 "ü". Both are far below 65536 characters, so the rows tell a byte limit
        // from a character limit.
        y["r"] = std::string(ic % 2, 'x') + [&] {
            std::string s;
            for (std::size_t i = 0; i < ic / 2; ++i) s += "ü";
            return s;
        }();
        return y;
    };
    struct Durum {
        // degistir alters a fresh valid envelope, and gecer says whether the result must still be
        // accepted.
        const char* ad;
        std::function<void(SiraliJson&)> degistir;
        bool gecer;
    };
    const Durum durumlar[] = {
        {"düzgün", [](SiraliJson&) {}, true},
        {"bilinmeyen tür", [](SiraliJson& z) { z["kind"] = "sale.delete"; }, false},
        {"sale.cancel bilinen türdür", [](SiraliJson& z) { z["kind"] = "sale.cancel"; }, true},
        {"kimlik UUID değil", [](SiraliJson& z) { z["client_uuid"] = "abc"; }, false},
        {"sıra 0", [](SiraliJson& z) { z["device_seq"] = 0; }, false},
        {"an milisaniyesiz", [](SiraliJson& z) { z["occurred_at"] = "2024-05-01T09:00:00Z"; },
         false},
        {"an mikrosaniyeli",
         [](SiraliJson& z) { z["occurred_at"] = "2024-05-01T09:00:00.000001Z"; }, true},
        {"gün yalnız biçimce denetlenir", [](SiraliJson& z) { z["business_date"] = "2024-13-45"; },
         true},
        {"geçici numara küçük harfli", [](SiraliJson& z) { z["offline_number"] = "K-ab-000001"; },
         false},
        {"geçici numara", [](SiraliJson& z) { z["offline_number"] = "K-AB12-000042"; }, true},
        {"21 başvuru",
         [](SiraliJson& z) {
             for (int i = 0; i < 21; ++i) z["refs"]["r" + std::to_string(i)] = "x";
         },
         false},
        {"bilinmeyen başvuru anahtarı",
         [](SiraliJson& z) { z["refs"]["item_client_uuid"] = utf8(hizmetUuid(2)); }, false},
        {"başvuru UUID değil", [](SiraliJson& z) { z["refs"]["sale_client_uuid"] = "5"; }, false},
        {"yük tam 65536 bayt", [&](SiraliJson& z) { z["payload"] = yuk(65536); }, true},
        {"yük 65537 bayt", [&](SiraliJson& z) { z["payload"] = yuk(65537); }, false},
        {"ses metni kanalsız", [](SiraliJson& z) { z["voice_text"] = "iptal et"; }, false},
        {"kanal ses değil", [](SiraliJson& z) { z["channel"] = "web"; }, false},
        {"ses metni 500 karakter (BMP dışı)",
         [&](SiraliJson& z) {
             // The channel has to be set as well, because voice text without the voice channel is
             // refused whatever its length.
             z["channel"] = "voice";
             z["voice_text"] = utf8(uzunMetin(500, U'😀'));
         },
         true},
        {"ses metni 501 karakter",
         [&](SiraliJson& z) {
             // With the channel valid, the one extra character is the sole reason left for
             // refusal.
             z["channel"] = "voice";
             z["voice_text"] = utf8(uzunMetin(501, U'a'));
         },
         false},
        {"lisans sayı", [](SiraliJson& z) { z["license_id"] = 3; }, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        SiraliJson z = hizmetZarfi(hizmetUuid(1), 1);
        d.degistir(z);
        // Calls the rule check directly, without HTTP. It returns the reason for refusal, or
        // nothing for a valid envelope, and the reason is printed if the expectation fails.
        const auto sorun = zarfDenetle(z);
        EXPECT_EQ(!sorun, d.gecer) << (sorun ? sorun->toStdString() : std::string());
    }
}

TEST(SahteHizmet, PaketKararlari) {
    struct Durum {
        const char* ad;
        bool paylasimli;
        std::function<SiraliJson(int)> olay;
        const char* ilk;     // ilk gönderimin sonucu
        const char* ikinci;  // aynı paketin yeniden gönderiminin sonucu
        bool ihlal;
    };
    // One number serves as both identity and device sequence, so it must start from 1: sequence 0
    // is refused.
    const auto duz = [](int i) { return hizmetZarfi(hizmetUuid(i), i); };
    const Durum durumlar[] = {
        {"kabul, yeniden gönderim tekrar sayılır", false, duz, "accepted", "replayed", false},
        {"paylaşımlı cihazın imzasız kaydı", true, duz, "rejected", "rejected", true},
        {"zarfı bozuk kayıt", false,
         [](int i) {
             SiraliJson z = hizmetZarfi(hizmetUuid(i), i);
             z["kind"] = "sale.delete";
             return z;
         },
         "rejected", "rejected", true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        HizmetOrtami o;
        o.servis.setKullaniciGerekli(d.paylasimli);
        const SiraliJson paket = {{"company_id", 7}, {"events", {d.olay(1)}}};
        const HizmetCevabi ilk = o.istek("POST", "/api/v1/sync/batch", paket);
        // Sends the identical batch again, as a client does when the first answer was lost. An
        // accepted record then returns "replayed", while a rejected one returns "rejected" again.
        const HizmetCevabi ikinci = o.istek("POST", "/api/v1/sync/batch", paket);
        // Refusals are given per record inside "results", so the batch itself answers 200 in the
        // rejected rows too.
        ASSERT_EQ(ilk.durum, 200);
        EXPECT_EQ(ilk.govde["results"][0]["status"], d.ilk);
        EXPECT_EQ(ikinci.govde["results"][0]["status"], d.ikinci);
        // Bir kez işlenir: ikinci gönderim yeni karar değildir.
        const auto olay = o.esitleme.olay(hizmetUuid(1));
        ASSERT_TRUE(olay);
        // Holds for rejected records too: the service remembers the refusal and counts the second
        // sending as a repeat, not as a new decision.
        EXPECT_EQ(olay->yeniKarar, 1);
        EXPECT_EQ(olay->tekrar, 1);
        EXPECT_EQ(o.esitleme.ihlaller().isEmpty(), !d.ihlal);
    }
}

TEST(SahteHizmet, EkTuruVeBoyu) {
    // 10,485,760 bytes. The second row sends one byte more, the smallest file that must be refused
    // for its size.
    constexpr qsizetype kOnMb = 10 * 1024 * 1024;
    struct Durum {
        const char* ad;
        const char* uzanti;
        qsizetype boy;
        int durum;  // 0: kabul
        const char* mesaj;
    };
    const Durum durumlar[] = {
        {"resim", "jpg", 10, 0, ""},
        {"10 MB'tan bir bayt büyük", "png", kOnMb + 1, 422, "Dosya en çok 10 MB olabilir."},
        {"izinsiz tür", "gif", 10, 422, "Yalnız jpg, jpeg, png ve pdf dosyaları eklenebilir."},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        HizmetOrtami o;
        const QString id = hizmetUuid(3);
        // The file name is the identity plus the extension, and the content is just repeated "x".
        // The "jpg" row is accepted all the same, so the type is judged by the name and not by the
        // bytes. hataYakala returns empty when the upload succeeds.
        const auto h = hataYakala<ApiHatasi>(
            o.api().postCoklu(QStringLiteral("/attachments"), {{QStringLiteral("client_uuid"), id}},
                              QByteArray(d.boy, 'x'), id + u'.' + QString::fromLatin1(d.uzanti)));
        if (d.durum == 0) {
            EXPECT_FALSE(h);
            EXPECT_EQ(o.esitleme.yuklemeler().size(), 1);
            EXPECT_TRUE(o.esitleme.ihlaller().isEmpty());
            continue;
        }
        ASSERT_TRUE(h);
        EXPECT_EQ(h->durum(), d.durum);
        EXPECT_EQ(h->mesaj(), QString::fromUtf8(d.mesaj));
        // A refused file must leave no upload behind, only a single violation.
        EXPECT_TRUE(o.esitleme.yuklemeler().isEmpty());
        EXPECT_EQ(o.esitleme.ihlaller().size(), 1);
    }
}

TEST(SahteHizmet, SakinGirisKodu) {
    const QString eposta = QStringLiteral("ayse@ornek.com");
    const QString dogru = QStringLiteral("246810");
    const QString yanlis = QStringLiteral("111111");
    // Adımlar: "iste" kod ister, "+<sn>" hizmetin saatini ilerletir, başka her şey o kodla
    // girişi dener ve verilen durumu bekler.
    struct Adim {
        QString islem;
        int durum = 0;
        const char* kod = "";
    };
    struct Durum {
        const char* ad;
        bool sitesiVar;
        QList<Adim> adimlar;
    };
    // The ten minutes include their last second: 600 passes and 601 is refused. In the lock row
    // the fifth wrong code answers 429 instead of 422, and from then on even the right code gets
    // 429 until a new one is requested.
    const Durum durumlar[] = {
        {"kod 10 dakika geçerli", true, {{"iste"}, {"+600"}, {dogru, 201}}},
        {"süresi dolan kod", true, {{"iste"}, {"+601"}, {dogru, 422, "invalid_code"}}},
        {"kod bir kez geçer", true, {{"iste"}, {dogru, 201}, {dogru, 422, "invalid_code"}}},
        {"beşinci yanlış denemede kilit, yeni kodla açılır",
         true,
         {{"iste"},
          {yanlis, 422, "invalid_code"},
          {yanlis, 422, "invalid_code"},
          {yanlis, 422, "invalid_code"},
          {yanlis, 422, "invalid_code"},
          {yanlis, 429, "login_locked"},
          {dogru, 429, "login_locked"},
          {"iste"},
          {dogru, 201}}},
        {"sitesi olmayan sakin", false, {{"iste"}, {dogru, 403, "no_access"}}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        HizmetOrtami o;
        // Stays empty for the resident without a site. The right code then gives 403 no_access,
        // not invalid_code.
        QList<SakinUclari::Site> siteler;
        if (d.sitesiVar)
            siteler << SakinUclari::Site{QStringLiteral("site"), QStringLiteral("Site"),
                                         o.servis.adres()};
        o.sakin.sakinEkle(eposta, siteler);
        // Fixes the code that the service will give out, so the steps know it in advance. It is
        // set once and also applies to the second request in the lock row.
        o.sakin.kodVer(eposta, dogru);
        for (const Adim& a : d.adimlar) {
            SCOPED_TRACE(a.islem.toStdString());
            if (a.islem == u"iste") {
                // Requesting a code answers 200 for the resident without a site as well; the
                // missing access shows only at login.
                EXPECT_EQ(o.istek("POST", "/api/v1/sakin/giris/kod",
                                  SiraliJson{{"email", utf8(eposta)}}, std::nullopt)
                              .durum,
                          200);
            } else if (a.islem.startsWith(u'+')) {
                // mid(1) drops the plus sign, so "+601" moves the clock by 601 seconds without any
                // real waiting.
                o.ilerlet(std::chrono::seconds(a.islem.mid(1).toInt()));
            } else {
                const SiraliJson govde = {{"email", utf8(eposta)},
                                          {"code", utf8(a.islem)},
                                          {"name", "Lorbek cihazı"},
                                          {"platform", "windows"},
                                          {"app_version", "1.1.10"}};
                const HizmetCevabi c = o.istek("POST", "/api/v1/sakin/giris", govde, std::nullopt);
                EXPECT_EQ(c.durum, a.durum);
                EXPECT_EQ(c.kod, QString::fromUtf8(a.kod));
            }
        }
    }
}
