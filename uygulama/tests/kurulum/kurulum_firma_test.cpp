// Kurulum kökünün şirketleri: liste yanıtının uygulanması, şirket ekleme, sıralı değişim ve
// başarısız değişimden dönüş, öbür şirketlerin boşaltılması, istenen anlık görüntü.
#include <sqlite3.h>

#include <cstring>
#include <list>
#include <mutex>
#include <string>
#include <thread>

#include "havuz_engeli.h"
#include "kurulum_destegi.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// Süreçte açılan her bağlantının meta tablosuna yazan iş parçacığını kaydeder (SQLite'ın
// otomatik eklentisi: bağlantı açılırken değişiklik kancası kurulur).
struct MetaYazmaIzi {
    // The hook and the extension run on whichever thread writes or opens a connection, so this
    // lock guards both containers below.
    std::mutex kilit;
    // A list, because each connection's hook keeps a pointer to its own element. A vector could
    // move its elements when it grows and leave those pointers dangling.
    std::list<std::string> dosyalar;
    std::vector<std::pair<std::string, std::thread::id>> yazmalar;

    // The function-local static is built once, even with several threads, and lasts until the
    // process exits, so the path pointers handed to SQLite outlive the connections opened during
    // the tests.
    static MetaYazmaIzi& ornek() {
        static MetaYazmaIzi iz;
        return iz;
    }
    // SQLite calls the hook on the thread that runs the changing statement, so the current thread
    // id is the writer's. The database name argument is ignored: a meta table in an attached
    // database would be recorded under the main file's path.
    static void yazildi(void* dosya, int, const char*, const char* tablo, sqlite3_int64) {
        if (std::strcmp(tablo, "meta") != 0) return;
        auto& iz = ornek();
        const std::lock_guard k(iz.kilit);
        iz.yazmalar.emplace_back(*static_cast<const std::string*>(dosya),
                                 std::this_thread::get_id());
    }
    // SQLite calls this entry point for each new connection while it is registered. Returning
    // SQLITE_OK matters, since another code would make the open itself fail.
    static int kur(sqlite3* db, const char**, const sqlite3_api_routines*) {
        auto& iz = ornek();
        const char* ad = sqlite3_db_filename(db, "main");
        const std::lock_guard k(iz.kilit);
        iz.dosyalar.emplace_back(ad ? ad : "");
        // The address of the element just added becomes the hook's context. A connection has one
        // update hook at a time, so a later call on the same connection would replace this one.
        sqlite3_update_hook(db, &MetaYazmaIzi::yazildi, &iz.dosyalar.back());
        return SQLITE_OK;
    }
    // SQLite identifies an automatic extension by its pointer, so registering and cancelling both
    // take it from here.
    static auto giris() { return reinterpret_cast<void (*)()>(&MetaYazmaIzi::kur); }
};

}  // namespace

TEST(KurulumFirma, FirmaOzetiJsonu) {
    struct Durum {
        const char* girdi;
        const char* beklenen;  // toJson; boşsa kabul edilmez
    };
    // The rows fix how loose input is read: id 7.9 is cut to 7, a null name becomes empty text and
    // a numeric name 12 becomes "12". An empty slug or a non-text edition is left out of the
    // output. An id given as text, or a value that is not an object, is refused.
    const Durum durumlar[] = {
        {R"({"id":7,"name":"Dükkan","slug":"dukkan","edition":"esnaf","x":1})",
         R"({"id":7,"name":"Dükkan","slug":"dukkan","edition":"esnaf"})"},
        {R"({"id":7.9,"name":null,"slug":"","edition":5})", R"({"id":7,"name":""})"},
        {R"({"id":8,"name":12})", R"({"id":8,"name":"12"})"},
        {R"({"id":"8","name":"x"})", ""},
        {R"([1])", ""},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.girdi);
        const auto f = FirmaOzeti::json(SiraliJson::parse(d.girdi));
        if (*d.beklenen) {
            // A fatal check, because the next line dereferences the optional.
            ASSERT_TRUE(f);
            EXPECT_EQ(jsonMetni(f->toJson()), QString::fromUtf8(d.beklenen));
        } else {
            EXPECT_FALSE(f);
        }
    }
    // An entry that is not a valid company is skipped without spoiling its neighbours: "x" drops
    // out and 1 and 2 stay in order. A firmalar value that is not an array gives an empty list.
    EXPECT_EQ(idler(KesintiKurulumu::firmaListesi(
                  SiraliJson::parse(R"({"firmalar":[{"id":1},"x",{"id":2}]})"))),
              (QList<qint64>{1, 2}));
    EXPECT_TRUE(KesintiKurulumu::firmaListesi(SiraliJson::parse(R"({"firmalar":{}})")).isEmpty());
}

