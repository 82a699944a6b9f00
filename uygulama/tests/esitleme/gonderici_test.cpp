// Gönderici: sahte hizmete gerçek HTTP üzerinden paketler, sonuçların saklanması, hizmetin
// bozuk yanıtları, erteleme, taşıma belirteci, dönemler, iptal, temizlik ve tek uçuş.
#include <gtest/gtest.h>

#include <QFile>
#include <atomic>

#include "ag/api_hatasi.h"
#include "baglanti_tutucu.h"
#include "esitleme/imza.h"
#include "esitleme_destegi.h"
#include "kosul_bekle.h"
#include "kripto.h"
#include "veri/veritabani.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// Özetin yalnız dolu alanları: "kabul=3 ret=1 kuyruk=2 silindi iptal eslesme cevrimdisi
// tekrar=30 hata=kod/durum".
QString ozetMetni(const GonderimOzeti& o) {
    // Fields are joined in a fixed order, so a test can compare the whole summary with one string,
    // and an unexpected field fails the comparison as surely as a missing one. A summary with
    // nothing to report gives an empty string.
    QStringList p;
    if (o.kabul) p << QStringLiteral("kabul=%1").arg(o.kabul);
    if (o.ret) p << QStringLiteral("ret=%1").arg(o.ret);
    if (o.yenidenKuyrukta) p << QStringLiteral("kuyruk=%1").arg(o.yenidenKuyrukta);
    if (o.silindi) p << QStringLiteral("silindi");
    if (o.iptalVeriKaldi) p << QStringLiteral("iptal");
    if (o.yenidenEslesmeGerekli) p << QStringLiteral("eslesme");
    if (o.cevrimdisi) p << QStringLiteral("cevrimdisi");
    // Presence is tested here, not the value: a wait of zero would still be printed as "tekrar=0",
    // while the zero counts above are left out.
    if (o.tekrarSaniye) p << QStringLiteral("tekrar=%1").arg(*o.tekrarSaniye);
    if (o.hata) p << QStringLiteral("hata=%1/%2").arg(o.hata->kod()).arg(o.hata->durum());
    return p.join(u' ');
}

// Runs one send to its end and flattens the summary. Tests that must act while the send is in
// flight start bosalt() through baslat() instead.
QString gonder(Gonderici& g) {
    return ozetMetni(*gorevBekle(g.bosalt()));
}

// Builds a result entry by hand for answers that bypass the endpoint's own decision. The number
// "X-1" is set for every status, rejected ones too.
SiraliJson sonucNesnesi(const QString& id, const char* durum) {
    return {{"client_uuid", utf8(id)}, {"status", durum}, {"final_number", "X-1"}};
}

// Fed straight to kimlikHatasiniIsle(), so the revocation path can be tested without a packet
// request having to fail first.
ApiHatasi iptalHatasi() {
    return ApiHatasi(QStringLiteral("device_revoked"), QStringLiteral("Cihaz iptal edildi."), 401);
}

}  // namespace

// 250 queued events must leave as packets of 100, 100 and 50, in device order, within a single
// bosalt() call.
TEST(Gonderici, PaketlerCihazSirasiylaYuzerYuzerGider) {
    EsitlemeOrtami o;
    const QStringList ids = o.olayEkle(250);
    auto g = o.gondericiKur();
    EXPECT_EQ(g->bekleyen(), 250);
    QList<Gonderici::Ilerleme> ilerlemeler;
    QObject baglam;
    g->dinle(&baglam, [&] {
        // Progress is recorded only when it differs from the last one seen, so repeated
        // notifications with the same progress do not disturb the expected list.
        if (g->ilerleme() && (ilerlemeler.isEmpty() || ilerlemeler.last() != *g->ilerleme()))
            ilerlemeler << *g->ilerleme();
    });

    EXPECT_EQ(gonder(*g), QStringLiteral("kabul=250"));

    const auto paketler = o.uclar.paketler();
    ASSERT_EQ(paketler.size(), 3);
    EXPECT_EQ(paketler[0].size(), 100);
    EXPECT_EQ(paketler[1].size(), 100);
    EXPECT_EQ(paketler[2].size(), 50);
    // Packets are listed by device sequence number, so the last entry of the third packet must be
    // the last event queued.
    EXPECT_EQ(paketler[2].last(), 250);
    // Each pair is events done and events in total. The total stays at 250 for the whole run, and
    // a first pair with zero done is reported before any packet is answered.
    EXPECT_EQ(ilerlemeler,
              (QList<Gonderici::Ilerleme>{{0, 250}, {100, 250}, {200, 250}, {250, 250}}));
    EXPECT_EQ(g->bekleyen(), 0);
    // The last pair reported was {250, 250}, yet once the send is over there is no progress at
    // all, not a full one.
    EXPECT_FALSE(g->ilerleme());
    EXPECT_FALSE(g->gonderiyor());
    EXPECT_EQ(o.durumSayisi(QStringLiteral("kabul")), 250);

    const auto istekler = o.servis.istekler(kPaketYolu);
    // The header is filled from bekleyen() through the callback given to the API client. The
    // second request shows 250 - 100 = 150, so the results of the first packet must be counted
    // before the next one is sent.
    EXPECT_EQ(istekler[0].baslik("x-lorbek-bekleyen"), QByteArray("250"));
    EXPECT_EQ(istekler[1].baslik("x-lorbek-bekleyen"), QByteArray("150"));
    EXPECT_EQ(istekler[0].belirtec(), QStringLiteral("cihaz-1"));
    EXPECT_EQ(istekler[0].json->at("company_id"), 7);
    // Zarflar kuyruktaki metnin aynısı.
    const auto ilkZarf =
        o.vt->db().ilkSatir(QStringLiteral("SELECT zarf FROM giden WHERE device_seq = 1"));
    EXPECT_EQ(qmetin(istekler[0].json->at("events")[0].dump()), *ilkZarf->metin(u"zarf"));
    // The first and last events travel in different packets, so numbers are checked for both ends
    // of the run.
    for (const QString& id : {ids.first(), ids.last()}) {
        EXPECT_EQ(o.sonuc(id)->metin(u"final_number"),
                  qmetin(o.uclar.olay(id)->sonuc["final_number"].get<std::string>()));
    }
    EXPECT_EQ(o.uclar.ihlaller(), QStringList());
}

