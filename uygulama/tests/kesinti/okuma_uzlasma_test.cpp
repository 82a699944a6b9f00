// Yerel olayın sunucu rakamının üstüne eklenme kuralı, her rakam için aynı durum tablosuyla:
// bekleyen, rakamdan önce ve sonra kabul edilen, zamansız rakam, reddedilen, bekleyen iptal ve
// reddedilen iptal.
#include "okuma_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Rakamın zamanı; olaylar 09:00'da oluşur.
constexpr const char* kRakamAni = "2024-05-01T08:00:00.000Z";

// One row of the rule table: what happened to the local event, and whether its amount must still
// show on top of the server figure. The expected amounts are left to Rakam, so the same rows run
// against figures that grow and against one that shrinks.
struct UzlasmaDurumu {
    const char* ad;
    const char* yanit;    // boş: bekliyor
    const char* islenme;  // hizmetin yanıtının saklandığı an
    bool rakamZamanli;
    const char* iptal;  // boş: iptal yok; yoksa iptalin durumu
    bool eklenir;
};

// An accepted event is added only if it was accepted strictly after the figure's time. With the
// figure at 08:00:00.000, acceptance at 07:59:59.999 or exactly 08:00:00.000 is already counted,
// while 08:00:00.001 is added. Without an acceptance time the occurrence time, 09:00, decides. A
// rejection at 08:30 stays out although it is later than the figure. A cancellation takes the
// event out while still pending, and only its rejection brings the event back.
const UzlasmaDurumu kUzlasmaDurumlari[] = {
    {"bekleyen olay", nullptr, nullptr, true, nullptr, true},
    {"rakamdan önce kabul", "kabul", "2024-05-01T07:59:59.999Z", true, nullptr, false},
    {"rakamla aynı anda kabul", "kabul", kRakamAni, true, nullptr, false},
    {"rakamdan sonra kabul", "kabul", "2024-05-01T08:00:00.001Z", true, nullptr, true},
    {"işlenme anı yok: oluşma anı rakamdan sonra", "kabul", nullptr, true, nullptr, true},
    {"zamansız rakam", "kabul", "2024-05-01T07:00:00.000Z", false, nullptr, true},
    {"reddedilen olay", "ret", "2024-05-01T08:30:00.000Z", true, nullptr, false},
    {"bekleyen iptal", nullptr, nullptr, true, "bekliyor", false},
    {"kabul edilmiş iptal", nullptr, nullptr, true, "kabul", false},
    {"reddedilen iptal", nullptr, nullptr, true, "ret", true},
};

// Bir rakam: sunucu değerini yazar, olayını yazar, değerini okur.
struct Rakam {
    // Doubles as the test name suffix, so it must be unique among the rows.
    const char* ad;
    // Takes the base fixture because Rakam is declared before UzlasmaTesti, which needs it as its
    // parameter type.
    std::function<void(OkumaTesti&, bool zamanli)> sunucu;
    // Returns the uuid of the event, which the test then uses to attach a reply or a cancellation.
    std::function<QString(OkumaTesti&)> olay;
    std::function<QString(KesintiOkuma&, An simdi)> oku;
    // (zamanlı mı, eklendi mi) → beklenen değer
    std::function<QString(bool, bool)> beklenen;
};

// GoogleTest finds this overload through the argument's namespace and prints the name; otherwise
// it would dump the raw bytes of the std::function members.
void PrintTo(const Rakam& r, std::ostream* os) {
    *os << r.ad;
}

// OkumaTesti already brings in the testing::Test base, so only WithParamInterface is added;
// TestWithParam would bring in a second one.
class UzlasmaTesti : public OkumaTesti, public ::testing::WithParamInterface<Rakam> {
  public:
    // Fikstürün korumalı yardımcılarını rakam işlevlerine açar.
    using OkumaTesti::hesapEkle;
    using OkumaTesti::meta;
    using OkumaTesti::metaJson;
    using OkumaTesti::olay;
    using OkumaTesti::sql;
};

