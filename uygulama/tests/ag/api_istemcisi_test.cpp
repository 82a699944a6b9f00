/*
 * Sends requests from the API client to a local fake server and checks both ends: what the server
 * received and what the caller got back. Most tests build one environment, make a client with
 * chosen token and pending-count sources, run a request to its end, then read the last recorded
 * request or the caught error. Special replies have to be set on the server before the request
 * starts, because the environment's catch-all route answers otherwise. The time limit test
 * differs: it starts several requests at once and moves a virtual clock.
 */
#include <gtest/gtest.h>

#include "ag/ag_hatasi.h"
#include "ag/api_hatasi.h"
#include "ag/api_istemcisi.h"
#include "ag_destek.h"
#include "sahte_servis.h"
#include "sanal_zaman.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// The coroutine reads b from the lambda object, not from a copy of its own, so the source must
// stay alive until its task has finished.
ApiIstemcisi::CihazBelirteci sabitBelirtec(std::optional<QString> b) {
    return [b]() -> QCoro::Task<std::optional<QString>> { co_return b; };
}

// Members are destroyed in reverse order, so the environment drops its hold on the HTTP client
// before the server goes away.
struct ApiOrtami {
    SahteServis servis;
    std::shared_ptr<HttpIstemcisi> http = httpIstemcisiAc();

    ApiOrtami() {
        // A catch-all for the four methods, so a test that only inspects the outgoing request need
        // not set a reply.
        for (const QString yontem : {"GET", "POST", "PUT", "DELETE"})
            servis.yol(yontem, ".*", [](const Istek&) { return Yanit::json({{"ok", true}}); });
    }

    // An empty kullanici function stands for a device that is not shared. A function that returns
    // nothing is a different case: a shared device with nobody signed in. Each call makes a new
    // client on the same http, which is read at the moment of the call.
    ApiIstemcisi istemci(ApiIstemcisi::CihazBelirteci cihaz = sabitBelirtec(QStringLiteral("d1")),
                         ApiIstemcisi::BekleyenSayisi bekleyen = {},
                         ApiIstemcisi::KullaniciBelirteci kullanici = {}) {
        return ApiIstemcisi(ApiIstemcisi::tabanAdresi(servis.adres()), http, std::move(cihaz),
                            std::move(bekleyen), ApiIstemcisi::kIstekSuresi, std::move(kullanici));
    }
    // Needs at least one recorded request, since last() may not be called on an empty list.
    Istek son() const { return servis.istekler().last(); }
};

}  // namespace

TEST(ApiIstemcisi, BasliklarVeBelirtecler) {
    const std::optional<QString> yok;
    struct Durum {
        const char* ad;
        QString yol;
        std::optional<QString> cihaz;
        bool paylasimli;
        std::optional<QString> kullanici;
        // Empty means the client gets no count source at all. Zero is a real count and must still
        // be sent, as the text 0.
        std::optional<qint64> bekleyen;
        std::optional<QByteArray> yetki;
    };
    // With both tokens present the path decides: /devices/users/12 goes out with u1, /sync/batch
    // with d1. Ping and pairing carry no token even though a source could give one. An empty yetki
    // asserts that the authorization header is absent, not that it is blank.
    const Durum durumlar[] = {
        {"cihaz belirteci ve bekleyen", "/sync/batch", "d1", false, yok, 3, "Bearer d1"},
        {"ping belirteçsiz", "/ping", "d1", false, yok, 3, std::nullopt},
        {"eşleme belirteçsiz", "/pairing", "d1", true, "u1", std::nullopt, std::nullopt},
        {"boş kaynak", "/sync/batch", yok, false, yok, std::nullopt, std::nullopt},
        {"paylaşımlı, kullanıcı yolu", "/snapshot", "d1", true, "u1", 0, "Bearer u1"},
        {"paylaşımlı, alt kullanıcı yolu", "/devices/users/12", "d1", true, "u1", 0, "Bearer u1"},
        {"paylaşımlı, cihaz yolu", "/sync/batch", "d1", true, "u1", 0, "Bearer d1"},
        {"paylaşımlı, kullanıcısız cihaz yolu", "/devices/me", "d1", true, yok, 0, "Bearer d1"},
    };
    ApiOrtami o;
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        ApiIstemcisi::BekleyenSayisi bekleyen;
        if (d.bekleyen) bekleyen = [n = d.bekleyen] { return n; };
        ApiIstemcisi::KullaniciBelirteci kullanici;
        // The source is set even when it yields nothing, which is how the last row gets a shared
        // device without a user.
        if (d.paylasimli) kullanici = [k = d.kullanici] { return k; };
        const auto api = o.istemci(sabitBelirtec(d.cihaz), bekleyen, kullanici);
        gorevBekle(api.get(d.yol));
        const Istek i = o.son();
        EXPECT_EQ(i.yol, QStringLiteral("/api/v1") + d.yol);
        EXPECT_EQ(i.baslik("accept"), QByteArray("application/json"));
        EXPECT_EQ(i.baslik("authorization"), d.yetki);
        EXPECT_EQ(i.baslik("x-lorbek-bekleyen"),
                  d.bekleyen ? std::optional(QByteArray::number(*d.bekleyen)) : std::nullopt);
    }
}

