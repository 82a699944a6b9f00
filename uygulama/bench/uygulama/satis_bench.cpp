// Satış ekranı ölçümleri, ekranın kendisinden: 100 satırlık sepete barkod okutmak (tuş olaylarından
// güncellenen toplama dek, yerleşim dahil), sepette miktar değiştirmek ve satır silmek, ürün
// aramasının bir tuşu ve bir barkodun tuş tuş yazılması (sonuç listesi gelene dek). 100.000 ve
// 1.000.000 ürünlü, hesaplı ve kataloglu şirkette (olcum_sirketi.h). Hedef: hiçbir yinelemede
// bir kareden (16,7 ms) uzun tur yok; turların dağılımı sayaçlardadır (TurDagilimi). Okuma
// modelinin kendi rakamları okuma_bench'tedir.
#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <map>
#include <memory>

#include "arayuz/gezgin.h"
#include "arayuz/tema.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/satis/satis_ekrani.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/sepet_durumu.h"
#include "kosul_bekle.h"
#include "olcum_sirketi.h"
#include "takilma_yoklayicisi.h"

using namespace lorbek;
using olcum::olcumBarkodu;

namespace {

constexpr int kSatisSepetSatiri = 100;

void satisOlaylari() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Olay döngüsü boşalana dek (en çok 100 tur): yüz satırın birden eklenmesinin kartlardan kaba,
// kaptan kaydırmaya tur tur yürüyen ertelenmiş yerleşimi ölçülen ilk değişikliğin turuna kalmasın.
void satisSessizligi() {
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    for (int i = 0; i < 100 && d->processEvents(QEventLoop::AllEvents); ++i) {
    }
}

void satisTusu(QWidget* w, int tus, const QString& metin = {}) {
    QKeyEvent bas(QEvent::KeyPress, tus, Qt::NoModifier, metin);
    QCoreApplication::sendEvent(w, &bas);
    QKeyEvent birak(QEvent::KeyRelease, tus, Qt::NoModifier, metin);
    QCoreApplication::sendEvent(w, &birak);
}

void satisYaz(QWidget* w, const QString& metin) {
    for (QChar c : metin) satisTusu(w, c.unicode() < 128 ? c.toUpper().unicode() : 0, QString(c));
}

// Ekran, şirketin (ürün sayısına göre) bir kez kurulan ortamında.
struct SatisVerisi {
    olcum::OlcumSirketi& sirket;
    std::unique_ptr<Gezgin> gezgin;
    SatisEkrani* ekran = nullptr;
    QLineEdit* alan = nullptr;
    QLabel* toplam = nullptr;

    explicit SatisVerisi(int urunSayisi) : sirket(olcum::OlcumSirketi::al(urunSayisi, 5000)) {
        gezgin = std::make_unique<Gezgin>();
        temaUygula(gezgin.get(), Tema{});
        auto* kabuk = new QWidget;
        KurulumKapsami::koy(kabuk, {sirket.kurulum(), gercekUrlAc, nullptr, nullptr});
        auto* l = new QVBoxLayout(kabuk);
        l->setContentsMargins(0, 0, 0, 0);
        ekran = new SatisEkrani;
        l->addWidget(ekran);
        gezgin->it(kabuk);
        gezgin->resize(1366, 768);
        gezgin->show();
        satisOlaylari();
        alan = ekran->findChild<QLineEdit*>(QStringLiteral("urun-arama"));
        toplam = ekran->findChild<QLabel*>(QStringLiteral("satis-toplam"));
    }

    // Arkadaki arama bitene dek olay döngüsü döner (sonuç listesi yerindedir).
    void aramaBitsin() const {
        while (ekran->arama()->durum()->ariyor())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        satisOlaylari();
    }

