// Yazma hizmeti ölçümleri: 10 satırlık nakit satışın girdi kaydından saklanan olaya dek süresi
// (tek kullanıcılı cihaz ve imzalı paylaşımlı cihaz), yanında aynı veritabanında tek satırlık
// kalıcı bir ham işlem. Cihaz kesintide: yazmanın ardından gönderim başlamaz.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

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

void yazmaOlc(benchmark::State& durum, KesintiServisi& hizmet) {
    const SatisGirdisi satis = onSatirlikSatis();
    for (auto _ : durum) {
        const YazmaSonucu s = gorevBekle(hizmet.satisKaydet(satis));
        if (!s.ok) {
            durum.SkipWithError(qPrintable(s.mesaj.value_or(QString())));
            break;
        }
    }
}

void Satis_OnSatir_TekKullanici(benchmark::State& durum) {
    yazmaOlc(durum, *ortam().tekKullanici);
}

void Satis_OnSatir_PaylasimliImzali(benchmark::State& durum) {
    yazmaOlc(durum, *ortam().paylasimli);
}

}  // namespace

BENCHMARK(HamKaliciIslem_TekSatir)->Unit(benchmark::kMicrosecond);
BENCHMARK(Satis_OnSatir_TekKullanici)->Unit(benchmark::kMicrosecond);
BENCHMARK(Satis_OnSatir_PaylasimliImzali)->Unit(benchmark::kMicrosecond);
