// Sepet ölçümü: 100 satırlık sepete bir satır eklemek (okuma modelinden fiyat çözümü ve satış
// özetinin yeniden hesabı dahil). Hedef bir karenin (16 ms) çok altı. Veritabanında 5.000 ürün,
// iki fiyat listesi; satırların bir kısmı iskontolu ve sepette belge iskontosu var.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "gorev_bekle.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/sepet_durumu.h"
#include "veri/veritabani.h"

using namespace lorbek;

namespace {

// Times one thing, appending a line to a cart that already holds 100, against a real database file
// in a temporary directory. The fixture fills the database with products, price lists and
// settings, then opens a read model on it; the benchmark builds its own cart on that model. The
// fixture is shared by every run in the process, while the cart is rebuilt on each call, so
// nothing may change the database after setup.
constexpr int kSepetUrunSayisi = 5000;
constexpr int kSepetSatirSayisi = 100;

const char* const kSepetKdvleri[] = {"0.20", "0.10", "0.01", "0"};

struct SepetVerisi {
    QTemporaryDir klasor;
    std::shared_ptr<Veritabani> vt;
    std::shared_ptr<KesintiOkuma> okuma;

    SepetVerisi() {
        // Pins the zone before the database opens, so the host's own setting plays no part; tzset
        // makes the C library reread TZ.
        setenv("TZ", "Europe/Istanbul", 1);
        tzset();
        vt = gorevBekle(
            Veritabani::ac(QStringLiteral("Zm9vYmFyYmF6cXV4cXV1eGZvb2JhcmJhenF1eHF1dXg="),
                           klasor.filePath(QStringLiteral("sepet.db"))));
        vt->db().islem([&] {
            for (int i = 1; i <= kSepetUrunSayisi; ++i) {
                const QString ad = QStringLiteral("Ürün %1").arg(i);
                const char* kdv = kSepetKdvleri[i % 4];
                // Fields vary with the id: product 7 gets VAT "0", price "12.07" (5 + 7, then 7
                // padded to two digits) and a VAT-inclusive flag, as 7 % 3 is 1.
                SiraliJson v = {{"id", i},
                                {"name", utf8(ad)},
                                {"unit", "adet"},
                                {"vat_rate", kdv},
                                {"sale_price", utf8(QStringLiteral("%1.%2")
                                                        .arg(5 + i % 90)
                                                        .arg(i % 100, 2, 10, QLatin1Char('0')))},
                                {"sale_price_includes_vat", i % 3 != 0},
                                {"units", {{{"unit", "Koli"}, {"factor", 12}}}},
                                {"prices", {{{"price_list_id", 1}, {"price", "4.75"}}}}};
                vt->urunYaz(i, ad, std::nullopt, QStringLiteral("adet"), QString::fromLatin1(kdv),
                            QStringLiteral("100"), jsonMetni(v));
            }
            vt->db().calistir(QStringLiteral(
                "INSERT INTO fiyat_listesi(id, ad, veri) VALUES "
                "(1, 'Toptan', '{\"id\":1,\"name\":\"Toptan\",\"includes_vat\":true}'), "
                "(2, 'Bayi', '{\"id\":2,\"name\":\"Bayi\",\"includes_vat\":false}')"));
            vt->metaYaz(QStringLiteral("pos"),
                        QStringLiteral(R"({"enabled":true,"multi_unit":true,"price_lists":true})"));
        });
        okuma = std::make_shared<KesintiOkuma>(vt);
    }
};

SepetVerisi& sepetVerisi() {
    static SepetVerisi* v = new SepetVerisi;  // süreç sonuna dek yaşar
    return *v;
}

void BM_SepeteSatirEkle(benchmark::State& state) {
    SepetVerisi& v = sepetVerisi();
    SepetDurumu sepet(v.okuma);
    for (int i = 1; i <= kSepetSatirSayisi; ++i) {
        // The products are distinct: i = 1 gives id 38 and i = 100 gives 3701, so id 5000 stays
        // free for the timed addition.
        sepet.urunEkle(*v.okuma->urun(i * 37 % kSepetUrunSayisi + 1));
        if (i % 5 == 0) {
            sepet.satirIskontosu(i - 1, SiraliJson{{"type", "rate"}, {"value", "0.05"}});
        }
    }
    sepet.belgeIskontosu(SiraliJson{{"type", "amount"}, {"value", "17.35"}});
    if (sepet.hata() || sepet.kalemler().size() != size_t(kSepetSatirSayisi)) {
        state.SkipWithError("sepet kurulamadı");
        return;
    }
    // Fetched before the loop to keep the product lookup out of the timing.
    const UrunOzeti yeni = *v.okuma->urun(kSepetUrunSayisi);
    for (auto _ : state) {
        const bool eklendi = sepet.urunEkle(yeni);
        benchmark::DoNotOptimize(eklendi);
        state.PauseTiming();
        if (!eklendi || !sepet.ozet()) state.SkipWithError("satır eklenemedi");
        // The new line sits at index 100, after 0 to 99. Removing it while the clock is paused
        // returns the cart to 100 lines for the next iteration.
        sepet.satirSil(kSepetSatirSayisi);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SepeteSatirEkle)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
