/*
 * Pairs a device by code, QR token or account login against a local fake service, then checks the
 * request that arrived, the result handed back and what reached the store. EslesmeOrtami joins the
 * parts: the fake service and its endpoints, SahteDepo in place of the real storage, and the
 * Eslesme object that calls both. Tests build a new environment for each independent case, so
 * recorded requests, one-shot replies and saved tokens do not leak between cases. Failures are
 * awaited as typed exceptions, and the store is then inspected to see that nothing was written too
 * early. The last test calls merkezinAboneAdresi directly, without network.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "ag/api_hatasi.h"
#include "ag/eslesme.h"
#include "ag_destek.h"
#include "sahte_servis.h"
#include "temel_uclar.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Full paths as the service sees them. The tests pass only the server root to eslestir, so the
// /api/v1 part has to come from the code under test.
const QString kEsleme = QStringLiteral("/api/v1/pairing");
const QString kGiris = QStringLiteral("/api/v1/giris");

// Açık veritabanının meta tablosu ve hesabın anahtar deposu yerine.
struct SahteDepo {
    // Empty means the device has no identity yet and pairing must generate one. A preset value
    // must be reused.
    std::optional<QString> kimlik;
    QList<QPair<QString, QString>> meta;
    // Optional, so that "nothing was saved" can be told apart from "an empty token was saved".
    std::optional<QString> belirtec;
    bool metaBozuk = false;
    // Counts attempts, including those that fail through metaBozuk. Zero therefore proves that the
    // write was not even tried.
    int metaYazimi = 0;

    // The three callbacks read the identity, write the meta rows and save the token. They hold a
    // pointer to this object, so it must stay in place for as long as the Eslesme built from them
    // is in use.
    EslesmeDeposu depo() {
        return {[this] { return kimlik; },
                [this](const QList<QPair<QString, QString>>& kayit) {
                    ++metaYazimi;
                    if (metaBozuk) throw DurumHatasi("Disk dolu.");
                    // Replaces the whole list instead of merging, so a comparison with
                    // beklenenMeta also catches missing or extra rows.
                    meta = kayit;
                },
                [this](QString b) -> QCoro::Task<> {
                    belirtec = b;
                    co_return;
                }};
    }
};

// Members are initialised in the order they are declared. servis must come first because the
// endpoints and both addresses are built from it, and depo must precede eslesme, which receives
// its callbacks.
struct EslesmeOrtami {
    SahteServis servis;
    TemelUclar uclar{servis};
    SahteDepo depo;
    // The centre is reached by the name localhost so that acme.localhost counts as a subscriber
    // one label below it. Login accepts a subscriber address only if it fits the centre in this
    // way.
    QUrl merkez{servis.adres(QStringLiteral("localhost"))};
    Eslesme eslesme{depo.depo(), httpIstemcisiAc(), merkez};
    QString aboneAdresi = servis.adres(QStringLiteral("acme.localhost"));

    EslesmeOrtami() {
        uclar.eslemeKoduEkle("123456", "KASA1");
        uclar.qrEkle("qr-abc", "KASA2");
        uclar.setKiraciKimligi("kiraci-77");
        // The spaces around the password and the "/" after the address are deliberate:
        // MerkeziGiris checks that the first survive and the second is removed.
        uclar.hesapEkle("ali@ornek.com", " gizli parola ",
                        {{"acme", "Acme Ltd", aboneAdresi + "/"}});
        // One e-mail with two accounts makes a login without a chosen account fail with
        // HesapSecimiGerekli. Both accounts share one address, so only the "abone" field of the
        // request shows which was chosen.
        uclar.hesapEkle("cok@ornek.com", "p",
                        {{"acme", "Acme Ltd", aboneAdresi}, {"beta", "Beta", aboneAdresi}});
    }
    // Returns the body's keys in the order they were sent. The JSON pointer is not checked, so
    // pass only requests that have a JSON body.
    std::vector<std::string> anahtarlar(const Istek& i) const {
        std::vector<std::string> a;
        for (const auto& [k, v] : i.json->items()) a.push_back(k);
        return a;
    }
};

// The list comparison depends on order, so these four rows also fix the order in which the meta
// entries are written.
QList<QPair<QString, QString>> beklenenMeta(const EslesmeSonucu& s) {
    return {{"device_uuid", s.cihazKimligi},
            {"short_code", s.kisaKod},
            {"tenant_uuid", s.kiraciKimligi},
            {"abone_adresi", s.aboneAdresi}};
}

}  // namespace

TEST(Eslesme, KodlaEslesme) {
    EslesmeOrtami o;
    // The trailing slash checks two things at once: the request must still reach the right path,
    // and the result must keep the address exactly as the caller wrote it.
    const QString adres = o.servis.adres() + "/";
    const EslesmeSonucu s =
        gorevBekle(o.eslesme.eslestir(adres, "Kasa 1", QStringLiteral("123456"), std::nullopt));
    EXPECT_EQ(s.kisaKod, "KASA1");
    EXPECT_EQ(s.kiraciKimligi, "kiraci-77");
    EXPECT_EQ(s.aboneAdresi, adres);  // çağıranın verdiği gibi
    // A version 4 UUID in lower case and without braces: the third group starts with 4 and the
    // fourth with 8, 9, a or b.
    EXPECT_TRUE(
        QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
            .match(s.cihazKimligi)
            .hasMatch())
        << s.cihazKimligi.toStdString();

    const auto istekler = o.servis.istekler(kEsleme);
    ASSERT_EQ(istekler.size(), 1);
    const Istek& i = istekler[0];
    EXPECT_EQ(o.anahtarlar(i),
              (std::vector<std::string>{"code", "device_uuid", "platform", "name", "app_version"}));
    EXPECT_EQ(*i.json, (SiraliJson{{"code", "123456"},
                                   {"device_uuid", utf8(s.cihazKimligi)},
                                   {"platform", "windows"},
                                   {"name", "Kasa 1"},
                                   {"app_version", "1.1.10"}}));
    // No token exists before pairing, since this very reply delivers it, so the request must go
    // out without an authorization header.
    EXPECT_FALSE(i.baslik("authorization"));

    ASSERT_EQ(o.uclar.eslenenler().size(), 1);
    // The token the service recorded as issued must be the one that was saved, not merely some
    // non-empty text.
    EXPECT_EQ(o.depo.belirtec, o.uclar.eslenenler()[0].belirtec);
    EXPECT_EQ(o.depo.meta, beklenenMeta(s));
}

TEST(Eslesme, KodVeQrSecimi) {
    struct Durum {
        const char* ad;
        std::optional<QString> kod;
        std::optional<QString> qr;
        // The key expected first in the body; it shows which of the two credentials was used.
        const char* giden;  // nullptr: hiçbir şey gitmez
    };
    // The code wins when both are given. An empty string counts as absent, so an empty code falls
    // through to the QR token, and two empty values fail like two missing ones.
    const Durum durumlar[] = {
        {"ikisi de var", QStringLiteral("123456"), QStringLiteral("qr-abc"), "code"},
        {"yalnız QR", std::nullopt, QStringLiteral("qr-abc"), "qr_token"},
        {"boş kod, QR", QString(), QStringLiteral("qr-abc"), "qr_token"},
        {"ikisi de yok", std::nullopt, std::nullopt, nullptr},
        {"ikisi de boş", QString(), QString(), nullptr},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EslesmeOrtami o;
        if (!d.giden) {
            const auto h =
                hataYakala<ApiHatasi>(o.eslesme.eslestir(o.servis.adres(), "K", d.kod, d.qr));
            ASSERT_TRUE(h);
            EXPECT_EQ(h->kod(), "validation");
            EXPECT_EQ(h->mesaj(), "Eşleme kodu ya da QR gerekli.");
            // Status 0 means no HTTP reply stands behind the error: the check fails before any
            // request leaves, which the empty request list confirms.
            EXPECT_EQ(h->durum(), 0);
            EXPECT_TRUE(o.servis.istekler().isEmpty());
            continue;
        }
        gorevBekle(o.eslesme.eslestir(o.servis.adres(), "K", d.kod, d.qr));
        const Istek i = o.servis.istekler(kEsleme).last();
        EXPECT_EQ(o.anahtarlar(i).front(), d.giden);
        // Five keys are one credential plus device_uuid, platform, name and app_version. A sixth
        // would mean that code and qr_token were sent together.
        EXPECT_EQ(o.anahtarlar(i).size(), 5u);
    }
}

TEST(Eslesme, CihazKimligiKorunurYenisiYalnizBasariylaYazilir) {
    EslesmeOrtami o;
    o.depo.kimlik = "11111111-2222-4333-8444-555555555555";
    const auto s =
        gorevBekle(o.eslesme.eslestir(o.servis.adres(), "K", QStringLiteral("123456"), {}));
    EXPECT_EQ(s.cihazKimligi, *o.depo.kimlik);
    EXPECT_EQ(o.servis.istekler(kEsleme)[0].json->at("device_uuid"), utf8(*o.depo.kimlik));

    // A second environment without a stored identity: pairing has to generate one, but the service
    // refuses the code.
    EslesmeOrtami yeni;
    const auto h = hataYakala<ApiHatasi>(
        yeni.eslesme.eslestir(yeni.servis.adres(), "K", QStringLiteral("yanlis"), {}));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->kod(), "pairing_invalid");  // hizmetin hatası olduğu gibi
    EXPECT_EQ(h->durum(), 422);
    // The generated identity is written with the other meta rows only after success, so a refused
    // attempt leaves no trace of it.
    EXPECT_EQ(yeni.depo.metaYazimi, 0);
    EXPECT_FALSE(yeni.depo.belirtec);
}

TEST(Eslesme, BelirtecYaDaKisaKodYoksaHicbirSeyYazilmaz) {
    // A valid device, shared by the first three rows so that only the token is at fault there.
    const SiraliJson cihaz = {{"short_code", "K1"}};
    // Both values must be non-empty or at least real strings: the number 5 is not turned into a
    // token, nor 7 into a short code. A device that is an array is treated like a missing one.
    const std::pair<const char*, SiraliJson> durumlar[] = {
        {"belirteç yok", {{"device", cihaz}}},
        {"belirteç sayı", {{"token", 5}, {"device", cihaz}}},
        {"belirteç boş", {{"token", ""}, {"device", cihaz}}},
        {"cihaz yok", {{"token", "t"}}},
        {"cihaz dizi", {{"token", "t"}, {"device", {1}}}},
        {"kısa kod sayı", {{"token", "t"}, {"device", {{"short_code", 7}}}}},
    };
    for (const auto& [ad, govde] : durumlar) {
        SCOPED_TRACE(ad);
        EslesmeOrtami o;
        o.servis.birKez(kEsleme, Yanit::json(govde, 201));
        const auto h = hataYakala<ApiHatasi>(
            o.eslesme.eslestir(o.servis.adres(), "K", QStringLiteral("123456"), {}));
        ASSERT_TRUE(h);
        EXPECT_EQ(h->kod(), "invalid_response");
        // The HTTP status of the reply is kept, although 201 means success: the error lies in the
        // body.
        EXPECT_EQ(h->durum(), 201);
        EXPECT_FALSE(o.depo.belirtec);
        EXPECT_EQ(o.depo.metaYazimi, 0);
    }
}

TEST(Eslesme, KiraciKimligiYoksaBosKalir) {
    EslesmeOrtami o;
    // The reply names no tenant. Unlike the token and the short code this is optional, so pairing
    // completes with an empty kiraciKimligi.
    o.servis.birKez(kEsleme,
                    Yanit::json({{"token", "t"}, {"device", {{"short_code", "K9"}}}}, 201));
    const auto s = gorevBekle(o.eslesme.eslestir(o.servis.adres(), "K", QStringLiteral("1"), {}));
    EXPECT_EQ(s.kisaKod, "K9");
    EXPECT_TRUE(s.kiraciKimligi.isEmpty());
    EXPECT_EQ(o.depo.belirtec, QStringLiteral("t"));
}

TEST(Eslesme, MetaYazilamazsaBelirtecKalirHataGecer) {
    EslesmeOrtami o;
    // Only the meta write fails; the service accepts the code and issues a token as usual.
    o.depo.metaBozuk = true;
    const auto h = hataYakala<DurumHatasi>(
        o.eslesme.eslestir(o.servis.adres(), "K", QStringLiteral("123456"), {}));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->mesaj(), "Disk dolu.");
    // This fixes the order of saving: token first, meta second. When the second step throws, the
    // error reaches the caller unchanged and the token already saved is not taken back.
    EXPECT_TRUE(o.depo.belirtec);
    EXPECT_TRUE(o.depo.meta.isEmpty());
}

TEST(Eslesme, MerkeziGiris) {
    EslesmeOrtami o;
    const EslesmeSonucu s = gorevBekle(
        o.eslesme.girisYap(std::nullopt, "Kasa", "  ali@ornek.com \t", " gizli parola "));
    EXPECT_EQ(s.aboneAdresi, o.aboneAdresi);  // sondaki "/" atılmış
    EXPECT_EQ(s.kisaKod, "G1");
    EXPECT_EQ(s.kiraciKimligi, "kiraci-77");
    EXPECT_EQ(o.depo.meta, beklenenMeta(s));
    EXPECT_EQ(o.depo.belirtec, o.uclar.eslenenler()[0].belirtec);

    const Istek i = o.servis.istekler(kGiris)[0];
    // No "abone" key appears, because no account was chosen. HesapSecimiVeSecilenleGiris shows
    // where it goes when one is.
    EXPECT_EQ(o.anahtarlar(i), (std::vector<std::string>{"email", "password", "device_uuid",
                                                         "platform", "name", "app_version"}));
    EXPECT_EQ(i.json->at("email"), "ali@ornek.com");
    EXPECT_EQ(i.json->at("password"), " gizli parola ");
    EXPECT_FALSE(i.baslik("authorization"));
}

TEST(Eslesme, HesapSecimiVeSecilenleGiris) {
    EslesmeOrtami o;
    const auto h =
        hataYakala<HesapSecimiGerekli>(o.eslesme.girisYap({}, "K", "cok@ornek.com", "p"));
    ASSERT_TRUE(h);
    ASSERT_EQ(h->hesaplar().size(), 2);
    EXPECT_EQ(h->hesaplar()[1].abone, "beta");
    EXPECT_EQ(h->hesaplar()[1].ad, "Beta");
    EXPECT_EQ(h->metin(), "HesapSecimiGerekli(2)");
    // Having to choose is not a login yet, so nothing may be stored at this point.
    EXPECT_EQ(o.depo.metaYazimi, 0);

    // The same environment is used again with the chosen account, as a caller would do after
    // showing the list.
    const auto s =
        gorevBekle(o.eslesme.girisYap(QStringLiteral("beta"), "K", "cok@ornek.com", "p"));
    EXPECT_EQ(s.aboneAdresi, o.aboneAdresi);
    // The first attempt is still recorded, so the second request is the last one in the list.
    const Istek i = o.servis.istekler(kGiris).last();
    EXPECT_EQ(o.anahtarlar(i)[2], "abone");
    EXPECT_EQ(i.json->at("abone"), "beta");
}

TEST(Eslesme, HesapSecenekleriOkunusu) {
    struct Durum {
        const char* ad;
        // A null value here means that "accounts" is left out of the reply altogether.
        SiraliJson hesaplar;
        QList<QPair<QString, QString>> beklenen;
    };
    // Eight entries give four accounts. A null or missing name falls back to the account key, and
    // the number 5 becomes the text "5". Entries without a textual "abone" and entries that are
    // not objects are dropped without failing the rest. A list that is missing or of the wrong
    // type still raises HesapSecimiGerekli, with no accounts in it.
    const Durum durumlar[] = {
        {"liste değil", {{"abone", "a"}}, {}},
        {"yok", nullptr, {}},
        {"öğeler",
         {{{"abone", "a"}, {"name", "A"}},
          {{"abone", "b"}, {"name", nullptr}},
          {{"abone", "c"}},
          {{"abone", "d"}, {"name", 5}},
          {{"name", "adsız"}},
          {{"abone", 3}},
          "metin",
          7},
         {{"a", "A"}, {"b", "b"}, {"c", "c"}, {"d", "5"}}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EslesmeOrtami o;
        SiraliJson govde = {{"code", "choose_account"}, {"message", "Seçin."}};
        if (!d.hesaplar.is_null()) govde["accounts"] = d.hesaplar;
        o.servis.birKez(kGiris, Yanit::json(govde, 409));
        const auto h = hataYakala<HesapSecimiGerekli>(o.eslesme.girisYap({}, "K", "x@y", "p"));
        ASSERT_TRUE(h);
        QList<QPair<QString, QString>> okunan;
        for (const auto& s : h->hesaplar()) okunan.append({s.abone, s.ad});
        EXPECT_EQ(okunan, d.beklenen);
    }
}

TEST(Eslesme, GirisYanitindakiAboneAdresiDenetlenir) {
    EslesmeOrtami o;
    // Token and short code are valid, so the address alone is the reason for refusal: its host is
    // not below the centre.
    o.servis.birKez(kGiris, Yanit::json({{"token", "t"},
                                         {"device", {{"short_code", "K"}}},
                                         {"abone_adresi", "http://evil.com:1"}},
                                        201));
    const auto h =
        hataYakala<ApiHatasi>(o.eslesme.girisYap({}, "K", "ali@ornek.com", " gizli parola "));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->kod(), "invalid_response");
    EXPECT_EQ(h->mesaj(), "Sunucu beklenmeyen bir yanıt verdi.");
    EXPECT_EQ(h->durum(), 201);
    // The address is checked before anything is saved, so a rejected reply leaves no token behind.
    EXPECT_FALSE(o.depo.belirtec);

    // The one-shot reply is used up, so the regular endpoint answers now, and its own code and
    // status pass through.
    const auto yanlis = hataYakala<ApiHatasi>(o.eslesme.girisYap({}, "K", "ali@ornek.com", "x"));
    ASSERT_TRUE(yanlis);
    EXPECT_EQ(yanlis->kod(), "invalid_credentials");
    EXPECT_EQ(yanlis->durum(), 401);
}

TEST(Eslesme, MerkezinAboneAdresi) {
    const QUrl merkez("https://lorbek.com.tr");
    // The accepted form is one label of letters, digits and hyphens before the centre's host, with
    // the same scheme and port. Surrounding spaces and a single final "/" are removed and the host
    // becomes lower case. An explicit :443 equals the https default and stays in the result. User
    // info, a path, "//", a fragment or a query, even an empty "?", is refused, and so is any
    // value that is not text.
    const std::pair<SiraliJson, std::optional<QString>> durumlar[] = {
        {"https://acme.lorbek.com.tr", "https://acme.lorbek.com.tr"},
        {"https://acme.lorbek.com.tr/", "https://acme.lorbek.com.tr"},
        {"  https://a-1.lorbek.com.tr:443  ", "https://a-1.lorbek.com.tr:443"},
        {"https://ACME.lorbek.com.tr", "https://acme.lorbek.com.tr"},
        {"https://a.b.lorbek.com.tr", std::nullopt},
        {"https://lorbek.com.tr", std::nullopt},
        {"https://.lorbek.com.tr", std::nullopt},
        {"https://acmelorbek.com.tr", std::nullopt},
        {"https://acme_x.lorbek.com.tr", std::nullopt},
        {"http://acme.lorbek.com.tr", std::nullopt},
        {"https://acme.lorbek.com.tr:8443", std::nullopt},
        {"https://acme.lorbek.com.tr/panel", std::nullopt},
        {"https://acme.lorbek.com.tr//", std::nullopt},
        {"https://acme.lorbek.com.tr?x=1", std::nullopt},
        {"https://acme.lorbek.com.tr?", std::nullopt},
        {"https://acme.lorbek.com.tr#x", std::nullopt},
        {"https://u:p@acme.lorbek.com.tr", std::nullopt},
        {"https://acme.lorbek.com.tr.evil.com", std::nullopt},
        {"", std::nullopt},
        {5, std::nullopt},
        {nullptr, std::nullopt},
        {{{"adres", "https://acme.lorbek.com.tr"}}, std::nullopt},
    };
    for (const auto& [deger, beklenen] : durumlar)
        EXPECT_EQ(merkezinAboneAdresi(deger, merkez), beklenen) << deger.dump();

    const QUrl yerel("http://localhost:8080");
    EXPECT_EQ(merkezinAboneAdresi("http://acme.localhost:8080/", yerel),
              QStringLiteral("http://acme.localhost:8080"));
    // Without a port http means 80, which differs from the centre's 8080.
    EXPECT_EQ(merkezinAboneAdresi("http://acme.localhost", yerel), std::nullopt);
    // Yerel döngüdeki merkez yerel döngüdeki aboneyi kabul eder; gerçek merkez etmez.
    EXPECT_EQ(merkezinAboneAdresi("http://127.0.0.1:8080/", yerel),
              QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_EQ(merkezinAboneAdresi("http://[::1]:8080", yerel), QStringLiteral("http://[::1]:8080"));
    // A private network address is not loopback, so the exception for local centres does not cover
    // it. Port and scheme must match even on loopback, as the next two lines show.
    EXPECT_EQ(merkezinAboneAdresi("http://10.0.0.5:8080", yerel), std::nullopt);
    EXPECT_EQ(merkezinAboneAdresi("http://127.0.0.1:9090", yerel), std::nullopt);
    EXPECT_EQ(merkezinAboneAdresi("https://127.0.0.1:8080", yerel), std::nullopt);
    EXPECT_EQ(merkezinAboneAdresi("http://127.0.0.1", merkez), std::nullopt);
    EXPECT_EQ(merkezinAboneAdresi("https://127.0.0.1", merkez), std::nullopt);
    EXPECT_EQ(merkezinAboneAdresi("https://localhost", merkez), std::nullopt);
}
