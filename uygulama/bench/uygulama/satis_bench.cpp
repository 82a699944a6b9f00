// Satış ekranı ölçümleri, ekranın kendisinden: 100 satırlık sepete barkod okutmak (tuş olaylarından
// güncellenen toplama dek, yerleşim dahil) ve 100.000 ürün içinde aramanın bir tuşu (tuştan
// yenilenen sonuç listesine dek). Hedef bir kare (16 ms). Okuma modelinin kendi rakamları
// okuma_bench'tedir.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>

#include "arayuz/gezgin.h"
#include "arayuz/tema.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/satis/satis_ekrani.h"
#include "gorev_bekle.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/sepet_durumu.h"
#include "kurulum/kesinti_kurulumu.h"
#include "sahte_guvenli_depo.h"
#include "takilma_yoklayicisi.h"
#include "veri/sema.h"
#include "veri/veritabani.h"

using namespace lorbek;

namespace {

constexpr int kSatisUrunSayisi = 100000;
constexpr int kSatisSepetSatiri = 100;

const char* const kSatisUrunAdlari[] = {"Çay",    "Şeker",   "Un",     "Süt",     "Peynir",
                                        "Zeytin", "Makarna", "Pirinç", "Sabun",   "Kalem",
                                        "Defter", "Pil",     "Ampul",  "Bisküvi", "Gofret"};
const char* const kSatisMarkalari[] = {"Anadolu", "Ege",    "Karadeniz", "Marmara", "Toros",
                                       "Uludağ",  "Kaçkar", "Erciyes",   "Munzur",  "Nemrut"};

QString satisBarkodu(int i) {
    return QStringLiteral("869%1").arg(i, 10, 10, QLatin1Char('0'));
}

void satisOlaylari() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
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

// Ekranın ve 100.000 ürünlük şirket veritabanının bir kez kurulan ortamı.
struct SatisVerisi {
    QTemporaryDir klasor;
    std::shared_ptr<test::SahteGuvenliDepo> platform = std::make_shared<test::SahteGuvenliDepo>();
    std::shared_ptr<KesintiKurulumu> kurulum;
    std::unique_ptr<Gezgin> gezgin;
    SatisEkrani* ekran = nullptr;
    QLineEdit* alan = nullptr;
    QLabel* toplam = nullptr;

