/*
 * Feeds the connection monitor scripted ping replies and checks when its state changes, which
 * reason it gives and how often it notifies. For each letter of a sequence the server's next reply
 * is set, one poll runs to its end and the reply is cleared. Three failures in a row start an
 * outage and two successes in a row end it. The periodic polls follow a virtual clock, but their
 * requests still need the event loop to run, so timer tests wait after moving the clock.
 */
#include <gtest/gtest.h>

#include "ag/baglanti_izleyici.h"
#include "ag_destek.h"
#include "sahte_servis.h"
#include "sanal_zaman.h"
#include "temel_uclar.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

const QString kPing = QStringLiteral("/api/v1/ping");

// The order of the members matters: the routes need the server, and the monitor needs the server's
// address and the clock, so those come first.
struct IzleyiciOrtami {
    SahteServis servis;
    TemelUclar uclar{servis};
    std::shared_ptr<SanalZaman> zaman = SanalZaman::yeni();
    BaglantiIzleyici izleyici{ApiIstemcisi(ApiIstemcisi::tabanAdresi(servis.adres()),
                                           httpIstemcisiAc(), ApiIstemcisi::belirtecYok()),
                              zaman->zamanlayici()};
    int bildirim = 0;
    QObject baglam;

    IzleyiciOrtami() {
        izleyici.dinle(&baglam, [this] { ++bildirim; });
    }

    // Bir sonraki yoklamanın yanıtı: b başarı, s sunucu hatası, a bağlantı kopması,
    // j bozuk yanıt, r 429.
    void sonraki(char c) {
        switch (c) {
            case 's':
                servis.birKez(kPing, Yanit::hata(500, "oops", "Hata."));
                break;
            case 'a':
                // Qt yanıtsız kapanan bağlantıda isteği yineleyebilir: hepsi kopar.
                servis.davranis(kPing, [](const Istek&) -> std::optional<Yanit> {
                    return Yanit::baglantiKapat();
                });
                break;
            case 'j':
                servis.birKez(kPing, Yanit::ham(200, "{bozuk"));
                break;
            case 'r':
                servis.birKez(
                    kPing, Yanit::hata(429, "rate_limited", "Yavaş.").baslik("Retry-After", "9"));
                break;
            // Nothing is set for b, because the routes from TemelUclar already answer the ping.
            // Any unknown letter ends up here too and counts as a success.
            default:
                break;
        }
    }
    void yokla(char c) {
        sonraki(c);
        gorevBekle(izleyici.yokla());
        // Needed above all after a, whose reply would otherwise break the following polls as well.
        servis.davranislariTemizle();
    }
};

}  // namespace

TEST(BaglantiIzleyici, YoklamaDizileri) {
    struct Durum {
        const char* dizi;
        BaglantiDurumu durum;
        std::optional<QString> neden;
        int bildirim;
    };
    const QString sunucu = QStringLiteral("Sunucuya ulaşılamıyor");
    const QString internet = QStringLiteral("İnternet yok");
    // A notification is due when the state or the reason changes. In sssa the third s opens the
    // outage and a changes the reason, which makes 2; sssss repeats the same reason and stays at
    // 1. A 429 neither counts nor interrupts a run: ssrrsrr holds three failures and is an outage,
    // and in sssbrrrb the two b still count as consecutive. In sssbsb the s between them resets
    // the successes, so the outage goes on.
    const Durum durumlar[] = {
        {"", BaglantiDurumu::cevrimici, std::nullopt, 0},
        {"ssbss", BaglantiDurumu::cevrimici, std::nullopt, 0},
        {"sss", BaglantiDurumu::kesinti, sunucu, 1},
        {"aaa", BaglantiDurumu::kesinti, internet, 1},
        {"jjj", BaglantiDurumu::kesinti, sunucu, 1},
        {"sssss", BaglantiDurumu::kesinti, sunucu, 1},
        {"sssa", BaglantiDurumu::kesinti, internet, 2},
        {"aasa", BaglantiDurumu::kesinti, internet, 2},
        {"sssbsb", BaglantiDurumu::kesinti, sunucu, 1},
        {"sssbb", BaglantiDurumu::cevrimici, std::nullopt, 2},
        {"rrrrrr", BaglantiDurumu::cevrimici, std::nullopt, 0},
        {"ssrrsrr", BaglantiDurumu::kesinti, sunucu, 1},
        {"sssbrrrb", BaglantiDurumu::cevrimici, std::nullopt, 2},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.dizi);
        IzleyiciOrtami o;
        for (const char* c = d.dizi; *c; ++c) o.yokla(*c);
        EXPECT_EQ(o.izleyici.durum(), d.durum);
        EXPECT_EQ(o.izleyici.nedenMetni(), d.neden);
        EXPECT_EQ(o.bildirim, d.bildirim);
    }
}

