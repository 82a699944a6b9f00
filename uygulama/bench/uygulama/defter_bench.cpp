// Defter ekranlarının yeniden kurulumu, 5.000 yerel olaylı şirket veritabanında: tablo
// görünümünde 200 satırlık kayıtlar ekranı, özet ve günlük kasa. Okuma modelinin sorguları
// dahildir (ekranlar her kurulumda okur).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>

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
#include "sahte_guvenli_depo.h"
#include "takilma_yoklayicisi.h"
#include "veri/veritabani.h"

using namespace lorbek;

namespace {

constexpr int kDefterOlaySayisi = 5000;

An defterSimdi() {
    return *isoOku(u"2024-05-01T09:00:00.000Z");
}

SiraliJson defterZarfi(std::int64_t sira, const char* tur, const SiraliJson& yuk,
                       const QString& gun) {
    return {
        {"client_uuid",
         utf8(QStringLiteral("01900000-0000-7000-8000-%1").arg(sira, 12, 10, QLatin1Char('0')))},
        {"kind", tur},
        {"device_seq", sira},
        {"occurred_at", "2024-05-01T08:00:00.000Z"},
        {"business_date", utf8(gun)},
        {"offline_number", utf8(QStringLiteral("K9-%1").arg(sira))},
        {"refs", SiraliJson::object()},
        {"payload", yuk},
        {"license_id", nullptr}};
}

struct DefterVerisi {
    QTemporaryDir klasor;
    std::shared_ptr<test::SahteGuvenliDepo> platform = std::make_shared<test::SahteGuvenliDepo>();
    std::shared_ptr<KesintiKurulumu> kurulum;
    QWidget kabuk;

