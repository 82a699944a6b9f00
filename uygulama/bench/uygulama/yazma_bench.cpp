// Yazma hizmeti ölçümleri: 10 satırlık nakit satışın girdi kaydından saklanan olaya dek süresi
// (tek kullanıcılı cihaz ve imzalı paylaşımlı cihaz), yanında aynı veritabanında tek satırlık
// kalıcı bir ham işlem ve satışın yazdığı sayfaların aynısını doğrudan SQLite C arayüzüyle yazan
// ham işlem. Cihaz kesintide: yazmanın ardından gönderim başlamaz. Sonra aynı satış, hemen önce
// başlatılmış 10 MB'lık ek kaydının ve 200.000 ürünlük görüntünün paylaşımlı biçime dönüşümünün
// arkasında (eski, tek işlik biçimleriyle yan yana).
//
// Hedef: satış, aynı sayfaları yazan C işleminin en çok 1,5 katı sürer.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ag/baglanti_izleyici.h"
#include "atomik_dosya.h"
#include "esitleme/anlik_goruntu.h"
#include "esitleme/ek_yukleyici.h"
#include "esitleme/imza.h"
#include "esitleme/olay.h"
#include "gorev_bekle.h"
#include "kesinti/iptal_kurali.h"
#include "kesinti/kesinti_servisi.h"
#include "kesinti/oturum_kaynagi.h"
#include "kripto.h"
#include "sahte_guvenli_depo.h"
#include "veri/baglanti.h"
#include "veri/ek_deposu.h"
#include "veri/veritabani.h"

using namespace lorbek;

namespace {

const QString kYazmaAnahtari = QStringLiteral("Zm9vYmFyYmF6cXV4cXV1eGZvb2JhcmJhenF1eHF1dXg=");

// The services need a cancellation rule to be built, but no benchmark here cancels a sale, so this
// answer does not enter the measurements.
class HepIzin : public IptalKurali {
  public:
    bool iptalEdilebilir(const QString&) override { return true; }
};

// Kasası açık tek kullanıcı; imza beklemeden döner (ölçülen, hizmetin kendi işi).
class AcikOturum : public OturumKaynagi {
  public:
    Ed25519AnahtarCifti anahtar = Ed25519AnahtarCifti::tohumdan(rastgeleBaytlar(32));
    // A shared device with a user id and no write block: this is the session that makes the second
    // service in Ortam sign its sales.
    bool paylasimli() const override { return true; }
    std::optional<std::int64_t> kullaniciId() const override { return 42; }
    std::optional<QString> yazmaEngeli() const override { return std::nullopt; }
    QCoro::Task<QString> imzala(std::int64_t, QString metin) override {
        co_return olayImzala(anahtar, metin);
    }
};

SatisGirdisi onSatirlikSatis() {
    SatisGirdisi g;
    for (int i = 0; i < 10; ++i) {
        SepetSatiri s;
        s.quantity = QStringLiteral("1.5");
        s.unitGross = QStringLiteral("12.40");
        s.vatRate = i % 2 ? QStringLiteral("0.20") : QStringLiteral("0.10");
        g.satirlar.push_back(s);
        SatisSatirBilgisi b;
        b.urunId = 100 + i;
        b.birim = QStringLiteral("Adet");
        g.satirBilgileri.push_back(b);
    }
    girdiler::Odeme o;
    o.tutar = QStringLiteral("186.00");
    o.alinan = QStringLiteral("200.00");
    g.odemeler = {o};
    return g;
}

// Bir çalıştırma boyunca tek veritabanı: üç ölçüm aynı dosyaya yazar. Dosya çalışma klasöründe
// açılır: /tmp bellekte olabilir, kalıcı yazmanın (fsync) bedeli orada görünmez.
struct Ortam {
    // Declared first so that it is destroyed last: the folder is deleted only after the members
    // that use files in it are gone.
    QTemporaryDir klasor{QDir::currentPath() + QStringLiteral("/yazma-olcum-XXXXXX")};
    std::shared_ptr<Veritabani> vt;
    AnahtarDeposu depo{std::make_shared<test::SahteGuvenliDepo>()};
    ApiIstemcisi api{ApiIstemcisi::tabanAdresi(QStringLiteral("http://127.0.0.1:1")),
                     httpIstemcisiAc(), ApiIstemcisi::belirtecYok()};
    // Constructed from api, so api must stay declared above it.
    std::shared_ptr<BaglantiIzleyici> izleyici = std::make_shared<BaglantiIzleyici>(api);
    std::shared_ptr<KesintiServisi> tekKullanici;
    std::shared_ptr<KesintiServisi> paylasimli;