TEST(KurulumFirma, ListeYanitininUygulanmasi) {
    KurulumOrtami o;
    o.eslenmisKayit({7, 8}, 7);
    o.ac();
    o.islerBitsin();
    ASSERT_EQ(o.servis.istekSayisi(kCihazim), 1);
    // Opening has already made one refresh of its own, as the single request shows. Starting again
    // from zero makes the later counts belong to the explicit refreshes alone.
    o.bildirim = 0;

    // Boş şirket listesi: liste ve etkin şirket kalır, yalnız eklenebilirler değişir.
    o.firmalar.setFirmalar({});
    o.firmalar.setEklenebilir({firma(11)});
    bekle(o.kurulum->firmalariYenile());
    EXPECT_EQ(idler(o.kurulum->firmalar()), (QList<qint64>{7, 8}));
    EXPECT_EQ(idler(o.kurulum->eklenebilirFirmalar()), (QList<qint64>{11}));
    EXPECT_EQ(o.bildirim, 1);
    // Aynı yanıt yeniden: bildirim yok.
    bekle(o.kurulum->firmalariYenile());
    EXPECT_EQ(o.bildirim, 1);

    // Yeni sıra ve ad kayda da gider.
    o.firmalar.setFirmalar({firma(8), firma(7), firma(9)});
    bekle(o.kurulum->firmalariYenile());
    EXPECT_EQ(idler(o.kurulum->firmalar()), (QList<qint64>{8, 7, 9}));
    EXPECT_EQ(idler(KesintiKurulumu::firmaListesi(o.kayit())), (QList<qint64>{8, 7, 9}));
    // The active company does not follow the order of the list: 8 now comes first, yet 7 stays
    // active.
    EXPECT_EQ(o.kurulum->etkinFirmaId(), 7);
    EXPECT_EQ(o.bildirim, 2);

    // Etkin şirket listeden çıktı ama bekleyen kaydı var: listede ve etkin kalır.
    o.olayEkle(7, 1);
    // Dropping the connection on packets keeps the new event in the queue. If it were delivered,
    // company 7 would have nothing waiting and the refresh would remove it.
    o.servis.herZaman(kPaket, Yanit::baglantiKapat());
    o.firmalar.setFirmalar({firma(9)});
    bekle(o.kurulum->firmalariYenile());
    // The service's own list comes first and the retained company is added after it, so {9}
    // becomes {9, 7}.
    EXPECT_EQ(idler(o.kurulum->firmalar()), (QList<qint64>{9, 7}));
    EXPECT_EQ(o.kurulum->etkinFirmaId(), 7);

    // Kuyruk boşalınca sonraki yanıt onu düşürür ve listenin ilkine geçilir.
    o.servis.davranislariTemizle();
    bekle(o.kurulum->kesintiServisi()->simdiEsitle());
    ASSERT_EQ(o.bekleyenOlay(7), 0);
    bekle(o.kurulum->firmalariYenile());
    EXPECT_EQ(idler(o.kurulum->firmalar()), (QList<qint64>{9}));
    EXPECT_EQ(o.kurulum->etkinFirmaId(), 9);
    EXPECT_EQ(o.kurulum->firmaVeritabani()->yol(), o.yol(9));
    EXPECT_EQ(o.kayit()["etkin_firma"], 9);
    EXPECT_TRUE(o.var(o.yol(7)));  // dosya diskte kalır
}

