/*
 * Builds two fixed snapshots as JSON, one of an apartment site and one of a household, in the form
 * {"data": ...}. Small helpers make the repeated rows, and the settings of apartmanGoruntusu
 * change labels, permissions, the truncation mark and the presence of the dues data. The builders
 * keep no state, so a call returns a fresh value. Ids tie the parts together: unit, contact and
 * category numbers in one list must exist in the others, and the debt summaries must agree with
 * the open charges.
 */
#include "ornek_goruntuler.h"

namespace lorbek::test {

namespace {

SiraliJson sakin(qint64 cari, const char* rol, const char* baslangic, const char* bitis = nullptr) {
    SiraliJson s = {{"contact_id", cari}, {"role", rol}, {"starts_on", baslangic}};
    // The key is written even without an end date, with null meaning still resident. The choice is
    // needed because a JSON string cannot be built from a null pointer.
    s["ends_on"] = bitis ? SiraliJson(bitis) : SiraliJson();
    return s;
}

SiraliJson kisi(qint64 id, const char* ad) {
    return {{"id", id}, {"name", ad}};
}

SiraliJson hesap(qint64 id, const char* ad, const char* tur, const char* para) {
    SiraliJson h = {{"id", id}, {"name", ad}, {"type", tur}};
    // Unlike ends_on, a missing currency leaves the key out altogether.
    if (para) h["currency_code"] = para;
    return h;
}

}  // namespace

SiraliJson apartmanGoruntusu(const ApartmanGoruntusuAyari& ayar) {
    struct Bolum {
        qint64 id;
        const char* no;
        const char* tur;
        const char* bloksuzAd;
        SiraliJson sakinler;
    };
    // The ids run 1 to 5 while the labels are mixed ("10", "B", "2", "a", "1"), so sorting by
    // label gives a different order from sorting by id. The unit without residents uses array()
    // explicitly, since empty braces would give null and not an empty list.
    const Bolum bolumler[] = {
        {1,
         "10",
         "daire",
         "Daire",
         {sakin(11, "malik", "2020-01-01"), sakin(12, "malik", "2015-01-01", "2019-12-31"),
          sakin(13, "kiraci", "2024-05-02")}},
        {2, "B", "dukkan", "Dükkân", {sakin(14, "malik", "2018-03-01")}},
        {3, "2", "daire", "Daire", {sakin(15, "malik", "2021-06-01")}},
        {4, "a", "depo", "Depo", SiraliJson::array()},
        {5,
         "1",
         "daire",
         "Daire",
         {sakin(16, "malik", "2019-01-01"), sakin(17, "kiraci", "2023-01-01")}},
    };
    SiraliJson birimler = SiraliJson::array();
    for (const Bolum& b : bolumler) {
        SiraliJson u = {{"id", b.id}, {"type", b.tur}};
        // With blocks the first unit is "A Blok / 10"; without them it becomes "Daire 10" and
        // block is null, not absent.
        if (ayar.bloklu) {
            u["label"] = std::string("A Blok / ") + b.no;
            u["block"] = "A Blok";
        } else {
            u["label"] = std::string(b.bloksuzAd) + " " + b.no;
            u["block"] = nullptr;
        }
        u["residents"] = b.sakinler;
        birimler.push_back(u);
    }
    // Amounts are texts with two decimals. A null enEski or sonOdeme becomes a JSON null, which
    // here stands for no payment in units 2 and 5.
    auto ozet = [](qint64 bolum, qint64 cari, const char* acik, const char* geciken,
                   const char* enEski, const char* sonOdeme) {
        SiraliJson d = {
            {"unit_id", bolum}, {"contact_id", cari}, {"open", acik}, {"overdue", geciken}};
        d["oldest_due"] = enEski ? SiraliJson(enEski) : SiraliJson();
        d["last_payment"] = sonOdeme ? SiraliJson(sonOdeme) : SiraliJson();
        return d;
    };
    auto borc = [](qint64 id, qint64 bolum, qint64 cari, const char* aciklama, const char* vade,
                   const char* duzenleme, const char* acik) {
        return SiraliJson{{"id", id},           {"unit_id", bolum},
                          {"contact_id", cari}, {"description", aciklama},
                          {"due_on", vade},     {"issued_on", duzenleme},
                          {"open", acik}};
    };
    // Summaries and charges must be edited together. For unit 1 the charges 1250.50 and 249.50 add
    // up to the open 1500.00; only the first is due before 2024-05-01, so overdue is 1250.50 and
    // oldest_due is 2024-03-01. For unit 5, 500.00 and 1500.00 make 2000.00, with 500.00 overdue.
    // kisaltilmis sets only the truncated mark; the charges listed stay the same.
    SiraliJson aidat = {
        {"units", birimler},
        {"debts",
         {ozet(1, 11, "1500.00", "1250.50", "2024-03-01", "2024-04-10"),
          ozet(2, 14, "50.00", "50.00", "2024-04-15", nullptr),
          ozet(3, 15, "350.00", "0.00", "2024-05-15", "2024-04-12"),
          ozet(5, 16, "2000.00", "500.00", "2024-04-01", nullptr)}},
        {"open_charges",
         {borc(1, 1, 11, "Mart aidatı", "2024-03-01", "2024-02-20", "1250.50"),
          borc(2, 1, 11, "Mayıs aidatı", "2024-05-15", "2024-05-01", "249.50"),
          borc(3, 2, 14, "Nisan aidatı", "2024-04-15", "2024-04-01", "50.00"),
          borc(4, 3, 15, "Mayıs aidatı", "2024-05-15", "2024-05-01", "350.00"),
          borc(5, 5, 16, "Nisan aidatı", "2024-04-01", "2024-03-20", "500.00"),
          borc(6, 5, 16, "Yakıt", "2024-06-01", "2024-04-25", "1500.00")}},
        {"at", "2024-05-01T06:00:00.000Z"},
        {"truncated", ayar.kisaltilmis},
    };
    SiraliJson izinler = {{"role", "yonetici"}};
    // Without a value the "aidat" key is left out of the permissions, which differs from an empty
    // list.
    if (ayar.aidatIzinleri) izinler["aidat"] = *ayar.aidatIzinleri;
    SiraliJson veri = {
        {"company", {{"id", 7}, {"name", "Yeşil Vadi Sitesi"}, {"edition", "apartman"}}},
        {"permissions", izinler},
        {"contacts",
         {kisi(11, "Ayşe Yılmaz"), kisi(12, "Mehmet Kaya"), kisi(13, "Işıl Öztürk"),
          kisi(14, "İsmail Demir"), kisi(15, "Zeynep Çelik"), kisi(16, "Ilgaz Şahin"),
          kisi(17, "Elif Arslan")}},
        {"accounts",
         {hesap(1, "Merkez Kasa", "cash", "TRY"), hesap(2, "Site Bankası", "bank", "TRY"),
          hesap(3, "Döviz Hesabı", "bank", "USD"), hesap(4, "POS", "pos", "TRY")}},
    };
    // When the data is switched off the key stays, with null as its value.
    veri["aidat"] = ayar.aidatVar ? aidat : SiraliJson();
    return {{"data", veri}};
}

SiraliJson kisiselGoruntusu() {
    auto kategori = [](qint64 id, const char* ad, std::optional<qint64> ust = std::nullopt) {
        SiraliJson k = {{"id", id}, {"name", ad}};
        // Only Manav (22) has a parent here, Market (21); the others carry null.
        k["parent_id"] = ust ? SiraliJson(*ust) : SiraliJson();
        return k;
    };
    auto satir = [](qint64 kategori, const char* ad, const char* limit, const char* harcanan) {
        return SiraliJson{
            {"category_id", kategori}, {"name", ad}, {"limit", limit}, {"spent", harcanan}};
    };
    // The rows cover both sides of the limit: Bağış is exactly at 100.00, Kırtasiye is over by
    // 0.50, Aidat by 20.00, and the rest stay below. Manav and Giyim have no row at all, so a
    // reader must cope with categories that have no budget.
    SiraliJson veri = {
        {"company", {{"id", 8}, {"name", "Ev"}, {"edition", "kisisel"}}},
        {"permissions", {{"role", "yonetici"}}},
        {"accounts", {hesap(1, "Banka", "bank", "TRY"), hesap(2, "Cüzdan", "cash", "TRY")}},
        {"categories",
         {kategori(21, "Market"), kategori(22, "Manav", 21), kategori(23, "Faturalar"),
          kategori(24, "Ulaşım"), kategori(25, "Eğlence"), kategori(26, "Giyim"),
          kategori(27, "Aidat"), kategori(28, "Bağış"), kategori(29, "Kırtasiye")}},
        {"income_categories", {kategori(31, "Maaş"), kategori(32, "Kira geliri")}},
        {"budget_limits",
         {{"rows",
           {satir(21, "Market", "1000.00", "750.00"), satir(23, "Faturalar", "1000.00", "900.00"),
            satir(24, "Ulaşım", "1000.00", "500.00"), satir(25, "Eğlence", "1000.00", "800.00"),
            satir(27, "Aidat", "100.00", "120.00"), satir(28, "Bağış", "100.00", "100.00"),
            satir(29, "Kırtasiye", "100.00", "100.50")}},
          {"month", "2024-05"},
          {"at", "2024-05-01T06:00:00.000Z"}}},
    };
    return {{"data", veri}};
}

}  // namespace lorbek::test