// Both summary figures start at 100.00, so the sales row and the monthly expense row share this
// builder.
SiraliJson ozet(bool zamanli) {
    SiraliJson o = {{"date", "2024-05-01"},
                    {"sales_today", {{"count", 2}, {"total", "100.00"}}},
                    {"expenses_month", {{"count", 1}, {"total", "100.00"}}}};
    // The key is left out, not set to null, when the figure has no time.
    if (zamanli) o["at"] = kRakamAni;
    return o;
}

// Sunucu rakamı 100; olay 10 ekler.
QString yuzVeyaEklenmis(bool eklendi) {
    // Amounts are compared as text, so the two decimals are part of the expectation.
    return eklendi ? QStringLiteral("110.00") : QStringLiteral("100.00");
}

const Rakam kRakamlar[] = {
    {"ozet_satis",
     [](OkumaTesti& t, bool zamanli) {
         // The downcast holds because the test body passes itself, an object derived from
         // UzlasmaTesti, and it is needed to reach the helpers that class makes public.
         static_cast<UzlasmaTesti&>(t).metaJson("summary", ozet(zamanli));
     },
     [](OkumaTesti& t) {
         return static_cast<UzlasmaTesti&>(t).olay(
             1, "sale.create", {{"payments", {{{"method", "cash"}, {"amount", "10.00"}}}}});
     },
     [](KesintiOkuma& o, An simdi) { return o.cihazOzeti(simdi).satisBugun.toplam; },
     // Zamansız özet hiç kullanılmaz: rakam yalnız yerel olaylardır.
     [](bool zamanli, bool eklendi) {
         if (zamanli) return yuzVeyaEklenmis(eklendi);
         // In the untimed row the event alone gives 10.00, not 110.00.
         return eklendi ? QStringLiteral("10.00") : QStringLiteral("0.00");
     }},
    {"ozet_aylik_gider",
     [](OkumaTesti& t, bool zamanli) {
         static_cast<UzlasmaTesti&>(t).metaJson("summary", ozet(zamanli));
     },
     [](OkumaTesti& t) {
         return static_cast<UzlasmaTesti&>(t).olay(
             1, "expense.create", {{"amount", "10"}, {"account_id", 1}, {"category_id", 1}});
     },
     [](KesintiOkuma& o, An simdi) { return o.cihazOzeti(simdi).giderAy.toplam; },
     [](bool zamanli, bool eklendi) {
         if (zamanli) return yuzVeyaEklenmis(eklendi);
         return eklendi ? QStringLiteral("10.00") : QStringLiteral("0.00");
     }},
    {"gunluk_kasa",
     [](OkumaTesti& t, bool zamanli) {
         static_cast<UzlasmaTesti&>(t).hesapEkle(
             1, QStringLiteral("Kasa"), "cash", QStringLiteral("100.00"),
             zamanli ? std::optional<QString>(kRakamAni) : std::nullopt);
     },
     [](OkumaTesti& t) {
         // Unlike the summary sale, this payment names account 1, the account inserted above and
         // read back below.
         return static_cast<UzlasmaTesti&>(t).olay(
             1, "sale.create",
             {{"payments", {{{"method", "cash"}, {"amount", "10.00"}, {"account_id", 1}}}}});
     },
     [](KesintiOkuma& o, An simdi) { return *o.gunlukKasa(simdi).hesap(1)->guncel; },
     [](bool, bool eklendi) { return yuzVeyaEklenmis(eklendi); }},
    {"aidat_kalan",
     [](OkumaTesti& t, bool zamanli) {
         auto& u = static_cast<UzlasmaTesti&>(t);
         // Unit 1 and contact 5 tie the unit, its summary, its debt and the collection event
         // together; both the summary and the debt carry the same 100.00.
         u.sql(QStringLiteral("INSERT INTO aidat_bolum(id, etiket, sira) VALUES (1, 'A / 1', 0)"));
         u.sql(
             QStringLiteral("INSERT INTO aidat_ozet(bolum_id, cari_id, acik, geciken) VALUES "
                            "(1, 5, '100.00', '0')"));
         u.sql(
             QStringLiteral("INSERT INTO aidat_borc(id, bolum_id, cari_id, vade, acik) VALUES "
                            "(1, 1, 5, '2024-04-01', '100.00')"));
         u.meta("aidat_saati", zamanli ? std::optional<QString>(kRakamAni) : std::nullopt);
     },
     [](OkumaTesti& t) {
         return static_cast<UzlasmaTesti&>(t).olay(
             1, "aidat.collect",
             {{"amount", "10"}, {"account_id", 1}, {"contact_id", 5}, {"unit_id", 1}});
     },
     [](KesintiOkuma& o, An) { return o.bolumAra(QString()).at(0).kalan; },
     [](bool, bool eklendi) {
         // A collection lowers what is owed, so adding the event gives 100.00 - 10 = 90.00.
         return eklendi ? QStringLiteral("90.00") : QStringLiteral("100.00");
     }},
    {"butce_harcanan",
     [](OkumaTesti& t, bool zamanli) {
         auto& u = static_cast<UzlasmaTesti&>(t);
         u.sql(
             QStringLiteral("INSERT INTO butce_limit(kategori_id, ad, limit_tl, harcanan) "
                            "VALUES (1, 'Market', '1000', '100.00')"));
         // The budget month is the month of kRakamAni, and category 1 links the limit row to the
         // expense event.
         u.meta("butce_ayi", QStringLiteral("2024-05"));
         u.meta("butce_saati", zamanli ? std::optional<QString>(kRakamAni) : std::nullopt);
     },
     [](OkumaTesti& t) {
         return static_cast<UzlasmaTesti&>(t).olay(
             1, "expense.create", {{"amount", "10"}, {"account_id", 1}, {"category_id", 1}});
     },
     [](KesintiOkuma& o, An simdi) { return o.butceDurumu(simdi).at(0).harcanan; },
     [](bool, bool eklendi) { return yuzVeyaEklenmis(eklendi); }},
};

}  // namespace

