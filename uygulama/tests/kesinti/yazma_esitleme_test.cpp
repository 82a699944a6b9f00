// Yazma hizmetinin eşitleme döngüsü: yazmadan, bağlantı dönüşünden ve 300 sn'lik turdan
// gönderim; kabul ya da ret varsa anlık görüntü; hizmetin bekle dediği yeniden deneme; durum
// şeridi; sunucu saati; kapanış. Sahte hizmetle gerçek HTTP, sanal zaman.
#include "yazma_destegi.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// Reads the queue row's state straight from the database, so the check does not lean on the
// service's own counters. Both the row lookup and the column read are dereferenced unchecked: id
// must belong to a row already written, as after a successful yaz.
QString durum(YazmaOrtami& o, const QString& id) {
    return *o.vt->db()
                .ilkSatir(QStringLiteral("SELECT durum FROM giden WHERE client_uuid = ?"), {id})
                ->metin(u"durum");
}

// The Retry-After header carries the wait as decimal seconds. bekleDe(30) sends "30", and the
// tests then move the virtual clock by 30s to reach the retry.
Yanit bekleDe(int saniye) {
    return Yanit::hata(429, QStringLiteral("rate_limited"), QStringLiteral("Yavaş."))
        .baslik("Retry-After", QByteArray::number(saniye));
}

}  // namespace

// No explicit sync call is made here: the environment starts online, so the write itself has to
// start the send, and the accepted result has to start the snapshot download.
TEST(YazmaEsitleme, CevrimiciYazmaGonderir_KabuldenSonraGoruntuIner) {
    YazmaOrtami o;
    const YazmaSonucu s = o.yaz(o.hizmet->hizliCariEkle(hizliCari()));
    ASSERT_TRUE(s.ok);
    // Sending goes on after yaz has returned, so the background work is drained before the row
    // state and request counts are read.
    o.islerBitsin();
    EXPECT_EQ(durum(o, *s.clientUuid), QStringLiteral("kabul"));
    EXPECT_EQ(o.servis.istekSayisi(kPaketYolu), 1);
    EXPECT_EQ(o.servis.istekSayisi(kGoruntuYolu), 1);
    EXPECT_EQ(o.hizmet->bekleyen(), 0);
}

TEST(YazmaEsitleme, TemizGonderimdenSonraEkYuklenir) {
    YazmaOrtami o;
    const QByteArray fis = "fiş görüntüsü";
    // The attachment is stored first because its returned id has to go into the expense that
    // refers to it.
    const QString ek = gorevBekle(o.ekDeposu->kaydet(fis, QStringLiteral("jpg")));
    GiderGirdisi g;
    g.tutar = QStringLiteral("18.00");
    g.hesapId = 1;
    g.kategoriId = 2;
    g.ekClientUuid = ek;
    // The digest is taken from the same bytes given to kaydet. The event's attachment_sha256 can
    // therefore be compared below with a value worked out from the file content.
    g.ekSha256 = EkDeposu::ozet(fis);
    const YazmaSonucu s = o.yaz(o.hizmet->giderKaydet(g));
    ASSERT_TRUE(s.ok);
    o.islerBitsin();
    const auto yuklemeler = o.uclar.yuklemeler();
    // ASSERT rather than EXPECT, since the next lines index element 0 and must not run on an empty
    // list.
    ASSERT_EQ(yuklemeler.size(), 1);
    EXPECT_EQ(yuklemeler[0].clientUuid, ek);
    EXPECT_EQ(yuklemeler[0].icerik, fis);
    EXPECT_EQ(o.uclar.olay(*s.clientUuid)->zarf["payload"]["attachment_sha256"],
              utf8(EkDeposu::ozet(fis)));
}

