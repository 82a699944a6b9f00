// Satış noktası ayarları: meta okuyucusundan mod, muafiyet, yuvarlama adımı, satış noktaları,
// veresiye izni ve ödeme ekranının sunduğu satış türleri.
#include "kesinti/pos_ayari.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace lorbek;

namespace {

// The returned reader holds its own copy of the map, so it stays valid after the caller's map is
// gone. A missing key gives nullopt, which is different from a key stored with empty text.
MetaOku posOkuyucu(const QMap<QString, QString>& meta) {
    return [meta](const QString& anahtar) -> std::optional<QString> {
        const auto it = meta.find(anahtar);
        return it == meta.end() ? std::nullopt : std::optional<QString>(*it);
    };
}

// Comparing labels makes a failure readable, and QStringList equality also checks the order in
// which the types are offered.
QStringList posEtiketleri(const std::vector<PosAyari::Tur>& turler) {
    QStringList e;
    for (PosAyari::Tur t : turler) e << turEtiketi(t);
    return e;
}

const QString kPosAcik = QStringLiteral(R"({"enabled":true})");
const QString kPosYonetir = QStringLiteral(R"({"can_manage_pos":true})");
// İki satış noktası: yalnız 2 veresiyeye açık.
const QString kPosIkiKasa = QStringLiteral(
    R"([{"id":1,"name":"Ön","allow_pending":false},{"id":2,"name":"Arka","allow_pending":true}])");
// Expected both when the mode is off or unreadable and when it is on with credit allowed.
const QStringList kPosHepsi = {"ÖKC fişi verildi", "Veresiye", "Fatura istiyor"};
// Expected when the mode is on but the permission is missing or no applicable register allows
// credit.
const QStringList kPosOkc = {"ÖKC fişi verildi"};

}  // namespace

// The rows fix an order of decisions. Exemption wins even with the mode off; then a mode that is
// off or unreadable offers everything; then a missing manage permission leaves only the receipt;
// an empty or unreadable register list offers everything. Otherwise the selected register decides:
// " 2 " is trimmed and finds the open register, while "1" finds the closed one and the open
// neighbour does not help. If the selection matches nothing, as with "9" or "iki", one open
// register is enough. Flags count only as JSON true, not as "true" or 1.
TEST(PosAyari, SunulanSatisTurleri) {
    struct Durum {
        const char* ad;
        QMap<QString, QString> meta;
        QStringList turler;
    };
    const std::vector<Durum> durumlar = {
        {"pos yok", {}, kPosHepsi},
        {"pos bozuk JSON", {{"pos", "{enabled"}}, kPosHepsi},
        {"pos nesne değil", {{"pos", "[true]"}}, kPosHepsi},
        {"mod kapalı", {{"pos", R"({"enabled":false})"}}, kPosHepsi},
        {"muaf esnaf", {{"pos", R"({"enabled":true,"tax_exempt_trader":true})"}}, {"Muaf"}},
        {"muaf esnaf, mod kapalı", {{"pos", R"({"tax_exempt_trader":true})"}}, {"Muaf"}},
        {"muaflık metin \"true\" değil", {{"pos", R"({"tax_exempt_trader":"true"})"}}, kPosHepsi},
        {"açık, yönetim izni yok",
         {{"pos", kPosAcik}, {"permissions", R"({"can_manage_pos":false})"}},
         kPosOkc},
        {"açık, izinler yok", {{"pos", kPosAcik}}, kPosOkc},
        {"açık, izinler bozuk", {{"pos", kPosAcik}, {"permissions", "{"}}, kPosOkc},
        {"açık, yönetir, satış noktası yok",
         {{"pos", kPosAcik}, {"permissions", kPosYonetir}},
         kPosHepsi},
        {"açık, yönetir, liste bozuk",
         {{"pos", kPosAcik}, {"permissions", kPosYonetir}, {"pos_registers", "{}"}},
         kPosHepsi},
        {"tek satış noktası kapalı",
         {{"pos", kPosAcik}, {"permissions", kPosYonetir}, {"pos_registers", R"([{"id":1}])"}},
         kPosOkc},
        {"tek satış noktası açık",
         {{"pos", kPosAcik},
          {"permissions", kPosYonetir},
          {"pos_registers", R"([{"id":1,"allow_pending":true}])"}},
         kPosHepsi},
        {"seçili olmayan açık",
         {{"pos", kPosAcik},
          {"permissions", kPosYonetir},
          {"pos_registers", kPosIkiKasa},
          {"secili_kasa", "1"}},
         kPosOkc},
        {"seçili açık",
         {{"pos", kPosAcik},
          {"permissions", kPosYonetir},
          {"pos_registers", kPosIkiKasa},
          {"secili_kasa", " 2 "}},
         kPosHepsi},
        {"seçili yok, biri açık",
         {{"pos", kPosAcik},
          {"permissions", kPosYonetir},
          {"pos_registers", kPosIkiKasa},
          {"secili_kasa", "9"}},
         kPosHepsi},
        {"seçili okunamıyor, biri açık",
         {{"pos", kPosAcik},
          {"permissions", kPosYonetir},
          {"pos_registers", kPosIkiKasa},
          {"secili_kasa", "iki"}},
         kPosHepsi},
        {"seçili yok, hiçbiri açık değil",
         {{"pos", kPosAcik},
          {"permissions", kPosYonetir},
          {"pos_registers", R"([{"id":1},{"id":2,"allow_pending":1}])"}},
         kPosOkc},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(posEtiketleri(PosAyari::turler(posOkuyucu(d.meta))), d.turler);
    }
}