    Ortam() {
        vt =
            gorevBekle(Veritabani::ac(kYazmaAnahtari, klasor.filePath(QStringLiteral("olcum.db"))));
        for (const auto& [a, d] : {std::pair{"device_uuid", "0190a000-0000-7000-8000-00000000c1a0"},
                                   std::pair{"tenant_uuid", "0190a000-0000-7000-8000-0000000071e0"},
                                   std::pair{"short_code", "K7"}, std::pair{"company_id", "7"},
                                   std::pair{"company", R"({"id":7,"edition":"ticari"})"}})
            vt->metaYaz(QLatin1String(a), QString::fromUtf8(d));
        // Used only by HamKaliciIslem_TekSatir; the sale benchmarks do not touch it.
        vt->db().calistir(QStringLiteral("CREATE TABLE olcum(id INTEGER PRIMARY KEY, deger TEXT)"));
        // The polls finish before any service is built, so even the first measured sale finds the
        // device in the outage state.
        for (int i = 0; i < 3; ++i) gorevBekle(izleyici->yokla());  // kesinti
        auto gonderici = Gonderici::yeni(api, depo, vt);
        auto goruntu = std::make_shared<AnlikGoruntu>(api, vt);
        auto ekYukleyici = std::make_shared<EkYukleyici>(
            api, vt, EkDeposu::yeni(vt, klasor.filePath(QStringLiteral("ekler")), depo),
            [](ApiHatasi) -> QCoro::Task<> { co_return; });
        auto izin = std::make_shared<HepIzin>();
        // Both services share the database, sender, snapshot and attachment loader. Only the
        // session source passed to the second one differs, so a gap between their timings comes
        // from the shared, signed path.
        tekKullanici = KesintiServisi::yeni(vt, gonderici, goruntu, ekYukleyici, izleyici, izin);
        paylasimli = KesintiServisi::yeni(vt, gonderici, goruntu, ekYukleyici, izleyici, izin,
                                          std::make_shared<AcikOturum>());
    }
};

// Built on the first call and kept until the program exits. The benchmark library may call a
// benchmark function several times while it settles the iteration count; all those calls reuse
// this one database, which keeps growing. Callers fetch it before their timed loop so that the
// set-up is not measured.
Ortam& ortam() {
    static Ortam o;
    return o;
}

void HamKaliciIslem_TekSatir(benchmark::State& durum) {
    Baglanti& db = ortam().vt->db();
    std::int64_t i = 0;
    for (auto _ : durum) {
        // Each iteration is its own transaction with a single insert, which gives the floor price
        // of one durable commit on this disk.
        db.islem([&] {
            db.calistir(QStringLiteral("INSERT INTO olcum(deger) VALUES (?)"),
                        {QStringLiteral("satır %1").arg(++i)});
        });
    }
}

// Bir satışın işleminin C karşılığı: aynı sayaç okuması, son satışın satırının kopyası (aynı
// sütunlar, aynı boyda zarf ve fiş, yeni sıra ve kimlikle) ve iki sayacın yazımı; ifadeler bir
// kez hazırlanır, her işlem BEGIN IMMEDIATE ... COMMIT'tir.
class HamSatisYazici {
  public:
    // Works on a borrowed connection and expects the schema and at least one 'sale.create' row to
    // be there. Without such a row the INSERT ... SELECT copies nothing and still reports success,
    // so the timing would be meaningless. Since tur is copied too, every new row becomes the
    // template for the next one.
    explicit HamSatisYazici(sqlite3* db) : db_(db) {
        hazirla(&sayacOku_, "SELECT deger FROM meta WHERE anahtar = ?1");
        hazirla(&sayacYaz_, "UPDATE meta SET deger = ?2 WHERE anahtar = ?1");
        // Son satışın satırı kalıptır (sıra, kimlik ve zaman dışında aynen kopyalanır).
        hazirla(&ekle_,
                "INSERT INTO giden(device_seq, client_uuid, tur, zarf, durum, olusturma, fis, "
                "kullanici_id, is_gunu, olay_ani, tutar, hesap_id, giris, kasa_id, odemeler, "
                "hedef, ozet) SELECT ?1, ?2, tur, zarf, 'bekliyor', ?3, fis, kullanici_id, "
                "is_gunu, olay_ani, tutar, hesap_id, giris, kasa_id, odemeler, hedef, ozet FROM "
                "giden WHERE device_seq = (SELECT max(device_seq) FROM giden WHERE tur = "
                "'sale.create')");
    }
    // Finalizing a null statement is harmless. The connection itself is not closed here; it
    // belongs to the database object, which has to outlive this writer.
    ~HamSatisYazici() {
        for (sqlite3_stmt* st : {sayacOku_, sayacYaz_, ekle_}) sqlite3_finalize(st);
    }
    // A copy would finalize the same three statements a second time.
    HamSatisYazici(const HamSatisYazici&) = delete;
    HamSatisYazici& operator=(const HamSatisYazici&) = delete;