TEST(KurulumFirma, SirketsizCihazIlkListedeSirketeGecer) {
    KurulumOrtami o;
    // Eşlenmiş ama hizmet hiç şirket listelememişti: yeni cihaz veritabanı açık.
    o.eslenmisKayit({}, std::nullopt);
    o.ac();
    // With no company the path is the one built from an empty id. The first non-empty list below
    // moves the device from this file to that of company 5.
    EXPECT_EQ(o.kurulum->firmaVeritabani()->yol(), o.yol(std::nullopt));
    ASSERT_TRUE(o.kurulum->kesintiServisi());
    o.islerBitsin();
    ASSERT_EQ(o.servis.istekSayisi(kCihazim), 1);
    o.firmalar.setFirmalar({firma(5), firma(6)});
    bekle(o.kurulum->firmalariYenile());
    EXPECT_EQ(o.kurulum->etkinFirmaId(), 5);
    EXPECT_EQ(o.kurulum->firmaVeritabani()->yol(), o.yol(5));
    EXPECT_TRUE(o.kurulum->kesintiServisi());
    EXPECT_EQ(o.meta(5, QStringLiteral("company_id")), QStringLiteral("5"));
}

TEST(KurulumFirma, BirdenIkiyeBuyuyenListeBirKezBosaltir) {
    KurulumOrtami o;
    o.eslenmisKayit({7}, 7);
    o.olayEkle(8, 2);  // şirket 8'in dosyası önceden kalmış, bekleyen kayıtlı
    o.ac();
    o.islerBitsin();
    ASSERT_EQ(o.servis.istekSayisi(kCihazim), 1);
    o.firmalar.setFirmalar({firma(7), firma(8)});
    bekle(o.kurulum->firmalariYenile());
    o.islerBitsin();  // büyüyen liste öbür şirketi boşaltmaya başladı
    ASSERT_EQ(o.esitleme.olaylar().size(), 2);
    bekle(o.kurulum->tumFirmalariBosalt());  // süren boşaltmaya katılır
    EXPECT_EQ(o.bekleyenOlay(8), 0);
    // The packet count so far is the baseline. The next list grows from two companies to three,
    // and only the step from one to several starts a drain, so the count must stay the same and
    // the new event of company 8 must keep waiting.
    const int paketler = o.servis.istekSayisi(kPaket);
    // Zaten iki şirketli liste yeniden gelince boşaltma başlamaz.
    o.olayEkle(8, 1);
    o.firmalar.setFirmalar({firma(7), firma(8), firma(9)});
    bekle(o.kurulum->firmalariYenile());
    o.islerBitsin();
    EXPECT_EQ(o.servis.istekSayisi(kPaket), paketler);
    EXPECT_EQ(o.bekleyenOlay(8), 1);
}

TEST(KurulumFirma, SirketEkleme) {
    KurulumOrtami o;
    o.ac();
    // Adding a company needs a paired device. The refusal comes as an exception, unlike an answer
    // that omits the company, which gives an empty optional further down.
    EXPECT_EQ(hataMesaji<DurumHatasi>([&] { bekle(o.kurulum->firmaEkle(3)); }),
              QStringLiteral("Cihaz henüz eşlenmemiş."));
    o.kapat();

    o.eslenmisKayit({7}, 7);
    o.firmalar.setEklenebilir({firma(8), firma(9)});
    o.ac();
    o.islerBitsin();
    ASSERT_EQ(o.servis.istekSayisi(kCihazim), 1);
    EXPECT_EQ(idler(o.kurulum->eklenebilirFirmalar()), (QList<qint64>{8, 9}));
    const auto eklenen = bekle(o.kurulum->firmaEkle(8));
    ASSERT_TRUE(eklenen);
    EXPECT_EQ(eklenen->id, 8);
    // A successful addition moves the company from one list to the other: 8 is appended to the
    // companies and leaves the addable ones, so 9 remains there.
    EXPECT_EQ(idler(o.kurulum->firmalar()), (QList<qint64>{7, 8}));
    EXPECT_EQ(idler(o.kurulum->eklenebilirFirmalar()), (QList<qint64>{9}));
    EXPECT_EQ(o.firmalar.eklenenler(), (QList<qint64>{8}));
    EXPECT_EQ(o.servis.istekler(QStringLiteral("/api/v1/devices/me/companies"))[0].govde,
              QByteArray(R"({"company_id":8})"));

    // Yanıt şirketi listelemezse boş; hizmetin hatası çağırana ulaşır.
    o.servis.birKez(QStringLiteral("/api/v1/devices/me/companies"),
                    Yanit::json({{"companies", {firma(7).json(), firma(8).json()}}}));
    EXPECT_EQ(bekle(o.kurulum->firmaEkle(9)), std::nullopt);
    EXPECT_EQ(hataMesaji<ApiHatasi>([&] { bekle(o.kurulum->firmaEkle(42)); }),
              QStringLiteral("Şirket bulunamadı."));
}

