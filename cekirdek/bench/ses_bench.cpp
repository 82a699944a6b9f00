// Bulanık ad eşleme: 5.000 cari ve 20.000 ürünlük katalogda beş sözcüklü bir komut.
#include <benchmark/benchmark.h>

#include <QStringList>

#include "ad_uretici.h"
#include "ses/ad_dizini.h"
#include "ses/ad_eslestirme.h"
#include "ses/metin_normal.h"

using namespace lorbek;

namespace {

// The two lists that each command is searched in. katalog() shares one instance for the matching
// benchmarks, while BM_DizinKurulumu takes its own.
struct AdKatalogu {
    AdListesi cariler;
    AdListesi urunler;
};

AdKatalogu adKatalogu() {
    const auto k = olcum::kayitlarUret();
    return {AdListesi(k.cariler), AdListesi(k.urunler)};
}

const AdKatalogu& katalog() {
    // Built once, on the first call, with both indexes requested before the object is handed out.
    // komutuEsle calls this ahead of its loop, so the matching times leave out the index build.
    static const AdKatalogu k = [] {
        AdKatalogu x = adKatalogu();
        (void)x.cariler.dizin();
        (void)x.urunler.dizin();
        return x;
    }();
    return k;
}

// Ayrıştırıcının yaptığı gibi: her başlangıç konumunda carileri ve ürünleri ara.
void komutuEsle(benchmark::State& durum, const QString& komut) {
    const AdKatalogu& k = katalog();
    const QStringList w = sozcukler(komut);
    // The label shows what the first word position matches in each list, so a result can be
    // checked against the case it is meant to measure.
    durum.SetLabel((adEslesmesiMetni(adEsle(w, 0, k.cariler)) + u' ' +
                    adEslesmesiMetni(adEsle(w, 0, k.urunler)))
                       .toStdString());
    for (auto _ : durum) {
        // Each word position costs two searches, so a five-word command makes ten per iteration.
        for (qsizetype i = 0; i < w.size(); ++i) {
            benchmark::DoNotOptimize(adEsle(w, i, k.cariler));
            benchmark::DoNotOptimize(adEsle(w, i, k.urunler));
        }
    }
}

// Verilen sıradan başlayarak iki sözcüklü ilk cari adı.
QString ikiSozcukluCari(qsizetype bas) {
    // The loop has no end check: bas must be a valid position with a two-word name at or after it.
    // About two thirds of the generated names have no suffix, so a start well inside the 5,000
    // records finds one within a few steps.
    const AdListesi& l = katalog().cariler;
    for (qsizetype i = bas;; ++i) {
        if (l[i].ad.count(u' ') == 1) return l[i].ad;
    }
}

void BM_KomutEsleme_Tam(benchmark::State& durum) {
    // The case ending is attached to the last word of the name, so even this exact case needs the
    // suffix to be recognised.
    komutuEsle(durum, ikiSozcukluCari(1234) + QStringLiteral("'dan beş yüz lira"));
}

void BM_KomutEsleme_YazimHatasi(benchmark::State& durum) {
    // İşaretsiz ve bir harfi yanlış: katlı ve bulanık adımlar çalışır.
    QString cari = katla(ikiSozcukluCari(4321));
    // Puts a wrong letter in the third place. Choosing y when x is already there guarantees that
    // the text really changes.
    cari[2] = cari[2] == u'x' ? u'y' : u'x';
    komutuEsle(durum, cari + QStringLiteral(" yüz lira ödeme"));
}

void BM_KomutEsleme_Eslesmeyen(benchmark::State& durum) {
    komutuEsle(durum, QStringLiteral("kasadan bugün üç yüz lira"));
}

void BM_DizinKurulumu(benchmark::State& durum) {
    // The source records are generated once, outside the timing.
    const AdKatalogu ham = adKatalogu();
    for (auto _ : durum) {
        // New lists in each iteration make both indexes start from nothing. The addresses are
        // passed on below so that the calls count as used and are not optimised away.
        const AdListesi cariler(ham.cariler.kayitlar());
        const AdListesi urunler(ham.urunler.kayitlar());
        benchmark::DoNotOptimize(&cariler.dizin());
        benchmark::DoNotOptimize(&urunler.dizin());
    }
}

}  // namespace

BENCHMARK(BM_KomutEsleme_Tam)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KomutEsleme_YazimHatasi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KomutEsleme_Eslesmeyen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DizinKurulumu)->Unit(benchmark::kMillisecond);