TEST(ApiIstemcisi, BekleyenKaynagiBosDonerseBaslikYok) {
    ApiOrtami o;
    // The source exists here but returns no number, unlike the table rows above that have no
    // source. Both must leave the header out.
    gorevBekle(o.istemci(sabitBelirtec("d1"), [] { return std::optional<qint64>(); }).get("/x"));
    EXPECT_FALSE(o.son().baslik("x-lorbek-bekleyen"));
}

TEST(ApiIstemcisi, CihazBelirteciHerIstekteYenidenOkunur) {
    ApiOrtami o;
    // The counter lives on the heap so that copies of the source share it. It is raised before
    // use, so the requests carry t1 and then t2; a token kept from the first call would show up as
    // t1 twice.
    auto sayac = std::make_shared<int>(0);
    const auto api = o.istemci([sayac]() -> QCoro::Task<std::optional<QString>> {
        co_return QStringLiteral("t%1").arg(++*sayac);
    });
    gorevBekle(api.post("/sync/batch", SiraliJson::object()));
    gorevBekle(api.post("/sync/batch", SiraliJson::object()));
    const auto istekler = o.servis.istekler();
    ASSERT_EQ(istekler.size(), 2);
    EXPECT_EQ(istekler[0].belirtec(), QStringLiteral("t1"));
    EXPECT_EQ(istekler[1].belirtec(), QStringLiteral("t2"));
}

TEST(ApiIstemcisi, PaylasimliCihazdaKullaniciYokkenKullaniciYoluGonderilmez) {
    // Boş belirteç de oturum yok sayılır.
    for (const std::optional<QString>& kullanici :
         {std::optional<QString>(), std::optional(QString())}) {
        SCOPED_TRACE(kullanici ? "boş belirteç" : "belirteç yok");
        ApiOrtami o;
        const auto api = o.istemci(sabitBelirtec("d1"), {}, [kullanici] { return kullanici; });
        for (const QString yol : {"/snapshot", "/web-giris", "/devices/users/3"}) {
            SCOPED_TRACE(yol.toStdString());
            // The 403 is produced by the client itself. It has the shape of a server error, so
            // callers can handle both in the same way, but no request was made.
            const auto h = hataYakala<ApiHatasi>(api.get(yol));
            ASSERT_TRUE(h);
            EXPECT_EQ(h->kod(), "user_required");
            EXPECT_EQ(h->mesaj(), "Bu işlem için kullanıcı oturumu gerekli.");
            EXPECT_EQ(h->durum(), 403);
        }
        // Has to come before the post below, which is the first request to reach this server.
        EXPECT_TRUE(o.servis.istekler().isEmpty());
        // Lacking a user blocks only the user paths; other paths still go out with the device
        // token.
        gorevBekle(api.post("/sync/batch", SiraliJson::object()));
        EXPECT_EQ(o.son().belirtec(), QStringLiteral("d1"));
    }
}