TEST(KurulumFirma, DegisimlerSiraylaCalisir) {
    KurulumOrtami o;
    o.eslenmisKayit({7, 8, 9}, 7);
    o.ac();
    o.islerBitsin();
    // An unknown id is refused without leaving a switch marked as running, which would otherwise
    // hold up refreshes and drains.
    EXPECT_EQ(hataMesaji<ArgumanHatasi>([&] { bekle(o.kurulum->firmaDegistir(42)); }),
              QStringLiteral("Bilinmeyen firma."));
    EXPECT_FALSE(o.kurulum->surenDegisim());

    // İki değişim art arda: ikincisi birincinin bitmesini bekler; birincinin bitişi ikincinin
    // süren değişimini temizlemez.
    o.depoYavas();
    QList<std::optional<qint64>> gorulen;
    // The active company is sampled only at notifications where no switch is running. If the end
    // of the first switch cleared the state of the second, 8 would be sampled here, and the check
    // that the list lacks 8 would fail.
    o.kurulum->dinle(&o.baglam, [&] {
        if (!o.kurulum->surenDegisim()) gorulen << o.kurulum->etkinFirmaId();
    });
    auto birinci = baslat(o.kurulum->firmaDegistir(8));
    auto ikinci = baslat(o.kurulum->firmaDegistir(9));
    EXPECT_NE(o.kurulum->sirketDegisimi().asama(), SirketDegisimi::Asama::bos);
    ASSERT_TRUE(SahteServis::bekle([&] { return birinci->bitti; }));
    // Once the first switch is done, the second is either still marked as running or already
    // finished. A pending second switch with no running mark would be the error.
    EXPECT_TRUE(o.kurulum->surenDegisim() || ikinci->bitti);
    ASSERT_TRUE(SahteServis::bekle([&] { return ikinci->bitti; }));
    EXPECT_FALSE(birinci->hata);
    EXPECT_FALSE(ikinci->hata);
    EXPECT_FALSE(o.kurulum->surenDegisim());
    EXPECT_EQ(o.kurulum->sirketDegisimi().asama(), SirketDegisimi::Asama::bos);
    EXPECT_EQ(o.kurulum->etkinFirmaId(), 9);
    EXPECT_EQ(o.kurulum->firmaVeritabani()->yol(), o.yol(9));
    EXPECT_EQ(o.kayit()["etkin_firma"], 9);
    EXPECT_EQ(gorulen.last(), 9);
    EXPECT_FALSE(gorulen.contains(std::optional<qint64>(8)));
    // Değişim sürerken liste yenilenmez (istek bile gitmez) ve boşaltma başlamaz.
    const int istek = o.servis.istekSayisi(kCihazim);
    auto ucuncu = baslat(o.kurulum->firmaDegistir(7));
    bekle(o.kurulum->firmalariYenile());
    bekle(o.kurulum->tumFirmalariBosalt());
    EXPECT_EQ(o.servis.istekSayisi(kCihazim), istek);
    // The third switch is waited out so that it does not outlive the environment its work refers
    // to.
    ASSERT_TRUE(SahteServis::bekle([&] { return ucuncu->bitti; }));
}

