/*
 * Requests single-use web login addresses for a panel and reports a login token over IPv4 and IPv6
 * separately, against a local fake service. WebOrtami owns the service and hands out API clients
 * that share one HTTP client and carry a device token or, on a shared device, a user token. The
 * address tests replace single replies to see which URLs and token ids are accepted. The
 * notification tests show that webGirisAgBildir finishes without an error even when one family, or
 * both, cannot deliver.
 */
#include <gtest/gtest.h>

#include "ag/ag_hatasi.h"
#include "ag/api_hatasi.h"
#include "ag/web_gecisi.h"
#include "ag_destek.h"
#include "sahte_servis.h"
#include "temel_uclar.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

const QString kWebGirisi = QStringLiteral("/api/v1/web-giris");
const QString kAg = QStringLiteral("/api/v1/web-giris/ag");
// Exactly 64 lower-case hex digits, the form the last path segment must have; the tests vary it by
// one digit or by case.
const QString kHex = QString(64, u'a');

// The text is held by the returned function, not by the coroutine it starts, so that function must
// live until the coroutine has read it.
ApiIstemcisi::CihazBelirteci belirtec(QString b) {
    return [b]() -> QCoro::Task<std::optional<QString>> { co_return b; };
}

// servis is declared first because uclar registers its endpoints on it. The constructor makes "d1"
// known as a device token and "u1" as a user token.
struct WebOrtami {
    SahteServis servis;
    TemelUclar uclar{servis};
    std::shared_ptr<HttpIstemcisi> http = httpIstemcisiAc();

    explicit WebOrtami(SahteServis::Ayarlar ayarlar = {}) : servis(ayarlar), uclar(servis) {
        servis.cihazBelirteciEkle("d1");
        servis.kullaniciBelirteciEkle("u1");
    }
    // Leaving kullanici empty means a device with its own token. A provider that returns nothing
    // is a different case: a shared device where nobody is logged in.
    ApiIstemcisi istemci(const QString& makine = QStringLiteral("127.0.0.1"),
                         ApiIstemcisi::KullaniciBelirteci kullanici = {}) {
        return ApiIstemcisi(ApiIstemcisi::tabanAdresi(servis.adres(makine)), http, belirtec("d1"),
                            {}, ApiIstemcisi::kIstekSuresi, std::move(kullanici));
    }
};

}  // namespace

TEST(WebGecisi, TekKullanimlikAdres) {
    WebOrtami o;
    const QUrl panel(o.servis.adres() + "/app/acme");
    const WebGecisi g = gorevBekle(webGirisAdresi(o.istemci(), panel, 7, "/app/acme/satis"));
    EXPECT_TRUE(g.adres.toString().startsWith(o.servis.adres() + "/web-giris/"));
    EXPECT_EQ(g.belirtecId, 1);

    const Istek i = o.servis.istekler(kWebGirisi)[0];
    // Compared as raw bytes, so key order and the compact form are fixed along with the values.
    EXPECT_EQ(i.govde, QByteArray(R"({"company_id":7,"path":"/app/acme/satis"})"));
    EXPECT_EQ(i.belirtec(), QStringLiteral("d1"));

    // Paylaşımlı cihazda kullanıcının belirteciyle; kullanıcı yoksa hiç gitmez.
    gorevBekle(webGirisAdresi(o.istemci("127.0.0.1", [] { return std::optional<QString>("u1"); }),
                              panel, 7, "/"));
    EXPECT_EQ(o.servis.istekler(kWebGirisi).last().belirtec(), QStringLiteral("u1"));
    const auto h = hataYakala<ApiHatasi>(webGirisAdresi(
        o.istemci("127.0.0.1", [] { return std::optional<QString>(); }), panel, 7, "/"));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->kod(), "user_required");
    // Still two requests after three calls: the one without a user stopped before the network
    // instead of falling back to the device token.
    EXPECT_EQ(o.servis.istekSayisi(kWebGirisi), 2);
}

