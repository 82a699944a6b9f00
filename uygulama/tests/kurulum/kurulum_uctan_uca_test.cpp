// Uçtan uca: geçici uygulama klasöründe gerçek SQLCipher dosyalarıyla, sahte hizmete gerçek HTTP
// üzerinden bir hesabın ömrü: kodla eşleme, anlık görüntü, hizmet yokken satış, bağlantı gelince
// her satışın bir kez kabulü, ikinci şirket ve şirketler arası geçiş, paylaşımlı cihaz ve cihaz
// kullanıcısı, bekleyen kayıt varken reddedilen ve gönderimden sonra yapılan çıkarma. Başarısız
// bir şirket değişimi önceki şirketi çalışır bırakır.
#include "kurulum_destegi.h"
#include "olay_denetimi.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// 1 × 10.00, KDV %20, nakit.
SatisGirdisi uctanSatis() {
    // The line total (1 × 10.00) has to equal the single payment below, so the sale is fully paid
    // with nothing left over. Change one amount and the other must follow.
    SepetSatiri s;
    s.quantity = QStringLiteral("1");
    s.unitGross = QStringLiteral("10.00");
    s.vatRate = QStringLiteral("0.20");
    SatisSatirBilgisi b;
    // Id 11 is the item that sayfa() puts into both companies' snapshots, so the same sale can be
    // recorded whichever company is active.
    b.urunId = 11;
    b.birim = QStringLiteral("adet");
    girdiler::Odeme o;
    o.tutar = QStringLiteral("10.00");
    SatisGirdisi g;
    g.satirlar = {s};
    g.satirBilgileri = {b};
    g.odemeler = {o};
    return g;
}

struct UctanUcaOrtami : KurulumOrtami {
    UctanUcaOrtami() {
        // The checker is installed in the constructor, before a test can record a sale, so it
        // applies from the first event on.
        esitleme.setOlayDenetleyici(olayDenetle);
        // Company 7 is already a member while 8 can only be added, which is why the first test
        // must call firmaEkle(8) before switching. The second test overrides this list.
        firmalar.setFirmalar({firma(7)});
        firmalar.setEklenebilir({firma(8)});
        esitleme.setSayfalar({sayfa(7)});
        goruntuDavranisi();
    }

    // İkinci şirketin görüntüsü kendi kimliğini taşır (görüntü "company_id"yi yazar).
    // Davranışlar temizlenince yeniden kurulur.
    void goruntuDavranisi() {
        // An empty optional means this handler does not answer. A request with company_id=7
        // therefore falls through to the pages set in the constructor, while company_id=8 gets a
        // single complete page built here.
        servis.davranis(QStringLiteral("/api/v1/snapshot"), [this](const Istek& i) {
            std::optional<Yanit> y;
            if (i.sorguDegeri(QStringLiteral("company_id")) != u"8") return y;
            SiraliJson s = sayfa(8);
            s["next_cursor"] = "s8";
            s["complete"] = true;
            s["server_time"] = utf8(isoMetni(servis.saat()));
            y = Yanit::json(s);
            return y;
        });
    }

    // Only the company id varies. Barcode 869, unit and price stay the same, so lookups and
    // uctanSatis() work in either company.
    static SiraliJson sayfa(qint64 firmaId) {
        return {{"data",
                 {{"company", {{"id", firmaId}, {"name", "Dükkan"}, {"edition", "ticari"}}},
                  {"items",
                   {{{"id", 11},
                     {"name", "Çay"},
                     {"barcode", "869"},
                     {"unit", "adet"},
                     {"vat_rate", 0.2},
                     {"price", "10.00"}}}}}}};
    }

    void hizmetDuzeldi() {
        // Clearing removes the simulated outage but also the handler for company 8's snapshot, so
        // that one has to be installed again straight away.
        servis.davranislariTemizle();
        goruntuDavranisi();
    }