// Değişim yeni şirketi açamazsa ya da cihaz kaydını yazamazsa önceki şirket hizmetleriyle geri
// gelir; geri dönüşün kendi kayıt yazması da başarısız olsa bile.
TEST(KurulumFirma, BasarisizDegisimOncekiSirketiCalisirBirakir) {
    // Each row breaks one thing after company 7 has opened normally, so the failure hits the
    // switch and not the opening.
    struct Durum {
        const char* ad;
        std::function<void(KurulumOrtami&)> boz;
    };
    const Durum durumlar[] = {
        {"şirket 8'in dosyası açılamaz",
         [](KurulumOrtami& o) {
             // 4096 bytes of 'x' carry no valid database header, so the file exists but cannot be
             // opened as one. The QFile closes at the end of the lambda, which puts the bytes on
             // disk before the switch starts.
             QFile f(o.yol(8));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(4096, 'x'));
         }},
        {"cihaz kaydı hiç yazılamaz",
         [](KurulumOrtami& o) {
             // The fault matches each write of the device record, not just the first, so the write
             // made while going back fails too. It stays in force until hataVer is cleared after
             // the switch.
             o.platform->hataVer = [](const QString& islem, const QString& anahtar) {
                 return islem == u"yaz" && anahtar == u"h1:cihaz";
             };
         }},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        KurulumOrtami o;
        o.eslenmisKayit({7, 8}, 7);
        o.ac();
        o.islerBitsin();
        const auto eskiHizmet = o.kurulum->kesintiServisi();
        d.boz(o);
        // Değişimin geçtiği aşamalar (her bildirimde).
        QList<SirketDegisimi::Asama> asamalar;
        // Going back is a passing stage that is over by the time the call returns, so it can only
        // be seen by collecting the stage at each notification.
        o.kurulum->dinle(&o.baglam, [&] { asamalar << o.kurulum->sirketDegisimi().asama(); });
        ::testing::internal::CaptureStderr();
        // The caller still gets an exception, even though company 7 has been restored by then.
        EXPECT_ANY_THROW(bekle(o.kurulum->firmaDegistir(8)));
        ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(asamalar.contains(SirketDegisimi::Asama::geriAliniyor));
        EXPECT_EQ(o.kurulum->sirketDegisimi().asama(), SirketDegisimi::Asama::bos);
        o.platform->hataVer = {};
        EXPECT_EQ(o.kurulum->etkinFirmaId(), 7);
        EXPECT_EQ(o.kurulum->cihazKaydi()["etkin_firma"], 7);
        EXPECT_EQ(o.kayit()["etkin_firma"], 7);
        ASSERT_TRUE(o.kurulum->firmaVeritabani()->acik());
        EXPECT_EQ(o.kurulum->firmaVeritabani()->yol(), o.yol(7));
        EXPECT_FALSE(o.kurulum->surenDegisim());
        ASSERT_TRUE(o.kurulum->kesintiServisi());
        // The services of company 7 are built anew on the way back; the old service object is not
        // reused.
        EXPECT_NE(o.kurulum->kesintiServisi(), eskiHizmet);
        EXPECT_TRUE(o.kurulum->gonderici());
        EXPECT_TRUE(o.kurulum->apiIstemcisi());
        // Önceki şirkete yazılır ve gönderilir.
        const QStringList olay = o.olayEkle(7, 1);
        bekle(o.kurulum->kesintiServisi()->simdiEsitle());
        EXPECT_TRUE(o.esitleme.olay(olay[0]));
        EXPECT_EQ(o.bekleyenOlay(7), 0);
    }
}

TEST(KurulumFirma, DegisimAskidakiGonderimiBesSaniyeBekler) {
    KurulumOrtami o;
    o.eslenmisKayit({7, 8}, 7);
    o.ac();
    o.islerBitsin();
    o.servis.herZaman(kPaket, Yanit::json({}).bekletilsin());
    o.olayEkle(7, 1);
    const auto eskiGonderici = o.kurulum->gonderici();
    auto esitle = baslat(o.kurulum->kesintiServisi()->simdiEsitle());
    // The packet must have reached the service before the switch starts. Otherwise there would be
    // no hanging send for the switch to wait for.
    ASSERT_TRUE(SahteServis::bekle([&] { return o.servis.istekSayisi(kPaket) == 1; }));

    auto degisim = baslat(o.kurulum->firmaDegistir(8));
    // The clock is virtual, so the limit is tested exactly: after 4 s the switch must still be
    // waiting, and one more second completes the 5 s and lets it go on. Events are processed in
    // between so that an early finish would show.
    o.zaman->ilerlet(4s);
    SanalZaman::olaylariIsle();
    EXPECT_FALSE(degisim->bitti);
    o.zaman->ilerlet(1s);
    ASSERT_TRUE(SahteServis::bekle([&] { return degisim->bitti; }));
    EXPECT_FALSE(degisim->hata);
    EXPECT_EQ(o.kurulum->etkinFirmaId(), 8);

    // Eski gönderici sonra biter: eski veritabanı kapalı, hata temiz, satır bekliyor. Öbür
    // şirketlerin boşaltması bu arada satırı gönderemez: yalnız eski göndericinin payı görülür.
    o.servis.davranislariTemizle();
    o.servis.herZaman(kPaket, Yanit::baglantiKapat());
    o.servis.serbestBirak();
    ASSERT_TRUE(SahteServis::bekle([&] { return esitle->bitti && !eskiGonderici->gonderiyor(); }));
    EXPECT_EQ(o.bekleyenOlay(7), 1);
}