    DefterVerisi() {
        setenv("TZ", "Europe/Istanbul", 1);
        tzset();
        KesintiKurulumu::Ayarlar a;
        a.zamanlama.saat = [] { return defterSimdi(); };
        a.kasaTuru = 1;
        kurulum = gorevBekle(KesintiKurulumu::ac(AnahtarDeposu(platform, QStringLiteral("h1:")),
                                                 klasor.filePath(QStringLiteral("hesap")), a));
        Veritabani& vt = *kurulum->firmaVeritabani();
        Baglanti& db = vt.db();
        db.islem([&] {
            db.calistir(QStringLiteral(
                "INSERT INTO hesap(id, ad, veri, bakiye, bakiye_saati) VALUES "
                "(1, 'Kasa', '{\"type\":\"cash\"}', '1000.00', '2024-05-01T06:00:00.000Z'), "
                "(2, 'POS', '{\"type\":\"pos\"}', '0.00', '2024-05-01T06:00:00.000Z'), "
                "(3, 'Banka', '{\"type\":\"bank\"}', '5000.00', '2024-05-01T06:00:00.000Z'), "
                "(4, 'Döviz', '{\"type\":\"cash\",\"currency_code\":\"USD\"}', '10.00', NULL)"));
            vt.metaYaz(QStringLiteral("pos_registers"),
                       QStringLiteral(R"([{"id":1,"cash_account_id":1,"card_account_id":2}])"));
            vt.metaYaz(QStringLiteral("liste_gorunumu.kayitlar"), QStringLiteral("tablo"));
            vt.metaYaz(QStringLiteral("liste_gorunumu.kasa"), QStringLiteral("kart"));
            vt.metaYaz(QStringLiteral("snapshot_server_time"),
                       QStringLiteral("2024-05-01T06:00:00.000Z"));
        });
        for (int i = 1; i <= kDefterOlaySayisi; ++i) {
            const QString gun = QStringLiteral("2024-%1-%2")
                                    .arg(4 + (i % 2), 2, 10, QLatin1Char('0'))
                                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            vt.olayEkle(
                [&](std::int64_t n) -> SiraliJson {
                    switch (i % 5) {
                        case 0:
                            return defterZarfi(
                                n, "expense.create",
                                {{"amount", "12.50"}, {"account_id", 1}, {"category_id", 3}}, gun);
                        case 1:
                            return defterZarfi(n, "payment.create",
                                               {{"type", "collection"},
                                                {"amount", "100"},
                                                {"account_id", 1},
                                                {"contact_id", 1 + i}},
                                               gun);
                        default:
                            return defterZarfi(
                                n, "sale.create",
                                {{"register_id", 1},
                                 {"lines",
                                  {{{"product_id", 1},
                                    {"quantity", "2"},
                                    {"unit_price", "24.90"}}}},
                                 {"payments", {{{"method", "cash"}, {"amount", "49.80"}}}}},
                                gun);
                    }
                },
                std::nullopt);
        }
        db.islem([&] {
            db.calistir(QStringLiteral(
                "INSERT INTO sonuc(client_uuid, durum, islenme) SELECT client_uuid, 'kabul', "
                "'2024-05-01T06:30:00.000Z' FROM giden WHERE device_seq % 3 = 0"));
            db.calistir(
                QStringLiteral("UPDATE giden SET durum = 'kabul' WHERE device_seq % 3 = 0"));
        });
        new QVBoxLayout(&kabuk);
        KurulumKapsami::koy(&kabuk, {kurulum, gercekUrlAc, nullptr, nullptr});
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

// Ekranın yeniden kurulumu GUI iş parçacığında tek turdur: yinelemelerin en uzun turu da
// sayaçtadır (en_uzun_tur_ms).
template <class E>
void defterKurulumlari(benchmark::State& durum, E* ekran) {
    test::TakilmaYoklayicisi yoklayici;
    double enUzun = 0;
    double enUzundakiIs = 0;  // yüklü makinede: en uzun turda iş parçacığının işlemci süresi
    for (auto _ : durum) {
        yoklayici.basla();
        ekran->simdiKur();
        const double tur = yoklayici.bitir();
        if (tur > enUzun) {
            enUzun = tur;
            enUzundakiIs = yoklayici.enUzundakiIs();
        }
    }
    durum.counters["en_uzun_tur_ms"] = enUzun;
    durum.counters["en_uzun_turdaki_is_ms"] = enUzundakiIs;
}

DefterVerisi& defterVerisi() {
    static DefterVerisi* v = new DefterVerisi;  // süreç sonuna dek yaşar
    return *v;
}

void BM_KayitlarTablo200(benchmark::State& durum) {
    auto* ekran = defterVerisi().ekle(new KayitlarEkrani([] { return defterSimdi(); }));
    if (ekran->kayitlar().size() != 200 || !ekran->tablo()) durum.SkipWithError("200 satır yok");
    for (auto _ : durum) ekran->simdiKur();
    delete ekran;
}
BENCHMARK(BM_KayitlarTablo200)->Unit(benchmark::kMillisecond);

void BM_Ozet5000(benchmark::State& durum) {
    auto* ekran = defterVerisi().ekle(new OzetEkrani([] { return defterSimdi(); }));
    defterKurulumlari(durum, ekran);
    delete ekran;
}
BENCHMARK(BM_Ozet5000)->Unit(benchmark::kMillisecond);

void BM_GunlukKasa5000(benchmark::State& durum) {
    auto* ekran = defterVerisi().ekle(
        new GunlukKasaEkrani(QStringLiteral("Günlük kasa"), [] { return defterSimdi(); }));
    if (ekran->hesaplar().empty()) durum.SkipWithError("hesap yok");
    defterKurulumlari(durum, ekran);
    delete ekran;
}
BENCHMARK(BM_GunlukKasa5000)->Unit(benchmark::kMillisecond);

// Listeler, kart görünümünde ürünler: 100.000 ürünlük şirket, aramasız liste (ilk 500 ürün).
// Yeniden kurulum okuma modelinin sorgusunu ve kartları içerir. Hedef: bir kare (16,7 ms).
struct ListelerVerisi {
    QTemporaryDir klasor;
    std::shared_ptr<test::SahteGuvenliDepo> platform = std::make_shared<test::SahteGuvenliDepo>();
    std::shared_ptr<KesintiKurulumu> kurulum;
    QWidget kabuk;

    ListelerVerisi() {
        setenv("TZ", "Europe/Istanbul", 1);
        tzset();
        KesintiKurulumu::Ayarlar a;
        a.zamanlama.saat = [] { return defterSimdi(); };
        a.kasaTuru = 1;
        kurulum = gorevBekle(KesintiKurulumu::ac(AnahtarDeposu(platform, QStringLiteral("h2:")),
                                                 klasor.filePath(QStringLiteral("hesap")), a));
        Veritabani& vt = *kurulum->firmaVeritabani();
        vt.db().islem([&] {
            for (int i = 1; i <= 100000; ++i) {
                const QString ad = QStringLiteral("Ürün %1").arg(i, 6, 10, QLatin1Char('0'));
                vt.urunYaz(i, ad, QStringLiteral("869%1").arg(i, 10, 10, QLatin1Char('0')),
                           QStringLiteral("adet"), QStringLiteral("0.20"), QStringLiteral("12"),
                           QStringLiteral(R"({"sale_price":"24.90","sale_price_includes_vat":true,)"
                                          R"("vat_rate":"0.20","unit":"adet"})"));
            }
            vt.metaYaz(ListeGorunumu::anahtar(QStringLiteral("urunler")), QStringLiteral("kart"));
            vt.metaYaz(QStringLiteral("snapshot_server_time"),
                       QStringLiteral("2024-05-01T06:00:00.000Z"));
        });
        new QVBoxLayout(&kabuk);
        KurulumKapsami::koy(&kabuk, {kurulum, gercekUrlAc, nullptr, nullptr});
        kabuk.resize(1024, 700);
    }
};

void BM_ListelerKart100000Urun(benchmark::State& durum) {
    static auto* v = new ListelerVerisi;  // süreç sonuna dek yaşar
    auto* ekran = new ListelerEkrani([] { return defterSimdi(); });
    v->kabuk.layout()->addWidget(ekran);
    v->kabuk.show();
    ekran->simdiKur();
    ekran->urunSecenegi()->click();
    ekran->simdiKur();
    if (ekran->urunler().size() != std::size_t(ListelerEkraniDurumu::kEnCok) ||
        ekran->gorunum()->tablo())
        durum.SkipWithError("kart görünümünde 500 ürün yok");
    defterKurulumlari(durum, ekran);
    durum.counters["kurulan_kart"] = ekran->kurulanKart();
    durum.SetLabel("hedef < 16,7 ms");
    delete ekran;
}
BENCHMARK(BM_ListelerKart100000Urun)->Unit(benchmark::kMillisecond);

}  // namespace
