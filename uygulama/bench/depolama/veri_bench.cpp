// Yerel veritabanı ölçümleri: giden kuyruğuna 10.000 olay (her biri kendi işlemiyle ve hepsi tek
// işlemde), var olan dosyanın açılışı (anahtar türetme dahil) ve 50.000 ürünlük dosyada art arda
// ad aramaları (her arama bütün tabloyu tarar; sayfa önbelleğine sığan tablo yeniden çözülmez).
#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>
#include "gorev_bekle.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "veri/veritabani.h"

using namespace lorbek;

namespace {

constexpr int kOlaySayisi = 10000;
const QString kAnahtar = QStringLiteral("Zm9vYmFyYmF6cXV4cXV1eGZvb2JhcmJhenF1eHF1dXg=");

// Waits for the asynchronous open, so callers get a ready database. The fixed key is what lets a
// file written by one call be opened again by a later one.
std::shared_ptr<Veritabani> vtAc(const QString& yol) {
    return gorevBekle(Veritabani::ac(kAnahtar, yol));
}

// Gerçekçi boyda bir satış zarfı.
SiraliJson zarf(std::int64_t sira) {
    // The same sequence number gives the same envelope, and different numbers give different ids
    // and offline numbers.
    SiraliJson z;
    // Pads the number to 12 digits, which completes the last group of the UUID: 42 becomes
    // 01900000-0000-7000-8000-000000000042.
    z["client_uuid"] =
        utf8(QStringLiteral("01900000-0000-7000-8000-%1").arg(sira, 12, 10, QLatin1Char('0')));
    z["kind"] = "sale.create";
    z["device_seq"] = sira;
    z["occurred_at"] = "2024-05-01T09:00:00.000Z";
    z["business_date"] = "2024-05-01";
    z["offline_number"] = utf8(QStringLiteral("K-AB12-%1").arg(sira, 6, 10, QLatin1Char('0')));
    z["refs"] = SiraliJson::object();
    SiraliJson satirlar = SiraliJson::array();
    for (int i = 0; i < 3; ++i) {
        satirlar.push_back({{"product_id", 100 + i},
                            {"quantity", "2"},
                            {"unit_price", "12.50"},
                            {"vat_rate", "0.20"},
                            {"name", "Çay 500 g"}});
    }
    // The total matches the lines: 3 lines x 2 x 12.50 = 75.00, paid by one cash payment.
    z["payload"] = {{"lines", satirlar},
                    {"total", "75.00"},
                    {"payments", {{{"kind", "cash"}, {"amount", "75.00"}}}}};
    z["license_id"] = nullptr;
    return z;
}

void OlayEkle_HerOlayKendiIsleminde(benchmark::State& durum) {
    for (auto _ : durum) {
        durum.PauseTiming();
        QTemporaryDir klasor;
        auto vt = vtAc(klasor.filePath(QStringLiteral("olcum.db")));
        durum.ResumeTiming();
        for (int i = 0; i < kOlaySayisi; ++i) {
            // olayEkle passes the event's sequence number to the callback, which returns the
            // envelope. The callback also advances the provisional number counter and ignores the
            // value, so that counter's cost is part of every event.
            vt->olayEkle(
                [&](std::int64_t n) {
                    vt->sonrakiGeciciSira();
                    return zarf(n);
                },
                std::nullopt);
        }
        durum.PauseTiming();
        // The database is released while the clock is stopped, and before klasor, whose destructor
        // deletes the directory.
        vt.reset();
        durum.ResumeTiming();
    }
    durum.SetItemsProcessed(durum.iterations() * kOlaySayisi);
}

// Aynı satırlar ve sayaçlar, tek BEGIN IMMEDIATE ... COMMIT içinde.
void OlayEkle_TekIslemde(benchmark::State& durum) {
    for (auto _ : durum) {
        durum.PauseTiming();
        QTemporaryDir klasor;
        auto vt = vtAc(klasor.filePath(QStringLiteral("olcum.db")));
        durum.ResumeTiming();
        vt->db().islem([&] {
            // Prepared once and reused for all 10,000 rows. It lives inside the lambda, so it is
            // gone before vt is released.
            Ifade ekle = vt->db().hazirla(QStringLiteral(
                "INSERT INTO giden(device_seq, client_uuid, tur, zarf, durum, olusturma, fis) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)"));
            for (int i = 0; i < kOlaySayisi; ++i) {
                // The counter is read back as text for every event and written as n + 1 below;
                // inside the transaction each read sees the previous write. Keeping it in a local
                // variable would drop that work from the measurement.
                const std::int64_t n = vt->meta(QStringLiteral("next_device_seq"))->toLongLong();
                vt->sonrakiGeciciSira();
                const SiraliJson z = zarf(n);
                // Seven values in column order. The id is taken from the envelope so that column
                // and JSON agree, and the last one, fis, is left null.
                ekle.baglaHepsi({n, qmetin(z["client_uuid"].get<std::string>()),
                                 QStringLiteral("sale.create"), jsonMetni(z),
                                 QStringLiteral("bekliyor"), isoMetni(gercekSaat()), Deger()});
                // An INSERT without RETURNING yields no rows, so one step completes it; the reset
                // then allows the next binding.
                ekle.adim();
                ekle.sifirla();
                vt->metaYaz(QStringLiteral("next_device_seq"), QString::number(n + 1));
            }
        });
        durum.PauseTiming();
        vt.reset();
        durum.ResumeTiming();
    }
    durum.SetItemsProcessed(durum.iterations() * kOlaySayisi);
}

void VarOlanVeritabaniniAc(benchmark::State& durum) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(QStringLiteral("olcum.db"));
    {
        // The inner scope closes the database after 100 events, so the loop opens a file that
        // already exists with contents.
        auto vt = vtAc(yol);
        for (int i = 0; i < 100; ++i) {
            vt->olayEkle([](std::int64_t n) { return zarf(n); }, std::nullopt);
        }
    }
    for (auto _ : durum) {
        auto vt = vtAc(yol);
        // Reads a stored value, so an iteration covers opening, a first query and closing.
        benchmark::DoNotOptimize(vt->meta(QStringLiteral("next_device_seq")));
        vt->kapat();
    }
}

