// Asistan komutu ölçümü: 20.000 ve 100.000 ürün, 5.000 carili şifreli şirket veritabanında bir
// fiyat sorusu ("Kekik Balı kaç lira"; ürün ad sırasında 50.000'inciden sonra, katalog sınırının
// ötesinde), çözümden okuma modelinin cevabına dek, konuşan sessiz ve bekleme anında. Katalog
// saklıyken (sürüm anahtarı aynı; hedef 50 ms'nin altı) ve bir veri değişikliğinin (eşitleme)
// hemen ardından: katalog arkada kurulur, komut en çok 50 ms bekler; olay döngüsünün en uzun turu
// ("en_uzun_tur_ms", hedef bir kare, 16,7 ms) ayrıca yazılır. Katalog kurmanın tek başına payı ve
// eski tek seferlik okumanın (iki listenin okuma modelinden okunması) payı ayrıca.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <random>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThreadPool>

#include "ekranlar/asistan/asistan_denetcisi.h"
#include "ekranlar/asistan/ses_katalog_kaynagi.h"
#include "gorev_bekle.h"
#include "kesinti/kesinti_okuma.h"
#include "kurulum/kesinti_kurulumu.h"
#include "sahte_guvenli_depo.h"
#include "ses/asistan_kanali.h"
#include "ses/duyuru_kuyrugu.h"
#include "ses/seslendirme.h"
#include "takilma_yoklayicisi.h"
#include "veri/sema.h"
#include "veri/veritabani.h"

using namespace lorbek;

namespace {

constexpr int kAsistanCariSayisi = 5000;

const char* const kAsistanUrunAdlari[] = {"Çay",    "Şeker",   "Un",     "Süt",     "Peynir",
                                          "Zeytin", "Makarna", "Pirinç", "Sabun",   "Kalem",
                                          "Defter", "Pil",     "Ampul",  "Bisküvi", "Gofret"};
const char* const kAsistanMarkalari[] = {"Anadolu", "Ege",    "Karadeniz", "Marmara", "Toros",
                                         "Uludağ",  "Kaçkar", "Erciyes",   "Munzur",  "Nemrut"};
const char* const kAsistanAdlar[] = {"Ahmet", "Ayşe",   "Mehmet",  "Fatma",  "Mustafa", "Emine",
                                     "Ali",   "Hatice", "Hüseyin", "Zeynep", "İsmail",  "Elif"};
const char* const kAsistanSoyadlar[] = {"Yılmaz", "Kaya",   "Demir",  "Şahin", "Çelik", "Yıldız",
                                        "Aydın",  "Öztürk", "Arslan", "Doğan", "Kılıç", "Aslan"};

// Hiçbir şey söylemeden hemen biter: ölçülen, konuşma değil komutun kendisi.
class SessizAsistanSesi : public Seslendirici {
  public:
    QCoro::Task<bool> hazir() override { co_return true; }
    QCoro::Task<bool> soyle(QString) override { co_return true; }
    QCoro::Task<> sus() override { co_return; }
};

struct AsistanVerisi {
    QTemporaryDir klasor;
    std::shared_ptr<test::SahteGuvenliDepo> platform = std::make_shared<test::SahteGuvenliDepo>();
    std::shared_ptr<KesintiKurulumu> kurulum;
    std::shared_ptr<Veritabani> vt;
    std::shared_ptr<SesKatalogKaynagi> kaynak;
    std::unique_ptr<AsistanKanali> kanal;
    std::shared_ptr<AsistanDenetcisi> denetci;
    int surum = 0;

