// Hizmet istemcisinin yerel döngüdeki sahte hizmete karşı hızı: gidiş-dönüş, büyük yanıt
// çözümleme ve çok parçalı yükleme.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

#include "ag/api_istemcisi.h"
#include "gorev_bekle.h"
#include "sahte_servis.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// The service must stay declared above the client: api's initializer calls servis.adres(), and
// since members are destroyed in reverse order, the client goes before the service it talks to.
struct Ortam {
    SahteServis servis;
    ApiIstemcisi api{
        ApiIstemcisi::tabanAdresi(servis.adres()), httpIstemcisiAc(),
        []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("d1"); }};
};

void BM_GidisDonus(benchmark::State& durum) {
    Ortam o;
    o.servis.herZaman(".*", Yanit::json({{"ok", true}}));
    // gorevBekle waits for each request to finish before the next starts, so requests never
    // overlap and the item rate is the inverse of one round trip.
    for (auto _ : durum) benchmark::DoNotOptimize(gorevBekle(o.api.get("/ping")));
    durum.SetItemsProcessed(durum.iterations());
}
BENCHMARK(BM_GidisDonus)->Unit(benchmark::kMicrosecond);

void BM_BuyukYanit(benchmark::State& durum) {
    Ortam o;
    SiraliJson satirlar = SiraliJson::array();
    for (int i = 0; i < durum.range(0); ++i) {
        satirlar.push_back({{"id", i},
                            {"name", "Ürün " + std::to_string(i)},
                            {"barcode", "869" + std::to_string(1000000 + i)},
                            {"vat_rate", "0.20"},
                            {"stock", "12.5"}});
    }
    // Built once before the loop, so assembling the product list stays out of the measured time.
    const Yanit yanit = Yanit::json({{"data", {{"items", satirlar}}}, {"complete", true}});
    o.servis.herZaman(".*", yanit);
    for (auto _ : durum) benchmark::DoNotOptimize(gorevBekle(o.api.get("/snapshot")));
    // Only body bytes count towards the rate, not headers. With the argument 1000, each iteration
    // also counts as 1000 items.
    durum.SetBytesProcessed(durum.iterations() * yanit.govde.size());
    durum.SetItemsProcessed(durum.iterations() * durum.range(0));
}
BENCHMARK(BM_BuyukYanit)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_CokParcaliYukleme(benchmark::State& durum) {
    Ortam o;
    o.servis.herZaman(".*", Yanit::json({{"ok", true}}, 201));
    const QByteArray dosya(int(durum.range(0)), 'x');
    for (auto _ : durum) {
        benchmark::DoNotOptimize(
            gorevBekle(o.api.postCoklu("/attachments", {{"client_uuid", "x"}}, dosya, "x.jpg")));
    }
    // Counts the 262,144 file bytes per upload; the client_uuid field and the multipart framing
    // are left out.
    durum.SetBytesProcessed(durum.iterations() * dosya.size());
}
BENCHMARK(BM_CokParcaliYukleme)->Arg(256 * 1024)->Unit(benchmark::kMillisecond);

}  // namespace
