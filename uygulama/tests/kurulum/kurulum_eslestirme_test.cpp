// Kurulum kökünün cihazı değiştiren işleri: eşleme ve sonrası, yeniden eşleme, cihazı çıkarma,
// paylaşımlı cihaza geçiş ve hizmetin cihazı iptal etmesinden sonraki temizlik.
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "kurulum_destegi.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// Sends the one-time code that the KurulumOrtami constructor registers. A test that calls this a
// second time must register a code again with eslemeKoduEkle first, or the service has none left
// to accept.
EslesmeSonucu esle(KurulumOrtami& o) {
    return bekle(
        o.kurulum->eslestir(o.servis.adres(), QStringLiteral("Kasa 1"), kEslemeKodu, std::nullopt));
}

// Hesabın anahtar deposundaki adlar (önek atılmış).
QStringList hesapAnahtarlari(KurulumOrtami& o) {
    QStringList l;
    for (const QString& a : o.platform->veri.keys()) {
        // The test for "h1:" matches the prefix that KurulumOrtami gives to altDepo, and mid(3)
        // cuts exactly those three characters: "h1:vt_anahtari" becomes "vt_anahtari". Callers
        // therefore compare names without the prefix.
        if (a.startsWith(QStringLiteral("h1:"))) l << a.mid(3);
    }
    return l;
}

}  // namespace

// Walks the whole path from an unpaired account to an open company: ac() opens the new-device
// database, esle() stores the record, and the root moves on to the first listed company. With 7
// and 8 listed, 7 becomes active, while 9 stays outside the record and shows up as addable.
TEST(KurulumEslestirme, EslemeYeniVeritabanindanSirkete) {
    KurulumOrtami o;
    o.firmalar.setFirmalar({firma(7), firma(8)});
    o.firmalar.setEklenebilir({firma(9)});
    o.ac();
    // yol() computes the path from the id alone, so it can be kept now and checked again after
    // pairing, when the file must be gone.
    const QString yeni = o.yol(std::nullopt);
    ASSERT_TRUE(o.var(yeni));
    EXPECT_EQ(o.kurulum->cihazEslestirme().durum(), CihazEslestirme::Durum::eslenmemis);

    const EslesmeSonucu s = esle(o);
    EXPECT_EQ(o.kurulum->cihazEslestirme().durum(), CihazEslestirme::Durum::tekKullanicili);
    EXPECT_EQ(o.kurulum->cihazEslestirme().islem(), CihazEslestirme::Islem::yok);
    EXPECT_EQ(s.kisaKod, QStringLiteral("K9"));
    EXPECT_EQ(s.aboneAdresi, o.servis.adres());
    const SiraliJson kayit = o.kayit();
    EXPECT_EQ(kayit["device_uuid"], utf8(s.cihazKimligi));
    EXPECT_EQ(kayit["short_code"], "K9");
    EXPECT_EQ(kayit["tenant_uuid"], "kiraci-0001");
    EXPECT_EQ(kayit["abone_adresi"], utf8(o.servis.adres()));
    EXPECT_EQ(kayit["etkin_firma"], 7);
    EXPECT_EQ(idler(KesintiKurulumu::firmaListesi(kayit)), (QList<qint64>{7, 8}));
    EXPECT_FALSE(kayit.contains("paylasimli"));
    EXPECT_EQ(idler(o.kurulum->eklenebilirFirmalar()), (QList<qint64>{9}));

    // Şirket veritabanı açık, eşleme bilgisi ona kayıttan geçti; yeni cihaz dosyası gitti.
    EXPECT_EQ(o.kurulum->firmaVeritabani()->yol(), o.yol(7));
    // Company 7 is open at this point, so meta() reads through the root's own connection instead
    // of opening a second one on the same file.
    EXPECT_EQ(o.meta(7, QStringLiteral("device_uuid")), s.cihazKimligi);
    EXPECT_EQ(o.meta(7, QStringLiteral("company_id")), QStringLiteral("7"));
    // The empty suffix checks the database file itself, the others the files SQLite can leave
    // beside it. With one of those left behind, a later new-device database of the same name would
    // start next to stale journal data.
    for (const char* ek : {"", "-wal", "-shm", "-journal"}) {
        EXPECT_FALSE(o.var(yeni + QLatin1String(ek))) << ek;
    }
    ASSERT_TRUE(o.kurulum->kesintiServisi());
    EXPECT_EQ(o.kurulum->kesintiServisi()->yazmaEngeli(), std::nullopt);
    EXPECT_GE(o.bildirim, 1);
    // Cihaz yanıtı eşlemenin yeni belirteciyle istendi.
    const auto cihazim = o.servis.istekler(kCihazim);
    // The list must not be empty before element 0 is read. The first request is the telling one:
    // had the root asked before it took over the new token, that request would stand at the front.
    ASSERT_FALSE(cihazim.isEmpty());
    EXPECT_EQ(cihazim[0].belirtec(), o.temel.eslenenler().last().belirtec);
}

