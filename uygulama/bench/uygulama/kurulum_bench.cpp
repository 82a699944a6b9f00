// Kurulum kökü ölçümleri: diskteki iki şirket arasında geçiş (hizmetlerin durması, veritabanının
// kapanması, öbürünün anahtar türetmesiyle açılması, hizmetlerin kurulması) ve beş şirketli
// hesapta bekleyen toplamı (dört şirket dosyası sayılır). Karşılaştırma için tek bir veritabanı
// açılışı da ölçülür: anahtar türetmesi açılışın çoğudur.
//
// BM_GuiTakilmasi süreyi değil olay döngüsünün en uzun takılmasını ölçer: bir şirket değişimi,
// beş şirketin bekleyen toplamı ve cihazı çıkarma denetimi sürerken 1 ms'lik bir zamanlayıcı iki
// tetiği arasındaki en uzun gecikmeyi tutar. Hedef: her biri için 50 ms'nin altı; şirket
// değişimi için bir kare (16,7 ms): değişimin kayıt yazmaları da iş parçacığındadır.
// BM_GuiTakilmasiHamTaban aynı sayımı GUI iş parçacığında yapıp karşılaştırma tabanını verir.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include "esitleme/olay.h"
#include "firma_uclari.h"
#include "gorev_bekle.h"
#include "kesinti/kesinti_servisi.h"
#include "kurulum/kesinti_kurulumu.h"
#include "sahte_guvenli_depo.h"
#include "sahte_servis.h"
#include "takilma_yoklayicisi.h"
#include "temel_uclar.h"
#include "veri/veritabani.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Eşlenmiş, `firmalar` şirketli bir hesap; her şirketin dosyası diskte, `bekleyen` kadar
// gönderilmemiş olayla. Hesap ilk şirketle açılır.
struct Hesap {
    QTemporaryDir gecici;
    QString klasor = gecici.filePath(QStringLiteral("hesap"));
    SahteServis servis;
    TemelUclar temel{servis};
    FirmaUclari firmaUclari{servis};
    std::shared_ptr<SahteGuvenliDepo> platform = std::make_shared<SahteGuvenliDepo>();
    AnahtarDeposu depo{platform, QStringLiteral("h1:")};
    std::shared_ptr<KesintiKurulumu> kurulum;

    Hesap(const QList<qint64>& firmalar, int bekleyen) {
        QDir().mkpath(klasor);
        gorevBekle(depo.belirteciYaz(QStringLiteral("cihaz-olcum")));
        servis.cihazBelirteciEkle(QStringLiteral("cihaz-olcum"));
        SiraliJson kayit = {{"device_uuid", "0190a000-0000-7000-8000-00000000c1a9"},
                            {"short_code", "K9"},
                            {"tenant_uuid", "kiraci-0001"},
                            {"abone_adresi", utf8(servis.adres())},
                            {"firmalar", SiraliJson::array()},
                            {"etkin_firma", firmalar.first()}};
        QList<FirmaUclari::Firma> liste;
        for (qint64 id : firmalar) {
            liste.append(
                {id, QStringLiteral("Şirket %1").arg(id), std::nullopt, QStringLiteral("ticari")});
            kayit["firmalar"].push_back(liste.last().json());
        }
        firmaUclari.setFirmalar(liste);
        gorevBekle(depo.cihazYaz(kayit));
        const QString anahtar = gorevBekle(depo.veritabaniAnahtari());
        for (qint64 id : firmalar) {
            auto vt = gorevBekle(Veritabani::ac(anahtar, KesintiKurulumu::dosyaYolu(klasor, id)));
            for (int i = 0; i < bekleyen; ++i) {
                const QString u = uuid7();
                vt->olayEkle(
                    [&](std::int64_t sira) {
                        return SiraliJson{{"client_uuid", utf8(u)},
                                          {"kind", "sale.create"},
                                          {"device_seq", sira},
                                          {"payload", SiraliJson::object()}};
                    },
                    std::nullopt);
            }
            vt->kapat();
        }
        // Gönderim olmasın: bekleyenler ölçülen sayımda kalsın.
        servis.herZaman(QStringLiteral("/api/v1/sync/batch"), Yanit::baglantiKapat());
        kurulum = gorevBekle(KesintiKurulumu::ac(depo, klasor));
        gorevBekle(kurulum->firmalariYenile());
    }
    ~Hesap() {
        if (const auto h = kurulum->kesintiServisi()) gorevBekle(h->gonderimiBekle());
        gorevBekle(kurulum->kapat());
    }
};

