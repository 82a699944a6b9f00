// Özet rakamları (hangi olay hangi rakama girer, sunucu özetinin tarihi, nakit ve açık aidat
// kaynağı) ve vadesi gelenler.
#include "okuma_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// No accounts are seeded here, and the sales made by satis name none. They raise the sales figures
// without touching cash, so cases about cash add their own accounts.
class OzetTesti : public OkumaTesti {
  protected:
    CihazOzeti ozet() { return okuma.cihazOzeti(zaman->simdi()); }
    QString satis(int no, const char* tutar, const OlayBilgisi& b = {}) {
        return olay(no, "sale.create", {{"payments", {{{"method", "cash"}, {"amount", tutar}}}}},
                    b);
    }
    // Only the business day is set. The day and month figures are chosen by it, so an event can be
    // moved to another day without changing the clock.
    static OlayBilgisi gunu(const char* gun) {
        OlayBilgisi b;
        b.isGunu = QString::fromLatin1(gun);
        return b;
    }
};

// adetYok means the server gave a total without a count, in which case adet holds the local events
// only.
void toplamEsit(const TurToplami& t, const char* toplam, std::int64_t adet, bool adetYok = false) {
    EXPECT_EQ(t.toplam, QString::fromLatin1(toplam));
    EXPECT_EQ(t.adet, adet);
    EXPECT_EQ(t.adetYok, adetYok);
}

}  // namespace

// With nothing known, the sums are a plain zero, but cash and open dues are empty. A caller can
// thus tell "no figure" from an amount of 0.00.
TEST_F(OzetTesti, OzetVeOlayYokken) {
    const CihazOzeti o = ozet();
    for (const TurToplami* t :
         {&o.satisBugun, &o.tahsilatBugun, &o.giderBugun, &o.gelirAy, &o.giderAy, &o.aidatAy}) {
        toplamEsit(*t, "0.00", 0);
        EXPECT_FALSE(t->varMi());
    }
    EXPECT_FALSE(o.sunucuOzetiKullanildi);
    EXPECT_EQ(o.kasa, std::nullopt);
    EXPECT_EQ(o.acikAidat, std::nullopt);
    EXPECT_EQ(o.borcluBolum, 0);
}

TEST_F(OzetTesti, OlaylarRakamlaraTurVeGunuyleGirer) {
    satis(1, "10");
    olay(2, "payment.create", {{"type", "collection"}, {"amount", "20"}, {"account_id", 1}});
    // Money paid out to a contact is neither a collection nor an expense. The 99 must therefore be
    // missing from both figures below.
    olay(3, "payment.create", {{"type", "payment"}, {"amount", "99"}, {"account_id", 1}});
    olay(4, "expense.create", {{"amount", "5"}, {"account_id", 1}});
    olay(5, "expense.create", {{"amount", "7"}, {"account_id", 1}}, gunu("2024-05-20"));
    olay(6, "income.create", {{"amount", "30"}, {"account_id", 1}}, gunu("2024-05-02"));
    olay(7, "aidat.collect", {{"amount", "40"}, {"account_id", 1}, {"contact_id", 1}});
    satis(8, "1000", gunu("2024-04-30"));
    olay(9, "shift.handover", {{"counted", "500"}});
    olay(10, "expense.create", {{"amount", "bozuk"}});  // tutarsız olay hiçbir şey eklemez
    const CihazOzeti o = ozet();
    toplamEsit(o.satisBugun, "10.00", 1);
    toplamEsit(o.tahsilatBugun, "20.00", 1);
    toplamEsit(o.giderBugun, "5.00", 1);
    // The month takes in later days as well: 5 today plus 7 on 20 May give 12.00 from two events.
    // The sale of 30 April falls outside both the day and the month, so its 1000 appears nowhere.
    toplamEsit(o.giderAy, "12.00", 2);
    toplamEsit(o.gelirAy, "30.00", 1);
    toplamEsit(o.aidatAy, "40.00", 1);
}

