// Asistan komutu ölçümü: 20.000 ürün ve 5.000 carili şifreli şirket veritabanında bir fiyat sorusu
// ("Kekik Balı kaç lira"), çözümden okuma modelinin cevabına dek, konuşan sessiz ve bekleme anında.
// Katalog saklıyken (sürüm anahtarı aynı; hedef 50 ms'nin altı) ve bir veri değişikliğinin hemen
// ardından (anahtar değişmiş, katalog yeniden kurulur). Katalog kurmanın tek başına payı ayrıca.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>

#include "ekranlar/asistan/asistan_denetcisi.h"
#include "ekranlar/asistan/ses_katalog_kaynagi.h"
#include "gorev_bekle.h"
#include "kesinti/kesinti_okuma.h"
#include "kurulum/kesinti_kurulumu.h"
#include "sahte_guvenli_depo.h"
#include "ses/asistan_kanali.h"
#include "ses/duyuru_kuyrugu.h"
#include "ses/seslendirme.h"
#include "veri/sema.h"
#include "veri/veritabani.h"

using namespace lorbek;

namespace {

constexpr int kAsistanUrunSayisi = 20000;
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

    AsistanVerisi() {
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
            for (int i = 1; i <= kAsistanUrunSayisi; ++i) {
                // Sorulan ürün tek adlıdır; ötekiler boyutlu, bir kısmı aynı adlı.
                const QString ad =
                    i == kAsistanUrunSayisi / 2
                        ? QStringLiteral("Kekik Balı")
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
        kanal = std::make_unique<AsistanKanali>();
        auto ses = std::make_shared<SessizAsistanSesi>();
        AsistanDenetcisi::Degerler d;
        d.seslendirici = [ses] { return ses; };
        d.katalog = [k = kaynak] { return k->call(); };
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

AsistanVerisi& asistanVerisi() {
    static AsistanVerisi* v = new AsistanVerisi;  // süreç sonuna dek yaşar
    return *v;
}

const QString& fiyatSorusu() {
    static const QString s = QStringLiteral("Kekik Balı kaç lira");
    return s;
}

// Cevap fiyatı okumuyorsa ölçüm yanlış yolu ölçüyordur.
bool fiyatCevabiMi(const AsistanDenetcisi& d) {
    return d.cevap() && d.cevap()->startsWith(QStringLiteral("Kekik Balı fiyatı")) &&
           !d.cevap()->contains(QStringLiteral("bulunamadı"));
}

void BM_AsistanFiyatSorusu_KatalogSakli(benchmark::State& state) {
    AsistanVerisi& v = asistanVerisi();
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
BENCHMARK(BM_AsistanFiyatSorusu_KatalogSakli)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_AsistanFiyatSorusu_VeriDegisince(benchmark::State& state) {
    AsistanVerisi& v = asistanVerisi();
    for (auto _ : state) {
        state.PauseTiming();
        v.veriDegisti();
        state.ResumeTiming();
        gorevBekle(v.denetci->komut(fiyatSorusu()));
    }
    if (!fiyatCevabiMi(*v.denetci)) state.SkipWithError("fiyat cevabı gelmedi");
}
BENCHMARK(BM_AsistanFiyatSorusu_VeriDegisince)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Payların ayrımı: yalnız sürüm anahtarı (her komutta okunur) ve yalnız katalog kurmak.
void BM_AsistanSurumAnahtari(benchmark::State& state) {
    AsistanVerisi& v = asistanVerisi();
    for (auto _ : state) {
        QString a = v.kaynak->surumAnahtari();
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_AsistanSurumAnahtari)->Unit(benchmark::kMillisecond);

void BM_AsistanKatalogKur(benchmark::State& state) {
    AsistanVerisi& v = asistanVerisi();
    for (auto _ : state) {
        SesKatalogu k = sesKatalogu(*v.kurulum->okuma());
        benchmark::DoNotOptimize(k);
    }
}
BENCHMARK(BM_AsistanKatalogKur)->Unit(benchmark::kMillisecond);

// Kurulumun okuma payı: yalnız listeleri okumak (kalanı ad dizinlerini kurmaktır).
void BM_AsistanKatalogListeleri(benchmark::State& state) {
    AsistanVerisi& v = asistanVerisi();
    KesintiOkuma& o = *v.kurulum->okuma();
    for (auto _ : state) {
        auto c = o.cariAra(QString(), 50000);
        auto u = o.urunListesi(QString(), 50000);
        benchmark::DoNotOptimize(c);
        benchmark::DoNotOptimize(u);
    }
}
BENCHMARK(BM_AsistanKatalogListeleri)->Unit(benchmark::kMillisecond);

}  // namespace