TEST(YazmaEsitleme, KesintideYalnizSayilar_DonuncGonderim_CevrimiciBildirimGondermez) {
    // The third value, false, starts the environment offline, so the two writes stay queued until
    // cevrimiciOl.
    YazmaOrtami o({QStringLiteral("ticari"), false, false});
    ASSERT_TRUE(o.yaz(o.hizmet->hizliCariEkle(hizliCari())).ok);
    ASSERT_TRUE(o.yaz(o.hizmet->hizliCariEkle(hizliCari())).ok);
    o.islerBitsin();
    EXPECT_EQ(o.servis.istekSayisi(kPaketYolu), 0);
    EXPECT_EQ(o.hizmet->seritDurumu(),
              (SeritDurumu{SeritTuru::kesinti, QStringLiteral("Çevrimdışı – 2 kayıt bekliyor")}));

    o.cevrimiciOl();  // kesintiden çevrimiçine: gönderim kendiliğinden
    o.islerBitsin();
    // Two records were waiting but a single package request is expected: pending records travel
    // together, not one request each.
    EXPECT_EQ(o.servis.istekSayisi(kPaketYolu), 1);
    EXPECT_EQ(o.hizmet->bekleyen(), 0);
    // A default-constructed SeritDurumu stands for having nothing to show, which is expected once
    // online with no pending or rejected record.
    EXPECT_EQ(o.hizmet->seritDurumu(), SeritDurumu{});

    o.izleyici->bildir();  // çevrimiçinden çevrimiçine
    o.islerBitsin();
    EXPECT_EQ(o.servis.istekSayisi(kPaketYolu), 1);
}