TEST(ApiIstemcisi, KullaniciYollari) {
    // A prefix counts only when it ends at a slash or at the end of the path: /devices/users/7
    // matches, /devices/usersx does not. /snapshot has to match whole, so /snapshot/1 is not a
    // user path. /devices/me/companies is one although its parent /devices/me is not.
    const std::pair<const char*, bool> durumlar[] = {
        {"/snapshot", true},
        {"/devices/me/companies", true},
        {"/devices/users", true},
        {"/devices/users/7", true},
        {"/devices/transport-token", true},
        {"/web-giris", true},
        {"/web-giris/ag", true},
        {"/devices/me", false},
        {"/devices/shared", false},
        {"/devices/usersx", false},
        {"/snapshot/1", false},
        {"/sync/batch", false},
    };
    for (const auto& [yol, beklenen] : durumlar)
        EXPECT_EQ(ApiIstemcisi::kullaniciYolu(QString::fromLatin1(yol)), beklenen) << yol;
}

TEST(ApiIstemcisi, TabanVeYolBirlesimi) {
    EXPECT_EQ(ApiIstemcisi::tabanAdresi("https://a.ornek.com///").toString(),
              "https://a.ornek.com/api/v1");
    // The port survives, while the path and query of the given address are dropped before the API
    // path is added.
    EXPECT_EQ(ApiIstemcisi::tabanAdresi("https://a.ornek.com:8443/eski/yol?x=1").toString(),
              "https://a.ornek.com:8443/api/v1");
    // The second argument takes the place of the usual /api/v1 path instead of being appended to
    // it.
    EXPECT_EQ(ApiIstemcisi::tabanAdresi("https://a.ornek.com", "/api/v1/sakin").toString(),
              "https://a.ornek.com/api/v1/sakin");

    ApiOrtami o;
    // This base does not go through tabanAdresi and ends in a slash. Joining /api/v1/ with /ping
    // must still give a single slash between them.
    const ApiIstemcisi api(QUrl(o.servis.adres() + "/api/v1/"), o.http,
                           ApiIstemcisi::belirtecYok());
    gorevBekle(api.get("/ping"));
    EXPECT_EQ(o.son().yol, "/api/v1/ping");
}

TEST(ApiIstemcisi, SorguDegerleriTumuyleKodlanirVeSirasiKorunur) {
    ApiOrtami o;
    // The cursor is full of characters that mean something in a URL. A bare & would split the
    // value, a bare + may be read as a space, and %25 has to be encoded again or it would arrive
    // as a lone percent sign. The comparison is with what the server decoded, so it covers the
    // round trip.
    const ApiIstemcisi::Sorgu sorgu = {
        {"company_id", "7"}, {"cursor", "a+b c&d=e/f?g#h%25ü"}, {"page_size", "1000"}};
    gorevBekle(o.istemci().get("/snapshot", sorgu));
    EXPECT_EQ(o.son().sorgu, sorgu);
    // An empty query must not leave a bare question mark at the end of the target.
    gorevBekle(o.istemci().get("/snapshot", {}));
    EXPECT_FALSE(o.son().hedef.contains('?'));
}

TEST(ApiIstemcisi, GovdeVeYontemler) {
    ApiOrtami o;
    const auto api = o.istemci();
    // The keys are deliberately out of alphabetical order. The expected bytes below show that
    // insertion order is kept, that no spaces are added and that ş goes out as UTF-8 rather than
    // as an escape sequence.
    SiraliJson govde = {{"z", 1}, {"a", "ş"}, {"t", 2.5}};
    gorevBekle(api.post("/p", govde));
    EXPECT_EQ(o.son().yontem, "POST");
    EXPECT_EQ(o.son().govde, QByteArray(R"({"z":1,"a":"ş","t":2.5})"));
    EXPECT_EQ(o.son().baslik("content-type"), QByteArray("application/json; charset=utf-8"));

    gorevBekle(api.put("/p", {{"b", true}}));
    EXPECT_EQ(o.son().yontem, "PUT");
    EXPECT_EQ(o.son().govde, QByteArray(R"({"b":true})"));

    gorevBekle(api.sil("/p/3"));
    EXPECT_EQ(o.son().yontem, "DELETE");
    EXPECT_EQ(o.son().yol, "/api/v1/p/3");
    EXPECT_EQ(o.son().belirtec(), QStringLiteral("d1"));
}

