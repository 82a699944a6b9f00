// Bütçe: yüzde sınırları, eski ay, kategori ağacı ve yerel giderlerin sayılması.
#include "okuma_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

class ButceTesti : public OkumaTesti {
  protected:
    // The stored month matches the default business date in OlayBilgisi, so the service's figures
    // count as current unless a test overwrites butce_ayi. The 08:00 mark decides whether an
    // accepted expense is already inside those figures.
    ButceTesti() {
        meta("butce_ayi", QStringLiteral("2024-05"));
        meta("butce_saati", QStringLiteral("2024-05-01T08:00:00.000Z"));
    }
    // Replacing instead of inserting lets a loop rewrite the same category each round and still
    // find a single row at index 0.
    void limit(std::int64_t kategori, const char* ad, const char* sinir, const char* harcanan) {
        sql(QStringLiteral(
                "INSERT OR REPLACE INTO butce_limit(kategori_id, ad, limit_tl, harcanan) "
                "VALUES (?, ?, ?, ?)"),
            {kategori, QString::fromUtf8(ad), sinir, harcanan});
    }
    // The parent lives inside the veri JSON as parent_id, and a root category leaves the key out.
    void kategori(std::int64_t id, std::optional<std::int64_t> ust) {
        SiraliJson veri = {{"id", id}};
        if (ust) veri["parent_id"] = *ust;
        sql(QStringLiteral("INSERT INTO kategori(id, ad, veri) VALUES (?, ?, ?)"),
            {id, QStringLiteral("K%1").arg(id), jsonMetni(veri)});
    }
    // The amount is passed as text so that a test can also queue one that cannot be read as a
    // number.
    QString gider(int no, std::int64_t kategori, const char* tutar, const OlayBilgisi& b = {}) {
        return olay(no, "expense.create",
                    {{"amount", tutar}, {"account_id", 1}, {"category_id", kategori}}, b);
    }
    std::vector<ButceSatiri> durum() { return okuma.butceDurumu(zaman->simdi()); }
};

}  // namespace

// Percentages are cut down, not rounded: 79.99 of 100 gives 79 and 1 of 3 gives 33. They may pass
// 100 but do not fall below 0. With a zero or negative limit there is nothing to divide by, so
// spending of 5 gives 100 and spending of 0 gives 0.
TEST(ButceYuzdesi, Sinirlar) {
    const struct {
        const char* harcanan;
        const char* limit;
        std::int64_t yuzde;
    } durumlar[] = {{"79.99", "100", 79}, {"80.00", "100", 80},  {"100.00", "100", 100},
                    {"150", "100", 150},  {"33.339", "100", 33}, {"0", "0", 0},
                    {"5", "0", 100},      {"5", "-1", 100},      {"-5", "100", 0},
                    {"0", "100", 0},      {"1", "3", 33}};
    for (const auto& d : durumlar) {
        EXPECT_EQ(butceYuzdesi(QString::fromLatin1(d.harcanan), QString::fromLatin1(d.limit)),
                  d.yuzde)
            << d.harcanan << " / " << d.limit;
    }
}

// The warning starts at 80 percent and the limit counts as exceeded at 100, both judged on the
// cut-down percentage. So 99.99 of 100 is 99 percent and still a warning with 0.01 left. The
// remainder goes negative after an overrun: 100 - 120 = -20.00.
TEST_F(ButceTesti, DurumSinirlari) {
    const struct {
        const char* sinir;
        const char* harcanan;
        std::optional<std::int64_t> yuzde;
        ButceDurumuTuru durum;
        const char* kalan;
    } durumlar[] = {
        {"100", "79.99", 79, ButceDurumuTuru::ok, "20.01"},
        {"100", "80.00", 80, ButceDurumuTuru::uyari, "20.00"},
        {"100", "99.99", 99, ButceDurumuTuru::uyari, "0.01"},
        {"100", "100.00", 100, ButceDurumuTuru::asildi, "0.00"},
        {"100", "120", 120, ButceDurumuTuru::asildi, "-20.00"},
        {"0", "0.01", 100, ButceDurumuTuru::asildi, "-0.01"},
        {"0", "0", 0, ButceDurumuTuru::ok, "0.00"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.harcanan) + " / " + d.sinir);
        limit(1, "Market", d.sinir, d.harcanan);
        const ButceSatiri s = durum().at(0);
        EXPECT_EQ(s.yuzde, d.yuzde);
        EXPECT_EQ(s.durum, d.durum);
        EXPECT_EQ(s.kalan(), QString::fromLatin1(d.kalan));
        EXPECT_FALSE(s.eskiAy);
    }
}

