/*
 * Feeds small JSON texts to the field readers in sakin_verisi and to the Sakin record types, then
 * compares the results with literal expectations. Data runs from the parsed JSON through the
 * readers into typed records, and from there into stored JSON, spoken sentences and screen dates.
 * The reader tests come first because the record tests rest on the same rules: a value of the
 * wrong type turns into a default or an empty optional, and a record without its identifying field
 * is refused or dropped from its list. The tests share no state, but local dates depend on the
 * time zone of the process.
 */
#include <gtest/gtest.h>

#include "sakin/sakin_verisi.h"

using namespace lorbek;
namespace sv = lorbek::sakin_verisi;

namespace {

// Malformed text is not tested here. Bad input in this file means valid JSON with wrong types,
// missing keys or unusable strings.
SiraliJson jsonOku(const char* metin) {
    return SiraliJson::parse(metin);
}

// Testler TZ=Europe/Istanbul ile koşar (UTC+3, yaz saati yok).
QDateTime yerel(int yil, int ay, int gun, int saat = 0, int dakika = 0) {
    // With the default hour and minute this is local midnight, which is what a date without a time
    // must turn into.
    return QDateTime(QDate(yil, ay, gun), QTime(saat, dakika), Qt::LocalTime);
}

// The milliseconds are there for the row whose fraction has six digits.
QDateTime utcZamani(int yil, int ay, int gun, int saat, int dakika, int ms = 0) {
    return QDateTime(QDate(yil, ay, gun), QTime(saat, dakika, 0, ms), Qt::UTC);
}

}  // namespace

// Sends each value through all six readers, so one row shows where they disagree. The string
// "1,5", for instance, is refused as an amount but kept as text.
TEST(SakinVerisi, DegerOkuyuculari) {
    // An optional field left empty means that the reader must report no value. For tutar there is
    // no such state: what it cannot use becomes "0.00".
    struct Durum {
        const char* deger;  // JSON; nullptr: anahtar yok
        const char* tutar;
        std::optional<QString> metin;
        QString metinBicimi;
        std::optional<qint64> tamsayi;
        bool dogru;
        bool yanlisDegil;
    };
    // Amounts must be strings: "12.50" passes unchanged, the number 12.5 gives "0.00". A comma, a
    // missing digit on either side of the point, a trailing newline and a non-ASCII digit are
    // refused. 5.0 is not an integer, and 18446744073709551615 exceeds qint64, so both give no
    // integer. dogruMu accepts just the literal true, while yanlisDegil fails just for the literal
    // false; a missing key is therefore off for one and on for the other.
    const Durum durumlar[] = {
        {nullptr, "0.00", std::nullopt, "", std::nullopt, false, true},
        {"null", "0.00", std::nullopt, "", std::nullopt, false, true},
        {R"("12.50")", "12.50", "12.50", "12.50", std::nullopt, false, true},
        {R"("-3")", "-3", "-3", "-3", std::nullopt, false, true},
        {"12.5", "0.00", std::nullopt, "12.5", std::nullopt, false, true},
        {"12", "0.00", std::nullopt, "12", 12, false, true},
        {"-7", "0.00", std::nullopt, "-7", -7, false, true},
        {"5.0", "0.00", std::nullopt, "5.0", std::nullopt, false, true},
        {"18446744073709551615", "0.00", std::nullopt, "18446744073709551615", std::nullopt, false,
         true},
        {R"("1,5")", "0.00", "1,5", "1,5", std::nullopt, false, true},
        {R"(".5")", "0.00", ".5", ".5", std::nullopt, false, true},
        {R"("1.")", "0.00", "1.", "1.", std::nullopt, false, true},
        {R"("12\n")", "0.00", "12\n", "12\n", std::nullopt, false, true},
        {R"("٣")", "0.00", "٣", "٣", std::nullopt, false, true},  // ASCII dışı rakam
        {R"("")", "0.00", std::nullopt, "", std::nullopt, false, true},
        {"true", "0.00", std::nullopt, "true", std::nullopt, true, true},
        {"false", "0.00", std::nullopt, "false", std::nullopt, false, false},
        {R"("true")", "0.00", "true", "true", std::nullopt, false, true},
        {"0", "0.00", std::nullopt, "0", 0, false, true},
        {R"({"a":1})", "0.00", std::nullopt, R"({"a":1})", std::nullopt, false, true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.deger ? d.deger : "<yok>");
        // A null value and a missing key are built differently, as a present key and an empty
        // object, yet their rows expect the same results.
        const SiraliJson nesne =
            d.deger ? SiraliJson{{"k", SiraliJson::parse(d.deger)}} : SiraliJson::object();
        // nesne is a named local, so it outlives the reference v.
        const SiraliJson& v = sv::alan(nesne, "k");
        EXPECT_EQ(sv::tutar(v), QString::fromUtf8(d.tutar));
        EXPECT_EQ(sv::metin(v), d.metin);
        EXPECT_EQ(sv::metinBicimi(v), d.metinBicimi);
        EXPECT_EQ(sv::tamsayi(v), d.tamsayi);
        EXPECT_EQ(sv::dogruMu(v), d.dogru);
        EXPECT_EQ(sv::yanlisDegil(v), d.yanlisDegil);
    }
    // Nesne olmayan değerin anahtarı yoktur.
    EXPECT_TRUE(sv::alan(jsonOku("[1,2]"), "k").is_null());
    EXPECT_TRUE(sv::alan(jsonOku(R"("k")"), "k").is_null());
}