// Pairing and listing companies are separate steps. The three cases fail the second step in
// different ways and must end alike: the device is paired and has its services, the record holds
// an empty list and a null active company, and the new-device database stays open.
TEST(KurulumEslestirme, SirketListelenmezseYeniVeritabaniAcikKalir) {
    struct Durum {
        const char* ad;
        std::optional<Yanit> cihazYaniti;
    };
    const Durum durumlar[] = {
        {"liste boş", std::nullopt},
        {"cihaz yanıtı hata",
         Yanit::hata(500, QStringLiteral("server_error"), QStringLiteral("Hata."))},
        {"bağlantı kopuk", Yanit::baglantiKapat()},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        KurulumOrtami o;
        o.ac();
        // Set before esle(), because pairing itself goes on to request the device reply. An empty
        // optional leaves the service's default behaviour in place, which here means an empty
        // company list.
        if (d.cihazYaniti) o.servis.herZaman(kCihazim, *d.cihazYaniti);
        esle(o);
        EXPECT_EQ(o.kurulum->firmaVeritabani()->yol(), o.yol(std::nullopt));
        EXPECT_FALSE(o.kurulum->etkinFirmaId());
        const SiraliJson kayit = o.kayit();
        EXPECT_EQ(kayit["firmalar"], SiraliJson::array());
        EXPECT_TRUE(kayit["etkin_firma"].is_null());
        EXPECT_TRUE(o.kurulum->kesintiServisi());
        // The KurulumOrtami destructor closes the root before it clears behaviours. Clearing them
        // here lets that shutdown run against normal replies instead of the forced error.
        o.servis.davranislariTemizle();
    }
}

// The code "000000" was never registered, so the service answers pairing_invalid. After that
// nothing may have moved: the record is still an empty object, no services exist, the device was
// not queried and no listener was told.
TEST(KurulumEslestirme, EslemeHatasiHicbirSeyiDegistirmez) {
    KurulumOrtami o;
    o.ac();
    const auto h = hataYakala<ApiHatasi>(o.kurulum->eslestir(
        o.servis.adres(), QStringLiteral("Kasa"), QStringLiteral("000000"), std::nullopt));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->kod(), QStringLiteral("pairing_invalid"));
    EXPECT_EQ(o.kayit(), SiraliJson::object());
    EXPECT_FALSE(o.kurulum->kesintiServisi());
    EXPECT_EQ(o.servis.istekSayisi(kCihazim), 0);
    // ac() adds the listener after the root has opened, so the count starts at zero and covers
    // just the failed attempt.
    EXPECT_EQ(o.bildirim, 0);
}

