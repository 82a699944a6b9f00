/*
 * Measures the sale summary calculation and the decimal operations one by one. karisikSepet builds
 * a fixed basket, which the two summary benchmarks reuse in each iteration: one with input that is
 * expected to succeed, one with input that is expected to be refused. The Dec benchmarks prepare
 * their operands before the loop, so only the operation itself is timed.
 */
#include <benchmark/benchmark.h>

#include "hesap/hesap_hatasi.h"
#include "hesap/satis_ozeti.h"

using namespace lorbek;

namespace {

// KDV oranları, satır ve satış iskontoları ile bütün diğer vergi türlerini karıştıran sepet.
std::vector<SepetSatiri> karisikSepet(int adet) {
    const char* kdvler[] = {"0", "0.01", "0.10", "0.20"};
    const DigerVergiler vergiler[] = {
        {},
        {OtvMode::rate, "0.25", "0", "0", "0"},
        {OtvMode::unit, "0", "0.0500", "0", "0"},
        {std::nullopt, "0", "0", "0.075", "0"},
        {std::nullopt, "0", "0", "0", "0.02"},
        {OtvMode::rate, "0.25", "0", "0.05", "0.02"},
    };
    const char* miktarlar[] = {"1", "2", "3", "0.375", "1.5"};
    std::vector<SepetSatiri> satirlar;
    for (int i = 0; i < adet; ++i) {
        IskontoHaritasi iskonto;
        // Remainders 1 and 3 get a rate and an amount discount; 0 and 2 leave it empty. The VAT
        // rate also follows i % 4, so the rate discount meets 0.01 and the amount discount meets
        // 0.20.
        if (i % 4 == 1) iskonto = SiraliJson{{"type", "rate"}, {"value", "0.1"}};
        if (i % 4 == 3) iskonto = SiraliJson{{"type", "amount"}, {"value", "0.50"}};
        const QString fiyat = Dec::money(Dec::parcalardan(199 + (i * 7919) % 24000, 2));
        satirlar.push_back(SepetSatiri{miktarlar[i % 5], fiyat, std::move(iskonto), kdvler[i % 4],
                                       vergiler[(i / 4) % 6]});
    }
    return satirlar;
}

void BM_SatisOzeti100Satir(benchmark::State& state) {
    const std::vector<SepetSatiri> satirlar = karisikSepet(100);
    const IskontoHaritasi satisIskontosu = SiraliJson{{"type", "amount"}, {"value", "25"}};
    const QString adim = QStringLiteral("0.25");
    try {
        // A trial run before timing: input that is refused is reported as a benchmark error here,
        // while an exception inside the loop below would leave the function uncaught.
        satisOzeti(satirlar, satisIskontosu, false, true, adim);
    } catch (const HesapHatasi& h) {
        state.SkipWithError(h.what());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(satisOzeti(satirlar, satisIskontosu, false, true, adim));
    }
}
BENCHMARK(BM_SatisOzeti100Satir)->Unit(benchmark::kMicrosecond);

// En kötü yol: 51 adayın hiçbiri uymaz (negatif ÖİV her belge hesabını reddeder).
void BM_SatisOzeti100SatirUyamayan(benchmark::State& state) {
    std::vector<SepetSatiri> satirlar = karisikSepet(100);
    // Only the last line is spoiled; the other 99 keep their normal values.
    satirlar.back().digerVergiler = {std::nullopt, "0", "0", "-0.01", "0"};
    for (auto _ : state) {
        try {
            // The exception is the expected result, so the cost of throwing and catching it is
            // part of the measured time.
            satisOzeti(satirlar, std::nullopt, false, false, "0");
        } catch (const HesapHatasi& h) {
            benchmark::DoNotOptimize(h.mesaj());
        }
    }
}
BENCHMARK(BM_SatisOzeti100SatirUyamayan)->Unit(benchmark::kMicrosecond);

void BM_DecPlus(benchmark::State& state) {
    // The operands have two and four decimals, so the sum 123457.2367 needs them brought to a
    // common scale.
    const Dec a("123456.78"), b("0.4567");
    for (auto _ : state) benchmark::DoNotOptimize(a.plus(b));
}
BENCHMARK(BM_DecPlus);

void BM_DecMultipliedBy(benchmark::State& state) {
    const Dec a("123456.78"), b("0.2000");
    for (auto _ : state) benchmark::DoNotOptimize(a.multipliedBy(b));
}
BENCHMARK(BM_DecMultipliedBy);

void BM_DecDividedBy(benchmark::State& state) {
    // The quotient 104624.3898305... does not end, so rounding takes part: at six places the next
    // digit is 5 and half-up gives 104624.389831.
    const Dec a("123456.78"), b("1.18");
    for (auto _ : state) benchmark::DoNotOptimize(a.dividedBy(b, 6, Yuvarlama::halfUp));
}
BENCHMARK(BM_DecDividedBy);

void BM_DecMetindenVeMetne(benchmark::State& state) {
    const QString m = QStringLiteral("123456.78");
    // Both directions are timed together: reading the text into a Dec and writing it back.
    for (auto _ : state) benchmark::DoNotOptimize(Dec(m).toString());
}
BENCHMARK(BM_DecMetindenVeMetne);

}  // namespace