    QString sat() {
        // Returns the client UUID under which the service will know the event. A failed save is
        // recorded with EXPECT, since ASSERT cannot be used in a function that returns a value,
        // and an empty string comes back.
        const YazmaSonucu s = bekle(kurulum->kesintiServisi()->satisKaydet(uctanSatis()));
        EXPECT_TRUE(s.ok) << s.mesaj.value_or(QString()).toStdString();
        return s.clientUuid.value_or(QString());
    }
    // Hizmet her olayı bir kez yeni olarak kabul etti.
    void birKezKabul(const QStringList& olaylar) {
        for (const QString& u : olaylar) {
            const auto o = esitleme.olay(u);
            // ASSERT leaves only this helper. The calling test is marked as failed but carries on
            // with its next step.
            ASSERT_TRUE(o) << u.toStdString();
            EXPECT_EQ(o->durum, QStringLiteral("accepted"));
            // One new decision and no repeats together prove exactly-once delivery: a resend would
            // raise tekrar even though the status stayed accepted.
            EXPECT_EQ(o->yeniKarar, 1);
            EXPECT_EQ(o->tekrar, 0);
        }
    }
    // Counts only in the active company's database, so the result changes with firmaDegistir(): 3
    // for company 7, then 1 for company 8, then 3 again.
    qint64 kabulSayisi() { return qint64(kurulum->okuma()->kayitlar(KayitDurumu::kabul).size()); }
};

}  // namespace

TEST(KurulumUctanUca, EslemedenCikarmayaBirHesap) {
    UctanUcaOrtami o;
    o.ac();
    const EslesmeSonucu eslesme = bekle(
        o.kurulum->eslestir(o.servis.adres(), QStringLiteral("Kasa 1"), kEslemeKodu, std::nullopt));
    ASSERT_EQ(o.kurulum->etkinFirmaId(), 7);
    ASSERT_EQ(bekle(o.kurulum->firmaVerisiniIndir()), std::nullopt);
    ASSERT_TRUE(o.kurulum->okuma()->barkodBul(QStringLiteral("869")));
    EXPECT_TRUE(o.kurulum->kesintiServisi()->kesintiEkranlariAcik());

    // Hizmet yokken satış: yerelde numaralanır, kuyrukta bekler.
    o.servis.herZaman(QStringLiteral("/api/v1/.*"), Yanit::baglantiKapat());
    // The service already drops each /api/v1/ connection. Going offline as well covers the
    // device's own view of the network.
    o.cevrimdisiOl();
    QStringList satislar;
    for (int i = 0; i < 3; ++i) satislar << o.sat();
    o.islerBitsin();
    EXPECT_EQ(bekle(o.kurulum->bekleyenToplam()), 3);
    EXPECT_TRUE(o.esitleme.olaylar().isEmpty());

    // Bağlantı gelince hepsi bir kez kabul edilir.
    o.hizmetDuzeldi();
    // The service is repaired before the device goes online, so the sync started by the connection
    // change meets a working service.
    o.cevrimiciOl();
    o.islerBitsin();
    o.birKezKabul(satislar);
    EXPECT_EQ(bekle(o.kurulum->bekleyenToplam()), 0);
    EXPECT_EQ(o.kabulSayisi(), 3);

    // İkinci şirket: eklenir, geçilir, orada satılır; geri dönülür, orada da satılır.
    ASSERT_TRUE(bekle(o.kurulum->firmaEkle(8)));
    bekle(o.kurulum->firmaDegistir(8));
    ASSERT_EQ(o.kurulum->firmaVeritabani()->yol(), o.yol(8));
    ASSERT_EQ(bekle(o.kurulum->firmaVerisiniIndir()), std::nullopt);
    satislar << o.sat();
    o.islerBitsin();
    EXPECT_EQ(o.kabulSayisi(), 1);
    bekle(o.kurulum->firmaDegistir(7));
    EXPECT_EQ(o.kabulSayisi(), 3);
    satislar << o.sat();
    o.islerBitsin();
    // Three offline sales plus this one make 4 in company 7. The list checked next holds 5 ids,
    // because it also includes the sale made in company 8.
    EXPECT_EQ(o.kabulSayisi(), 4);
    o.birKezKabul(satislar);

    // Paylaşımlı cihaz: ilk cihaz kullanıcısı hesabın kullanıcısıdır; çıkış ve PIN'le giriş.
    o.kullanicilar.setHesapKullanicisi(
        {5, QStringLiteral("Ayşe"), QStringLiteral("yonetici"), {{7, QStringLiteral("ab")}}});
    const auto oturum = o.kurulum->oturumYoneticisi();
    bekle(oturum->paylasimliYap(kPin));
    ASSERT_TRUE(o.kurulum->paylasimli());
    o.esitleme.setKullaniciGerekli(true);
    o.esitleme.setImzaBilgisi(eslesme.cihazKimligi, QStringLiteral("7"), eslesme.kiraciKimligi);
    // The public key is read only after paylasimliYap(), and the service needs it to check user
    // 5's signature on the sale below.
    o.esitleme.kullaniciAnahtariEkle(5, o.kullanicilar.kullanici(5)->acikAnahtar);
    bekle(oturum->cik());
    // Calls satisKaydet() directly because sat() expects success, while here a sale without a
    // signed-in user must be refused.
    EXPECT_FALSE(bekle(o.kurulum->kesintiServisi()->satisKaydet(uctanSatis())).ok);
    const KasaSonucu giris = bekle(oturum->gir(5, kPin));
    ASSERT_TRUE(giris.kasa);
    o.islerBitsin();
    const QString imzali = o.sat();
    o.islerBitsin();
    o.birKezKabul({imzali});
    EXPECT_TRUE(o.esitleme.olay(imzali)->zarf.contains("user_sig"));

    // Bekleyen kayıt varken çıkarma reddedilir; gönderildikten sonra her şey silinir.
    o.servis.herZaman(kPaket, Yanit::baglantiKapat());
    const QString son = o.sat();
    o.islerBitsin();
    EXPECT_EQ(hataMesaji<DurumHatasi>([&] { bekle(o.kurulum->cihaziCikar()); }),
              QStringLiteral("Gönderilmemiş kayıtlar var."));
    EXPECT_TRUE(o.var(o.yol(7)));
    o.hizmetDuzeldi();
    // The device never went offline in this part, so no connection change starts a sync and it is
    // requested explicitly.
    bekle(o.kurulum->kesintiServisi()->simdiEsitle());
    o.islerBitsin();
    o.birKezKabul({son});

    bekle(o.kurulum->cihaziCikar());
    QStringList dosyalar = o.dosyalar();
    // SQLite may keep these side files next to an open database. Removing them from the list makes
    // the check independent of whether they exist at this moment.
    dosyalar.removeAll(QStringLiteral("lorbek-yeni.db-wal"));
    dosyalar.removeAll(QStringLiteral("lorbek-yeni.db-shm"));
    EXPECT_EQ(dosyalar, QStringList{QStringLiteral("lorbek-yeni.db")});
    QStringList anahtarlar;
    for (const QString& a : o.platform->veri.keys()) anahtarlar << a;
    EXPECT_EQ(anahtarlar, QStringList{QStringLiteral("h1:vt_anahtari")});
    EXPECT_FALSE(o.kurulum->paylasimli());
    EXPECT_FALSE(oturum->acikKasa());
}

