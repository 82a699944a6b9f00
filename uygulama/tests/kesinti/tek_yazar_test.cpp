// Yazma kuyruğu tek yazardır: iş parçacıklarının sırası engel işleriyle zorlanır (uyku yok).
// Sayımla silme arasına yazılan satış silinmez; kapanıştan önce kuyruğa giren satış yazıldı diye
// döner; kullanıcı değişimi süren okumayı iki profili karıştırmadan keser.
#include <QFile>
#include <future>

#include "../veri/veri_destegi.h"
#include "havuz_engeli.h"
#include "kesinti/kesinti_okuma.h"
#include "veri/yazma_kuyrugu.h"
#include "yazma_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

ApiHatasi iptalHatasi() {
    return ApiHatasi(QStringLiteral("device_revoked"), QStringLiteral("Cihaz iptal edildi."), 401);
}

}  // namespace

// Hizmet cihazı iptal eder; gönderilecek bir şey yokken kalan sayılır ve yoksa veri silinir. Öbür
// şirketler sayılırken kasiyer "Satışı tamamla"ya basar: satış son karardan önce kuyruğa girer,
// yazılır ve "kaydedildi" denir; karar onu görür, dosya ve satır kalır (eskiden son sayım yığın
// havuzunda, silme sonraki bir GUI turunda yapılıyor, aradaki satış dosyayla siliniyordu).
TEST(TekYazar, IptalinSayimiylaSilmesiArasindaYazilanSatisSilinmez) {
    YazmaOrtami o({QStringLiteral("ticari"), false, false});
    std::optional<HavuzEngeli> engel;
    std::shared_ptr<Akis<YazmaSonucu>> satis;
    o.gonderici->setDigerBekleyen([&]() -> QCoro::Task<qint64> {
        // Son karardan hemen önce: satış kuyrukta, engelin arkasında.
        engel.emplace(yazmaKuyrugu());
        satis = baslat(o.hizmet->satisKaydet(tekSatirliNakitSatis(std::nullopt)));
        co_return 0;
    });
    auto iptal = baslat(o.gonderici->kimlikHatasiniIsle(iptalHatasi()));
    ASSERT_TRUE(kosulBekle([&] { return satis != nullptr; }));
    // Eski yolda son sayım yığın havuzundaydı: bitmesi beklenir, satış ondan sonra yazılır.
    yiginHavuzu().waitForDone();
    engel->birak();
    yazmaKuyrugu().waitForDone();
    ASSERT_TRUE(satis->bekle());
    ASSERT_TRUE(satis->deger) << "satış hata verdi";
    EXPECT_TRUE(satis->deger->ok);
    ASSERT_TRUE(iptal->bekle());
    EXPECT_TRUE(QFile::exists(o.vtYolu));
    EXPECT_FALSE(o.gonderici->silindi());
    EXPECT_TRUE(o.gonderici->iptalEdildi());
    EXPECT_EQ(o.durumSayisi(QStringLiteral("bekliyor")), 1);
    EXPECT_TRUE(o.platform->veri.contains(QStringLiteral("h1:belirtec")));
}

// Satış kuyruğa girdikten sonra veritabanı kapanır (şirket değişimi, hesap kapanışı): kuyrukta
// önce gelen satış yazılır ve "kaydedildi" diye döner; kayıt dosyadadır (eskiden yazımdan sonraki
// sayım kapalı okuyucuya gidiyor, yazılan satış "Kayıt yazılamadı" diye dönüyordu).
TEST(TekYazar, KapanistanOnceKuyrugaGirenSatisYazildiDiyeDoner) {
    YazmaOrtami o({QStringLiteral("ticari"), false, false});
    std::shared_ptr<Akis<YazmaSonucu>> satis;
    std::shared_ptr<Akis<bool>> kapanis;
    {
        HavuzEngeli engel(yazmaKuyrugu());
        satis = baslat(o.hizmet->satisKaydet(tekSatirliNakitSatis(std::nullopt)));
        kapanis = baslat(o.vt->kapatArkada());
        EXPECT_FALSE(o.vt->acik());
        engel.birak();
    }
    ASSERT_TRUE(satis->bekle());
    ASSERT_TRUE(satis->deger) << "satış hata verdi";
    ASSERT_TRUE(satis->deger->ok);
    EXPECT_TRUE(satis->deger->geciciNumara);
    ASSERT_TRUE(kapanis->bekle());
    auto yeniden = vtAc(o.vtYolu, bekle(o.depo.veritabaniAnahtari()), o.zaman->saat());
    EXPECT_EQ(
        sayi(yeniden->db(), QStringLiteral("SELECT count(*) FROM giden WHERE client_uuid = ?"),
             {*satis->deger->clientUuid}),
        1);
    yeniden->kapat();
}
