// Yazma kuyruğu tek yazardır: iş parçacıklarının sırası engel işleriyle zorlanır (uyku yok).
// Sayımla silme arasına yazılan satış silinmez (iptalde, öbür şirketin kararında, başka yerde
// silinmede); kapanıştan önce kuyruğa giren satış yazıldı diye döner; ekin şifrelenmesi ve
// paylaşımlı biçime dönüşüm arkalarındaki satışı bütünüyle bekletmez.
#include <QDir>
#include <QFile>
#include <future>

#include "../veri/veri_destegi.h"
#include "altyapi/is_parcacigi.h"
#include "havuz_engeli.h"
#include "kesinti/kesinti_okuma.h"
#include "veri/sema.h"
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

// Öbür şirketin geçici göndericisi iptal edilen cihazda hesabı silmeye karar verir. Kökün açık
// şirketi önce okuyucuda sayılır (boş); tam o anda kasiyer "Satışı tamamla"ya basar, satış kuyruğa
// girer. Son karar hem öbür şirketi hem açık şirketi aynı işte sayar: satışı görür, hiçbir şey
// silinmez, anahtarlar kalır, iptal işareti konur (eskiden öbür şirket ve anahtarlar silinir,
// açık şirket birkaç adım sonra yeniden sayılmadan silinir, satış dosyayla gidiyordu).
TEST(TekYazar, OburSirketinSilmeKarariAcikSirketeYazilanSatisiSayar) {
    YazmaOrtami o({QStringLiteral("ticari"), false, false});
    const QString oburYolu = o.klasor.filePath(QStringLiteral("lorbek-8.db"));
    auto obur = vtAc(oburYolu, bekle(o.depo.veritabaniAnahtari()), o.zaman->saat());
    auto gecici = Gonderici::yeni(o.api(), o.depo, obur, o.zaman->saat());
    std::optional<HavuzEngeli> engel;
    std::shared_ptr<Akis<YazmaSonucu>> satis;
    gecici->setDigerBekleyen([&]() -> QCoro::Task<qint64> {
        engel.emplace(yazmaKuyrugu());
        satis = baslat(o.hizmet->satisKaydet(tekSatirliNakitSatis(std::nullopt)));
        co_return 0;
    });
    gecici->setBirlikteKarar([&] { return QList<std::shared_ptr<Veritabani>>{o.vt}; });
    auto iptal = baslat(gecici->kimlikHatasiniIsle(iptalHatasi()));
    ASSERT_TRUE(kosulBekle([&] { return satis != nullptr; }));
    engel->birak();
    ASSERT_TRUE(iptal->bekle());
    EXPECT_FALSE(iptal->hata);
    // Firma boşaltmasındaki gibi: geçici gönderici sildiyse kökün göndericisi öğrenir.
    if (gecici->silindi()) {
        ASSERT_TRUE(baslat(o.gonderici->baskaYerdeSilindi())->bekle());
    }
    ASSERT_TRUE(satis->bekle());
    ASSERT_TRUE(satis->deger) << "satış hata verdi";
    EXPECT_TRUE(satis->deger->ok);
    EXPECT_FALSE(gecici->silindi());
    EXPECT_TRUE(gecici->iptalEdildi());
    EXPECT_FALSE(o.gonderici->silindi());
    EXPECT_TRUE(QFile::exists(o.vtYolu));
    EXPECT_TRUE(QFile::exists(oburYolu));
    EXPECT_TRUE(o.vt->acik());
    EXPECT_EQ(o.durumSayisi(QStringLiteral("bekliyor")), 1);
    EXPECT_TRUE(o.platform->veri.contains(QStringLiteral("h1:belirtec")));
    obur->kapat();
}

// Kökün göndericisi hesabın başka yerde silindiğini öğrenirken (öbür şirketin kararı onun
// veritabanını kapsamadı) bir satış kuyruktadır: sayım ve silme burada da tek iştir, satış yazılır
// ve silinmez, iptal işareti konur. Arada satış yoksa veritabanı silinir.
TEST(TekYazar, BaskaYerdeSilinmeSayimiylaSilmesiArasindaYazilanSatisSilinmez) {
    for (const bool satisVar : {true, false}) {
        SCOPED_TRACE(satisVar ? "satış kuyrukta" : "satış yok");
        YazmaOrtami o({QStringLiteral("ticari"), false, false});
        std::shared_ptr<Akis<YazmaSonucu>> satis;
        std::shared_ptr<Akis<bool>> bildirim;
        {
            HavuzEngeli engel(yazmaKuyrugu());
            if (satisVar) satis = baslat(o.hizmet->satisKaydet(tekSatirliNakitSatis(std::nullopt)));
            bildirim = baslat(o.gonderici->baskaYerdeSilindi());
            engel.birak();
        }
        ASSERT_TRUE(bildirim->bekle());
        EXPECT_FALSE(bildirim->hata);
        if (satisVar) {
            ASSERT_TRUE(satis->bekle());
            ASSERT_TRUE(satis->deger) << "satış hata verdi";
            EXPECT_TRUE(satis->deger->ok);
        }
        EXPECT_EQ(QFile::exists(o.vtYolu), satisVar);
        EXPECT_EQ(o.gonderici->silindi(), !satisVar);
        EXPECT_EQ(o.gonderici->iptalEdildi(), satisVar);
        if (satisVar) {
            EXPECT_EQ(o.durumSayisi(QStringLiteral("bekliyor")), 1);
        }
    }
}