    // Runs one sale-sized transaction and returns true only if it was committed. With
    // next_device_seq at 7, the new row gets device_seq 7 and the counter is stored as 8. BEGIN
    // IMMEDIATE takes the write lock before the counters are read, so no other connection can
    // change them between the read and the update.
    bool yaz() {
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        const sqlite3_int64 sira = sayac("next_device_seq");
        const sqlite3_int64 gecici = sayac("next_offline_seq");
        // The fixed part is 24 characters and the padded number 12, so with the terminator 37 of
        // the 40 bytes are used. Sequence 7 ends in 000000000007; the sequence keeps the
        // identifier different from row to row.
        char kimlik[40];
        std::snprintf(kimlik, sizeof kimlik, "0190c000-0000-7000-8000-%012lld",
                      static_cast<long long>(sira));
        sqlite3_bind_int64(ekle_, 1, sira);
        // SQLITE_TRANSIENT makes SQLite copy the local buffer; the time below is a literal and can
        // be bound without a copy.
        sqlite3_bind_text(ekle_, 2, kimlik, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ekle_, 3, "2024-05-01T09:00:00.000Z", -1, SQLITE_STATIC);
        // The && chain stops at the first failure, so later steps are not run and the transaction
        // goes to ROLLBACK.
        bool tamam = adim(ekle_) && sayacYaz("next_device_seq", sira + 1) &&
                     sayacYaz("next_offline_seq", gecici + 1);
        // A successful ROLLBACK also returns SQLITE_OK; the extra tamam keeps that case from being
        // reported as a written sale.
        tamam = sqlite3_exec(db_, tamam ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) ==
                    SQLITE_OK &&
                tamam;
        return tamam;
    }

  private:
    // There is nothing to measure if a statement does not fit the schema, so a failed preparation
    // ends the program at once.
    void hazirla(sqlite3_stmt** st, const char* sql) {
        if (sqlite3_prepare_v2(db_, sql, -1, st, nullptr) != SQLITE_OK) std::abort();
    }
    // The result is kept before the reset, and the reset is needed because SQLite refuses new
    // bindings on a statement that has been stepped and not reset. Bindings survive a reset, so
    // callers bind every parameter again on each use.
    static bool adim(sqlite3_stmt* st) {
        sqliteOncesiTemizle();  // bağlantının her adımdan önce yaptığı gibi
        const int r = sqlite3_step(st);
        sqlite3_reset(st);
        return r == SQLITE_DONE || r == SQLITE_ROW;
    }
    // Reads a counter stored as decimal text; a missing row counts as 1. The text pointer is valid
    // only until the statement is reset, so the number is parsed first.
    sqlite3_int64 sayac(const char* anahtar) {
        sqlite3_bind_text(sayacOku_, 1, anahtar, -1, SQLITE_STATIC);
        sqlite3_int64 n = 1;
        sqliteOncesiTemizle();
        if (sqlite3_step(sayacOku_) == SQLITE_ROW) {
            n = std::strtoll(reinterpret_cast<const char*>(sqlite3_column_text(sayacOku_, 0)),
                             nullptr, 10);
        }
        sqlite3_reset(sayacOku_);
        return n;
    }
    // The key is bound without a copy and must therefore outlive the binding; the callers pass
    // literals. The number goes in as text, the form sayac reads back. UPDATE does not create a
    // missing counter row.
    bool sayacYaz(const char* anahtar, sqlite3_int64 deger) {
        const std::string metin = std::to_string(deger);
        sqlite3_bind_text(sayacYaz_, 1, anahtar, -1, SQLITE_STATIC);
        sqlite3_bind_text(sayacYaz_, 2, metin.c_str(), -1, SQLITE_TRANSIENT);
        return adim(sayacYaz_);
    }