// Takes one device from single-user to shared and back. The three companies cover the conversion
// cases: 7 is open, 8 has a closed file that is already in shared form, and 9 has no file. User 5
// belongs to company 7 with profile "ab", which decides the profile path expected below.
TEST(KurulumEslestirme, PaylasimliyaGecisVeYenidenEsleme) {
    KurulumOrtami o;
    o.firmalar.setFirmalar({firma(7), firma(8), firma(9)});
    o.kullanicilar.setHesapKullanicisi(
        {5, QStringLiteral("Ayşe"), QStringLiteral("yonetici"), {{7, QStringLiteral("ab")}}});
    o.ac();
    esle(o);
    // Şirket 8'in dosyası var (paylaşımlı biçimde bırakılmış), 9'unki yok.
    o.vtIle(8, [](Veritabani& vt) {
        // Company 7 is the open one, so vtIle opens 8 on a separate connection and closes it
        // again. The switch later finds this file already converted and has to accept it.
        vt.paylasimliyaDonustur();
        return 0;
    });
    o.islerBitsin();
    // Created before the switch and still questioned after the services have been rebuilt, so it
    // has to follow the root's current services and not the ones that existed when it was
    // constructed.
    KurulumYazmaEngeli engel(o.kurulum);
    const auto oturum = o.kurulum->oturumYoneticisi();
    const int once = o.bildirim;

    bekle(oturum->paylasimliYap(kPin));
    EXPECT_EQ(o.kurulum->cihazEslestirme().durum(), CihazEslestirme::Durum::paylasimli);
    // Paylaşımlı cihazda anlık görüntü kullanıcının belirteciyle istenir.
    o.esitleme.setKullaniciGerekli(true);
    EXPECT_TRUE(o.kurulum->paylasimli());
    EXPECT_EQ(o.kayit()["paylasimli"], true);
    EXPECT_GT(o.bildirim, once);
    EXPECT_TRUE(o.kurulum->firmaVeritabani()->paylasimli());
    const QString profil = KesintiKurulumu::profilYolu(o.klasor, 7, QStringLiteral("ab"));
    EXPECT_EQ(o.kurulum->firmaVeritabani()->profilYolu(), profil);
    EXPECT_TRUE(o.var(profil));
    EXPECT_EQ(o.vtIle(8, [](Veritabani& vt) { return vt.paylasimli(); }), true);
    // A company without a file is skipped by the conversion; no empty database may appear for it.
    EXPECT_FALSE(o.var(o.yol(9)));
    // Hizmetler kullanıcının belirteciyle yeniden kuruldu.
    EXPECT_EQ(engel.yazmaEngeli(), std::nullopt);
    // Drops the requests made so far. Otherwise goruntu[0] below could be a snapshot fetched with
    // the device token before the switch, and the token comparison would test the wrong request.
    o.servis.kayitlariTemizle();
    bekle(o.kurulum->firmaVerisiniIndir());
    const auto goruntu = o.servis.istekler(QStringLiteral("/api/v1/snapshot"));
    ASSERT_FALSE(goruntu.isEmpty());
    EXPECT_EQ(goruntu[0].belirtec(), o.kullanicilar.kullanici(5)->belirtec);

    // Çıkış yapılınca kaydet düğmeleri kullanıcı girişi ister.
    int degisim = 0;
    QObject::connect(&engel, &YazmaEngeliKaynagi::degisti, [&] { ++degisim; });
    bekle(oturum->cik());
    EXPECT_GE(degisim, 1);
    EXPECT_EQ(engel.yazmaEngeli(), QStringLiteral("Kayıt için kullanıcı girişi gerekli."));

    // Yeniden eşleme paylaşımlı cihazı tek kullanıcılıya döndürür: kasalar, profil anahtarları
    // ve profil dosyaları gider.
    // Eşleme kodu bir kez geçer: yeniden eşleme için web panelinden yeni kod alınır.
    bekle(oturum->gir(5, kPin));
    o.temel.eslemeKoduEkle(kEslemeKodu, QStringLiteral("K9"));
    esle(o);
    EXPECT_EQ(o.kurulum->cihazEslestirme().durum(), CihazEslestirme::Durum::tekKullanicili);
    EXPECT_FALSE(o.kurulum->paylasimli());
    EXPECT_FALSE(o.kayit().contains("paylasimli"));
    EXPECT_FALSE(oturum->acikKasa());
    EXPECT_TRUE(bekle(oturum->kullanicilar()).isEmpty());
    EXPECT_FALSE(o.kurulum->firmaVeritabani()->paylasimli());
    EXPECT_FALSE(o.var(profil));
    // hesapAnahtarlari removes the account prefix, so the names begin directly with their kind.
    // Neither profile keys nor user entries may outlive the return to single-user form.
    for (const QString& a : hesapAnahtarlari(o)) {
        EXPECT_FALSE(a.startsWith(QStringLiteral("profil_anahtari:"))) << a.toStdString();
        EXPECT_FALSE(a.startsWith(QStringLiteral("kullanici:"))) << a.toStdString();
    }
    // Öbür şirket sonraki açılışında tek kullanıcılıya döner.
    bekle(o.kurulum->firmaDegistir(8));
    EXPECT_FALSE(o.kurulum->firmaVeritabani()->paylasimli());
}

