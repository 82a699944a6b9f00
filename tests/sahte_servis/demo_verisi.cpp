#include "demo_verisi.h"

#include <QDate>

#include "ornek_goruntuler.h"
#include "uc_yardimcilari.h"

namespace lorbek::test {

namespace {

// Eşitleme paketinin şirketi: defter, olayın sonucu bildirilirken paketi işleyen iş parçacığında
// okur.
thread_local qint64 tPaketSirketi = 0;

const QString kDemoAbone = QStringLiteral("caglayan-gida");

SiraliJson demoJson(const char* metin) {
    return SiraliJson::parse(metin);
}

QString buAy() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
}

// Düz panel sayfası: gerçek panelin yerinde, adresi ve şirketi söyleyen bir sayfa.
Yanit demoPanelSayfasi(const Istek& istek) {
    const QString yol = istek.yol.toHtmlEscaped();
    const QByteArray govde =
        QStringLiteral(
            "<!doctype html><html lang=\"tr\"><head><meta charset=\"utf-8\">"
            "<title>Lorbek paneli</title></head><body style=\"font-family:sans-serif;"
            "max-width:40em;margin:3em auto\"><h1>Lorbek paneli (gösterim)</h1>"
            "<p>Bu sayfa gerçek web panelinin yerindedir: <code>%1</code></p>"
            "<ul><li><a href=\"/app/caglayan-gida\">Çağlayan Gıda</a></li>"
            "<li><a href=\"/app/yesil-vadi\">Yeşil Vadi Sitesi</a></li>"
            "<li><a href=\"/app/ev\">Ev</a></li></ul></body></html>")
            .arg(yol)
            .toUtf8();
    return Yanit::ham(200, govde, "text/html; charset=utf-8");
}

}  // namespace

SiraliJson demoDukkanGoruntusu() {
    auto urun = [](int id, const char* ad, const char* barkod, const char* birim, const char* kdv,
                   const char* fiyat, const char* stok) {
        return SiraliJson{{"id", id},
                          {"name", ad},
                          {"barcode", barkod},
                          {"unit", birim},
                          {"vat_rate", kdv},
                          {"sale_price_includes_vat", true},
                          {"sale_price", fiyat},
                          {"stock", stok}};
    };
    SiraliJson cay =
        urun(1, "Çaykur Rize Turist Çayı 1 kg", "8690637001014", "adet", "0.01", "245.00", "36");
    cay["units"] = {{{"unit", "Koli"},
                     {"factor", 12},
                     {"barcode", "8690637001021"},
                     {"sale_price", "2790.00"}}};
    auto cari = [](int id, const char* ad, const char* vergi, const char* telefon,
                   const char* bakiye) {
        SiraliJson c = {{"id", id}, {"name", ad}, {"phone", telefon}, {"balance", bakiye}};
        if (vergi) c["tax_number"] = vergi;
        return c;
    };
    SiraliJson veri = {
        {"company", {{"id", 1}, {"name", "Çağlayan Gıda"}, {"edition", "ticari"}}},
        {"permissions", {{"role", "yonetici"}}},
        {"items",
         {cay, urun(2, "Torku Banada 400 g", "8690526054012", "adet", "0.01", "89.90", "18"),
          urun(3, "Sütaş Ayran 1 L", "8690767600218", "adet", "0.01", "42.50", "40"),
          urun(4, "Uno Tost Ekmeği", "8690574101015", "adet", "0.01", "38.00", "25"),
          urun(5, "Pınar Beyaz Peynir 500 g", "8690541301016", "adet", "0.01", "179.00", "12"),
          urun(6, "Domates", "2000000000015", "kg", "0.01", "34.90", "60"),
          urun(7, "Ülker Çikolatalı Gofret", "8690504019014", "adet", "0.10", "12.50", "120"),
          urun(8, "Fairy Bulaşık Deterjanı 650 ml", "8001090621245", "adet", "0.20", "74.95",
               "9")}},
        {"contacts",
         {cari(1, "Ahmet Öztürk", "11111111110", "0532 111 22 33", "1250.00"),
          cari(2, "Gülşen Işık", nullptr, "0505 444 55 66", "0.00"),
          cari(3, "Şimşek Toptan Gıda Ltd. Şti.", "4560012345", "0216 333 44 55", "-8400.00")}},
        {"accounts",
         {{{"id", 1}, {"name", "Merkez Kasa"}, {"type", "cash"}, {"currency_code", "TRY"}},
          {{"id", 2}, {"name", "Ziraat Bankası"}, {"type", "bank"}, {"currency_code", "TRY"}},
          {{"id", 3}, {"name", "Kredi Kartı POS"}, {"type", "pos"}, {"currency_code", "TRY"}}}},
        {"account_balances",
         {{{"id", 1}, {"balance", "3420.50"}},
          {{"id", 2}, {"balance", "18750.00"}},
          {{"id", 3}, {"balance", "2115.00"}}}},
        {"pos", {{"enabled", true}, {"multi_unit", true}, {"price_lists", false}}},
        // Satış noktası kuralları açıkken satış bir kasa noktası ister; tek nokta seçilmeden
        // kullanılır.
        {"pos_registers",
         {{{"id", 1},
           {"name", "Ana kasa"},
           {"allow_pending", false},
           {"price_list_id", nullptr},
           {"cash_account_id", 1},
           {"card_account_id", 3},
           {"transfer_account_id", 2}}}},
    };
    return {{"data", std::move(veri)}};
}