    sqlite3* db_;
    sqlite3_stmt* sayacOku_ = nullptr;
    sqlite3_stmt* sayacYaz_ = nullptr;
    sqlite3_stmt* ekle_ = nullptr;
};

// Measures the whole path, since gorevBekle returns only when the sale is finished. The input is
// built once outside the loop. A refused sale stops the run with the service's message, because
// refusals would be timed as if they were sales.
void yazmaOlc(benchmark::State& durum, KesintiServisi& hizmet) {
    const SatisGirdisi satis = onSatirlikSatis();
    for (auto _ : durum) {
        const YazmaSonucu s = gorevBekle(hizmet.satisKaydet(satis));
        if (!s.ok) {
            durum.SkipWithError(qPrintable(s.mesaj.value_or(QString())));
            break;
        }
    }
    // The label is only printed beside the result; nothing here compares the two timings.
    durum.SetLabel("hedef <= 1,5 x HamSatis_AyniSayfalar_C");
}

void Satis_OnSatir_TekKullanici(benchmark::State& durum) {
    yazmaOlc(durum, *ortam().tekKullanici);
}

void Satis_OnSatir_PaylasimliImzali(benchmark::State& durum) {
    yazmaOlc(durum, *ortam().paylasimli);
}

// Tek kullanıcılı satışın yazdığı sayfaların C yazımı (oranın paydası).
void HamSatis_AyniSayfalar_C(benchmark::State& durum) {
    // The template sale is written on each call, before the timed loop and through the single-user
    // service. The writer copies the newest sale, and after the signed benchmark that would
    // otherwise be a shared-device row of a different shape.
    Ortam& o = ortam();
    // Kalıp satır: tek kullanıcılı cihazda bir satış.
    const YazmaSonucu s = gorevBekle(o.tekKullanici->satisKaydet(onSatirlikSatis()));
    if (!s.ok) {
        durum.SkipWithError("kalıp satış yazılamadı");
        return;
    }
    // Uses the same open connection as the service, so both sides of the ratio run with the same
    // file and the same connection settings.
    HamSatisYazici yazici(o.vt->db().tutamak());
    for (auto _ : durum) {
        if (!yazici.yaz()) {
            durum.SkipWithError(sqlite3_errmsg(o.vt->db().tutamak()));
            break;
        }
    }
}

// --- kuyruktaki uzun işin arkasındaki satış ---------------------------------------------
// Satışın girdi kaydından "kaydedildi"ye dek süresi (el ile ölçülen), hemen önce başlatılmış bir
// işin arkasında: 10 MB'lık ek kaydı ya da büyük görüntünün paylaşımlı biçime dönüşümü. `_TekIste`
// satırları aynı işi eski biçimiyle, yazma kuyruğunda tek iş olarak yapar (karşılaştırma için).

// Eskiden ek kaydının yazma kuyruğundaki işi: şifreleme, dosyanın yazılıp eşitlenmesi ve satır.
QCoro::Task<> ekiTekIsteKaydet(std::shared_ptr<Veritabani> vt, QString klasor, QByteArray icerik) {
    const QString yol = QDir(klasor).filePath(QStringLiteral("tek-iste.pdf.enc"));
    // Encryption, file write and row insert all sit in one queue job, so a sale queued after it
    // waits for all three. The lambda captures by value because the job can run after this
    // coroutine has been suspended.
    auto is = vt->yaz([yol, klasor, icerik](Veritabani& v) {
        const QByteArray anahtar = rastgeleBaytlar(32);
        const QByteArray nonce = rastgeleBaytlar(kAesGcmNonceBoyu);
        // The nonce is put in front of the encrypted data, so the file is longer than the content.
        const QByteArray sifreli = nonce + aesGcmSifrele(anahtar, nonce, icerik);
        QDir().mkpath(klasor);
        atomikYaz(yol, sifreli);
        const QString id = uuid7();
        v.db().calistir(
            QStringLiteral("INSERT INTO ek(client_uuid, yol, yuklendi) VALUES (?, ?, NULL)"),
            {id, yol});
        // The row is removed again and the file name is fixed, so repeated runs leave neither
        // extra rows nor extra files.
        v.db().calistir(QStringLiteral("DELETE FROM ek WHERE client_uuid = ?"), {id});
    });
    co_await is;
}

void ekArkasindaOlc(benchmark::State& durum, bool tekIste) {
    Ortam& o = ortam();
    const QString klasor = o.klasor.filePath(QStringLiteral("ekler"));
    auto ekler = EkDeposu::yeni(o.vt, klasor, o.depo);
    // A one-byte attachment is saved before the loop so that first-use key work does not fall into
    // the first iteration.
    gorevBekle(ekler->kaydet(QByteArray("x"), QStringLiteral("jpg")));  // dosya anahtarı
    const QByteArray icerik(static_cast<qsizetype>(durum.range(0)), 'e');
    const SatisGirdisi satis = onSatirlikSatis();
    for (auto _ : durum) {
        // Only one of the two is filled. A QCoro task starts running when it is created, so the
        // competing job is under way before the sale is requested; the optional keeps it alive
        // until it is awaited.
        std::optional<QCoro::Task<QString>> ek;
        std::optional<QCoro::Task<>> eski;
        if (tekIste) {
            eski.emplace(ekiTekIsteKaydet(o.vt, klasor, icerik));
        } else {
            ek.emplace(ekler->kaydet(icerik, QStringLiteral("pdf")));
        }
        QElapsedTimer sure;
        sure.start();
        const YazmaSonucu s = gorevBekle(o.tekKullanici->satisKaydet(satis));
        // The library expects seconds: 25,000,000 ns is passed as 0.025.
        durum.SetIterationTime(double(sure.nsecsElapsed()) / 1e9);
        // The competing job is awaited after the time has been recorded and before any break. The
        // next iteration thus starts without leftovers from this one, and no task is abandoned
        // halfway. The saved attachment is deleted by the id it returned, so the disk does not
        // fill with 10 MB files.
        if (ek) gorevBekle(ekler->sil(gorevBekle(std::move(*ek))));
        if (eski) gorevBekle(std::move(*eski));
        if (!s.ok) {
            durum.SkipWithError(qPrintable(s.mesaj.value_or(QString())));
            break;
        }
    }
}

void Satis_EkKaydiArkasinda(benchmark::State& durum) {
    ekArkasindaOlc(durum, false);
}

void Satis_EkKaydiArkasinda_TekIste(benchmark::State& durum) {
    ekArkasindaOlc(durum, true);
}

// Kendi veritabanında `urun` sayıda ürünlü tek kullanıcılı görüntü ve üzerinde yazma hizmeti.
struct DonusumOrtami {
    // A separate database is needed for every iteration, because the conversion changes it from
    // single-user to shared form and the next run must start from single-user again.
    QTemporaryDir klasor{QDir::currentPath() + QStringLiteral("/donusum-olcum-XXXXXX")};
    AnahtarDeposu depo{std::make_shared<test::SahteGuvenliDepo>()};
    ApiIstemcisi api{ApiIstemcisi::tabanAdresi(QStringLiteral("http://127.0.0.1:1")),
                     httpIstemcisiAc(), ApiIstemcisi::belirtecYok()};
    std::shared_ptr<BaglantiIzleyici> izleyici = std::make_shared<BaglantiIzleyici>(api);
    std::shared_ptr<Veritabani> vt;
    std::shared_ptr<KesintiServisi> hizmet;