// Dönüşüm başarısız olursa (ana şemadaki son görüntü tablosu profildekine uymuyor: öncekiler
// işlemde profile kopyalanıp silinmişti) o şirketin veritabanı dönüşümden önceki gibi kalır: tek
// kullanıcılı biçim, veri ve meta ana şemada okunur, profil bağlı değildir. Cihaz kaydı paylaşımlı
// olmaz, kasa kapanır, hizmetler yeniden kurulur, değişim tutulmaz.
TEST(KurulumEslestirme, BasarisizDonusumOncekiDurumuBirakir) {
    struct Durum {
        const char* ad;
        qint64 bozuk;  // dönüşümü başarısız olan şirket
    };
    // The failure is placed once in the open company and once in the other one, since the
    // conversion reaches them by different routes: 7 through the root's live connection, 8 through
    // a file that is not open.
    for (const Durum& d : {Durum{"açık şirket", 7}, Durum{"öbür şirket", 8}}) {
        SCOPED_TRACE(d.ad);
        KurulumOrtami o;
        o.firmalar.setFirmalar({firma(7), firma(8)});
        o.kullanicilar.setHesapKullanicisi(
            {5,
             QStringLiteral("Ayşe"),
             QStringLiteral("yonetici"),
             {{7, QStringLiteral("ab")}, {8, QStringLiteral("ab")}}});
        o.ac();
        esle(o);
        o.islerBitsin();
        const auto doldur = [&](Veritabani& vt) {
            vt.db().islem([&] {
                vt.db().calistir(QStringLiteral("INSERT INTO cari(id, ad) VALUES (1, 'Ali')"));
                vt.urunYaz(5, QStringLiteral("Çay"), QStringLiteral("869"), QStringLiteral("adet"),
                           QStringLiteral("0.20"), QStringLiteral("3"), QStringLiteral("{}"));
                vt.metaYaz(QStringLiteral("company"), QStringLiteral(R"({"edition":"ticari"})"));
            });
            // Both databases get the same rows, but just the one named by d.bozuk gets the extra
            // column. Its butce_limit then has one column more than the profile's table, so
            // copying breaks there, after cari and urun have already been moved inside the
            // transaction.
            if (vt.yol() == o.yol(d.bozuk)) {
                vt.db().calistir(QStringLiteral("ALTER TABLE main.butce_limit ADD COLUMN fazla"));
            }
            return 0;
        };
        o.vtIle(7, doldur);
        o.vtIle(8, doldur);
        // Holds the open database object so that the comparison after the failure can demand the
        // very same object, not merely one opened again on the same path.
        const auto vt = o.kurulum->firmaVeritabani();
        const auto oturum = o.kurulum->oturumYoneticisi();

        EXPECT_TRUE(hataYakala<SqliteHatasi>(oturum->paylasimliYap(kPin)));
        EXPECT_FALSE(o.kurulum->paylasimli());
        EXPECT_FALSE(o.kayit().contains("paylasimli"));
        EXPECT_FALSE(oturum->acikKasa());
        EXPECT_EQ(o.kurulum->firmaVeritabani(), vt);
        EXPECT_TRUE(o.kurulum->kesintiServisi());
        EXPECT_FALSE(o.kurulum->surenDegisim());
        EXPECT_EQ(o.kurulum->cihazEslestirme().islem(), CihazEslestirme::Islem::yok);
        o.vtIle(d.bozuk, [&](Veritabani& b) {
            EXPECT_FALSE(b.paylasimli());
            EXPECT_FALSE(b.profilYolu());
            EXPECT_EQ(
                sayi(b.db(),
                     QStringLiteral("SELECT count(*) FROM pragma_database_list WHERE name = 'g'")),
                0);
            // One row back in main.cari shows that the rollback undid the delete as well as the
            // copy. A count of 0 would mean the customer was lost halfway.
            EXPECT_EQ(sayi(b.db(), QStringLiteral("SELECT count(*) FROM main.cari")), 1);
            EXPECT_EQ(sayi(b.db(), QStringLiteral("SELECT count(*) FROM main.urun")), 1);
            EXPECT_EQ(b.meta(QStringLiteral("company")), R"({"edition":"ticari"})");
            return 0;
        });
        // The read side works on the open company, which is 7, so the search is checked in the
        // case where that database was the one that failed.
        if (d.bozuk == 7) {
            const auto urunler = o.kurulum->okuma()->urunAra(QStringLiteral("çay"), 8);
            ASSERT_EQ(urunler.size(), 1);
            EXPECT_EQ(urunler[0].id, 5);
        }
    }
}

