// Bütün ölçüm programlarının ortak main'i: Qt uygulama nesnesi ölçümlerden önce kurulur.
#include <benchmark/benchmark.h>

#ifdef QT_WIDGETS_LIB
#include <QApplication>
using QtUygulamasi = QApplication;
#else
#include <QCoreApplication>
using QtUygulamasi = QCoreApplication;
#endif

namespace {
// Bilerek yok edilmez (bkz. test main'i).
QtUygulamasi* uygulama = nullptr;
}  // namespace

int main(int argc, char** argv) {
    uygulama = new QtUygulamasi(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
