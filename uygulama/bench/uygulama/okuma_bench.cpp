// Okuma modeli ölçümleri, üretilmiş veriyle: 100.000 ürün içinde arama (ad ve barkod, en çok 8
// sonuç), 20.000 cari içinde arama, 5.000 ve 50.000 yerel olayla günlük kasa ve cihaz özeti.
//
// Hedefler (etikette de yazar): ad araması hiç eşleşmeyende de çok eşleşende de 0,5 ms'nin altında;
// günlük kasa ve cihaz özeti aynı koşudaki saklanan sütunların ham okumasının en çok 1,5 katı.
//
// Aynı çalıştırmada ham tabanlar (Ham*_C): aynı veritabanında, doğrudan SQLite C arayüzüyle,
// yalnız satırları okuyan sorgular. Ad taraması bütün adları LIKE ile yürür (indekssiz aramanın
// tabanı), üçlü sorgusu yalnız indeksin adaylarını sayar; olay satırları zarflarıyla ve özet
// sütunlarıyla okunur (kasanın ve özetin ayrıştırmadan önceki tabanı).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>

#include "gorev_bekle.h"
#include "kesinti/kesinti_okuma.h"
#include "veri/sema.h"
#include "veri/veritabani.h"

using namespace lorbek;

namespace {

// Fills databases with generated shop data, then times KesintiOkuma's searches and daily reports
// next to plain SQLite passes over the same tables. The data sets are built on first use by
// veri(), olay50000() and milyonUrun() and then shared, so a benchmark must leave them unchanged
// or it would alter the results of those that run later. Searches go through the reader, while the
// raw baselines step a statement on the same connection's handle. The reports run through
// hamlaBirlikte, which alternates a raw pass with the report and publishes the ratio of the two.
constexpr int kUrunSayisi = 100000;
constexpr int kCariSayisi = 20000;
constexpr int kOlaySayisi = 5000;
const QString kAnahtar = QStringLiteral("Zm9vYmFyYmF6cXV4cXV1eGZvb2JhcmJhenF1eHF1dXg=");

// 2024-05-01 09:00 UTC, İstanbul'da öğle.
An simdi() {
    // A fixed clock, given to the readers and the reports, keeps results independent of the day on
    // which the benchmark runs.
    return *isoOku(u"2024-05-01T09:00:00.000Z");
}

// Each word is drawn about equally often, so "çikolata" is in roughly 1 of 20 names, about 5,000
// of 100,000, and "kahve" is in none. The search cases below depend on both facts, so check them
// before changing this list.
const char* const kUrunAdlari[] = {"Çay",      "Şeker",        "Un",      "Süt",      "Peynir",
                                   "Zeytin",   "Ayçiçek Yağı", "Makarna", "Pirinç",   "Mercimek",
                                   "Deterjan", "Sabun",        "Şampuan", "Kalem",    "Defter",
                                   "Pil",      "Ampul",        "Bisküvi", "Çikolata", "Gofret"};
const char* const kMarkalar[] = {"Anadolu", "Ege",    "Karadeniz", "Marmara", "Toros",
                                 "Uludağ",  "Kaçkar", "Erciyes",   "Munzur",  "Nemrut"};
const char* const kAdlar[] = {"Ahmet", "Ayşe",   "Mehmet",  "Fatma",  "Mustafa", "Emine",
                              "Ali",   "Hatice", "Hüseyin", "Zeynep", "İsmail",  "Elif"};
// With twelve surnames, "yılmaz" belongs to about 1,667 of the 20,000 customers, far above the
// limit of 8 results.
const char* const kSoyadlar[] = {"Yılmaz", "Kaya",   "Demir",  "Şahin", "Çelik", "Yıldız",
                                 "Aydın",  "Öztürk", "Arslan", "Doğan", "Kılıç", "Aslan"};

QString barkod(int i) {
    // Pads the number to ten digits after the prefix, giving 13 characters: 54321 becomes
    // 8690000054321. The largest id used, 1000000, still fits the padding, so the length stays
    // constant and barcodes stay unique.
    return QStringLiteral("869%1").arg(i, 10, 10, QLatin1Char('0'));
}

// Builds the JSON stored alongside a product's own columns. Ids divisible by 50 are marked
// inactive, which makes 2,000 of the 100,000 products.
SiraliJson urunVerisi(int i, const QString& ad) {
    SiraliJson v = {{"id", i},
                    {"name", utf8(ad)},
                    {"barcode", utf8(barkod(i))},
                    {"unit", "adet"},
                    {"vat_rate", "0.20"},
                    {"sale_price", "24.90"},
                    {"sale_price_includes_vat", true},
                    {"currency_code", "TRY"},
                    {"is_active", i % 50 != 0},
                    {"track_stock", true}};
    // Every fourth product also gets a box of 12 with its own barcode, "2" followed by the id in
    // twelve digits. Product 54320 is divisible by 4 and so has 2000000054320, the code that the
    // birim_barkodu case looks for.
    if (i % 4 == 0) {
        v["units"] = {{{"unit", "Koli"},
                       {"factor", 12},
                       {"barcode", utf8(QStringLiteral("2%1").arg(i, 12, 10, QLatin1Char('0')))}}};
        // Price list 1 is the list that the generated customers carry in their own JSON.
        v["prices"] = {{{"price_list_id", 1}, {"price", "22.00"}}};
    }
    return v;
}

// Wraps a payload in the common event envelope. The client_uuid is computed from the sequence
// number alone (42 ends in 000000000042), so a later event can name an earlier one without looking
// it up. The time of occurrence is the same for all events; only the business date varies.
SiraliJson zarf(std::int64_t sira, const char* tur, const SiraliJson& yuk, const QString& gun) {
    return {
        {"client_uuid",
         utf8(QStringLiteral("01900000-0000-7000-8000-%1").arg(sira, 12, 10, QLatin1Char('0')))},
        {"kind", tur},
        {"device_seq", sira},
        {"occurred_at", "2024-05-01T08:00:00.000Z"},
        {"business_date", utf8(gun)},
        {"offline_number", nullptr},
        {"refs", SiraliJson::object()},
        {"payload", yuk},
        {"license_id", nullptr}};
}

// Ölçümlerin paylaştığı veritabanı: bir kez kurulur. Olayların ölçeği büyütülen kopyası
// (50.000 olay) da hesaplı ve kataloglu (100.000 ürün, 20.000 cari) bir şirkettir.
struct Veri {
    // Declared ahead of vt because members are destroyed in reverse order: the folder has to
    // outlast the connection to the file inside it.
    QTemporaryDir klasor;
    std::shared_ptr<Veritabani> vt;
    std::unique_ptr<KesintiOkuma> okuma;