    explicit DonusumOrtami(std::int64_t urun) {
        vt = gorevBekle(
            Veritabani::ac(kYazmaAnahtari, klasor.filePath(QStringLiteral("donusum.db"))));
        for (const auto& [a, d] : {std::pair{"device_uuid", "0190a000-0000-7000-8000-00000000c1a0"},
                                   std::pair{"tenant_uuid", "0190a000-0000-7000-8000-0000000071e0"},
                                   std::pair{"short_code", "K7"}, std::pair{"company_id", "7"},
                                   std::pair{"company", R"({"id":7,"edition":"ticari"})"}})
            vt->metaYaz(QLatin1String(a), QString::fromUtf8(d));
        // One transaction around the whole fill; committing 200,000 products one by one would
        // dominate the set-up.
        vt->db().islem([&] {
            Veritabani::UrunYazici yazici(vt->db());
            for (std::int64_t i = 1; i <= urun; ++i) {
                const QString ad = QStringLiteral("Ürün %1 paket").arg(i);
                // Barcodes stay unique and 13 digits long: product 200000 gets 8690000200000.
                yazici.yaz(i, ad, aramaMetni(ad), QString::number(8690000000000 + i),
                           QStringLiteral("adet"), QStringLiteral("0.20"), QStringLiteral("5"),
                           QStringLiteral(R"({"sale_price":"12.40","units":[]})"), {});
            }
        });
        for (int i = 0; i < 3; ++i) gorevBekle(izleyici->yokla());  // kesinti
        auto gonderici = Gonderici::yeni(api, depo, vt);
        auto goruntu = std::make_shared<AnlikGoruntu>(api, vt);
        auto ekYukleyici = std::make_shared<EkYukleyici>(
            api, vt, EkDeposu::yeni(vt, klasor.filePath(QStringLiteral("ekler")), depo),
            [](ApiHatasi) -> QCoro::Task<> { co_return; });
        hizmet = KesintiServisi::yeni(vt, gonderici, goruntu, ekYukleyici, izleyici,
                                      std::make_shared<HepIzin>());
    }
    ~DonusumOrtami() {
        // The service is stopped first and the database closed next, with a wait for the close.
        // Only then are the members destroyed, the temporary folder last.
        hizmet->dispose();
        gorevBekle(vt->kapatArkada());
    }
};

void donusumArkasindaOlc(benchmark::State& durum, bool tekIste) {
    const SatisGirdisi satis = onSatirlikSatis();
    for (auto _ : durum) {
        // The reported time comes from SetIterationTime; the pauses keep the costly set-up and
        // teardown out of the CPU time column as well.
        durum.PauseTiming();
        auto o = std::make_unique<DonusumOrtami>(durum.range(0));
        durum.ResumeTiming();
        std::optional<QCoro::Task<>> donusum;
        if (tekIste) {
            donusum.emplace(o->vt->arkaPlanYaz([](Veritabani& v) { v.paylasimliyaDonustur(); }));
        } else {
            donusum.emplace(Veritabani::paylasimliyaDonusturArkada(o->vt));
        }
        QElapsedTimer sure;
        sure.start();
        const YazmaSonucu s = gorevBekle(o->hizmet->satisKaydet(satis));
        durum.SetIterationTime(double(sure.nsecsElapsed()) / 1e9);
        // The conversion must be finished before its result is checked and before o is destroyed,
        // since it works on that database.
        gorevBekle(std::move(*donusum));
        // A sale is only a valid sample if the conversion behind it really completed, so an
        // unconverted database also stops the run.
        if (!s.ok || !o->vt->paylasimli()) {
            durum.SkipWithError(s.ok ? "dönüşüm bitmedi" : qPrintable(s.mesaj.value_or(QString())));
            break;
        }
        durum.PauseTiming();
        o.reset();
        durum.ResumeTiming();
    }
}

void Satis_DonusumArkasinda(benchmark::State& durum) {
    donusumArkasindaOlc(durum, false);
}

void Satis_DonusumArkasinda_TekIste(benchmark::State& durum) {
    donusumArkasindaOlc(durum, true);
}

}  // namespace

BENCHMARK(HamKaliciIslem_TekSatir)->Unit(benchmark::kMicrosecond);
BENCHMARK(Satis_OnSatir_TekKullanici)->Unit(benchmark::kMicrosecond);
BENCHMARK(Satis_OnSatir_PaylasimliImzali)->Unit(benchmark::kMicrosecond);
// Denominator of the target: if this takes 400 µs, Satis_OnSatir_TekKullanici may take up to 600
// µs.
BENCHMARK(HamSatis_AyniSayfalar_C)->Unit(benchmark::kMicrosecond);
// Manual time is required because the function reports its own timings. It covers only the sale,
// so the library would see short iterations and ask for many; the fixed count limits how often the
// 10 MB job is repeated.
BENCHMARK(Satis_EkKaydiArkasinda)
    ->Arg(10485760)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(Satis_EkKaydiArkasinda_TekIste)
    ->Arg(10485760)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
// Three iterations, because each one fills a new database with 200,000 products.
BENCHMARK(Satis_DonusumArkasinda)
    ->Arg(200000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(Satis_DonusumArkasinda_TekIste)
    ->Arg(200000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
