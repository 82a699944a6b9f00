/*
 * Builds the demo data of a shop, a housing site and a household, and serves it from the fake
 * service. The constructor loads the three snapshots into one ledger, then registers the routes
 * and callbacks that read and change it. A sync batch leaves its company number in a thread-local,
 * the result callback posts each event to that company in the ledger, and the next snapshot
 * request reads the changed data. For the site, the resident's view is recomputed from the
 * ledger's charges and payments after each result. The endpoint objects are copied into the
 * callbacks, so their copies have to share state with the members.
 */
#include "demo_verisi.h"

#include <QDate>
#include <algorithm>
#include <map>

#include "olay_denetimi.h"
#include "ornek_goruntuler.h"
#include "uc_yardimcilari.h"

namespace lorbek::test {

namespace {

// Eşitleme paketinin şirketi: defter, olayın sonucu bildirilirken paketi işleyen iş parçacığında
// okur.
thread_local qint64 tPaketSirketi = 0;

const QString kDemoAbone = QStringLiteral("caglayan-gida");

// Meant for literals in the source: parse throws on malformed text, so a typing error stops the
// set-up instead of giving an empty value.
SiraliJson demoJson(const char* metin) {
    return SiraliJson::parse(metin);
}

// Indexed from zero, while QDate counts months from 1, so users subtract one: March is kAylar[2].
const char* const kAylar[] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                              "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};

// The fixed-width yyyy-MM-dd form sorts as text in date order. The due date comparisons and sorts
// below rely on that, and the first seven characters give the month.
std::string gunMetni(QDate g) {
    return g.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

// Ayın ilk günü, `fark` ay öncesi ya da sonrası.
QDate ayBasi(QDate g, int fark) {
    // Going to day 1 before adding months avoids the shortening of long months: 2024-03-31 with -1
    // gives 2024-02-01.
    return QDate(g.year(), g.month(), 1).addMonths(fark);
}

// The argument must be the first of a month: 2024-02-01 becomes 2024-03-01, then 2024-02-29. From
// 15 January the result would be 14 February, not a month end.
QDate aySonu(QDate ayinBasi) {
    return ayinBasi.addMonths(1).addDays(-1);
}

// Needs a valid date: QDate::month() is 0 for an invalid one, which would read before the start of
// the table.
std::string aidatAdi(QDate ayinBasi) {
    return std::string(kAylar[ayinBasi.month() - 1]) + " aidatı";
}

// A category without a parent still carries "parent_id", as null, so the rows all have the same
// keys.
SiraliJson kategori(qint64 id, const char* ad, std::optional<qint64> ust = std::nullopt) {
    SiraliJson k = {{"id", id}, {"name", ad}};
    k["parent_id"] = ust ? SiraliJson(*ust) : SiraliJson();
    return k;
}

// Düz panel sayfası: gerçek panelin yerinde, adresi ve şirketi söyleyen bir sayfa.
Yanit demoPanelSayfasi(const Istek& istek) {
    // The path comes from the request and is placed inside HTML, so characters such as < must be
    // escaped to show as text instead of becoming markup.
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

// The rows refer to each other by id: the register's cash, card and transfer accounts (1, 3 and 2)
// must exist in "accounts", and the balances use the same account ids. Renumber them together.
SiraliJson demoDukkanGoruntusu() {
    // Prices, rates and stock are passed as text, so the decimals stay exactly as written instead
    // of going through floating point.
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
    // The doubled outer braces make a list holding one object. A box holds 12 pieces and has its
    // own price: 2790.00 against 12 × 245.00 = 2940.00, so box sales can be told apart from twelve
    // single ones.
    cay["units"] = {{{"unit", "Koli"},
                     {"factor", 12},
                     {"barcode", "8690637001021"},
                     {"sale_price", "2790.00"}}};
    auto cari = [](int id, const char* ad, const char* vergi, const char* telefon,
                   const char* bakiye) {
        SiraliJson c = {{"id", id}, {"name", ad}, {"phone", telefon}, {"balance", bakiye}};
        // With a null tax number the key is left out altogether, unlike "parent_id" in the
        // categories, which is written as null.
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
        {"categories",
         {kategori(41, "Kira"), kategori(42, "Elektrik"), kategori(43, "Su"),
          kategori(44, "Doğalgaz"), kategori(45, "Yakıt"), kategori(46, "Personel"),
          kategori(47, "Kırtasiye"), kategori(48, "Temizlik"), kategori(49, "Nakliye")}},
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

// Charge dates are derived from the given day, so the mix of paid, overdue and upcoming charges
// holds whenever the demo starts. Unit and contact numbers link residents, charges and contacts,
// and the past payments added in the constructor use them too.
SiraliJson demoSiteGoruntusu(QDate bugun) {
    auto sakin = [](qint64 cari, const char* rol, const std::string& baslangic,
                    const char* bitis = nullptr) {
        SiraliJson s = {{"contact_id", cari}, {"role", rol}, {"starts_on", baslangic}};
        // A null end means the residency has no end date. The key is present in both cases.
        s["ends_on"] = bitis ? SiraliJson(bitis) : SiraliJson();
        return s;
    };
    auto bolum = [](qint64 id, const char* no, const char* tur, SiraliJson sakinler) {
        return SiraliJson{{"id", id},
                          {"type", tur},
                          {"label", std::string("A Blok / ") + no},
                          {"block", "A Blok"},
                          {"residents", std::move(sakinler)}};
    };
    SiraliJson bolumler = {
        // Kiracı yarın taşınır: bugün etkin değildir.
        bolum(1, "10", "daire",
              {sakin(11, "malik", "2020-01-01"), sakin(12, "malik", "2015-01-01", "2019-12-31"),
               sakin(13, "kiraci", gunMetni(bugun.addDays(1)))}),
        bolum(2, "Dükkân 1", "dukkan", {sakin(14, "malik", "2018-03-01")}),
        bolum(3, "2", "daire", {sakin(15, "malik", "2021-06-01")}),
        bolum(4, "Depo 1", "depo", SiraliJson::array()),
        bolum(5, "1", "daire",
              {sakin(16, "malik", "2019-01-01"), sakin(17, "kiraci", "2023-01-01")}),
    };
    // Aidatlar ayın ilk günü düzenlenir, vadesi ay sonudur: geçen ayınki gecikmiş, bu ayınki
    // yaklaşan. Ödenmiş borçların açığı sıfırdır.
    const QDate buAy = ayBasi(bugun, 0), gecenAy = ayBasi(bugun, -1), oncekiAy = ayBasi(bugun, -2);
    // The issue date comes before the due date in the parameters, and both are QDate, so swapping
    // them would compile. A charge starts either fully open or fully paid; partial payment arises
    // only later, in the ledger.
    auto borc = [](qint64 id, qint64 bolum, qint64 cari, const std::string& aciklama,
                   QDate duzenleme, QDate vade, const char* tutar, bool odendi) {
        return SiraliJson{{"id", id},
                          {"unit_id", bolum},
                          {"contact_id", cari},
                          {"description", aciklama},
                          {"due_on", gunMetni(vade)},
                          {"issued_on", gunMetni(duzenleme)},
                          {"open", odendi ? "0.00" : tutar},
                          {"amount", tutar}};
    };
    // With today at 2024-05-10, last month's charge is "Nisan aidatı", issued 2024-04-01 and due
    // 2024-04-30. This month's is due 2024-05-31 and is not overdue even on that day.
    auto aidatBorcu = [&](qint64 id, qint64 bolum, qint64 cari, QDate ay, const char* tutar,
                          bool odendi) {
        return borc(id, bolum, cari, aidatAdi(ay), ay, aySonu(ay), tutar, odendi);
    };
    // The paid charges 1, 4 and 6 are matched by the payments o1, o3 and o2 in the constructor,
    // with the same unit, contact and amount. Change a paid row and its payment together, or the
    // total paid no longer agrees with the charges.
    SiraliJson borclar = {
        aidatBorcu(1, 1, 11, oncekiAy, "750.00", true),
        aidatBorcu(2, 1, 11, gecenAy, "750.00", false),
        aidatBorcu(3, 1, 11, buAy, "750.00", false),
        aidatBorcu(4, 2, 14, gecenAy, "400.00", true),
        aidatBorcu(5, 2, 14, buAy, "400.00", false),
        aidatBorcu(6, 3, 15, gecenAy, "750.00", true),
        aidatBorcu(7, 3, 15, buAy, "750.00", false),
        aidatBorcu(8, 5, 16, gecenAy, "750.00", false),
        aidatBorcu(9, 5, 16, buAy, "750.00", false),
        borc(10, 5, 16, "Kalorifer yakıtı payı", buAy, aySonu(ayBasi(bugun, 1)), "1500.00", false),
    };
    auto hesap = [](qint64 id, const char* ad, const char* tur, const char* para) {
        return SiraliJson{{"id", id}, {"name", ad}, {"type", tur}, {"currency_code", para}};
    };
    SiraliJson veri = {
        {"company",
         {{"id", DemoVerisi::kSite}, {"name", "Yeşil Vadi Sitesi"}, {"edition", "apartman"}}},
        {"permissions",
         {{"role", "yonetici"}, {"aidat", {"aidat.tahsilat", "aidat.rapor", "aidat.gider"}}}},
        {"contacts",
         {{{"id", 11}, {"name", "Ayşe Yılmaz"}},
          {{"id", 12}, {"name", "Mehmet Kaya"}},
          {{"id", 13}, {"name", "Işıl Öztürk"}},
          {{"id", 14}, {"name", "İsmail Demir"}},
          {{"id", 15}, {"name", "Zeynep Çelik"}},
          {{"id", 16}, {"name", "Ilgaz Şahin"}},
          {{"id", 17}, {"name", "Elif Arslan"}}}},
        {"accounts",
         {hesap(1, "Merkez Kasa", "cash", "TRY"), hesap(2, "Site Bankası", "bank", "TRY"),
          hesap(3, "Döviz Hesabı", "bank", "USD"), hesap(4, "POS", "pos", "TRY")}},
        {"account_balances",
         {{{"id", 1}, {"balance", "4250.00"}},
          {{"id", 2}, {"balance", "68400.00"}},
          {{"id", 3}, {"balance", "1200.00"}}}},
        {"categories",
         {kategori(51, "Elektrik"), kategori(52, "Su"), kategori(53, "Asansör bakımı"),
          kategori(54, "Temizlik"), kategori(55, "Bahçe bakımı"), kategori(56, "Yakıt"),
          kategori(57, "Personel")}},
        {"aidat",
         {{"units", std::move(bolumler)},
          {"open_charges", std::move(borclar)},
          {"at", nullptr},
          {"truncated", false}}},
    };
    return {{"data", std::move(veri)}};
}

// Starts from the shared personal snapshot and replaces only what the demo needs: the budget month
// and the account balances.
SiraliJson demoHaneGoruntusu(QDate bugun) {
    SiraliJson g = kisiselGoruntusu();
    // Bütçe bu ayındır: ekran geçmiş ayın bütçesini göstermez.
    g["data"]["budget_limits"]["month"] = gunMetni(bugun).substr(0, 7);
    // Assignment replaces the whole list, so a balance of the base snapshot not repeated here is
    // gone.
    g["data"]["account_balances"] = {{{"id", 1}, {"balance", "38240.00"}},
                                     {{"id", 2}, {"balance", "1150.00"}}};
    return g;
}

// Goes once through the charges and once through the payments, keeps those of the one contact, and
// sums them overall and per unit. Sorting and building the summary come afterwards. Nothing is
// stored between calls; the result depends only on the arguments and holds copies, so it may
// outlive the records.
SakinGorunumu demoSakinGorunumu(const DemoDefteri::AidatKayitlari& aidat, qint64 cari,
                                QDate bugun) {
    const std::string gun = gunMetni(bugun);
    // The window for upcoming charges includes its last day: from 2024-05-10 it reaches
    // 2024-06-09.
    const std::string otuzGunSonra = gunMetni(bugun.addDays(30));
    std::map<qint64, std::string> etiketler;
    for (const SiraliJson& b : aidat.bolumler)
        etiketler[b.value("id", qint64(0))] = b.value("label", "");

    // Running figures of one unit. The pointers lead into the records passed by the caller, so
    // they are valid only during the call; null means no such charge or payment was found.
    struct Bolum {
        Dec acik, geciken;
        const SiraliJson* sonraki = nullptr;
        const DemoDefteri::AidatOdemesi* sonOdeme = nullptr;
    };
    // Filled on first use, so only units where the contact has a charge or a payment appear. The
    // map also puts "units" in order of unit number.
    std::map<qint64, Bolum> bolumler;
    Dec bakiye, geciken, odenen;
    std::vector<const SiraliJson*> yaklasanlar;
    SiraliJson hareketler = SiraliJson::array();
    for (const SiraliJson& b : aidat.borclar) {
        // The default of -1 keeps a charge without a contact from matching a real contact number.
        if (b.value("contact_id", qint64(-1)) != cari) continue;
        const qint64 bolum = b.value("unit_id", qint64(0));
        const Dec acik(qmetin(b.value("open", "0")));
        const std::string vade = b.value("due_on", "");
        // The reference stays valid while other units are added, because std::map does not move
        // its elements.
        Bolum& bo = bolumler[bolum];
        bakiye = bakiye.plus(acik);
        bo.acik = bo.acik.plus(acik);
        // Compares dates as text. A charge due today is not yet overdue. Paid charges from the
        // past also come through here, but add zero.
        if (vade < gun) {
            geciken = geciken.plus(acik);
            bo.geciken = bo.geciken.plus(acik);
        } else if (acik.isPositive()) {
            // Only this list is limited to thirty days. On 2024-05-10 a charge due 2024-06-30 is
            // left out, yet it can still become the unit's next due charge below.
            if (vade <= otuzGunSonra) yaklasanlar.push_back(&b);
            // The strict comparison keeps the first listed charge when two have the same due date.
            if (!bo.sonraki || vade < bo.sonraki->value("due_on", "")) bo.sonraki = &b;
        }
        // Paid charges are listed as well, with the original sum in "amount" and the remainder in
        // "open". The "borc-" prefix keeps charge identifiers apart from payments, which begin
        // with "odeme-".
        hareketler.push_back({{"uuid", "borc-" + std::to_string(b.value("id", qint64(0)))},
                              {"type", "charge"},
                              {"date", b.value("issued_on", "")},
                              {"title", b.value("description", "")},
                              {"unit_label", etiketler[bolum]},
                              {"amount", b.value("amount", "0.00")},
                              {"due_on", vade},
                              {"open", utf8(Dec::money(acik))},
                              {"unit_id", bolum}});
    }
    std::vector<const DemoDefteri::AidatOdemesi*> odemeler;
    for (const auto& o : aidat.odemeler) {
        if (o.cari != cari) continue;
        odemeler.push_back(&o);
        odenen = odenen.plus(o.tutar);
        // Creates the unit if it has only payments, so it is still listed, with zero open and zero
        // overdue.
        Bolum& bo = bolumler[o.bolum];
        // With >= the later record wins when two payments fall on the same day.
        if (!bo.sonOdeme || o.tarih >= bo.sonOdeme->tarih) bo.sonOdeme = &o;
        SiraliJson h = {{"uuid", utf8(QStringLiteral("odeme-") + o.kimlik)},
                        {"type", "payment"},
                        {"date", utf8(o.tarih)},
                        {"amount", utf8(Dec::money(o.tutar))}};
        // A payment without a receipt has no "receipt_number" key at all, rather than an empty
        // one.
        if (o.makbuz) h["receipt_number"] = utf8(*o.makbuz);
        h["unit_id"] = o.bolum;
        hareketler.push_back(std::move(h));
    }
    // Yeniden eskiye; aynı günün ödemesi borcundan önce.
    std::stable_sort(hareketler.begin(), hareketler.end(),
                     [](const SiraliJson& a, const SiraliJson& b) {
                         // The date decides first; on equal dates true is greater than false,
                         // which puts the payment ahead. The comparison must stay strict for the
                         // sort to be valid. Both kinds of row set "date" and "type", which
                         // reading a const object with [] requires.
                         return std::pair(a["date"].get<std::string>(), a["type"] == "payment") >
                                std::pair(b["date"].get<std::string>(), b["type"] == "payment");
                     });
    // Newest first. The stable sort leaves payments of the same day in the order they were
    // recorded.
    std::stable_sort(odemeler.begin(), odemeler.end(),
                     [](const auto* a, const auto* b) { return a->tarih > b->tarih; });
    // Nearest due date first, the reverse of the two sorts above.
    std::stable_sort(yaklasanlar.begin(), yaklasanlar.end(), [](const auto* a, const auto* b) {
        return a->value("due_on", "") < b->value("due_on", "");
    });

    // Gives "last_payments" and each unit's "last_payment" the same shape.
    auto odemeJson = [](const DemoDefteri::AidatOdemesi& o) {
        SiraliJson j = {{"uuid", utf8(QStringLiteral("odeme-") + o.kimlik)},
                        {"date", utf8(o.tarih)},
                        {"amount", utf8(Dec::money(o.tutar))}};
        if (o.makbuz) j["receipt_number"] = utf8(*o.makbuz);
        return j;
    };
    SiraliJson sonOdemeler = SiraliJson::array();
    for (const auto* o : odemeler) sonOdemeler.push_back(odemeJson(*o));
    SiraliJson sonHareketler = SiraliJson::array();
    // Takes copies of the three newest rows, or fewer if there are not that many. It has to run
    // after the sort and before the full list is moved into the result.
    for (std::size_t i = 0; i < hareketler.size() && i < 3; ++i)
        sonHareketler.push_back(hareketler[i]);
    SiraliJson yaklasan = SiraliJson::array();
    for (const SiraliJson* b : yaklasanlar) {
        yaklasan.push_back({{"uuid", "borc-" + std::to_string(b->value("id", qint64(0)))},
                            {"title", b->value("description", "")},
                            {"unit_label", etiketler[b->value("unit_id", qint64(0))]},
                            {"due_on", b->value("due_on", "")},
                            {"open", b->value("open", "0.00")}});
    }
    SiraliJson birimler = SiraliJson::array();
    for (const auto& [id, bo] : bolumler) {
        SiraliJson u = {{"id", id},
                        {"label", etiketler[id]},
                        {"open", utf8(Dec::money(bo.acik))},
                        {"overdue", utf8(Dec::money(bo.geciken))}};
        // The key appears only if an open charge is not yet overdue; a unit whose open charges are
        // all overdue has none.
        if (bo.sonraki)
            u["next_due"] = {{"date", bo.sonraki->value("due_on", "")},
                             {"amount", bo.sonraki->value("open", "0.00")},
                             {"title", bo.sonraki->value("description", "")}};
        if (bo.sonOdeme) u["last_payment"] = odemeJson(*bo.sonOdeme);
        birimler.push_back(std::move(u));
    }
    SakinGorunumu g;
    // With the starting data, contact 11 owes 750.00 for last month and 750.00 for this one:
    // balance 1500.00, overdue 750.00, paid 750.00. The unread count is fixed at 1 and corresponds
    // to the single unread announcement set in the constructor; change both together.
    g.ozet = {{"balance", utf8(Dec::money(bakiye))},
              {"overdue", utf8(Dec::money(geciken))},
              {"unread_announcements", 1},
              {"toplam_odenen", utf8(Dec::money(odenen))},
              {"last_payments", std::move(sonOdemeler)},
              {"son_hareketler", std::move(sonHareketler)},
              {"upcoming", std::move(yaklasan)},
              {"units", std::move(birimler)}};
    g.hareketler = std::move(hareketler);
    return g;
}

DemoVerisi::DemoVerisi(SahteServis& servis, QDate gun)
    : temel_(servis),
      esitleme_(servis),
      kullanicilar_(servis),
      firmalar_(servis, &kullanicilar_),
      sakin_(servis) {
    // Verilen gün sabittir; verilmezse her an hizmetin saatiyle bugündür (gösterim gece yarısını
    // geçebilir).
    SahteServis* saatli = &servis;
    // The two lambdas have different types, so one is wrapped explicitly to give the conditional
    // expression a common type.
    std::function<QDate()> bugunu = gun.isValid() ? std::function<QDate()>([gun] { return gun; })
                                                  : [saatli] { return yerelTarih(saatli->saat()); };
    // Used for the data built once here. The callbacks call bugunu() again instead, so after
    // midnight charges can become overdue although their dates stay the same.
    const QDate bugun = bugunu();
    const QString adres = servis.adres();
    // The handler shares the flag with this object, so switching it later affects the next
    // request. While it is off, the empty result lets the request go on to its normal route.
    auto kesik = kesik_;
    servis.davranis(QStringLiteral(".*"), [kesik](const Istek&) -> std::optional<Yanit> {
        if (kesik->load()) return Yanit::baglantiKapat();
        return std::nullopt;
    });

    // Gösterimin kodu elle denemeler için her eşlemede yeniden geçer; olaylar hizmetin bütün
    // denetiminden geçer.
    temel_.yinelenebilirKodEkle(kEslemeKodu, QStringLiteral("A7"));
    esitleme_.setOlayDenetleyici(olayDenetle);
    temel_.hesapEkle(kPanelEpostasi, kPanelParolasi,
                     {{kDemoAbone, QStringLiteral("Çağlayan Gıda"), adres}});
    // The numbers 1, kSite and 8 are also the keys of the ledger and of the users' tokens below,
    // so a company has to be changed in all three places.
    firmalar_.setFirmalar(
        {{1, QStringLiteral("Çağlayan Gıda"), kDemoAbone, QStringLiteral("ticari")},
         {kSite, QStringLiteral("Yeşil Vadi Sitesi"), QStringLiteral("yesil-vadi"),
          QStringLiteral("apartman")},
         {8, QStringLiteral("Ev"), QStringLiteral("ev"), QStringLiteral("kisisel")}});

    // Cihaz kullanıcıları: paylaşımlı yapınca ilk kullanıcı hesabın sahibi olur; kasiyer sonra
    // eklenebilir. Kaydedilen kullanıcının imzası eşitlemede tanınır; paylaşımlı cihazın
    // anlık görüntüsü kullanıcının belirteciyle istenir.
    kullanicilar_.setHesapKullanicisi({1,
                                       QStringLiteral("Şükrü Çağlayan"),
                                       QStringLiteral("yonetici"),
                                       {{1, QStringLiteral("p1-yonetici")},
                                        {kSite, QStringLiteral("p7-yonetici")},
                                        {8, QStringLiteral("p8-yonetici")}}});
    // The cashier has a token only for the shop, while the account owner has one for each of the
    // three companies.
    kullanicilar_.adayEkle({2,
                            QStringLiteral("Ayten Kara"),
                            QStringLiteral("kasiyer"),
                            {{1, QStringLiteral("p1-kasiyer")}}});
    {
        // Local copies are made for the callback to hold, and it is mutable because it calls
        // setters on them.
        EsitlemeUclari esitleme = esitleme_;
        TemelUclar temel = temel_;
        kullanicilar_.setKayitBildirimi(
            [esitleme, temel](const Istek& i, const KullaniciUclari::CihazKullanicisi& k,
                              bool paylasima) mutable {
                // The key is added on each registration, before the early return, so the user's
                // signature is known even when the device is not being shared.
                esitleme.kullaniciAnahtariEkle(k.kisi.kullaniciId, k.acikAnahtar);
                if (!paylasima) return;
                for (const TemelUclar::Eslenen& e : temel.eslenenler()) {
                    // Finds the device by the token of the request, since the callback is not
                    // handed a device number.
                    if (e.belirtec != i.belirtec()) continue;
                    esitleme.setImzaBilgisi(e.cihazKimligi, QString(), temel.kiraciKimligi());
                }
            });
    }

    // Hizmetin kabul ettiği kayıtlar şirketin verisine işlenir: sonraki görüntü bakiyeleri,
    // stokları, aidat borçlarını ve günün rakamlarını yapılanla taşır. Sakinin gördüğü de.
    defter_ = std::make_shared<DemoDefteri>(
        QMap<qint64, SiraliJson>{{1, demoDukkanGoruntusu()["data"]},
                                 {kSite, demoSiteGoruntusu(bugun)["data"]},
                                 {8, demoHaneGoruntusu(bugun)["data"]}});
    // Geçmiş aidat ödemeleri (borçlardan düşülmüş) ve hanenin bu ayki kayıtları: bütçe
    // satırlarının harcananı ve ay maaşı.
    auto odeme = [&](const char* kimlik, qint64 bolum, qint64 cari, QDate gun, const char* tutar,
                     int makbuz) {
        // The year in the receipt is that of the payment, as this gun hides the constructor's
        // parameter. The number is padded to three digits: 41 in 2024 gives M-2024-041.
        defter_->aidatOdemesiEkle(
            kSite,
            {QString::fromLatin1(kimlik), bolum, cari, QString::fromStdString(gunMetni(gun)),
             Dec(QString::fromLatin1(tutar)),
             QStringLiteral("M-%1-%2").arg(gun.year()).arg(makbuz, 3, 10, QLatin1Char('0'))});
    };
    // Each date falls after its charge was issued and before it was due. With today at 2024-05-10
    // they are 2024-03-10, 2024-04-08 and 2024-04-12.
    odeme("o1", 1, 11, ayBasi(bugun, -2).addDays(9), "750.00", 41);
    odeme("o2", 3, 15, ayBasi(bugun, -1).addDays(7), "750.00", 49);
    odeme("o3", 2, 14, ayBasi(bugun, -1).addDays(11), "400.00", 52);
    const QString buAy = QString::fromStdString(gunMetni(bugun).substr(0, 7));
    Dec harcanan;
    // Kept in a named variable because the loop below walks a list inside it; a temporary would be
    // destroyed before the first pass.
    const SiraliJson hane = demoHaneGoruntusu(bugun);
    for (const SiraliJson& s : hane["data"]["budget_limits"]["rows"])
        harcanan = harcanan.plus(Dec(qmetin(s["spent"].get<std::string>())));
    // The total is summed from the budget rows, so the month's expenses agree with the budget. The
    // count of 14 is written by hand and does not follow from the rows.
    defter_->rakamEkle(8, buAy, "expenses_month", 14, harcanan);
    defter_->rakamEkle(8, buAy, "income_month", 1, Dec(QStringLiteral("42500.00")));

    auto defter = defter_;
    SakinUclari sakin = sakin_;
    // Recomputes the resident's summary and movements in full from the ledger, instead of
    // adjusting the old ones, so cancelled records need no special handling. If the site has no
    // dues data, the previous view stays.
    auto sakinGuncelle = [defter, sakin, bugunu]() mutable {
        const auto aidat = defter->aidat(kSite);
        if (!aidat) return;
        SakinGorunumu g = demoSakinGorunumu(*aidat, kSakinCari, bugunu());
        sakin.setOzet(kSite, std::move(g.ozet));
        sakin.setHareketler(kSite, std::move(g.hareketler));
    };
    // The pointer is shared and its content is tested at each call, so an extra callback set after
    // construction is still used.
    auto ek = ekBildirim_;
    SahteServis* hizmet = &servis;
    esitleme_.setSonucBildirimi([defter, ek, hizmet, sakinGuncelle](
                                    const SiraliJson& olay, const SiraliJson& sonuc) mutable {
        // The ledger must be updated first: the resident's view is computed from it, and the extra
        // callback then finds both up to date.
        defter->isle(tPaketSirketi, olay, sonuc, hizmet->saat());
        if (tPaketSirketi == kSite) sakinGuncelle();
        if (*ek) (*ek)(olay, sonuc);
    });
    servis.yol(QStringLiteral("POST"), uc::kKok + QStringLiteral("/sync/batch"),
               [esitleme = esitleme_](const Istek& i) {
                   // Set before the batch is processed, on the same thread, because the result
                   // callback is not given the company. Writing 0 when there is no company number
                   // prevents one left by an earlier request on this thread from being used.
                   tPaketSirketi = i.json ? uc::tamsayi(*i.json, "company_id").value_or(0) : 0;
                   // The captured copy is const inside the lambda, so a local copy is needed for
                   // the call.
                   EsitlemeUclari e = esitleme;
                   return e.paketIsle(i);
               });

    // Her şirketin görüntüsü tek, tam sayfadır; imleçli istek de onu alır (aynı kayıtlar
    // yeniden yazılır). Paylaşımlı cihaz kullanıcının belirteciyle ister.
    servis.yol(QStringLiteral("GET"), QStringLiteral("/api/v1/snapshot"),
               [&servis, defter, bildirim = goruntuBildirimi_, bugunu,
                yazi = yaziOlcegi_](const Istek& i) {
                   // The identity check comes first, so a rejected request gets its error before
                   // any company is looked up.
                   if (auto y = servis.kullaniciYoluKimligi(i)) return *y;
                   const QString sirket = i.sorguDegeri(QStringLiteral("company_id")).value_or("");
                   // A missing or non-numeric company_id converts to 0, which is not a key of the
                   // ledger, and ends in the 404 below.
                   const auto veri = defter->veri(sirket.toLongLong(), bugunu(), servis.saat());
                   if (!veri) {
                       return Yanit::hata(404, QStringLiteral("not_found"),
                                          QStringLiteral("Şirket bulunamadı."));
                   }
                   // The callback sees the ledger's data as it is, before the font scale is added
                   // to the page.
                   if (*bildirim) (*bildirim)(sirket.toLongLong(), *veri);
                   SiraliJson sayfa = {{"data", *veri}};
                   // Zero or less means no setting, and the "accessibility" key is then left out.
                   // The scale goes into the page only, not into the ledger.
                   if (const int y = yazi->load(); y > 0)
                       sayfa["data"]["accessibility"] = {{"font_scale", y}};
                   // Company 1 gets "demo-1". The cursor is not read back here, since each answer
                   // is the whole snapshot.
                   sayfa["next_cursor"] = utf8(QStringLiteral("demo-") + sirket);
                   sayfa["complete"] = true;
                   sayfa["server_time"] = utf8(isoMetni(servis.saat()));
                   return Yanit::json(sayfa);
               });

    // Düz panel sayfaları; tek kullanımlık giriş adresi panele yönlendirir.
    servis.yol(QStringLiteral("GET"), QStringLiteral("/app(/.*)?"), demoPanelSayfasi);
    // The target /app is answered by the panel route registered just above.
    servis.yol(QStringLiteral("GET"), QStringLiteral("/web-giris/.*"), [](const Istek&) {
        return Yanit::ham(302, {}, "text/plain").baslik("Location", "/app");
    });

    // Sitenin sakini: A Blok / 10'un maliki. Özeti ve hareketleri sitenin borçlarından.
    sakin_.sakinEkle(kSakinEpostasi,
                     {{QStringLiteral("yesil-vadi"), QStringLiteral("Yeşil Vadi Sitesi"), adres}});
    sakin_.kodVer(kSakinEpostasi, kSakinKodu);
    sakin_.setKullanici(demoJson(R"({"name":"Ayşe Yılmaz","email":"ayse.yilmaz@ornek.com.tr"})"));
    // The number 7 and the slug are written out inside the raw text, so they must be kept equal to
    // kSite and to the site's entry in the company list by hand.
    sakin_.setFirmalar(demoJson(R"([{"id":7,"slug":"yesil-vadi","name":"Yeşil Vadi Sitesi",
        "features":{"movements":true,"payment":false,"income_expense":true}}])"));
    // Fills the view once at the start; otherwise the resident would have no figures until the
    // first event of the site is processed.
    sakinGuncelle();
    const QDate duyuruGunu = bugun.addDays(-2);
    sakin_.setDuyurular(
        kSite, SiraliJson::array(
                   {{{"uuid", "d1"},
                     {"title", "Asansör bakımı: Perşembe 09.00–12.00"},
                     {"published_at", gunMetni(duyuruGunu) + "T07:00:00Z"},
                     {"pinned", true},
                     {"read", false},
                     {"excerpt", "A Blok asansörü bakım süresince kullanılamayacaktır."},
                     {"body",
                      "Değerli sakinlerimiz,\n\nA Blok asansörünün yıllık bakımı Perşembe günü "
                      "09.00 ile 12.00 arasında yapılacaktır.\n\nSite Yönetimi"}}}));
    // Yılın işletme projesi Ocak başında yayımlanır.
    const int projeYili = bugun >= QDate(bugun.year(), 1, 5) ? bugun.year() : bugun.year() - 1;
    sakin_.setBelgeler(
        kSite, SiraliJson::array({{{"uuid", "b1"},
                                   {"title", std::to_string(projeYili) + " işletme projesi"},
                                   {"kind", "Bütçe"},
                                   {"date", std::to_string(projeYili) + "-01-05"}}}));
}

}  // namespace lorbek::test