// Covers both the instant and its time spec, since a text with a zone and one without it are read
// differently.
TEST(SakinVerisi, TarihOkuma) {
    struct Durum {
        const char* deger;
        std::optional<QDateTime> beklenen;
        const char* ekran;
    };
    // Offsets are converted to UTC: 01:30 at +03:00 is 22:30 on the previous day, and 20:00 at
    // -0230 is 22:30 on the same day. Of the fraction .123456 the first three digits stay, as 123
    // ms. An impossible day or hour, a dotted date and a trailing space give no date. The compact
    // form works as a string, but the bare number 20240305 does not.
    const Durum durumlar[] = {
        {R"("2025-01-09")", yerel(2025, 1, 9), "09.01.2025"},
        {R"("20250109")", yerel(2025, 1, 9), "09.01.2025"},
        {R"("2024-03-05 10:15")", yerel(2024, 3, 5, 10, 15), "05.03.2024"},
        {R"("2024-03-05T10:15:30")", QDateTime(QDate(2024, 3, 5), QTime(10, 15, 30)), "05.03.2024"},
        // Bölgeli metin UTC'dir; gün UTC'ye göre gösterilir.
        {R"("2024-03-05T22:30:00Z")", utcZamani(2024, 3, 5, 22, 30), "05.03.2024"},
        {R"("2024-03-05T22:30:00.123456Z")", utcZamani(2024, 3, 5, 22, 30, 123), "05.03.2024"},
        {R"("2024-03-06T01:30:00+03:00")", utcZamani(2024, 3, 5, 22, 30), "05.03.2024"},
        {R"("2024-03-05T20:00:00-0230")", utcZamani(2024, 3, 5, 22, 30), "05.03.2024"},
        {R"("2024-02-30")", std::nullopt, "—"},
        {R"("2024-03-05T25:00")", std::nullopt, "—"},
        {R"("05.03.2024")", std::nullopt, "—"},
        {R"("2024-03-05T10:00Z ")", std::nullopt, "—"},
        {R"("")", std::nullopt, "—"},
        {"20240305", std::nullopt, "—"},
        {"null", std::nullopt, "—"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.deger);
        const auto t = sv::tarih(SiraliJson::parse(d.deger));
        // ASSERT, so that *d.beklenen below is read only when it holds a value.
        ASSERT_EQ(t.has_value(), d.beklenen.has_value());
        if (t) {
            EXPECT_EQ(*t, *d.beklenen);
            // QDateTime equality compares instants: 10:15 in Istanbul equals 07:15 UTC. The spec
            // is checked separately, because it decides which day the screen shows.
            EXPECT_EQ(t->timeSpec(), d.beklenen->timeSpec());
        }
        // Also runs for rows without a date, where the screen text must be a dash.
        EXPECT_EQ(tarihEkran(t), QString::fromUtf8(d.ekran));
    }
}

