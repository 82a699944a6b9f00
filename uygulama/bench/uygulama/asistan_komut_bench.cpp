// Asistan komutu ölçümü: 100.000 ve 1.000.000 ürünlü, hesaplı ve kataloglu şirkette bir
// fiyat sorusu ("Kekik Balı kaç lira"; ürün ad sırasında 50.000'inciden sonra, katalog sınırının
// ötesinde), çözümden okuma modelinin cevabına dek, konuşan sessiz ve bekleme anında. Katalog
// saklıyken (sürüm anahtarı aynı; hedef 50 ms'nin altı) ve bir veri değişikliğinin (eşitleme)
// hemen ardından: katalog arkada kurulur, komut en çok 50 ms bekler; olay döngüsünün en uzun turu
// ("en_uzun_tur_ms", hedef bir kare, 16,7 ms) ayrıca yazılır. Katalog kurmanın tek başına payı ve
// eski tek seferlik okumanın (iki listenin okuma modelinden okunması) payı ayrıca.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThreadPool>

#include "ekranlar/asistan/asistan_denetcisi.h"
#include "ekranlar/asistan/ses_katalog_kaynagi.h"
#include "kesinti/kesinti_okuma.h"
#include "kurulum/kesinti_kurulumu.h"
#include "olcum_sirketi.h"
#include "ses/asistan_kanali.h"
#include "ses/duyuru_kuyrugu.h"
#include "ses/seslendirme.h"
#include "takilma_yoklayicisi.h"

using namespace lorbek;

namespace {

// Hiçbir şey söylemeden hemen biter: ölçülen, konuşma değil komutun kendisi.
class SessizAsistanSesi : public Seslendirici {
  public:
    QCoro::Task<bool> hazir() override { co_return true; }
    QCoro::Task<bool> soyle(QString) override { co_return true; }
    QCoro::Task<> sus() override { co_return; }
};

struct AsistanVerisi {
    olcum::OlcumSirketi& sirket;
    std::shared_ptr<KesintiKurulumu> kurulum;
    std::shared_ptr<Veritabani> vt;
    std::shared_ptr<SesKatalogKaynagi> kaynak;
    std::unique_ptr<AsistanKanali> kanal;
    std::shared_ptr<AsistanDenetcisi> denetci;
    int surum = 0;

    // Sorulan ürün tek adlıdır ve ad sırasında sondadır ("Zz"): katalogun 50.000'lik sınırının
    // ötesinde kalır (olcum_sirketi.h).
    explicit AsistanVerisi(int urunSayisi)
        : sirket(olcum::OlcumSirketi::al(urunSayisi, 5000)),
          kurulum(sirket.kurulum()),
          vt(sirket.vt()) {
        kaynak = std::make_shared<SesKatalogKaynagi>(kurulum->okuma(), vt);
        // Kabuktaki gibi: katalog GUI iş parçacığını tutmadan alınır.
        kanal = std::make_unique<AsistanKanali>();
        auto ses = std::make_shared<SessizAsistanSesi>();
        AsistanDenetcisi::Degerler d;
        d.seslendirici = [ses] { return ses; };
        d.katalogAl = [k = kaynak] { return k->al(); };
        d.okuma = kurulum->okuma();
        d.servis = [] { return std::shared_ptr<KesintiServisi>(); };
        d.kanal = kanal.get();
        d.git = [](const QString&) { return true; };
        d.hizliCariAc =
            [](std::shared_ptr<const HizliCariTaslagi>) -> QCoro::Task<std::optional<CariSecimi>> {
            co_return std::nullopt;
        };
        d.bekle = [](std::chrono::milliseconds) -> QCoro::Task<> { co_return; };
        d.kuyruk = DuyuruKuyrugu::yeni(
            [](QPointer<QWidget>, QString, Qt::LayoutDirection) -> QCoro::Task<> { co_return; });
        denetci = AsistanDenetcisi::yeni(std::move(d));
    }

