// Eşitlemenin yerel döngüdeki sahte hizmete karşı hızı: 10.000 bekleyen olayın gönderimi ve
// 50.000, 100.000 ve 1.000.000 ürünlük anlık görüntünün sayfa sayfa aktarımı. Her birinin yanında,
// aynı çalıştırmada ve aynı biçimde kurulan veritabanında yalnız depolama işinin hızı ölçülür (ağ
// ve JSON yok): aynı ifadelerle sayfa sayfa ham ürün yazımı ve gönderimin veritabanı adımları.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>

#include "ag/api_istemcisi.h"
#include "esitleme/anlik_goruntu.h"
#include "esitleme/gonderici.h"
#include "esitleme/olay.h"
#include "esitleme_uclari.h"
#include "gorev_bekle.h"
#include "sahte_guvenli_depo.h"
#include "sahte_servis.h"
#include "takilma_yoklayicisi.h"
#include "veri/sema.h"
#include "veri/veritabani.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

const QString kEsitlemeAnahtari = QStringLiteral("b2xjdW1hbmFodGFyaW9sY3VtYW5haHRhcmlvbGN1bWFu");

// Member order carries the setup: uclar is built on servis, vt opens a file inside klasor, and api
// needs the address of servis. Destruction runs the other way, so the client and this reference to
// the database go before the service and the temporary directory.
struct EsitlemeOrtami {
    QTemporaryDir klasor;
    SahteServis servis;
    EsitlemeUclari uclar{servis};
    AnahtarDeposu depo{std::make_shared<SahteGuvenliDepo>(), QStringLiteral("h1:")};
    // Opening is a coroutine; gorevBekle runs it to completion here, so the constructor body can
    // already use vt.
    std::shared_ptr<Veritabani> vt = gorevBekle(
        Veritabani::ac(kEsitlemeAnahtari, klasor.filePath(QStringLiteral("lorbek-7.db"))));
    ApiIstemcisi api{
        ApiIstemcisi::tabanAdresi(servis.adres()), httpIstemcisiAc(),
        []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("d1"); }};

    // These values repeat others and have to change together: "d1" is the token the api member's
    // coroutine returns, and company 7 is written both to the database's meta table and to the
    // service endpoints.
    EsitlemeOrtami() {
        servis.cihazBelirteciEkle(QStringLiteral("d1"));
        vt->metaYaz(QStringLiteral("company_id"), QStringLiteral("7"));
        uclar.setSirket(7);
    }

    // Yazma hizmetinin olay başına işlemi yerine tek işlemde doldurulur: ölçülen gönderimdir.
    void olaylarEkle(int adet) {
        // Inserts straight into giden in one transaction, so the sequence numbers are assigned
        // here by hand, from 1 to adet.
        vt->db().islem([&] {
            for (int sira = 1; sira <= adet; ++sira) {
                // The same id goes into the envelope and into the client_uuid column; the storage
                // benchmark later finds rows by that column.
                const QString id = uuid7();
                SiraliJson z;
                z["client_uuid"] = utf8(id);
                z["kind"] = "sale.create";
                z["device_seq"] = sira;
                z["occurred_at"] = "2024-05-01T09:00:00.000Z";
                z["business_date"] = "2024-05-01";
                z["offline_number"] = utf8(geciciNumara(QStringLiteral("AB12"), sira));
                z["refs"] = SiraliJson::object();
                // The amounts agree with each other: 2 x 12.50 gives the total of 25.00, and a
                // single cash payment covers it.
                z["payload"] = {
                    {"lines", {{{"product_id", 10}, {"quantity", "2"}, {"price", "12.50"}}}},
                    {"total", "25.00"},
                    {"payments", {{{"method", "cash"}, {"amount", "25.00"}}}}};
                z["license_id"] = nullptr;
                vt->db().calistir(
                    QStringLiteral("INSERT INTO giden(device_seq, client_uuid, tur, "
                                   "zarf, durum, olusturma) VALUES (?, ?, ?, ?, ?, ?)"),
                    {sira, id, QStringLiteral("sale.create"), jsonMetni(z),
                     QStringLiteral("bekliyor"), QStringLiteral("2024-05-01T09:00:00.000Z")});
            }
            // Moves the counter past the rows written by hand: after 10,000 events it holds 10001,
            // so a later event would not reuse a sequence number.
            vt->metaYaz(QStringLiteral("next_device_seq"), QString::number(adet + 1));
        });
    }
};

