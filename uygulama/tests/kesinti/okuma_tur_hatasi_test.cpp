// Yerel veride beklenmeyen türde bir değer: sorgu çökmez, çağıranın yakalayabileceği
// DegerTuruHatasi (bir BicimHatasi) yükselir.
#include "okuma_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// The lambdas in the table below are not members and reach the fixture through a reference, so the
// using declarations republish the helpers they call as public.
class TurHatasiTesti : public OkumaTesti {
  public:
    using OkumaTesti::cariEkle;
    using OkumaTesti::hesapEkle;
    using OkumaTesti::meta;
    using OkumaTesti::metaJson;
    using OkumaTesti::olay;
    using OkumaTesti::sql;
    using OkumaTesti::urunEkle;
    using OkumaTesti::yanit;
    using OkumaTesti::zaman;

    // The cases run inside one test body and so share one database. Several of them write id 1,
    // and a broken row left behind would raise the error on behalf of a later case that had
    // stopped raising it.
    void temizle() {
        for (const char* t : {"giden", "sonuc", "urun", "urun_birim_barkod", "cari", "hesap",
                              "kategori", "gelir_kategori", "fiyat_listesi", "aidat_bolum",
                              "aidat_sakin", "aidat_ozet", "aidat_borc", "butce_limit"}) {
            // A table name cannot be bound as an SQL parameter, so it is joined into the text; the
            // names come from the fixed list above.
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        }
        // One case leaves a numeric role in permissions, and the next one also calls kayitlar.
        // Without this reset that next case would pass on the leftover role and not on its own bad
        // envelope.
        for (const char* k : {"permissions", "summary", "upcoming_due", "pos_registers"}) {
            meta(k, std::nullopt);
        }
    }
};

// Breaking the data and asking for it are separate steps so that the test can put the query alone
// inside its try block. An exception from the preparation then fails the test and is not taken for
// the expected error.
struct TurHatasiDurumu {
    const char* ad;
    std::function<void(TurHatasiTesti&)> boz;
    // Takes the fixture as well, because some queries need the current time from its clock.
    std::function<void(TurHatasiTesti&, KesintiOkuma&)> sor;
};