// Fixes which fields a firm needs, what the rest default to, and that its stored form can be read
// back.
TEST(SakinVerisi, Firma) {
    struct Durum {
        const char* json;
        std::optional<SakinFirma> beklenen;
    };
    // The five flags stand in the order movements, budget, income_expense, profile_edit, payment.
    // Without usable features the first and fourth are on and the others off. Flags need real
    // booleans: movements 0 stays on because it is not false, and budget "true" or payment 1 stay
    // off because they are not true. A missing or null name falls back to the slug, while 17
    // becomes "17". The id must be an integer and the slug a string, otherwise there is no firm.
    const Durum durumlar[] = {
        {R"({"id":4,"slug":"gul-sitesi","name":"Gül Sitesi"})",
         SakinFirma{4, "gul-sitesi", "Gül Sitesi", true, false, false, true, false}},
        {R"({"id":4,"slug":"gul"})", SakinFirma{4, "gul", "gul", true, false, false, true, false}},
        {R"({"id":4,"slug":"gul","name":null})",
         SakinFirma{4, "gul", "gul", true, false, false, true, false}},
        {R"({"id":4,"slug":"gul","name":17})",
         SakinFirma{4, "gul", "17", true, false, false, true, false}},
        {R"({"id":4,"slug":"gul","features":"hepsi"})",
         SakinFirma{4, "gul", "gul", true, false, false, true, false}},
        {R"({"id":4,"slug":"gul","features":{"movements":false,"budget":true,
             "income_expense":true,"profile_edit":false,"payment":true}})",
         SakinFirma{4, "gul", "gul", false, true, true, false, true}},
        {R"({"id":4,"slug":"gul","features":{"movements":0,"budget":"true","payment":1}})",
         SakinFirma{4, "gul", "gul", true, false, false, true, false}},
        {R"({"id":"4","slug":"gul"})", std::nullopt},
        {R"({"id":4.5,"slug":"gul"})", std::nullopt},
        {R"({"id":4,"slug":7})", std::nullopt},
        {R"({"slug":"gul"})", std::nullopt},
        {R"([4,"gul"])", std::nullopt},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.json);
        const auto f = SakinFirma::json(SiraliJson::parse(d.json));
        EXPECT_EQ(f, d.beklenen);
        // Saklanan biçim geri okununca aynı kaydı verir.
        if (f) {
            // The stored form has to carry values that came from defaults too, such as a name
            // taken from the slug.
            EXPECT_EQ(SakinFirma::json(f->toJson()), f);
        }
    }

    // The entry with the string id "2" and the bare 7 are skipped without spoiling the list; the
    // rest keep their order.
    const auto liste = SakinFirma::liste(
        jsonOku(R"([{"id":1,"slug":"a"},{"id":"2","slug":"b"},7,{"id":3,"slug":"c"}])"));
    ASSERT_EQ(liste.size(), 2);
    EXPECT_EQ(liste[0].slug, "a");
    EXPECT_EQ(liste[1].slug, "c");
    // A single firm object is valid on its own, but it is not an array, so the list is empty.
    EXPECT_TRUE(SakinFirma::liste(jsonOku(R"({"id":1,"slug":"a"})")).isEmpty());
    // Compares the exact text, so key order counts, and each flag must be written out even when it
    // has its default value.
    EXPECT_EQ(jsonMetni(liste[0].toJson()),
              R"({"id":1,"slug":"a","name":"a","features":{"movements":true,"budget":false,)"
              R"("income_expense":false,"profile_edit":true,"payment":false}})");
}

// The e-mail is required, and null counts as missing. A missing name is accepted and becomes an
// empty string.
TEST(SakinVerisi, Kullanici) {
    EXPECT_EQ(SakinKullanici::json(jsonOku(R"({"name":"Ayşe","email":"a@b.c"})")),
              (SakinKullanici{"Ayşe", "a@b.c"}));
    EXPECT_EQ(SakinKullanici::json(jsonOku(R"({"email":"a@b.c"})")), (SakinKullanici{"", "a@b.c"}));
    EXPECT_EQ(SakinKullanici::json(jsonOku(R"({"name":"Ayşe"})")), std::nullopt);
    EXPECT_EQ(SakinKullanici::json(jsonOku(R"({"name":"Ayşe","email":null})")), std::nullopt);
    EXPECT_EQ(jsonMetni(SakinKullanici{"Ayşe", "a@b.c"}.toJson()),
              QString::fromUtf8(R"({"name":"Ayşe","email":"a@b.c"})"));
}

