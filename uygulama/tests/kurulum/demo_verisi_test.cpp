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