TEST_F(OzetTesti, DunkuOzetYalnizAyRakamlarinaGirer) {
    // Sorulan gün 2 Mayıs; özet 1 Mayıs'ın.
    const An ikiMayis = utc("2024-05-02T09:00:00.000Z");
    // The summary's date decides which entries may be used. The day asked for is another one, so
    // the 500.00 of sales is ignored, while the month is the same and its entries apply.
    metaJson("summary", {{"at", "2024-05-01T20:00:00.000Z"},
                         {"date", "2024-05-01"},
                         {"sales_today", {{"count", 5}, {"total", "500.00"}}},
                         {"expenses_month", {{"count", 3}, {"total", "300"}}},
                         {"income_month", {{"total", "50"}}},
                         {"dues_month", "bozuk"}});
    // Özetten önce işlenmiş kabul edilmiş satış: günün girdisi alınmadığı için yerel sayılır.
    const QString s = satis(1, "10", gunu("2024-05-02"));
    yanit(s, "kabul", QStringLiteral("2024-05-01T19:00:00.000Z"));
    olay(2, "expense.create", {{"amount", "5"}}, gunu("2024-05-02"));
    // Özete yansımış gider ay rakamına yeniden eklenmez.
    const QString g = olay(3, "expense.create", {{"amount", "8"}});
    yanit(g, "kabul", QStringLiteral("2024-05-01T19:00:00.000Z"));
    const CihazOzeti o = okuma.cihazOzeti(ikiMayis);
    EXPECT_TRUE(o.sunucuOzetiKullanildi);
    toplamEsit(o.satisBugun, "10.00", 1);
    toplamEsit(o.giderBugun, "5.00", 1);
    // 300 from the summary plus the local 5 gives 305.00, and the count is 3 + 1. The 8 was
    // processed at 19:00, an hour before the summary was taken, so it is already inside the 300.
    toplamEsit(o.giderAy, "305.00", 4);
    toplamEsit(o.gelirAy, "50.00", 0, true);
    // The entry exists although its count is 0, because a missing count makes the total decide.
    EXPECT_TRUE(o.gelirAy.varMi());
    // A month entry that is not an object is dropped by itself. The other entries of the same
    // summary remain in use.
    toplamEsit(o.aidatAy, "0.00", 0);
}

// Özetin anı hizmetin, kabul edilen olayın işlenme anı cihazın saatiyle damgalıdır: saati ileri
// bir cihaz özete yansımış satışı ikinci kez saymaz, geri bir cihaz yansımamışı atlamaz.
TEST_F(OzetTesti, YansimaCihazinSaatiyleKarsilastirilir) {
    const struct {
        const char* ad;
        const char* islenme;
        std::optional<qint64> farkSn;  // cihaz eksi hizmet
        const char* toplam;            // özette 100, cihazda 10'luk kabul edilmiş satış
    } durumlar[] = {
        {"fark yok, özetten sonra", "2024-05-01T08:00:01.000Z", std::nullopt, "110.00"},
        {"cihaz 5 dk ileri, özetten önce işlenmiş", "2024-05-01T08:03:00.000Z", 300, "100.00"},
        {"cihaz 10 dk geri, özetten sonra işlenmiş", "2024-05-01T07:55:00.000Z", -600, "110.00"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        sql(QStringLiteral("DELETE FROM giden"));
        sql(QStringLiteral("DELETE FROM sonuc"));
        // The summary's 08:00 is moved to the device clock before comparing. At 300 s ahead it
        // reads 08:05, so a sale processed at 08:03 is already in the 100.00. At 600 s behind it
        // reads 07:50, so one processed at 07:55 is new and makes 110.00.
        saatFarki(d.farkSn);
        metaJson("summary", {{"at", "2024-05-01T08:00:00.000Z"},
                             {"date", "2024-05-01"},
                             {"sales_today", {{"count", 1}, {"total", "100.00"}}}});
        yanit(satis(1, "10"), "kabul", QString::fromLatin1(d.islenme));
        EXPECT_EQ(ozet().satisBugun.toplam, QString::fromLatin1(d.toplam));
    }
}

TEST_F(OzetTesti, OkunamayanOzetYerelRakamlaraDoner) {
    const struct {
        const char* ad;
        const char* ozet;
    } durumlar[] = {
        {"kısa tarih",
         R"({"at":"2024-05-01T08:00:00Z","date":"2024-5","sales_today":{"total":"9"}})"},
        {"okunamayan zaman", R"({"at":"dün","date":"2024-05-01","sales_today":{"total":"9"}})"},
        {"bozuk JSON", "{"},
        {"nesne değil", "[1]"},
    };
    // The sale is accepted and processed at 07:00, before the time two of the broken summaries
    // carry. If such a summary were still used, the sale would pass as already included and the
    // total would be 9.00 instead of 10.00.
    const QString s = satis(1, "10");
    yanit(s, "kabul", QStringLiteral("2024-05-01T07:00:00.000Z"));
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        meta("summary", QString::fromUtf8(d.ozet));
        const CihazOzeti o = ozet();
        EXPECT_FALSE(o.sunucuOzetiKullanildi);
        toplamEsit(o.satisBugun, "10.00", 1);
    }
}

