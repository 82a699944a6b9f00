// Eşitlemenin yerel döngüdeki sahte hizmete karşı hızı: 10.000 bekleyen olayın gönderimi ve
// 50.000 ürünlük anlık görüntünün sayfa sayfa aktarımı.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "ag/api_istemcisi.h"
#include "esitleme/anlik_goruntu.h"
#include "esitleme/gonderici.h"
#include "esitleme/olay.h"
#include "esitleme_uclari.h"
#include "gorev_bekle.h"
#include "sahte_guvenli_depo.h"
#include "sahte_servis.h"
#include "veri/veritabani.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

const QString kAnahtar = QStringLiteral("b2xjdW1hbmFodGFyaW9sY3VtYW5haHRhcmlvbGN1bWFu");

struct Ortam {
    QTemporaryDir klasor;
    SahteServis servis;
    EsitlemeUclari uclar{servis};
    AnahtarDeposu depo{std::make_shared<SahteGuvenliDepo>(), QStringLiteral("h1:")};
    std::shared_ptr<Veritabani> vt =
        gorevBekle(Veritabani::ac(kAnahtar, klasor.filePath(QStringLiteral("lorbek-7.db"))));
    ApiIstemcisi api{
        ApiIstemcisi::tabanAdresi(servis.adres()), httpIstemcisiAc(),
        []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("d1"); }};

    Ortam() {
        servis.cihazBelirteciEkle(QStringLiteral("d1"));
        vt->metaYaz(QStringLiteral("company_id"), QStringLiteral("7"));
        uclar.setSirket(7);
    }

    // Yazma hizmetinin olay başına işlemi yerine tek işlemde doldurulur: ölçülen gönderimdir.
    void olaylarEkle(int adet) {
        vt->db().islem([&] {
            for (int sira = 1; sira <= adet; ++sira) {
                const QString id = uuid7();
                SiraliJson z;
                z["client_uuid"] = utf8(id);
                z["kind"] = "sale.create";
                z["device_seq"] = sira;
                z["occurred_at"] = "2024-05-01T09:00:00.000Z";
                z["business_date"] = "2024-05-01";
                z["offline_number"] = utf8(geciciNumara(QStringLiteral("AB12"), sira));
                z["refs"] = SiraliJson::object();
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
            vt->metaYaz(QStringLiteral("next_device_seq"), QString::number(adet + 1));
        });
    }
};

void BM_KuyrukBosaltma(benchmark::State& durum) {
    const int adet = int(durum.range(0));
    for (auto _ : durum) {
        durum.PauseTiming();
        auto o = std::make_unique<Ortam>();
        o->olaylarEkle(adet);
        auto g = Gonderici::yeni(o->api, o->depo, o->vt);
        durum.ResumeTiming();
        const auto ozet = gorevBekle(g->bosalt());
        durum.PauseTiming();
        if (ozet->kabul != adet || !o->uclar.ihlaller().isEmpty())
            durum.SkipWithError("eksik gönderim");
        g.reset();
        o.reset();
        durum.ResumeTiming();
    }
    durum.SetItemsProcessed(durum.iterations() * adet);
}
BENCHMARK(BM_KuyrukBosaltma)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_AnlikGoruntuAktarimi(benchmark::State& durum) {
    const int adet = int(durum.range(0));
    QList<SiraliJson> sayfalar;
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
        sayfalar.append(SiraliJson{{"data", {{"items", urunler}}}});
    }
    for (auto _ : durum) {
        durum.PauseTiming();
        auto o = std::make_unique<Ortam>();
        o->uclar.setSayfalar(sayfalar);
        AnlikGoruntu yukleyici(o->api, o->vt);
        durum.ResumeTiming();
        gorevBekle(yukleyici.indir());
        durum.PauseTiming();
        const auto n = o->vt->db().ilkSatir(QStringLiteral("SELECT count(*) FROM urun"));
        if ((*n)[0].tamsayi() != adet) durum.SkipWithError("eksik aktarım");
        o.reset();
        durum.ResumeTiming();
    }
    durum.SetItemsProcessed(durum.iterations() * adet);
}
BENCHMARK(BM_AnlikGoruntuAktarimi)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