// Yakıt is written first yet Market must come first, so rows do not follow insertion order. The
// pending expense is added to the service's figure: 120.5 + 10 = 130.50, and 130.50 of 500 is
// 26.1, cut to 26.
TEST_F(ButceTesti, SatirAlanlariVeSira) {
    limit(2, "Yakıt", "500", "120.5");
    limit(1, "Market", "1000", "0");
    gider(1, 2, "10");
    const auto satirlar = durum();
    ASSERT_EQ(satirlar.size(), 2u);
    EXPECT_EQ(satirlar[0].ad, QStringLiteral("Market"));
    const ButceSatiri& y = satirlar[1];
    EXPECT_EQ(y.kategoriId, 2);
    EXPECT_EQ(y.limit, QStringLiteral("500"));
    EXPECT_EQ(y.harcanan, QStringLiteral("130.50"));
    EXPECT_EQ(y.yuzde, 26);
    EXPECT_EQ(okuma.butceSaati(), QStringLiteral("2024-05-01T08:00:00.000Z"));
}

TEST_F(ButceTesti, EskiAy) {
    limit(1, "Market", "100", "95");
    // Hizmetin verisinden önce işlenmiş kabul edilmiş gider: ay güncelken sayılmaz.
    const QString g = gider(1, 1, "10");
    // Accepted at 07:00, before the 08:00 budget mark and with no clock difference measured, so
    // the 10 is taken to be inside the 95 already.
    yanit(g, "kabul", QStringLiteral("2024-05-01T07:00:00.000Z"));
    ButceSatiri s = durum().at(0);
    EXPECT_EQ(s.harcanan, QStringLiteral("95.00"));
    EXPECT_EQ(s.durum, ButceDurumuTuru::uyari);

    // Saklanan ay başka: hizmetin rakamları yok sayılır, bu ayın bütün giderleri sayılır.
    for (const char* ay : {"2024-04", ""}) {
        SCOPED_TRACE(ay);
        meta("butce_ayi", QString::fromLatin1(ay));
        s = durum().at(0);
        EXPECT_TRUE(s.eskiAy);
        // Only the local expense of 10 remains. The service's 95 belongs to another month, and the
        // acceptance time no longer excludes the expense.
        EXPECT_EQ(s.harcanan, QStringLiteral("10.00"));
        // No percentage is given for a stale month, and the status falls back to ok instead of
        // warning on partial figures.
        EXPECT_EQ(s.yuzde, std::nullopt);
        EXPECT_EQ(s.durum, ButceDurumuTuru::ok);
    }
    meta("butce_ayi", std::nullopt);
    EXPECT_TRUE(durum().at(0).eskiAy);
}

// The amounts are powers of two, so a wrong total shows which event slipped in: 66.00 would mean
// the cancelled expense of 2 was counted, 80.00 the rejected one of 16.
TEST_F(ButceTesti, SayilmayanGiderler) {
    limit(1, "Market", "100", "0");
    OlayBilgisi gecenAy;
    // Only the business date moves to April while the time of occurrence stays on 1 May, so the
    // month must be taken from the business date.
    gecenAy.isGunu = QStringLiteral("2024-04-30");
    gider(1, 1, "1", gecenAy);
    // The inner call runs first, so the expense is queued before the cancellation that targets it.
    iptal(3, gider(2, 1, "2"));
    olay(4, "expense.create", {{"amount", "4"}, {"account_id", 1}});  // kategorisiz
    gider(5, 1, "sekiz");
    yanit(gider(6, 1, "16"), "ret");
    // Income carries the same category id on purpose: the kind of the event has to be checked, not
    // just its category.
    olay(7, "income.create", {{"amount", "32"}, {"account_id", 1}, {"category_id", 1}});
    gider(8, 1, "64");
    EXPECT_EQ(durum().at(0).harcanan, QStringLiteral("64.00"));
}

