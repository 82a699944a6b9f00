// Defter ekranlarının yeniden kurulumu, hesaplı ve kataloglu şirkette (olcum_sirketi.h): tablo
// görünümünde 200 satırlık kayıtlar ekranı; 5.000 ve 50.000 yerel olayla özet ve günlük kasa;
// 100.000 ve 1.000.000 ürünle Listeler'in kart görünümü. Okuma modelinin sorguları dahildir
// (ekranlar her kurulumda okur; özet, günlük kasa ve Listeler arkada). Hedef: hiçbir yinelemede bir
// kareden (16,7 ms) uzun tur yok; turların dağılımı sayaçlardadır (TurDagilimi).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <memory>

#include "altyapi/koruma.h"
#include "altyapi/tamamlayici.h"
#include "ekranlar/defter/gunluk_kasa_ekrani.h"
#include "ekranlar/defter/kayitlar_ekrani.h"
#include "ekranlar/defter/listeler_ekrani.h"
#include "ekranlar/defter/ozet_ekrani.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/ortak/liste_gorunumu.h"
#include "ekranlar/ortak/secenek.h"
#include "ekranlar/ortak/veri_tablosu.h"
#include "gorev_bekle.h"
#include "kurulum/kesinti_kurulumu.h"
#include "olcum_sirketi.h"
#include "takilma_yoklayicisi.h"

using namespace lorbek;
using olcum::olcumAni;

namespace {

constexpr int kDefterUrunSayisi = 100000;

// Bir şirketin ekranlarını taşıyan kabuk.
struct DefterKabugu {
    QWidget kabuk;

    explicit DefterKabugu(olcum::OlcumSirketi& sirket) {
        Veritabani& vt = *sirket.vt();
        vt.metaYaz(QStringLiteral("liste_gorunumu.kayitlar"), QStringLiteral("tablo"));
        vt.metaYaz(QStringLiteral("liste_gorunumu.kasa"), QStringLiteral("kart"));
        vt.metaYaz(ListeGorunumu::anahtar(QStringLiteral("urunler")), QStringLiteral("kart"));
        new QVBoxLayout(&kabuk);
        KurulumKapsami::koy(&kabuk, {sirket.kurulum(), gercekUrlAc, nullptr, nullptr});
        kabuk.resize(1024, 700);
    }

    template <class E>
    E* ekle(E* ekran) {
        kabuk.layout()->addWidget(ekran);
        kabuk.show();
        ekran->simdiKur();
        return ekran;
    }
};

DefterKabugu& defterKabugu(int urunSayisi, int olaySayisi) {
    static std::map<std::pair<int, int>, DefterKabugu*> kabuklar;  // süreç sonuna dek yaşar
    auto& k = kabuklar[{urunSayisi, olaySayisi}];
    if (!k) k = new DefterKabugu(olcum::OlcumSirketi::al(urunSayisi, olaySayisi));
    return *k;
}

// Ekranın yeniden kurulumu, gerçek olay döngüsündeki gibi: kurulum bir turdur, bıraktığı işler
// (eski parçaların silinmesi, yerleşim, çizim) sonraki turlardadır; hepsi ölçülür ve yinelemeler
// arasında birikmez. Turların dağılımı ve kurulum turunun kendi süresi (kurulum_ms) sayaçtadır.
template <class E>
void defterKurulumlari(benchmark::State& durum, E* ekran) {
    test::TakilmaYoklayicisi yoklayici;
    test::TurDagilimi dagilim;
    double kurulum = 0;
    // Önceki kurulumların bıraktığı işler ölçülmez.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    for (auto _ : durum) {
        QEventLoop dongu;
        QElapsedTimer saat;
        yoklayici.basla();
        QTimer::singleShot(0, &dongu, [&] {
            saat.start();
            ekran->simdiKur();
            kurulum += double(saat.nsecsElapsed()) / 1e6;
            // Kurulumun sonraki turları (silme, yerleşim, çizim) bitene dek.
            QTimer::singleShot(40, &dongu, &QEventLoop::quit);
        });
        dongu.exec();
        dagilim.ekle(yoklayici, yoklayici.bitir());
    }
    dagilim.yaz(durum);
    durum.counters["kurulum_ms"] = kurulum / double(std::max<std::int64_t>(1, durum.iterations()));
}

// Olay döngüsünün bir sonraki turu.
QCoro::Task<> sonrakiTur() {
    Tamamlayici<> tur;
    QMetaObject::invokeMethod(
        qApp, [tur] { tur.tamamla(); }, Qt::QueuedConnection);
    co_await tur;
}

// Ekranın arka okuması biter, sayfası kurulur; ardından birkaç tur daha (eski parçaların
// silinmesi, yerleşim, çizim). Sonunda döngü durur.
QCoro::Task<> sessizlikVeCizim(DefterTabani* ekran, QEventLoop* dongu) {
    auto sessiz = ekran->sessizlik();
    co_await sessiz;
    for (int i = 0; i < 3; ++i) {
        auto tur = sonrakiTur();
        co_await tur;
    }
    dongu->quit();
}