TEST_F(OzetTesti, SunucuGirdisininToplamiVeAdedi) {
    const struct {
        const char* ad;
        const char* girdi;
        const char* toplam;
        std::int64_t adet;
        bool adetYok;
        bool varMi;
    } durumlar[] = {
        {"toplam ve adet", R"({"count": 2, "total": "100"})", "110.00", 3, false, true},
        {"sayı olarak toplam, kesirli adet", R"({"count": 2.9, "total": 100.5})", "110.50", 3,
         false, true},
        {"adetsiz", R"({"total": "100"})", "110.00", 1, true, true},
        {"toplamsız", R"({"count": 4})", "10.00", 5, false, true},
        {"okunamayan toplam: yalnız yerel", R"({"count": 4, "total": "yüz"})", "10.00", 1, false,
         true},
    };
    // One pending sale of 10 is added to the server entry in every row. A count of 2.9 is cut to 2
    // and becomes 3. A missing total counts as zero and keeps the server's count, 4 + 1 = 5. An
    // unreadable total discards the whole entry, so the count falls back to 1.
    satis(1, "10");
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        metaJson("summary", {{"at", "2024-05-01T08:00:00.000Z"},
                             {"date", "2024-05-01"},
                             {"sales_today", SiraliJson::parse(d.girdi)}});
        const TurToplami t = ozet().satisBugun;
        toplamEsit(t, d.toplam, d.adet, d.adetYok);
        EXPECT_EQ(t.varMi(), d.varMi);
    }
}

// When the count is known it alone decides, so 5.00 with no events is "nothing". When it is
// missing, any total other than zero counts, a negative one included.
TEST(TurToplami, VarMi) {
    const struct {
        const char* toplam;
        std::int64_t adet;
        bool adetYok;
        bool beklenen;
    } durumlar[] = {{"0.00", 0, false, false}, {"5.00", 0, false, false}, {"0.00", 1, false, true},
                    {"5.00", 0, true, true},   {"-5.00", 0, true, true},  {"0.00", 0, true, false}};
    for (const auto& d : durumlar) {
        EXPECT_EQ((TurToplami{QString::fromLatin1(d.toplam), d.adet, d.adetYok}.varMi()),
                  d.beklenen)
            << d.toplam << " " << d.adet << " " << d.adetYok;
    }
}

TEST_F(OzetTesti, NakitKaynagi) {
    metaJson("summary",
             {{"at", "2024-05-01T08:00:00.000Z"}, {"date", "2024-05-01"}, {"cash", "77.00"}});
    // TL nakit hesabı yok: özetin rakamı.
    hesapEkle(1, QStringLiteral("Banka"), "bank", QStringLiteral("1000"));
    hesapEkle(2, QStringLiteral("Döviz"), "cash", QStringLiteral("1000"), std::nullopt, "USD");
    // Neither account qualifies, one by its kind and the other by its currency, so their 1000 each
    // is left out and the server's 77.00 stands.
    EXPECT_EQ(ozet().kasa, QStringLiteral("77.00"));
    // TL nakit hesabı var ama bakiyesi yok: boş, özetin rakamı kullanılmaz.
    hesapEkle(3, QStringLiteral("Kasa"), "cash");
    // One lira cash account is enough to switch the source to the device. Its amount is unknown,
    // and an empty result is given rather than the server's figure.
    EXPECT_EQ(ozet().kasa, std::nullopt);
    // Bakiyesi olan TL nakit hesapları günlük kasadan toplanır.
    hesapEkle(4, QStringLiteral("Kasa 2"), "cash", QStringLiteral("100.00"),
              QStringLiteral("2024-05-01T08:00:00.000Z"), "TRY");
    hesapEkle(5, QStringLiteral("Kasa 3"), "cash", QStringLiteral("0.50"));
    olay(1, "sale.create",
         {{"payments", {{{"method", "cash"}, {"amount", "10"}, {"account_id", 4}}}}});
    // 100.00 + 10 from account 4 and 0.50 from account 5 make 110.50. Account 3 still has no
    // balance; it is left out of the sum and no longer empties it.
    EXPECT_EQ(ozet().kasa, QStringLiteral("110.50"));
}

