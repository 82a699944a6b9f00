// Şirket değişimi ve veritabanının kapanışı: değişim süren bir arka plan okumasını beklemez,
// keser; kapanan veritabanını okuyan yenileyici hiçbir şey yazdırmaz; ayar yazımı değişimden
// önce istendiyse yazılır.
#include <future>
#include <thread>

#include "arayuz/yenileyici.h"
#include "kurulum_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

TEST(KurulumKapanis, SirketDegisimiSurenOkumayiKeserKapaliVeritabaniSessizdir) {
    KurulumOrtami o;
    o.eslenmisKayit({7, 8}, 7);
    o.ac();
    o.islerBitsin();
    const std::shared_ptr<Veritabani> eski = o.kurulum->firmaVeritabani();

    // Arkada uzun bir okuma (defter ya da arama gibi): değişim onu bitmesini beklemeden keser.
    std::promise<void> okuyor;
    auto okuma = std::async(std::launch::async, [&]() -> QString {
        Baglanti& b = eski->okuyucu();
        const auto kilit = b.kilitle();
        bool ilk = true;
        const std::function<bool()> soru = [&] {
            if (std::exchange(ilk, false)) okuyor.set_value();
            return false;
        };
        b.kesmeSorusunuKur(&soru);
        try {
            b.ilkSatir(
                QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                               "FROM s WHERE n < 1000000000) SELECT count(*) FROM s"));
            return QStringLiteral("bitti");
        } catch (const VeritabaniKapaliHatasi& h) {
            return h.mesaj();
        }
    });
    okuyor.get_future().wait();

    // Değişim sürerken kapanan veritabanını okuyan yenileyici.
    int denendi = 0;
    QObject sahip;
    auto* yenileyici = new Yenileyici(&sahip, [&] {
        ++denendi;
        eski->meta(QStringLiteral("company_id"));
    });
    // Değişimden hemen önce istenen ayar yazımı da yazılır (kapanış kuyrukta ondan sonradır).
    o.kurulum->metaYaz()(QStringLiteral("liste_gorunumu"), QStringLiteral("tablo"));

    ::testing::internal::CaptureStderr();
    auto degisim = baslat(o.kurulum->firmaDegistir(8));
    ASSERT_TRUE(kosulBekle([&] { return !eski->acik(); }));
    yenileyici->iste();
    yenileyici->simdi();
    EXPECT_EQ(denendi, 1);
    ASSERT_TRUE(kosulBekle([&] { return degisim->bitti; }, 20000));
    EXPECT_FALSE(degisim->hata);
    EXPECT_EQ(okuma.get(), QStringLiteral("Veritabanı kapalı."));
    // İki değişim daha: hiçbiri bir şey yazdırmaz.
    for (const qint64 id : {7, 8}) bekle(o.kurulum->firmaDegistir(id));
    o.islerBitsin();
    const std::string rapor = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(rapor.find("beklenmeyen hata"), std::string::npos) << rapor;
    EXPECT_EQ(o.meta(7, QStringLiteral("liste_gorunumu")), QStringLiteral("tablo"));
}