TEST(ApiIstemcisi, CokParcaliGonderim) {
    ApiOrtami o;
    // The content holds a zero byte, something resembling a boundary, line breaks and a byte that
    // is not valid UTF-8. Handling it as text or stopping at the zero would change it.
    static const char ham[] = "\x00\x01--sinir\r\n\r\n\xff";
    // sizeof counts the closing zero of the literal, hence the minus one: 15 becomes 14. The
    // explicit length is needed because measuring up to the first zero would give an empty array.
    const QByteArray dosya(ham, sizeof ham - 1);
    gorevBekle(o.istemci(sabitBelirtec("d1"), [] { return std::optional<qint64>(4); })
                   .postCoklu("/attachments", {{"client_uuid", "0190-ab"}, {"company_id", "7"}},
                              dosya, "0190-ab.jpg"));
    const Istek i = o.son();
    EXPECT_TRUE(i.baslik("content-type")->startsWith("multipart/form-data; boundary="));
    EXPECT_EQ(i.belirtec(), QStringLiteral("d1"));
    EXPECT_EQ(i.baslik("x-lorbek-bekleyen"), QByteArray("4"));
    ASSERT_EQ(i.parcalar.size(), 3);
    // The parts are looked up by name, so their order is not tested. The count is checked on the
    // list beforehand because the map would merge two parts with the same name.
    QMap<QString, Istek::Parca> parcalar;
    for (const auto& p : i.parcalar) parcalar.insert(p.ad, p);
    EXPECT_EQ(parcalar["client_uuid"].icerik, "0190-ab");
    EXPECT_EQ(parcalar["company_id"].icerik, "7");
    EXPECT_EQ(parcalar["file"].dosyaAdi, "0190-ab.jpg");
    EXPECT_EQ(parcalar["file"].tur, "application/octet-stream");
    EXPECT_EQ(parcalar["file"].icerik, dosya);
}

