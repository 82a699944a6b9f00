// Yanıt boy sınırı: Content-Length'i ya da akan baytları sınırı aşan yanıt bütünüyle okunmadan
// "invalid_response" (durum 0) olur; iki HTTP istemcisi ve API istemcisi, gerçek HTTP üzerinden.
#include <gtest/gtest.h>

#include "ag/aileye_bagli_istemci.h"
#include "ag/api_hatasi.h"
#include "ag/api_istemcisi.h"
#include "ag/http_istemcisi.h"
#include "ag_destek.h"
#include "sahte_servis.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

constexpr qint64 kMB = 1024 * 1024;

// kur builds the client on demand, so nothing is opened while the static table is initialised.
struct Istemci {
    const char* ad;
    std::function<std::shared_ptr<HttpIstemcisi>()> kur;
};

const Istemci kIstemciler[] = {
    {"Qt", [] { return httpIstemcisiAc(); }},
    {"curl", [] { return aileyeBagliIstemci(AdresAilesi::ipv4); }},
};

// ASSERT leaves only this helper, not the calling test, so the caller's loop goes on after a
// failure. ad tells which case failed.
void gecersizYanitBekle(const std::optional<ApiHatasi>& h, const std::string& ad) {
    ASSERT_TRUE(h) << ad;
    EXPECT_EQ(h->kod(), "invalid_response") << ad;
    EXPECT_EQ(h->durum(), 0) << ad;
}

}  // namespace

TEST(YanitSiniri, HttpIstemcileriSiniriAsanYanitiKeser) {
    struct Durum {
        const char* ad;
        qint64 govde;
        bool parcali;
        qint64 sinir;
        bool gecer;
        bool yarida;  // hizmet gövdenin sonuna varmadan kesilmeli
    };
    // The limit is inclusive: 1000 bytes pass at a limit of 1000 and 1001 fail, with the length
    // announced or not. The 256 MB rows show that reading stops early instead of the size being
    // checked at the end.
    const Durum durumlar[] = {
        {"Content-Length sınırda", 1000, false, 1000, true, false},
        {"parçalı sınırda", 1000, true, 1000, true, false},
        {"Content-Length bir fazla", 1001, false, 1000, false, false},
        {"parçalı bir fazla", 1001, true, 1000, false, false},
        // Bütünüyle okunsaydı bütün gövde gönderilmiş olurdu.
        {"Content-Length çok büyük", 256 * kMB, false, 1 * kMB, false, true},
        {"parçalı çok büyük", 256 * kMB, true, 1 * kMB, false, true},
    };
    SahteServis servis;
    for (const Istemci& istemci : kIstemciler) {
        const auto http = istemci.kur();
        for (const Durum& d : durumlar) {
            const std::string ad = std::string(istemci.ad) + ", " + d.ad;
            const Yanit yanit = Yanit::buyukGovde(d.govde, d.parcali);
            // The handler works on a copy of yanit, while the test reads gonderilen through its
            // own; the counter is reached by pointer, so it can be read here after the request.
            servis.yol("GET", "/buyuk", [yanit](const Istek&) { return yanit; });
            HttpIstegi istek{"GET", QUrl(servis.adres() + QStringLiteral("/buyuk")), {}, {}, 20s};
            istek.enCokBoyut = d.sinir;
            if (d.gecer) {
                const HttpCevabi cevap = gorevBekle(http->gonder(istek));
                EXPECT_EQ(cevap.durum, 200) << ad;
                EXPECT_EQ(cevap.govde.size(), d.govde) << ad;
                EXPECT_TRUE(cevap.govde.startsWith("{\"dolgu\":\"x")) << ad;
            } else {
                gecersizYanitBekle(hataYakala<ApiHatasi>(http->gonder(istek)), ad);
                if (d.yarida) {
                    // Some data beyond the 1 MB limit may already be in socket buffers when the
                    // client stops, so the check allows up to half of the body, 128 MB.
                    EXPECT_LT(yanit.gonderilen->load(), d.govde / 2) << ad;
                }
            }
        }
    }
}

TEST(YanitSiniri, ApiIstemcisiVarsayilanSinirJsonIcin64MB) {
    SahteServis servis;
    ApiIstemcisi api(ApiIstemcisi::tabanAdresi(servis.adres()), httpIstemcisiAc(),
                     ApiIstemcisi::belirtecYok());
    EXPECT_EQ(kJsonYanitSiniri, 64 * kMB);
    for (const bool parcali : {false, true}) {
        const std::string ad = parcali ? "parçalı" : "Content-Length";
        // One byte over the limit of 67108864, the smallest body that must be refused. No limit is
        // set here, so the client's default applies.
        const Yanit yanit = Yanit::buyukGovde(kJsonYanitSiniri + 1, parcali);
        servis.yol("GET", "/api/v1/buyuk", [yanit](const Istek&) { return yanit; });
        gecersizYanitBekle(hataYakala<ApiHatasi>(api.get(QStringLiteral("/buyuk"))), ad);
        // Content-Length yeter: gövde okunmaz.
        if (!parcali) {
            // Only the announced length allows refusal up front. A chunked body one byte too long
            // has to be read up to the limit first, so it is not checked here.
            EXPECT_LT(yanit.gonderilen->load(), kJsonYanitSiniri / 2) << ad;
        }
    }
    // Sınırın altındaki yanıt olduğu gibi okunur.
    servis.yol("GET", "/api/v1/buyuk",
               [](const Istek&) { return Yanit::buyukGovde(2 * kMB, true); });
    const ApiYaniti yanit = gorevBekle(api.get(QStringLiteral("/buyuk")));
    // The JSON around the filler takes 12 bytes, ten for {"dolgu":" and two for the closing quote
    // and brace, and the rest of the 2 MB is the text.
    EXPECT_EQ(yanit.govde.at("dolgu").get<std::string>().size(), size_t(2 * kMB - 12));
}
