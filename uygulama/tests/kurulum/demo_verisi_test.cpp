// Gösterim verisi gerçek istemciyle: kodla eşleme, üç şirketin anlık görüntüsü, elle kesinti,
// merkezi ortamdan alan sakin girişi, bir kez düşülen aidat tahsilatı (saatler ayrıyken de),
// paylaşımlı cihaz; gösterimin dünyasının bugüne göre tutarlılığı.

#include <gtest/gtest.h>

#include <atomic>

#include "ag/merkez_adresi.h"
#include "demo_verisi.h"
#include "ekranlar/tercihler.h"
#include "kesinti/aidat_okuma.h"
#include "kesinti/butce.h"
#include "kesinti/cihaz_ozeti.h"
#include "kullanicilar/oturum_yoneticisi.h"
#include "kurulum_destegi.h"
#include "sakin/sakin_api.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Sitenin sakininin gördüğü: merkezden kodla giriş, sonra abonenin sakin API'si ("/ozet" ya da
// "/hareketler").
SiraliJson sakinIstegi(const SahteServis& servis, const QString& yol,
                       const ApiIstemcisi::Sorgu& sorgu = {}) {
    qputenv("LORBEK_MERKEZ_ADRESI", servis.adres().toUtf8());
    SakinApi api(httpIstemcisiAc(), merkezAdresi());
    qunsetenv("LORBEK_MERKEZ_ADRESI");
    bekle(api.kodIste(DemoVerisi::kSakinEpostasi));
    const SakinGirisSonucu g =
        bekle(api.girisYap(std::nullopt, DemoVerisi::kSakinEpostasi, DemoVerisi::kSakinKodu));
    const ApiIstemcisi abone = api.abone(
        g.aboneAdresi, [t = g.belirtec]() -> QCoro::Task<std::optional<QString>> { co_return t; });
    return bekle(abone.get(QStringLiteral("/firmalar/7") + yol, sorgu)).govde;
}

// Gösterimin günü sanal zamanın günüdür: özetin ve bütçenin ayı istemcininkiyle aynı.
const QDate kSanalGun(2024, 5, 1);

// Kurulum ortamının uçlarının yerine gösterim verisinin uçları kurulur (aynı yollar).
struct DemoOrtami : KurulumOrtami {
    DemoVerisi demo{servis, kSanalGun};

    void esle() {
        bekle(kurulum->eslestir(servis.adres(), QStringLiteral("Kasa 1"), DemoVerisi::kEslemeKodu,
                                std::nullopt));
    }
    SiraliJson sakinOzeti() { return sakinIstegi(servis, QStringLiteral("/ozet")); }
};

QString metin(const SiraliJson& j) {
    return QString::fromStdString(j.get<std::string>());
}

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