// Ek kaydı şifrelemeyi ve dosyanın yazılıp eşitlenmesini iş havuzunda yapar. İş havuzunun bütün
// iş parçacıkları tutulurken (şifreleme sırasını bekler) kasiyerin satışı yazılır ve "kaydedildi"
// döner; ekin ne dosyası ne satırı vardır. Havuz bırakılınca ek kaydedilir ve okunur (eskiden
// şifreleme ve eşitleme yazma kuyruğundaki işin içindeydi: arkasındaki satış onu bekliyordu).
TEST(TekYazar, EkSifrelenirkenSatisBeklemez) {
    YazmaOrtami o({QStringLiteral("ticari"), false, false});
    // Dosya anahtarı türetilmiş olsun.
    bekle(o.ekDeposu->kaydet(QByteArray("ilk"), QStringLiteral("jpg")));
    const auto ekSayisi = [&] { return o.say(QStringLiteral("SELECT count(*) FROM ek")); };
    const auto dosyaSayisi = [&] {
        return QDir(o.ekDeposu->klasor()).entryList(QDir::Files).size();
    };
    const QByteArray icerik(1 << 20, 'e');
    std::vector<std::unique_ptr<HavuzEngeli>> engeller;
    for (int i = 0; i < isHavuzu().maxThreadCount(); ++i)
        engeller.push_back(std::make_unique<HavuzEngeli>(isHavuzu()));
    auto ek = baslat(o.ekDeposu->kaydet(icerik, QStringLiteral("pdf")));
    auto satis = baslat(o.hizmet->satisKaydet(tekSatirliNakitSatis(std::nullopt)));
    ASSERT_TRUE(satis->bekle());
    ASSERT_TRUE(satis->deger) << "satış hata verdi";
    EXPECT_TRUE(satis->deger->ok);
    EXPECT_FALSE(ek->bitti);
    EXPECT_EQ(ekSayisi(), 1);
    EXPECT_EQ(dosyaSayisi(), 1);
    engeller.clear();
    ASSERT_TRUE(ek->bekle());
    ASSERT_TRUE(ek->deger) << "ek kaydedilemedi";
    EXPECT_EQ(ekSayisi(), 2);
    EXPECT_EQ(dosyaSayisi(), 2);
    EXPECT_EQ(bekle(o.ekDeposu->oku(*ek->deger)), icerik);
}

// Paylaşımlı biçime dönüşüm görüntüyü dilim dilim kopyalar. Dönüşümün ilk adımının arkasına giren
// satış o adımdan hemen sonra yazılır: kuyruk boşaldığında satış yazılmış, dönüşüm sürüyor,
// veritabanı hâlâ tek kullanıcılı ve eksiksizdir. Dönüşüm sonra biter (eskiden bütün tablolar tek
// işte kopyalanıyordu: arkasındaki satış bütün kopyayı bekliyordu).
TEST(TekYazar, DonusumSurerkenSatisBirDilimBekler) {
    YazmaOrtami o({QStringLiteral("ticari"), false, false});
    constexpr int kUrun = 2000;
    o.vt->db().islem([&] {
        for (int i = 1; i <= kUrun; ++i) {
            o.vt->urunYaz(i, QStringLiteral("Ürün %1").arg(i), std::nullopt, QStringLiteral("adet"),
                          QStringLiteral("0.20"), std::nullopt, QStringLiteral("{}"));
        }
    });
    std::shared_ptr<Akis<bool>> donusum;
    std::shared_ptr<Akis<YazmaSonucu>> satis;
    {
        HavuzEngeli engel(yazmaKuyrugu());
        donusum = baslat(Veritabani::paylasimliyaDonusturArkada(o.vt, 100));
        satis = baslat(o.hizmet->satisKaydet(tekSatirliNakitSatis(std::nullopt)));
        engel.birak();
    }
    // Olay işlenmeden kuyruk boşalır: sonraki dilim ancak GUI bir öncekinin sonucunu alınca
    // kuyruğa girer.
    yazmaKuyrugu().waitForDone();
    EXPECT_EQ(o.durumSayisi(QStringLiteral("bekliyor")), 1);
    EXPECT_FALSE(donusum->bitti);
    EXPECT_FALSE(o.vt->paylasimli());
    EXPECT_EQ(o.say(QStringLiteral("SELECT count(*) FROM main.urun")), kUrun);
    ASSERT_TRUE(satis->bekle());
    ASSERT_TRUE(satis->deger) << "satış hata verdi";
    EXPECT_TRUE(satis->deger->ok);
    ASSERT_TRUE(donusum->bekle());
    EXPECT_FALSE(donusum->hata);
    EXPECT_TRUE(o.vt->paylasimli());
    EXPECT_EQ(o.say(QStringLiteral("SELECT count(*) FROM g.urun")), kUrun);
    EXPECT_EQ(tasinanTablolar(o.vt->db()), QStringList());
}