TEST(WebGecisi, AdresDenetimi) {
    const QString kok = QStringLiteral("https://panel.ornek.com.tr");
    // Each row departs from the accepted address in one respect, so a failure names the broken
    // rule. The address is measured against the panel's origin, not against the service that sent
    // the reply.
    const std::pair<const char*, SiraliJson> reddedilen[] = {
        {"başka makine", utf8("https://evil.ornek.com.tr/web-giris/" + kHex)},
        {"başka kapı", utf8(kok + ":8443/web-giris/" + kHex)},
        {"başka şema", utf8("http://panel.ornek.com.tr/web-giris/" + kHex)},
        {"sorgulu", utf8(kok + "/web-giris/" + kHex + "?a=1")},
        {"parçalı", utf8(kok + "/web-giris/" + kHex + "#x")},
        {"kullanıcı bilgili", utf8("https://u@panel.ornek.com.tr/web-giris/" + kHex)},
        {"63 hane", utf8(kok + "/web-giris/" + kHex.left(63))},
        {"65 hane", utf8(kok + "/web-giris/" + kHex + "a")},
        {"büyük harf", utf8(kok + "/web-giris/" + QString(64, u'A'))},
        {"başka yol", utf8(kok + "/giris/" + kHex)},
        {"alt yol", utf8(kok + "/x/web-giris/" + kHex)},
        {"metin değil", 5},
        {"yok", nullptr},
    };
    WebOrtami o;
    const QUrl panel(kok + "/app/acme");
    for (const auto& [ad, url] : reddedilen) {
        SCOPED_TRACE(ad);
        // The token id is valid here, which leaves the URL as the only reason to reject the reply.
        SiraliJson govde = {{"token_id", 3}};
        if (!url.is_null()) govde["url"] = url;
        o.servis.birKez(kWebGirisi, Yanit::json(govde, 201));
        const auto h = hataYakala<ApiHatasi>(webGirisAdresi(o.istemci(), panel, 1, "/"));
        ASSERT_TRUE(h);
        EXPECT_EQ(h->kod(), "invalid_response");
        EXPECT_EQ(h->mesaj(), "Sunucu beklenmeyen bir yanıt verdi.");
        // The reply came with 201, yet the error carries 0; the pairing tests expect the real
        // status in the same situation.
        EXPECT_EQ(h->durum(), 0);
    }
    // An explicit :443 is the https default and therefore the same origin. The missing token_id
    // does not prevent success either.
    o.servis.birKez(kWebGirisi, Yanit::json({{"url", utf8(kok + ":443/web-giris/" + kHex)}}, 201));
    const WebGecisi g = gorevBekle(webGirisAdresi(o.istemci(), panel, 1, "/"));
    EXPECT_EQ(g.adres.path(), "/web-giris/" + kHex);

    // Hizmet hataları olduğu gibi geçer.
    o.servis.birKez(kWebGirisi, Yanit::hata(403, "forbidden", "Yetki yok."));
    const auto h = hataYakala<ApiHatasi>(webGirisAdresi(o.istemci(), panel, 1, "/"));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->kod(), "forbidden");
    EXPECT_EQ(h->durum(), 403);
}

TEST(WebGecisi, BelirtecKimligi) {
    // Only positive JSON integers count; 5.0 is refused because it is a floating-point value in
    // JSON. 9007199254740993 is 2^53 + 1, which a double cannot hold, so it would come back as
    // ...992 if it passed through one. An unusable id leaves belirtecId empty, but the address is
    // still returned.
    const std::pair<SiraliJson, std::optional<qint64>> durumlar[] = {
        {5, 5},
        {0, std::nullopt},
        {-2, std::nullopt},
        {"5", std::nullopt},
        {5.5, std::nullopt},
        {5.0, std::nullopt},
        {nullptr, std::nullopt},
        {9007199254740993LL, 9007199254740993LL},
    };
    WebOrtami o;
    const QUrl panel(o.servis.adres());
    for (const auto& [deger, beklenen] : durumlar) {
        SCOPED_TRACE(deger.dump());
        o.servis.birKez(kWebGirisi,
                        Yanit::json({{"url", utf8(o.servis.adres() + "/web-giris/" + kHex)},
                                     {"token_id", deger}},
                                    201));
        EXPECT_EQ(gorevBekle(webGirisAdresi(o.istemci(), panel, 1, "/")).belirtecId, beklenen);
    }
}

TEST(WebGecisi, AgBildirimiIkiAileyeAyriAyri) {
    WebOrtami o(SahteServis::Ayarlar{.ipv6 = true});
    // Without ::1 the second notification has nowhere to arrive, so the test is skipped rather
    // than failed.
    if (!o.servis.ipv6Dinliyor()) GTEST_SKIP() << "Bu makinede ::1 dinlenemiyor";
    // "localhost" iki ailede de çözülür: bildirimler 127.0.0.1'e ve ::1'e ayrı ayrı gelmeli.
    gorevBekle(webGirisAgBildir(o.istemci("localhost"), 42));
    QStringList esler;
    for (const auto& b : o.uclar.agBildirimleri()) {
        EXPECT_EQ(b.id, 42);
        esler << b.esAdresi;
    }
    // Sorted so that the result does not depend on which family arrives first.
    esler.sort();
    EXPECT_EQ(esler, (QStringList{"127.0.0.1", "::1"}));
    for (const auto& i : o.servis.istekler(kAg)) {
        EXPECT_EQ(i.belirtec(), QStringLiteral("d1"));
        EXPECT_EQ(i.govde, QByteArray(R"({"id":42})"));
    }
}