TEST(BaglantiIzleyici, SunucuSaatiSayimdanOnceVerilir) {
    IzleyiciOrtami o;
    const An saat = *isoOku(u"2024-06-01T10:00:00.250Z");
    o.servis.setSaat([saat] { return saat; });
    QList<std::pair<An, BaglantiDurumu>> gorulen;
    o.izleyici.setSunucuSaati([&](An an) { gorulen.append({an, o.izleyici.durum()}); });
    for (char c : QByteArray("sssbb")) o.yokla(c);
    // Only the two successful polls report a time; the three failed ones do not.
    ASSERT_EQ(gorulen.size(), 2);
    EXPECT_EQ(gorulen[0], std::pair(saat, BaglantiDurumu::kesinti));
    EXPECT_EQ(gorulen[1], std::pair(saat, BaglantiDurumu::kesinti));  // sayım bundan sonra
    EXPECT_EQ(o.izleyici.durum(), BaglantiDurumu::cevrimici);
}

TEST(BaglantiIzleyici, SunucuSaatiOkunamayanYanitDaBasaridir) {
    IzleyiciOrtami o;
    int saatler = 0;
    o.izleyici.setSunucuSaati([&](An) { ++saatler; });
    // Starting from an outage makes the final check meaningful: the state can only return to
    // cevrimici if the replies below counted as successes.
    for (char c : QByteArray("sss")) o.yokla(c);
    for (const SiraliJson& govde : {SiraliJson{{"ok", true}}, SiraliJson{{"server_time", "dün"}},
                                    SiraliJson{{"server_time", 5}}}) {
        o.servis.birKez(kPing, Yanit::json(govde));
        gorevBekle(o.izleyici.yokla());
    }
    EXPECT_EQ(saatler, 0);
    EXPECT_EQ(o.izleyici.durum(), BaglantiDurumu::cevrimici);
}

TEST(BaglantiIzleyici, AyniAndaTekYoklama) {
    IzleyiciOrtami o;
    o.servis.birKez(kPing, Yanit::json({{"ok", true}}).bekletilsin());
    auto ilk = baslat(o.izleyici.yokla());
    // The reply is held back, so the first poll is still open. The second call joins it instead of
    // sending a request, and both finish with the one reply.
    auto ikinci = baslat(o.izleyici.yokla());
    ASSERT_TRUE(SahteServis::bekle([&] { return o.servis.istekSayisi(kPing) == 1; }));
    EXPECT_TRUE(o.izleyici.yoklaniyor());
    o.servis.serbestBirak();
    ASSERT_TRUE(ilk->bekle());
    ASSERT_TRUE(ikinci->bekle());
    EXPECT_TRUE(ilk->deger && ikinci->deger);
    EXPECT_FALSE(o.izleyici.yoklaniyor());
    EXPECT_EQ(o.servis.istekSayisi(kPing), 1);
    gorevBekle(o.izleyici.yokla());  // biten yoklama unutulur
    EXPECT_EQ(o.servis.istekSayisi(kPing), 2);
}

TEST(BaglantiIzleyici, ZamanlayiciBesSaniyedeBirYoklar) {
    IzleyiciOrtami o;
    // The request count rises before the reply has been processed. The state may be read, and the
    // next tick fired, only once the poll has ended too.
    const auto yoklamaBitti = [&](int n) {
        return SahteServis::bekle(
            [&] { return o.servis.istekSayisi(kPing) == n && !o.izleyici.yoklaniyor(); });
    };
    o.izleyici.basla();
    o.izleyici.basla();  // yeniden başlatma ikinci zamanlayıcı kurmaz
    // 4999 ms and then 1 ms make exactly one interval, so the first poll comes after 5 s and not
    // at the start.
    o.zaman->ilerlet(4999ms);
    SahteServis::bekle([] { return false; }, 30ms);
    EXPECT_EQ(o.servis.istekSayisi(kPing), 0);
    o.zaman->ilerlet(1ms);
    ASSERT_TRUE(yoklamaBitti(1));

    // Kesintiye giden üç tik; zamanlayıcının yoklama hataları dışarı kaçmaz.
    o.servis.herZaman(kPing, Yanit::hata(503, "down", "Bakım."));
    // Each poll must finish before the clock moves on, since a tick during an open poll would not
    // send a request of its own.
    for (int n = 2; n <= 4; ++n) {
        o.zaman->ilerlet(5s);
        ASSERT_TRUE(yoklamaBitti(n));
    }
    EXPECT_EQ(o.izleyici.durum(), BaglantiDurumu::kesinti);

    o.izleyici.durdur();
    // Time for four more ticks, yet the count must stay at 4.
    o.zaman->ilerlet(20s);
    SahteServis::bekle([] { return false; }, 30ms);
    EXPECT_EQ(o.servis.istekSayisi(kPing), 4);
}

