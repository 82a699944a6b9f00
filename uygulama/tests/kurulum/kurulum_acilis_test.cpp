// Kurulum kökü: hesabın açılışı, cihaz kaydının veritabanına uygulanması, yazıcı ayarı, API kökü,
// bekleyen sayıları, profil dosyaları, 300 sn'lik şirket turu, kapanış ve dar arayüzlerin
// bağlanması (meta erişimi, yazma engeli).
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "ekranlar/ortak/liste_gorunumu.h"
#include "ekranlar/tercihler.h"
#include "kurulum_destegi.h"
#include "ses/ses_ortami.h"
#include "yazdirma/yazici_ayari.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

TEST(KurulumAcilis, BosKayitYeniCihazVeritabaniniAcar_HizmetKurmaz) {
    KurulumOrtami o;
    o.ac();
    EXPECT_EQ(o.kurulum->firmaVeritabani()->yol(), o.yol(std::nullopt));
    EXPECT_FALSE(o.kurulum->etkinFirmaId());
    EXPECT_FALSE(o.kurulum->apiIstemcisi());
    EXPECT_FALSE(o.kurulum->kesintiServisi());
    EXPECT_FALSE(o.kurulum->izleyici());
    EXPECT_TRUE(o.kurulum->firmalar().isEmpty());
    EXPECT_EQ(o.kurulum->surum(), QStringLiteral("1.1.10"));
    EXPECT_TRUE(o.kurulum->okuma());
    o.zaman->ilerlet(600s);
    EXPECT_EQ(o.servis.istekler().size(), 0);
    EXPECT_EQ(o.bildirim, 0);
}

TEST(KurulumAcilis, CihazKaydiVeritabaninaUygulanir) {
    KurulumOrtami o;
    // Listede olmayan etkin şirketin veritabanı da açılır (yoksa oluşturulur). Kayıttaki boş
    // metin yazılmaz; company_id yalnız yoksa yazılır.
    o.eslenmisKayit({3}, 9, {{"tenant_uuid", ""}});
    {
        auto vt = vtAc(o.yol(9), o.anahtar());
        vt->metaYaz(QStringLiteral("tenant_uuid"), QStringLiteral("eski-kiraci"));
        vt->metaYaz(QStringLiteral("company_id"), QStringLiteral("99"));
        vt->kapat();
    }
    o.ac();
    EXPECT_EQ(o.kurulum->firmaVeritabani()->yol(), o.yol(9));
    EXPECT_EQ(o.kurulum->etkinFirmaId(), 9);
    EXPECT_EQ(o.meta(9, QStringLiteral("device_uuid")), kKurulumCihazi);
    EXPECT_EQ(o.meta(9, QStringLiteral("short_code")), QStringLiteral("K9"));
    EXPECT_EQ(o.meta(9, QStringLiteral("tenant_uuid")), QStringLiteral("eski-kiraci"));
    EXPECT_EQ(o.meta(9, QStringLiteral("abone_adresi")), o.servis.adres());
    EXPECT_EQ(o.meta(9, QStringLiteral("company_id")), QStringLiteral("99"));
    // Abone adresi bilindiğinden hizmetler kuruldu ve şirket listesi yenilendi.
    EXPECT_TRUE(o.kurulum->kesintiServisi());
    o.islerBitsin();
    EXPECT_EQ(o.servis.istekSayisi(kCihazim), 1);
    o.kapat();

    // Aynı değerler ikinci açılışta yeniden yazılmaz; yeni bir şirketin company_id'si yazılır.
    o.eslenmisKayit({4}, 4);
    o.ac();
    EXPECT_EQ(o.meta(4, QStringLiteral("company_id")), QStringLiteral("4"));
    EXPECT_EQ(o.meta(4, QStringLiteral("tenant_uuid")), QStringLiteral("kiraci-0001"));
}

TEST(KurulumAcilis, PaylasimBicimiHerAcilistaKayitlaUyar) {
    KurulumOrtami o;
    o.eslenmisKayit({7}, 7, {{"paylasimli", true}});
    o.ac();
    EXPECT_TRUE(o.kurulum->paylasimli());
    EXPECT_TRUE(o.kurulum->firmaVeritabani()->paylasimli());
    o.kapat();
    // "paylasimli" true değilse paylaşımlı biçim tek kullanıcılıya döner.
    o.eslenmisKayit({7}, 7, {{"paylasimli", "true"}});
    o.ac();
    EXPECT_FALSE(o.kurulum->paylasimli());
    EXPECT_FALSE(o.kurulum->firmaVeritabani()->paylasimli());
}

