// Göndericinin paket yanıtını işlemesi: kuyrukta üç olay bekler; girdi hizmetin yanıtıdır
// ("durum\nAd: değer\n...\n\ngövde") ve her isteğe (paket, taşıma belirteci yenileme) aynısı
// verilir, sekiz istekten sonra ağ kopar. Özellikler: gönderim bir özetle ya da hatayla biter
// ama çökmez; özetle bittiğinde bekleyen ve reddedilen sayıları veritabanındakilerle aynıdır;
// veritabanı bütündür.
#include <cstddef>
#include <cstdint>

#include "ag/api_istemcisi.h"
#include "esitleme/gonderici.h"
#include "fuzz_ortami.h"
#include "sahte_guvenli_depo.h"

using namespace lorbek;

namespace {

constexpr int kOlaySayisi = 3;

// Testlerin örnek zarfı: kimlikler sabit, tohum girdileri onlara sonuç verebilsin.
SiraliJson gondericiZarfi(std::int64_t sira, int i) {
    SiraliJson z;
    z["client_uuid"] =
        utf8(QStringLiteral("01900000-0000-7000-8000-%1").arg(i, 12, 10, QLatin1Char('0')));
    z["kind"] = "sale.create";
    z["device_seq"] = sira;
    z["occurred_at"] = "2024-05-01T09:00:00.000Z";
    z["business_date"] = "2024-05-01";
    z["offline_number"] = nullptr;
    z["refs"] = SiraliJson::object();
    z["payload"] = {{"total", "12.50"}, {"note", "çay ve simit"}};
    z["license_id"] = nullptr;
    return z;
}

fuzz::TabanVeritabani& gondericiVeritabani() {
    static fuzz::TabanVeritabani vt([](Veritabani& v) {
        v.metaYaz(QStringLiteral("company_id"), QStringLiteral("7"));
        for (int i = 1; i <= kOlaySayisi; ++i)
            v.olayEkle([i](std::int64_t sira) { return gondericiZarfi(sira, i); }, std::nullopt);
    });
    return vt;
}

std::int64_t gondericiSay(Veritabani& vt, const char* durum) {
    const auto s = vt.db().ilkSatir(QStringLiteral("SELECT count(*) FROM giden WHERE durum = ?"),
                                    {QString::fromLatin1(durum)});
    return s ? (*s)[0].tamsayi().value_or(-1) : -1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::uygulamaKur();
    (void)gondericiVeritabani();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    fuzz::TabanVeritabani& taban = gondericiVeritabani();
    taban.geriYukle();
    auto platform = std::make_shared<test::SahteGuvenliDepo>();
    const AnahtarDeposu depo(platform, QStringLiteral("h1:"));
    platform->veri.insert(QStringLiteral("h1:belirtec"), QStringLiteral("cihaz-1"));

    const QByteArray girdi(reinterpret_cast<const char*>(veri), static_cast<qsizetype>(boy));
    auto http = std::make_shared<fuzz::SahteHttp>(fuzz::httpCevabi(girdi), 8);
    const ApiIstemcisi api(ApiIstemcisi::tabanAdresi(QStringLiteral("https://a.lorbek.test")), http,
                           [depo]() { return depo.belirtec(); });
    auto gonderici = Gonderici::yeni(api, depo, taban.vt());
    if (gonderici->bekleyen() != kOlaySayisi) __builtin_trap();
    bool bitti = false;
    try {
        (void)gorevBekle(gonderici->bosalt());
        bitti = true;
    } catch (const std::exception&) {
        // Veritabanı ya da tür hatasıyla biten gönderim beklenen bir sonuç.
    }
    if (bitti && !gonderici->silindi()) {
        Veritabani& vt = *taban.vt();
        if (gonderici->bekleyen() != gondericiSay(vt, "bekliyor") ||
            gonderici->reddedilen() != gondericiSay(vt, "ret"))
            __builtin_trap();
    }
    if (taban.vt()->acik()) {
        const auto butunluk = taban.vt()->db().ilkSatir(QStringLiteral("PRAGMA quick_check"));
        if (!butunluk || (*butunluk)[0].metin() != QStringLiteral("ok")) __builtin_trap();
    }
    gonderici->kapat();
    return 0;
}