TEST(BaglantiIzleyici, KapatinincaDinleyicilerBirakilir) {
    IzleyiciOrtami o;
    o.izleyici.basla();
    o.izleyici.kapat();
    // After closing, polls made by hand still run and still change the state. Only the
    // notifications and the timer are gone, so the count stays at these three.
    for (char c : QByteArray("sss")) o.yokla(c);
    EXPECT_EQ(o.izleyici.durum(), BaglantiDurumu::kesinti);
    EXPECT_EQ(o.bildirim, 0);
    o.zaman->ilerlet(10s);
    SahteServis::bekle([] { return false; }, 30ms);
    EXPECT_EQ(o.servis.istekSayisi(kPing), 3);
}

TEST(BaglantiIzleyici, YoklamaBelirtecsizGider) {
    SahteServis servis;
    TemelUclar uclar(servis);
    // The client has a token to offer, so the absent header shows that the ping path leaves it
    // out.
    BaglantiIzleyici izleyici(ApiIstemcisi(
        ApiIstemcisi::tabanAdresi(servis.adres()), httpIstemcisiAc(),
        []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("d1"); }));
    gorevBekle(izleyici.yokla());
    ASSERT_EQ(servis.istekSayisi(kPing), 1);
    EXPECT_FALSE(servis.istekler(kPing)[0].baslik("authorization"));
}

TEST(BaglantiIzleyici, OncekininBildigindenSurer) {
    // Önceki izleyici: birinin dizisi; yenisi onun bildiğiyle başlar ve kendi dizisini sürdürür.
    struct Durum {
        const char* once;
        const char* sonra;
        BaglantiDurumu durum;
        int bildirim;  // yeni izleyicinin bildirimleri
    };
    // A run continues across the change of monitor: in ss|s the new one sees its first failure,
    // but it is the third overall. In sssbb|ss the successes ended the earlier run, so two
    // failures are not enough.
    const Durum durumlar[] = {
        {"sss", "", BaglantiDurumu::kesinti, 0},       {"sss", "b", BaglantiDurumu::kesinti, 0},
        {"sssb", "b", BaglantiDurumu::cevrimici, 1},  // başarı serisi taşınır
        {"ss", "s", BaglantiDurumu::kesinti, 1},      // başarısızlık serisi de
        {"sssbb", "ss", BaglantiDurumu::cevrimici, 0},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.once) + "|" + d.sonra);
        IzleyiciOrtami o;
        for (const char* c = d.once; *c; ++c) o.yokla(*c);
        const BaglantiBilgisi bilinen = o.izleyici.bilinen();
        BaglantiIzleyici yeni(ApiIstemcisi(ApiIstemcisi::tabanAdresi(o.servis.adres()),
                                           httpIstemcisiAc(), ApiIstemcisi::belirtecYok()),
                              o.zaman->zamanlayici(), bilinen);
        EXPECT_EQ(yeni.bilinen(), bilinen);
        // Counts the new monitor only; notifications of the earlier one go to o.bildirim. Taking
        // over a known outage is not a change, so sss with nothing after it gives 0.
        int bildirim = 0;
        QObject baglam;
        yeni.dinle(&baglam, [&] { ++bildirim; });
        for (const char* c = d.sonra; *c; ++c) {
            o.sonraki(*c);
            gorevBekle(yeni.yokla());
            o.servis.davranislariTemizle();
        }
        EXPECT_EQ(yeni.durum(), d.durum);
        EXPECT_EQ(yeni.nedenMetni().has_value(), d.durum == BaglantiDurumu::kesinti);
        EXPECT_EQ(bildirim, d.bildirim);
    }
}