    explicit AsistanVerisi(int urunSayisi) {
        setenv("TZ", "Europe/Istanbul", 1);
        tzset();
        AnahtarDeposu depo(platform);
        kurulum = gorevBekle(KesintiKurulumu::ac(depo, klasor.filePath(QStringLiteral("hesap"))));
        vt = kurulum->firmaVeritabani();
        std::mt19937 rastgele(23);
        auto sec = [&](const auto& dizi) {
            return QString::fromUtf8(dizi[rastgele() % std::size(dizi)]);
        };
        Baglanti& db = vt->db();
        db.islem([&] {
            for (int i = 1; i <= urunSayisi; ++i) {
                // Sorulan ürün tek adlıdır ve ad sırasında sondadır ("Zz"): 100.000 üründe
                // katalogun 50.000'lik sınırının ötesinde kalır. Ötekiler boyutlu, bir kısmı
                // aynı adlı.
                const QString ad =
                    i == urunSayisi / 2
                        ? QStringLiteral("Zz Kekik Balı")
                        : sec(kAsistanMarkalari) + u' ' + sec(kAsistanUrunAdlari) +
                              QStringLiteral(" %1 g").arg(50 * (1 + rastgele() % 20));
                const SiraliJson v = {{"id", i},
                                      {"name", utf8(ad)},
                                      {"unit", "adet"},
                                      {"vat_rate", "0.20"},
                                      {"sale_price", "24.90"},
                                      {"sale_price_includes_vat", true}};
                vt->urunYaz(i, ad, std::nullopt, QStringLiteral("adet"), QStringLiteral("0.20"),
                            QStringLiteral("100"), jsonMetni(v));
            }
            urunDiziniTazele(db, QStringLiteral("main"));
            Ifade cari = db.hazirla(QStringLiteral(
                "INSERT INTO cari(id, ad, ad_arama, vkn, telefon, bakiye, bakiye_saati, veri) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
            for (int i = 1; i <= kAsistanCariSayisi; ++i) {
                const QString ad = sec(kAsistanAdlar) + u' ' + sec(kAsistanSoyadlar) +
                                   QStringLiteral(" %1").arg(i);
                cari.sifirla();
                cari.baglaHepsi({i, ad, aramaMetni(ad), QStringLiteral("%1").arg(1000000000LL + i),
                                 QStringLiteral("0532%1").arg(i, 7, 10, QLatin1Char('0')),
                                 QStringLiteral("120.00"),
                                 QStringLiteral("2024-05-01T06:00:00.000Z"),
                                 jsonMetni(SiraliJson{{"id", i}, {"name", utf8(ad)}})});
                cari.adim();
            }
            db.calistir(QStringLiteral(
                "INSERT INTO hesap(id, ad, veri, bakiye, bakiye_saati) VALUES "
                "(1, 'Kasa', '{\"type\":\"cash\"}', '1000.00', '2024-05-01T06:00:00.000Z'), "
                "(2, 'Banka', '{\"type\":\"bank\"}', '5000.00', '2024-05-01T06:00:00.000Z')"));
            vt->metaYaz(QStringLiteral("company"),
                        QStringLiteral(R"({"id":1,"name":"Ölçüm","edition":"ticari"})"));
            vt->metaYaz(QStringLiteral("snapshot_server_time"),
                        QStringLiteral("2024-05-01T06:00:00.000Z"));
        });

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
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_AsistanFiyatSorusu_VeriDegisince(benchmark::State& state) {
    AsistanVerisi& v = asistanVerisi(int(state.range(0)));
    gorevBekle(v.denetci->komut(fiyatSorusu()));  // önceki katalog elde
    test::TakilmaYoklayicisi yoklayici;
    double enUzun = 0;
    double enUzunIs = 0;
    double enCokIs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        v.veriDegisti();
        state.ResumeTiming();
        yoklayici.basla();
        gorevBekle(v.denetci->komut(fiyatSorusu()));
        const double tur = yoklayici.bitir();
        enCokIs = std::max(enCokIs, yoklayici.enCokIs());
        if (tur > enUzun) {
            enUzun = tur;
            enUzunIs = yoklayici.enUzundakiIs();
        }
        state.PauseTiming();
        // Arkadaki kurulum bitsin (ölçülen: komut ve o arada GUI'nin en uzun turu).
        yoklayici.basla();
        while (v.kaynak->kuruluyor())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const double kurulumTuru = yoklayici.bitir();
        enCokIs = std::max(enCokIs, yoklayici.enCokIs());
        if (kurulumTuru > enUzun) {
            enUzun = kurulumTuru;
            enUzunIs = yoklayici.enUzundakiIs();
        }
        // Eski katalog iş parçacığında bırakılırken sonraki eşitleme gelmez (eşitlemeler
        // saniyeler arayla olur): ölçülen, tek bir "eşitleme, sonra komut".
        QThreadPool::globalInstance()->waitForDone();
        state.ResumeTiming();
    }
    if (!fiyatCevabiMi(*v.denetci)) state.SkipWithError("fiyat cevabı gelmedi");
    state.counters["en_uzun_tur_ms"] = enUzun;
    state.counters["en_uzun_turdaki_is_ms"] = enUzunIs;
    // GUI iş parçacığının tek turda harcadığı en çok işlemci süresi (yükten bağımsız payı).
    state.counters["en_cok_isli_tur_ms"] = enCokIs;
    state.SetLabel("hedef: komut < 50 ms, tur < 16,7 ms");
}
BENCHMARK(BM_AsistanFiyatSorusu_VeriDegisince)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Payların ayrımı: yalnız sürüm anahtarı (her komutta okunur) ve yalnız katalog kurmak.
void BM_AsistanSurumAnahtari(benchmark::State& state) {
    AsistanVerisi& v = asistanVerisi(int(state.range(0)));
    for (auto _ : state) {
        QString a = v.kaynak->surumAnahtari();
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_AsistanSurumAnahtari)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_AsistanKatalogKur(benchmark::State& state) {
    AsistanVerisi& v = asistanVerisi(int(state.range(0)));
    for (auto _ : state) {
        SesKatalogu k = sesKatalogu(*v.vt);
        benchmark::DoNotOptimize(k);
    }
}
BENCHMARK(BM_AsistanKatalogKur)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_AsistanKatalogListeleri)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