TEST(WebGecisi, AileyeBagliIstemciAdresiYalnizKendiAilesindeArar) {
    WebOrtami o;
    const auto api = o.istemci();  // 127.0.0.1: IPv6 ile çözülemez
    const auto h = hataYakala<AgHatasi>(
        api.kopya(aileyeBagliIstemci(AdresAilesi::ipv6)).post("/web-giris/ag", {{"id", 1}}));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->neden(), AgNedeni::internetYok);
    EXPECT_EQ(h->sebep(), "Adres bulunamadı (IPv6)");

    // Bildirim yine de IPv4 üzerinden gider ve işlem hatasız biter.
    gorevBekle(webGirisAgBildir(api, 9));
    // One notification, not two: the IPv6 attempt fails as above, and webGirisAgBildir does not
    // pass that on.
    ASSERT_EQ(o.uclar.agBildirimleri().size(), 1);
    EXPECT_EQ(o.uclar.agBildirimleri()[0].esAdresi, "127.0.0.1");
}

TEST(WebGecisi, AileyeBagliIstemciYanitlariVeHatalari) {
    WebOrtami o;
    const auto api = o.istemci().kopya(aileyeBagliIstemci(AdresAilesi::ipv4));
    // The Retry-After header must survive this client too, since tekrarSaniye is read from it.
    o.servis.birKez(kAg, Yanit::hata(429, "rate_limited", "Yavaş.").baslik("Retry-After", "12"));
    const auto h = hataYakala<ApiHatasi>(api.post("/web-giris/ag", {{"id", 1}}));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->durum(), 429);
    EXPECT_EQ(h->tekrarSaniye(), 12);

    // Status 200 with JSON cut off in the middle: a good status does not make the reply valid.
    o.servis.birKez(kAg, Yanit::ham(200, "{yarım"));
    const auto b = hataYakala<ApiHatasi>(api.post("/web-giris/ag", {{"id", 1}}));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->kod(), "invalid_response");

    // Set for every request, so that a repeated attempt would meet the closed connection as well.
    o.servis.herZaman(kAg, Yanit::baglantiKapat());
    const auto k = hataYakala<AgHatasi>(api.post("/web-giris/ag", {{"id", 1}}));
    ASSERT_TRUE(k);
    EXPECT_EQ(k->neden(), AgNedeni::internetYok);
}

TEST(WebGecisi, AsiliBildirimSureSonundaBiter) {
    WebOrtami o;
    o.servis.herZaman(kAg, Yanit::json({{"ok", true}}).bekletilsin());
    // Damlayan ve bekletilen bildirim 2.5 sn'lik sınırla kesilir; işlem yine de biter.
    gorevBekle(webGirisAgBildir(o.istemci(), 3));
    EXPECT_EQ(o.servis.istekSayisi(kAg), 1);
    // Releases the reply still being held, so that the service is not left waiting when the
    // environment is torn down.
    o.servis.serbestBirak();
}

TEST(WebGecisi, KurulamayanIstemciBildirimiDusurur) {
    WebOrtami o;
    QList<AdresAilesi> istenen;
    // The factory replaces the real clients. It is asked for IPv4 and then for IPv6, each with a
    // 2.5 s connection limit. The throw in the first call must not prevent the second, nor reach
    // the caller.
    gorevBekle(webGirisAgBildir(o.istemci(), 4,
                                [&](AdresAilesi aile, std::chrono::milliseconds baglanma)
                                    -> std::shared_ptr<HttpIstemcisi> {
                                    EXPECT_EQ(baglanma, 2500ms);
                                    istenen << aile;
                                    throw AgHatasi(AgNedeni::internetYok, "yok");
                                }));
    EXPECT_EQ(istenen, (QList<AdresAilesi>{AdresAilesi::ipv4, AdresAilesi::ipv6}));
    EXPECT_EQ(o.servis.istekSayisi(kAg), 0);
}