    // Anlık görüntü uygulanmış gibi: sürüm anahtarı değişir.
    void veriDegisti() {
        ++surum;
        vt->metaYaz(QStringLiteral("snapshot_server_time"),
                    QStringLiteral("2024-05-02T06:00:00.%1Z").arg(surum, 6, 10, QLatin1Char('0')));
    }
};

AsistanVerisi& asistanVerisi(int urunSayisi) {
    static std::map<int, AsistanVerisi*> veriler;  // süreç sonuna dek yaşar
    auto& v = veriler[urunSayisi];
    if (!v) v = new AsistanVerisi(urunSayisi);
    return *v;
}

const QString& fiyatSorusu() {
    static const QString s = QStringLiteral("Zz Kekik Balı kaç lira");
    return s;
}

// Cevap fiyatı okumuyorsa ölçüm yanlış yolu ölçüyordur.
bool fiyatCevabiMi(const AsistanDenetcisi& d) {
    return d.cevap() && d.cevap()->startsWith(QStringLiteral("Zz Kekik Balı fiyatı")) &&
           !d.cevap()->contains(QStringLiteral("bulunamadı"));
}

void BM_AsistanFiyatSorusu_KatalogSakli(benchmark::State& state) {
    AsistanVerisi& v = asistanVerisi(int(state.range(0)));
    gorevBekle(v.denetci->komut(fiyatSorusu()));  // katalog bir kez kurulur
    if (!fiyatCevabiMi(*v.denetci)) {
        state.SkipWithError(qPrintable(v.denetci->cevap().value_or(QStringLiteral("cevap yok"))));
        return;
    }
    for (auto _ : state) {
        gorevBekle(v.denetci->komut(fiyatSorusu()));
    }
    if (!fiyatCevabiMi(*v.denetci)) state.SkipWithError("fiyat cevabı gelmedi");
    state.SetLabel("hedef < 50 ms");
}
BENCHMARK(BM_AsistanFiyatSorusu_KatalogSakli)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_AsistanFiyatSorusu_VeriDegisince(benchmark::State& state) {
    AsistanVerisi& v = asistanVerisi(int(state.range(0)));
    gorevBekle(v.denetci->komut(fiyatSorusu()));  // önceki katalog elde
    test::TakilmaYoklayicisi yoklayici;
    test::TakilmaYoklayicisi kurulumYoklayicisi;
    test::TurDagilimi dagilim;
    for (auto _ : state) {
        state.PauseTiming();
        v.veriDegisti();
        state.ResumeTiming();
        yoklayici.basla();
        gorevBekle(v.denetci->komut(fiyatSorusu()));
        const double tur = yoklayici.bitir();
        state.PauseTiming();
        // Arkadaki kurulum bitsin (ölçülen: komut ve o arada GUI'nin en uzun turu).
        kurulumYoklayicisi.basla();
        while (v.kaynak->kuruluyor())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const double kurulumTuru = kurulumYoklayicisi.bitir();
        // Yinelemenin turu: komutun ve arkadaki kurulumun turlarının uzunu.
        dagilim.ekle(kurulumTuru > tur ? kurulumYoklayicisi : yoklayici,
                     std::max(tur, kurulumTuru));
        // Eski katalog iş parçacığında bırakılırken sonraki eşitleme gelmez (eşitlemeler
        // saniyeler arayla olur): ölçülen, tek bir "eşitleme, sonra komut".
        QThreadPool::globalInstance()->waitForDone();
        state.ResumeTiming();
    }
    if (!fiyatCevabiMi(*v.denetci)) state.SkipWithError("fiyat cevabı gelmedi");
    dagilim.yaz(state);
    state.SetLabel("hedef: komut < 50 ms, tur < 16,7 ms");
}
BENCHMARK(BM_AsistanFiyatSorusu_VeriDegisince)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Payların ayrımı: yalnız sürüm anahtarı (her komutta okunur) ve yalnız katalog kurmak.
void BM_AsistanSurumAnahtari(benchmark::State& state) {
    AsistanVerisi& v = asistanVerisi(int(state.range(0)));
    for (auto _ : state) {
        QString a = v.kaynak->surumAnahtari();
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_AsistanSurumAnahtari)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AsistanKatalogKur(benchmark::State& state) {
    AsistanVerisi& v = asistanVerisi(int(state.range(0)));
    for (auto _ : state) {
        SesKatalogu k = sesKatalogu(*v.vt);
        benchmark::DoNotOptimize(k);
    }
}
BENCHMARK(BM_AsistanKatalogKur)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Kurulumun okuma payı: yalnız listeleri okumak (kalanı ad dizinlerini kurmaktır).
void BM_AsistanKatalogListeleri(benchmark::State& state) {
    AsistanVerisi& v = asistanVerisi(int(state.range(0)));
    KesintiOkuma& o = *v.kurulum->okuma();
    for (auto _ : state) {
        auto c = o.cariAra(QString(), 50000);
        auto u = o.urunListesi(QString(), 50000);
        benchmark::DoNotOptimize(c);
        benchmark::DoNotOptimize(u);
    }
}
BENCHMARK(BM_AsistanKatalogListeleri)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