// Şirket değişiminden hemen önce kuyruğa giren kayıt kapanan veritabanıyla aynı işte sayılır:
// öbür şirketlerin boşaltması onu gönderir (eskiden sayı kapanıştan önce okuyucuda alınıyor,
// henüz yazılmamış kayıt sayılmıyor, tur bekleyeni 0 görünen dosyayı hiç açmıyordu).
TEST(KurulumFirma, DegisimdenHemenOnceYazilanKayitBosaltmaylaGider) {
    KurulumOrtami o;
    o.eslenmisKayit({7, 8}, 7);
    o.ac();
    o.islerBitsin();
    // The old database is held in its own variable because firmaVeritabani() returns that of
    // company 8 after the switch.
    const auto yedi = o.kurulum->firmaVeritabani();
    const QString u = uuid7();
    std::shared_ptr<Akis<bool>> yazim;
    std::shared_ptr<Akis<bool>> degisim;
    {
        // The barrier keeps the write queue from running, so the event write and the closing that
        // the switch queues after it both wait, in that order, until birak().
        HavuzEngeli engel(yazmaKuyrugu());
        yazim = baslat(yedi->yaz([u](Veritabani& vt) {
            vt.olayEkle([&](std::int64_t sira) { return ornekZarf(sira, u); }, std::nullopt);
        }));
        degisim = baslat(o.kurulum->firmaDegistir(8));
        // Değişim açık veritabanını kapatmaya başladı; kayıt kuyrukta, kapanıştan önce.
        ASSERT_TRUE(kosulBekle([&] {
            // Each poll moves the virtual clock on by a second, so a timed wait inside the switch
            // can run out while the queue is blocked.
            o.zaman->ilerlet(1s);
            return !yedi->acik();
        }));
        engel.birak();
    }
    ASSERT_TRUE(SahteServis::bekle([&] { return degisim->bitti; }));
    EXPECT_FALSE(degisim->hata);
    ASSERT_TRUE(yazim->bitti);
    // The write must succeed although acik() was already false before it ran: it was queued ahead
    // of the closing.
    EXPECT_FALSE(yazim->hata);
    EXPECT_EQ(o.kurulum->etkinFirmaId(), 8);
    o.islerBitsin();
    bekle(o.kurulum->tumFirmalariBosalt());
    EXPECT_TRUE(o.esitleme.olay(u));
    EXPECT_EQ(o.bekleyenOlay(7), 0);
}