TEST(PosAyari, AyarlarVeSatisNoktalari) {
    struct Durum {
        QString pos;
        // Read from the rows, the values are the mode, the exemption and the rounding step, the
        // last kept as text.
        PosAyari ayar;
    };
    // The rounding step may arrive as a number or as text: 0.25 and "0.05" both end up as text,
    // and null or an absent key becomes "none". The number 1 does not switch the mode on.
    const std::vector<Durum> durumlar = {
        {"", {false, false, "none"}},
        {R"({"enabled":true,"cash_rounding":0.25})", {true, false, "0.25"}},
        {R"({"enabled":true,"cash_rounding":"0.05"})", {true, false, "0.05"}},
        {R"({"enabled":1,"cash_rounding":null})", {false, false, "none"}},
        {R"({"enabled":true,"tax_exempt_trader":true,"cash_rounding":"none"})",
         {true, true, "none"}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.pos.toStdString());
        QMap<QString, QString> meta;
        // An empty string in the table stands for a missing key, so the first row checks the
        // defaults without any stored setting.
        if (!d.pos.isEmpty()) meta.insert(QStringLiteral("pos"), d.pos);
        EXPECT_EQ(PosAyari::oku(posOkuyucu(meta)), d.ayar);
    }

    // Nesne olmayan ve kimliği sayı olmayan girdiler atlanır; kesirli kimlik kesilir; sıra kalır.
    const QMap<QString, QString> meta = {
        {"pos", kPosAcik},
        {"pos_registers",
         R"([{"id":3,"name":"Ön","allow_pending":true},"kasa",{"id":"4"},{"name":"kimliksiz"},)"
         R"({"id":5.9,"name":7},{"id":1e30},{"id":1,"allow_pending":"true"}])"}};
    // The number 7 is not a usable name, so register 5 stays with an empty one; 1e30 does not fit
    // in 64 bits and its entry is dropped; the text "true" leaves credit closed for register 1.
    const std::vector<PosAyari::Kasa> beklenen = {{3, "Ön", true}, {5, "", false}, {1, "", false}};
    EXPECT_EQ(PosAyari::kasalar(posOkuyucu(meta)), beklenen);
    // Mod kapalıyken satış noktası yoktur.
    QMap<QString, QString> kapali = meta;
    // The register list stays in the map, so the empty result comes from the mode and not from
    // missing data.
    kapali.remove(QStringLiteral("pos"));
    EXPECT_TRUE(PosAyari::kasalar(posOkuyucu(kapali)).empty());

    // Only a JSON object is returned. Absent text, a valid array and broken JSON all give the same
    // nullopt, so callers need a single check.
    EXPECT_EQ(PosAyari::json(std::nullopt), std::nullopt);
    EXPECT_EQ(PosAyari::json(QStringLiteral("[]")), std::nullopt);
    EXPECT_EQ(PosAyari::json(QStringLiteral("{")), std::nullopt);
    EXPECT_EQ(PosAyari::json(QStringLiteral(R"({"a":1})")), Json({{"a", 1}}));
}