TEST(KurulumAcilis, YaziciAyariCihazKaydindaAsilKopya) {
    KurulumOrtami o;
    const YaziciAyari ag(YaziciTuru::ag, QStringLiteral("10.0.0.5:9100"), KodSayfasi::cp857,
                         FisBoyutu::rulo80, true);
    const YaziciAyari sistem(YaziciTuru::sistem, {}, KodSayfasi::sadelestir, FisBoyutu::a4, false);
    // Kayıtta ayar yok: yazici_turu olan ilk veritabanından alınır.
    o.eslenmisKayit({7, 8}, 7);
    for (qint64 id : {7, 8}) {
        auto vt = vtAc(o.yol(id), o.anahtar());
        (id == 7 ? ag : sistem).yaz(*vt);
        vt->kapat();
    }
    o.ac();
    EXPECT_EQ(jsonMetni(o.kayit()["yazici"]), jsonMetni(ag.json()));
    // Şirket 8 açılınca kayıttaki ayar onun farklı ayarının üstüne yazılır.
    bekle(o.kurulum->firmaDegistir(8));
    EXPECT_EQ(YaziciAyari::oku(*o.kurulum->firmaVeritabani()), ag);

    // Ayar ekrandan yazılınca hem açık veritabanına hem kayda gider; öbür şirket sonra alır.
    bekle(o.kurulum->yaziciAyariniYaz(sistem));
    EXPECT_EQ(YaziciAyari::oku(*o.kurulum->firmaVeritabani()), sistem);
    EXPECT_EQ(jsonMetni(o.kayit()["yazici"]), jsonMetni(sistem.json()));
    EXPECT_EQ(o.vtIle(7, [](Veritabani& vt) { return YaziciAyari::oku(vt); }), ag);
    bekle(o.kurulum->firmaDegistir(7));
    EXPECT_EQ(YaziciAyari::oku(*o.kurulum->firmaVeritabani()), sistem);
    // Yazdırma hizmeti her çağrıda o an açık şirketin ayarını okur.
    EXPECT_EQ(o.kurulum->yazdirma().ayar(), sistem);
    EXPECT_TRUE(o.kurulum->yazdirma().yaziciVar());
}

TEST(KurulumAcilis, ApiKokuAboneAdresindenYolsuz) {
    KurulumOrtami o;
    o.eslenmisKayit({7}, 7, {{"abone_adresi", utf8(o.servis.adres() + "/panel/giris//")}});
    o.ac();
    EXPECT_EQ(o.kurulum->apiIstemcisi()->taban().toString(), o.servis.adres() + "/api/v1");
    o.islerBitsin();
    EXPECT_EQ(o.servis.istekSayisi(kCihazim), 1);
}

TEST(KurulumAcilis, BekleyenToplamTumVeritabanlarini_EkleriyleSayar) {
    KurulumOrtami o;
    o.eslenmisKayit({7, 8, 9}, 7);  // 9'un dosyası yok
    o.olayEkle(7, 2);
    o.olayEkle(8, 1);
    o.ekEkle(8);
    // Eşlemeden önce yazılmış, gönderilmemiş yeni cihaz kaydı da sayılır.
    o.olayEkle(std::nullopt, 1);
    // Şirket 8 kayda uymuyor: paylaşımlı biçimde, kimliği yazılmamış, yazıcı ayarı kendisinde.
    o.vtIle(8, [](Veritabani& vt) {
        vt.metaYaz(QStringLiteral("yazici_turu"), QStringLiteral("ag"));
        vt.paylasimliyaDonustur();
        return 0;
    });
    o.servis.herZaman(kPaket, Yanit::baglantiKapat());
    o.ac();
    o.islerBitsin();
    o.platform->islemler.clear();
    EXPECT_EQ(bekle(o.kurulum->bekleyenToplam()), 5);
    EXPECT_FALSE(o.var(o.yol(9)));
    // Saymak yalnız okur: öbür şirketin biçimi, metası ve cihaz kaydı olduğu gibi kalır.
    EXPECT_FALSE(o.platform->islemler.contains(QStringLiteral("yaz h1:cihaz")));
    EXPECT_FALSE(o.kayit().contains("yazici"));
    EXPECT_EQ(o.vtIle(8, [](Veritabani& vt) { return vt.paylasimli(); }), true);
    EXPECT_EQ(o.meta(8, QStringLiteral("device_uuid")), std::nullopt);
    EXPECT_EQ(o.meta(8, QStringLiteral("company_id")), std::nullopt);
}