// Aynı bağlantıda 20 ad araması ("içinde geçen"; dizin kullanılamaz, tablo baştan sona okunur).
void UrunAdiAramasi(benchmark::State& durum) {
    constexpr int kUrunSayisi = 50000;
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(QStringLiteral("olcum.db"));
    {
        auto vt = vtAc(yol);
        vt->db().islem([&] {
            for (int i = 0; i < kUrunSayisi; ++i) {
                const QString ad = QStringLiteral("Ürün %1 Çay Şeker").arg(i);
                // The two-argument arg call fills %2 and %3 in one pass, so the inserted text is
                // not searched for markers again. The 200-character description adds bulk to every
                // row.
                const QString veri = QStringLiteral(
                                         "{\"id\":%1,\"name\":\"%2\",\"sale_price\":\"19.90\","
                                         "\"description\":\"%3\"}")
                                         .arg(i)
                                         .arg(ad, QString(200, QLatin1Char('x')));
                vt->urunYaz(i + 1, ad, QStringLiteral("869%1").arg(1000000 + i),
                            QStringLiteral("adet"), QStringLiteral("0.20"), QStringLiteral("12"),
                            veri);
            }
        });
    }
    for (auto _ : durum) {
        durum.PauseTiming();
        // A new connection for each iteration, opened off the clock, so its page cache starts
        // empty and the first of the 20 searches has to fill it.
        auto vt = vtAc(yol);
        durum.ResumeTiming();
        std::int64_t bulunan = 0;
        for (int i = 0; i < 20; ++i) {
            // The term is normalised and escaped first and the outer % signs are added afterwards,
            // so only those act as wildcards; the query's ESCAPE clause names the escape
            // character. For i = 19 the term is "703 Çay", which fits the 50 products whose number
            // ends in 703, from 703 to 49703.
            const QString aranan = QStringLiteral("%") +
                                   likeKacis(aramaMetni(QStringLiteral("%1 Çay").arg(i * 37))) +
                                   QStringLiteral("%");
            bulunan += std::int64_t(
                vt->db()
                    .sorgu(QStringLiteral("SELECT id, veri FROM urun WHERE ad_arama LIKE ? "
                                          "ESCAPE '\\' ORDER BY ad LIMIT 50"),
                           {aranan})
                    .size());
        }
        benchmark::DoNotOptimize(bulunan);
        durum.PauseTiming();
        vt->kapat();
        durum.ResumeTiming();
    }
}

}  // namespace

// One iteration of the first two writes 10,000 events, so their iteration counts are fixed; the
// library chooses the count for the last two.
BENCHMARK(OlayEkle_HerOlayKendiIsleminde)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OlayEkle_TekIslemde)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(VarOlanVeritabaniniAc)->Unit(benchmark::kMillisecond);
BENCHMARK(UrunAdiAramasi)->Unit(benchmark::kMillisecond);
