// Satış noktası ayarları: meta okuyucusundan mod, muafiyet, yuvarlama adımı, satış noktaları,
// veresiye izni ve ödeme ekranının sunduğu satış türleri.
#include "kesinti/pos_ayari.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace lorbek;

namespace {

MetaOku okuyucu(const QMap<QString, QString>& meta) {
    return [meta](const QString& anahtar) -> std::optional<QString> {
        const auto it = meta.find(anahtar);
        return it == meta.end() ? std::nullopt : std::optional<QString>(*it);
    };
}

QStringList etiketler(const std::vector<PosAyari::Tur>& turler) {
    QStringList e;
    for (PosAyari::Tur t : turler) e << turEtiketi(t);
    return e;
}

const QString kAcik = QStringLiteral(R"({"enabled":true})");
const QString kYonetir = QStringLiteral(R"({"can_manage_pos":true})");
// İki satış noktası: yalnız 2 veresiyeye açık.
const QString kIkiKasa = QStringLiteral(
    R"([{"id":1,"name":"Ön","allow_pending":false},{"id":2,"name":"Arka","allow_pending":true}])");
const QStringList kHepsi = {"ÖKC fişi verildi", "Veresiye", "Fatura istiyor"};
const QStringList kOkc = {"ÖKC fişi verildi"};

}  // namespace

TEST(PosAyari, SunulanSatisTurleri) {
    struct Durum {
        const char* ad;
        QMap<QString, QString> meta;
        QStringList turler;
    };
    const std::vector<Durum> durumlar = {
        {"pos yok", {}, kHepsi},
        {"pos bozuk JSON", {{"pos", "{enabled"}}, kHepsi},
        {"pos nesne değil", {{"pos", "[true]"}}, kHepsi},
        {"mod kapalı", {{"pos", R"({"enabled":false})"}}, kHepsi},
        {"muaf esnaf", {{"pos", R"({"enabled":true,"tax_exempt_trader":true})"}}, {"Muaf"}},
        {"muaf esnaf, mod kapalı", {{"pos", R"({"tax_exempt_trader":true})"}}, {"Muaf"}},
        {"muaflık metin \"true\" değil", {{"pos", R"({"tax_exempt_trader":"true"})"}}, kHepsi},
        {"açık, yönetim izni yok",
         {{"pos", kAcik}, {"permissions", R"({"can_manage_pos":false})"}},
         kOkc},
        {"açık, izinler yok", {{"pos", kAcik}}, kOkc},
        {"açık, izinler bozuk", {{"pos", kAcik}, {"permissions", "{"}}, kOkc},
        {"açık, yönetir, satış noktası yok", {{"pos", kAcik}, {"permissions", kYonetir}}, kHepsi},
        {"açık, yönetir, liste bozuk",
         {{"pos", kAcik}, {"permissions", kYonetir}, {"pos_registers", "{}"}},
         kHepsi},
        {"tek satış noktası kapalı",
         {{"pos", kAcik}, {"permissions", kYonetir}, {"pos_registers", R"([{"id":1}])"}},
         kOkc},
        {"tek satış noktası açık",
         {{"pos", kAcik},
          {"permissions", kYonetir},
          {"pos_registers", R"([{"id":1,"allow_pending":true}])"}},
         kHepsi},
        {"seçili olmayan açık",
         {{"pos", kAcik},
          {"permissions", kYonetir},
          {"pos_registers", kIkiKasa},
          {"secili_kasa", "1"}},
         kOkc},
        {"seçili açık",
         {{"pos", kAcik},
          {"permissions", kYonetir},
          {"pos_registers", kIkiKasa},
          {"secili_kasa", " 2 "}},
         kHepsi},
        {"seçili yok, biri açık",
         {{"pos", kAcik},
          {"permissions", kYonetir},
          {"pos_registers", kIkiKasa},
          {"secili_kasa", "9"}},
         kHepsi},
        {"seçili okunamıyor, biri açık",
         {{"pos", kAcik},
          {"permissions", kYonetir},
          {"pos_registers", kIkiKasa},
          {"secili_kasa", "iki"}},
         kHepsi},
        {"seçili yok, hiçbiri açık değil",
         {{"pos", kAcik},
          {"permissions", kYonetir},
          {"pos_registers", R"([{"id":1},{"id":2,"allow_pending":1}])"}},
         kOkc},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(etiketler(PosAyari::turler(okuyucu(d.meta))), d.turler);
    }
}

TEST(PosAyari, AyarlarVeSatisNoktalari) {
    struct Durum {
        QString pos;
        PosAyari ayar;
    };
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
        if (!d.pos.isEmpty()) meta.insert(QStringLiteral("pos"), d.pos);
        EXPECT_EQ(PosAyari::oku(okuyucu(meta)), d.ayar);
    }

    // Nesne olmayan ve kimliği sayı olmayan girdiler atlanır; kesirli kimlik kesilir; sıra kalır.
    const QMap<QString, QString> meta = {
        {"pos", kAcik},
        {"pos_registers",
         R"([{"id":3,"name":"Ön","allow_pending":true},"kasa",{"id":"4"},{"name":"kimliksiz"},)"
         R"({"id":5.9,"name":7},{"id":1e30},{"id":1,"allow_pending":"true"}])"}};
    const std::vector<PosAyari::Kasa> beklenen = {{3, "Ön", true}, {5, "", false}, {1, "", false}};
    EXPECT_EQ(PosAyari::kasalar(okuyucu(meta)), beklenen);
    // Mod kapalıyken satış noktası yoktur.
    QMap<QString, QString> kapali = meta;
    kapali.remove(QStringLiteral("pos"));
    EXPECT_TRUE(PosAyari::kasalar(okuyucu(kapali)).empty());

    EXPECT_EQ(PosAyari::json(std::nullopt), std::nullopt);
    EXPECT_EQ(PosAyari::json(QStringLiteral("[]")), std::nullopt);
    EXPECT_EQ(PosAyari::json(QStringLiteral("{")), std::nullopt);
    EXPECT_EQ(PosAyari::json(QStringLiteral(R"({"a":1})")), Json({{"a", 1}}));
}