TEST(KurulumFirma, BosaltmaEtkinVeDosyasizSirketleriAtlar) {
    KurulumOrtami o;
    // Four cases side by side: 7 is active with one event, 8 has two waiting, 9 has a file but
    // nothing waiting, and 10 has no file.
    o.eslenmisKayit({7, 8, 9, 10}, 7);
    o.olayEkle(7, 1);
    const QStringList sekiz = o.olayEkle(8, 2);
    o.vtIle(9, [](Veritabani&) { return 0; });  // dosyası var, bekleyeni yok
    // Packets fail during opening, so work started by it cannot deliver the events. The failure
    // and the recorded requests are then cleared, and the packets counted below come from the
    // explicit drain.
    o.servis.herZaman(kPaket, Yanit::baglantiKapat());
    o.ac();
    o.islerBitsin();
    o.servis.davranislariTemizle();
    o.servis.kayitlariTemizle();
    bekle(o.kurulum->tumFirmalariBosalt());
    const auto paketler = o.servis.istekler(kPaket);
    // Both events of company 8 travel in a single packet, and neither 7 nor 9 causes a request.
    ASSERT_EQ(paketler.size(), 1);
    EXPECT_EQ((*paketler[0].json)["company_id"], 8);
    for (const QString& u : sekiz) EXPECT_TRUE(o.esitleme.olay(u));
    EXPECT_EQ(o.bekleyenOlay(7), 1);
    // Skipping company 10 also means not creating its file, which an ordinary SQLite open would
    // do.
    EXPECT_FALSE(o.var(o.yol(10)));
    // Öbür veritabanları kapandı: son bağlantı kapanınca WAL dosyası kalmaz.
    for (qint64 id : {8, 9}) EXPECT_FALSE(o.var(o.yol(id) + QStringLiteral("-wal"))) << id;
}

// 300 sn'lik tur bekleyeni olmayan şirket dosyasını açmaz: sayı yalnız okunarak (bir iş
// parçacığında) bir kez sayılır, boşaltmadan sonra saklanır. Tam açılış "company_id" yazardı.
TEST(KurulumFirma, TurBekleyeniOlmayanSirketiAcmaz) {
    KurulumOrtami o;
    o.eslenmisKayit({7, 8, 9}, 7);
    // This creates the file without a "company_id" entry. The entry then serves as a marker: if it
    // is still absent after the drain, the company was not fully opened.
    o.vtIle(8, [](Veritabani&) { return 0; });  // dosyası var, bekleyeni yok
    const QStringList dokuz = o.olayEkle(9, 1);
    o.ac();
    o.islerBitsin();
    bekle(o.kurulum->tumFirmalariBosalt());
    EXPECT_TRUE(o.esitleme.olay(dokuz[0]));
    EXPECT_EQ(o.meta(8, QStringLiteral("company_id")), std::nullopt);
    EXPECT_EQ(o.meta(9, QStringLiteral("company_id")), QStringLiteral("9"));

    // Şirket 9'un kuyruğu boşaldı: sonraki tur onu da açmaz.
    o.vtIle(9, [](Veritabani& vt) {
        // Removing the marker makes a second full opening of company 9 visible, since that would
        // write it again.
        vt.metaYaz(QStringLiteral("company_id"), std::nullopt);
        return 0;
    });
    bekle(o.kurulum->tumFirmalariBosalt());
    EXPECT_EQ(o.meta(9, QStringLiteral("company_id")), std::nullopt);
    // Bekleyen toplamı dosyaları yine sayar.
    EXPECT_EQ(bekle(o.kurulum->bekleyenToplam()), 0);
}