TEST(SakinVerisi, Ozet) {
    // Good and broken entries are mixed in one summary, to show that a bad part costs that part
    // and not the whole record.
    const SakinOzet o = SakinOzet::json(jsonOku(R"({
        "balance": "1250.50", "overdue": 300, "unread_announcements": 3,
        "units": [{"id": 7, "label": "A-3"}, {"label": "kimliksiz"}, {"id": 8, "label": "B-1"}],
        "last_payments": [{"uuid": "p1", "date": "2025-01-09", "amount": "500"}, {"date": "x"}],
        "upcoming": [{"uuid": "y1", "title": "Şubat", "open": "450.00"}],
        "toplam_odenen": "9000",
        "son_hareketler": [{"uuid": "h1", "type": "charge"}, {"type": "payment"}],
        "site_gelir_gider": {"yil": 2025, "gelir": "100.00", "gider": "40", "fark": 60,
            "gelir_kategorileri": [{"kategori": "Aidat", "tutar": "100.00"}, {"tutar": "5"}],
            "gider_kategorileri": "yok"}
    })"));
    EXPECT_EQ(o.bakiye, "1250.50");
    // The overdue amount was sent as the number 300, and an amount that is not a string reads as
    // "0.00". The same rule gives fark its zero below.
    EXPECT_EQ(o.gecikmis, "0.00");
    EXPECT_EQ(o.okunmamisDuyuru, 3);
    // The unit without an id in the middle is dropped, so B-1 moves up to index 1.
    ASSERT_EQ(o.bolumler.size(), 2);
    EXPECT_EQ(o.bolumler[1].id, 8);
    // The second payment has no uuid, so it is left out.
    ASSERT_EQ(o.sonOdemeler.size(), 1);
    EXPECT_EQ(o.sonOdemeler[0].tutar, "500");
    EXPECT_EQ(o.sonOdemeler[0].tarih, yerel(2025, 1, 9));
    ASSERT_EQ(o.yaklasanlar.size(), 1);
    EXPECT_EQ(o.toplamOdenen, "9000");
    // The list itself is optional, so its presence is checked before its size. The entry without a
    // uuid is gone, and one remains.
    ASSERT_TRUE(o.sonHareketler);
    ASSERT_EQ(o.sonHareketler->size(), 1);
    EXPECT_TRUE(o.sonHareketler->at(0).borc);
    ASSERT_TRUE(o.siteGelirGider);
    EXPECT_EQ(o.siteGelirGider->yil, 2025);
    EXPECT_EQ(o.siteGelirGider->gider, "40");
    EXPECT_EQ(o.siteGelirGider->fark, "0.00");
    // A category without its name is dropped, even though its amount is valid.
    ASSERT_EQ(o.siteGelirGider->gelirKategorileri.size(), 1);
    EXPECT_EQ(o.siteGelirGider->gelirKategorileri[0].kategori, "Aidat");
    // The text "yok" in place of a list gives an empty list, and the site section as a whole
    // survives.
    EXPECT_TRUE(o.siteGelirGider->giderKategorileri.isEmpty());

    // Eksik ve bozuk alanlar varsayılanlarını alır.
    struct Durum {
        const char* json;
        qint64 okunmamis;
        std::optional<QString> toplam;
        std::optional<qsizetype> sonHareket;  // boş: yok
        bool siteGelirGider;
    };
    // toplam_odenen depends on the type first: the number 12.5 counts as absent, while the string
    // "abc" is present but unusable and becomes "0.00". An unread count of "3" gives 0. The site
    // section needs an integer yil: "2025" as a string removes it, and 2024 alone is enough to
    // keep it.
    const Durum durumlar[] = {
        {"{}", 0, std::nullopt, std::nullopt, false},
        {"[]", 0, std::nullopt, std::nullopt, false},
        {R"({"unread_announcements":"3","toplam_odenen":12.5,"son_hareketler":[]})", 0,
         std::nullopt, 0, false},
        {R"({"toplam_odenen":"abc","son_hareketler":{},"site_gelir_gider":{"yil":"2025"}})", 0,
         "0.00", std::nullopt, false},
        {R"({"site_gelir_gider":{"yil":2024}})", 0, std::nullopt, std::nullopt, true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.json);
        const SakinOzet x = SakinOzet::json(jsonOku(d.json));
        EXPECT_EQ(x.bakiye, "0.00");
        EXPECT_EQ(x.okunmamisDuyuru, d.okunmamis);
        EXPECT_EQ(x.toplamOdenen, d.toplam);
        EXPECT_EQ(x.sonHareketler.has_value(), d.sonHareket.has_value());
        if (x.sonHareketler) {
            EXPECT_EQ(x.sonHareketler->size(), *d.sonHareket);
        }
        EXPECT_EQ(x.siteGelirGider.has_value(), d.siteGelirGider);
        EXPECT_TRUE(x.bolumler.isEmpty());
    }
}

