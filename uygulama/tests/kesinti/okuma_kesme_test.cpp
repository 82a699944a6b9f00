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

// Okuma iki sorgudan oluşur; arada cihaz kullanıcısı değişir (profil yeniden bağlanır). Okuma ya
// kesilir ya tek profili okur: ikinci sorgu başka kullanıcının satırlarını getirmez (eskiden
// okuyucu okumanın ortasında yeni profile geçiyor, sonuç iki kullanıcının verisini karıştırıyordu).
TEST_F(OkumaKesmeTesti, KullaniciDegisimiIkiProfiliKaristirmaz) {
    const QString anahtar = QStringLiteral("profil-anahtari");
    const QString a = klasor.filePath(QStringLiteral("lorbek-7-pa.db"));
    const QString b = klasor.filePath(QStringLiteral("lorbek-7-pb.db"));
    vt->paylasimliyaDonustur();
    for (const auto& [yol, ad] : {std::pair(b, QStringLiteral("B'nin carisi")),
                                  std::pair(a, QStringLiteral("A'nın carisi"))}) {
        vt->profilBagla(yol, anahtar, yol == a ? QStringLiteral("a") : QStringLiteral("b"));
        vt->db().calistir(QStringLiteral("INSERT INTO cari(id, ad) VALUES (1, ?)"), {ad});
    }
    const auto ad = [&] {
        return vt->okuyucu().ilkSatir(QStringLiteral("SELECT ad FROM cari"))->metin(u"ad");
    };
    std::promise<void> ilkOkundu;
    std::promise<void> devam;
    auto sonuc = std::async(std::launch::async, [&]() -> QString {
        try {
            const auto [ilk, ikinci] = okuma.kesilebilir({}, [&] {
                const auto ilk = ad();
                ilkOkundu.set_value();
                devam.get_future().wait();
                return std::pair(ilk, ad());
            });
            return *ilk + u'|' + *ikinci;
        } catch (const ProfilDegistiHatasi&) {
            return QStringLiteral("kesildi");
        }
    });
    ilkOkundu.get_future().wait();
    vt->profilBagla(b, anahtar, QStringLiteral("b"));
    devam.set_value();
    const QString okunan = sonuc.get();
    EXPECT_TRUE(okunan == u"kesildi" || okunan == u"A'nın carisi|A'nın carisi")
        << okunan.toStdString();
    // Yeniden okuma yeni kullanıcının verisini görür.
    EXPECT_EQ(okuma.kesilebilir({}, ad), QStringLiteral("B'nin carisi"));
}
