// Web paneli açıcısı: sahte hizmete gerçek HTTP üzerinden, açılan adresleri kaydeden açıcıyla ve
// sanal zamanla (8 sn'lik giriş ve 3 sn'lik ağ bildirimi sınırları).

#include <gtest/gtest.h>

#include "../ag/ag_destek.h"
#include "kurulum/web_paneli.h"
#include "sahte_servis.h"
#include "sanal_zaman.h"
#include "temel_uclar.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

const QString kPanelGirisYolu = QStringLiteral("/api/v1/web-giris");
const QString kPanelAgYolu = QStringLiteral("/api/v1/web-giris/ag");

struct PanelAcmaOrtami {
    SahteServis servis;
    TemelUclar uclar{servis};
    std::shared_ptr<HttpIstemcisi> http = httpIstemcisiAc();
    std::shared_ptr<SanalZaman> zaman = SanalZaman::yeni();
    // Initialised from zaman, so it must stay declared after it. Opening times are measured from
    // this point.
    An baslangic = zaman->simdi();
    QList<QUrl> acilanlar;
    QList<std::chrono::milliseconds> acilisAnlari;  // başlangıçtan beri sanal süre
    // The answer the opener gives. It is read at the moment of the call, so a test can change it
    // between two runs.
    bool acilsin = true;

    PanelAcmaOrtami() { servis.cihazBelirteciEkle(QStringLiteral("panel-cihaz")); }
    ~PanelAcmaOrtami() {
        // Some tests end while a reply is still held back. Handlers are cleared, held replies
        // released and virtual timers finished, so no request or wait started by a test outlives
        // the members it uses.
        servis.davranislariTemizle();
        servis.serbestBirak();
        zaman->hepsiniBitir();
    }

    std::optional<ApiIstemcisi> istemci() {
        // The token supplied here is the one registered with the service in the constructor. The
        // two strings must match for the login request to be accepted.
        return ApiIstemcisi(ApiIstemcisi::tabanAdresi(servis.adres()), http,
                            []() -> QCoro::Task<std::optional<QString>> {
                                co_return QStringLiteral("panel-cihaz");
                            });
    }
    UrlAcici acici() {
        return [this](QUrl u) -> QCoro::Task<bool> {
            // The address and time are recorded before the result is returned, so attempts that
            // fail are visible to the tests as well.
            acilanlar << u;
            acilisAnlari << std::chrono::duration_cast<std::chrono::milliseconds>(zaman->simdi() -
                                                                                  baslangic);
            co_return acilsin;
        };
    }
    std::shared_ptr<Akis<WebAcmaSonucu>> ac(std::optional<ApiIstemcisi> api, bool cevrimici,
                                            std::optional<qint64> firma,
                                            std::optional<QString> slug, QString yol) {
        // Only starts the operation and returns its handle. The test then moves the virtual clock
        // itself, because the time limits run on zaman->bekle() and do not pass on their own.
        return baslat(webPaneliniAc(servis.adres(), std::move(api), cevrimici, firma,
                                    std::move(slug), acici(), std::move(yol), zaman->bekle()));
    }
    bool istekGeldi(const QString& yol) {
        // Tests call this before advancing the virtual clock, so the real HTTP request has reached
        // the service before a limit is allowed to expire.
        return SahteServis::bekle([&] { return servis.istekSayisi(yol) > 0; });
    }
};

}  // namespace

TEST(WebPaneliniAc, GirisDenenmeyenDurumlardaDuzAdresAcilir) {
    struct Durum {
        const char* ad;
        bool istemciVar;
        bool cevrimici;
        std::optional<qint64> firma;
        std::optional<QString> slug;
        QString beklenenYol;
    };
    // Each row breaks one condition for trying the login: online, client, company, or a non-empty
    // short name. Without a short name the path is dropped too, so "kayitlar" ends at plain /app.
    const Durum durumlar[] = {
        {"çevrimdışı", true, false, 3, QStringLiteral("acme"), "/app/acme/kayitlar"},
        {"istemci yok", false, true, 3, QStringLiteral("acme"), "/app/acme/kayitlar"},
        {"firma yok", true, true, std::nullopt, QStringLiteral("acme"), "/app/acme/kayitlar"},
        {"kısa ad boş", true, true, 3, QString(), "/app"},
        {"kısa ad yok", true, true, 3, std::nullopt, "/app"},
    };
    for (const Durum& d : durumlar) {
        PanelAcmaOrtami o;
        auto a = o.ac(d.istemciVar ? o.istemci() : std::nullopt, d.cevrimici, d.firma, d.slug,
                      QStringLiteral("kayitlar"));
        ASSERT_TRUE(a->bekle()) << d.ad;
        EXPECT_EQ(a->deger, WebAcmaSonucu::girisGerekebilir) << d.ad;
        EXPECT_EQ(o.acilanlar, QList<QUrl>{QUrl(o.servis.adres() + d.beklenenYol)}) << d.ad;
        // Zero requests shows that the login was skipped, not tried and then abandoned for the
        // plain address.
        EXPECT_EQ(o.servis.istekSayisi(kPanelGirisYolu), 0) << d.ad;

        // Açıcı açamazsa (ya da hata verirse) acilamadi.
        o.acilsin = false;
        // With no client and no connection the login is skipped in each row, so the opener's false
        // alone decides the result.
        auto b = o.ac(std::nullopt, false, d.firma, d.slug, QString());
        ASSERT_TRUE(b->bekle());
        EXPECT_EQ(b->deger, WebAcmaSonucu::acilamadi) << d.ad;
    }
}