TEST(DemoVerisi, EsitlemedenSonraGoruntuTahsilatiTasir) {
    DemoOrtami o;
    o.ac();
    bekle(o.kurulum->eslestir(o.servis.adres(), QStringLiteral("Kasa 1"), DemoVerisi::kEslemeKodu,
                              std::nullopt));
    ASSERT_EQ(bekle(o.kurulum->firmaVerisiniIndir()), std::nullopt);
    auto servis = o.kurulum->kesintiServisi();
    OdemeGirdisi g;
    g.tutar = QStringLiteral("250.00");
    g.hesapId = 2;
    g.cariId = 1;
    ASSERT_TRUE(bekle(servis->tahsilatKaydet(g)).ok);
    ASSERT_TRUE(bekle(servis->simdiEsitle()));
    bekle(servis->anlikGoruntuIndir());
    // Hizmet tahsilatı işledi: carinin ve bankanın bakiyesi görüntüden.
    EXPECT_EQ(o.kurulum->okuma()->cari(QStringLiteral("c:1"))->bakiye, QStringLiteral("1000.00"));
    bool banka = false;
    for (const HesapOzeti& h : o.kurulum->okuma()->hesaplar()) {
        if (h.id == 2) {
            banka = true;
            EXPECT_EQ(h.bakiye, QStringLiteral("19000.00"));
        }
    }
    EXPECT_TRUE(banka);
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

// Defter: kabul edilen kayıt sonraki görüntünün bakiyelerine, stokuna ve günün rakamlarına
// işlenir; tekrar ve ret işlenmez, iptal geri alır.
TEST(DemoDefteri, KabulEdilenKayitlarVeriyeIslenirIptalGeriAlir) {
    const QDate bugun(2026, 5, 14);
    const An simdi = *isoOku(QStringLiteral("2026-05-14T09:00:00.000Z"));
    DemoDefteri defter({{1, demoDukkanGoruntusu()["data"]}});
    auto olay = [](const char* uuid, const char* tur, SiraliJson yuk, SiraliJson refs = {}) {
        return SiraliJson{{"client_uuid", uuid},
                          {"kind", tur},
                          {"business_date", "2026-05-14"},
                          {"refs", refs.is_null() ? SiraliJson::object() : refs},
                          {"payload", std::move(yuk)}};
    };
    const SiraliJson kabul = {{"status", "accepted"}};
    // Ahmet Öztürk'e veresiye ve nakit parçalı, iki koli çaylı satış; ondan tahsilat; gider.
    const SiraliJson satis =
        olay("s1", "sale.create",
             {{"register_id", 1},
              {"contact_id", 1},
              {"lines",
               {{{"item_id", 1}, {"unit", "Koli"}, {"quantity", "2"}, {"unit_gross", "2790.00"}},
                {{"item_id", 2}, {"unit", "adet"}, {"quantity", "1"}, {"unit_gross", "89.90"}}}},
              {"payments",
               {{{"method", "cash"}, {"amount", "669.90"}, {"account_id", nullptr}},
                {{"method", "credit"}, {"amount", "5000.00"}, {"account_id", nullptr}}}}});
    defter.isle(1, satis, kabul, simdi);
    defter.isle(1, satis, {{"status", "replayed"}}, simdi);
    defter.isle(
        1,
        olay("t1", "payment.create",
             {{"type", "collection"}, {"amount", "250.00"}, {"account_id", 2}, {"contact_id", 1}}),
        kabul, simdi);
    defter.isle(1, olay("g1", "expense.create", {{"amount", "40.00"}, {"account_id", 1}}),
                {{"status", "rejected"}}, simdi);

    auto oku = [&](const char* liste, qint64 id, const char* alan) {
        const SiraliJson v = *defter.veri(1, bugun, simdi);
        for (const SiraliJson& o : v[liste])
            if (o["id"] == id) return QString::fromStdString(o[alan].get<std::string>());
        return QString();
    };
    auto rakam = [&](const char* anahtar) {
        const SiraliJson o = (*defter.veri(1, bugun, simdi))["summary"][anahtar];
        return QStringLiteral("%1 / %2")
            .arg(o["count"].get<qint64>())
            .arg(QString::fromStdString(o["total"].get<std::string>()));
    };
    struct Beklenen {
        const char* liste;
        qint64 id;
        const char* alan;
        const char* once;
        const char* sonra;  // iptalden sonra
    };
    const Beklenen beklenenler[] = {
        {"contacts", 1, "balance", "6000.00", "1000.00"},          // 1250 + 5000 - 250
        {"account_balances", 1, "balance", "4090.40", "3420.50"},  // kasa + nakit
        {"account_balances", 2, "balance", "19000.00", "19000.00"},
        {"items", 1, "stock", "12", "36"},  // 36 - 2 × 12
        {"items", 2, "stock", "17", "18"},
    };
    for (const auto& b : beklenenler)
        EXPECT_EQ(oku(b.liste, b.id, b.alan), QString::fromLatin1(b.once)) << b.liste << b.id;
    EXPECT_EQ(rakam("sales_today"), "1 / 5669.90");
    EXPECT_EQ(rakam("collections_today"), "1 / 250.00");
    EXPECT_EQ(rakam("expenses_today"), "0 / 0.00");
    EXPECT_EQ((*defter.veri(1, bugun, simdi))["summary"]["date"], "2026-05-14");
    // Ertesi günün özetinde bugünün satışı yok.
    EXPECT_EQ((*defter.veri(1, bugun.addDays(1), simdi))["summary"]["sales_today"]["count"], 0);

    defter.isle(1,
                olay("i1", "record.cancel", {{"reason", "Yanlış"}}, {{"target_client_uuid", "s1"}}),
                kabul, simdi);
    for (const auto& b : beklenenler)
        EXPECT_EQ(oku(b.liste, b.id, b.alan), QString::fromLatin1(b.sonra)) << b.liste << b.id;
    EXPECT_EQ(rakam("sales_today"), "0 / 0.00");
    EXPECT_FALSE(defter.veri(9, bugun, simdi));
}

// Eşitlenen aidat tahsilatı birimin açık borcundan bir kez düşer: bölüm listesinde, bölüm
// kartında, borç durumunda, özette ve sakinin gördüğünde. Hizmetin saati cihazınkinden ayrıyken
// de (tahsilatın işlenme anı cihazın, aidat verisinin anı hizmetin saatiyle damgalanır); cihaz
// geri kalmış ve eşitlemeden sonra görüntü inmemişken de tahsilat eski verinin üstüne düşülür.
TEST(DemoVerisi, EsitlenenAidatTahsilatiBirKezDuser) {
    using std::chrono::minutes;
    const struct {
        const char* ad;
        minutes hizmetFarki;  // hizmetin saati eksi cihazınki
        bool goruntuIner;     // eşitlemeden sonra görüntü iner mi
    } durumlar[] = {
        {"saatler aynı", minutes{0}, true},
        {"cihaz on dakika ileri", minutes{-10}, true},
        {"cihaz on dakika geri", minutes{10}, true},
        {"cihaz geri, görüntü inmedi", minutes{10}, false},
        {"cihaz ileri, görüntü inmedi", minutes{-10}, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        DemoOrtami o;
        // Hizmetin saati sanal zamanla birlikte akar, farkıyla; HTTP iş parçacıkları okur.
        auto sunucu = std::make_shared<std::atomic<An::rep>>();
        auto ilerle = [&](std::chrono::milliseconds sure) {
            sunucu->store((o.zaman->simdi() + sure + d.hizmetFarki).time_since_epoch().count());
            o.zaman->ilerlet(sure);
        };
        o.servis.setSaat([sunucu] { return An{An::duration{sunucu->load()}}; });
        ilerle(std::chrono::milliseconds{0});
        o.ac();
        o.esle();
        bekle(o.kurulum->firmaDegistir(DemoVerisi::kSite));
        ASSERT_EQ(bekle(o.kurulum->firmaVerisiniIndir()), std::nullopt);
        const auto okuma = o.kurulum->okuma();
        ASSERT_EQ(okuma->bolumDurumu(1)->kalanToplam, QStringLiteral("1500.00"));
        ilerle(std::chrono::seconds{1});

        if (!d.goruntuIner) {
            o.servis.herZaman(QStringLiteral("/api/v1/snapshot"),
                              Yanit::hata(503, QStringLiteral("down"), QStringLiteral("Bakım.")));
        }
        AidatTahsilatGirdisi g;
        g.cariId = DemoVerisi::kSakinCari;
        g.bolumId = 1;
        g.tutar = QStringLiteral("500.00");
        g.hesapId = 1;
        g.beklenenAcik = QStringLiteral("1500.00");
        auto servis = o.kurulum->kesintiServisi();
        ASSERT_TRUE(bekle(servis->aidatTahsilatKaydet(g)).ok);
        ASSERT_TRUE(bekle(servis->simdiEsitle()));
        o.islerBitsin();
        ASSERT_EQ(o.bekleyenOlay(DemoVerisi::kSite), 0);

        // Hizmet tahsilatı bir kez işledi: en eski aidat 750'den 250'ye.
        for (const BolumOzeti& b : okuma->bolumAra(QString(), 500)) {
            if (b.id != 1) continue;
            EXPECT_EQ(b.kalan, QStringLiteral("1000.00"));
            // Görüntü indiyse açık zaten düşmüştür; inmediyse tahsilat eski açığın üstündedir.
            EXPECT_EQ(b.acik,
                      d.goruntuIner ? QStringLiteral("1000.00") : QStringLiteral("1500.00"));
        }
        const auto bolum = okuma->bolumDurumu(1);
        ASSERT_TRUE(bolum);
        EXPECT_EQ(bolum->kalanToplam, QStringLiteral("1000.00"));
        if (d.goruntuIner) {
            EXPECT_EQ(bolum->gecikenToplam, QStringLiteral("250.00"));
        }
        for (const BorcDurumuSatiri& s : okuma->borcDurumu()) {
            if (s.bolumId == 1) {
                EXPECT_EQ(s.kalan, QStringLiteral("1000.00"));
            }
        }
        // Özet: bütün bölümlerin açığı (1000 + 400 + 750 + 3000), dört borçlu bölüm.
        const CihazOzeti ozet = okuma->cihazOzeti(o.zaman->simdi());
        EXPECT_EQ(ozet.acikAidat, QStringLiteral("5150.00"));
        EXPECT_EQ(ozet.borcluBolum, 4);
        // Sakin hizmetten okur: ödediği düşmüştür.
        const SiraliJson sakin = o.sakinOzeti();
        EXPECT_EQ(metin(sakin["balance"]), QStringLiteral("1000.00"));
        EXPECT_EQ(metin(sakin["units"][0]["open"]), QStringLiteral("1000.00"));
        EXPECT_EQ(metin(sakin["last_payments"][0]["amount"]), QStringLiteral("500.00"));
        o.servis.davranislariTemizle();
    }
}

// Gösterimin dünyası hangi gün kurulursa kurulsun kendi içinde tutarlı: sitenin geçen ayki aidatı
// gecikmiş, bu ayki yaklaşan (vadesi ay sonu, otuz gün içinde); sakin yöneticinin gördüğü
// borçları aynı ay adları ve tutarlarla görür; hanenin bu ayki gideri bütçe satırlarının
// harcananıdır; dükkânın ve sitenin gider kategorileri var.
TEST(DemoVerisi, DunyasiKurulduguGuneGoreTutarli) {
    static const char* const aylar[] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                                        "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
    auto gun = [](QDate g) { return g.toString(QStringLiteral("yyyy-MM-dd")); };
    for (const QDate bugun :
         {QDate(2026, 12, 14), QDate(2027, 1, 1), QDate(2024, 2, 29), QDate(2026, 3, 31)}) {
        SCOPED_TRACE(gun(bugun).toStdString());
        SahteServis servis;
        DemoVerisi demo(servis, bugun);
        servis.cihazBelirteciEkle(QStringLiteral("cihaz"));
        const ApiIstemcisi api(
            ApiIstemcisi::tabanAdresi(servis.adres()), httpIstemcisiAc(),
            []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("cihaz"); });
        auto veri = [&](qint64 sirket) {
            return bekle(api.get(QStringLiteral("/snapshot"),
                                 {{QStringLiteral("company_id"), QString::number(sirket)}}))
                .govde["data"];
        };

        const QDate buAy(bugun.year(), bugun.month(), 1);
        const QString buAyinAidati = QString::fromUtf8(aylar[bugun.month() - 1]) + " aidatı";
        const QString gecenAyinAidati =
            QString::fromUtf8(aylar[buAy.addMonths(-1).month() - 1]) + " aidatı";
        const QString aySonu = gun(buAy.addMonths(1).addDays(-1));

        // Yöneticinin gördüğü: A Blok / 10'un açık borçları ve toplamı.
        const An once = servis.saat();
        const SiraliJson site = veri(DemoVerisi::kSite);
        QStringList borclar;
        for (const SiraliJson& b : site["aidat"]["open_charges"]) {
            if (b["unit_id"] == 1) borclar << metin(b["description"]) + u'=' + metin(b["open"]);
            EXPECT_FALSE(b.contains("amount"));
        }
        EXPECT_EQ(borclar, (QStringList{gecenAyinAidati + "=750.00", buAyinAidati + "=750.00"}));
        const SiraliJson& ozet1 = site["aidat"]["debts"][0];
        EXPECT_EQ(ozet1["unit_id"], 1);
        EXPECT_EQ(metin(ozet1["open"]), QStringLiteral("1500.00"));
        EXPECT_EQ(metin(ozet1["overdue"]), QStringLiteral("750.00"));
        EXPECT_EQ(metin(ozet1["last_payment"]), gun(buAy.addMonths(-2).addDays(9)));
        // Verinin anı görüntünün verildiği an: o ana dek işlenen her tahsilat içindedir.
        EXPECT_GE(*isoOku(metin(site["aidat"]["at"])), once);

        // Sakinin gördüğü: aynı toplam, aynı gecikmiş; yaklaşan tek borç bu ayın aidatı.
        const SiraliJson sakin = sakinIstegi(servis, QStringLiteral("/ozet"));
        EXPECT_EQ(metin(sakin["balance"]), QStringLiteral("1500.00"));
        EXPECT_EQ(metin(sakin["overdue"]), QStringLiteral("750.00"));
        ASSERT_EQ(sakin["upcoming"].size(), 1u);
        EXPECT_EQ(metin(sakin["upcoming"][0]["title"]), buAyinAidati);
        EXPECT_EQ(metin(sakin["upcoming"][0]["due_on"]), aySonu);
        EXPECT_GE(metin(sakin["upcoming"][0]["due_on"]), gun(bugun));
        EXPECT_LE(metin(sakin["upcoming"][0]["due_on"]), gun(bugun.addDays(30)));
        EXPECT_EQ(metin(sakin["units"][0]["label"]), QStringLiteral("A Blok / 10"));
        EXPECT_EQ(metin(sakin["units"][0]["open"]), QStringLiteral("1500.00"));
        // Hareketlerin açık borçları yöneticininkilerle aynı; ödenmiş aidat ve ödemesi de orada.
        QStringList acikHareketler;
        int odemeler = 0;
        const SiraliJson hareketler =
            sakinIstegi(servis, QStringLiteral("/hareketler"), {{"page", "1"}});
        for (const SiraliJson& h : hareketler["data"]) {
            if (h["type"] == "payment") ++odemeler;
            if (h["type"] == "charge" && metin(h["open"]) != u"0.00")
                acikHareketler.prepend(metin(h["title"]) + u'=' + metin(h["open"]));
            EXPECT_LE(metin(h["date"]), gun(bugun));
        }
        EXPECT_EQ(acikHareketler, borclar);
        EXPECT_EQ(odemeler, 1);

        // Hane: bu ayın gideri bütçe satırlarının harcananı; üç satır sınırı aşmış.
        const SiraliJson hane = veri(8);
        EXPECT_EQ(metin(hane["budget_limits"]["month"]), gun(bugun).left(7));
        Dec harcanan;
        int asan = 0;
        for (const SiraliJson& r : hane["budget_limits"]["rows"]) {
            harcanan = harcanan.plus(Dec(metin(r["spent"])));
            if (!Dec(metin(r["spent"])).isLessThan(Dec(metin(r["limit"])))) ++asan;
        }
        EXPECT_EQ(asan, 3);
        EXPECT_EQ(metin(hane["summary"]["expenses_month"]["total"]), Dec::money(harcanan));
        EXPECT_GT(hane["summary"]["expenses_month"]["count"].get<int>(), 0);

        // Gider kategorileri: asistanın "yakıt gideri" bulacağı "Yakıt" dükkânda ve sitede.
        for (const qint64 sirket : {qint64(1), DemoVerisi::kSite}) {
            QStringList adlar;
            const SiraliJson v = veri(sirket);
            for (const SiraliJson& k : v["categories"]) adlar << metin(k["name"]);
            EXPECT_TRUE(adlar.contains(QStringLiteral("Yakıt"))) << sirket;
        }
    }
}

// Hane istemcide: özetin bu ayki gideri ile "N kategori limiti aştı" aynı kayıtlardan.
TEST(DemoVerisi, HaneninOzetiVeButcesiUyusur) {
    DemoOrtami o;
    o.ac();
    o.esle();
    bekle(o.kurulum->firmaDegistir(8));
    ASSERT_EQ(bekle(o.kurulum->firmaVerisiniIndir()), std::nullopt);
    const auto okuma = o.kurulum->okuma();
    const CihazOzeti ozet = okuma->cihazOzeti(o.zaman->simdi());
    EXPECT_EQ(ozet.giderAy.toplam, QStringLiteral("3270.50"));
    EXPECT_EQ(ozet.gelirAy.toplam, QStringLiteral("42500.00"));
    int asan = 0;
    for (const ButceSatiri& b : okuma->butceDurumu(o.zaman->simdi()))
        if (b.durum == ButceDurumuTuru::asildi) ++asan;
    EXPECT_EQ(asan, 3);
    EXPECT_EQ(ozet.kasa, QStringLiteral("1150.00"));
}

// "Bu cihazı paylaşımlı yap": hizmet hesabın sahibini ilk cihaz kullanıcısı yapar; görüntü
// kullanıcının belirteciyle iner, kayıtlar kullanıcının imzasıyla kabul edilir; kasiyer eklenir.
TEST(DemoVerisi, CihazPaylasimliYapilir) {
    DemoOrtami o;
    o.ac();
    o.esle();
    ASSERT_EQ(bekle(o.kurulum->firmaVerisiniIndir()), std::nullopt);
    const auto oturum = o.kurulum->oturumYoneticisi();
    bekle(oturum->paylasimliYap(QStringLiteral("135790")));
    ASSERT_TRUE(o.kurulum->paylasimli());
    EXPECT_TRUE(o.demo.kullanicilar().paylasimli());
    o.islerBitsin();
    ASSERT_EQ(bekle(o.kurulum->firmaVerisiniIndir()), std::nullopt);

    OdemeGirdisi g;
    g.tutar = QStringLiteral("250.00");
    g.hesapId = 2;
    g.cariId = 1;
    ASSERT_TRUE(bekle(o.kurulum->kesintiServisi()->tahsilatKaydet(g)).ok);
    ASSERT_TRUE(bekle(o.kurulum->kesintiServisi()->simdiEsitle()));
    o.islerBitsin();
    const auto olaylar = o.demo.esitleme().olaylar();
    ASSERT_FALSE(olaylar.isEmpty());
    EXPECT_EQ(olaylar.last().durum, QStringLiteral("accepted"));
    EXPECT_TRUE(olaylar.last().zarf.contains("user_sig"));
    EXPECT_EQ(o.kurulum->okuma()->cari(QStringLiteral("c:1"))->bakiye, QStringLiteral("1000.00"));

    QStringList adaylar;
    for (const KullaniciAdayi& a : bekle(oturum->adaylar())) adaylar << a.ad;
    EXPECT_EQ(adaylar, QStringList{QStringLiteral("Ayten Kara")});
    const KasaKaydi kasiyer = bekle(oturum->kullaniciEkle(2, QStringLiteral("246802")));
    EXPECT_EQ(kasiyer.ad, QStringLiteral("Ayten Kara"));
    EXPECT_EQ(o.demo.kullanicilar().kullanicilar().size(), 2);
}

// Gösterimin yazı ölçeği (scripts/build.sh demo --yazi): şirketin görüntüsündeki erişilebilirlik
// tercihi olarak gelir, program o ölçekle çizer; verilmezse tercih yoktur (yüzde 100).
TEST(DemoVerisi, YaziOlcegiGoruntuyleGelir) {
    for (const int yuzde : {0, 150, 200}) {
        SCOPED_TRACE(yuzde);
        DemoOrtami o;
        o.demo.setYaziOlcegi(yuzde);
        o.ac();
        o.esle();
        ASSERT_EQ(bekle(o.kurulum->firmaVerisiniIndir()), std::nullopt);
        EXPECT_EQ(Tercihler::oku(o.kurulum->metaOku()).yaziOlcegi, yuzde > 0 ? yuzde : 100);
    }
}