// Sahte hizmet aynı süreçte ve istemciyle sırayla çalışır (her paket yanıtı beklenir): süresi
// ölçülen zamanın içindedir. Payı ayrıca verilir (hizmet_payi: işleyicilerinde geçen sürenin
// toplama oranı; istemci_olay/s: o süre çıkarılınca kalan hız). Hizmetin HTTP okuma ve yazması
// bu paya girmez, istemcininkinde kalır.
void BM_KuyrukBosaltma(benchmark::State& durum) {
    const int adet = int(durum.range(0));
    // Both sums run over all iterations; the counters at the end are computed from them, not from
    // the library's own timer.
    std::chrono::nanoseconds toplam{0}, hizmet{0};
    for (auto _ : durum) {
        durum.PauseTiming();
        // Sending uses up the queue, so every iteration gets a new database and service, built
        // while the clock is stopped.
        auto o = std::make_unique<EsitlemeOrtami>();
        o->olaylarEkle(adet);
        auto g = Gonderici::yeni(o->api, o->depo, o->vt);
        // islemeSuresi is read before and after the send and only the difference is added, so
        // handler time spent before this point is not charged to the run.
        const auto hizmetBas = o->servis.islemeSuresi();
        const auto bas = std::chrono::steady_clock::now();
        durum.ResumeTiming();
        const auto ozet = gorevBekle(g->bosalt());
        durum.PauseTiming();
        toplam += std::chrono::steady_clock::now() - bas;
        hizmet += o->servis.islemeSuresi() - hizmetBas;
        // The result stands only if the sender reports exactly adet accepted events and the
        // endpoints recorded no violations; otherwise SkipWithError marks the benchmark as failed.
        if (ozet->kabul != adet || !o->uclar.ihlaller().isEmpty())
            durum.SkipWithError("eksik gönderim");
        // The sender was built from the client, store and database of o, so it is released first.
        // Both teardowns happen off the clock.
        g.reset();
        o.reset();
        durum.ResumeTiming();
    }
    durum.SetItemsProcessed(durum.iterations() * adet);
    const double saniye = std::chrono::duration<double>(toplam).count();
    const double hizmetSaniye = std::chrono::duration<double>(hizmet).count();
    if (saniye > 0) durum.counters["hizmet_payi"] = hizmetSaniye / saniye;
    // The check keeps the divisor positive. For example, with 30,000 events over three iterations,
    // 4 s in total and 1 s in the handlers, hizmet_payi is 0.25 and the client rate is 30,000 / 3
    // = 10,000 events per second.
    if (saniye > hizmetSaniye)
        durum.counters["istemci_olay/s"] =
            double(durum.iterations() * adet) / (saniye - hizmetSaniye);
}
// Real time is used because waiting on the network or on other threads does not show up in the
// main thread's CPU time.
BENCHMARK(BM_KuyrukBosaltma)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// Gönderimin veritabanı adımları, aynı ifadelerle: 100'lük paketin okunması, her olayın sonucu ve
// durumu tek işlemde (ifadeler paket başına bir kez hazırlanır), sayaçların yeniden sayılması.
// Hizmetin her olayı kabul ettiği varsayılır.
void BM_KuyrukBosaltmaDepolama(benchmark::State& durum) {
    const int adet = int(durum.range(0));
    for (auto _ : durum) {
        durum.PauseTiming();
        auto o = std::make_unique<EsitlemeOrtami>();
        o->olaylarEkle(adet);
        Baglanti& db = o->vt->db();
        durum.ResumeTiming();
        int islenen = 0;
        // There is no offset: each round marks its rows "kabul", so the same query then returns
        // the next ones. 10,000 events take 100 full rounds, and one more empty query ends the
        // loop. Without the status update below, it would never end.
        while (true) {
            const std::vector<Satir> satirlar =
                db.sorgu(QStringLiteral("SELECT client_uuid, zarf FROM giden WHERE durum = ? "
                                        "ORDER BY device_seq LIMIT %1")
                             .arg(Gonderici::kPaketBoyutu),
                         {QStringLiteral("bekliyor")});
            if (satirlar.empty()) break;
            const QString zaman = isoMetni(gercekSaat());
            // The result rows and the status changes of a packet commit together, so an event
            // cannot be marked accepted without its result.
            db.islem([&] {
                // Ten values are bound: nine columns, then the id a second time for the subquery
                // that copies kullanici_id from giden. The conflict clause overwrites an existing
                // result for the same client_uuid instead of failing.
                Ifade sonucYaz = db.hazirla(QStringLiteral(
                    "INSERT INTO sonuc(client_uuid, durum, final_number, result_type, result_id, "
                    "uyarilar, kod, mesaj, islenme, kullanici_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                    "?, (SELECT kullanici_id FROM giden WHERE client_uuid = ?)) ON "
                    "CONFLICT(client_uuid) DO UPDATE SET durum = excluded.durum, final_number = "
                    "excluded.final_number, result_type = excluded.result_type, result_id = "
                    "excluded.result_id, uyarilar = excluded.uyarilar, kod = excluded.kod, mesaj "
                    "= excluded.mesaj, islenme = excluded.islenme, kullanici_id = "
                    "excluded.kullanici_id"));
                Ifade durumYaz =
                    db.hazirla(QStringLiteral("UPDATE giden SET durum = ? WHERE client_uuid = ?"));
                // Steps the statement until it has no more rows, then resets it; SQLite refuses
                // new bindings on a statement that has been stepped but not reset.
                const auto calistir = [](Ifade& ifade, const Degerler& degerler) {
                    ifade.baglaHepsi(degerler);
                    while (ifade.adim()) {
                    }
                    ifade.sifirla();
                };
                for (const Satir& s : satirlar) {
                    const QString id = *s.metin(u"client_uuid");
                    // Elements of a braced list are evaluated left to right, so the increment
                    // inside "S-%1" happens before islenen is read as result_id: the first event
                    // gets "S-1" and 1. Reordering these values would break the pairing.
                    calistir(
                        sonucYaz,
                        {id, QStringLiteral("kabul"), QStringLiteral("S-%1").arg(++islenen),
                         QStringLiteral("sale"), islenen, Deger(), Deger(), Deger(), zaman, id});
                    calistir(durumYaz, {QStringLiteral("kabul"), id});
                }
            });
            // Runs after every packet, so 10,000 events add 200 count queries to the measured
            // time.
            for (const char* d : {"bekliyor", "ret"}) {
                benchmark::DoNotOptimize(
                    db.ilkSatir(QStringLiteral("SELECT count(*) AS n FROM giden WHERE durum = ?"),
                                {QString::fromLatin1(d)}));
            }
        }
        durum.PauseTiming();
        if (islenen != adet) durum.SkipWithError("eksik işlem");
        o.reset();
        durum.ResumeTiming();
    }
    durum.SetItemsProcessed(durum.iterations() * adet);
}
BENCHMARK(BM_KuyrukBosaltmaDepolama)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// Ürün sayfaları birer birer kurulup işlenir: milyon ürünün JSON ağacı bir arada tutulmaz (ölçülen
// süreçte gigabaytlarca bellek demekti; gerçek istemcide hizmetin verisi başka makinededir).
template <class Isle>
void urunSayfalari(int adet, Isle&& isle) {
    // The inner limit shortens the last page when adet is not a multiple of the page size. Ids
    // start at 1 but names and barcodes use i: the first product has id 1, name "Ürün 0" and
    // barcode 8691000000. Box barcodes start with 868, so they never equal a product's own
    // barcode.
    for (int bas = 0; bas < adet; bas += AnlikGoruntu::kSayfaBoyutu) {
        SiraliJson urunler = SiraliJson::array();
        for (int i = bas; i < std::min(adet, bas + AnlikGoruntu::kSayfaBoyutu); ++i) {
            urunler.push_back({{"id", i + 1},
                               {"name", "Ürün " + std::to_string(i)},
                               {"barcode", "869" + std::to_string(1000000 + i)},
                               {"unit", "adet"},
                               {"vat_rate", "0.20"},
                               {"stock", "12.5"},
                               {"sale_price", "19.90"},
                               {"units",
                                {{{"unit", "koli"},
                                  {"factor", 12},
                                  {"barcode", "868" + std::to_string(1000000 + i)}}}}});
        }
        // The page is a temporary that dies after this call, so isle must copy or convert whatever
        // it wants to keep.
        isle(SiraliJson{{"data", {{"items", std::move(urunler)}}}});
    }
}