// Özet ve günlük kasa programdaki gibi yeniden kurulur: kök bir değişiklik bildirir, ekranın
// yenileyicisi sonraki turda kurulumu başlatır (okuma arkada), sayfa sonuç gelince GUI'de
// kurulur. Her yineleme bildirimden ekranın sessizliğine ve ardından gelen silme, yerleşim ve
// çizim turlarına dek ölçülür; sabit bir süre beklenmez.
void arkaOkumaliKurulumlar(benchmark::State& durum, DefterTabani* ekran, Gozlenebilir& kok) {
    test::TakilmaYoklayicisi yoklayici;
    test::TurDagilimi dagilim;
    double enUzun = -1;
    long bekleme = 0;
    gorevBekle(ekran->sessizlik());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    for (auto _ : durum) {
        QEventLoop dongu;
        yoklayici.basla();
        QTimer::singleShot(0, &dongu, [&] {
            kok.bildir();
            // Yenileyicinin kurulumu bu turun ardından sıradadır; bekleme ondan sonra başlar.
            QTimer::singleShot(0, &dongu, [&] {
                korumaliBaslat("ölçüm: kurulum", sessizlikVeCizim(ekran, &dongu));
            });
        });
        dongu.exec();
        const double tur = yoklayici.bitir();
        if (tur >= enUzun) {
            enUzun = tur;
            bekleme = yoklayici.enUzundakiBekleme();
        }
        dagilim.ekle(yoklayici, tur);
        if (ekran->okuyor()) durum.SkipWithError("okuma bitmedi");
    }
    dagilim.yaz(durum);
    // En uzun turda GUI iş parçacığının kendiliğinden beklediği kez: 1 olay döngüsünün boş
    // beklemesidir; fazlası bir kilit ya da G/Ç beklemesi (arka okumanın bağlantı kilidi gibi).
    durum.counters["en_uzun_turdaki_bekleme"] = double(bekleme);
}

void BM_KayitlarTablo200(benchmark::State& durum) {
    auto* ekran =
        defterKabugu(kDefterUrunSayisi, 5000).ekle(new KayitlarEkrani([] { return olcumAni(); }));
    if (ekran->kayitlar().size() != 200 || !ekran->tablo()) durum.SkipWithError("200 satır yok");
    defterKurulumlari(durum, ekran);
    delete ekran;
}
BENCHMARK(BM_KayitlarTablo200)->Unit(benchmark::kMillisecond);

void BM_Ozet(benchmark::State& durum) {
    const int olay = int(durum.range(0));
    auto* ekran =
        defterKabugu(kDefterUrunSayisi, olay).ekle(new OzetEkrani([] { return olcumAni(); }));
    gorevBekle(ekran->sessizlik());
    arkaOkumaliKurulumlar(durum, ekran,
                          *olcum::OlcumSirketi::al(kDefterUrunSayisi, olay).kurulum());
    delete ekran;
}
BENCHMARK(BM_Ozet)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_GunlukKasa(benchmark::State& durum) {
    const int olay = int(durum.range(0));
    auto* ekran =
        defterKabugu(kDefterUrunSayisi, olay)
            .ekle(new GunlukKasaEkrani(QStringLiteral("Günlük kasa"), [] { return olcumAni(); }));
    gorevBekle(ekran->sessizlik());
    if (ekran->hesaplar().empty()) durum.SkipWithError("hesap yok");
    arkaOkumaliKurulumlar(durum, ekran,
                          *olcum::OlcumSirketi::al(kDefterUrunSayisi, olay).kurulum());
    delete ekran;
}
BENCHMARK(BM_GunlukKasa)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Listeler, kart görünümünde ürünler: aramasız liste (ilk 500 ürün). Programdaki gibi kök
// bildirir; okuma (sorgu, satırların çözümü, sıralama ve fiyat bağlamı) arkada, kartlar (her
// birinin fiyatı dahil) sonuç gelince GUI'de kurulur.
void BM_ListelerKart(benchmark::State& durum) {
    const int urun = int(durum.range(0));
    DefterKabugu& k = defterKabugu(urun, 5000);
    auto* ekran = new ListelerEkrani([] { return olcumAni(); });
    k.kabuk.layout()->addWidget(ekran);
    k.kabuk.show();
    ekran->simdiKur();
    gorevBekle(ekran->sessizlik());
    ekran->urunSecenegi()->click();
    ekran->simdiKur();
    gorevBekle(ekran->sessizlik());
    if (ekran->urunler().size() != std::size_t(ListelerEkraniDurumu::kEnCok) ||
        ekran->gorunum()->tablo())
        durum.SkipWithError("kart görünümünde 500 ürün yok");
    arkaOkumaliKurulumlar(durum, ekran, *olcum::OlcumSirketi::al(urun, 5000).kurulum());
    durum.counters["kurulan_kart"] = ekran->kurulanKart();
    delete ekran;
}
BENCHMARK(BM_ListelerKart)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
