// Gösterim verisi gerçek istemciyle: kodla eşleme, üç şirketin anlık görüntüsü, elle kesinti ve
// merkezi ortamdan alan sakin girişi.

#include <gtest/gtest.h>

#include "ag/merkez_adresi.h"
#include "demo_verisi.h"
#include "kurulum_destegi.h"
#include "sakin/sakin_api.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Kurulum ortamının uçlarının yerine gösterim verisinin uçları kurulur (aynı yollar).
struct DemoOrtami : KurulumOrtami {
    DemoVerisi demo{servis};
};

}  // namespace

TEST(DemoVerisi, KodlaEslenirVeUcSirketIndirilir) {
    DemoOrtami o;
    o.ac();
    bekle(o.kurulum->eslestir(o.servis.adres(), QStringLiteral("Kasa 1"), DemoVerisi::kEslemeKodu,
                              std::nullopt));
    QList<qint64> ids;
    for (const FirmaOzeti& f : o.kurulum->firmalar()) ids << f.id;
    EXPECT_EQ(ids, (QList<qint64>{1, 7, 8}));
    ASSERT_EQ(o.kurulum->etkinFirmaId(), 1);
    ASSERT_EQ(bekle(o.kurulum->firmaVerisiniIndir()), std::nullopt);
    EXPECT_TRUE(o.kurulum->okuma()->barkodBul(QStringLiteral("8690637001014")));
    EXPECT_TRUE(o.kurulum->kesintiServisi()->kesintiEkranlariAcik());

    // Elle kesinti: indirme yanıtsız kalır; açılınca aynı kapıdan yanıt gelir.
    o.demo.setKesik(true);
    EXPECT_NE(bekle(o.kurulum->firmaVerisiniIndir()), std::nullopt);
    o.demo.setKesik(false);

    bekle(o.kurulum->firmaDegistir(7));
    ASSERT_EQ(bekle(o.kurulum->firmaVerisiniIndir()), std::nullopt);
    EXPECT_FALSE(o.kurulum->okuma()->bolumAra(QString()).empty());
    bekle(o.kurulum->firmaDegistir(8));
    ASSERT_EQ(bekle(o.kurulum->firmaVerisiniIndir()), std::nullopt);
    EXPECT_FALSE(o.kurulum->okuma()->butceDurumu(o.zaman->simdi()).empty());
}

TEST(DemoVerisi, SakinMerkeziOrtamdanBulur) {
    SahteServis servis;
    DemoVerisi demo(servis);
    qputenv("LORBEK_MERKEZ_ADRESI", servis.adres().toUtf8());
    SakinApi api(httpIstemcisiAc(), merkezAdresi());
    qunsetenv("LORBEK_MERKEZ_ADRESI");
    bekle(api.kodIste(DemoVerisi::kSakinEpostasi));
    const SakinGirisSonucu s =
        bekle(api.girisYap(std::nullopt, DemoVerisi::kSakinEpostasi, DemoVerisi::kSakinKodu));
    EXPECT_EQ(s.aboneAdresi, servis.adres());
    EXPECT_EQ(s.gorunenAd, QStringLiteral("Yeşil Vadi Sitesi"));
}