TEST(KurulumUctanUca, BasarisizDegisimOncekiSirketiCalisirBirakir) {
    UctanUcaOrtami o;
    o.firmalar.setFirmalar({firma(7), firma(8)});
    o.ac();
    bekle(
        o.kurulum->eslestir(o.servis.adres(), QStringLiteral("Kasa 1"), kEslemeKodu, std::nullopt));
    ASSERT_EQ(bekle(o.kurulum->firmaVerisiniIndir()), std::nullopt);
    // Şirket 8'in dosyası açılamaz hâle gelir.
    {
        QFile f(o.yol(8));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The block closes the file before the switch, so all 8192 filler bytes are on disk when
        // company 8's database is opened.
        f.write(QByteArray(8192, '\x5a'));
    }
    EXPECT_ANY_THROW(bekle(o.kurulum->firmaDegistir(8)));
    // The active company must be unchanged both in memory and in the stored record, and no switch
    // may remain marked as running.
    EXPECT_EQ(o.kurulum->etkinFirmaId(), 7);
    EXPECT_EQ(o.kayit()["etkin_firma"], 7);
    EXPECT_FALSE(o.kurulum->surenDegisim());
    // A complete sale and delivery shows that company 7's database and its sync still work, not
    // merely that its id was kept.
    const QString u = o.sat();
    o.islerBitsin();
    o.birKezKabul({u});
    EXPECT_EQ(o.bekleyenOlay(7), 0);
}
