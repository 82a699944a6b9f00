// Bölümler ekranının yeniden kurulumu, 500 bölümlü bir sitede: bölüm tablosu (okuma, numara
// sırası, tablonun satırları) ve borç durumu listesi (tablo ve kartlar). Her bölümün bir maliki,
// bir borç özeti ve iki açık borcu var; cihazda 100 yerel tahsilat bekliyor. Ekran kurulum
// kapsamının altında, gösterilmiş bir pencerede (offscreen) durur.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "arayuz/tema.h"
#include "ekranlar/aidat/bolumler_ekrani.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/ortak/liste_gorunumu.h"
#include "gorev_bekle.h"
#include "kurulum/kesinti_kurulumu.h"
#include "sahte_guvenli_depo.h"
#include "veri/veritabani.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// The seeding relies on this value elsewhere: 500 units fill blocks A to E at 100 each, and the
// pending collections address units up to 500, so a smaller count would leave some of them
// pointing at units that were not inserted.
constexpr int kBolumSayisi = 500;

const char* const kAidatAdlari[] = {"Ahmet", "Ayşe",   "Mehmet",  "Fatma",  "Mustafa", "Emine",
                                    "Ali",   "Hatice", "Hüseyin", "Zeynep", "İsmail",  "Elif"};
const char* const kAidatSoyadlari[] = {"Yılmaz", "Kaya",   "Demir",  "Şahin", "Çelik", "Yıldız",
                                       "Aydın",  "Öztürk", "Arslan", "Doğan", "Kılıç", "Aslan"};

// Fixed clock, 12:00 in Istanbul, given to both the setup and the screen so that results do not
// depend on the day of the run. At this moment the debt due 2024-03-01 is past due and the one due
// 2024-05-15 is not.
An aidatOlcumSaati() {
    return *isoOku(u"2024-05-01T09:00:00.000Z");
}

// Member order matters: klasor is computed from gecici and depo takes platform, so each must be
// declared after what it uses. Destruction runs in reverse, so the temporary directory goes last.
struct AidatVerisi {
    QTemporaryDir gecici;
    QString klasor = gecici.filePath(QStringLiteral("hesap"));
    std::shared_ptr<SahteGuvenliDepo> platform = std::make_shared<SahteGuvenliDepo>();
    AnahtarDeposu depo{platform, QStringLiteral("h1:")};
    std::shared_ptr<KesintiKurulumu> kurulum;

    AidatVerisi() {
        // Set before the setup opens, so that local dates are computed in one zone on every
        // machine. The change is process-wide and stays in force for benchmarks that run later.
        setenv("TZ", "Europe/Istanbul", 1);
        tzset();
        QDir().mkpath(klasor);
        KesintiKurulumu::Ayarlar ayar;
        ayar.zamanlama.saat = aidatOlcumSaati;
        kurulum = gorevBekle(KesintiKurulumu::ac(depo, klasor, ayar));
        Veritabani& vt = *kurulum->firmaVeritabani();
        Baglanti& db = vt.db();
        // All rows are written inside a single islem call, with five statements prepared once and
        // reused for each unit.
        db.islem([&] {
            Ifade bolum = db.hazirla(QStringLiteral(
                "INSERT INTO aidat_bolum(id, etiket, blok, tur, sira) VALUES (?, ?, ?, ?, ?)"));
            Ifade cari =
                db.hazirla(QStringLiteral("INSERT INTO cari(id, ad, ad_arama) VALUES (?, ?, ?)"));
            Ifade sakin = db.hazirla(
                QStringLiteral("INSERT INTO aidat_sakin(bolum_id, cari_id, rol, baslangic) "
                               "VALUES (?, ?, 'malik', '2020-01-01')"));
            // The open amount 1250.50 is the sum of the two debts inserted below, 1000.00 and
            // 250.50; change them together.
            Ifade ozet = db.hazirla(QStringLiteral(
                "INSERT INTO aidat_ozet(bolum_id, cari_id, acik, geciken, en_eski_vade, son_odeme) "
                "VALUES (?, ?, '1250.50', ?, '2024-03-01', '2024-04-10')"));
            Ifade borc = db.hazirla(QStringLiteral(
                "INSERT INTO aidat_borc(id, bolum_id, cari_id, aciklama, vade, duzenleme, acik) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)"));
            for (int i = 1; i <= kBolumSayisi; ++i) {
                // Integer division picks the block and the remainder the number: i = 100 gives "A
                // Blok / 100", i = 101 gives "B Blok / 1".
                const QString blok = QStringLiteral("%1 Blok").arg(QChar(u'A' + (i - 1) / 100));
                const QString etiket = blok + QStringLiteral(" / %1").arg((i - 1) % 100 + 1);
                bolum.sifirla();
                bolum.baglaHepsi({i, etiket, blok, QStringLiteral("daire"), i});
                bolum.adim();
                // The first name changes with every unit and the surname every 12, so a full name
                // repeats only after 144 units: 1 and 145 are both "Ayşe Yılmaz".
                const QString ad = QString::fromUtf8(kAidatAdlari[i % 12]) + u' ' +
                                   QString::fromUtf8(kAidatSoyadlari[(i / 12) % 12]);
                cari.sifirla();
                cari.baglaHepsi({1000 + i, ad, aramaMetni(ad)});
                cari.adim();
                sakin.sifirla();
                sakin.baglaHepsi({i, 1000 + i});
                sakin.adim();
                ozet.sifirla();
                ozet.baglaHepsi(
                    {i, 1000 + i, i % 3 == 0 ? QStringLiteral("1000.00") : QStringLiteral("0.00")});
                ozet.adim();
                for (int k = 0; k < 2; ++k) {
                    borc.sifirla();
                    // Ids 2i and 2i + 1 cannot collide between units: unit 1 takes 2 and 3, unit 2
                    // takes 4 and 5.
                    borc.baglaHepsi(
                        {2 * i + k, i, 1000 + i,
                         k ? QStringLiteral("Mayıs aidatı") : QStringLiteral("Mart"),
                         k ? QStringLiteral("2024-05-15") : QStringLiteral("2024-03-01"),
                         QStringLiteral("2024-02-20"),
                         k ? QStringLiteral("250.50") : QStringLiteral("1000.00")});
                    borc.adim();
                }
            }
        });
        // Collections fall on every fifth unit and its own owner: i = 1 pays for unit 5 and
        // contact 1005, i = 100 for unit 500 and contact 1500.
        for (int i = 1; i <= 100; ++i) {
            vt.olayEkle(
                [&](std::int64_t n) {
                    // The number passed in serves as device_seq and, padded to 12 digits, as the
                    // tail of the uuid, which keeps the identifiers distinct.
                    return SiraliJson{
                        {"client_uuid", utf8(QStringLiteral("01900000-0000-7000-8000-%1")
                                                 .arg(n, 12, 10, QLatin1Char('0')))},
                        {"kind", "aidat.collect"},
                        {"device_seq", n},
                        {"occurred_at", "2024-05-01T08:00:00.000Z"},
                        {"business_date", "2024-05-01"},
                        {"offline_number", nullptr},
                        {"refs", SiraliJson::object()},
                        {"payload",
                         {{"amount", "100.00"},
                          {"account_id", 1},
                          {"contact_id", 1000 + i * 5},
                          {"unit_id", i * 5}}},
                        {"license_id", nullptr}};
                },
                std::nullopt);
        }
        vt.metaYaz(QStringLiteral("aidat_saati"), QStringLiteral("2024-05-01T06:00:00.000Z"));
    }
    // Waits for the setup to close while the members are still alive, so the directory is not
    // removed under an open database.
    ~AidatVerisi() { gorevBekle(kurulum->kapat()); }
};