const TurHatasiDurumu kTurHatasiDurumlari[] = {
    {"ürün adı ikili veri",
     [](TurHatasiTesti& t) {
         t.urunEkle(1, QStringLiteral("Çay"));
         // SQLite does not convert a blob literal to the column's type, so the name really comes
         // back as binary. No WHERE is needed: the table was emptied and holds this one row.
         t.sql(QStringLiteral("UPDATE urun SET ad = X'00ff'"));
     },
     [](TurHatasiTesti&, KesintiOkuma& o) { o.urun(1); }},
    {"ürün barkodu ikili veri",
     [](TurHatasiTesti& t) {
         t.urunEkle(1, QStringLiteral("Çay"));
         // The search term matches the name, so the row belongs to the result and its barcode has
         // to be read.
         t.sql(QStringLiteral("UPDATE urun SET barkod = X'01'"));
     },
     [](TurHatasiTesti&, KesintiOkuma& o) { o.urunAra(QStringLiteral("çay"), 8); }},
    {"hızlı carinin adı sayı",
     [](TurHatasiTesti& t) {
         t.olay(1, "contact.create", {{"name", 5}});
     },
     [](TurHatasiTesti&, KesintiOkuma& o) { o.cariAra(QString(), 8); }},
    {"carinin fiyat listesi metin",
     [](TurHatasiTesti& t) {
         // The digits are quoted on purpose: a JSON string "3" is not accepted in place of the
         // number 3.
         t.cariEkle(1, QStringLiteral("Ali"), {}, {}, QStringLiteral(R"({"price_list_id":"3"})"));
     },
     [](TurHatasiTesti&, KesintiOkuma& o) { o.cari(QStringLiteral("c:1")); }},
    {"hesap türü sayı",
     [](TurHatasiTesti& t) {
         // Written as raw SQL because the type has to be the JSON number 1, where hesapEkle is
         // given a text such as "cash".
         t.sql(
             QStringLiteral("INSERT INTO hesap(id, ad, veri) VALUES (1, 'Kasa', '{\"type\":1}')"));
     },
     [](TurHatasiTesti& t, KesintiOkuma& o) { o.gunlukKasa(t.zaman->simdi()); }},
    {"gelir kategorisinin üstü metin",
     [](TurHatasiTesti& t) {
         // Text that does not look like a number stays text in SQLite even in an integer column,
         // so 'x' reaches the reader unchanged.
         t.sql(
             QStringLiteral("INSERT INTO gelir_kategori(id, ad, ust_id) VALUES (1, 'Kira', 'x')"));
     },
     [](TurHatasiTesti&, KesintiOkuma& o) { o.gelirKategorileri(); }},
    {"kategorinin üstü metin",
     [](TurHatasiTesti& t) {
         // Inside JSON no column conversion applies, so even the numeric-looking "2" stays a
         // string.
         t.sql(
             QStringLiteral("INSERT INTO kategori(id, ad, veri) VALUES (1, 'K', "
                            "'{\"parent_id\":\"2\"}')"));
     },
     [](TurHatasiTesti& t, KesintiOkuma& o) { o.butceDurumu(t.zaman->simdi()); }},
    {"fiyat listesinin kimliği yok",
     [](TurHatasiTesti& t) {
         // A missing key must end in the same error as a wrong type; the id column being filled
         // does not make up for the id absent from the JSON.
         t.sql(
             QStringLiteral("INSERT INTO fiyat_listesi(id, ad, veri) VALUES (1, 'L', "
                            "'{\"name\":\"L\"}')"));
     },
     [](TurHatasiTesti&, KesintiOkuma& o) { o.fiyatListeleri(); }},
    {"ödemenin hesabı metin",
     [](TurHatasiTesti& t) {
         // The account exists and has a proper type, which leaves the quoted account_id of the
         // payment as the one bad value.
         t.hesapEkle(1, QStringLiteral("Kasa"), "cash", QStringLiteral("0"));
         t.olay(1, "payment.create",
                {{"type", "collection"}, {"amount", "1"}, {"account_id", "1"}});
     },
     [](TurHatasiTesti& t, KesintiOkuma& o) { o.gunlukKasa(t.zaman->simdi()); }},
    {"aidat tahsilatının ödeyeni metin",
     [](TurHatasiTesti& t) {
         t.olay(1, "aidat.collect", {{"amount", "1"}, {"contact_id", "5"}, {"unit_id", 1}});
     },
     [](TurHatasiTesti&, KesintiOkuma& o) { o.borcDurumu(); }},
    {"giderin kategorisi metin",
     [](TurHatasiTesti& t) {
         t.meta("butce_ayi", QStringLiteral("2024-05"));
         t.olay(1, "expense.create", {{"amount", "1"}, {"category_id", "market"}});
     },
     [](TurHatasiTesti& t, KesintiOkuma& o) { o.butceDurumu(t.zaman->simdi()); }},
    {"kaydın kullanıcısı metin",
     [](TurHatasiTesti& t) {
         t.olay(1, "expense.create", {{"amount", "1"}});
         t.sql(QStringLiteral("UPDATE giden SET kullanici_id = 'yedi'"));
     },
     [](TurHatasiTesti&, KesintiOkuma& o) { o.kayitlar(KayitDurumu::bekliyor); }},
    {"izinlerdeki rol sayı",
     [](TurHatasiTesti& t) {
         // The queue is empty at this point, so the error has to come from reading the permissions
         // and not from a record.
         t.metaJson("permissions", {{"role", 1}});
     },
     [](TurHatasiTesti&, KesintiOkuma& o) { o.kayitlar(KayitDurumu::bekliyor); }},
    {"zarftaki geçici numara sayı",
     [](TurHatasiTesti& t) {
         OlayBilgisi b;
         t.olay(1, "expense.create", {{"amount", "1"}}, b);
         // The envelope is stored well formed first and then altered in place, so the rest of it
         // stays valid and just the number's type is wrong.
         t.sql(QStringLiteral("UPDATE giden SET zarf = json_set(zarf, '$.offline_number', 7)"));
     },
     [](TurHatasiTesti&, KesintiOkuma& o) { o.kayitlar(KayitDurumu::bekliyor); }},
    {"sakinin kişisi metin",
     [](TurHatasiTesti& t) {
         t.sql(QStringLiteral("INSERT INTO aidat_bolum(id, etiket, sira) VALUES (1, 'A 1', 0)"));
         t.sql(
             QStringLiteral("INSERT INTO aidat_sakin(bolum_id, cari_id, rol, baslangic) VALUES "
                            "(1, 'x', 'malik', '2024-01-01')"));
     },
     [](TurHatasiTesti&, KesintiOkuma& o) { o.bolumDurumu(1); }},
    // 64 bite sığmayan sayı eksi bir kimliğe dönmez (2^64−1 → −1, 2^63 → INT64_MIN olurdu).
    {"ödemenin hesabı 2^63",
     [](TurHatasiTesti& t) {
         t.hesapEkle(1, QStringLiteral("Kasa"), "cash", QStringLiteral("0"));
         // 2^63 is one more than the largest signed 64-bit value, 9223372036854775807. It is
         // parsed from text because a plain decimal literal in C++ has no standard signed type to
         // hold it.
         t.olay(1, "payment.create",
                {{"type", "collection"},
                 {"amount", "1"},
                 {"account_id", SiraliJson::parse("9223372036854775808")}});
     },
     [](TurHatasiTesti& t, KesintiOkuma& o) { o.gunlukKasa(t.zaman->simdi()); }},
    {"kabul edilmiş olayın işlenme anı ikili veri",
     [](TurHatasiTesti& t) {
         t.hesapEkle(1, QStringLiteral("Kasa"), "cash", QStringLiteral("0"));
         const QString s = t.olay(1, "expense.create", {{"amount", "1"}, {"account_id", 1}});
         // The answer has to be stored before the UPDATE below, which needs a row in sonuc to
         // change.
         t.yanit(s, "kabul");
         t.sql(QStringLiteral("UPDATE sonuc SET islenme = X'01'"));
     },
     [](TurHatasiTesti& t, KesintiOkuma& o) { o.gunlukKasa(t.zaman->simdi()); }},
    {"özet adedi metin",
     [](TurHatasiTesti& t) {
         // The total beside it is text as well, but amounts are meant to be text; it is the quoted
         // count that must be refused.
         t.metaJson("summary", {{"at", "2024-05-01T08:00:00Z"},
                                {"date", "2024-05-01"},
                                {"income_month", {{"count", "2"}, {"total", "1"}}}});
     },
     [](TurHatasiTesti& t, KesintiOkuma& o) { o.cihazOzeti(t.zaman->simdi()); }},
};

}  // namespace

