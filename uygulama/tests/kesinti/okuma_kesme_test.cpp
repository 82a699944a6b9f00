// İş parçacığındaki kesilebilir okuma: çağıranın sorusu, okunan profilin değişmesi (cihaz
// kullanıcısı değişti) ya da veritabanının kapanması yürüyen sorguyu yarıda keser; okuma
// beklenmez.
#include <atomic>
#include <future>
#include <thread>

#include "../veri/veri_destegi.h"
#include "altyapi/gorev_grubu.h"
#include "okuma_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Sınırsıza yakın uzun bir sorgu: kesilmezse dakikalar sürer.
const QString kUzunSorgu = QStringLiteral(
    "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 1000000000) "
    "SELECT count(*) FROM s");

class OkumaKesmeTesti : public OkumaTesti {};

}  // namespace

TEST_F(OkumaKesmeTesti, YuruyenOkumaKesilir) {
    const QString profil = klasor.filePath(QStringLiteral("lorbek-7-pa1.db"));
    const QString anahtar = QStringLiteral("profil-anahtari");
    vt->paylasimliyaDonustur();
    std::atomic<bool> kesilsin = false;
    struct Durum {
        const char* ad;
        std::function<void()> olay;  // okuma başlayınca başka bir iş parçacığında
        bool kapanir;                // beklenen: kapalı veritabanı (değilse iptal)
    };
    const Durum durumlar[] = {
        {"çağıran kesiyor", [&] { kesilsin = true; }, false},
        {"kullanıcı çıktı (profil ayrıldı)", [&] { vt->profilAyir(); }, false},
        {"kullanıcı değişti (profil yeniden bağlandı)",
         [&] { vt->profilBagla(profil, anahtar, QStringLiteral("a1")); }, false},
        {"veritabanı kapandı", [&] { vt->kapat(); }, true},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        kesilsin = false;
        vt->profilBagla(profil, anahtar, QStringLiteral("a1"));
        bool basladi = false;
        std::thread olay;
        const std::function<bool()> soru = [&] {
            if (!std::exchange(basladi, true)) olay = std::thread(d.olay);
            return kesilsin.load();
        };
        const auto sonuc =
            std::async(std::launch::async, [&]() -> QString {
                try {
                    okuma.kesilebilir(soru, [&] { return sayi(vt->okuyucu(), kUzunSorgu); });
                    return QStringLiteral("bitti");
                } catch (const IptalHatasi&) {
                    return QStringLiteral("iptal");
                } catch (const VeritabaniKapaliHatasi&) {
                    return QStringLiteral("kapalı");
                }
            }).get();
        olay.join();
        EXPECT_EQ(sonuc, d.kapanir ? QStringLiteral("kapalı") : QStringLiteral("iptal"));
    }
}