// Ekranın penceresi: tablo ya da kart seçimi meta tablosunda.
struct AidatPenceresi {
    std::unique_ptr<QWidget> pencere = std::make_unique<QWidget>();
    // Not owned through this pointer: adding it to the layout makes the window its parent, and it
    // dies with the window.
    BolumlerEkrani* ekran;

    AidatPenceresi(AidatVerisi& v, bool tablo, bool borc) {
        v.kurulum->firmaVeritabani()->metaYaz(
            ListeGorunumu::anahtar(borc ? QStringLiteral("borc-durumu")
                                        : QStringLiteral("bolumler")),
            tablo ? QStringLiteral("tablo") : QStringLiteral("kart"));
        KurulumKapsami::koy(pencere.get(), {v.kurulum, {}, nullptr, nullptr});
        temaUygula(pencere.get(), Tema{});
        auto* l = new QVBoxLayout(pencere.get());
        ekran = new BolumlerEkrani(nullptr, aidatOlcumSaati);
        l->addWidget(ekran);
        pencere->resize(1366, 768);
        pencere->show();
        ekran->durum()->setBorcDurumunda(borc);
        ekran->yenile();
        // Handles the events left by the first showing and refresh here, so that they do not land
        // in the first measured iteration.
        QCoreApplication::processEvents();
    }
};

// Data and window are built once per call, outside the timed loop. The window is declared second
// so that it is destroyed before the setup it uses is closed.
void aidatOlc(benchmark::State& durum, bool tablo, bool borc) {
    AidatVerisi v;
    AidatPenceresi p(v, tablo, borc);
    for (auto _ : durum) {
        p.ekran->yenile();
        // Ertelenen yerleşim ve silmeler de ölçüme girer.
        QCoreApplication::processEvents();
        // processEvents alone does not carry out deleteLater requests made outside a running event
        // loop; without this line, widgets discarded that way would pile up from one iteration to
        // the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BM_BolumTablosu500(benchmark::State& durum) {
    aidatOlc(durum, true, false);
}
BENCHMARK(BM_BolumTablosu500)->Unit(benchmark::kMillisecond);

void BM_BorcDurumuTablosu500(benchmark::State& durum) {
    aidatOlc(durum, true, true);
}
BENCHMARK(BM_BorcDurumuTablosu500)->Unit(benchmark::kMillisecond);

void BM_BorcDurumuKartlari500(benchmark::State& durum) {
    aidatOlc(durum, false, true);
}
BENCHMARK(BM_BorcDurumuKartlari500)->Unit(benchmark::kMillisecond);

}  // namespace