TEST(Gonderici, SirketKimligiYoksaPaketteYerAlmaz) {
    // With false the environment writes no company_id to the database and sets no company on the
    // endpoints. The key must then be absent from the packet; a null value would still make
    // contains() true.
    EsitlemeOrtami o(false);
    o.olayEkle(1);
    auto g = o.gondericiKur();
    EXPECT_EQ(gonder(*g), QStringLiteral("kabul=1"));
    EXPECT_FALSE(o.servis.istekler(kPaketYolu)[0].json->contains("company_id"));
}

TEST(Gonderici, SonuclarOlayBasinaSaklanir) {
    EsitlemeOrtami o;
    const QStringList ids = o.olayEkle(4);
    // olayEkle() stores these events without a user, so the column is set by hand. The result row
    // must carry the same user over from the queued row.
    o.vt->db().calistir(QStringLiteral("UPDATE giden SET kullanici_id = 9 WHERE device_seq = 1"));
    o.uclar.setKararVerici([](const SiraliJson& olay) -> std::optional<EsitlemeUclari::Karar> {
        using K = EsitlemeUclari::Karar;
        // Event 1 takes the default branch, where an empty decision leaves the verdict to the
        // endpoint's normal handling. The other three cover rejection, acceptance with a warning,
        // and a repeat.
        switch (olay["device_seq"].get<int>()) {
            case 2:
                return K::reddet(QStringLiteral("stock"), QStringLiteral("Stok yetersiz."));
            case 3:
                return K{K::kabul, {}, {}, SiraliJson::array({"Fiyat değişti."})};
            case 4:
                return K{K::tekrar, {}, {}, SiraliJson::array()};
            default:
                return std::nullopt;
        }
    });
    auto g = o.gondericiKur();
    // Events 1, 3 and 4 make the three acceptances: a repeat counts as accepted, as the service
    // already has the event.
    EXPECT_EQ(gonder(*g), QStringLiteral("kabul=3 ret=1"));
    EXPECT_EQ(g->reddedilen(), 1);

    struct Beklenen {
        int olay;
        const char* durum;
        std::optional<QString> numara, uyarilar, kod, mesaj;
        std::optional<std::int64_t> sonucNo, kullanici;
    };
    // The first field indexes ids, so 0 is the event with sequence 1. An empty optional means the
    // column must be NULL. The rejected event uses up no number, so the next accepted one gets
    // F-000002 with result 2. The repeat came with an empty warning list, and that is stored as
    // NULL, not as "[]".
    const Beklenen beklenenler[] = {
        {0, "kabul", QStringLiteral("F-000001"), {}, {}, {}, 1, 9},
        {1, "ret", {}, {}, QStringLiteral("stock"), QStringLiteral("Stok yetersiz."), {}, {}},
        {2,
         "kabul",
         QStringLiteral("F-000002"),
         QStringLiteral("[\"Fiyat değişti.\"]"),
         {},
         {},
         2,
         {}},
        {3, "kabul", QStringLiteral("F-000003"), {}, {}, {}, 3, {}},
    };
    for (const auto& b : beklenenler) {
        SCOPED_TRACE(b.olay);
        const auto s = o.sonuc(ids[b.olay]);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->metin(u"durum"), QLatin1String(b.durum));
        EXPECT_EQ(s->metin(u"final_number"), b.numara);
        EXPECT_EQ(s->tamsayi(u"result_id"), b.sonucNo);
        EXPECT_EQ(s->metin(u"result_type"),
                  b.sonucNo ? std::optional<QString>(QStringLiteral("sale")) : std::nullopt);
        EXPECT_EQ(s->metin(u"uyarilar"), b.uyarilar);
        EXPECT_EQ(s->metin(u"kod"), b.kod);
        EXPECT_EQ(s->metin(u"mesaj"), b.mesaj);
        // Virtual time does not move during the test, so the processing time can be compared
        // exactly.
        EXPECT_EQ(s->metin(u"islenme"), isoMetni(o.zaman->simdi()));
        EXPECT_EQ(s->tamsayi(u"kullanici_id"), b.kullanici);
        // The verdict is kept in two tables, and the queue row must agree with the result row.
        EXPECT_EQ(o.vt->db()
                      .ilkSatir(QStringLiteral("SELECT durum FROM giden WHERE client_uuid = ?"),
                                {ids[b.olay]})
                      ->metin(u"durum"),
                  QLatin1String(b.durum));
    }
}