TEST(ApiIstemcisi, YanitlarinYorumu) {
    const auto govde = [](const char* s) { return QByteArray(s); };
    // {"a":{"a":...{"a":"}{[\""}...}}: dizgideki ayraçlar sayılmaz.
    const auto derin = [](int n) {
        // The n - 1 wrappers plus the innermost object make a depth of n. derin(256) is 255 + 1
        // levels and must be accepted, while derin(300) must be refused, so the limit lies between
        // them.
        return QByteArray("{\"a\":").repeated(n - 1) + R"({"a":"}{[\""})" +
               QByteArray("}").repeated(n - 1);
    };
    // İş parçacığında çözülecek boyda gövde: {"a":"xx...x"} ve sonu kesik hâli.
    const QByteArray uzun(100000, 'x');
    const QByteArray buyuk = R"({"a":")" + uzun + R"("})";
    // An empty mesaj means the message is not compared. On success rows beklenenGovde must be set
    // because it is dereferenced; on error rows an empty one asserts that the error carries no
    // body.
    struct Durum {
        const char* ad;
        Yanit yanit;
        int durum;
        const char* kod;  // nullptr: başarı
        QString mesaj;
        std::optional<SiraliJson> beklenenGovde;
    };
    // A success needs a JSON object as its body. 204 is the exception: its body xyz is ignored and
    // an empty object returned, whereas an empty 202 is an invalid_response. For error statuses
    // code and message fall back separately. The 409 row keeps its code conflict, but its message
    // 7 is not text and becomes the general one with the status. The 403 row has a numeric code
    // and falls back on both. A body that parsed is kept even when its fields were unusable.
    const Durum durumlar[] = {
        {"200 nesne", Yanit::ham(200, govde(R"({"a":1})")), 200, nullptr, {}, SiraliJson{{"a", 1}}},
        {"201 nesne", Yanit::ham(201, govde(R"({})")), 201, nullptr, {}, SiraliJson::object()},
        {"204 gövdeyle", Yanit::ham(204, govde("xyz")), 204, nullptr, {}, SiraliJson::object()},
        {"200 dizi", Yanit::ham(200, govde("[]")), 200, "invalid_response",
         "Sunucu beklenmeyen bir yanıt verdi.", std::nullopt},
        {"200 boş", Yanit::ham(200, {}), 200, "invalid_response", {}, std::nullopt},
        {"200 sayı", Yanit::ham(200, govde("5")), 200, "invalid_response", {}, std::nullopt},
        {"200 yarım JSON",
         Yanit::ham(200, govde(R"({"a":)")),
         200,
         "invalid_response",
         {},
         std::nullopt},
        {"200 geçersiz UTF-8",
         Yanit::ham(200, govde("{\"a\":\"\xff\xfe\"}")),
         200,
         "invalid_response",
         {},
         std::nullopt},
        {"202 gövdesiz", Yanit::ham(202, {}), 202, "invalid_response", {}, std::nullopt},
        {"200 çok derin",
         Yanit::ham(200, derin(100000)),
         200,
         "invalid_response",
         {},
         std::nullopt},
        {"500 çok derin", Yanit::ham(500, derin(300)), 500, "server_error", "Sunucu hatası (500).",
         std::nullopt},
        {"200 derin ama sınırda",
         Yanit::ham(200, derin(256)),
         200,
         nullptr,
         {},
         SiraliJson::parse(derin(256).toStdString())},
        {"500 HTML", Yanit::ham(500, govde("<html>hata</html>"), "text/html"), 500, "server_error",
         "Sunucu hatası (500).", std::nullopt},
        {"422 alan hataları",
         Yanit::ham(
             422, govde(R"({"code":"validation","message":"Eksik","errors":{"ad":["gerekli"]}})")),
         422, "validation", "Eksik",
         SiraliJson{
             {"code", "validation"}, {"message", "Eksik"}, {"errors", {{"ad", {"gerekli"}}}}}},
        {"409 metin olmayan ileti",
         Yanit::ham(409, govde(R"({"code":"conflict","message":7,"errors":[1]})")), 409, "conflict",
         "Sunucu hatası (409).", SiraliJson{{"code", "conflict"}, {"message", 7}, {"errors", {1}}}},
        {"401 iptal", Yanit::hata(401, "device_revoked", "İptal edildi."), 401, "device_revoked",
         "İptal edildi.", SiraliJson{{"code", "device_revoked"}, {"message", "İptal edildi."}}},
        {"403 kod metin değil", Yanit::ham(403, govde(R"({"code":5})")), 403, "server_error",
         "Sunucu hatası (403).", SiraliJson{{"code", 5}}},
        {"200 büyük nesne",
         Yanit::ham(200, buyuk),
         200,
         nullptr,
         {},
         SiraliJson{{"a", uzun.toStdString()}}},
        {"200 büyük yarım JSON", Yanit::ham(200, buyuk.chopped(2)), 200, "invalid_response",
         "Sunucu beklenmeyen bir yanıt verdi.", std::nullopt},
        {"200 büyük dizi",
         Yanit::ham(200, "[" + buyuk + "]"),
         200,
         "invalid_response",
         {},
         std::nullopt},
        {"429 büyük gövdeli hata",
         Yanit::ham(429, R"({"code":"yavas","message":"Bekleyin","pad":")" + uzun + R"("})"), 429,
         "yavas", "Bekleyin",
         SiraliJson{{"code", "yavas"}, {"message", "Bekleyin"}, {"pad", uzun.toStdString()}}},
    };
    ApiOrtami o;
    const auto api = o.istemci();
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        o.servis.birKez(".*", d.yanit);
        if (!d.kod) {
            // An error thrown here is not caught, so a success row that fails ends the test with
            // that exception.
            const ApiYaniti y = gorevBekle(api.get("/x"));
            EXPECT_EQ(y.durum, d.durum);
            EXPECT_EQ(y.govde, *d.beklenenGovde);
            continue;
        }
        // Only ApiHatasi counts. A transport error would pass through instead of being taken for a
        // badly formed reply.
        const auto h = hataYakala<ApiHatasi>(api.get("/x"));
        ASSERT_TRUE(h);
        EXPECT_EQ(h->durum(), d.durum);
        EXPECT_EQ(h->kod(), d.kod);
        if (!d.mesaj.isEmpty()) {
            EXPECT_EQ(h->mesaj(), d.mesaj);
        }
        EXPECT_EQ(h->govde(), d.beklenenGovde);
        // Field errors are offered only when errors is an object. The 409 row also has errors, but
        // as the array [1], and must therefore report none.
        if (QByteArray(d.ad) == "422 alan hataları") {
            EXPECT_EQ(h->alanHatalari(), (SiraliJson{{"ad", {"gerekli"}}}));
        } else {
            EXPECT_FALSE(h->alanHatalari());
        }
        // No row sends Retry-After, not even the 429, so the status alone must not produce a
        // waiting time.
        EXPECT_FALSE(h->tekrarSaniye());
    }
}