TEST(WebPaneliniAc, GirisAdresiAcilirIstekPanelYolunuTasir) {
    PanelAcmaOrtami o;
    auto a = o.ac(o.istemci(), true, 7, QStringLiteral("acme"), QStringLiteral("//kayitlar"));
    // The network notification follows the login reply, so its arrival shows that the login
    // address has already been received.
    ASSERT_TRUE(o.istekGeldi(kPanelAgYolu));
    // Ağ bildirimi (IPv6 dinlenmiyorsa yalnız biri) biter ya da 3 sn dolar.
    o.zaman->ilerlet(3s);
    ASSERT_TRUE(a->bekle());
    EXPECT_EQ(a->deger, WebAcmaSonucu::girisli);
    ASSERT_EQ(o.acilanlar.size(), 1);
    EXPECT_TRUE(o.acilanlar[0].path().startsWith(QStringLiteral("/web-giris/")));
    const auto girisler = o.servis.istekler(kPanelGirisYolu);
    ASSERT_EQ(girisler.size(), 1);
    // The path is sent without a leading slash and with the extra ones removed: "//kayitlar" for
    // short name acme becomes "app/acme/kayitlar".
    EXPECT_EQ(*girisler[0].json, (SiraliJson{{"company_id", 7}, {"path", "app/acme/kayitlar"}}));
}

TEST(WebPaneliniAc, GecGelenGirisSekizSaniyedeDuzAdreseDuser) {
    PanelAcmaOrtami o;
    // The reply is held, so the fallback can only come from the time limit and not from the 500
    // status.
    o.servis.herZaman(kPanelGirisYolu,
                      Yanit::hata(500, QStringLiteral("gec"), QStringLiteral("x")).bekletilsin());
    auto a = o.ac(o.istemci(), true, 7, QStringLiteral("acme"), QString());
    ASSERT_TRUE(o.istekGeldi(kPanelGirisYolu));
    // One millisecond below the limit nothing may have been opened. The next single millisecond
    // triggers the fallback, which pins the limit to exactly 8000 ms.
    o.zaman->ilerlet(7999ms);
    EXPECT_FALSE(a->bitti);
    EXPECT_TRUE(o.acilanlar.isEmpty());
    o.zaman->ilerlet(1ms);
    ASSERT_TRUE(a->bekle());
    EXPECT_EQ(a->deger, WebAcmaSonucu::girisGerekebilir);
    EXPECT_EQ(o.acilanlar, QList<QUrl>{QUrl(o.servis.adres() + QStringLiteral("/app/acme"))});
    // Exactly 8 s also shows that the 3 s notification limit is not added when the login itself
    // times out.
    EXPECT_EQ(o.acilisAnlari, QList<std::chrono::milliseconds>{8000ms});
}

TEST(WebPaneliniAc, AsiliAgBildirimiUcSaniyeSonraGirisAdresiniAcar) {
    PanelAcmaOrtami o;
    // The login succeeds here and only the notification hangs. It may delay the opening by at most
    // 3 s but must not turn the result into a fallback.
    o.servis.herZaman(kPanelAgYolu, Yanit::json({{"ok", true}}).bekletilsin());
    auto a = o.ac(o.istemci(), true, 7, QStringLiteral("acme"), QString());
    ASSERT_TRUE(o.istekGeldi(kPanelAgYolu));
    o.zaman->ilerlet(2999ms);
    EXPECT_TRUE(o.acilanlar.isEmpty());
    o.zaman->ilerlet(1ms);
    ASSERT_TRUE(a->bekle());
    EXPECT_EQ(a->deger, WebAcmaSonucu::girisli);
    ASSERT_EQ(o.acilanlar.size(), 1);
    EXPECT_TRUE(o.acilanlar[0].path().startsWith(QStringLiteral("/web-giris/")));
    // The clock moved 2999 ms and then 1 ms, so a recorded time of 3000 ms means the address
    // opened at the limit and not earlier.
    EXPECT_EQ(o.acilisAnlari, QList<std::chrono::milliseconds>{3000ms});
}