TEST(Gonderici, HizmetinYanitlariGonderimiBitirir) {
    struct Durum {
        const char* ad;
        std::function<void(EsitlemeOrtami&, const QStringList&)> kur;
        QString ozet;
        int kabul;
    };
    // Turns a fixed answer into a setup step. The answer is captured by copy because the step runs
    // later, inside the loop, after this call has returned.
    const auto herZaman = [](Yanit y) {
        return [y](EsitlemeOrtami& o, const QStringList&) { o.servis.herZaman(kPaketYolu, y); };
    };
    // A null duration leaves the Retry-After header out, which is a different case from a header
    // that cannot be read as seconds.
    const auto hata429 = [&](const char* sure) {
        Yanit y = Yanit::hata(429, QStringLiteral("rate_limited"), QStringLiteral("Yavaş."));
        if (sure) y.baslik("Retry-After", sure);
        return herZaman(y);
    };
    // Each row pairs one kind of answer with the summary it must end in. A complete body that does
    // not parse is invalid_response, while a body cut short or a dropped connection counts as
    // offline. Retry-After is clamped: 7200 becomes 3600 and 0 becomes 1. A missing header or one
    // holding a date falls back to 30 seconds.
    const Durum durumlar[] = {
        {"başka paketin, bilinmeyen ve yinelenen sonuçlar yok sayılır",
         [](EsitlemeOrtami& o, const QStringList& ids) {
             // Of these six entries only the fifth counts: an unknown id, a non-object, a non-text
             // id and an unknown status are skipped, and the later "rejected" for the same event
             // does not override the first verdict.
             SiraliJson r = SiraliJson::array();
             r.push_back(sonucNesnesi(uuid7(), "accepted"));
             r.push_back(5);
             r.push_back({{"client_uuid", 3}, {"status", "accepted"}});
             r.push_back(sonucNesnesi(ids[1], "kayboldu"));
             r.push_back(sonucNesnesi(ids[0], "accepted"));
             r.push_back(sonucNesnesi(ids[0], "rejected"));
             // The crafted answer is given once and settles one event. The same send then goes on
             // with the other two through the normal endpoint, 1 + 2 = 3. A packet that settles
             // nothing would end the send with an error instead.
             o.servis.birKez(kPaketYolu, Yanit::json({{"results", r}}));
         },
         QStringLiteral("kabul=3"), 3},
        {"sonuçsuz yanıt", herZaman(Yanit::json({{"ok", true}})),
         QStringLiteral("hata=invalid_response/200"), 0},
        {"boş sonuç listesi", herZaman(Yanit::json({{"results", SiraliJson::array()}})),
         QStringLiteral("hata=invalid_response/200"), 0},
        {"bozuk JSON", herZaman(Yanit::ham(200, "{\"results\": [")),
         QStringLiteral("hata=invalid_response/200"), 0},
        {"kesik gövde", herZaman(Yanit::json({{"results", SiraliJson::array()}}).kesilsin(4)),
         QStringLiteral("cevrimdisi"), 0},
        {"bağlantı kopar", herZaman(Yanit::baglantiKapat()), QStringLiteral("cevrimdisi"), 0},
        {"500 HTML", herZaman(Yanit::ham(500, "<html>hata</html>", "text/html")),
         QStringLiteral("hata=server_error/500"), 0},
        {"409", herZaman(Yanit::hata(409, QStringLiteral("conflict"), QStringLiteral("Çakışma."))),
         QStringLiteral("hata=conflict/409"), 0},
        {"403 başka kod",
         herZaman(Yanit::hata(403, QStringLiteral("forbidden"), QStringLiteral("Yasak."))),
         QStringLiteral("hata=forbidden/403"), 0},
        {"401 başka kod",
         herZaman(Yanit::hata(401, QStringLiteral("unauthenticated"), QStringLiteral("Kimlik."))),
         QStringLiteral("eslesme"), 0},
        {"429, 7200 sn", hata429("7200"), QStringLiteral("tekrar=3600"), 0},
        {"429, 0 sn", hata429("0"), QStringLiteral("tekrar=1"), 0},
        {"429 başlıksız", hata429(nullptr), QStringLiteral("tekrar=30"), 0},
        {"429 tarihli", hata429("Wed, 21 Oct 2015 07:28:00 GMT"), QStringLiteral("tekrar=30"), 0},
        {"503, 12 sn",
         herZaman(Yanit::hata(503, QStringLiteral("down"), QStringLiteral("Bakım."))
                      .baslik("Retry-After", "12")),
         QStringLiteral("tekrar=12"), 0},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EsitlemeOrtami o;
        o.uclar.setArdisikSira(false);  // yanıtı bozulan paketi hizmet kaydetmedi
        const QStringList ids = o.olayEkle(3);
        auto g = o.gondericiKur();
        d.kur(o, ids);
        EXPECT_EQ(gonder(*g), d.ozet);
        EXPECT_EQ(o.durumSayisi(QStringLiteral("kabul")), d.kabul);
        // Whatever was not confirmed must still be waiting, whichever way the answer failed.
        EXPECT_EQ(g->bekleyen(), 3 - d.kabul);
        EXPECT_FALSE(g->gonderiyor());
        if (d.ozet.startsWith(u"tekrar=")) {
            // The prefix "tekrar=" is seven characters long, so "tekrar=3600" yields 3600. The
            // retry moment must be that many seconds after the current virtual time.
            const qint64 sn = d.ozet.mid(7).toLongLong();
            EXPECT_EQ(g->tekrarZamani(), o.zaman->simdi() + std::chrono::seconds{sn});
        }
        EXPECT_EQ(o.uclar.ihlaller(), QStringList());
    }
}

TEST(Gonderici, SonuclanmayanPaketinIletisi) {
    EsitlemeOrtami o;
    o.olayEkle(1);
    // The answer is a well-formed 200 whose list is empty, and it carries no message, so the text
    // checked below has to come from the client side.
    o.servis.herZaman(kPaketYolu, Yanit::json({{"results", SiraliJson::array()}}));
    auto g = o.gondericiKur();
    const auto ozet = gorevBekle(g->bosalt());
    ASSERT_TRUE(ozet->hata);
    EXPECT_EQ(ozet->hata->mesaj(), QStringLiteral("Sunucu paketteki olaylara sonuç vermedi."));
}

TEST(Gonderici, AskidaKalanYaDaDamlayanYanitSureSinirindaBiter) {
    // One answer is held back entirely, the other trickles in. Both must end at the same limit:
    // bytes that keep arriving must not extend it.
    for (const Yanit& y : {Yanit::json({{"results", SiraliJson::array()}}).bekletilsin(),
                           Yanit::json({{"results", SiraliJson::array()}}).damlatilsin(200ms)}) {
        EsitlemeOrtami o;
        o.olayEkle(2);
        auto g = o.gondericiKur();
        o.servis.herZaman(kPaketYolu, y);
        auto a = baslat(g->bosalt());
        // Virtual time may move only once the request is out. A limit that began counting after
        // the jump would not expire.
        ASSERT_TRUE(SahteServis::bekle([&] { return o.servis.istekSayisi(kPaketYolu) == 1; }));
        EXPECT_TRUE(g->gonderiyor());
        // While the first packet is in flight, progress already shows the total with nothing done.
        EXPECT_EQ(g->ilerleme(), Gonderici::Ilerleme(0, 2));
        o.zaman->ilerlet(ApiIstemcisi::kIstekSuresi);
        ASSERT_TRUE(a->bekle());
        EXPECT_EQ(ozetMetni(**a->deger), QStringLiteral("cevrimdisi"));
        EXPECT_EQ(g->bekleyen(), 2);
        EXPECT_FALSE(g->ilerleme());
    }
}