// Bütçenin anı (08:00) hizmetin saatiyle: kabul edilen gider, ölçülen saat farkıyla cihazın
// saatinde karşılaştırılır.
TEST_F(ButceTesti, KabulEdilenGiderCihazSaatiyleKarsilastirilir) {
    limit(1, "Market", "100", "10.00");
    // The 08:00 mark is moved to the device clock before comparing. With the device 5 minutes
    // ahead it becomes 08:05, so 08:01 is earlier and the 20 is left out. With the device 5
    // minutes behind it becomes 07:55, so 07:58 is later and 10 + 20 = 30.00. The row without a
    // difference must stay first, because saatFarki checks that nothing has been measured yet.
    const struct {
        const char* ad;
        const char* islenme;
        std::optional<qint64> farkSn;
        const char* harcanan;
    } durumlar[] = {
        {"fark yok, bütçeden sonra", "2024-05-01T08:01:00.000Z", std::nullopt, "30.00"},
        {"cihaz 5 dk ileri, bütçeden önce işlenmiş", "2024-05-01T08:01:00.000Z", 300, "10.00"},
        {"cihaz 5 dk geri, bütçeden sonra işlenmiş", "2024-05-01T07:58:00.000Z", -300, "30.00"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Both tables are emptied because each round reuses event number 1 and therefore the same
        // uuid.
        sql(QStringLiteral("DELETE FROM giden"));
        sql(QStringLiteral("DELETE FROM sonuc"));
        saatFarki(d.farkSn);
        yanit(gider(1, 1, "20"), "kabul", QString::fromLatin1(d.islenme));
        EXPECT_EQ(durum().at(0).harcanan, QString::fromLatin1(d.harcanan));
    }
}

TEST_F(ButceTesti, KategoriAgaci) {
    // 1 → 2 → ... → 12: on basamaktan sonra 11'de durulur.
    for (std::int64_t id = 1; id <= 12; ++id) {
        kategori(id, id < 12 ? std::optional<std::int64_t>(id + 1) : std::nullopt);
    }
    kategori(20, std::nullopt);
    kategori(21, 20);
    limit(11, "Onuncu üst", "100", "0");
    limit(12, "En üst", "100", "0");
    limit(20, "Ev", "100", "0");
    limit(21, "Ev / Mutfak", "100", "0");
    // Ten steps up from category 1 end at 11, so the 7 lands there and the row of 12 stays at
    // 0.00.
    gider(1, 1, "7");
    gider(2, 21, "3");
    gider(3, 99, "5");  // ağaçta olmayan kategori kendi üstüdür
    limit(99, "Bilinmeyen", "100", "0");
    std::map<std::int64_t, QString> harcanan;
    // Keyed by category, the checks do not depend on row order. A missing row would give a default
    // QString, which does not equal "0.00", so it fails the test.
    for (const auto& s : durum()) harcanan[s.kategoriId] = s.harcanan;
    EXPECT_EQ(harcanan[11], QStringLiteral("7.00"));
    EXPECT_EQ(harcanan[12], QStringLiteral("0.00"));
    // Alt kategorinin gideri yalnız üst kategorinin satırına yazılır.
    EXPECT_EQ(harcanan[20], QStringLiteral("3.00"));
    EXPECT_EQ(harcanan[21], QStringLiteral("0.00"));
    EXPECT_EQ(harcanan[99], QStringLiteral("5.00"));
}
