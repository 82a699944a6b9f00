// Yazdırma ölçümleri: 100 satırlık bir satış fişinin ESC/POS baytları (iki kod sayfası) ve
// 80 mm rulo için PDF'i (yazı tipleri ilk çağrıda bir kez okunur).
#include <benchmark/benchmark.h>

#include "gorev_bekle.h"
#include "yazdirma/fis_esc_pos.h"
#include "yazdirma/fis_pdf.h"

using namespace lorbek;

namespace {

// The amounts agree with each other: 2.5 x 1234.50 gives 3086.25 a line, and 100 lines give the
// 308625.00 used both as the total and as the cash payment. None of them is computed here, so a
// change to the line count or the price has to be carried into those strings by hand.
FisBelgesi yuzSatirlikFis() {
    FisBelgesi f;
    f.firmaAdi = QStringLiteral("Çınar Büfe");
    f.unvan = QStringLiteral("Çınar Gıda Ltd. Şti.");
    f.adres = QStringLiteral("Atatürk Cad. No:5 Kadıköy İstanbul");
    f.vergiDairesi = QStringLiteral("Kadıköy");
    f.vergiNo = QStringLiteral("1234567890");
    f.telefon = QStringLiteral("0216 555 11 22");
    f.geciciNo = QStringLiteral("K-AB12-000007");
    f.tarih = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
    f.cariAdi = QStringLiteral("Ayşe Yılmaz");
    for (int i = 0; i < 100; ++i) {
        f.satirlar.push_back({QStringLiteral("Ürün %1 Anadolu Ayçiçek Yağı 1 lt şişe").arg(i),
                              QStringLiteral("2.5"), QStringLiteral("Adet"),
                              QStringLiteral("1234.50"), QStringLiteral("3086.25")});
    }
    f.toplam = QStringLiteral("308625.00");
    f.kdvSatirlari = {{QStringLiteral("%1"), QStringLiteral("30.56")},
                      {QStringLiteral("%20"), QStringLiteral("51437.50")}};
    f.odemeler = {{QStringLiteral("Nakit"), QStringLiteral("308625.00")}};
    // Built from geciciNo, so it has to come after that field is set.
    f.ibare = FisBelgesi::ibareKur(f.geciciNo, QStringLiteral("okc"));
    f.altBilgi = QStringLiteral("Yine bekleriz!");
    f.baslik = QStringLiteral("BİLGİ FİŞİ");
    return f;
}

void BM_FisEscPos(benchmark::State& state) {
    const FisBelgesi f = yuzSatirlikFis();
    // Argument 1 selects cp857 and 0 selects sadelestir, matching the two Arg() registrations
    // below.
    const auto sayfa = state.range(0) ? KodSayfasi::cp857 : KodSayfasi::sadelestir;
    std::int64_t bayt = 0;
    for (auto _ : state) {
        const QByteArray b = fisEscPos(f, sayfa);
        // Throughput counts the bytes produced, so each code page is rated on its own output size.
        bayt += b.size();
        benchmark::DoNotOptimize(b.constData());
    }
    state.SetBytesProcessed(bayt);
}
BENCHMARK(BM_FisEscPos)->Arg(1)->Arg(0)->ArgName("cp857")->Unit(benchmark::kMicrosecond);

void BM_FisPdfRulo(benchmark::State& state) {
    const FisBelgesi f = yuzSatirlikFis();
    for (auto _ : state) {
        // gorevBekle waits for the task inside the loop, so an iteration covers a whole PDF and
        // not just the start of the job.
        const QByteArray pdf = gorevBekle(fisPdf(f, FisBoyutu::rulo80));
        benchmark::DoNotOptimize(pdf.constData());
    }
}
BENCHMARK(BM_FisPdfRulo)->Unit(benchmark::kMillisecond);

}  // namespace
