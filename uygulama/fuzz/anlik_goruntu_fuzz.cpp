// Anlık görüntü sayfasının şifreli veritabanına yazımı: girdi /snapshot yanıtının gövdesidir ve
// hizmet onu iki kez verir (ikinci sayfa birincinin aynısı, aynı imleçle), sonra ağ kopar. İndirme
// hata ile bitebilir (bozuk yanıt, tür hatası, aynı imleç); ama çökmez, tanımsız davranışa düşmez
// ve her girdiden sonra veritabanı bütündür.
#include <cstddef>
#include <cstdint>

#include "ag/api_istemcisi.h"
#include "esitleme/anlik_goruntu.h"
#include "fuzz_ortami.h"

using namespace lorbek;

namespace {

fuzz::TabanVeritabani& goruntuVeritabani() {
    static fuzz::TabanVeritabani vt(
        [](Veritabani& v) { v.metaYaz(QStringLiteral("company_id"), QStringLiteral("7")); });
    return vt;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::uygulamaKur();
    (void)goruntuVeritabani();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    fuzz::TabanVeritabani& taban = goruntuVeritabani();
    taban.geriYukle();
    HttpCevabi cevap;
    cevap.durum = 200;
    cevap.govde = QByteArray(reinterpret_cast<const char*>(veri), static_cast<qsizetype>(boy));
    auto http = std::make_shared<fuzz::SahteHttp>(std::move(cevap), 2);
    const ApiIstemcisi api(ApiIstemcisi::tabanAdresi(QStringLiteral("https://a.lorbek.test")), http,
                           ApiIstemcisi::belirtecYok());
    AnlikGoruntu goruntu(api, taban.vt());
    try {
        (void)gorevBekle(goruntu.indir());
    } catch (const std::exception&) {
        // Hata ile biten indirme beklenen bir sonuç; çökme ve tanımsız davranış değil.
    }
    const auto butunluk = taban.vt()->db().ilkSatir(QStringLiteral("PRAGMA quick_check"));
    if (!butunluk || (*butunluk)[0].metin() != QStringLiteral("ok")) __builtin_trap();
    return 0;
}