TEST(Gonderici, ErtelenenOlaylarOtuzSaniyeSonraYenidenGider) {
    EsitlemeOrtami o;
    const QStringList ids = o.olayEkle(3);
    int erteleme = 0;
    o.uclar.setKararVerici([&](const SiraliJson& olay) -> std::optional<EsitlemeUclari::Karar> {
        // The sequence number is tested first, so the counter moves only for event 2, and only its
        // first attempt is deferred.
        if (olay["device_seq"] == 2 && erteleme++ == 0) return EsitlemeUclari::Karar::erteleme();
        return std::nullopt;
    });
    auto g = o.gondericiKur();
    // Event 3 is not accepted either: after a deferral the later events of the packet wait too,
    // which keeps the device order. Hence one acceptance and two still waiting.
    EXPECT_EQ(gonder(*g), QStringLiteral("kabul=1 tekrar=30"));
    EXPECT_EQ(g->bekleyen(), 2);
    // A deferral is not a verdict, so no result row may be written for it.
    EXPECT_FALSE(o.sonuc(ids[1]));

    o.zaman->ilerlet(10500ms);
    // 30 - 10.5 leaves 19.5 seconds, reported rounded up as 20. The call returns without a
    // request, so the request count stays at one.
    EXPECT_EQ(gonder(*g), QStringLiteral("tekrar=20"));
    EXPECT_EQ(o.servis.istekSayisi(kPaketYolu), 1);

    // 10.5 + 19.5 is exactly 30 seconds: the retry moment itself already counts as due.
    o.zaman->ilerlet(19500ms);
    EXPECT_EQ(gonder(*g), QStringLiteral("kabul=2"));
    EXPECT_EQ(g->bekleyen(), 0);
    EXPECT_FALSE(g->tekrarZamani());
    EXPECT_EQ(o.uclar.ihlaller(), QStringList());
}

// A 403 asking for a new transport token leads to one renewal per send, after which the same
// packet is tried again. The rows cover a successful renewal, a second 403, failures of the
// renewal itself, and a shared device with nobody signed in.
TEST(Gonderici, TasimaBelirteciBirKezYenilenir) {
    struct Durum {
        const char* ad;
        std::function<void(EsitlemeOrtami&)> kur;
        QString ozet;
        int yenileme;  // yenileme isteği sayısı
    };
    const auto dondur = [](EsitlemeOrtami& o) {
        o.uclar.belirteciDondur(QStringLiteral("cihaz-1"));
    };
    const Durum durumlar[] = {
        {"yenilenir, aynı paket yeni belirteçle gider", dondur, QStringLiteral("kabul=3"), 1},
        {"device_owner_missing de yeniler",
         [](EsitlemeOrtami& o) {
             o.servis.birKez(kPaketYolu, Yanit::hata(403, QStringLiteral("device_owner_missing"),
                                                     QStringLiteral("Sahip yok.")));
         },
         QStringLiteral("kabul=3"), 1},
        {"aynı turda ikinci 403",
         [](EsitlemeOrtami& o) {
             // The refusal continues after the renewal. The second 403 must end the send with its
             // own error rather than start another renewal, or the send would loop.
             o.servis.herZaman(kPaketYolu, Yanit::hata(403, QStringLiteral("transport_rotated"),
                                                       QStringLiteral("Yenile.")));
         },
         QStringLiteral("hata=transport_rotated/403"), 1},
        {"yanıtta belirteç yok",
         [&](EsitlemeOrtami& o) {
             dondur(o);
             o.servis.herZaman(kYenilemeYolu, Yanit::json({{"token", ""}}));
         },
         QStringLiteral("hata=invalid_response/200"), 1},
        {"yenileme 500",
         [&](EsitlemeOrtami& o) {
             dondur(o);
             o.servis.herZaman(kYenilemeYolu,
                               Yanit::hata(500, QStringLiteral("oops"), QStringLiteral("Hata.")));
         },
         QStringLiteral("hata=oops/500"), 1},
        {"yenilemede bağlantı kopar",
         [&](EsitlemeOrtami& o) {
             dondur(o);
             o.servis.herZaman(kYenilemeYolu, Yanit::baglantiKapat());
         },
         QStringLiteral("cevrimdisi"), -1},
        {"paylaşımlı cihazda oturum yok: 403'ün kendisi",
         [&](EsitlemeOrtami& o) {
             dondur(o);
             // The callback exists but yields no token. No renewal is attempted, and the original
             // 403 is what the summary reports.
             o.kullanici = [] { return std::optional<QString>(); };
         },
         QStringLiteral("hata=transport_rotated/403"), 0},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EsitlemeOrtami o;
        o.olayEkle(3);
        // The setup must run before gondericiKur(): the API client takes its copy of the user
        // token callback when it is built, so setting it later would have no effect.
        d.kur(o);
        auto g = o.gondericiKur();
        EXPECT_EQ(gonder(*g), d.ozet);
        // A negative number means the renewal count is not checked for that row.
        if (d.yenileme >= 0) {
            EXPECT_EQ(o.servis.istekSayisi(kYenilemeYolu), d.yenileme);
        }
        // A token issued by the endpoint must be in the store even if the send failed afterwards,
        // as with the second 403. If none was issued, the old token must still be there.
        const QStringList yeni = o.uclar.yenilenenBelirtecler();
        EXPECT_EQ(bekle(o.depo.belirtec()),
                  yeni.isEmpty() ? QStringLiteral("cihaz-1") : yeni.first());
        if (d.ozet == u"kabul=3") {
            const auto istekler = o.servis.istekler(kPaketYolu);
            EXPECT_EQ(istekler.last().belirtec(), yeni.first());
        }
        EXPECT_EQ(o.uclar.ihlaller(), QStringList());
    }
}