// Follows next_due through three shapes: filled, an empty object, and not an object.
TEST(SakinVerisi, BolumVadeleri) {
    const auto tam = SakinBolum::json(
        jsonOku(R"({"id":7,"next_due":{"date":"2025-02-01","amount":"450.00","title":"Şubat"}})"));
    ASSERT_TRUE(tam);
    EXPECT_EQ(tam->sonrakiVade, yerel(2025, 2, 1));
    EXPECT_EQ(tam->sonrakiVadeTutari, "450.00");

    // An empty object still counts as a due entry, so the amount is "0.00" although there is no
    // date.
    const auto bos = SakinBolum::json(jsonOku(R"({"id":7,"next_due":{}})"));
    EXPECT_EQ(bos->sonrakiVade, std::nullopt);
    EXPECT_EQ(bos->sonrakiVadeTutari, "0.00");

    // A plain string is not a due entry, so the amount is absent too, not zero.
    const auto yok = SakinBolum::json(jsonOku(R"({"id":7,"next_due":"2025-02-01"})"));
    EXPECT_EQ(yok->sonrakiVade, std::nullopt);
    EXPECT_EQ(yok->sonrakiVadeTutari, std::nullopt);

    // A last payment without a uuid is treated as no payment, whatever its amount.
    EXPECT_EQ(SakinBolum::json(jsonOku(R"({"id":7,"last_payment":{"amount":"5"}})"))->sonOdeme,
              std::nullopt);
    EXPECT_EQ(SakinBolum::json(jsonOku(R"({"id":"7"})")), std::nullopt);
}

// Applies the same reading rules to a page of movements and to single movements, announcements and
// documents.
TEST(SakinVerisi, HareketSayfasiVeKayitlar) {
    const auto s =
        SakinHareketSayfasi::json(jsonOku(R"({"data":[{"uuid":"a"},{"id":1},{"uuid":"b"}],
                                                     "has_more":1,"total":40})"));
    // The entry with an id but no uuid is dropped.
    ASSERT_EQ(s.kayitlar.size(), 2);
    EXPECT_EQ(s.kayitlar[1].uuid, "b");
    // No page was sent, so it defaults to 1. has_more is the number 1, not true, so no further
    // page is expected.
    EXPECT_EQ(s.sayfa, 1);
    EXPECT_FALSE(s.dahaVar);
    const auto s2 = SakinHareketSayfasi::json(jsonOku(R"({"data":"x","page":3,"has_more":true})"));
    EXPECT_TRUE(s2.kayitlar.isEmpty());
    EXPECT_EQ(s2.sayfa, 3);
    EXPECT_TRUE(s2.dahaVar);

    // The number 0 is not a usable amount, so acik is absent rather than "0.00". An empty receipt
    // number and a null label count as absent as well.
    const auto h = SakinHareket::json(jsonOku(R"({"uuid":"h","type":"payment","open":0,
                                            "receipt_number":"","status_label":null})"));
    EXPECT_EQ(h->acik, std::nullopt);
    EXPECT_EQ(h->makbuzNo, std::nullopt);
    EXPECT_EQ(h->durumEtiketi, std::nullopt);
    EXPECT_EQ(SakinHareket::json(jsonOku(R"({"uuid":5})")), std::nullopt);

    // Two missing texts end differently: an empty body is no value, while a null excerpt becomes
    // an empty string. The string "true" and the number 1 do not set the flags.
    const auto d = SakinDuyuru::json(
        jsonOku(R"({"uuid":"d","title":"T","body":"","excerpt":null,"read":"true","pinned":1})"));
    EXPECT_EQ(d->govde, std::nullopt);
    EXPECT_EQ(d->ozet, "");
    EXPECT_FALSE(d->okundu);
    EXPECT_FALSE(d->sabit);
    EXPECT_EQ(SakinDuyuru::json(jsonOku(R"({"uuid":"d","body":"Metin"})"))->govde, "Metin");

    // The unreadable date "x" empties that field alone; the document is kept.
    const auto b =
        SakinBelge::json(jsonOku(R"({"uuid":"b","title":"Karar","kind":"pdf","date":"x"})"));
    EXPECT_EQ(b->baslik, "Karar");
    EXPECT_EQ(b->tur, "pdf");
    EXPECT_EQ(b->tarih, std::nullopt);
    EXPECT_EQ(SakinBelge::json(jsonOku(R"({"title":"Karar"})")), std::nullopt);
}