// "Şimdi eşitle" gönderimin gidip gitmediğini söyler; gönderimi bitiren hata ayrıca raporlanır.
TEST(YazmaEsitleme, SimdiEsitleGonderilemediginiSoyler) {
    // Each row damages the environment with boz just before the send and undoes it with onar right
    // after. A null rapor means that no "lorbek: " line may appear on stderr, so the dropped
    // connection must return false without being reported as an error.
    const struct {
        const char* ad;
        std::function<void(YazmaOrtami&)> boz;
        std::function<void(YazmaOrtami&)> onar;
        bool gitti;
        const char* rapor;
    } durumlar[] = {
        {"gönderildi", [](YazmaOrtami&) {}, [](YazmaOrtami&) {}, true, nullptr},
        {"bağlantı kopuk",
         [](YazmaOrtami& o) { o.servis.herZaman(kPaketYolu, Yanit::baglantiKapat()); },
         [](YazmaOrtami& o) { o.servis.davranislariTemizle(); }, false, nullptr},
        {"bozuk veritabanı",
         [](YazmaOrtami& o) {
             // Renaming the table makes queries on giden fail while its rows survive, so the
             // reverse rename restores the queue unchanged.
             o.vt->db().calistir(QStringLiteral("ALTER TABLE giden RENAME TO giden_eski"));
         },
         [](YazmaOrtami& o) {
             o.vt->db().calistir(QStringLiteral("ALTER TABLE giden_eski RENAME TO giden"));
         },
         false, "lorbek: gönderim: beklenmeyen hata: Veritabanı hatası"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Kesintide yazılan kayıt bekler; "Şimdi eşitle" yine de göndermeyi dener.
        YazmaOrtami o({QStringLiteral("ticari"), false, false});
        // The write has to come before boz; with the table renamed, the record itself could not be
        // queued and the send would not be what fails.
        ASSERT_TRUE(o.yaz(o.hizmet->hizliCariEkle(hizliCari())).ok);
        d.boz(o);
        ::testing::internal::CaptureStderr();
        // Capture opens after boz and closes before onar, so only output from the send is
        // examined. Keep fatal assertions out of this stretch: an early return would leave stderr
        // captured.
        const bool gitti = gorevBekle(o.hizmet->simdiEsitle());
        const std::string rapor = ::testing::internal::GetCapturedStderr();
        d.onar(o);
        EXPECT_EQ(gitti, d.gitti);
        if (d.rapor) {
            EXPECT_NE(rapor.find(d.rapor), std::string::npos) << rapor;
        } else {
            EXPECT_EQ(rapor.find("lorbek: "), std::string::npos) << rapor;
        }
    }
}

TEST(YazmaEsitleme, GoruntuYalnizKabulYaDaRettenSonra) {
    // goruntu is the number of snapshot downloads expected after one send attempt. Only an answer
    // that settles a record leads to one; a deferral, a 500 or a 401 leaves the record unsettled
    // and gives 0.
    const struct {
        const char* ad;
        std::function<void(YazmaOrtami&)> hazirla;
        int goruntu;
    } durumlar[] = {
        {"ret",
         [](YazmaOrtami& o) {
             o.uclar.setKararVerici([](const SiraliJson&) {
                 return EsitlemeUclari::Karar::reddet(QStringLiteral("bad"),
                                                      QStringLiteral("Hayır."));
             });
         },
         1},
        {"erteleme",
         [](YazmaOrtami& o) {
             // The request itself succeeds here, but the record is put off. This separates "the
             // package was answered" from "a record was accepted or rejected".
             o.uclar.setKararVerici(
                 [](const SiraliJson&) { return EsitlemeUclari::Karar::erteleme(); });
         },
         0},
        {"sunucu hatası",
         [](YazmaOrtami& o) {
             o.servis.herZaman(kPaketYolu,
                               Yanit::hata(500, QStringLiteral("x"), QStringLiteral("Hata.")));
         },
         0},
        {"yeniden eşleşme",
         [](YazmaOrtami& o) {
             o.servis.herZaman(kPaketYolu, Yanit::hata(401, QStringLiteral("unauthenticated"),
                                                       QStringLiteral("Tanınmadı.")));
         },
         0},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Starting offline keeps the write from sending on its own before hazirla has set the
        // server's behaviour, so simdiEsitle makes the only attempt.
        YazmaOrtami o({QStringLiteral("ticari"), false, false});
        ASSERT_TRUE(o.yaz(o.hizmet->hizliCariEkle(hizliCari())).ok);
        d.hazirla(o);
        gorevBekle(o.hizmet->simdiEsitle());
        EXPECT_EQ(o.servis.istekSayisi(kGoruntuYolu), d.goruntu);
        o.uclar.setKararVerici({});
    }
    // Gönderecek bir şey yokken tur yalnız görüntüyü indirir (bir kez).
    YazmaOrtami o;
    gorevBekle(o.hizmet->durumuYenile());
    gorevBekle(o.hizmet->simdiEsitle());
    EXPECT_EQ(o.servis.istekSayisi(kPaketYolu), 0);
    EXPECT_EQ(o.servis.istekSayisi(kGoruntuYolu), 1);
}

TEST(YazmaEsitleme, BekleDenirseTekYenidenDeneme_YalnizCevrimiciyken) {
    YazmaOrtami o;
    // birKez affects just the next package request. The retry after the wait meets the normal
    // behaviour and can be accepted.
    o.servis.birKez(kPaketYolu, bekleDe(30));
    const YazmaSonucu s = o.yaz(o.hizmet->hizliCariEkle(hizliCari()));
    ASSERT_TRUE(s.ok);
    // Waits until the retry's wait is registered with the virtual clock. Advancing the time
    // earlier would start the 30 seconds from a later moment, and the retry would not fall due.
    ASSERT_TRUE(kosulBekle([&] { return o.beklemeSayisi == 1; }));
    // Started without being awaited, so the test can look at it while it is pending. Pumping
    // events afterwards gives it the chance to finish too early, which the next check would catch.
    auto tumu = baslat(o.hizmet->gonderimiBekle());
    SanalZaman::olaylariIsle();
    EXPECT_FALSE(tumu->bitti) << "yeniden deneme beklerken bitmemeli";

    // İkinci bir istek de "bekle" alır; ikinci bir yeniden deneme kurulmaz.
    gorevBekle(o.hizmet->simdiEsitle());
    EXPECT_EQ(o.beklemeSayisi, 1);
    // Still 1: the second request is held back on the device and does not reach the server while
    // the wait is running.
    EXPECT_EQ(o.servis.istekSayisi(kPaketYolu), 1);

    o.zaman->ilerlet(30s);
    ASSERT_TRUE(tumu->bekle());
    EXPECT_EQ(o.servis.istekSayisi(kPaketYolu), 2);
    EXPECT_EQ(durum(o, *s.clientUuid), QStringLiteral("kabul"));

    // Bekleme kesintide biterse gönderilmez.
    o.servis.birKez(kPaketYolu, bekleDe(30));
    ASSERT_TRUE(o.yaz(o.hizmet->hizliCariEkle(hizliCari())).ok);
    ASSERT_TRUE(kosulBekle([&] { return o.beklemeSayisi == 2; }));
    // Requests so far: the first one told to wait, its retry, and this new write, also told to
    // wait. That makes 3, and it must stay 3 after the clock moves.
    EXPECT_EQ(o.servis.istekSayisi(kPaketYolu), 3);
    // The connection is dropped before the clock advances, so the wait ends while offline.
    // gonderimiBekle must still complete then, although the record was not sent.
    o.cevrimdisiOl();
    auto ikinci = baslat(o.hizmet->gonderimiBekle());
    o.zaman->ilerlet(30s);
    ASSERT_TRUE(ikinci->bekle());
    EXPECT_EQ(o.servis.istekSayisi(kPaketYolu), 3);
}

TEST(YazmaEsitleme, SeritDurumu) {
    YazmaOrtami o({QStringLiteral("ticari"), false, false});
    EXPECT_EQ(o.hizmet->seritDurumu(),
              (SeritDurumu{SeritTuru::kesinti, QStringLiteral("Çevrimdışı")}));
    ASSERT_TRUE(o.yaz(o.hizmet->hizliCariEkle(hizliCari())).ok);

    // Gönderim sürerken kesintide bile ilerleme gösterilir.
    o.servis.davranis(
        kPaketYolu,
        [&](const Istek& i) -> std::optional<Yanit> {
            // The fake service processes the package first and only then holds back its answer.
            // The client stays in the middle of the send until serbestBirak, which makes the
            // progress text observable.
            Yanit y = o.uclar.paketIsle(i);
            y.tut = true;
            return y;
        },
        1);
    auto gonderim = baslat(o.hizmet->simdiEsitle());
    // The strip is read only after the request has arrived; before that the send might not have
    // begun and the offline text could still be showing.
    ASSERT_TRUE(kosulBekle([&] { return o.servis.istekSayisi(kPaketYolu) == 1; }));
    EXPECT_EQ(o.hizmet->seritDurumu(),
              (SeritDurumu{SeritTuru::esitleniyor, QStringLiteral("Eşitleniyor (0/1)")}));
    // The held answer must be released before waiting on gonderim, which cannot finish without it.
    o.servis.serbestBirak();
    ASSERT_TRUE(gonderim->bekle());

    // Set only after the first record has been answered, so just the two writes below are rejected
    // and the strip counts 2, not 3.
    o.uclar.setKararVerici([](const SiraliJson&) {
        return EsitlemeUclari::Karar::reddet(QStringLiteral("bad"), QStringLiteral("Hayır."));
    });
    o.cevrimiciOl();
    ASSERT_TRUE(o.yaz(o.hizmet->hizliCariEkle(hizliCari())).ok);
    ASSERT_TRUE(o.yaz(o.hizmet->hizliCariEkle(hizliCari())).ok);
    o.islerBitsin();
    EXPECT_EQ(o.hizmet->reddedilen(), 2);
    EXPECT_EQ(o.hizmet->seritDurumu(),
              (SeritDurumu{SeritTuru::ret, QStringLiteral("2 kayıt reddedildi – bak")}));
}

TEST(YazmaEsitleme, TurdaBekleyenGonderilirGoruntuBirKezIner) {
    YazmaOrtami o;
    gorevBekle(o.hizmet->baslat());
    o.islerBitsin();
    // Requests made by the start-up itself are taken as the base, so later checks count only what
    // this test causes: paket + 1 for the failed write, paket + 2 for the periodic round.
    const int paket = o.servis.istekSayisi(kPaketYolu);
    EXPECT_EQ(o.servis.istekSayisi(kGoruntuYolu), 0) << "kabul yok: görüntü yok";

    // Yazmanın gönderimi düşer; kayıt bekler.
    o.servis.birKez(kPaketYolu, Yanit::hata(500, QStringLiteral("x"), QStringLiteral("Hata.")));
    ASSERT_TRUE(o.yaz(o.hizmet->hizliCariEkle(hizliCari())).ok);
    o.islerBitsin();
    EXPECT_EQ(o.servis.istekSayisi(kPaketYolu), paket + 1);
    EXPECT_EQ(o.hizmet->bekleyen(), 1);

    // Tur bekleyeni gönderir; gönderimin indirdiği görüntü ikinci kez inmez.
    o.zaman->ilerlet(300s);
    o.islerBitsin();
    EXPECT_EQ(o.servis.istekSayisi(kPaketYolu), paket + 2);
    EXPECT_EQ(o.servis.istekSayisi(kGoruntuYolu), 1);
    EXPECT_EQ(o.hizmet->bekleyen(), 0);

    // Bekleyen yokken tur yalnız görüntüyü indirir.
    o.zaman->ilerlet(300s);
    o.islerBitsin();
    // The second round falls at 600 virtual seconds. With nothing pending the package count stands
    // still, while the snapshot count goes from 1 to 2.
    EXPECT_EQ(o.servis.istekSayisi(kPaketYolu), paket + 2);
    EXPECT_EQ(o.servis.istekSayisi(kGoruntuYolu), 2);
}

TEST(YazmaEsitleme, GonderimiBekleHemenDonerKimseYokken) {
    YazmaOrtami o({QStringLiteral("ticari"), false, false});
    auto bekleme = baslat(o.hizmet->gonderimiBekle());
    // Read without pumping events in between: with no send under way, the task has to complete
    // within the starting call.
    EXPECT_TRUE(bekleme->bitti);
}

TEST(YazmaEsitleme, SunucuSaati2019SonrasiSaklanir) {
    YazmaOrtami o;
    // The two rows sit on either side of the limit: 2019-12-31 23:00 is dropped, while 2020-01-01
    // 00:00 is the first moment of the accepted range and is stored.
    const struct {
        An saat;
        bool saklanir;
    } durumlar[] = {
        {An{std::chrono::sys_days{std::chrono::year{2019} / 12 / 31}} + 23h, false},
        {An{std::chrono::sys_days{std::chrono::year{2020} / 1 / 1}}, true},
    };
    for (const auto& d : durumlar) {
        // Clears the stored time, so a value left by an earlier row cannot satisfy or spoil this
        // one.
        o.metaYaz("sunucu_saati", std::nullopt);
        // Copied into a local and captured by value, so the server's clock function does not
        // depend on the loop variable.
        const An saat = d.saat;
        o.servis.setSaat([saat] { return saat; });
        gorevBekle(o.izleyici->yokla());
        o.islerBitsin();  // kalıcı kopya arkada yazılır
        EXPECT_EQ(o.meta("sunucu_saati"),
                  d.saklanir ? std::optional<QString>(isoMetni(d.saat)) : std::nullopt);
    }
}

TEST(YazmaEsitleme, KapaninaDinleyiciTurVeSaatDurur) {
    YazmaOrtami o({QStringLiteral("ticari"), false, false});
    gorevBekle(o.hizmet->baslat());
    int bildirim = 0;
    QObject baglam;
    o.hizmet->dinle(&baglam, [&] { ++bildirim; });
    // Disposal comes before the reconnection and the 300-second step. Both would otherwise start
    // work, so zero counts afterwards show that the listener, the round and the stored server time
    // have all stopped.
    o.hizmet->dispose();

    o.cevrimiciOl();
    o.zaman->ilerlet(300s);
    o.islerBitsin();
    EXPECT_EQ(bildirim, 0);
    EXPECT_EQ(o.servis.istekSayisi(kPaketYolu), 0);
    EXPECT_EQ(o.servis.istekSayisi(kGoruntuYolu), 0);
    EXPECT_EQ(o.meta("sunucu_saati"), std::nullopt);
}

TEST(YazmaEsitleme, GoruntuHatalari) {
    // Ağ hatası yutulur, hizmet hatası göndericiye gider; iki durumda da bildirilir.
    YazmaOrtami o;
    gorevBekle(o.hizmet->durumuYenile());
    int bildirim = 0;
    QObject baglam;
    o.hizmet->dinle(&baglam, [&] { ++bildirim; });
    o.servis.birKez(kGoruntuYolu, Yanit::baglantiKapat());
    o.servis.herZaman(kGoruntuYolu, Yanit::baglantiKapat());
    gorevBekle(o.hizmet->anlikGoruntuTurunu());
    // At least one, because the exact number of notifications is not part of the rule.
    EXPECT_GE(bildirim, 1);
    EXPECT_FALSE(o.gonderici->yenidenEslesmeGerekli());

    // Clears the permanent connection drop before installing the 401, and the counter restarts so
    // that the second half has to produce its own notification.
    o.servis.davranislariTemizle();
    bildirim = 0;
    o.servis.herZaman(kGoruntuYolu, Yanit::hata(401, QStringLiteral("unauthenticated"),
                                                QStringLiteral("Tanınmadı.")));
    gorevBekle(o.hizmet->anlikGoruntuTurunu());
    EXPECT_GE(bildirim, 1);
    EXPECT_TRUE(o.gonderici->yenidenEslesmeGerekli());
}

TEST(YazmaEsitleme, PaylasimliCihazdaKimseYokkenGoruntuInmez) {
    // The second value, true, makes this a shared device. The same call is made twice and only the
    // signed-in user changes between them, so the user alone decides whether the snapshot is
    // fetched.
    YazmaOrtami o({QStringLiteral("ticari"), true});
    gorevBekle(o.hizmet->durumuYenile());
    o.oturum->kullanici.reset();
    gorevBekle(o.hizmet->simdiEsitle());
    EXPECT_EQ(o.servis.istekSayisi(kGoruntuYolu), 0);
    o.oturum->kullanici = 42;
    gorevBekle(o.hizmet->simdiEsitle());
    EXPECT_EQ(o.servis.istekSayisi(kGoruntuYolu), 1);
}

TEST(YazmaEsitleme, SilinenVerideTurYok) {
    YazmaOrtami o;
    gorevBekle(o.hizmet->durumuYenile());
    // After this, simdiEsitle must not even fetch the snapshot, which it does with an empty queue
    // in the ordinary case.
    gorevBekle(o.gonderici->baskaYerdeSilindi());
    gorevBekle(o.hizmet->simdiEsitle());
    EXPECT_EQ(o.servis.istekSayisi(kPaketYolu), 0);
    EXPECT_EQ(o.servis.istekSayisi(kGoruntuYolu), 0);
}

TEST(OlayDenetimi, BozukZarflarYakalanir) {
    // Sahte hizmetin denetimi boşa dönmüyor: kusurlu olaylar ihlal olarak görünür.
    SiraliJson iyi = {{"client_uuid", "0190b000-0000-7000-8000-000000000c01"},
                      {"kind", "payment.create"},
                      {"device_seq", 1},
                      {"occurred_at", "2024-05-01T09:00:00.000Z"},
                      {"business_date", "2024-05-01"},
                      {"offline_number", "K-K7-000001"},
                      {"refs", SiraliJson::object()},
                      {"payload", {{"type", "collection"}, {"amount", "5"}, {"account_id", 1}}},
                      {"license_id", nullptr}};
    // The untouched event must pass first; otherwise the rows below could be caught for a reason
    // unrelated to their defect.
    ASSERT_EQ(olayDenetle(iyi), std::nullopt);
    const struct {
        const char* ad;
        std::function<void(SiraliJson&)> boz;
    } durumlar[] = {
        {"yük sırası",
         [](SiraliJson& o) {
             // Same keys and values, with amount ahead of type. Only the order is wrong, and the
             // ordered JSON type keeps it that way.
             o["payload"] = {{"amount", "5"}, {"type", "collection"}, {"account_id", 1}};
         }},
        {"virgüllü tutar", [](SiraliJson& o) { o["payload"]["amount"] = "5,00"; }},
        {"eksik anahtar", [](SiraliJson& o) { o["payload"].erase("account_id"); }},
        {"bilinmeyen anahtar", [](SiraliJson& o) { o["payload"]["total"] = "5"; }},
        {"numarasız", [](SiraliJson& o) { o["offline_number"] = nullptr; }},
        {"izinsiz başvuru",
         [](SiraliJson& o) {
             // target_client_uuid is the reference a cancellation carries; a payment must not have
             // it.
             o["refs"] = {{"target_client_uuid", "0190b000-0000-7000-8000-000000000c02"}};
         }},
        {"zarf sırası",
         [](SiraliJson& o) {
             // Rebuilds the envelope with license_id just before payload instead of after it. The
             // value is saved before the erase, and the contents stay equal, so only the order can
             // be at fault.
             const auto l = o["license_id"];
             o.erase("license_id");
             SiraliJson y = SiraliJson::object();
             for (const auto& [a, d] : o.items()) {
                 if (a == "payload") y["license_id"] = l;
                 y[a] = d;
             }
             o = y;
         }},
        {"yalnız imza", [](SiraliJson& o) { o["user_sig"] = std::string(86, 'A'); }},
        {"tanınmayan tür", [](SiraliJson& o) { o["kind"] = "sale.cancel"; }},
    };
    for (const auto& d : durumlar) {
        // A fresh copy for each row keeps defects from piling up and hiding one another.
        SiraliJson o = iyi;
        d.boz(o);
        EXPECT_NE(olayDenetle(o), std::nullopt) << d.ad;
    }
}