// A changed server epoch puts recently accepted events back in the queue. The window is ten
// minutes: at the change the first pair is 800 seconds old and stays accepted, the second pair is
// 100 seconds old and goes again.
TEST(Gonderici, SunucuDonemiDegisinceSonOnDakikaYenidenGider) {
    EsitlemeOrtami o;
    o.servis.setSunucuDonemi(QStringLiteral("s1"));
    auto g = o.gondericiKur();
    const QStringList eski = o.olayEkle(2);
    EXPECT_EQ(gonder(*g), QStringLiteral("kabul=2"));
    EXPECT_EQ(o.vt->meta(QStringLiteral("sunucu_donemi")), QStringLiteral("s1"));

    o.zaman->ilerlet(700s);
    const QStringList yakin = o.olayEkle(2);
    EXPECT_EQ(gonder(*g), QStringLiteral("kabul=2"));

    o.zaman->ilerlet(100s);
    o.servis.setSunucuDonemi(QStringLiteral("s2"));
    o.olayEkle(1);
    // Yeni olay kabul, yakın ikisi yeniden gidip tekrar olarak kabul.
    EXPECT_EQ(gonder(*g), QStringLiteral("kabul=3 kuyruk=2"));
    EXPECT_EQ(o.vt->meta(QStringLiteral("sunucu_donemi")), QStringLiteral("s2"));
    // The repeat counter on the service side shows which events really travelled twice, which the
    // local totals alone would not.
    EXPECT_EQ(o.uclar.olay(yakin[0])->tekrar, 1);
    EXPECT_EQ(o.uclar.olay(eski[0])->tekrar, 0);
    EXPECT_EQ(o.durumSayisi(QStringLiteral("kabul")), 5);
    EXPECT_EQ(o.uclar.ihlaller(), QStringList());
}

TEST(Gonderici, VeriDonemiDegisinceOtuzGunYenidenGider_HedefBitinceKalici) {
    EsitlemeOrtami o;
    o.servis.setVeriDonemi(QStringLiteral("v1"));
    auto g = o.gondericiKur();
    o.olayEkle(2);
    EXPECT_EQ(gonder(*g), QStringLiteral("kabul=2"));
    EXPECT_EQ(o.vt->meta(QStringLiteral("veri_donemi")), QStringLiteral("v1"));
    EXPECT_FALSE(o.vt->meta(QStringLiteral("veri_donemi_hedef")));

    // 29 days keeps the first two events just inside the thirty-day window of a data epoch change.
    o.zaman->ilerlet(std::chrono::hours{24 * 29});
    o.servis.setVeriDonemi(QStringLiteral("v2"));
    o.olayEkle(1);
    // Yeniden gönderim yarıda kalır: hedef bekler, dönem değişmez.
    auto n = std::make_shared<std::atomic<int>>(0);
    // The first request gets normal handling and reveals the new epoch; the following ones lose
    // the connection. The counter is atomic because behaviours run on the HTTP threads.
    o.servis.davranis(kPaketYolu, [n](const Istek&) -> std::optional<Yanit> {
        if ((*n)++ == 0) return std::nullopt;
        return Yanit::baglantiKapat();
    });
    EXPECT_EQ(gonder(*g), QStringLiteral("kabul=1 kuyruk=2 cevrimdisi"));
    // The old epoch stays in force while the resend is unfinished, and the new one is held
    // separately as a target. If v2 were recorded now, an interruption would hide that two events
    // still have to go.
    EXPECT_EQ(o.vt->meta(QStringLiteral("veri_donemi")), QStringLiteral("v1"));
    EXPECT_EQ(o.vt->meta(QStringLiteral("veri_donemi_hedef")), QStringLiteral("v2"));

    o.servis.davranislariTemizle();
    // The next send finishes the two requeued events. Only then does the target become the current
    // epoch and its own entry disappear.
    EXPECT_EQ(gonder(*g), QStringLiteral("kabul=2"));
    EXPECT_EQ(o.vt->meta(QStringLiteral("veri_donemi")), QStringLiteral("v2"));
    EXPECT_FALSE(o.vt->meta(QStringLiteral("veri_donemi_hedef")));
}