// Checks the full sentence of each record type, including which parts drop out when their data is
// missing.
TEST(SakinVerisi, Okunuslar) {
    struct Durum {
        const char* ad;
        QString okunus;
        const char* beklenen;
    };
    // Both helpers use the optional without a check, so each JSON passed to them must contain a
    // valid id or uuid.
    auto bolum = [](const char* m) { return SakinBolum::json(jsonOku(m))->okunus(); };
    auto hareket = [](const char* m) { return SakinHareket::json(jsonOku(m))->okunus(); };
    // Parts are joined by commas. An overdue amount of 0.004 rounds to zero and is left out, and
    // so is an empty next_due. A charge reads "ödendi" both for the number 0, where acik is
    // absent, and for "0.00"; a status label replaces that ending. The type is case-sensitive:
    // "CHARGE" is read as a payment. A missing date becomes a dash and a missing amount 0,00 lira.
    const Durum durumlar[] = {
        {"bölüm, hepsi",
         bolum(R"({"id":7,"label":"A-3","former":true,"open":"1250.5","overdue":"300",
                   "next_due":{"date":"2025-02-01","amount":"450.00"},
                   "last_payment":{"uuid":"p","date":"2025-01-09","amount":"500"}})"),
         "A-3 (eski bölüm), 1.250,50 lira borç, 300,00 lira vadesi geçmiş, sonraki vade "
         "01.02.2025, 450,00 lira, son ödeme 09.01.2025, 500,00 lira"},
        {"bölüm, boş vade", bolum(R"({"id":7,"label":"B-1","next_due":{}})"), "B-1, Borç yok"},
        {"bölüm, fazla ödeme, yarım kuruş gecikme",
         bolum(R"({"id":7,"label":"C","open":"-20","overdue":"0.004"})"),
         "C, 20,00 lira fazla ödeme"},
        {"borç, açık sayı 0",
         hareket(R"({"type":"charge","uuid":"h","date":"2025-01-09","title":"Ocak aidatı",
                     "unit_label":"A-3","amount":"450","due_on":"2025-01-15","open":0})"),
         "Borç: Ocak aidatı, A-3, 09.01.2025, 450,00 lira, vade 15.01.2025, ödendi"},
        {"borç, açık 25.00",
         hareket(R"({"type":"charge","uuid":"h","date":"2025-01-09","title":"Ocak",
                     "amount":"450","open":"25.00"})"),
         "Borç: Ocak, 09.01.2025, 450,00 lira, 25,00 lira ödenmedi"},
        {"borç, açık 0.00",
         hareket(R"({"type":"charge","uuid":"h","title":"Ocak","amount":"10","open":"0.00"})"),
         "Borç: Ocak, —, 10,00 lira, ödendi"},
        {"borç, durum etiketi önce gelir",
         hareket(R"({"type":"charge","uuid":"h","title":"Ocak","amount":"10","open":"5",
                     "status_label":"Kısmen ödendi"})"),
         "Borç: Ocak, —, 10,00 lira, Kısmen ödendi"},
        {"büyük harfli tür ödemedir",
         hareket(R"({"type":"CHARGE","uuid":"h","date":"2025-01-09","amount":"450"})"),
         "Ödeme, 09.01.2025, 450,00 lira"},
        {"ödeme, makbuzlu",
         hareket(R"({"type":"payment","uuid":"h","date":"2025-01-09","amount":"1234.5",
                     "receipt_number":"M-12"})"),
         "Ödeme, 09.01.2025, 1.234,50 lira, makbuz M-12"},
        {"yaklaşan",
         SakinYaklasan::json(jsonOku(R"({"uuid":"y","title":"Şubat aidatı","unit_label":"A-3",
                                  "due_on":"2025-02-01","open":"450"})"))
             ->okunus(),
         "Şubat aidatı, A-3, vade 01.02.2025, 450,00 lira"},
        {"yaklaşan, vadesiz",
         SakinYaklasan::json(jsonOku(R"({"uuid":"y","title":"Şubat"})"))->okunus(),
         "Şubat, vade —, 0,00 lira"},
        // Yayın anı yerel saate çevrilir: 21:30Z İstanbul'da ertesi gün.
        {"duyuru, okunmamış ve sabit",
         SakinDuyuru::json(jsonOku(R"({"uuid":"d","title":"Su kesintisi",
                                "published_at":"2025-01-08T21:30:00Z","pinned":true})"))
             ->okunus(),
         "Okunmadı, Sabitlenmiş, Su kesintisi, 09.01.2025"},
        {"duyuru, okunmuş",
         SakinDuyuru::json(jsonOku(R"({"uuid":"d","title":"Toplantı","read":true})"))->okunus(),
         "Toplantı, —"},
    };
    // All sentences were built with the table, so the loop does nothing but compare them.
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(d.okunus, QString::fromUtf8(d.beklenen));
    }
}

