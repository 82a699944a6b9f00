// Kilidin doğru PIN'le açılması: kilit katmanındaki PIN alanında Enter'a basıştan kapının açık
// durumuna dek (PIN deposunun 100000 turluk PBKDF2 türetmesi dahil; tur sayısı güvenlik değeridir,
// hız hedefi değil). Tuş olayı olay döngüsüne konur; ölçüm, o döngünün bir turda en uzun ne kadar
// tutulduğunu da verir (en_uzun_tur_ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include "ekranlar/giris/kilit_kapisi.h"
#include "gorev_bekle.h"
#include "kullanicilar/pin_deposu.h"
#include "sahte_guvenli_depo.h"

using namespace lorbek;

namespace {

const QString kKilitPini = QStringLiteral("2580");

QLineEdit* pinAlani(const KilitKapisi& kapi) {
    for (auto* a : kapi.findChildren<QLineEdit*>(QStringLiteral("pin-alani")))
        if (a->isVisible()) return a;
    return nullptr;
}

// Olay döngüsünü koşul tutana dek döndürür; tek bir dönüşün en uzun süresini döndürür.
qint64 donerekBekle(const std::function<bool()>& kosul) {
    qint64 enUzun = 0;
    QElapsedTimer t;
    while (!kosul()) {
        t.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        enUzun = std::max(enUzun, t.nsecsElapsed());
    }
    return enUzun;
}

void BM_KilitAcma(benchmark::State& durum) {
    auto platform = std::make_shared<test::SahteGuvenliDepo>();
    auto depo = std::make_shared<PinDeposu>(AnahtarDeposu(platform));
    gorevBekle(depo->kur(kKilitPini));
    KilitKapisiAyari ayar;
    ayar.pinDeposu = depo;
    ayar.acilistaKilitli = true;
    KilitKapisi kapi(new QWidget, ayar);
    kapi.resize(800, 600);
    kapi.show();
    qint64 enUzunTur = 0;
    for (auto _ : durum) {
        durum.PauseTiming();
        if (!kapi.durum()->kilitli()) kapi.durum()->kilitle();
        donerekBekle([&] { return pinAlani(kapi) && pinAlani(kapi)->isEnabled(); });
        QLineEdit* alan = pinAlani(kapi);
        alan->setText(kKilitPini);
        durum.ResumeTiming();

        QCoreApplication::postEvent(
            alan, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        QCoreApplication::postEvent(
            alan, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
        const qint64 tur = donerekBekle([&] { return !kapi.durum()->kilitli(); });
        enUzunTur = std::max(enUzunTur, tur);
    }
    durum.counters["en_uzun_tur_ms"] = double(enUzunTur) / 1e6;
}
BENCHMARK(BM_KilitAcma)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