void BM_SirketDegisimi(benchmark::State& durum) {
    Hesap h({7, 8}, 0);
    qint64 n = 0;
    for (auto _ : durum) {
        const qint64 hedef = (n++ % 2 == 0) ? 8 : 7;
        gorevBekle(h.kurulum->firmaDegistir(hedef));
        // Değişimin ardından başlayan öbür şirket boşaltması ölçüme girmez.
        durum.PauseTiming();
        gorevBekle(h.kurulum->tumFirmalariBosalt());
        gorevBekle(h.kurulum->kesintiServisi()->gonderimiBekle());
        durum.ResumeTiming();
    }
}
BENCHMARK(BM_SirketDegisimi)->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_BekleyenToplamBesSirket(benchmark::State& durum) {
    Hesap h({7, 8, 9, 10, 11}, 20);
    for (auto _ : durum) {
        const qint64 n = gorevBekle(h.kurulum->bekleyenToplam());
        if (n != 100) durum.SkipWithError("bekleyen toplamı yanlış");
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_BekleyenToplamBesSirket)->Unit(benchmark::kMillisecond)->Iterations(4);

// Ölçülen işin başlattığı arka plan işleri (öbür şirketlerin boşaltması, gönderim) ölçüm dışında
// biter.
void arkaPlanBitsin(Hesap& h) {
    gorevBekle(h.kurulum->tumFirmalariBosalt());
    if (const auto s = h.kurulum->kesintiServisi()) gorevBekle(s->gonderimiBekle());
}

void BM_GuiTakilmasi(benchmark::State& durum) {
    Hesap h({7, 8, 9, 10, 11}, 20);
    test::TakilmaYoklayicisi yoklayici;
    double degisim = 0;
    double toplam = 0;
    double cikarma = 0;
    double is = 0;
    long bekleme = 0;
    qint64 n = 0;
    for (auto _ : durum) {
        const qint64 hedef = (n++ % 2 == 0) ? 8 : 7;
        yoklayici.basla();
        gorevBekle(h.kurulum->firmaDegistir(hedef));
        degisim = std::max(degisim, yoklayici.bitir());
        is = std::max(is, yoklayici.enUzundakiIs());
        bekleme = std::max(bekleme, yoklayici.enUzundakiBekleme());
        durum.PauseTiming();
        arkaPlanBitsin(h);
        durum.ResumeTiming();

        yoklayici.basla();
        const qint64 b = gorevBekle(h.kurulum->bekleyenToplam());
        toplam = std::max(toplam, yoklayici.bitir());
        is = std::max(is, yoklayici.enUzundakiIs());
        bekleme = std::max(bekleme, yoklayici.enUzundakiBekleme());
        if (b != 100) durum.SkipWithError("bekleyen toplamı yanlış");

        // Bekleyen kayıt varken çıkarma reddedilir: ölçülen, her şirketi sayan denetimdir.
        yoklayici.basla();
        bool reddedildi = false;
        try {
            gorevBekle(h.kurulum->cihaziCikar());
        } catch (const DurumHatasi&) {
            reddedildi = true;
        }
        cikarma = std::max(cikarma, yoklayici.bitir());
        is = std::max(is, yoklayici.enUzundakiIs());
        bekleme = std::max(bekleme, yoklayici.enUzundakiBekleme());
        if (!reddedildi) durum.SkipWithError("çıkarma reddedilmedi");
        durum.PauseTiming();
        arkaPlanBitsin(h);
        durum.ResumeTiming();
    }
    durum.counters["degisim_ms"] = degisim;
    durum.counters["bekleyen_toplam_ms"] = toplam;
    durum.counters["cikarma_denetimi_ms"] = cikarma;
    durum.counters["en_uzun_takilma_ms"] = std::max({degisim, toplam, cikarma});
    durum.counters["takilmadaki_is_ms"] = is;
    durum.counters["takilmadaki_gonullu_bekleme"] = double(bekleme);
}
BENCHMARK(BM_GuiTakilmasi)->Unit(benchmark::kMillisecond)->Iterations(4);

// Ham taban: aynı sayım GUI iş parçacığında yapılsaydı olay döngüsü ne kadar takılırdı. Beş
// şirketin dosyası (açık olanınki de) anahtar türetmesiyle açılıp sayılır; tek açılış ayrıca.
void BM_GuiTakilmasiHamTaban(benchmark::State& durum) {
    Hesap h({7, 8, 9, 10, 11}, 20);
    const QString anahtar = gorevBekle(h.depo.veritabaniAnahtari());
    test::TakilmaYoklayicisi yoklayici;
    double toplam = 0;
    double tek = 0;
    for (auto _ : durum) {
        yoklayici.basla();
        QTimer::singleShot(0, [&] {
            qint64 n = 0;
            for (qint64 id : {8, 9, 10, 11}) {
                n += Veritabani::dosyadaBekleyen(anahtar, KesintiKurulumu::dosyaYolu(h.klasor, id));
            }
            if (n != 80) durum.SkipWithError("bekleyen toplamı yanlış");
        });
        QCoreApplication::processEvents();
        toplam = std::max(toplam, yoklayici.bitir());

        yoklayici.basla();
        QTimer::singleShot(0, [&] {
            benchmark::DoNotOptimize(
                Veritabani::dosyadaBekleyen(anahtar, KesintiKurulumu::dosyaYolu(h.klasor, 8)));
        });
        QCoreApplication::processEvents();
        tek = std::max(tek, yoklayici.bitir());
    }
    durum.counters["ham_bekleyen_toplam_ms"] = toplam;
    durum.counters["ham_tek_acilis_ms"] = tek;
}
BENCHMARK(BM_GuiTakilmasiHamTaban)->Unit(benchmark::kMillisecond)->Iterations(2);

// Hesap geçişinin kurulum tarafı: açık hesabın kökü kapanır, öbür hesabın kökü açılır (cihaz
// kaydı, veritabanının anahtar türetmesiyle açılışı, hizmetler) ve ilk liste yenilemesi biter.
// Karşılaştırma: BM_VeritabaniAcma (tek anahtar türetmesi).
void BM_HesapGecisi(benchmark::State& durum) {
    Hesap a({7}, 0);
    Hesap b({8}, 0);
    gorevBekle(b.kurulum->kapat());
    Hesap* acik = &a;
    for (auto _ : durum) {
        Hesap* hedef = acik == &a ? &b : &a;
        gorevBekle(acik->kurulum->kapat());
        hedef->kurulum = gorevBekle(KesintiKurulumu::ac(hedef->depo, hedef->klasor));
        gorevBekle(hedef->kurulum->firmalariYenile());
        acik = hedef;
    }
    // Kapalı kalan kök yeniden açılır: iki hesap da kendi sonunda kapanır.
    Hesap* kapali = acik == &a ? &b : &a;
    kapali->kurulum = gorevBekle(KesintiKurulumu::ac(kapali->depo, kapali->klasor));
}
BENCHMARK(BM_HesapGecisi)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_VeritabaniAcma(benchmark::State& durum) {
    QTemporaryDir gecici;
    const QString yol = gecici.filePath(QStringLiteral("lorbek-7.db"));
    const QString anahtar = QStringLiteral("Zm9vYmFyYmF6cXV4cXV1eGZvb2JhcmJhenF1eHF1dXg=");
    gorevBekle(Veritabani::ac(anahtar, yol))->kapat();
    for (auto _ : durum) {
        auto vt = gorevBekle(Veritabani::ac(anahtar, yol));
        vt->kapat();
    }
}
BENCHMARK(BM_VeritabaniAcma)->Unit(benchmark::kMillisecond);

}  // namespace
