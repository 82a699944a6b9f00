// Yazma hizmeti ölçümleri: 10 satırlık nakit satışın girdi kaydından saklanan olaya dek süresi
// (tek kullanıcılı cihaz ve imzalı paylaşımlı cihaz), yanında aynı veritabanında tek satırlık
// kalıcı bir ham işlem ve satışın yazdığı sayfaların aynısını doğrudan SQLite C arayüzüyle yazan
// ham işlem. Cihaz kesintide: yazmanın ardından gönderim başlamaz.
//
// Hedef: satış, aynı sayfaları yazan C işleminin en çok 1,5 katı sürer.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ag/baglanti_izleyici.h"
#include "esitleme/anlik_goruntu.h"
#include "esitleme/ek_yukleyici.h"
#include "esitleme/imza.h"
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

class HepIzin : public IptalKurali {
  public:
    bool iptalEdilebilir(const QString&) override { return true; }
};

// Kasası açık tek kullanıcı; imza beklemeden döner (ölçülen, hizmetin kendi işi).
class AcikOturum : public OturumKaynagi {
  public:
    Ed25519AnahtarCifti anahtar = Ed25519AnahtarCifti::tohumdan(rastgeleBaytlar(32));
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
    QTemporaryDir klasor{QDir::currentPath() + QStringLiteral("/yazma-olcum-XXXXXX")};
    std::shared_ptr<Veritabani> vt;
    AnahtarDeposu depo{std::make_shared<test::SahteGuvenliDepo>()};
    ApiIstemcisi api{ApiIstemcisi::tabanAdresi(QStringLiteral("http://127.0.0.1:1")),
                     httpIstemcisiAc(), ApiIstemcisi::belirtecYok()};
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
        vt->db().calistir(QStringLiteral("CREATE TABLE olcum(id INTEGER PRIMARY KEY, deger TEXT)"));
        for (int i = 0; i < 3; ++i) gorevBekle(izleyici->yokla());  // kesinti
        auto gonderici = Gonderici::yeni(api, depo, vt);
        auto goruntu = std::make_shared<AnlikGoruntu>(api, vt);
        auto ekYukleyici = std::make_shared<EkYukleyici>(
            api, vt, EkDeposu::yeni(vt, klasor.filePath(QStringLiteral("ekler")), depo),
            [](ApiHatasi) -> QCoro::Task<> { co_return; });
        auto izin = std::make_shared<HepIzin>();
        tekKullanici = KesintiServisi::yeni(vt, gonderici, goruntu, ekYukleyici, izleyici, izin);
        paylasimli = KesintiServisi::yeni(vt, gonderici, goruntu, ekYukleyici, izleyici, izin,
                                          std::make_shared<AcikOturum>());
    }
};

Ortam& ortam() {
    static Ortam o;
    return o;
}

void HamKaliciIslem_TekSatir(benchmark::State& durum) {
    Baglanti& db = ortam().vt->db();
    std::int64_t i = 0;
    for (auto _ : durum) {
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
    ~HamSatisYazici() {
        for (sqlite3_stmt* st : {sayacOku_, sayacYaz_, ekle_}) sqlite3_finalize(st);
    }
    HamSatisYazici(const HamSatisYazici&) = delete;
    HamSatisYazici& operator=(const HamSatisYazici&) = delete;

    bool yaz() {
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        const sqlite3_int64 sira = sayac("next_device_seq");
        const sqlite3_int64 gecici = sayac("next_offline_seq");
        char kimlik[40];
        std::snprintf(kimlik, sizeof kimlik, "0190c000-0000-7000-8000-%012lld",
                      static_cast<long long>(sira));
        sqlite3_bind_int64(ekle_, 1, sira);
        sqlite3_bind_text(ekle_, 2, kimlik, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ekle_, 3, "2024-05-01T09:00:00.000Z", -1, SQLITE_STATIC);
        bool tamam = adim(ekle_) && sayacYaz("next_device_seq", sira + 1) &&
                     sayacYaz("next_offline_seq", gecici + 1);
        tamam = sqlite3_exec(db_, tamam ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) ==
                    SQLITE_OK &&
                tamam;
        return tamam;
    }

  private:
    void hazirla(sqlite3_stmt** st, const char* sql) {
        if (sqlite3_prepare_v2(db_, sql, -1, st, nullptr) != SQLITE_OK) std::abort();
    }
    static bool adim(sqlite3_stmt* st) {
        sqliteOncesiTemizle();  // bağlantının her adımdan önce yaptığı gibi
        const int r = sqlite3_step(st);
        sqlite3_reset(st);
        return r == SQLITE_DONE || r == SQLITE_ROW;
    }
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

void yazmaOlc(benchmark::State& durum, KesintiServisi& hizmet) {
    const SatisGirdisi satis = onSatirlikSatis();
    for (auto _ : durum) {
        const YazmaSonucu s = gorevBekle(hizmet.satisKaydet(satis));
        if (!s.ok) {
            durum.SkipWithError(qPrintable(s.mesaj.value_or(QString())));
            break;
        }
    }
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
    Ortam& o = ortam();
    // Kalıp satır: tek kullanıcılı cihazda bir satış.
    const YazmaSonucu s = gorevBekle(o.tekKullanici->satisKaydet(onSatirlikSatis()));
    if (!s.ok) {
        durum.SkipWithError("kalıp satış yazılamadı");
        return;
    }
    HamSatisYazici yazici(o.vt->db().tutamak());
    for (auto _ : durum) {
        if (!yazici.yaz()) {
            durum.SkipWithError(sqlite3_errmsg(o.vt->db().tutamak()));
            break;
        }
    }
}

}  // namespace

BENCHMARK(HamKaliciIslem_TekSatir)->Unit(benchmark::kMicrosecond);
BENCHMARK(Satis_OnSatir_TekKullanici)->Unit(benchmark::kMicrosecond);
BENCHMARK(Satis_OnSatir_PaylasimliImzali)->Unit(benchmark::kMicrosecond);
BENCHMARK(HamSatis_AyniSayfalar_C)->Unit(benchmark::kMicrosecond);
