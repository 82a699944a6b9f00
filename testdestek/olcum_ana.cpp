// Bütün ölçüm programlarının ortak main'i: Qt uygulama nesnesi ölçümlerden önce kurulur.
#include <benchmark/benchmark.h>

#include "qt_uygulamasi.h"

int main(int argc, char** argv) {
    qtUygulamasiKur(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