TEST_P(UzlasmaTesti, OlayKurallaEklenir) {
    const Rakam& r = GetParam();
    for (const UzlasmaDurumu& d : kUzlasmaDurumlari) {
        SCOPED_TRACE(d.ad);
        // All states run in one fixture on one database, so a pending event left from the first
        // row would still add its 10 in the next. Meta is not cleared here, hence each sunucu must
        // rewrite its own meta keys on every call, also for an untimed figure.
        for (const char* tablo : {"giden", "sonuc", "hesap", "aidat_bolum", "aidat_ozet",
                                  "aidat_borc", "butce_limit"}) {
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(tablo));
        }
        r.sunucu(*this, d.rakamZamanli);
        const QString uuid = r.olay(*this);
        if (d.yanit) {
            // A null pointer is turned into nullopt by hand; given straight to the optional it
            // would become an engaged, empty QString instead of a missing time.
            yanit(uuid, d.yanit, d.islenme ? std::optional<QString>(d.islenme) : std::nullopt);
        }
        if (d.iptal) {
            const QString i = iptal(2, uuid);
            // Comparing with a std::string compares the characters, not the pointers. A pending
            // cancellation gets no reply row; the other states are written as the reply to the
            // cancellation's own uuid.
            if (d.iptal != std::string("bekliyor")) yanit(i, d.iptal);
        }
        EXPECT_EQ(r.oku(okuma, zaman->simdi()), r.beklenen(d.rakamZamanli, d.eklenir));
    }
}

INSTANTIATE_TEST_SUITE_P(Rakamlar, UzlasmaTesti, ::testing::ValuesIn(kRakamlar),
                         [](const ::testing::TestParamInfo<Rakam>& p) {
                             // GoogleTest accepts only ASCII letters, digits and underscores here,
                             // which is why the names are written like gunluk_kasa.
                             return std::string(p.param.ad);
                         });