// Local data of a revoked device may be deleted only if nothing unsent remains: no waiting event,
// no unsent attachment, and nothing waiting in other companies. In the other rows the data stays
// and the revoked mark is set.
TEST(Gonderici, IptalEdilenCihazVeriKalmadiysaSilinir) {
    struct Durum {
        const char* ad;
        int bekleyen;  // kimlik hatası geldiğinde kuyrukta bekleyen
        int ek;        // gönderilmemiş ek
        qint64 diger;  // öteki şirketlerde bekleyen
        bool silinir;
    };
    const Durum durumlar[] = {
        {"hiçbir şey kalmadı", 0, 0, 0, true},
        {"bekleyen olay bir kez daha denenir", 1, 0, 0, false},
        {"gönderilmemiş ek", 0, 1, 0, false},
        {"öteki şirkette bekleyen", 0, 0, 3, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EsitlemeOrtami o;
        bekle(o.depo.yaz(QStringLiteral("cihaz"), QStringLiteral("{}")));
        // A second prefix on the same platform store stands for another account. Its key must
        // survive whatever happens to this one.
        bekle(o.depo.altDepo(QStringLiteral("h2:"))
                  .yaz(QStringLiteral("belirtec"), QStringLiteral("b")));
        auto g = o.gondericiKur();
        o.olayEkle(2);
        EXPECT_EQ(gonder(*g), QStringLiteral("kabul=2"));  // kabul edilenler silinmeye engel değil
        o.olayEkle(d.bekleyen);
        // The events were written straight to the database, so the sender is told to refresh its
        // counters.
        g->sayaclariYenile();
        for (int i = 0; i < d.ek; ++i) {
            // The row alone marks an attachment as unsent. The file it points to was not created,
            // and the data must be kept all the same.
            o.vt->db().calistir(QStringLiteral("INSERT INTO ek(client_uuid, yol) VALUES (?, ?)"),
                                {uuid7(), o.klasor.filePath(QStringLiteral("yok.jpg.enc"))});
        }
        g->setDigerBekleyen([d]() -> QCoro::Task<qint64> { co_return d.diger; });
        o.uclar.cihaziIptalEt(QStringLiteral("cihaz-1"));
        int bildirim = 0;
        QObject baglam;
        g->dinle(&baglam, [&] { ++bildirim; });

        gorevBekle(g->kimlikHatasiniIsle(iptalHatasi()));

        EXPECT_EQ(g->silindi(), d.silinir);
        EXPECT_EQ(g->iptalEdildi(), !d.silinir);
        EXPECT_EQ(QFile::exists(o.vtYolu), !d.silinir);
        EXPECT_EQ(o.platform->veri.contains(QStringLiteral("h1:belirtec")), !d.silinir);
        EXPECT_TRUE(o.platform->veri.contains(QStringLiteral("h2:belirtec")));
        EXPECT_GE(bildirim, 1);
        // One request comes from the first send. A second is made only when an event was waiting,
        // as one last attempt before the decision.
        EXPECT_EQ(o.servis.istekSayisi(kPaketYolu), 1 + (d.bekleyen ? 1 : 0));
        if (d.silinir) {
            EXPECT_EQ(g->bekleyen(), 0);
            // A sender whose data is gone does nothing when asked to send: an empty summary and no
            // further request.
            EXPECT_EQ(gonder(*g), QString());
            EXPECT_EQ(o.servis.istekSayisi(kPaketYolu), 1);
        }
    }
}

TEST(Gonderici, IptalKarariBeklenirkenBaskaYerdeSilinirseAnahtarlarKalir) {
    EsitlemeOrtami o;
    auto g = o.gondericiKur();
    // The callback is stored in the sender, so a strong pointer here would make the sender own
    // itself and never be freed.
    std::weak_ptr<Gonderici> zayif = g;
    // The deletion elsewhere happens while the revocation decision is waiting for this count. The
    // answer 0 would then allow deletion, so the state has to be looked at again after the wait.
    g->setDigerBekleyen([zayif]() -> QCoro::Task<qint64> {
        if (auto s = zayif.lock()) {
            auto silme = s->baskaYerdeSilindi();
            co_await silme;
        }
        co_return 0;
    });
    gorevBekle(g->kimlikHatasiniIsle(iptalHatasi()));
    EXPECT_TRUE(g->silindi());
    EXPECT_FALSE(QFile::exists(o.vtYolu));
    // Deleting on its own decision also removes the keys, as the first row of the previous test
    // shows. Here the other side made the decision, so the token must remain.
    EXPECT_TRUE(o.platform->veri.contains(QStringLiteral("h1:belirtec")));
}

TEST(Gonderici, GonderirkenIptalVeriyiKorur) {
    EsitlemeOrtami o;
    o.olayEkle(2);
    o.uclar.cihaziIptalEt(QStringLiteral("cihaz-1"));
    auto g = o.gondericiKur();
    // The revocation is met during a normal send this time. The two events cannot be delivered but
    // are still unsent, so the database stays.
    EXPECT_EQ(gonder(*g), QStringLiteral("iptal"));
    EXPECT_TRUE(g->iptalEdildi());
    EXPECT_TRUE(QFile::exists(o.vtYolu));
    EXPECT_EQ(g->bekleyen(), 2);
    // Her gönderim işareti önce temizler; iptal yinelenince yeniden konur.
    EXPECT_EQ(gonder(*g), QStringLiteral("iptal"));
    g->eslesmeYenilendi();
    EXPECT_FALSE(g->iptalEdildi());
}

TEST(Gonderici, KimlikHatasiYenidenEslesmeIster) {
    EsitlemeOrtami o;
    o.olayEkle(1);
    auto g = o.gondericiKur();
    gorevBekle(g->kimlikHatasiniIsle(
        ApiHatasi(QStringLiteral("forbidden"), QStringLiteral("Yasak."), 403)));
    // A 403 with a general code says nothing about the pairing, so it must not set the mark. The
    // 401 below does, with exactly one notification.
    EXPECT_FALSE(g->yenidenEslesmeGerekli());

    int bildirim = 0;
    QObject baglam;
    g->dinle(&baglam, [&] { ++bildirim; });
    gorevBekle(g->kimlikHatasiniIsle(
        ApiHatasi(QStringLiteral("unauthenticated"), QStringLiteral("Kimlik."), 401)));
    EXPECT_TRUE(g->yenidenEslesmeGerekli());
    EXPECT_EQ(bildirim, 1);
    // While the mark is set, the send returns at once without a request. eslesmeYenilendi() lifts
    // it, and the queued event then goes as usual.
    EXPECT_EQ(gonder(*g), QStringLiteral("eslesme"));
    EXPECT_EQ(o.servis.istekSayisi(kPaketYolu), 0);

    g->eslesmeYenilendi();
    EXPECT_EQ(gonder(*g), QStringLiteral("kabul=1"));
}

TEST(Gonderici, KabulEdilenlerOtuzGunSonraSunucuSaatiyleTemizlenir) {
    EsitlemeOrtami o;
    o.uclar.setKararVerici([](const SiraliJson& olay) -> std::optional<EsitlemeUclari::Karar> {
        if (olay["device_seq"] == 2)
            return EsitlemeUclari::Karar::reddet(QStringLiteral("x"), QStringLiteral("Olmaz."));
        return std::nullopt;
    });
    auto g = o.gondericiKur();
    const QStringList eski = o.olayEkle(3);  // 1 kabul, 2 ret, 3 kabul (okunamayan zamanlı)
    EXPECT_EQ(gonder(*g), QStringLiteral("kabul=2 ret=1"));
    // An unreadable processing time gives no age. Such a row must be kept rather than taken for an
    // old one.
    o.vt->db().calistir(QStringLiteral("UPDATE sonuc SET islenme = 'dün' WHERE client_uuid = ?"),
                        {eski[2]});
    o.zaman->ilerlet(std::chrono::hours{24 * 2});
    const QStringList yeni = o.olayEkle(1);
    EXPECT_EQ(gonder(*g), QStringLiteral("kabul=1"));

    // Sunucu saati yokken hiçbir şey silinmez.
    o.zaman->ilerlet(std::chrono::hours{24 * 29});
    // Nothing is left to send, but the send still reaches its cleanup step. All four rows stay, as
    // no server time is known yet.
    EXPECT_EQ(gonder(*g), QString());
    EXPECT_EQ(o.say(QStringLiteral("SELECT count(*) FROM giden")), 4);

    // Hizmetin saati cihazınkiyle aynı: 31 gün önce kabul edilen gider, 29 gün önceki kalır.
    o.vt->sunucuSaatiniIsle(o.zaman->simdi());
    EXPECT_EQ(gonder(*g), QString());
    EXPECT_FALSE(o.sonuc(eski[0]));
    EXPECT_EQ(o.say(QStringLiteral("SELECT count(*) FROM giden WHERE client_uuid = ?"), {eski[0]}),
              0);
    // What remains is the rejected event, the one with the unreadable time, and the one accepted
    // 29 days ago. Rejection is kept although it is as old as the deleted row.
    for (const QString& kalan : {eski[1], eski[2], yeni[0]}) {
        EXPECT_EQ(
            o.say(QStringLiteral("SELECT count(*) FROM giden WHERE client_uuid = ?"), {kalan}), 1);
    }
}

// İşlenme anı cihazın, sınır hizmetin saatiyle: karşılaştırma bir saatte (sınır farkla cihazın
// saatine çevrilir). Saati hizmetten 40 gün geri bir cihazda bugün kabul edilen satış kalır;
// 40 gün ileri bir cihazda 31 günlük kabul yine silinir (saatler aynıyken: yukarıdaki test).
TEST(Gonderici, TemizlikIkiSaatiKaristirmaz) {
    const struct {
        const char* ad;
        std::chrono::hours hizmetFarki;  // hizmetin saati eksi cihazınki
    } durumlar[] = {
        {"cihaz 40 gün geri", std::chrono::hours{24 * 40}},
        {"cihaz 40 gün ileri", -std::chrono::hours{24 * 40}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EsitlemeOrtami o;
        auto g = o.gondericiKur();
        const QString eski = o.olayEkle(1).first();
        EXPECT_EQ(gonder(*g), QStringLiteral("kabul=1"));
        o.zaman->ilerlet(std::chrono::hours{24 * 31});
        const QString bugun = o.olayEkle(1).first();
        // With a service 40 days ahead, its clock reads day 71 and its thirty-day limit is day 41.
        // Moved to the device clock that is 41 - 40 = day 1, so the event of day 0 goes and that
        // of day 31 stays. Compared directly with 41, today's event would go too. With the service
        // 40 days behind, -39 + 40 gives day 1 again.
        o.vt->sunucuSaatiniIsle(o.zaman->simdi() + d.hizmetFarki);
        EXPECT_EQ(gonder(*g), QStringLiteral("kabul=1"));
        EXPECT_FALSE(o.sonuc(eski));
        EXPECT_TRUE(o.sonuc(bugun));
        EXPECT_EQ(o.durumSayisi(QStringLiteral("kabul")), 1);
    }
}

// Bir iş parçacığı bağlantıyı tutarken (anlık görüntü sayfası) gönderim başlar ve paketin yanıtı
// gelir: veritabanı adımları havuzda bekler, GUI iş parçacığı bağlantıyı hiç beklemez.
TEST(Gonderici, GonderimGuiyiBaglantidaBekletmez) {
    EsitlemeOrtami o;
    o.olayEkle(3);
    auto g = o.gondericiKur();
    o.vt->sunucuSaatiniIsle(o.zaman->simdi());  // tur sonundaki temizlik de okusun
    o.servis.davranis(
        kPaketYolu,
        [&](const Istek& i) -> std::optional<Yanit> { return o.uclar.paketIsle(i).bekletilsin(); },
        1);
    // The setup above used the database on this thread too. Resetting here makes the final count
    // cover only the send.
    guiKilitBeklemesiniSifirla();
    BaglantiTutucu tutucu(o.vt->db());

    // The pool must be idle before the connection is taken. Otherwise a leftover task could
    // satisfy the next wait in place of the send's own read.
    ASSERT_TRUE(kosulBekle(BaglantiTutucu::havuzBos));
    tutucu.tut();
    auto gonderim = baslat(g->bosalt());
    ASSERT_TRUE(kosulBekle(BaglantiTutucu::havuzdaBekleyenVar));  // paketin okunması
    tutucu.birak();

    ASSERT_TRUE(SahteServis::bekle([&] { return o.servis.istekSayisi(kPaketYolu) == 1; }));
    ASSERT_TRUE(kosulBekle(BaglantiTutucu::havuzBos));
    tutucu.tut();
    // The answer is released while the connection is held, so storing the results has to queue up
    // in the pool.
    o.servis.serbestBirak();
    ASSERT_TRUE(kosulBekle(BaglantiTutucu::havuzdaBekleyenVar));  // sonuçların yazımı
    tutucu.birak();

    ASSERT_TRUE(gonderim->bekle());
    ASSERT_TRUE(gonderim->deger);
    EXPECT_EQ(ozetMetni(**gonderim->deger), QStringLiteral("kabul=3"));
    EXPECT_EQ(g->bekleyen(), 0);
    EXPECT_EQ(o.durumSayisi(QStringLiteral("kabul")), 3);
    EXPECT_EQ(guiKilitBeklemesi().sayi, 0);
}

TEST(Gonderici, AyniAndaTekGonderim) {
    EsitlemeOrtami o;
    o.olayEkle(2);
    auto g = o.gondericiKur();
    o.servis.davranis(
        kPaketYolu,
        [&](const Istek& i) -> std::optional<Yanit> { return o.uclar.paketIsle(i).bekletilsin(); },
        1);
    auto ilk = baslat(g->bosalt());
    ASSERT_TRUE(SahteServis::bekle([&] { return o.servis.istekSayisi(kPaketYolu) == 1; }));
    auto ikinci = baslat(g->bosalt());
    // The second call joins the send in flight instead of failing or returning early, and both
    // finish with the same summary after a single request.
    EXPECT_FALSE(ikinci->bitti);
    o.servis.serbestBirak();
    ASSERT_TRUE(ilk->bekle());
    ASSERT_TRUE(ikinci->bekle());
    ASSERT_TRUE(ilk->deger && ikinci->deger);
    EXPECT_EQ(ilk->deger->get(), ikinci->deger->get());  // aynı özet nesnesi
    EXPECT_EQ(ozetMetni(**ilk->deger), QStringLiteral("kabul=2"));
    EXPECT_EQ(o.servis.istekSayisi(kPaketYolu), 1);
    EXPECT_FALSE(g->gonderiyor());
    // The first task still holds its summary, so its address cannot be reused and comparing
    // pointers is a sound way to tell a new send from the old one.
    EXPECT_NE(gorevBekle(g->bosalt()).get(), ilk->deger->get());  // biten gönderim unutulur
}

// Database failures come out of bosalt() as an exception, not as a summary field. After it no
// event may be lost, and the sender must be idle again.
TEST(Gonderici, VeritabaniHatasiGonderimiBitirir_SatirlarBekler) {
    struct Durum {
        const char* ad;
        const char* sql;
        int paket;  // giden paket isteği
    };
    const Durum durumlar[] = {
        {"sonuç yazılamaz", "DROP TABLE sonuc", 1},
        // Bozuk zarf atlanmaz: olay kaybolmasın, gönderim hiçbir şey göndermeden durur.
        {"okunamayan zarf", "UPDATE giden SET zarf = '{bozuk' WHERE device_seq = 2", 0},
        // Zarf metni pakete olduğu gibi eklenir: arkasında artık kalan metin de bozuktur.
        {"artıklı zarf", "UPDATE giden SET zarf = zarf || ' {}' WHERE device_seq = 2", 0},
        {"boş zarf", "UPDATE giden SET zarf = '' WHERE device_seq = 1", 0},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EsitlemeOrtami o;
        o.olayEkle(2);
        auto g = o.gondericiKur();
        o.vt->db().calistir(QString::fromUtf8(d.sql));
        EXPECT_TRUE(hataYakala<Hata>(g->bosalt()));
        EXPECT_EQ(o.servis.istekSayisi(kPaketYolu), d.paket);
        // Both rows must still be waiting. In the first case the service had answered, so marking
        // the queue and writing the results must succeed or fail together. In the others one bad
        // envelope also holds back its sound neighbour.
        EXPECT_EQ(o.durumSayisi(QStringLiteral("bekliyor")), 2);
        EXPECT_FALSE(g->gonderiyor());
        EXPECT_FALSE(g->ilerleme());
    }
}

// Hesabın verisi başka bir şirketin göndericisi üzerinden silindi. Gönderilmemiş bir şey
// kalmadıysa veritabanı silinir (ya da o kararın işi onu zaten kapattıysa yalnız işaretlenir);
// kaldıysa (karardan sonra yazılmış) hiçbir şey silinmez, iptal işareti konur.
TEST(Gonderici, BaskaYerdeSilinince) {
    const struct {
        const char* ad;
        int bekleyen;
        bool kapali;  // öbür şirketin kararı bu veritabanını da kapattı
        bool silinir;
    } durumlar[] = {
        {"bekleyen yok", 0, false, true},
        {"karar zaten kapattı", 0, true, true},
        {"karardan sonra yazılmış kayıt", 2, false, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EsitlemeOrtami o;
        o.olayEkle(d.bekleyen);
        auto g = o.gondericiKur();
        // The database is deleted beneath the sender before it is told. baskaYerdeSilindi() must
        // cope with that and just mark itself as deleted.
        if (d.kapali) gorevBekle(o.vt->bekleyenYoksaSil());
        int bildirim = 0;
        QObject baglam;
        g->dinle(&baglam, [&] { ++bildirim; });
        gorevBekle(g->baskaYerdeSilindi());
        EXPECT_EQ(bildirim, 1);
        EXPECT_EQ(g->silindi(), d.silinir);
        EXPECT_EQ(g->iptalEdildi(), !d.silinir);
        EXPECT_EQ(QFile::exists(o.vtYolu), !d.silinir);
        EXPECT_EQ(g->bekleyen(), d.bekleyen);
        // The keys are left alone in every row, whether or not the database was deleted.
        EXPECT_TRUE(o.platform->veri.contains(QStringLiteral("h1:belirtec")));
        if (d.silinir) {
            // A repeated call must be harmless: no second notification, and later sends stay empty
            // without a request.
            gorevBekle(g->baskaYerdeSilindi());
            EXPECT_EQ(bildirim, 1);
            EXPECT_EQ(gonder(*g), QString());
            EXPECT_EQ(o.servis.istekSayisi(kPaketYolu), 0);
        }
    }
}

TEST(Gonderici, ImzaliZarflarDegismedenGider_HizmetImzayiDogrular) {
    EsitlemeOrtami o;
    // A fixed seed gives the same key pair, and so the same signatures for the same text, on each
    // run.
    const auto anahtar = Ed25519AnahtarCifti::tohumdan(QByteArray(32, '\x11'));
    const QString cihaz = uuid7(), kiraci = uuid7();
    // The service rebuilds the signed text from these ids. They must match the ones passed to
    // olayImzaMetni() below, or the untouched event would be rejected as well.
    o.uclar.setImzaBilgisi(cihaz, QStringLiteral("7"), kiraci);
    o.uclar.kullaniciAnahtariEkle(42, anahtar.acikAnahtar());
    QStringList ids;
    for (int sira = 1; sira <= 2; ++sira) {
        const QString id = uuid7();
        SiraliJson zarf = ornekZarf(sira, id);
        // The user is set before signing, because the signed text is derived from the envelope as
        // it stands at that moment.
        zarf["user_id"] = 42;
        zarf["user_sig"] =
            utf8(olayImzala(anahtar, olayImzaMetni(zarf, cihaz, QStringLiteral("7"), kiraci)));
        if (sira == 2) zarf["payload"]["total"] = "99.00";  // imzadan sonra değişmiş
        // The ready envelope is stored with the sequence number it was signed with. olayEkle()
        // would hand out the number itself and build the envelope only then.
        o.vt->imzaliOlayEkle(id, sira, std::nullopt, std::nullopt, 42,
                             QStringLiteral("sale.create"), zarf);
        ids << id;
    }
    auto g = o.gondericiKur();
    // The altered total no longer fits its signature, so the second event is rejected, while the
    // first one, sent unchanged, is accepted.
    EXPECT_EQ(gonder(*g), QStringLiteral("kabul=1 ret=1"));
    EXPECT_EQ(o.sonuc(ids[1])->metin(u"kod"), QStringLiteral("invalid_signature"));
    EXPECT_EQ(o.sonuc(ids[0])->tamsayi(u"kullanici_id"), 42);
}
