// Kullanıcı kasası ölçümleri: doğru PIN'le kasanın açılması (100000 turluk PBKDF2 ve HKDF
// türetmesi dahil; tur sayısı güvenlik değeridir, hız hedefi değil) ve açılan anahtarla bir olayın
// imzalanması (imza metni dahil).
#include <benchmark/benchmark.h>

#include "esitleme/imza.h"
#include "gorev_bekle.h"
#include "kullanicilar/kullanici_kasasi.h"
#include "sahte_guvenli_depo.h"

using namespace lorbek;

namespace {

// Times two costs of a user's vault: opening it with the PIN, and signing an event with the key
// held by the opened vault. Both benchmarks get a freshly made vault from kasaKur before their
// loop starts, so setup is not measured. The first opens the vault again on each iteration; the
// second opens it once and repeats only the signing.
const QString kPin = QStringLiteral("482916");

const char* const kZarf = R"({
  "client_uuid": "0190a0b1-2c3d-7e4f-8a9b-0c1d2e3f4a5b",
  "kind": "sale.create",
  "device_seq": 5,
  "occurred_at": "2024-05-01T09:00:00.007Z",
  "business_date": "2024-05-01",
  "offline_number": "K-AB12-000042",
  "refs": {"contact_client_uuid": "0190a0b1-2c3d-7e4f-8a9b-0c1d2e3f4a5c"},
  "payload": {"total": "37.50", "lines": [{"product_id": 100, "quantity": "3",
              "unit_price": "12.50", "vat_rate": "0.20"}], "payments": [{"kind": "cash",
              "amount": "37.50"}]},
  "license_id": null,
  "user_id": 5
})";

// The vault is made for id 5 under kPin, and both benchmarks must pass the same pair to ac. The
// store behind it is the test double, so no platform key store is involved.
std::shared_ptr<KullaniciKasasi> kasaKur() {
    auto platform = std::make_shared<test::SahteGuvenliDepo>();
    auto kasalar = KullaniciKasasi::yeni(AnahtarDeposu(platform, QStringLiteral("h1:")));
    KasaKaydi kayit;
    kayit.id = 5;
    kayit.ad = QStringLiteral("Ayşe");
    kayit.rol = QStringLiteral("kasiyer");
    kayit.profil = {{7, QStringLiteral("ab")}};
    auto anahtar = gorevBekle(KullaniciKasasi::anahtarUret());
    gorevBekle(kasalar->kur(kayit, kPin, anahtar, QStringLiteral("kullanici-belirteci")));
    return kasalar;
}

void BM_KasaAcma(benchmark::State& durum) {
    const auto kasalar = kasaKur();
    for (auto _ : durum) {
        KasaSonucu s = gorevBekle(kasalar->ac(5, kPin));
        if (!s.kasa) durum.SkipWithError("kasa açılmadı");
        benchmark::DoNotOptimize(s.kasa);
    }
}
BENCHMARK(BM_KasaAcma)->Unit(benchmark::kMillisecond);

void BM_OlayImzalama(benchmark::State& durum) {
    const auto kasalar = kasaKur();
    const KasaSonucu s = gorevBekle(kasalar->ac(5, kPin));
    // Parsed once, ahead of the loop, so JSON parsing does not count towards signing.
    const SiraliJson zarf = SiraliJson::parse(kZarf);
    for (auto _ : durum) {
        // The text is rebuilt on each pass because its cost belongs to the measured signing.
        const QString metin =
            olayImzaMetni(zarf, QStringLiteral("d-1"), QStringLiteral("7"), QStringLiteral("t-1"));
        benchmark::DoNotOptimize(olayImzala(s.kasa->imzaAnahtari(), metin));
    }
}
BENCHMARK(BM_OlayImzalama)->Unit(benchmark::kMicrosecond);

}  // namespace