TEST_F(TurHatasiTesti, YakalanabilirHataOlur) {
    for (const TurHatasiDurumu& d : kTurHatasiDurumlari) {
        SCOPED_TRACE(d.ad);
        // Cleaning comes before the case, so the state a previous one left, failed or not, does
        // not matter.
        temizle();
        d.boz(*this);
        try {
            d.sor(*this, okuma);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "hata beklenirdi";
        } catch (const BicimHatasi& h) {
            // Catching the base type proves that callers who handle BicimHatasi also get this
            // error; the cast then checks the exact kind. An exception of an unrelated type would
            // escape the loop and end the test.
            EXPECT_NE(dynamic_cast<const DegerTuruHatasi*>(&h), nullptr) << h.what();
            EXPECT_TRUE(h.mesaj().startsWith(QStringLiteral("Yerel veride beklenmeyen değer: ")))
                << h.what();
        }
    }
}

// Here the price has the right type, text, but cannot be read as a number. That is a format error
// and not a type error, so the test asks for no more than the base class.
TEST_F(TurHatasiTesti, OkunamayanFiyatBicimHatasidir) {
    urunEkle(1, QStringLiteral("Çay"), std::nullopt, {{"sale_price", "on lira"}});
    EXPECT_THROW(okuma.fiyatCoz(*okuma.urun(1)), BicimHatasi);
}