    // Writes the catalogue, then the events, then the acceptance marks, and creates the reader
    // last, over finished data. With katalog false the product and customer loops end at once, but
    // the accounts, the register and the summary are still written.
    explicit Veri(int olaySayisi = kOlaySayisi, bool katalog = true) {
        // Sets the zone for the whole process, so local dates do not follow the machine's own
        // setting. tzset has to come after setenv, since it makes the C library read the new
        // value.
        setenv("TZ", "Europe/Istanbul", 1);
        tzset();
        vt = gorevBekle(Veritabani::ac(kAnahtar, klasor.filePath(QStringLiteral("olcum.db"))));
        // A fixed seed gives the same data on repeated runs of one build, which keeps timings and
        // result counts comparable.
        std::mt19937 rastgele(7);
        // The list is taken by reference to keep its array type; as a pointer it would have no
        // size for std::size.
        auto sec = [&](const auto& dizi) {
            return QString::fromUtf8(dizi[rastgele() % std::size(dizi)]);
        };
        Baglanti& db = vt->db();
        db.islem([&] {
            for (int i = 1; katalog && i <= kUrunSayisi; ++i) {
                // Weights run from 50 to 1000 g in steps of 50: a draw with remainder 14 gives 50
                // × 15 = 750 g. Ten brands, twenty words and twenty weights make 4,000 possible
                // names, so each is shared by about 25 products.
                const QString ad = sec(kMarkalar) + u' ' + sec(kUrunAdlari) +
                                   QStringLiteral(" %1 g").arg(50 * (1 + rastgele() % 20));
                vt->urunYaz(i, ad, barkod(i), QStringLiteral("adet"), QStringLiteral("0.20"),
                            QStringLiteral("10"), jsonMetni(urunVerisi(i, ad)));
            }
            // Anlık görüntü her sayfanın sonunda yaptığı gibi: ürün adı indeksi güncellenir.
            urunDiziniTazele(db, QStringLiteral("main"));
            // Prepared once and reused for all customers, so the SQL is not parsed 20,000 times.
            Ifade cari = db.hazirla(QStringLiteral(
                "INSERT INTO cari(id, ad, ad_arama, vkn, telefon, bakiye, bakiye_saati, veri) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
            for (int i = 1; katalog && i <= kCariSayisi; ++i) {
                const QString ad =
                    sec(kAdlar) + u' ' + sec(kSoyadlar) + QStringLiteral(" %1").arg(i);
                // Customer 100 gets 1000000000 + 100 × 7919 = 1000791900, the number searched for
                // by the vergi_no case. The last customer reaches 1158380000, so the numbers stay
                // distinct and ten digits long.
                const QString vkn = QStringLiteral("%1").arg(1000000000LL + i * 7919LL);
                // Customer 12345 gets 05320012345, the number used by the telefon case.
                const QString telefon = QStringLiteral("0532%1").arg(i, 7, 10, QLatin1Char('0'));
                // SQLite rejects new bindings on a statement that has been stepped but not reset,
                // so this must come before the values are bound.
                cari.sifirla();
                cari.baglaHepsi(
                    {i, ad, aramaMetni(ad), vkn, telefon, QStringLiteral("120.00"),
                     QStringLiteral("2024-05-01T06:00:00.000Z"),
                     jsonMetni(SiraliJson{{"id", i}, {"name", utf8(ad)}, {"price_list_id", 1}})});
                cari.adim();
            }
            db.calistir(QStringLiteral(
                "INSERT INTO hesap(id, ad, veri, bakiye, bakiye_saati) VALUES "
                "(1, 'Kasa', '{\"type\":\"cash\"}', '1000.00', '2024-05-01T06:00:00.000Z'), "
                "(2, 'POS', '{\"type\":\"pos\"}', '0.00', '2024-05-01T06:00:00.000Z'), "
                "(3, 'Banka', '{\"type\":\"bank\"}', '5000.00', '2024-05-01T06:00:00.000Z')"));
            // Register 1 links cash to account 1 and cards to account 2, both inserted just above.
            // The generated sales name this register, so its id and the account ids must stay in
            // step.
            vt->metaYaz(QStringLiteral("pos_registers"),
                        QStringLiteral(R"([{"id":1,"cash_account_id":1,"card_account_id":2}])"));
            // The stored times are ordered: balances at 06:00, this summary at 07:00, events at
            // 08:00, and the fixed clock at 09:00 UTC. Moving one of them can change which events
            // count as newer than the stored figures.
            vt->metaYaz(QStringLiteral("summary"),
                        QStringLiteral(
                            R"({"at":"2024-05-01T07:00:00.000Z","date":"2024-05-01",)"
                            R"("sales_today":{"count":40,"total":"4000.00"},)"
                            R"("expenses_month":{"count":5,"total":"500.00"},"cash":"1000.00"})"));
        });
        // Yerel olaylar: satışlar, tahsilatlar, giderler, hızlı cariler ve birkaç iptal; bir
        // kısmı kabul edilmiş.
        for (int i = 1; i <= olaySayisi; ++i) {
            // Odd numbers fall in May and even ones in April, on days 1 to 28, so the date is
            // valid in both months. For example, 5 gives 2024-05-06 and 28 gives 2024-04-01.
            const QString gun = QStringLiteral("2024-%1-%2")
                                    .arg(4 + (i % 2), 2, 10, QLatin1Char('0'))
                                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            // The envelope is built in a callback because its id and device_seq both need the
            // sequence number, which is known only once olayEkle supplies it.
            vt->olayEkle(
                [&](std::int64_t n) -> SiraliJson {
                    // Ten consecutive events hold one new contact, two expenses, one collection,
                    // one cancellation and five sales. With 5,000 events that is 500, 1,000, 500,
                    // 500 and 2,500; the larger set keeps the same shares.
                    switch (i % 10) {
                        case 0:
                            return zarf(n, "contact.create",
                                        {{"name", utf8(QStringLiteral("Hızlı Cari %1").arg(i))},
                                         {"phone", "05550000000"}},
                                        gun);
                        case 1:
                        case 2:
                            return zarf(
                                n, "expense.create",
                                {{"amount", "12.50"}, {"account_id", 1}, {"category_id", 3}}, gun);
                        case 3:
                            return zarf(n, "payment.create",
                                        {{"type", "collection"},
                                         {"amount", "100"},
                                         {"account_id", 1},
                                         {"contact_id", 1 + i}},
                                        gun);
                        case 4: {
                            SiraliJson z = zarf(n, "record.cancel", {{"reason", "yanlış"}}, gun);
                            // Rebuilds the id of the event three places back, using the same
                            // pattern as zarf; the two patterns must change together. When n runs
                            // level with i, event 14 cancels event 11, which is an expense.
                            z["refs"] = {{"target_client_uuid",
                                          utf8(QStringLiteral("01900000-0000-7000-8000-%1")
                                                   .arg(n - 3, 12, 10, QLatin1Char('0')))}};
                            return z;
                        }
                        default: {
                            SiraliJson satirlar = SiraliJson::array();
                            for (int k = 0; k < 3; ++k) {
                                // Three neighbouring products per sale: event 5 takes 36, 37 and
                                // 38. The remainder wraps large event numbers back into 1 to
                                // 100,000, so a line refers to an id inside the catalogue.
                                satirlar.push_back({{"product_id", 1 + (i * 7 + k) % kUrunSayisi},
                                                    {"quantity", "2"},
                                                    {"unit_price", "24.90"}});
                            }
                            // Each sale is paid in two ways, 40.00 in cash and 9.80 by card, so
                            // the stored payments hold more than one method.
                            return zarf(n, "sale.create",
                                        {{"register_id", 1},
                                         {"lines", satirlar},
                                         {"payments",
                                          {{{"method", "cash"}, {"amount", "40.00"}},
                                           {{"method", "card"}, {"amount", "9.80"}}}}},
                                        gun);
                        }
                    }
                },
                std::nullopt);
        }
        // Has to follow the event loop, because it selects from the rows written there. Both
        // statements use the same test on device_seq, so an event marked accepted also has its row
        // in sonuc; this covers about one event in three.
        db.islem([&] {
            db.calistir(QStringLiteral(
                "INSERT INTO sonuc(client_uuid, durum, islenme) SELECT client_uuid, 'kabul', "
                "'2024-05-01T06:30:00.000Z' FROM giden WHERE device_seq % 3 = 0"));
            db.calistir(
                QStringLiteral("UPDATE giden SET durum = 'kabul' WHERE device_seq % 3 = 0"));
        });
        // Sayfa önbelleği önerisini ölçmek için: OLCUM_ONBELLEK=-65536 (KiB, SQLite'ın biçimi).
        // Varsayılan önbellek (2 MiB) taramalarda sayfaları her seferinde yeniden çözer.
        bool sayi = false;
        // An unset or non-numeric variable returns 0 and leaves sayi false. Without that flag, 0
        // would be taken as a requested cache size.
        const int onbellek = qEnvironmentVariableIntValue("OLCUM_ONBELLEK", &sayi);
        if (sayi) db.calistir(QStringLiteral("PRAGMA cache_size = %1").arg(onbellek));
        // The reader receives a function rather than a moment, so it can ask for the time whenever
        // it needs it and still gets the fixed one.
        okuma = std::make_unique<KesintiOkuma>(vt, [] { return simdi(); });
    }
};

Veri& veri() {
    // Built at the first call, not at program start, so a filtered run that needs no shared data
    // skips the setup. Callers fetch it before their timing loop, which keeps construction out of
    // the measurements.
    static Veri* v = new Veri;  // süreç sonuna dek yaşar
    return *v;
}

Veri& olay50000() {
    // A second database with its own folder and connection, so its 50,000 events do not slow the
    // benchmarks that use the small set.
    static Veri* v = new Veri(50000, true);
    return *v;
}

// Repeats one product search with at most 8 results. The count from the last pass is published as
// bulunan, which shows whether a case really matched many, few or no products.
void UrunAra(benchmark::State& durum, QString metin, const char* hedef) {
    KesintiOkuma& o = *veri().okuma;
    std::size_t bulunan = 0;
    for (auto _ : durum) {
        auto sonuc = o.urunAra(metin, 8);
        bulunan = sonuc.size();
        benchmark::DoNotOptimize(sonuc);
    }
    durum.counters["bulunan"] = static_cast<double>(bulunan);
    // Cases without a target pass an empty text and get no label.
    if (*hedef) durum.SetLabel(hedef);
}
BENCHMARK_CAPTURE(UrunAra, ad_cok_eslesen, QStringLiteral("çikolata"), "hedef < 0,5 ms")
    ->Unit(benchmark::kMillisecond);
// One brand, word and weight together occur in about 1 of 4,000 names, so about 25 products fit.
BENCHMARK_CAPTURE(UrunAra, ad_az_eslesen, QStringLiteral("uludağ pil 750"), "")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UrunAra, ad_eslesmeyen, QStringLiteral("kahve"), "hedef < 0,5 ms")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UrunAra, ana_barkod, barkod(54321), "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UrunAra, birim_barkodu, QStringLiteral("2000000054320"), "")
    ->Unit(benchmark::kMillisecond);
// Elle yazılan barkodun ilk tuşları: bir-iki karakterlik anahtar üçlü indeksle aranamaz, adlar
// sırayla yürünür. "86" hiçbir adda yok (bütün adlar yürünür), "8" "850 g"lerde erken bulunur;
// "869" üçlü indeksle hiç ad yürümeden biter.
BENCHMARK_CAPTURE(UrunAra, iki_karakter_eslesmeyen, QStringLiteral("86"),
                  "bir tuş: hedef < 16,7 ms")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UrunAra, tek_karakter, QStringLiteral("8"), "")->Unit(benchmark::kMillisecond);
// All main barcodes start with these three digits, yet no product name contains them.
BENCHMARK_CAPTURE(UrunAra, uc_karakter, QStringLiteral("869"), "")->Unit(benchmark::kMillisecond);

// Elle yazılan bir barkodun her tuşu: yazıldıkça ürün araması (en çok 8 sonuç). Yineleme bütün
// barkodu baştan sona yazar; en_uzun_tus_ms en yavaş tuşun süresidir (hedef: bir kare, 16,7 ms).
void BarkodYazimi(benchmark::State& durum) {
    KesintiOkuma& o = *veri().okuma;
    const QString tam = barkod(54321);
    QElapsedTimer saat;
    qint64 enUzun = 0;
    QString enUzunOnek;
    for (auto _ : durum) {
        // Starts at one character, so the empty text is not searched; one iteration runs 13
        // searches, from "8" to 8690000054321. The time reported by the framework is for all 13
        // together.
        for (qsizetype n = 1; n <= tam.size(); ++n) {
            const QString onek = tam.left(n);
            saat.start();
            auto sonuc = o.urunAra(onek, 8);
            // Read straight after the search, so the bookkeeping that follows is not charged to
            // the keystroke.
            const qint64 gecen = saat.nsecsElapsed();
            benchmark::DoNotOptimize(sonuc);
            // On a tie the earlier, shorter prefix is kept. The maximum covers all iterations, so
            // a single slow search is enough to raise it.
            if (gecen > enUzun) {
                enUzun = gecen;
                enUzunOnek = onek;
            }
        }
    }
    durum.counters["en_uzun_tus_ms"] = double(enUzun) / 1e6;
    durum.SetLabel(("en yavaş: \"" + enUzunOnek + "\"; hedef < 16,7 ms").toStdString());
}
BENCHMARK(BarkodYazimi)->Unit(benchmark::kMillisecond);

// 1.000.000 ürün: adı anahtarın üçlülerini taşıyan ama anahtarı taşımayan çok aday (ilk 500
// adayda 8'den az eşleşme). Hedef: öbür aramalar gibi 0,5 ms'nin altında. Taban: aynı
// veritabanında bütün adların LIKE ile yürünmesi (eski geri dönüş yolu).
struct MilyonUrun {
    QTemporaryDir klasor;
    std::shared_ptr<Veritabani> vt;
    std::unique_ptr<KesintiOkuma> okuma;
    MilyonUrun() {
        vt = gorevBekle(Veritabani::ac(kAnahtar, klasor.filePath(QStringLiteral("milyon.db"))));
        // The names follow the same scheme as in Veri, but a million products share the 4,000
        // possible names, about 250 each.
        std::mt19937 rastgele(11);
        auto sec = [&](const auto& dizi) {
            return QString::fromUtf8(dizi[rastgele() % std::size(dizi)]);
        };
        Baglanti& db = vt->db();
        db.islem([&] {
            for (int i = 1; i <= 1000000; ++i) {
                const QString ad = sec(kMarkalar) + u' ' + sec(kUrunAdlari) +
                                   QStringLiteral(" %1 g").arg(50 * (1 + rastgele() % 20));
                // The product JSON is left as an empty object: this data set serves name searches
                // only, and a full document would just make the build longer.
                vt->urunYaz(i, ad, barkod(i), QStringLiteral("adet"), QStringLiteral("0.20"),
                            QStringLiteral("10"), QStringLiteral("{}"));
            }
            // Called once after the last row, within the same islem call, instead of after each
            // product.
            urunDiziniTazele(db, QStringLiteral("main"));
        });
        okuma = std::make_unique<KesintiOkuma>(vt, [] { return simdi(); });
    }
};
// The first call writes a million products, so it must stay outside timed loops; runs that select
// none of the Milyon cases never pay for it.
MilyonUrun& milyonUrun() {
    static MilyonUrun* v = new MilyonUrun;
    return *v;
}

// Counterpart of UrunAra on the large data set. The target in the label does not change, since
// search time is meant not to grow with the catalogue.
void UrunAra_Milyon(benchmark::State& durum, QString metin) {
    KesintiOkuma& o = *milyonUrun().okuma;
    std::size_t bulunan = 0;
    for (auto _ : durum) {
        auto sonuc = o.urunAra(metin, 8);
        bulunan = sonuc.size();
        benchmark::DoNotOptimize(sonuc);
    }
    durum.counters["bulunan"] = static_cast<double>(bulunan);
    durum.SetLabel("hedef < 0,5 ms");
}
// "ege 50 g": Ege markalı 50/500/550 gramlık adlar "ege", " 50" ve "0 g"yi taşır, hiçbiri
// "ege 50 g" değildir. "ı 50 g": çok aday, seyrek eşleşme (yalnız "yağı 50 g").
BENCHMARK_CAPTURE(UrunAra_Milyon, eslesmeyen_cok_aday, QStringLiteral("ege 50 g"))
    ->Unit(benchmark::kMillisecond);
// Only the oil at 50 g fits: 1 word in 20 and 1 weight in 20, so about 2,500 of the million
// products.
BENCHMARK_CAPTURE(UrunAra_Milyon, seyrek_eslesen, QStringLiteral("ı 50 g"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UrunAra_Milyon, cok_eslesen, QStringLiteral("çikolata"))
    ->Unit(benchmark::kMillisecond);

// Uses the reader's own connection, so both see the same file and page cache. The unary plus in
// the query stops SQLite from using an index to narrow the LIKE condition, which forces the names
// to be tested one by one.
void HamAdTaramasi_Milyon_C(benchmark::State& durum, const char* kalip) {
    sqlite3* db = milyonUrun().vt->db().tutamak();
    sqlite3_stmt* ifade = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT id FROM urun WHERE +ad_arama LIKE ?1 ESCAPE '\\' ORDER BY "
                       "ad_arama, id LIMIT 8",
                       -1, &ifade, nullptr);
    std::size_t satir = 0;
    for (auto _ : durum) {
        // Cleared on each pass, so the counter shows the rows of one scan and not the sum over
        // iterations.
        satir = 0;
        sqliteOncesiTemizle();  // bağlantının her adımdan önce yaptığı gibi
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must live until
        // the scan ends; the pattern is a string literal and does.
        sqlite3_bind_text(ifade, 1, kalip, -1, SQLITE_STATIC);
        while (sqlite3_step(ifade) == SQLITE_ROW) ++satir;
        // Needed before the next pass can bind again.
        sqlite3_reset(ifade);
    }
    sqlite3_finalize(ifade);
    durum.counters["satir"] = static_cast<double>(satir);
}
BENCHMARK_CAPTURE(HamAdTaramasi_Milyon_C, eslesmeyen_cok_aday, "%ege 50 g%")
    ->Unit(benchmark::kMillisecond);

void BarkodBul(benchmark::State& durum) {
    KesintiOkuma& o = *veri().okuma;
    for (auto _ : durum) {
        // The barcode is formatted inside the loop, so that small cost is part of the result.
        auto u = o.barkodBul(barkod(77777));
        benchmark::DoNotOptimize(u);
    }
}
BENCHMARK(BarkodBul)->Unit(benchmark::kMillisecond);

void CariAra(benchmark::State& durum, QString metin) {
    KesintiOkuma& o = *veri().okuma;
    std::size_t bulunan = 0;
    for (auto _ : durum) {
        auto sonuc = o.cariAra(metin, 8);
        bulunan = sonuc.size();
        benchmark::DoNotOptimize(sonuc);
    }
    durum.counters["bulunan"] = static_cast<double>(bulunan);
}
BENCHMARK_CAPTURE(CariAra, ad, QStringLiteral("yılmaz"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CariAra, vergi_no, QStringLiteral("1000791900"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CariAra, telefon, QStringLiteral("05320012345"))->Unit(benchmark::kMillisecond);
// Neither the generated names nor the numbers contain this text, so it measures a search that
// finds nothing.
BENCHMARK_CAPTURE(CariAra, eslesmeyen, QStringLiteral("xyz"))->Unit(benchmark::kMillisecond);

// Ham taban: ifade bir kez hazırlanır, her yinelemede bağlanıp sonuna dek adımlanır; her satırın
// ilk sütunu okunur (metin sütunları metin olarak).
std::size_t hamAdimla(sqlite3_stmt* ifade, const char* metin, std::size_t& bayt) {
    // Makes one full pass and returns its row count. bayt is only added to, so over many passes it
    // holds the running total; the caller must start it at zero.
    std::size_t satir = 0;
    sqliteOncesiTemizle();  // bağlantının her adımdan önce yaptığı gibi
    // A null text means that the query has no parameter to bind.
    if (metin) sqlite3_bind_text(ifade, 1, metin, -1, SQLITE_STATIC);
    while (sqlite3_step(ifade) == SQLITE_ROW) {
        ++satir;
        // Walks through all the columns of the row, so a query that selects more columns costs
        // more here too.
        for (int i = 0, n = sqlite3_column_count(ifade); i < n; ++i) {
            // The type is asked before the value is fetched, because SQLite leaves it undefined
            // after a conversion. Values that are not text, NULL included, go through the integer
            // call, which returns 0 for NULL.
            if (sqlite3_column_type(ifade, i) == SQLITE_TEXT) {
                bayt += std::size_t(sqlite3_column_bytes(ifade, i));
                benchmark::DoNotOptimize(sqlite3_column_text(ifade, i));
            } else {
                benchmark::DoNotOptimize(sqlite3_column_int64(ifade, i));
            }
        }
    }
    // Ends the read and makes the statement ready for the next pass.
    sqlite3_reset(ifade);
    return satir;
}

// Shared body of the raw baselines: prepares once, then times only binding, stepping and reading.
// The default database is fetched when the function is called, so its construction also falls
// before the loop.
void hamSorgu(benchmark::State& durum, const char* sql, const char* metin = nullptr,
              Veri& v = veri()) {
    sqlite3* db = v.vt->db().tutamak();
    sqlite3_stmt* ifade = nullptr;
    // A query that does not compile, for instance after a schema change, is reported with SQLite's
    // message and the loop is not entered.
    if (sqlite3_prepare_v2(db, sql, -1, &ifade, nullptr) != SQLITE_OK) {
        durum.SkipWithError(sqlite3_errmsg(db));
        return;
    }
    std::size_t satir = 0;
    std::size_t bayt = 0;
    for (auto _ : durum) satir = hamAdimla(ifade, metin, bayt);
    sqlite3_finalize(ifade);
    durum.counters["satir"] = static_cast<double>(satir);
    benchmark::DoNotOptimize(bayt);
}

void HamAdTaramasi_C(benchmark::State& durum, const char* kalip) {
    // There is no LIMIT, unlike in the million-product scan, so "%çikolata%" returns all of its
    // roughly 5,000 rows.
    hamSorgu(durum, "SELECT id FROM urun WHERE +ad_arama LIKE ?1 ESCAPE '\\' ORDER BY ad_arama",
             kalip);
}
BENCHMARK_CAPTURE(HamAdTaramasi_C, eslesmeyen, "%kahve%")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HamAdTaramasi_C, cok_eslesen, "%çikolata%")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HamAdTaramasi_C, iki_karakter, "%86%")->Unit(benchmark::kMillisecond);

void HamUcluAdaylari_C(benchmark::State& durum, const char* ifade) {
    // The text is passed as the full-text match expression, and the 500 smallest row ids come
    // back. They are candidates only: a name can hold all the pieces without holding the whole
    // word.
    hamSorgu(durum, "SELECT rowid FROM urun_trigram(?1) ORDER BY rowid LIMIT 500", ifade);
}
BENCHMARK_CAPTURE(HamUcluAdaylari_C, eslesmeyen, "\"kah\" AND \"hve\"")
    ->Unit(benchmark::kMillisecond);
// These three pieces cover all eight letters of "çikolata": letters 1 to 3, 4 to 6 and 6 to 8.
// Fewer index lists are read than with all six of its three-letter pieces.
BENCHMARK_CAPTURE(HamUcluAdaylari_C, cok_eslesen, "\"çik\" AND \"ola\" AND \"ata\"")
    ->Unit(benchmark::kMillisecond);

void HamOlaySatirlari_Zarfli_C(benchmark::State& durum) {
    // The LEFT JOIN keeps events that have no row in sonuc yet, about two thirds of them; an inner
    // join would drop these and make the baseline too cheap.
    hamSorgu(durum,
             "SELECT g.client_uuid, g.tur, g.zarf, g.durum, s.islenme FROM giden g LEFT "
             "JOIN sonuc s ON s.client_uuid = g.client_uuid WHERE g.durum != 'ret'");
}
BENCHMARK(HamOlaySatirlari_Zarfli_C)->Unit(benchmark::kMillisecond);

// Kasa ve özetin tabanı: saklanan sütunların tek geçişte ham okunması (bütün türler, cihaz
// sırasıyla). Günlük kasa ve özet bunun en çok 1,5 katı sürmeli, 5.000 ve 50.000 olayda.
const char* const kHamOzetliSorgu =
    "SELECT device_seq, client_uuid, tur, durum, ozet, is_gunu, olay_ani, tutar, hesap_id, giris, "
    "kasa_id, odemeler, hedef FROM giden WHERE durum != 'ret' ORDER BY device_seq";

void HamOlaySatirlari_Ozetli_C(benchmark::State& durum) {
    hamSorgu(durum, kHamOzetliSorgu);
}
BENCHMARK(HamOlaySatirlari_Ozetli_C)->Unit(benchmark::kMillisecond);

// Okuma, her yinelemede aynı veritabanının ham okumasıyla birlikte (ham okuma zamanlamanın
// dışında): makinenin yükündeki dalgalanma ikisine birlikte düşer. Sayaçlar: ham_ms, aynı
// yinelemelerdeki ham okumanın ortalaması; oran, okumanın ortalaması ÷ ham_ms (hedef ≤ 1,5).
template <class F>
void hamlaBirlikte(benchmark::State& durum, Veri& v, F&& okuma) {
    sqlite3* db = v.vt->db().tutamak();
    sqlite3_stmt* ifade = nullptr;
    // Uses the same query text as the separate raw benchmarks, so the ratio and their results
    // describe the same work.
    if (sqlite3_prepare_v2(db, kHamOzetliSorgu, -1, &ifade, nullptr) != SQLITE_OK) {
        durum.SkipWithError(sqlite3_errmsg(db));
        return;
    }
    using Saat = std::chrono::steady_clock;
    Saat::duration ham{};
    Saat::duration oku{};
    std::size_t bayt = 0;
    for (auto _ : durum) {
        durum.PauseTiming();
        // Taken after the pause, just as o0 is taken after the resume, so the cost of stopping and
        // starting the framework's timer enters neither sum.
        const auto h0 = Saat::now();
        hamAdimla(ifade, nullptr, bayt);
        ham += Saat::now() - h0;
        durum.ResumeTiming();
        const auto o0 = Saat::now();
        okuma();
        oku += Saat::now() - o0;
    }
    sqlite3_finalize(ifade);
    benchmark::DoNotOptimize(bayt);
    // At least 1, so the averages never divide by zero when no iteration was counted.
    const double n = double(std::max<benchmark::IterationCount>(durum.iterations(), 1));
    const double hamMs = std::chrono::duration<double, std::milli>(ham).count() / n;
    const double okuMs = std::chrono::duration<double, std::milli>(oku).count() / n;
    durum.counters["ham_ms"] = hamMs;
    // Raw passes of 20 ms and reads of 28 ms over 10 iterations give 2.0 and 2.8 ms, a ratio of
    // 1.4, within the target. A ratio of 0 means that no raw time was measured, not that the read
    // was fast.
    durum.counters["oran"] = hamMs > 0 ? okuMs / hamMs : 0;
}

void GunlukKasa_5000Olay(benchmark::State& durum) {
    KesintiOkuma& o = *veri().okuma;
    // The callback holds o by reference, which is fine because hamlaBirlikte runs it before
    // returning. The same data set must be passed here and used for o, or the ratio would compare
    // two databases.
    hamlaBirlikte(durum, veri(), [&] {
        auto k = o.gunlukKasa(simdi());
        benchmark::DoNotOptimize(k);
    });
    durum.SetLabel("hedef: oran < 1,5 (ve < 1,5 x HamOlaySatirlari_Ozetli_C)");
}
BENCHMARK(GunlukKasa_5000Olay)->Unit(benchmark::kMillisecond);

void CihazOzeti_5000Olay(benchmark::State& durum) {
    KesintiOkuma& o = *veri().okuma;
    hamlaBirlikte(durum, veri(), [&] {
        auto k = o.cihazOzeti(simdi());
        benchmark::DoNotOptimize(k);
    });
    durum.SetLabel("hedef: oran < 1,5 (ve < 1,5 x HamOlaySatirlari_Ozetli_C)");
}
BENCHMARK(CihazOzeti_5000Olay)->Unit(benchmark::kMillisecond);

void HamOlaySatirlari_Ozetli_50000_C(benchmark::State& durum) {
    // The null fills the unused text parameter, so that the larger data set can be given as the
    // fourth argument.
    hamSorgu(durum, kHamOzetliSorgu, nullptr, olay50000());
}
BENCHMARK(HamOlaySatirlari_Ozetli_50000_C)->Unit(benchmark::kMillisecond);

void GunlukKasa_50000Olay(benchmark::State& durum) {
    KesintiOkuma& o = *olay50000().okuma;
    // With ten times the events the target ratio stays the same, so a report whose cost grows
    // faster than its row count shows up here even if it passes at 5,000.
    hamlaBirlikte(durum, olay50000(), [&] {
        auto k = o.gunlukKasa(simdi());
        benchmark::DoNotOptimize(k);
    });
    durum.SetLabel("hedef: oran < 1,5 (ve < 1,5 x HamOlaySatirlari_Ozetli_50000_C)");
}
BENCHMARK(GunlukKasa_50000Olay)->Unit(benchmark::kMillisecond);

void CihazOzeti_50000Olay(benchmark::State& durum) {
    KesintiOkuma& o = *olay50000().okuma;
    // Both the raw pass and the report read the large set; its events are in the same proportions
    // as in the small one, so the two ratios can be compared directly.
    hamlaBirlikte(durum, olay50000(), [&] {
        auto k = o.cihazOzeti(simdi());
        benchmark::DoNotOptimize(k);
    });
    durum.SetLabel("hedef: oran < 1,5 (ve < 1,5 x HamOlaySatirlari_Ozetli_50000_C)");
}
BENCHMARK(CihazOzeti_50000Olay)->Unit(benchmark::kMillisecond);

}  // namespace