    // 100 satırlık sepet: ürünler kimlik sırasıyla dağınık.
    bool sepetiDoldur() const {
        SepetDurumu* sepet = ekran->durum()->sepet();
        sepet->temizle();
        const auto okuma = sirket.kurulum()->okuma();
        for (int i = 1; i <= kSatisSepetSatiri; ++i) sepet->urunEkle(*okuma->urun(i * 97 + 1));
        satisSessizligi();
        return sepet->kalemler().size() == size_t(kSatisSepetSatiri) && sepet->ozet();
    }
};

SatisVerisi& satisVerisi(int urunSayisi) {
    static std::map<int, SatisVerisi*> veriler;  // süreç sonuna dek yaşar
    auto& v = veriler[urunSayisi];
    if (!v) v = new SatisVerisi(urunSayisi);
    return *v;
}

void BM_BarkodOkutma100SatirlikSepete(benchmark::State& state) {
    SatisVerisi& v = satisVerisi(int(state.range(0)));
    SepetDurumu* sepet = v.ekran->durum()->sepet();
    if (!v.sepetiDoldur()) {
        state.SkipWithError("sepet kurulamadı");
        return;
    }
    const QString barkod = olcumBarkodu(v.sirket.urunSayisi() - 3);
    const QString onceki = v.toplam->text();
    test::TakilmaYoklayicisi yoklayici;
    test::TurDagilimi dagilim;
    for (auto _ : state) {
        yoklayici.basla();
        satisYaz(v.alan, barkod);
        satisTusu(v.alan, Qt::Key_Return);
        satisOlaylari();
        state.PauseTiming();
        dagilim.ekle(yoklayici, yoklayici.bitir());
        if (sepet->kalemler().size() != size_t(kSatisSepetSatiri + 1) ||
            v.toplam->text() == onceki) {
            state.SkipWithError("barkod eklenmedi");
        }
        sepet->satirSil(kSatisSepetSatiri);
        v.aramaBitsin();
        state.ResumeTiming();
    }
    // GUI iş parçacığının bir okutmada en uzun takıldığı olay döngüsü turları (hedef bir kare).
    dagilim.yaz(state);
}
BENCHMARK(BM_BarkodOkutma100SatirlikSepete)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Sepetteki bir satırın değişmesi: kartın "+" düğmesi (miktar artar) ya da satırın silinip
// yeniden okutulması; ortadaki satır. Toplam ve değişen kart güncellenir, öbür 99 kart değil.
void BM_SepetSatiriDegisimi(benchmark::State& state) {
    SatisVerisi& v = satisVerisi(int(state.range(0)));
    const bool silme = state.range(1) != 0;
    SepetDurumu* sepet = v.ekran->durum()->sepet();
    if (!v.sepetiDoldur()) {
        state.SkipWithError("sepet kurulamadı");
        return;
    }
    constexpr qsizetype kOrta = kSatisSepetSatiri / 2;
    test::TakilmaYoklayicisi yoklayici;
    test::TurDagilimi dagilim;
    for (auto _ : state) {
        const UrunOzeti urun = *sepet->kalemler()[size_t(kOrta)].urun;
        yoklayici.basla();
        if (silme) {
            v.ekran->durum()->sil(kOrta);
        } else {
            v.ekran->durum()->artir(kOrta);
        }
        satisOlaylari();
        state.PauseTiming();
        dagilim.ekle(yoklayici, yoklayici.bitir());
        if (silme) {
            if (sepet->kalemler().size() != size_t(kSatisSepetSatiri - 1))
                state.SkipWithError("silinmedi");
            sepet->urunEkle(urun);
        } else {
            sepet->miktarDegistir(kOrta, QStringLiteral("1"));
        }
        satisOlaylari();
        state.ResumeTiming();
    }
    dagilim.yaz(state);
}
BENCHMARK(BM_SepetSatiriDegisimi)
    ->ArgNames({"urun", "silme"})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Aynı koşudaki ham taban: aynı veritabanında barkodun okuma modelinde bulunması ve ekransız
// 100 satırlık sepete eklenmesi (fiyat çözümü, satış özeti). Ekranın okutması bunun üstüne
// yalnız değişen kartı ve toplamı çizmeli.
void BM_BarkodOkutmaHamTaban(benchmark::State& state) {
    SatisVerisi& v = satisVerisi(int(state.range(0)));
    const auto okuma = v.sirket.kurulum()->okuma();
    SepetDurumu sepet(okuma);
    for (int i = 1; i <= kSatisSepetSatiri; ++i) sepet.urunEkle(*okuma->urun(i * 97 + 1));
    const QString barkod = olcumBarkodu(v.sirket.urunSayisi() - 3);
    for (auto _ : state) {
        const auto urun = okuma->barkodBul(barkod);
        const bool eklendi = urun && sepet.urunEkle(*urun, okuma->barkodBirimi(*urun, barkod));
        state.PauseTiming();
        if (!eklendi || !sepet.ozet()) state.SkipWithError("satır eklenemedi");
        sepet.satirSil(kSatisSepetSatiri);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BarkodOkutmaHamTaban)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Aramanın bir tuşu: alan `onEk`i tutar; bir harf eklenir, sonuç listesi gelene dek.
void aramaTusu(benchmark::State& state, const QString& onEk, QChar harf, bool eslesmeVar) {
    SatisVerisi& v = satisVerisi(int(state.range(0)));
    v.alan->clear();
    satisYaz(v.alan, onEk);
    v.aramaBitsin();
    test::TakilmaYoklayicisi yoklayici;
    test::TurDagilimi dagilim;
    for (auto _ : state) {
        yoklayici.basla();
        satisYaz(v.alan, QString(harf));
        satisOlaylari();
        v.aramaBitsin();
        state.PauseTiming();
        dagilim.ekle(yoklayici, yoklayici.bitir());
        if (v.ekran->arama()->satirlar().isEmpty() == eslesmeVar)
            state.SkipWithError("sonuç beklendiği gibi değil");
        satisTusu(v.alan, Qt::Key_Backspace);
        v.aramaBitsin();
        state.ResumeTiming();
    }
    v.alan->clear();
    dagilim.yaz(state);
}

void BM_AramaTusuCokEslesme(benchmark::State& state) {
    aramaTusu(state, QStringLiteral("Ege Ça"), QLatin1Char('y'), true);
}
BENCHMARK(BM_AramaTusuCokEslesme)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_AramaTusuEslesmeYok(benchmark::State& state) {
    aramaTusu(state, QStringLiteral("qxw"), QLatin1Char('z'), false);
}
BENCHMARK(BM_AramaTusuEslesmeYok)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// İki karakterlik, hiçbir adda geçmeyen anahtar: bütün adlar yürünür.
void BM_AramaTusuIkiKarakter(benchmark::State& state) {
    aramaTusu(state, QStringLiteral("8"), QLatin1Char('6'), false);
}
BENCHMARK(BM_AramaTusuIkiKarakter)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Barkodun elle, tuş tuş yazılması (ilk tuşlar bir-iki karakterlik aramadır), son tuşun sonuç
// listesi gelene dek. Turların dağılımı: her yinelemenin, yani her yazımın en uzun turu.
void BM_BarkodTusTusYazimi(benchmark::State& state) {
    SatisVerisi& v = satisVerisi(int(state.range(0)));
    const QString barkod = olcumBarkodu(54321);
    v.alan->clear();
    v.aramaBitsin();
    test::TakilmaYoklayicisi yoklayici;
    test::TurDagilimi dagilim;
    for (auto _ : state) {
        yoklayici.basla();
        for (QChar c : barkod) {
            satisYaz(v.alan, QString(c));
            satisOlaylari();
        }
        v.aramaBitsin();
        dagilim.ekle(yoklayici, yoklayici.bitir());
        state.PauseTiming();
        if (v.ekran->arama()->satirlar().size() != 1) state.SkipWithError("barkod bulunmadı");
        v.alan->clear();
        satisOlaylari();
        v.aramaBitsin();
        state.ResumeTiming();
    }
    dagilim.yaz(state);
}
BENCHMARK(BM_BarkodTusTusYazimi)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