// Profil yalnız saklanan anahtarla açılmadığında (yanlış anahtar, veritabanı olmayan dosya)
// yenisiyle değiştirilir; meşgul dosya gibi başka bir hatada olduğu gibi kalır ve hata yükselir.
TEST(KurulumEslestirme, ProfilYalnizOkunamazsaYenilenir) {
    KurulumOrtami o;
    o.firmalar.setFirmalar({firma(7)});
    o.kullanicilar.setHesapKullanicisi(
        {5, QStringLiteral("Ayşe"), QStringLiteral("yonetici"), {{7, QStringLiteral("ab")}}});
    o.ac();
    esle(o);
    o.islerBitsin();
    const auto oturum = o.kurulum->oturumYoneticisi();
    bekle(oturum->paylasimliYap(kPin));
    const QString profil = KesintiKurulumu::profilYolu(o.klasor, 7, QStringLiteral("ab"));
    // Taken while the safe is open, because the key is unlocked through acikKasa() and signing out
    // closes the safe. The raw connections below need this key to open the profile file.
    const QString anahtar =
        *bekle(oturum->kasalar()->profilAnahtariAc(oturum->acikKasa(), 7, QStringLiteral("ab")));
    // Serves as a marker. If "{}" can still be read later, the profile file was kept; if the value
    // is missing, the file was replaced by a new one.
    o.kurulum->firmaVeritabani()->metaYaz(QStringLiteral("company"), QStringLiteral("{}"));
    bekle(oturum->cik());

    // Başka bir bağlantı profili kilitli tutarken giriş: dosya silinmez, hata çağırana gider.
    {
        auto kilit = hamAc(profil, anahtar);
        // In exclusive locking mode SQLite keeps the lock even after the transaction ends, until
        // the connection closes. The connection therefore lives in its own block, so that the
        // profile can be opened again below it.
        kilit->calistir(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        kilit->calistir(QStringLiteral("BEGIN EXCLUSIVE"));
        kilit->calistir(
            QStringLiteral("INSERT INTO goruntu_meta(anahtar, deger) VALUES ('k', 'v')"));
        // A short busy wait makes the login fail soon instead of waiting on a lock that this same
        // test holds.
        o.kurulum->firmaVeritabani()->db().setMesgulBeklemesi(10);
        const auto h = hataYakala<SqliteHatasi>(oturum->gir(5, kPin));
        ASSERT_TRUE(h);
        // This flag separates the two outcomes: a file that is not a readable database may be
        // replaced, while a busy one still holds good data and must stay.
        EXPECT_FALSE(h->veritabaniDegil());
        kilit->calistir(QStringLiteral("ROLLBACK"));
    }
    bekle(oturum->cik());
    EXPECT_EQ(hamAc(profil, anahtar)
                  ->ilkSatir(QStringLiteral("SELECT deger FROM goruntu_meta WHERE anahtar = ?"),
                             {QStringLiteral("company")})
                  ->metin(u"deger"),
              QStringLiteral("{}"));

    // Veritabanı olmayan dosya yenisiyle değiştirilir.
    {
        QFile f(profil);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Truncating and writing 4096 bytes of 'x' leaves content that the stored key cannot
        // decrypt, so the next login has to create a fresh profile at the same path.
        f.write(QByteArray(4096, 'x'));
    }
    ASSERT_TRUE(bekle(oturum->gir(5, kPin)).kasa);
    EXPECT_EQ(o.kurulum->firmaVeritabani()->profilYolu(), profil);
    EXPECT_EQ(o.kurulum->firmaVeritabani()->meta(QStringLiteral("company")), std::nullopt);
}

// Removal deletes local data, so it must refuse while something is unsent in a company that is
// open, in one that is not, or in the new-device database. The refusal has to come before any
// change: files, record and open database stay as they were.
TEST(KurulumEslestirme, GonderilmemisKayitVarkenCikarmaReddedilir) {
    struct Durum {
        const char* ad;
        std::function<void(KurulumOrtami&)> bekleyen;
    };
    const Durum durumlar[] = {
        {"açık olmayan şirkette bekleyen ek", [](KurulumOrtami& o) { o.ekEkle(8); }},
        {"açık şirkette bekleyen olay", [](KurulumOrtami& o) { o.olayEkle(7, 1); }},
        {"yeni cihaz veritabanında bekleyen olay",
         [](KurulumOrtami& o) { o.olayEkle(std::nullopt, 1); }},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        KurulumOrtami o;
        o.eslenmisKayit({7, 8}, 7);
        // Batches and attachments are cut off before ac() starts the services. Otherwise the
        // background sender could deliver the pending item and removal would be allowed.
        o.servis.herZaman(kPaket, Yanit::baglantiKapat());
        o.servis.herZaman(QStringLiteral("/api/v1/attachments"), Yanit::baglantiKapat());
        o.ac();
        d.bekleyen(o);
        // Taken after d.bekleyen, because adding an item to a company that is not open can create
        // its database file, which would otherwise show up as a difference.
        const QStringList once = o.dosyalar();
        EXPECT_EQ(hataMesaji<DurumHatasi>([&] { bekle(o.kurulum->cihaziCikar()); }),
                  QStringLiteral("Gönderilmemiş kayıtlar var."));
        EXPECT_EQ(o.dosyalar(), once);
        EXPECT_TRUE(o.kayit().contains("device_uuid"));
        EXPECT_TRUE(o.kurulum->firmaVeritabani()->acik());
        o.servis.davranislariTemizle();
    }
}

TEST(KurulumEslestirme, CihaziCikarmaHerSeyiSiler) {
    KurulumOrtami o;
    o.firmalar.setFirmalar({firma(7), firma(8)});
    o.ac();
    esle(o);
    // Switching to 8 and back creates a file for 8 and leaves 7 active, so removal has both an
    // open and a closed company to delete.
    bekle(o.kurulum->firmaDegistir(8));
    bekle(o.kurulum->firmaDegistir(7));
    // Listeden düşmüş bir şirketin dosyası, bir profil dosyası ve bir ek dosyası.
    o.vtIle(3, [](Veritabani&) { return 0; });
    QFile(QDir(o.klasor).filePath(QStringLiteral("lorbek-7-p0a.db"))).open(QIODevice::WriteOnly);
    const QString ek =
        bekle(o.kurulum->ekDeposu()->kaydet(QByteArray("fis"), QStringLiteral("jpg")));
    o.vtIle(7, [&](Veritabani& vt) {
        // Marks the attachment as uploaded. With yuklendi still NULL it would count as unsent and
        // cihaziCikar() would refuse.
        vt.db().calistir(QStringLiteral("UPDATE ek SET yuklendi = 'x' WHERE client_uuid = ?"),
                         {ek});
        return 0;
    });
    ASSERT_TRUE(QDir(o.klasor).exists(QStringLiteral("ekler")));
    const QString eskiAnahtar = o.anahtar();
    bool kancaCalisti = false;
    std::optional<CihazEslestirme::Islem> kancadakiIslem;
    // The hook notes the operation it sees. The later check for cikariliyor proves that it runs
    // during the removal, not before it starts or after it ends.
    o.kurulum->setCikarilmaKancasi([&]() -> QCoro::Task<> {
        kancaCalisti = true;
        kancadakiIslem = o.kurulum->cihazEslestirme().islem();
        co_return;
    });
    const int once = o.bildirim;
    // Silinen ya da kapanan veritabanı, hiçbir bildirimde ve olay döngüsü turunda, süren bir
    // değişim olmadan görünmez (kabuk ve kök değişim sürerken okumaz).
    int kapaliGorunen = 0;
    const auto bak = [&] {
        if (!o.kurulum->firmaVeritabani()->acik() && !o.kurulum->surenDegisim()) ++kapaliGorunen;
    };
    o.kurulum->dinle(&o.baglam, bak);
    QTimer tur;
    // A zero interval fires on each pass of the event loop. Together with depoYavas(), which makes
    // each store operation give up one pass, this lets the check look in between the steps of the
    // removal.
    tur.setInterval(0);
    QObject::connect(&tur, &QTimer::timeout, bak);
    tur.start();
    o.depoYavas();

    bekle(o.kurulum->cihaziCikar());
    tur.stop();
    EXPECT_EQ(kapaliGorunen, 0);
    EXPECT_FALSE(o.kurulum->surenDegisim());
    EXPECT_TRUE(kancaCalisti);
    EXPECT_EQ(kancadakiIslem, CihazEslestirme::Islem::cikariliyor);
    EXPECT_EQ(o.kurulum->cihazEslestirme().islem(), CihazEslestirme::Islem::yok);
    EXPECT_EQ(o.kurulum->cihazEslestirme().durum(), CihazEslestirme::Durum::eslenmemis);
    EXPECT_GT(o.bildirim, once);
    EXPECT_EQ(o.kayit(), SiraliJson::object());
    EXPECT_TRUE(o.kurulum->firmalar().isEmpty());
    EXPECT_FALSE(o.kurulum->etkinFirmaId());
    EXPECT_FALSE(o.kurulum->kesintiServisi());
    // Yalnız yeni, boş bir yeni cihaz veritabanı kalır; anahtarı yenidir.
    QStringList dosyalar = o.dosyalar();
    // SQLite may or may not have these side files while the new database is open, so they are
    // taken out before the exact comparison.
    dosyalar.removeAll(QStringLiteral("lorbek-yeni.db-wal"));
    dosyalar.removeAll(QStringLiteral("lorbek-yeni.db-shm"));
    EXPECT_EQ(dosyalar, QStringList{QStringLiteral("lorbek-yeni.db")});
    // dosyalar() lists without QDir::Hidden, which leaves out dot names on Unix. A leftover folder
    // would escape the comparison above and needs its own check.
    EXPECT_FALSE(QFileInfo::exists(QDir(o.klasor).filePath(QStringLiteral(".cikarilan"))));
    EXPECT_EQ(o.kurulum->firmaVeritabani()->yol(), o.yol(std::nullopt));
    EXPECT_EQ(hesapAnahtarlari(o), QStringList{QStringLiteral("vt_anahtari")});
    // The old key must not carry over: the new database gets a key of its own, different from the
    // one that opened the deleted files.
    EXPECT_NE(o.anahtar(), eskiAnahtar);
    // Hizmete hiçbir şey gitmez.
    EXPECT_EQ(o.servis.istekSayisi(QStringLiteral("/api/v1/devices/me/companies")), 0);
}

// Çıkarma yarıda kalmaz: anahtar deposu temizlenirken ya da yeni cihaz veritabanı açılırken
// gelen hata önceki durumu geri getirir (veritabanı ve ek dosyaları, cihaz kaydı, anahtarlar,
// açık veritabanı, çalışan hizmetler) ve kullanıcı Türkçe bir hata okur. Hata kalkınca çıkarma
// yapılır.
TEST(KurulumEslestirme, YaridaKalanCikarmaGeriAlinir) {
    const struct {
        const char* ad;
        const char* islem;
        const char* anahtar;
    } durumlar[] = {
        // Belirteç silindikten sonra: depo yarı temizlenmiş kalır.
        {"anahtar deposu temizlenemez", "sil", "h1:cihaz"},
        // Depo temizlendi, eski veritabanları taşındı; yeni cihaz veritabanının anahtarı yok.
        {"yeni veritabanı açılamaz", "yaz", "h1:vt_anahtari"},
    };
    // The -wal and -shm files come and go with open connections, so they are left out when the
    // folder is compared before and after.
    const auto veriDosyalari = [](KurulumOrtami& o) {
        QStringList l = o.dosyalar();
        l.removeIf([](const QString& ad) { return ad.endsWith(u"-wal") || ad.endsWith(u"-shm"); });
        return l;
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        KurulumOrtami o;
        o.firmalar.setFirmalar({firma(7), firma(8)});
        o.ac();
        esle(o);
        bekle(o.kurulum->firmaDegistir(8));
        bekle(o.kurulum->firmaDegistir(7));
        const QString ek =
            bekle(o.kurulum->ekDeposu()->kaydet(QByteArray("fis"), QStringLiteral("jpg")));
        o.vtIle(7, [&](Veritabani& vt) {
            vt.db().calistir(QStringLiteral("UPDATE ek SET yuklendi = 'x' WHERE client_uuid = ?"),
                             {ek});
            return 0;
        });
        const QStringList dosyalar = veriDosyalari(o);
        ASSERT_TRUE(dosyalar.contains(QStringLiteral("ekler")));
        ASSERT_TRUE(dosyalar.contains(QStringLiteral("lorbek-8.db")));
        const QMap<QString, QString> depo = o.platform->veri;
        const SiraliJson kayit = o.kayit();
        int hata = 0;  // yalnız ilk çağrı başarısız
        o.platform->hataVer = [&](const QString& islem, const QString& anahtar) {
            // The counter moves just when operation and key both match, because && stops early.
            // The first match sees 0 and fails, the next sees 1 and passes. Restoring the same
            // entry and the second removal can therefore succeed.
            return islem == QLatin1String(d.islem) && anahtar == QLatin1String(d.anahtar) &&
                   hata++ == 0;
        };

        EXPECT_EQ(hataMesaji<DurumHatasi>([&] { bekle(o.kurulum->cihaziCikar()); }),
                  CihazEslestirme::kCikarilamadi);
        // Proves that the injected failure was really reached; without it, a removal that failed
        // for another reason would look the same.
        EXPECT_GE(hata, 1);
        EXPECT_EQ(veriDosyalari(o), dosyalar);
        // The whole store must match the earlier copy, the database key included, since the
        // restored files open with no other key.
        EXPECT_EQ(o.platform->veri, depo);
        EXPECT_EQ(o.kayit(), kayit);
        EXPECT_EQ(idler(o.kurulum->firmalar()), (QList<qint64>{7, 8}));
        EXPECT_EQ(o.kurulum->etkinFirmaId(), 7);
        EXPECT_FALSE(o.kurulum->surenDegisim());
        EXPECT_EQ(o.kurulum->cihazEslestirme().islem(), CihazEslestirme::Islem::yok);
        EXPECT_EQ(o.kurulum->cihazEslestirme().durum(), CihazEslestirme::Durum::tekKullanicili);
        // Program çalışır: açık veritabanı okunur, hizmetler yazar, ek açılır.
        ASSERT_TRUE(o.kurulum->firmaVeritabani()->acik());
        EXPECT_EQ(o.kurulum->firmaVeritabani()->yol(), o.yol(7));
        EXPECT_NO_THROW(o.kurulum->okuma()->hesaplar());
        EXPECT_FALSE(QFileInfo::exists(QDir(o.klasor).filePath(QStringLiteral(".cikarilan"))));
        ASSERT_TRUE(o.kurulum->kesintiServisi());
        EXPECT_EQ(o.kurulum->kesintiServisi()->yazmaEngeli(), std::nullopt);
        EXPECT_EQ(bekle(o.kurulum->ekDeposu()->oku(ek)), QByteArray("fis"));

        // The injected error is used up, so the same root can now finish the removal, which shows
        // that the undo left nothing that blocks a second try.
        bekle(o.kurulum->cihaziCikar());
        EXPECT_EQ(o.kurulum->cihazEslestirme().durum(), CihazEslestirme::Durum::eslenmemis);
        EXPECT_EQ(veriDosyalari(o), QStringList{QStringLiteral("lorbek-yeni.db")});
        EXPECT_FALSE(QFileInfo::exists(QDir(o.klasor).filePath(QStringLiteral(".cikarilan"))));
    }
}

// In contrast to a plain pairing, where the new-device file disappears, two unsent events keep it
// on disk after company 7 has opened. It goes on counting in bekleyenToplam(), is sent along with
// the companies, and no longer blocks removal once it is empty.
TEST(KurulumEslestirme, YeniCihazVeritabanindakiKayitSilinmez_OburleriyleGider) {
    KurulumOrtami o;
    o.firmalar.setFirmalar({firma(7), firma(8)});
    o.ac();
    const QStringList bekleyen = o.olayEkle(std::nullopt, 2);
    esle(o);
    EXPECT_EQ(o.kurulum->firmaVeritabani()->yol(), o.yol(7));
    EXPECT_TRUE(o.var(o.yol(std::nullopt)));
    EXPECT_EQ(bekle(o.kurulum->bekleyenToplam()), 2);

    bekle(o.kurulum->tumFirmalariBosalt());
    for (const QString& u : bekleyen) EXPECT_TRUE(o.esitleme.olay(u));
    const auto paket = o.servis.istekler(kPaket).last();
    // These events were recorded before any company existed, so their batch must carry no company
    // id.
    EXPECT_FALSE(paket.json->contains("company_id"));
    EXPECT_EQ(bekle(o.kurulum->bekleyenToplam()), 0);
    bekle(o.kurulum->cihaziCikar());
}

TEST(KurulumEslestirme, IptalEdilenCihazinDosyalariSilinir) {
    KurulumOrtami o;
    o.eslenmisKayit({7, 8}, 7);
    // Opening and closing company 8 before ac() is enough to create its file. The cleanup then has
    // a database to delete that the root never had open.
    o.vtIle(8, [](Veritabani&) { return 0; });
    o.ac();
    o.islerBitsin();
    // Yüklenmiş bir ekin dosyası: iptal edilen cihazda o da silinir.
    const QString ek =
        bekle(o.kurulum->ekDeposu()->kaydet(QByteArray("fis"), QStringLiteral("jpg")));
    o.vtIle(7, [&](Veritabani& vt) {
        vt.db().calistir(QStringLiteral("UPDATE ek SET yuklendi = 'x' WHERE client_uuid = ?"),
                         {ek});
        return 0;
    });
    ASSERT_TRUE(QDir(o.klasor).exists(QStringLiteral("ekler")));
    // The single request is the list refresh at opening, which ac() waits for. It is the baseline
    // for the check at the end.
    ASSERT_EQ(o.servis.istekSayisi(kCihazim), 1);
    o.esitleme.cihaziIptalEt(kKurulumBelirteci);
    // Anlık görüntünün 401'i: hiçbir yerde bekleyen yok, hesap silinir.
    bekle(o.kurulum->kesintiServisi()->anlikGoruntuTurunu());
    // The cleanup goes on in the background after the snapshot round returns, so the files may be
    // checked only once the task groups are quiet.
    o.islerBitsin();
    ASSERT_TRUE(o.kurulum->gonderici()->silindi());
    EXPECT_EQ(o.kurulum->cihazEslestirme().durum(), CihazEslestirme::Durum::silindi);
    EXPECT_FALSE(o.var(o.yol(7)));
    EXPECT_FALSE(o.var(o.yol(8)));
    EXPECT_FALSE(QDir(o.klasor).exists(QStringLiteral("ekler")));
    EXPECT_FALSE(hesapAnahtarlari(o).contains(QStringLiteral("belirtec")));
    EXPECT_FALSE(o.kurulum->firmaVeritabani()->acik());
    // Şirket turu durdu.
    o.zaman->ilerlet(600s);
    // 600 seconds would cover two 300-second company rounds. The count staying at 1 shows that
    // neither was sent.
    EXPECT_EQ(o.servis.istekSayisi(kCihazim), 1);
}

// One unsent event in a company that is not open holds back the whole deletion. The device is
// marked as revoked but not as deleted, and even company 7, which has nothing waiting, keeps its
// file.
TEST(KurulumEslestirme, IptalEdilenCihazdaOburSirketBekliyorsaSilinmez) {
    KurulumOrtami o;
    o.eslenmisKayit({7, 8}, 7);
    o.olayEkle(8, 1);
    o.ac();
    o.islerBitsin();
    o.esitleme.cihaziIptalEt(kKurulumBelirteci);
    bekle(o.kurulum->kesintiServisi()->anlikGoruntuTurunu());
    o.islerBitsin();
    EXPECT_FALSE(o.kurulum->gonderici()->silindi());
    EXPECT_TRUE(o.kurulum->gonderici()->iptalEdildi());
    EXPECT_TRUE(o.var(o.yol(7)));
    // Company 8 is read over its own connection: the event is still in the queue as waiting, so it
    // was neither lost nor marked as sent.
    EXPECT_EQ(o.bekleyenOlay(8), 1);
}