TEST(WebPaneliniAc, AcilamayanGirisAdresiDuzAdresiDenemez) {
    PanelAcmaOrtami o;
    o.acilsin = false;
    auto a = o.ac(o.istemci(), true, 7, QStringLiteral("acme"), QString());
    ASSERT_TRUE(o.istekGeldi(kPanelAgYolu));
    o.zaman->ilerlet(3s);
    ASSERT_TRUE(a->bekle());
    EXPECT_EQ(a->deger, WebAcmaSonucu::acilamadi);
    // One recorded address means there was no second attempt. When the opener refuses the login
    // address, the plain address is not tried and the result is acilamadi.
    ASSERT_EQ(o.acilanlar.size(), 1);
    EXPECT_TRUE(o.acilanlar[0].path().startsWith(QStringLiteral("/web-giris/")));
}

TEST(WebPaneliniAc, GecersizAdresteAciciCagrilmaz) {
    PanelAcmaOrtami o;
    // No scheme, plain http to another machine, and a non-web scheme. The client is valid, online
    // and has a company, so only the address can stop the login.
    for (const char* abone : {"acme.lorbek.app", "http://acme.lorbek.app", "file:///etc"}) {
        auto a =
            baslat(webPaneliniAc(QString::fromUtf8(abone), o.istemci(), true, 7,
                                 QStringLiteral("acme"), o.acici(), QString(), o.zaman->bekle()));
        ASSERT_TRUE(a->bekle());
        EXPECT_EQ(a->deger, WebAcmaSonucu::acilamadi) << abone;
    }
    EXPECT_TRUE(o.acilanlar.isEmpty());
    EXPECT_EQ(o.servis.istekSayisi(kPanelGirisYolu), 0);
}

TEST(PanelAdresiKurali, Tablo) {
    struct Durum {
        const char* abone;
        std::optional<QString> slug;
        const char* yol;
        std::optional<QString> beklenen;
    };
    const Durum durumlar[] = {
        {" https://acme.lorbek.app/ ", QStringLiteral("acme"), "",
         "https://acme.lorbek.app/app/acme"},
        {"  https://acme.lorbek.app//  ", QStringLiteral("acme"), "kayitlar",
         "https://acme.lorbek.app/app/acme/kayitlar"},
        {"https://acme.lorbek.app", QStringLiteral("acme"), "/kayitlar",
         "https://acme.lorbek.app/app/acme/kayitlar"},
        {"https://acme.lorbek.app", QStringLiteral("acme"), "///kayitlar",
         "https://acme.lorbek.app/app/acme/kayitlar"},
        {"https://acme.lorbek.app", QStringLiteral("acme"), "/",
         "https://acme.lorbek.app/app/acme"},
        {"https://acme.lorbek.app:8443", QStringLiteral("acme"), "/satis/1",
         "https://acme.lorbek.app:8443/app/acme/satis/1"},
        {"https://acme.lorbek.app", QString(), "kayitlar", "https://acme.lorbek.app/app"},
        {"https://acme.lorbek.app", std::nullopt, "kayitlar", "https://acme.lorbek.app/app"},
        // Yerel döngüde düz http olur; başka makinede olmaz.
        {"http://127.0.0.1:8080", QStringLiteral("acme"), "", "http://127.0.0.1:8080/app/acme"},
        {"http://localhost", QStringLiteral("acme"), "", "http://localhost/app/acme"},
        {"http://acme.lorbek.app", QStringLiteral("acme"), "", std::nullopt},
        {"file:///etc/passwd", QStringLiteral("acme"), "", std::nullopt},
        {"ftp://acme.lorbek.app", QStringLiteral("acme"), "", std::nullopt},
        {"//x", QStringLiteral("acme"), "", std::nullopt},
        {"acme.lorbek.app", QStringLiteral("acme"), "", std::nullopt},
        {"", std::nullopt, "", std::nullopt},
    };
    for (const Durum& d : durumlar) {
        const auto adres =
            panelAdresi(QString::fromUtf8(d.abone), d.slug, QString::fromUtf8(d.yol));
        // The result is turned into an optional string, so a rejected address and a wrong one are
        // compared by the same check, and a failure prints readable text.
        EXPECT_EQ(adres ? std::optional(adres->toString()) : std::nullopt, d.beklenen) << d.abone;
    }
}