// Satış noktası listesinin tek okuyucusu: hangi girdinin nokta sayıldığı, hangisinin atlandığı.
TEST(KayitliKasalar, GecerliKimlikKurali) {
    struct Durum {
        const char* ad;
        // nullopt is a key that was never stored, a case apart from text that cannot be parsed.
        std::optional<QString> metin;
        std::vector<std::int64_t> idler;
    };
    // The brackets balance, so only the nesting depth can make this text unacceptable. The valid
    // entry with id 1 in front of it is lost too: the whole list is refused, not just the deep
    // element.
    const QString derin = QString(300, u'[') + QString(300, u']');
    // Range is checked before conversion: 18446744073709551615 cast to a signed 64-bit integer
    // would turn into -1, and 9223372036854775808 is one above the maximum. The two limits
    // themselves are valid, as are negative ids and 0, which 0.5 is cut to. Since 1.0 reads as 1,
    // it counts as a duplicate, and duplicates are not merged at this stage.
    const std::vector<Durum> durumlar = {
        {"yok", std::nullopt, {}},
        {"geçersiz JSON", QStringLiteral("[{"), {}},
        {"liste değil", QStringLiteral(R"({"id":1})"), {}},
        {"iç içelik sınırını aşan", QStringLiteral(R"([{"id":1},)") + derin + u']', {}},
        {"nesne olmayan ve kimliği sayı olmayanlar",
         QStringLiteral(
             R"([{"id":1},"x",7,null,{},{"id":"2"},{"id":null},{"id":true},{"id":[3]}])"),
         {1}},
        {"64 bite sığmayan kimlik eksiye dönmez",
         QStringLiteral(R"([{"id":18446744073709551615},{"id":9223372036854775808},{"id":9.3e18},)"
                        R"({"id":-9.3e18},{"id":1e300},{"id":4}])"),
         {4}},
        {"sınırdaki kimlikler",
         QStringLiteral(R"([{"id":9223372036854775807},{"id":-9223372036854775808},{"id":-1}])"),
         {INT64_MAX, INT64_MIN, -1}},
        {"kesirli kimlik sıfıra doğru kesilir",
         QStringLiteral(R"([{"id":3.9},{"id":-2.5},{"id":0.5}])"),
         {3, -2, 0}},
        {"aynı kimlik iki kez: ikisi de kalır", QStringLiteral(R"([{"id":1},{"id":1.0}])"), {1, 1}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        std::vector<std::int64_t> idler;
        // Ids are collected in list order, so the comparison also catches reordering and lost
        // duplicates.
        for (const KayitliKasa& k : kayitliKasalar(d.metin)) idler.push_back(k.id);
        EXPECT_EQ(idler, d.idler);
    }

    // Ek kimlik alanları okumayı düşürmez: bozuk olan yok sayılır.
    const auto kasalar = kayitliKasalar(QStringLiteral(
        R"([{"id":1,"name":"Ön","price_list_id":"3","cash_account_id":2.7,)"
        R"("card_account_id":18446744073709551615},{"id":2},{"id":1,"name":"Son"}])"));
    // Must stop the test on failure, because the lines below index into the vector.
    ASSERT_EQ(kasalar.size(), 3u);
    // Extra ids follow the same number rule as the main id: the text "3" is refused, 2.7 is cut to
    // 2 and an overflowing value is refused. A refused value looks the same as an absent key, here
    // transfer_account_id.
    EXPECT_EQ(kasalar[0].kimlik("price_list_id"), std::nullopt);
    EXPECT_EQ(kasalar[0].kimlik("cash_account_id"), 2);
    EXPECT_EQ(kasalar[0].kimlik("card_account_id"), std::nullopt);
    EXPECT_EQ(kasalar[0].kimlik("transfer_account_id"), std::nullopt);
    // Aynı kimlikli girdilerden sonuncusu bulunur.
    ASSERT_TRUE(kasaBul(kasalar, 1));
    // The list holds ids 1, 2, 1, so the search must give the third entry, "Son", and not the
    // first, "Ön".
    EXPECT_EQ(kasaBul(kasalar, 1)->nokta.value("name", ""), "Son");
    // An unknown id gives a null pointer, so callers must test the result before using it.
    EXPECT_EQ(kasaBul(kasalar, 3), nullptr);

    // The stored selection is text, and its rule is stricter than that of the JSON ids:
    // surrounding spaces and a minus sign are fine, but "2.0" is refused although 1.0 is a valid
    // id in the list. A value beyond 64 bits gives nullopt and does not wrap.
    EXPECT_EQ(seciliKasaOku(QStringLiteral(" 2 ")), 2);
    EXPECT_EQ(seciliKasaOku(QStringLiteral("-7")), -7);
    EXPECT_EQ(seciliKasaOku(QStringLiteral("2.0")), std::nullopt);
    EXPECT_EQ(seciliKasaOku(QStringLiteral("18446744073709551615")), std::nullopt);
    EXPECT_EQ(seciliKasaOku(std::nullopt), std::nullopt);

    // Ödeme ekranının satış noktaları aynı listedir.
    const QMap<QString, QString> meta = {
        {"pos", kPosAcik},
        {"pos_registers",
         R"([{"id":18446744073709551615,"name":"Taşan"},{"id":"9"},{"id":4,"name":"Arka"}])"}};
    // The overflowing id and the text id "9" are skipped here as well, which leaves register 4
    // alone, with credit closed because allow_pending is absent.
    const std::vector<PosAyari::Kasa> beklenen = {{4, "Arka", false}};
    EXPECT_EQ(PosAyari::kasalar(posOkuyucu(meta)), beklenen);
}