TEST(ApiIstemcisi, TekrarSuresiVeDonemler) {
    struct Durum {
        QByteArray deger;
        std::optional<qint64> beklenen;
    };
    // Only whole, non-negative seconds are accepted. 0 is a value and differs from having none.
    // The date form, the fraction, the negative number and the one too large for 64 bits all give
    // an empty result, and the error itself still arrives intact.
    const Durum durumlar[] = {{"120", 120},
                              {"0", 0},
                              {"Wed, 21 Oct 2015 07:28:00 GMT", std::nullopt},
                              {"1.5", std::nullopt},
                              {"-3", std::nullopt},
                              {"99999999999999999999999", std::nullopt}};
    ApiOrtami o;
    const auto api = o.istemci();
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.deger.toStdString());
        o.servis.birKez(".*",
                        Yanit::hata(429, "rate_limited", "Yavaş.").baslik("Retry-After", d.deger));
        const auto h = hataYakala<ApiHatasi>(api.get("/x"));
        ASSERT_TRUE(h);
        EXPECT_EQ(h->tekrarSaniye(), d.beklenen);
    }

    // These two values must come through on three different routes: a success, a 503, and a 200
    // whose array body the client rejects. In the last case the client raises the error itself, so
    // it has to carry over the response headers too.
    o.servis.setSunucuDonemi(QStringLiteral("s7"));
    o.servis.setVeriDonemi(QStringLiteral("v3"));
    const ApiYaniti y = gorevBekle(api.get("/x"));
    EXPECT_EQ(y.sunucuDonemi, QStringLiteral("s7"));
    EXPECT_EQ(y.veriDonemi, QStringLiteral("v3"));
    o.servis.birKez(".*", Yanit::hata(503, "down", "Bakım."));
    const auto h = hataYakala<ApiHatasi>(api.get("/x"));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->sunucuDonemi(), QStringLiteral("s7"));
    EXPECT_EQ(h->veriDonemi(), QStringLiteral("v3"));
    o.servis.birKez(".*", Yanit::ham(200, "[]"));
    const auto g = hataYakala<ApiHatasi>(api.get("/x"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->sunucuDonemi(), QStringLiteral("s7"));
    EXPECT_EQ(g->metin(), "ApiHatasi(200 invalid_response: Sunucu beklenmeyen bir yanıt verdi.)");
}