TEST(KurulumAcilis, ProfilDosyalari) {
    KurulumOrtami o;
    o.eslenmisKayit({7}, 7);
    o.ac();
    // Tek kullanıcılı cihazda profil bağlama bir şey yapmaz, bildirmez.
    bekle(o.kurulum->profiliBagla());
    EXPECT_EQ(o.bildirim, 0);
    EXPECT_FALSE(o.kurulum->firmaVeritabani()->profilYolu());

    const QString bagli = KesintiKurulumu::profilYolu(o.klasor, 7, QStringLiteral("ab"));
    o.kurulum->firmaVeritabani()->profilBagla(bagli, o.anahtar(), QStringLiteral("ab"));
    for (const char* ad : {"lorbek-7-pcd.db", "lorbek-7-pcd.db-wal", "lorbek-8-p0f.db",
                           "lorbek-8-pAB.db", "lorbek-8.db-p1", "notlar.txt"}) {
        QFile f(QDir(o.klasor).filePath(QLatin1String(ad)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    o.kurulum->profilDosyalariniSil({QStringLiteral("8:0f")});
    EXPECT_TRUE(o.var(bagli));
    EXPECT_FALSE(o.var(QDir(o.klasor).filePath(QStringLiteral("lorbek-7-pcd.db"))));
    EXPECT_FALSE(o.var(QDir(o.klasor).filePath(QStringLiteral("lorbek-7-pcd.db-wal"))));
    EXPECT_TRUE(o.var(QDir(o.klasor).filePath(QStringLiteral("lorbek-8-p0f.db"))));
    // Desene uymayanlara dokunulmaz.
    for (const char* ad : {"lorbek-8-pAB.db", "lorbek-8.db-p1", "notlar.txt"}) {
        EXPECT_TRUE(o.var(QDir(o.klasor).filePath(QLatin1String(ad)))) << ad;
    }
    o.kurulum->profilDosyalariniSil({});
    EXPECT_TRUE(o.var(bagli));
    EXPECT_FALSE(o.var(QDir(o.klasor).filePath(QStringLiteral("lorbek-8-p0f.db"))));
}

TEST(KurulumAcilis, SirketTuruListeyiYenilerVeOburSirketleriBosaltir) {
    struct Durum {
        const char* ad;
        QList<qint64> firmalar;
        bool cevrimici;
        int yenileme;    // tur başına GET /devices/me
        bool oburGider;  // öbür şirketin olayı turda gönderildi
    };
    const Durum durumlar[] = {
        {"iki şirket, çevrimiçi", {7, 8}, true, 1, true},
        {"tek şirket, çevrimiçi", {7}, true, 1, false},
        {"iki şirket, kesintide", {7, 8}, false, 0, false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        KurulumOrtami o;
        o.eslenmisKayit(d.firmalar, 7);
        const QStringList obur = d.firmalar.size() > 1 ? o.olayEkle(8, 1) : QStringList();
        o.ac();
        o.islerBitsin();
        ASSERT_EQ(o.servis.istekSayisi(kCihazim), 1);
        if (!d.cevrimici) o.cevrimdisiOl();
        for (int tur = 1; tur <= 2; ++tur) {
            o.zaman->ilerlet(300s);
            // Turun başlattığı yenileme ve boşaltma kökün görev grubundadır.
            o.islerBitsin();
            EXPECT_EQ(o.servis.istekSayisi(kCihazim), 1 + tur * d.yenileme);
            if (d.oburGider) {
                EXPECT_TRUE(o.esitleme.olay(obur[0]).has_value());
            }
        }
        if (!d.oburGider) {
            for (const QString& u : obur) EXPECT_FALSE(o.esitleme.olay(u)) << "gönderilmemeliydi";
        }
        if (!d.cevrimici) o.servis.davranislariTemizle();
    }
}

TEST(KurulumAcilis, KapanisSurenIsleriEnCokOnSaniyeBekler_KapaliVeritabaniTemizHataVerir) {
    KurulumOrtami o;
    o.eslenmisKayit({7, 8}, 7);
    o.olayEkle(8, 1);
    o.ac();
    o.islerBitsin();
    // Gönderimler askıda: öbür şirketin boşaltması ve açık şirketin gönderimi.
    o.servis.herZaman(kPaket, Yanit::json({}).bekletilsin());
    auto bosaltma = baslat(o.kurulum->tumFirmalariBosalt());
    o.olayEkle(7, 1);
    const auto hizmet = o.kurulum->kesintiServisi();
    const auto gonderici = o.kurulum->gonderici();
    auto esitle = baslat(hizmet->simdiEsitle());
    ASSERT_TRUE(SahteServis::bekle([&] { return o.servis.istekSayisi(kPaket) == 2; }));

    auto k = std::move(o.kurulum);
    auto kapanis = baslat(k->kapat());
    for (int i = 0; i < 9; ++i) {
        o.zaman->ilerlet(1s);
        SanalZaman::olaylariIsle();
        EXPECT_FALSE(kapanis->bitti) << i + 1 << ". saniye";
    }
    o.zaman->ilerlet(1s);
    ASSERT_TRUE(SahteServis::bekle([&] { return kapanis->bitti; }));
    EXPECT_FALSE(kapanis->hata);
    EXPECT_FALSE(k->firmaVeritabani()->acik());

    // Askıdaki gönderim sonra biter: kapalı veritabanına yazamaz, çökmez, satır bekler kalır.
    o.servis.davranislariTemizle();
    o.servis.serbestBirak();
    ASSERT_TRUE(SahteServis::bekle([&] { return esitle->bitti && !gonderici->gonderiyor(); }));
    ASSERT_TRUE(SahteServis::bekle([&] { return bosaltma->bitti; }));
    EXPECT_EQ(o.bekleyenOlay(7), 1);
    EXPECT_EQ(o.bekleyenOlay(8), 1);
}

TEST(KurulumAcilis, MetaErisimiAcikSirketinVeritabanina) {
    KurulumOrtami o;
    o.eslenmisKayit({7, 8}, 7);
    o.ac();
    const MetaOku oku = o.kurulum->metaOku();
    const MetaYaz yaz = o.kurulum->metaYaz();
    yaz(QString::fromLatin1(Tercihler::kMetaAnahtari), QStringLiteral(R"({"font_scale":130})"));
    SesKapisi::ayarYaz(yaz, true);
    ListeGorunumuDurumu liste;
    EXPECT_TRUE(liste.degistir(oku, yaz, QStringLiteral("kayitlar"), 1000));
    EXPECT_EQ(o.meta(7, QStringLiteral("ses_asistani")), QStringLiteral("1"));
    EXPECT_TRUE(SesKapisi::ayarAcik(oku));
    EXPECT_TRUE(ListeGorunumuDurumu::oku(oku, QStringLiteral("kayitlar"), 1000));
    EXPECT_EQ(Tercihler::oku(oku).yaziOlcegi, 130);

    // Aynı işlevler değişimden sonra yeni şirketin veritabanını görür.
    bekle(o.kurulum->firmaDegistir(8));
    EXPECT_FALSE(SesKapisi::ayarAcik(oku));
    EXPECT_FALSE(ListeGorunumuDurumu::oku(oku, QStringLiteral("kayitlar"), 1000));
    EXPECT_EQ(Tercihler::oku(oku).yaziOlcegi, 100);
    SesKapisi::ayarYaz(yaz, false);
    EXPECT_EQ(o.meta(8, QStringLiteral("ses_asistani")), std::nullopt);
    EXPECT_EQ(o.vtIle(7, [](Veritabani& vt) { return vt.meta(QStringLiteral("ses_asistani")); }),
              QStringLiteral("1"));

    // Kök kapanıp gidince erişim durum hatasıdır; okuyucular bunu kendi kurallarıyla karşılar.
    o.kapat();
    EXPECT_EQ(hataMesaji<DurumHatasi>([&] { oku(QStringLiteral("x")); }),
              QStringLiteral("Hesap kapandı."));
    EXPECT_FALSE(SesKapisi::ayarAcik(oku));
}

TEST(KurulumAcilis, YazmaEngeliKaynagiKurulumuIzler) {
    KurulumOrtami o;
    o.ac();
    KurulumYazmaEngeli engel(o.kurulum);
    // Eşlenmemiş hesapta yazma hizmeti yok: engel de yok.
    EXPECT_EQ(engel.yazmaEngeli(), std::nullopt);
    int degisim = 0;
    QObject::connect(&engel, &YazmaEngeliKaynagi::degisti, [&] { ++degisim; });

    o.firmalar.setFirmalar({firma(7)});
    const auto sonuc = bekle(
        o.kurulum->eslestir(o.servis.adres(), QStringLiteral("Kasa"), kEslemeKodu, std::nullopt));
    EXPECT_FALSE(sonuc.cihazKimligi.isEmpty());
    EXPECT_GE(degisim, 1);
    // Eşlenen şirkette anlık görüntü henüz yok ama cihaz eşli: engel yok.
    EXPECT_EQ(engel.yazmaEngeli(), std::nullopt);
    // Yeni yazma hizmetinin bildirimleri de gelir.
    const int once = degisim;
    o.kurulum->kesintiServisi()->bildir();
    EXPECT_EQ(degisim, once + 1);
}