// Aktarımın depolama payı: aynı ürünler, aktarımın ürün ifadeleriyle (Veritabani::urunYaz'ınkiler),
// sayfa başına bir işlemde. Değerler önceden hazırdır. İkinci değer 1 ise ad indeksinin
// tetikleyicileri yazımdan önce kalkar (ilk indirme onları ilk sayfadan sonra kaldırır): yalnız
// tabloların yazımı. 2 ise ölçülen yalnız, öyle yazılmış ürünlerden ad indeksinin adım adım
// baştan kurulumudur (aktarımın sonundaki iş).
void BM_HamSayfaliUrunYazimi(benchmark::State& durum) {
    const int adet = int(durum.range(0));
    // True for modes 1 and 2 alike: the index build in mode 2 also starts from products written
    // without the triggers.
    const bool izlemesiz = durum.range(1) != 0;
    const bool dizinKurulumu = durum.range(1) == 2;
    // A product already converted to bind values. The eight values in urun follow the column order
    // of the INSERT below, so the two lists must change together; id is kept apart for the barcode
    // statements.
    struct UrunSatiri {
        Degerler urun;
        std::int64_t id;
        QStringList barkodlar;
    };
    // Filled once and only read in the loop, so all iterations write the same rows and JSON
    // conversion is never timed.
    std::vector<std::vector<UrunSatiri>> sayfalar;
    urunSayfalari(adet, [&](const SiraliJson& sayfa) {
        auto& satirlar = sayfalar.emplace_back();
        for (const SiraliJson& e : sayfa["data"]["items"]) {
            const QString ad = qmetin(e["name"].get<std::string>());
            const std::int64_t id = e["id"].get<std::int64_t>();
            satirlar.push_back(
                {{id, ad, aramaMetni(ad), qmetin(e["barcode"].get<std::string>()),
                  qmetin(e["unit"].get<std::string>()), qmetin(e["vat_rate"].get<std::string>()),
                  qmetin(e["stock"].get<std::string>()), jsonMetni(e)},
                 id,
                 birimBarkodlari(e)});
        }
    });
    // The maximum over all steps of all iterations, in milliseconds; only mode 2 changes it.
    double enUzunAdim = 0;
    for (auto _ : durum) {
        durum.PauseTiming();
        auto o = std::make_unique<EsitlemeOrtami>();
        Baglanti& db = o->vt->db();
        if (izlemesiz) urunDiziniIzlemesiniBirak(db, QStringLiteral("main"));
        // In mode 2 the clock stays stopped while the products are loaded and starts just before
        // the index build.
        if (!dizinKurulumu) durum.ResumeTiming();
        for (const auto& sayfa : sayfalar) {
            db.islem([&] {
                Ifade yaz = db.hazirla(QStringLiteral(
                    "INSERT INTO urun(id, ad, ad_arama, barkod, birim, kdv, stok, veri) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(id) DO UPDATE SET "
                    "ad = excluded.ad, ad_arama = excluded.ad_arama, barkod = excluded.barkod, "
                    "birim = excluded.birim, kdv = excluded.kdv, stok = excluded.stok, "
                    "veri = excluded.veri"));
                // Old unit barcodes are removed before the current ones are inserted, so a
                // rewritten product keeps none that it no longer has. In this new database the
                // delete finds nothing, but its cost is still measured.
                Ifade barkodSil =
                    db.hazirla(QStringLiteral("DELETE FROM urun_birim_barkod WHERE urun_id = ?"));
                // OR IGNORE skips a row that would break a uniqueness rule, so a repeated barcode
                // does not abort the whole page.
                Ifade barkodYaz = db.hazirla(QStringLiteral(
                    "INSERT OR IGNORE INTO urun_birim_barkod(barkod, urun_id) VALUES (?, ?)"));
                const auto calistir = [](Ifade& ifade, const Degerler& degerler) {
                    ifade.baglaHepsi(degerler);
                    while (ifade.adim()) {
                    }
                    ifade.sifirla();
                };
                for (const UrunSatiri& u : sayfa) {
                    calistir(yaz, u.urun);
                    calistir(barkodSil, {u.id});
                    for (const QString& b : u.barkodlar) calistir(barkodYaz, {b, u.id});
                }
            });
        }
        if (dizinKurulumu) {
            // İlk indirmenin sonundaki gibi: ad indeksi her adımı kendi işleminde, baştan.
            durum.ResumeTiming();
            // Her adım yazma kuyruğunda bir iştir: en uzunu, arkasındaki satışın beklediğidir.
            UrunDiziniKurulumu kurulum(QStringLiteral("main"));
            // adim returns true once the build is complete. Each call has its own transaction, and
            // the time taken includes the commit.
            for (bool bitti = false; !bitti;) {
                const auto bas = std::chrono::steady_clock::now();
                bitti = db.islem([&] { return kurulum.adim(db); });
                enUzunAdim = std::max(enUzunAdim, std::chrono::duration<double, std::milli>(
                                                      std::chrono::steady_clock::now() - bas)
                                                      .count());
            }
        }
        durum.PauseTiming();
        const auto n = db.ilkSatir(QStringLiteral("SELECT count(*) FROM urun"));
        // Counts rows in the table rather than calls made, so products that overwrote each other
        // would show up as missing.
        if ((*n)[0].tamsayi() != adet) durum.SkipWithError("eksik yazım");
        // Mode 2 must also leave the name index up to date; the row count alone would not reveal
        // an unfinished build.
        if (dizinKurulumu && !urunDiziniGuncel(db, QStringLiteral("main")))
            durum.SkipWithError("indeks kurulmadı");
        o.reset();
        durum.ResumeTiming();
    }
    durum.SetItemsProcessed(durum.iterations() * adet);
    if (dizinKurulumu) durum.counters["en_uzun_adim_ms"] = enUzunAdim;
}
// The second argument is the mode. Comparing {100000, 0} with {100000, 1} shows what the triggers
// cost during writing, while {1000000, 2} times only the index build.
BENCHMARK(BM_HamSayfaliUrunYazimi)
    ->Args({50000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_AnlikGoruntuAktarimi(benchmark::State& durum) {
    const int adet = int(durum.range(0));
    QList<EsitlemeUclari::YazilmisSayfa> sayfalar;
    // Pages are turned into their written form one at a time before the loop, so the iterations
    // share them and this work is not part of the transfer time.
    urunSayfalari(adet, [&](const SiraliJson& s) { sayfalar.append(EsitlemeUclari::yaz(s)); });
    TakilmaYoklayicisi yoklayici;
    TurDagilimi dagilim;
    for (auto _ : durum) {
        durum.PauseTiming();
        auto o = std::make_unique<EsitlemeOrtami>();
        o->uclar.setYazilmisSayfalar(sayfalar);
        AnlikGoruntu yukleyici(o->api, o->vt);
        durum.ResumeTiming();
        // Aktarım sürerken GUI iş parçacığının en uzun turu (sayfa yazımı ondan çıkmalı).
        yoklayici.basla();
        gorevBekle(yukleyici.indir());
        // The probe is stopped before the clock, so it covers the download only and not the count
        // query or the teardown.
        const double tur = yoklayici.bitir();
        durum.PauseTiming();
        // Collects each iteration's probe result; dagilim reports them together after the loop.
        dagilim.ekle(yoklayici, tur);
        // Checks the transfer by its effect: the table must hold exactly adet products once indir
        // has finished.
        const auto n = o->vt->db().ilkSatir(QStringLiteral("SELECT count(*) FROM urun"));
        if ((*n)[0].tamsayi() != adet) durum.SkipWithError("eksik aktarım");
        o.reset();
        durum.ResumeTiming();
    }
    durum.SetItemsProcessed(durum.iterations() * adet);
    dagilim.yaz(durum);
}
BENCHMARK(BM_AnlikGoruntuAktarimi)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