TEST(ApiIstemcisi, TasimaHatalari) {
    struct Durum {
        const char* ad;
        Yanit yanit;
        AgNedeni neden;
    };
    // A 200 that breaks off in mid-body is a transport error, unlike the half JSON in the table of
    // YanitlarinYorumu. There the response arrives complete and only its content is bad, which
    // gives an ApiHatasi.
    const Durum durumlar[] = {
        {"yanıtsız kapanan bağlantı", Yanit::baglantiKapat(), AgNedeni::internetYok},
        {"gövdesi yarıda kesilen yanıt", Yanit::ham(200, R"({"uzun":"metin"})").kesilsin(5),
         AgNedeni::internetYok},
    };
    ApiOrtami o;
    const auto api = o.istemci();
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Qt yanıtsız kapanan bağlantıda isteği kendiliğinden yineleyebilir: her deneme bozulur.
        o.servis.herZaman(".*", d.yanit);
        const auto h = hataYakala<AgHatasi>(api.get("/x"));
        // The reply set above is a standing one and has to be removed before the next row sets its
        // own.
        o.servis.davranislariTemizle();
        ASSERT_TRUE(h);
        EXPECT_EQ(h->neden(), d.neden);
        EXPECT_EQ(h->mesaj(), agNedeniMetni(d.neden));
    }

    // Dinlemeyen kapı: bağlantı reddedilir.
    int kapi = 0;
    {
        // The server exists only to obtain a port number. It is gone at the end of this block,
        // before the request is made.
        SahteServis kapanan;
        kapi = kapanan.kapi();
    }
    const ApiIstemcisi bos(
        ApiIstemcisi::tabanAdresi(QStringLiteral("http://127.0.0.1:%1").arg(kapi)), o.http,
        ApiIstemcisi::belirtecYok());
    const auto h = hataYakala<AgHatasi>(bos.get("/ping"));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->neden(), AgNedeni::internetYok);
    EXPECT_TRUE(h->metin().startsWith("AgHatasi(İnternet yok: "));
}

TEST(ApiIstemcisi, SureSiniriButunAlisverisiKapsar) {
    auto zaman = SanalZaman::yeni();
    ApiOrtami o;
    // Must happen before istemci() is called, because the client takes the http of that moment.
    // With the earlier one the virtual clock would not govern the limits.
    o.http = httpIstemcisiAc(zaman->zamanlayici());
    const auto api = o.istemci();
    o.servis.herZaman("/api/v1/bekleyen", Yanit::json({{"ok", true}}).bekletilsin());
    // Damlayan gövde tamamlansa geçerli bir yanıt olurdu: kesilmesi sınırın kanıtıdır.
    o.servis.herZaman("/api/v1/damlayan",
                      Yanit::json({{"veri", std::string(2000, 'x')}}).damlatilsin(5ms));
    o.servis.herZaman("/api/v1/ping", Yanit::json({{"ok", true}}).bekletilsin());

    auto bekleyen = baslat(api.get("/bekleyen"));
    auto damlayan = baslat(api.get("/damlayan"));
    auto ping = baslat(api.get("/ping"));
    // İstemcinin tek sahibi süren istek: kesilen yanıtın bitişi istemciyi yanıtın kendi
    // çağrısı içinde yok etmemeli.
    std::shared_ptr<Akis<ApiYaniti>> sahipsiz;
    {
        auto tek = ApiIstemcisi(ApiIstemcisi::tabanAdresi(o.servis.adres()),
                                httpIstemcisiAc(zaman->zamanlayici()), sabitBelirtec({}));
        sahipsiz = baslat(tek.get("/bekleyen"));
    }
    // Four requests: /bekleyen twice, /damlayan and /ping once each. The clock may move only when
    // all are under way, or a limit would be tested on a request the server never saw.
    ASSERT_TRUE(SahteServis::bekle([&] { return o.servis.istekler().size() == 4; }));

    zaman->ilerlet(5s);  // ping'in sınırı 5 sn, ötekilerin 30 sn
    ASSERT_TRUE(ping->bekle());
    ASSERT_TRUE(ping->hataTuru<AgHatasi>());
    EXPECT_EQ(ping->hataTuru<AgHatasi>()->neden(), AgNedeni::sunucuyaUlasilamiyor);
    // The condition is never true, so this just runs the event loop for 50 ms. A request cut too
    // early would get the chance to finish and be noticed below.
    SahteServis::bekle([] { return false; }, 50ms);
    EXPECT_FALSE(bekleyen->bitti);
    EXPECT_FALSE(damlayan->bitti);

    // 5 + 25 makes the full 30 s. A limit that restarted with each received byte would have
    // counted only the last 25 s for the dripping body and left it running.
    zaman->ilerlet(25s);
    ASSERT_TRUE(bekleyen->bekle());
    ASSERT_TRUE(damlayan->bekle());
    ASSERT_TRUE(sahipsiz->bekle());
    for (const auto& a : {bekleyen, damlayan, sahipsiz}) {
        const auto h = a->hataTuru<AgHatasi>();
        ASSERT_TRUE(h);
        EXPECT_EQ(h->neden(), AgNedeni::sunucuyaUlasilamiyor);
    }
    // Comes after the checks, since releasing the held replies sooner would let those requests
    // succeed.
    o.servis.serbestBirak();
}