TEST_F(OzetTesti, AcikAidatKaynagi) {
    metaJson("summary", {{"at", "2024-05-01T08:00:00.000Z"},
                         {"date", "2024-05-01"},
                         {"open_dues", "1500.00"},
                         {"debtor_units", 4}});
    CihazOzeti o = ozet();
    EXPECT_EQ(o.acikAidat, QStringLiteral("1500.00"));
    EXPECT_EQ(o.borcluBolum, 4);

    // Cihazda aidat verisi varsa bölümlerden, yerel tahsilatlardan sonra.
    meta("aidat_saati", QStringLiteral("2024-05-01T08:00:00.000Z"));
    sql(
        QStringLiteral("INSERT INTO aidat_bolum(id, etiket, sira) VALUES (1, 'A 1', 0), "
                       "(2, 'A 2', 1), (3, 'A 3', 2)"));
    sql(
        QStringLiteral("INSERT INTO aidat_ozet(bolum_id, cari_id, acik, geciken) VALUES "
                       "(1, 5, '100', '0'), (2, 6, '50', '0'), (3, 7, '0', '0')"));
    sql(
        QStringLiteral("INSERT INTO aidat_borc(id, bolum_id, cari_id, vade, acik) VALUES "
                       "(1, 1, 5, '2024-04-01', '100'), (2, 2, 6, '2024-04-01', '50')"));
    // The collection names the unit and the contact of the second debt, and though still pending
    // it already lowers that debt from 50 to 0.
    olay(1, "aidat.collect", {{"amount", "50"}, {"contact_id", 6}, {"unit_id", 2}});
    o = ozet();
    // Unit 1 still owes 100 and is the only debtor: unit 2 is settled by the local collection and
    // unit 3 never owed. The server's 1500.00 and 4 are no longer consulted.
    EXPECT_EQ(o.acikAidat, QStringLiteral("100.00"));
    EXPECT_EQ(o.borcluBolum, 1);
}

// A count of the wrong type raises an error, unlike an unreadable total, which only drops its
// entry. Callers of the summary have to expect this exception.
TEST_F(OzetTesti, BeklenmeyenTurHataOlur) {
    metaJson("summary", {{"at", "2024-05-01T08:00:00.000Z"},
                         {"date", "2024-05-01"},
                         {"sales_today", {{"count", "iki"}, {"total", "1"}}}});
    EXPECT_THROW(ozet(), DegerTuruHatasi);
}

// --- vadesi gelenler --------------------------------------------------------------------

TEST_F(OzetTesti, VadesiGelenler) {
    // Without stored data the list is empty, just as when nothing is due. The separate flag is
    // what lets a caller tell the two apart.
    EXPECT_FALSE(okuma.vadeBilgisiVar());
    EXPECT_EQ(okuma.vadelerSaati(), std::nullopt);
    EXPECT_TRUE(okuma.vadesiGelenler(zaman->simdi(), zaman->simdi()).empty());

    metaJson("upcoming_due", SiraliJson::parse(R"({"at": "2024-05-01T06:00:00Z", "rows": [
                 {"date": "2024-05-10", "amount": "30.00", "contact": "Ali"},
                 {"date": "2024-05-01", "amount": 12.5},
                 {"date": "2024-04-30", "amount": "1"},
                 {"date": "2024-05-11", "amount": "1"},
                 {"date": "10.05.2024", "amount": "1"},
                 {"date": "2024-05-05"},
                 "bozuk", {"amount": "1"}]})"));
    EXPECT_TRUE(okuma.vadeBilgisiVar());
    EXPECT_EQ(okuma.vadelerSaati(), QStringLiteral("2024-05-01T06:00:00Z"));
    // 1 Mayıs ile 10 Mayıs arası, iki uç dahil (İstanbul günleri).
    const auto v =
        okuma.vadesiGelenler(utc("2024-04-30T21:00:00.000Z"), utc("2024-05-10T20:59:59.000Z"));
    // Three of the eight rows remain, sorted by date and not in stored order. One day too early,
    // one day too late, a date in another format, a missing date and a row that is no object are
    // dropped without an error.
    ASSERT_EQ(v.size(), 3u);
    // The date becomes the start of that day in Istanbul, which is exactly the lower bound asked
    // for above. An exclusive lower bound would lose this row.
    EXPECT_EQ(v[0].tarih, utc("2024-05-01T00:00:00+03:00"));
    EXPECT_EQ(v[0].tutar, QStringLiteral("12.5"));
    // A row without an amount is kept with "0", while amounts that are present are passed on as
    // written, such as 12.5 without padding.
    EXPECT_EQ(v[1].tutar, QStringLiteral("0"));
    EXPECT_EQ(v[2].tutar, QStringLiteral("30.00"));

    metaJson("upcoming_due", {{"at", 5}, {"rows", {{{"date", "2024-05-02"}, {"contact", 7}}}}});
    EXPECT_EQ(okuma.vadelerSaati(), std::nullopt);
    // A numeric time is merely treated as absent, but a numeric contact throws. The row is dated 2
    // May and lies outside the one-day range asked for, so rows are decoded before they are
    // filtered.
    EXPECT_THROW(okuma.vadesiGelenler(zaman->simdi(), zaman->simdi()), DegerTuruHatasi);
    meta("upcoming_due", QStringLiteral("bozuk"));
    // Text that is not JSON at all behaves like missing data and does not throw, in contrast to
    // valid JSON holding a value of the wrong type.
    EXPECT_FALSE(okuma.vadeBilgisiVar());
    EXPECT_TRUE(okuma.vadesiGelenler(zaman->simdi(), zaman->simdi()).empty());
}