SiraliJson demoSiteGoruntusu() {
    SiraliJson g = apartmanGoruntusu();
    // Sitenin numaralandırdığı gibi: dükkân ve depo kendi sıra numaralarıyla.
    for (SiraliJson& b : g["data"]["aidat"]["units"]) {
        if (b["id"] == 2) b["label"] = "A Blok / Dükkân 1";
        if (b["id"] == 4) b["label"] = "A Blok / Depo 1";
    }
    return g;
}

SiraliJson demoHaneGoruntusu() {
    SiraliJson g = kisiselGoruntusu();
    // Bütçe bu ayındır: ekran geçmiş ayın bütçesini göstermez.
    g["data"]["budget_limits"]["month"] = utf8(buAy());
    return g;
}

DemoVerisi::DemoVerisi(SahteServis& servis)
    : temel_(servis), esitleme_(servis), firmalar_(servis), sakin_(servis) {
    const QString adres = servis.adres();
    auto kesik = kesik_;
    servis.davranis(QStringLiteral(".*"), [kesik](const Istek&) -> std::optional<Yanit> {
        if (kesik->load()) return Yanit::baglantiKapat();
        return std::nullopt;
    });

    temel_.eslemeKoduEkle(kEslemeKodu, QStringLiteral("A7"));
    temel_.hesapEkle(kPanelEpostasi, kPanelParolasi,
                     {{kDemoAbone, QStringLiteral("Çağlayan Gıda"), adres}});
    firmalar_.setFirmalar(
        {{1, QStringLiteral("Çağlayan Gıda"), kDemoAbone, QStringLiteral("ticari")},
         {7, QStringLiteral("Yeşil Vadi Sitesi"), QStringLiteral("yesil-vadi"),
          QStringLiteral("apartman")},
         {8, QStringLiteral("Ev"), QStringLiteral("ev"), QStringLiteral("kisisel")}});

    // Hizmetin kabul ettiği kayıtlar şirketin verisine işlenir: sonraki görüntü bakiyeleri,
    // stokları ve günün rakamlarını yapılanla taşır.
    defter_ =
        std::make_shared<DemoDefteri>(QMap<qint64, SiraliJson>{{1, demoDukkanGoruntusu()["data"]},
                                                               {7, demoSiteGoruntusu()["data"]},
                                                               {8, demoHaneGoruntusu()["data"]}});
    auto defter = defter_;
    auto ek = ekBildirim_;
    SahteServis* hizmet = &servis;
    esitleme_.setSonucBildirimi(
        [defter, ek, hizmet](const SiraliJson& olay, const SiraliJson& sonuc) {
            defter->isle(tPaketSirketi, olay, sonuc, hizmet->saat());
            if (*ek) (*ek)(olay, sonuc);
        });
    servis.yol(QStringLiteral("POST"), uc::kKok + QStringLiteral("/sync/batch"),
               [esitleme = esitleme_](const Istek& i) {
                   tPaketSirketi = i.json ? uc::tamsayi(*i.json, "company_id").value_or(0) : 0;
                   EsitlemeUclari e = esitleme;
                   return e.paketIsle(i);
               });

    // Her şirketin görüntüsü tek, tam sayfadır; imleçli istek de onu alır (aynı kayıtlar
    // yeniden yazılır).
    servis.yol(QStringLiteral("GET"), QStringLiteral("/api/v1/snapshot"),
               [&servis, defter, bildirim = goruntuBildirimi_](const Istek& i) {
                   if (!servis.cihazBelirteciGecerli(i))
                       return Yanit::hata(401, QStringLiteral("unauthenticated"),
                                          QStringLiteral("Cihaz tanınmadı."));
                   const QString sirket = i.sorguDegeri(QStringLiteral("company_id")).value_or("");
                   const auto veri =
                       defter->veri(sirket.toLongLong(), QDate::currentDate(), servis.saat());
                   if (!veri) {
                       return Yanit::hata(404, QStringLiteral("not_found"),
                                          QStringLiteral("Şirket bulunamadı."));
                   }
                   if (*bildirim) (*bildirim)(sirket.toLongLong(), *veri);
                   SiraliJson sayfa = {{"data", *veri}};
                   sayfa["next_cursor"] = utf8(QStringLiteral("demo-") + sirket);
                   sayfa["complete"] = true;
                   sayfa["server_time"] = utf8(isoMetni(servis.saat()));
                   return Yanit::json(sayfa);
               });

    // Düz panel sayfaları; tek kullanımlık giriş adresi panele yönlendirir.
    servis.yol(QStringLiteral("GET"), QStringLiteral("/app(/.*)?"), demoPanelSayfasi);
    servis.yol(QStringLiteral("GET"), QStringLiteral("/web-giris/.*"), [](const Istek&) {
        return Yanit::ham(302, {}, "text/plain").baslik("Location", "/app");
    });

    // Sitenin sakini: A Blok / 10'un maliki.
    sakin_.sakinEkle(kSakinEpostasi,
                     {{QStringLiteral("yesil-vadi"), QStringLiteral("Yeşil Vadi Sitesi"), adres}});
    sakin_.kodVer(kSakinEpostasi, kSakinKodu);
    sakin_.setKullanici(demoJson(R"({"name":"Ayşe Yılmaz","email":"ayse.yilmaz@ornek.com.tr"})"));
    sakin_.setFirmalar(demoJson(R"([{"id":7,"slug":"yesil-vadi","name":"Yeşil Vadi Sitesi",
        "features":{"movements":true,"payment":false,"income_expense":true}}])"));
    sakin_.setOzet(7, demoJson(R"({
      "balance": "1500.00", "overdue": "1250.50", "unread_announcements": 1,
      "last_payments": [{"uuid": "o1", "date": "2024-04-10", "amount": "1250.50"}],
      "son_hareketler": [
        {"uuid": "h2", "type": "charge", "date": "2024-05-01", "title": "Mayıs aidatı",
         "amount": "1250.50"},
        {"uuid": "h1", "type": "payment", "date": "2024-04-10", "amount": "1250.50",
         "receipt_number": "M-2024-042"}],
      "upcoming": [{"uuid": "y1", "title": "Mayıs aidatı", "unit_label": "A Blok / 10",
                    "due_on": "2024-05-15", "open": "249.50"}],
      "units": [{"id": 1, "label": "A Blok / 10", "open": "1500.00", "overdue": "1250.50"}]})"));
    sakin_.setHareketler(7, demoJson(R"([
      {"uuid": "h3", "type": "charge", "date": "2024-05-01", "title": "Mayıs aidatı",
       "unit_label": "A Blok / 10", "amount": "1250.50", "due_on": "2024-05-15",
       "open": "249.50", "unit_id": 1},
      {"uuid": "h2", "type": "charge", "date": "2024-03-01", "title": "Mart aidatı",
       "unit_label": "A Blok / 10", "amount": "1250.50", "due_on": "2024-03-01",
       "open": "1250.50", "unit_id": 1},
      {"uuid": "h1", "type": "payment", "date": "2024-04-10", "amount": "1250.50",
       "receipt_number": "M-2024-042", "unit_id": 1}])"));
    sakin_.setDuyurular(7, demoJson(R"([
      {"uuid": "d1", "title": "Asansör bakımı: Perşembe 09.00–12.00",
       "published_at": "2024-04-28T07:00:00Z", "pinned": true, "read": false,
       "excerpt": "A Blok asansörü bakım süresince kullanılamayacaktır.",
       "body": "Değerli sakinlerimiz,\n\nA Blok asansörünün yıllık bakımı Perşembe günü 09.00 ile 12.00 arasında yapılacaktır.\n\nSite Yönetimi"}])"));
    sakin_.setBelgeler(7, demoJson(R"([
      {"uuid": "b1", "title": "2024 işletme projesi", "kind": "Bütçe", "date": "2024-01-15"}])"));
}

}  // namespace lorbek::test