TEST(ApiIstemcisi, GuvenliOlmayanAdreseIstekGitmez) {
    ApiOrtami o;
    const ApiIstemcisi api(ApiIstemcisi::tabanAdresi("http://a.ornek.com"), o.http,
                           sabitBelirtec("d1"));
    // Plain http is refused for this remote host, though the other tests use it on the loopback
    // address. Status 0 shows that no HTTP response stands behind the error.
    const auto h = hataYakala<ApiHatasi>(api.get("/ping"));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->kod(), "invalid_address");
    EXPECT_EQ(h->durum(), 0);
}

TEST(ApiIstemcisi, YonlendirmeBelirteciBaskaMakineyeTasimaz) {
    ApiOrtami o;
    // The same server under another host name. To the client this is a different machine, yet the
    // test can still count whatever arrives there.
    const QString baska = o.servis.adres("localhost") + "/api/v1/hedef";
    o.servis.herZaman("/api/v1/disari", Yanit::ham(302, {}).baslik("Location", baska.toUtf8()));
    o.servis.herZaman("/api/v1/iceri", Yanit::ham(307, {}).baslik("Location", "/api/v1/hedef"));
    o.servis.herZaman("/api/v1/hedef", Yanit::json({{"hedef", true}}));
    const auto api = o.istemci();

    // The redirect is not followed without the token either: the call fails and the target sees no
    // request.
    const auto h = hataYakala<AgHatasi>(api.get("/disari"));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->neden(), AgNedeni::sunucuyaUlasilamiyor);
    EXPECT_EQ(o.servis.istekSayisi("/api/v1/hedef"), 0);

    // A redirect within the same host is followed, and here the token does go along.
    const ApiYaniti y = gorevBekle(api.post("/iceri", {{"a", 1}}));
    EXPECT_EQ(y.govde, (SiraliJson{{"hedef", true}}));
    const auto hedef = o.servis.istekler("/api/v1/hedef");
    ASSERT_EQ(hedef.size(), 1);
    EXPECT_EQ(hedef[0].belirtec(), QStringLiteral("d1"));
    EXPECT_EQ(hedef[0].esAdresi, "127.0.0.1");
}

TEST(ApiIstemcisi, KopyaAyniKaynaklarlaKisaSureli) {
    ApiOrtami o;
    const auto api = o.istemci(sabitBelirtec("d9"), [] { return std::optional<qint64>(2); });
    // The copy gets its own HTTP client and a limit of 2.5 s, while the original keeps its 30 s.
    // The post to a user path also shows that, without a user source, such a path uses the device
    // token d9.
    const auto kopya = api.kopya(httpIstemcisiAc());
    EXPECT_EQ(kopya.taban(), api.taban());
    EXPECT_EQ(kopya.istekSuresi(), 2500ms);
    EXPECT_EQ(api.istekSuresi(), 30s);
    gorevBekle(kopya.post("/web-giris/ag", {{"id", 1}}));
    EXPECT_EQ(o.son().belirtec(), QStringLiteral("d9"));
    EXPECT_EQ(o.son().baslik("x-lorbek-bekleyen"), QByteArray("2"));
}