// Pins the rounding rule that the sign tests and both spoken forms share.
TEST(SakinVerisi, TutarBicimleri) {
    struct Durum {
        const char* tutar;
        bool pozitif;
        bool negatif;
        const char* sesli;
        const char* bakiye;
    };
    // The sign is judged after rounding to two places, with halves going away from zero. So -0.004
    // becomes 0,00 and is neither positive nor negative, while -0.005 becomes -0,01 and is
    // negative. tutarSesli keeps the minus sign; bakiyeSesli drops it and says "fazla ödeme", so
    // -15.5 reads "15,50 lira fazla ödeme".
    const Durum durumlar[] = {
        {"1234.5", true, false, "1.234,50 lira", "1.234,50 lira borç"},
        {"-15.5", false, true, "-15,50 lira", "15,50 lira fazla ödeme"},
        {"0.00", false, false, "0,00 lira", "Borç yok"},
        {"0.004", false, false, "0,00 lira", "Borç yok"},
        {"-0.004", false, false, "0,00 lira", "Borç yok"},
        {"-0.005", false, true, "-0,01 lira", "0,01 lira fazla ödeme"},
        {"0.005", true, false, "0,01 lira", "0,01 lira borç"},
        {"1000000", true, false, "1.000.000,00 lira", "1.000.000,00 lira borç"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.tutar);
        const QString t = QString::fromUtf8(d.tutar);
        EXPECT_EQ(tutarPozitif(t), d.pozitif);
        EXPECT_EQ(tutarNegatif(t), d.negatif);
        EXPECT_EQ(tutarSesli(t), QString::fromUtf8(d.sesli));
        EXPECT_EQ(bakiyeSesli(t), QString::fromUtf8(d.bakiye));
    }
    EXPECT_EQ(tarihEkran(std::nullopt), QString::fromUtf8("—"));
    // One minute before local midnight must still show the same day, which a shift to another zone
    // could break.
    EXPECT_EQ(tarihEkran(yerel(2025, 1, 9, 23, 59)), "09.01.2025");
}