TEST(KurulumFirma, OkunamayanSirketBosaltmayiDurdurmazRaporlanir) {
    KurulumOrtami o;
    o.eslenmisKayit({7, 8, 9}, 7);
    {
        QFile f(o.yol(8));
        // The inner block closes the file before anything else opens it, so the unreadable content
        // is complete on disk.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    const QStringList dokuz = o.olayEkle(9, 2);
    o.ac();
    o.islerBitsin();
    o.servis.kayitlariTemizle();
    ::testing::internal::CaptureStderr();
    bekle(o.kurulum->tumFirmalariBosalt());
    const std::string rapor = ::testing::internal::GetCapturedStderr();
    // Company 8 stands before 9 in the list, so a drain that went in order and gave up at the
    // first failure would leave these two events unsent.
    for (const QString& u : dokuz) EXPECT_TRUE(o.esitleme.olay(u));
    EXPECT_EQ(o.bekleyenOlay(9), 0);
    EXPECT_NE(rapor.find("lorbek: "), std::string::npos) << rapor;
}

TEST(KurulumFirma, IstenenAnlikGoruntu) {
    KurulumOrtami o;
    o.ac();
    // The result is an optional message: empty means success, and a text is the reason for failure
    // to show to the user. Without pairing the call returns its reason and sends no notification.
    EXPECT_EQ(bekle(o.kurulum->firmaVerisiniIndir()), QStringLiteral("Cihaz henüz eşlenmemiş."));
    EXPECT_EQ(o.bildirim, 0);
    o.kapat();

    o.eslenmisKayit({7}, 7);
    o.ac();
    o.islerBitsin();
    o.bildirim = 0;
    o.esitleme.setSayfalar({SiraliJson{
        {"data", {{"company", {{"id", 7}, {"name", "Dükkan"}, {"edition", "esnaf"}}}}}}});
    EXPECT_EQ(bekle(o.kurulum->firmaVerisiniIndir()), std::nullopt);
    // The edition in the downloaded company data becomes the service's package, so "esnaf" here
    // shows that the snapshot was applied and not merely fetched.
    EXPECT_EQ(o.kurulum->kesintiServisi()->paket(), QStringLiteral("esnaf"));
    EXPECT_EQ(o.bildirim, 1);

    o.servis.birKez(QStringLiteral("/api/v1/snapshot"),
                    Yanit::hata(422, QStringLiteral("x"), QStringLiteral("Görüntü hazır değil.")));
    EXPECT_EQ(bekle(o.kurulum->firmaVerisiniIndir()), QStringLiteral("Görüntü hazır değil."));
    o.servis.herZaman(QStringLiteral("/api/v1/snapshot"), Yanit::baglantiKapat());
    const auto ag = bekle(o.kurulum->firmaVerisiniIndir());
    // A dropped connection may be classed as no internet or as an unreachable server, so either
    // text is accepted.
    EXPECT_TRUE(ag == agNedeniMetni(AgNedeni::internetYok) ||
                ag == agNedeniMetni(AgNedeni::sunucuyaUlasilamiyor))
        << ag.value_or(QString()).toStdString();
    // Failed downloads notify as well: one for the success, one for the 422 answer and one for the
    // dropped connection make three.
    EXPECT_EQ(o.bildirim, 3);
}

TEST(KurulumFirma, DegisiminKayitYazmalariGuiIsParcacigindaOlmaz) {
    KurulumOrtami o;
    o.eslenmisKayit({7, 8}, 7);
    o.ac();
    o.islerBitsin();
    auto& iz = MetaYazmaIzi::ornek();
    // Registration affects only connections opened from now on. The database of company 7 is
    // already open and stays untraced until the switch back opens it again.
    sqlite3_auto_extension(MetaYazmaIzi::giris());
    // İlk açılışta hedefin kimlik bilgileri ve şirket numarası meta tablosuna yazılır; dönüşte
    // cihaz kaydı değişmişse (kısa kod) yeniden yazılır.
    bekle(o.kurulum->firmaDegistir(8));
    SiraliJson kayit = o.kayit();
    // The stored record now differs from what the file of company 7 holds. Without a difference
    // the switch back would have no reason to write its meta table, and there would be nothing to
    // trace.
    kayit["short_code"] = "K10";
    bekle(o.depo.cihazYaz(kayit));
    // The installation is dropped and opened again so that it starts from the changed record, with
    // company 8 active.
    o.kurulum.reset();
    o.ac();
    o.islerBitsin();
    bekle(o.kurulum->firmaDegistir(7));
    sqlite3_cancel_auto_extension(MetaYazmaIzi::giris());

    // Cancelling the extension does not remove hooks from connections that are already open, so
    // the records still have to be read under the lock.
    const std::lock_guard k(iz.kilit);
    QStringList hedefler;
    for (const auto& [dosya, is] : iz.yazmalar) {
        const QString ad = QFileInfo(QString::fromStdString(dosya)).fileName();
        hedefler << ad;
        EXPECT_NE(is, std::this_thread::get_id()) << ad.toStdString();
    }
    // Without these two checks the loop above would also pass if no write had been recorded at
    // all.
    EXPECT_TRUE(hedefler.contains(QStringLiteral("lorbek-8.db")));
    EXPECT_TRUE(hedefler.contains(QStringLiteral("lorbek-7.db")));
    // The lock is still held here. A connection opened on this thread with the extension
    // registered would try to take it a second time, so the cancellation has to come first.
    EXPECT_EQ(o.meta(7, QStringLiteral("short_code")), QStringLiteral("K10"));
}