    SatisVerisi() {
        setenv("TZ", "Europe/Istanbul", 1);
        tzset();
        AnahtarDeposu depo(platform);
        kurulum = gorevBekle(KesintiKurulumu::ac(depo, klasor.filePath(QStringLiteral("hesap"))));
        auto vt = kurulum->firmaVeritabani();
        std::mt19937 rastgele(11);
        auto sec = [&](const auto& dizi) {
            return QString::fromUtf8(dizi[rastgele() % std::size(dizi)]);
        };
        vt->db().islem([&] {
            for (int i = 1; i <= kSatisUrunSayisi; ++i) {
                const QString ad = sec(kSatisMarkalari) + u' ' + sec(kSatisUrunAdlari) +
                                   QStringLiteral(" %1 g").arg(50 * (1 + rastgele() % 20));
                const SiraliJson v = {{"id", i},
                                      {"name", utf8(ad)},
                                      {"barcode", utf8(satisBarkodu(i))},
                                      {"unit", "adet"},
                                      {"vat_rate", "0.20"},
                                      {"sale_price", "24.90"},
                                      {"sale_price_includes_vat", true}};
                vt->urunYaz(i, ad, satisBarkodu(i), QStringLiteral("adet"), QStringLiteral("0.20"),
                            QStringLiteral("100"), jsonMetni(v));
            }
            // Anlık görüntü her sayfanın sonunda yaptığı gibi: ürün adı indeksleri güncellenir
            // (güncel olmayan indeksle her arama bütün adları yürürdü).
            urunDiziniTazele(vt->db(), QStringLiteral("main"));
            vt->metaYaz(QStringLiteral("company"),
                        QStringLiteral(R"({"id":1,"name":"Ölçüm","edition":"ticari"})"));
            vt->metaYaz(QStringLiteral("pos"), QStringLiteral(R"({"enabled":false})"));
        });

        gezgin = std::make_unique<Gezgin>();
        temaUygula(gezgin.get(), Tema{});
        auto* kabuk = new QWidget;
        KurulumKapsami::koy(kabuk, {kurulum, gercekUrlAc, nullptr, nullptr});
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
};

SatisVerisi& satisVerisi() {
    static SatisVerisi* v = new SatisVerisi;  // süreç sonuna dek yaşar
    return *v;
}

void BM_BarkodOkutma100SatirlikSepete(benchmark::State& state) {
    SatisVerisi& v = satisVerisi();
    SepetDurumu* sepet = v.ekran->durum()->sepet();
    sepet->temizle();
    for (int i = 1; i <= kSatisSepetSatiri; ++i) {
        sepet->urunEkle(*v.kurulum->okuma()->urun(i * 97));
    }
    satisOlaylari();
    if (sepet->kalemler().size() != size_t(kSatisSepetSatiri) || !sepet->ozet()) {
        state.SkipWithError("sepet kurulamadı");
        return;
    }
    const QString barkod = satisBarkodu(kSatisUrunSayisi - 3);
    const QString onceki = v.toplam->text();
    test::TakilmaYoklayicisi yoklayici;
    double enUzunTur = 0;
    double enUzundakiIs = 0;
    for (auto _ : state) {
        yoklayici.basla();
        satisYaz(v.alan, barkod);
        satisTusu(v.alan, Qt::Key_Return);
        satisOlaylari();
        state.PauseTiming();
        const double tur = yoklayici.bitir();
        if (tur > enUzunTur) {
            enUzunTur = tur;
            enUzundakiIs = yoklayici.enUzundakiIs();
        }
        if (sepet->kalemler().size() != size_t(kSatisSepetSatiri + 1) ||
            v.toplam->text() == onceki) {
            state.SkipWithError("barkod eklenmedi");
        }
        sepet->satirSil(kSatisSepetSatiri);
        satisOlaylari();
        state.ResumeTiming();
    }
    // GUI iş parçacığının bir okutmada en uzun takıldığı olay döngüsü turu (hedef bir kare).
    state.counters["en_uzun_tur_ms"] = enUzunTur;
    state.counters["en_uzun_turdaki_is_ms"] = enUzundakiIs;
}
BENCHMARK(BM_BarkodOkutma100SatirlikSepete)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Aynı koşudaki ham taban: aynı veritabanında barkodun okuma modelinde bulunması ve ekransız
// 100 satırlık sepete eklenmesi (fiyat çözümü, satış özeti). Ekranın okutması bunun üstüne
// yalnız değişen kartı ve toplamı çizmeli.
void BM_BarkodOkutmaHamTaban(benchmark::State& state) {
    SatisVerisi& v = satisVerisi();
    const auto okuma = v.kurulum->okuma();
    SepetDurumu sepet(okuma);
    for (int i = 1; i <= kSatisSepetSatiri; ++i) sepet.urunEkle(*okuma->urun(i * 97));
    const QString barkod = satisBarkodu(kSatisUrunSayisi - 3);
    for (auto _ : state) {
        const auto urun = okuma->barkodBul(barkod);
        const bool eklendi = urun && sepet.urunEkle(*urun, okuma->barkodBirimi(*urun, barkod));
        state.PauseTiming();
        if (!eklendi || !sepet.ozet()) state.SkipWithError("satır eklenemedi");
        sepet.satirSil(kSatisSepetSatiri);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BarkodOkutmaHamTaban)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Aramanın bir tuşu: alan `onEk`i tutar; bir harf eklenir, sonuç listesi yenilenir.
void aramaTusu(benchmark::State& state, const QString& onEk, QChar harf, bool eslesmeVar) {
    SatisVerisi& v = satisVerisi();
    v.alan->clear();
    satisYaz(v.alan, onEk);
    satisOlaylari();
    for (auto _ : state) {
        satisYaz(v.alan, QString(harf));
        satisOlaylari();
        state.PauseTiming();
        if (v.ekran->arama()->satirlar().isEmpty() == eslesmeVar)
            state.SkipWithError("sonuç beklendiği gibi değil");
        satisTusu(v.alan, Qt::Key_Backspace);
        satisOlaylari();
        state.ResumeTiming();
    }
    v.alan->clear();
}

void BM_AramaTusuCokEslesme(benchmark::State& state) {
    aramaTusu(state, QStringLiteral("Ege Ça"), QLatin1Char('y'), true);
}
BENCHMARK(BM_AramaTusuCokEslesme)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_AramaTusuEslesmeYok(benchmark::State& state) {
    aramaTusu(state, QStringLiteral("qxw"), QLatin1Char('z'), false);
}
BENCHMARK(BM_AramaTusuEslesmeYok)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_AramaTusuBarkod(benchmark::State& state) {
    aramaTusu(state, QStringLiteral("869000000123"), QLatin1Char('4'), true);
}
BENCHMARK(BM_AramaTusuBarkod)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Barkodun elle, tuş tuş yazılması: her tuştan sonra sonuç listesi yenilenir (ilk tuşlar bir-iki
// karakterlik aramadır). en_uzun_tur_ms: yazım boyunca GUI iş parçacığının en uzun turu (hedef
// bir kare).
void BM_BarkodTusTusYazimi(benchmark::State& state) {
    SatisVerisi& v = satisVerisi();
    const QString barkod = satisBarkodu(54321);
    v.alan->clear();
    satisOlaylari();
    test::TakilmaYoklayicisi yoklayici;
    double enUzunTur = 0;
    double enUzundakiIs = 0;
    for (auto _ : state) {
        yoklayici.basla();
        for (QChar c : barkod) {
            satisYaz(v.alan, QString(c));
            satisOlaylari();
        }
        const double tur = yoklayici.bitir();
        if (tur > enUzunTur) {
            enUzunTur = tur;
            enUzundakiIs = yoklayici.enUzundakiIs();
        }
        state.PauseTiming();
        if (v.ekran->arama()->satirlar().size() != 1) state.SkipWithError("barkod bulunmadı");
        v.alan->clear();
        satisOlaylari();
        state.ResumeTiming();
    }
    state.counters["en_uzun_tur_ms"] = enUzunTur;
    // Yüklü makinede tur bekleyerek de uzar: en uzun turda iş parçacığının kendi işlemci süresi.
    state.counters["en_uzun_turdaki_is_ms"] = enUzundakiIs;
}
BENCHMARK(BM_BarkodTusTusYazimi)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
