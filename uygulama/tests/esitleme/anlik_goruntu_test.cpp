// Anlık görüntü: sahte hizmetten sayfa sayfa indirme, tablolara ve meta anahtarlarına yazım,
// imlecin korunması, bozuk sayfalar ve paylaşımlı cihaz kesintileri.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QThread>
#include <mutex>

#include "ag/ag_hatasi.h"
#include "ag/api_hatasi.h"
#include "esitleme/anlik_goruntu.h"
#include "esitleme_destegi.h"
#include "veri/sema.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// İndirmenin hatası kısaca: "ApiHatasi kod/durum: ileti", "AgHatasi", "Hata: ileti" ya da "".
QString hataOzeti(QCoro::Task<AnlikGoruntuSonucu>&& gorev) {
    // Handlers are tried from top to bottom, so the two specific error types stand before the
    // general Hata. An exception of another type passes through and fails the test.
    try {
        gorevBekle(std::move(gorev));
    } catch (const ApiHatasi& h) {
        return QStringLiteral("ApiHatasi %1/%2: %3").arg(h.kod()).arg(h.durum()).arg(h.mesaj());
    } catch (const AgHatasi&) {
        return QStringLiteral("AgHatasi");
    } catch (const Hata& h) {
        return QStringLiteral("Hata: ") + h.mesaj();
    }
    return {};
}

// Wraps the content in "data" alone. Answers that a test builds by hand with Yanit::json spell out
// next_cursor and complete themselves.
SiraliJson sayfa(SiraliJson veri) {
    return {{"data", std::move(veri)}};
}

struct GoruntuOrtami : EsitlemeOrtami {
    using EsitlemeOrtami::EsitlemeOrtami;
    GoruntuOrtami() = default;
    std::optional<QString> meta(const char* a) { return vt->meta(QLatin1String(a)); }
    // Reads the first column of the first row. No row and an SQL NULL both give nullopt. One NULL
    // operand makes a whole || chain NULL, which is why the queries wrap optional columns in
    // ifnull.
    std::optional<QString> deger(const QString& sql, const Degerler& p = {}) {
        const auto s = vt->db().ilkSatir(sql, p);
        return s ? (*s)[0].metin() : std::nullopt;
    }
    // Builds a new loader for a call, so a second download can only continue from what the
    // database holds, not from state in an earlier object.
    AnlikGoruntu yukleyici(AnlikGoruntu::ProfilDegisti cb = {}) {
        return AnlikGoruntu(api(), vt, std::move(cb));
    }
};

}  // namespace

TEST(AnlikGoruntu, SayfalarImlectenSurer_TablolaraVeMetayaYazilir) {
    GoruntuOrtami o;
    // Good and odd records are mixed on purpose: a plain string among the contacts, and an item
    // with id 11.9. That item is stored under 11, as the deletion of 11 on the next page shows.
    SiraliJson ilk = sayfa({
        {"contacts",
         {{{"id", 1},
           {"name", "İSTANBUL Işık Ltd"},
           {"tax_number", "1234567890"},
           {"phone", "5551112233"},
           {"balance", "10.00"},
           {"balance_at", "2024-04-30T10:00:00.000Z"},
           {"price_list_id", 3}},
          {{"id", 2}, {"name", "Silinecek"}},
          "nesne değil"}},
        {"items",
         {{{"id", 10},
           {"name", "Çay"},
           {"barcode", "869"},
           {"unit", "adet"},
           {"vat_rate", 0.2},
           {"stock", 5},
           {"units", {{{"unit", "koli"}, {"factor", 12}, {"barcode", "8690"}}}}},
          {{"id", 11.9}, {"name", 42}, {"units", {{{"barcode", "111"}}}}}}},
        {"price_lists", {{{"id", 3}, {"name", "Perakende"}, {"includes_vat", true}}}},
        {"accounts", {{{"id", 4}, {"name", "Kasa"}, {"type", "cash"}}}},
        {"categories", {{{"id", 5}, {"name", "Kira"}}}},
        {"company", {{"id", 7}, {"name", "Deneme"}, {"edition", "ticari"}}},
        {"permissions", {{"role", "owner"}}},
        {"device", {{"ebelge_series", "ABC"}}},
        {"summary", {{"at", "erken"}}},
    });
    ilk["partial_notice"] = "Kopya kısmi.";
    ilk["server_time"] = "2024-05-01T11:00:00+03:00";
    // Later pages correct earlier ones: contact 2 and item 11 are deleted, and balances and stock
    // arrive as separate lists that overwrite the values sent with the records.
    SiraliJson ikinci = sayfa({
        {"contacts", {{{"id", 2}, {"deleted", true}}}},
        {"items", {{{"id", 11}, {"deleted", true}}}},
        {"balances", {{{"id", 1}, {"balance", "20.00"}}}},
        {"account_balances", {{{"id", 4}, {"balance", 50}, {"balance_at", nullptr}}}},
        {"stock", {{{"id", 10}, {"stock", "7.5"}}}},
        {"income_categories", {{{"id", 8}, {"name", "Kira geliri"}, {"parent_id", nullptr}}}},
        {"budget_limits",
         {{"rows", {{{"category_id", 5}, {"name", "Kira"}, {"limit", 1000}, {"spent", "250.50"}}}},
          {"month", "2024-05"},
          {"at", 5}}},
    });
    SiraliJson son = sayfa({{"summary", {{"at", "son"}}}, {"upcoming_due", "liste değil"}});
    son["partial_notice"] = nullptr;
    // Okunamayan saat öncekini değiştirmez.
    ikinci["server_time"] = nullptr;
    son["server_time"] = "dün";
    o.uclar.setSayfalar({ilk, ikinci, son});

    const AnlikGoruntuSonucu sonuc = gorevBekle(o.yukleyici().indir());
    // The null notice on the last page does not erase the notice of the first one within the same
    // download.
    EXPECT_EQ(sonuc.kismiUyari, QStringLiteral("Kopya kısmi."));
    // 11:00 at +03:00 is 08:00 UTC. The two later pages bring no readable time, so this one
    // stands.
    EXPECT_EQ(sonuc.sunucuSaati, *isoOku(u"2024-05-01T08:00:00Z"));

    // İstekler: sorgu sırası ve tam kodlanmış imleç.
    const auto istekler = o.servis.istekler(kGoruntuYolu);
    // ASSERT, because the lines below index the list of requests.
    ASSERT_EQ(istekler.size(), 3);
    EXPECT_EQ(istekler[0].hedef, QByteArray("/api/v1/snapshot?company_id=7&page_size=1000"));
    // The cursor "i+1=" must arrive as i%2B1%3D: a bare plus sign in a query can be read as a
    // space and would name a different cursor.
    EXPECT_EQ(istekler[1].hedef,
              QByteArray("/api/v1/snapshot?company_id=7&cursor=i%2B1%3D&page_size=1000"));
    EXPECT_EQ(o.uclar.ihlaller(), QStringList());

    EXPECT_EQ(
        o.deger(QStringLiteral("SELECT ad || '|' || ad_arama || '|' || vkn || '|' || telefon "
                               "|| '|' || bakiye || '|' || bakiye_saati FROM cari WHERE id = 1")),
        QStringLiteral("İSTANBUL Işık Ltd|istanbul ışık ltd|1234567890|5551112233|20.00|"
                       "2024-05-01T08:00:00.000Z"));
    // Contact 2 came on the first page and was deleted on the second, and the plain string was
    // skipped, which leaves contact 1.
    EXPECT_EQ(o.say(QStringLiteral("SELECT count(*) FROM cari")), 1);
    // A field without a column of its own is still kept in the record's JSON.
    EXPECT_EQ(o.deger(QStringLiteral("SELECT json_extract(veri, '$.price_list_id') FROM cari")),
              QStringLiteral("3"));
    EXPECT_EQ(o.deger(QStringLiteral("SELECT ad || '|' || barkod || '|' || birim || '|' || kdv || "
                                     "'|' || stok FROM urun WHERE id = 10")),
              QStringLiteral("Çay|869|adet|0.2|7.5"));
    EXPECT_EQ(o.say(QStringLiteral("SELECT count(*) FROM urun")), 1);
    // Barcode 111 belonged to item 11, so deleting the item must take its unit barcodes with it.
    EXPECT_EQ(o.deger(QStringLiteral("SELECT group_concat(barkod) FROM urun_birim_barkod")),
              QStringLiteral("8690"));
    // Ürün adı indeksi her sayfada güncellenir: ikinci sayfada silinen ürün çıkar.
    EXPECT_TRUE(urunDiziniGuncel(o.vt->db(), QStringLiteral("main")));
    // The index is keyed by row number, and urun_sira translates that number to the item id. The
    // join also proves that the two tables agree.
    EXPECT_EQ(o.deger(QStringLiteral("SELECT group_concat(s.id || ':' || t.ad) FROM urun_trigram t "
                                     "JOIN urun_sira s ON s.sira = t.rowid")),
              QStringLiteral("10:çay"));
    EXPECT_EQ(o.deger(QStringLiteral("SELECT ad FROM fiyat_listesi WHERE id = 3")),
              QStringLiteral("Perakende"));
    EXPECT_EQ(
        o.deger(QStringLiteral("SELECT ad || '|' || bakiye || '|' || bakiye_saati FROM hesap")),
        QStringLiteral("Kasa|50|2024-05-01T08:00:00.000Z"));
    EXPECT_EQ(o.deger(QStringLiteral("SELECT ad FROM kategori")), QStringLiteral("Kira"));
    EXPECT_EQ(o.deger(QStringLiteral(
                  "SELECT id || '|' || ad || '|' || ifnull(ust_id, '-') FROM gelir_kategori")),
              QStringLiteral("8|Kira geliri|-"));
    EXPECT_EQ(o.deger(QStringLiteral("SELECT kategori_id || '|' || ad || '|' || limit_tl || '|' || "
                                     "harcanan FROM butce_limit")),
              QStringLiteral("5|Kira|1000|250.50"));

    EXPECT_EQ(o.meta("company_id"), QStringLiteral("7"));
    EXPECT_EQ(o.meta("company"), QStringLiteral(R"({"id":7,"name":"Deneme","edition":"ticari"})"));
    // Permissions and device data describe the state at the end of the download, so an earlier
    // page's value is replaced by the JSON text null. The company, also sent once on the first
    // page, is kept.
    EXPECT_EQ(o.meta("permissions"), QStringLiteral("null"));  // son sayfada yok
    EXPECT_EQ(o.meta("device"), QStringLiteral("null"));
    EXPECT_EQ(o.meta("ebelge_series"), QStringLiteral("null"));
    EXPECT_EQ(o.meta("summary"), QStringLiteral(R"({"at":"son"})"));
    // A value of the wrong kind leaves no entry at all, unlike the stored text "null" above. The
    // numeric budget time below is treated the same way.
    EXPECT_EQ(o.meta("upcoming_due"), std::nullopt);
    EXPECT_EQ(o.meta("butce_ayi"), QStringLiteral("2024-05"));
    EXPECT_EQ(o.meta("butce_saati"), std::nullopt);
    EXPECT_EQ(o.meta("kismi_uyari"), QStringLiteral("Kopya kısmi."));
    EXPECT_EQ(o.meta("snapshot_server_time"), QStringLiteral("2024-05-01T08:00:00.000Z"));
    // Three pages were written, so the stored cursor is the one that followed the third.
    EXPECT_EQ(o.meta("snapshot_cursor"), EsitlemeUclari::imlec(3));

    // Sonraki indirme kaldığı yerden: yalnız yeni sayfa.
    o.uclar.sayfaEkle(sayfa({{"contacts", {{{"id", 3}, {"name", "Yeni"}}}}}));
    const auto ikinciSonuc = gorevBekle(o.yukleyici().indir());
    // Three requests before and one now: the stored cursor spared the download the first three
    // pages.
    EXPECT_EQ(o.servis.istekSayisi(kGoruntuYolu), 4);
    EXPECT_EQ(o.servis.istekler(kGoruntuYolu).last().sorguDegeri(QStringLiteral("cursor")),
              EsitlemeUclari::imlec(3));
    EXPECT_EQ(o.say(QStringLiteral("SELECT count(*) FROM cari")), 2);
    EXPECT_EQ(ikinciSonuc.kismiUyari, std::nullopt);
    // A download that brings no notice clears the one left by the previous download.
    EXPECT_EQ(o.meta("kismi_uyari"), std::nullopt);
}

TEST(AnlikGoruntu, IlkSayfaSunucuSaatsizseBakiyeSaatiDonemBasi) {
    GoruntuOrtami o(false);
    SiraliJson s =
        sayfa({{"contacts", {{{"id", 1}, {"name", "A"}}}},
               {"balances", {{{"id", 1}, {"balance", "5.00"}, {"balance_at", nullptr}}}}});
    s["server_time"] = nullptr;
    o.uclar.setSayfalar({s});
    const auto sonuc = gorevBekle(o.yukleyici().indir());
    // With no server time at all the result holds the default time point, and the balance below is
    // dated to the same epoch instead of being left empty.
    EXPECT_EQ(sonuc.sunucuSaati, An{});
    EXPECT_EQ(o.deger(QStringLiteral("SELECT bakiye_saati FROM cari")),
              QStringLiteral("1970-01-01T00:00:00.000Z"));
    // The environment was created with false, and the company id is then left out of the query
    // altogether.
    EXPECT_EQ(o.servis.istekler(kGoruntuYolu)[0].sorguDegeri(QStringLiteral("company_id")),
              std::nullopt);
}

TEST(AnlikGoruntu, Aidat) {
    // The units list contains a string and a number among its objects. They are skipped and take
    // up no position: units 1, 2 and 3 get the order numbers 0, 1 and 2.
    const SiraliJson aidat = {
        {"units",
         {{{"id", 1},
           {"label", "A-1"},
           {"block", "A"},
           {"type", "daire"},
           {"residents", {{{"contact_id", 20}, {"role", "owner"}, {"starts_on", "2020-01-01"}}}}},
          "atla",
          {{"id", 2}, {"label", "A-2"}},
          7,
          {{"id", 3}, {"label", "B-1"}}}},
        {"debts", {{{"unit_id", 1}, {"contact_id", nullptr}, {"open", 150}, {"overdue", "50.00"}}}},
        {"open_charges",
         {{{"id", 5},
           {"unit_id", 1},
           {"contact_id", 20},
           {"description", "Mayıs"},
           {"open", "100.00"}}}},
        {"at", "2024-05-01T00:00:00Z"},
        {"truncated", true},
    };
    struct Durum {
        const char* ad;
        SiraliJson sonSayfa;  // dolu ilk sayfanın ardından gelen son sayfa
        bool kalir;
    };
    // A missing aidat section is not a deletion by itself. The data goes when the permissions hold
    // an aidat list without the collecting right, or when the section is explicitly null. A list
    // that includes "aidat.tahsilat", or permissions without such a list, leave it in place.
    const Durum durumlar[] = {
        {"son sayfada aidat yok, izinler yalnız gider",
         sayfa({{"permissions", {{"aidat", {"aidat.gider"}}}}}), false},
        {"son sayfada aidat yok, tahsilat izni var",
         sayfa({{"permissions", {{"aidat", {"aidat.gider", "aidat.tahsilat"}}}}}), true},
        {"son sayfada aidat yok, izinlerde aidat listesi yok",
         sayfa({{"permissions", {{"role", "x"}}}}), true},
        {"aidat null", sayfa({{"aidat", nullptr}}), false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        GoruntuOrtami o;
        o.uclar.setSayfalar({sayfa({{"aidat", aidat}}), d.sonSayfa});
        gorevBekle(o.yukleyici().indir());
        if (d.kalir) {
            // The inner query sorts first, because group_concat by itself promises no order.
            EXPECT_EQ(o.deger(QStringLiteral("SELECT group_concat(id || ':' || sira, ',') FROM "
                                             "(SELECT * FROM aidat_bolum ORDER BY id)")),
                      QStringLiteral("1:0,2:1,3:2"));
            EXPECT_EQ(o.deger(QStringLiteral(
                          "SELECT bolum_id || '|' || cari_id || '|' || rol || '|' "
                          "|| baslangic || '|' || ifnull(bitis, '-') FROM aidat_sakin")),
                      QStringLiteral("1|20|owner|2020-01-01|-"));
            // A debt without a contact is stored with NULL instead of being dropped; ifnull makes
            // it visible as "-".
            EXPECT_EQ(
                o.deger(QStringLiteral("SELECT bolum_id || '|' || ifnull(cari_id, '-') || '|' || "
                                       "acik || '|' || geciken FROM aidat_ozet")),
                QStringLiteral("1|-|150|50.00"));
            EXPECT_EQ(
                o.deger(QStringLiteral("SELECT id || '|' || cari_id || '|' || aciklama || '|' || "
                                       "acik FROM aidat_borc")),
                QStringLiteral("5|20|Mayıs|100.00"));
            // This time is stored exactly as sent, without the added milliseconds seen in the
            // balance times.
            EXPECT_EQ(o.meta("aidat_saati"), QStringLiteral("2024-05-01T00:00:00Z"));
            EXPECT_EQ(o.meta("aidat_kisaltilmis"), QStringLiteral("1"));
        } else {
            // The four tables and the two meta entries below go together; a leftover time would
            // suggest that there is still data.
            for (const char* t : {"aidat_bolum", "aidat_sakin", "aidat_ozet", "aidat_borc"})
                EXPECT_EQ(o.say(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(t)), 0)
                    << t;
            EXPECT_EQ(o.meta("aidat_saati"), std::nullopt);
            EXPECT_EQ(o.meta("aidat_kisaltilmis"), std::nullopt);
        }
    }
}

TEST(AnlikGoruntu, BozukSayfalar) {
    const SiraliJson ilk = sayfa({{"contacts", {{{"id", 1}, {"name", "Kalır"}}}}});
    struct Durum {
        const char* ad;
        std::function<void(GoruntuOrtami&)> kur;
        QString hata;
        int cari;                      // indirmeden sonra `cari` satırları
        std::optional<QString> imlec;  // saklanan imleç
    };
    // Builds a set-up in which the first page succeeds and the second request gets the given
    // answer. Two pages are queued so that the first is not final and the client has to ask again.
    const auto ikinciSayfa = [&](Yanit y) {
        return [ilk, y](GoruntuOrtami& o) {
            o.uclar.setSayfalar({ilk, ilk});
            o.servis.davranis(kGoruntuYolu, [y](const Istek& i) -> std::optional<Yanit> {
                // The first request carries no cursor. Returning nullopt leaves it to the
                // service's usual answer, so contact 1 is written before the fault occurs.
                if (!i.sorguDegeri(QStringLiteral("cursor"))) return std::nullopt;
                return y;
            });
        };
    };
    const QString beklenmeyen =
        QStringLiteral("ApiHatasi invalid_response/200: Sunucu beklenmeyen bir yanıt verdi.");
    // The common rule is that rows and cursor move together. A rejected page leaves one contact
    // and cursor 1, so the next attempt asks for that page again. The repeated cursor is the
    // exception: its page is sound and is written, giving two contacts, but the download must
    // stop, as asking again with the same cursor could go on without end.
    const Durum durumlar[] = {
        {"data yok", ikinciSayfa(Yanit::json({{"next_cursor", "x"}, {"complete", true}})),
         beklenmeyen, 1, EsitlemeUclari::imlec(1)},
        {"son sayfada next_cursor yok",
         ikinciSayfa(Yanit::json({{"data", {{"contacts", {{{"id", 2}}}}}}, {"complete", true}})),
         beklenmeyen, 1, EsitlemeUclari::imlec(1)},
        {"complete metin",
         ikinciSayfa(Yanit::json(
             {{"data", SiraliJson::object()}, {"next_cursor", "x"}, {"complete", "true"}})),
         beklenmeyen, 1, EsitlemeUclari::imlec(1)},
        {"partial_notice sayı",
         ikinciSayfa(Yanit::json({{"data", SiraliJson::object()},
                                  {"next_cursor", "x"},
                                  {"complete", true},
                                  {"partial_notice", 3}})),
         beklenmeyen, 1, EsitlemeUclari::imlec(1)},
        {"bozuk JSON", ikinciSayfa(Yanit::ham(200, "{\"data\": {")), beklenmeyen, 1,
         EsitlemeUclari::imlec(1)},
        {"aynı imleç: sayfa saklanır, indirme biter",
         ikinciSayfa(Yanit::json({{"data", {{"contacts", {{{"id", 2}, {"name", "İkinci"}}}}}},
                                  {"next_cursor", utf8(EsitlemeUclari::imlec(1))},
                                  {"complete", false}})),
         QStringLiteral("ApiHatasi invalid_response/0: Sunucu aynı imleci döndürdü."), 2,
         EsitlemeUclari::imlec(1)},
        {"kimlik sayı değil: sayfa geri alınır",
         [ilk](GoruntuOrtami& o) {
             // Contact 2 is valid and precedes the bad record on the same page, yet the count
             // stays 1: the whole page is undone, not just the faulty record.
             o.uclar.setSayfalar(
                 {ilk, sayfa({{"contacts", {{{"id", 2}, {"name", "B"}}, {{"id", "üç"}}}}})});
         },
         QStringLiteral("Hata: Geçersiz sayı: \"üç\""), 1, EsitlemeUclari::imlec(1)},
        // Üçüncü sayfa ikincisi yazılırken istenmiş olur; ikincinin yazımı düşünce yazılmaz.
        {"kimlik sayı değil, ardında sayfa var",
         [ilk](GoruntuOrtami& o) {
             o.uclar.setSayfalar(
                 {ilk, sayfa({{"contacts", {{{"id", 2}, {"name", "B"}}, {{"id", "üç"}}}}}),
                  sayfa({{"contacts", {{{"id", 3}, {"name", "C"}}}}})});
         },
         QStringLiteral("Hata: Geçersiz sayı: \"üç\""), 1, EsitlemeUclari::imlec(1)},
        // 64 bite sığmayan kimlik eksi bir kimliğe dönmez (2^64−1 → −1 olurdu).
        {"kimlik 2^64-1: sayfa geri alınır",
         [ilk](GoruntuOrtami& o) {
             // The number is parsed from text so that it enters the page as an unsigned JSON value
             // too large for a signed 64-bit id.
             o.uclar.setSayfalar(
                 {ilk, sayfa({{"contacts",
                               {{{"id", 2}, {"name", "B"}},
                                {{"id", SiraliJson::parse("18446744073709551615")}}}}})});
         },
         QStringLiteral("Hata: Geçersiz sayı: 18446744073709551615"), 1, EsitlemeUclari::imlec(1)},
        {"barkod sayı",
         [ilk](GoruntuOrtami& o) {
             // A numeric barcode is refused instead of being turned into text, where leading zeros
             // would already be lost.
             o.uclar.setSayfalar({ilk, sayfa({{"items", {{{"id", 2}, {"barcode", 869}}}}})});
         },
         QStringLiteral("Hata: Anlık görüntüde \"barcode\" metin olmalı."), 1,
         EsitlemeUclari::imlec(1)},
        {"401",
         ikinciSayfa(Yanit::hata(401, QStringLiteral("device_revoked"), QStringLiteral("İptal."))),
         QStringLiteral("ApiHatasi device_revoked/401: İptal."), 1, EsitlemeUclari::imlec(1)},
        {"bağlantı kopar", ikinciSayfa(Yanit::baglantiKapat()), QStringLiteral("AgHatasi"), 1,
         EsitlemeUclari::imlec(1)},
        {"ilk sayfada 500",
         [](GoruntuOrtami& o) { o.servis.herZaman(kGoruntuYolu, Yanit::ham(500, "")); },
         QStringLiteral("ApiHatasi server_error/500: Sunucu hatası (500)."), 0, std::nullopt},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // A fresh environment for a case, so that rows, cursor and scripted answers do not carry
        // over to the next.
        GoruntuOrtami o;
        d.kur(o);
        EXPECT_EQ(hataOzeti(o.yukleyici().indir()), d.hata);
        EXPECT_EQ(o.say(QStringLiteral("SELECT count(*) FROM cari")), d.cari);
        EXPECT_EQ(o.meta("snapshot_cursor"), d.imlec);
        // Holds for the case with a numeric notice too: a page rejected for its notice must not
        // store one.
        EXPECT_EQ(o.meta("kismi_uyari"), std::nullopt);
    }
}

// İlk indirme ürün değişikliklerini izletmeden yazar ve ad indeksini sonda kurar. Yarıda kalırsa
// indeks kullanılmaz; kalan sayfalar inince baştan kurulur ve değişiklikler yine izlenir.
TEST(AnlikGoruntu, YarimKalanIlkIndirmedeAdIndeksiKullanilmaz) {
    GoruntuOrtami o;
    const auto urunler = [](std::initializer_list<std::pair<int, const char*>> l) {
        SiraliJson a = SiraliJson::array();
        for (const auto& [id, ad] : l) a.push_back({{"id", id}, {"name", ad}});
        return sayfa({{"items", a}});
    };
    // The second page adds item 3 and renames item 1, so the index has to end up with "kahve" and
    // not "çay".
    o.uclar.setSayfalar({urunler({{1, "Çay"}, {2, "Şeker"}}), urunler({{3, "Un"}, {1, "Kahve"}}),
                         urunler({{4, "Tuz"}})});
    auto kopsun = std::make_shared<bool>(true);
    // Cuts the connection when the client asks for what follows page two. The flag is shared with
    // the handler, so the test can later let the same request through.
    o.servis.davranis(kGoruntuYolu, [kopsun](const Istek& i) -> std::optional<Yanit> {
        if (*kopsun && i.sorguDegeri(QStringLiteral("cursor")) == EsitlemeUclari::imlec(2))
            return Yanit::baglantiKapat();
        return std::nullopt;
    });
    Baglanti& db = o.vt->db();
    const QString ana = QStringLiteral("main");
    EXPECT_EQ(hataOzeti(o.yukleyici().indir()), QStringLiteral("AgHatasi"));
    // Pages one and two are saved: items 1, 2 and 3, with item 1 counted once because its second
    // record is an update.
    EXPECT_EQ(o.say(QStringLiteral("SELECT count(*) FROM urun")), 3);
    // The items are there but the index is not, and this flag is what keeps a search from relying
    // on it.
    EXPECT_FALSE(urunDiziniGuncel(db, ana));

    *kopsun = false;
    // Resumes after page two and fetches the third page alone, yet the index must also cover the
    // items saved before the break.
    EXPECT_EQ(hataOzeti(o.yukleyici().indir()), QString());
    ASSERT_TRUE(urunDiziniGuncel(db, ana));
    // The rebuilt index numbers the items by search name in code point order: kahve, tuz, un,
    // şeker, with ş after u. Item 4 in second place shows a complete rebuild, not an addition at
    // the end.
    EXPECT_EQ(o.deger(QStringLiteral("SELECT group_concat(s.id || ':' || t.ad, ',') FROM (SELECT "
                                     "* FROM urun_sira ORDER BY sira) s JOIN urun_trigram t ON "
                                     "t.rowid = s.sira")),
              QStringLiteral("1:kahve,4:tuz,3:un,2:şeker"));
    // Changes the search name behind the loader's back. That the index is then reported as out of
    // date proves that change tracking was switched on again after the bulk load.
    db.calistir(QStringLiteral("UPDATE urun SET ad_arama = 'pirinç' WHERE id = 3"));
    EXPECT_FALSE(urunDiziniGuncel(db, ana));
}

// Paylaşımlı biçime dönüşüm dilimler arasındayken gelen sayfa ana şemaya yazılmaz: carileri
// kopyalanmış tablo kenara adlandırılınca satır giderdi, imleç de onu geçmiş olurdu. İndirme
// durur, imleç yerinde kalır; dönüşümden sonraki indirme sayfayı profile yazar.
TEST(AnlikGoruntu, DonusumSurerkenGelenSayfaKaybolmaz) {
    GoruntuOrtami o;
    o.uclar.setSayfalar({sayfa({{"contacts", {{{"id", 1}, {"name", "A"}}}}})});
    gorevBekle(o.yukleyici().indir());
    // Queued now but fetched during the conversion below, so that it arrives at the critical
    // moment.
    o.uclar.sayfaEkle(sayfa({{"contacts", {{{"id", 9}, {"name", "Yeni"}}}}}));

    // Dilim bir satır: 1. adım hazırlık, 2. ve 3. carilerin kopyası; 4. adımdan önce cariler
    // kopyalanmış, biçim henüz tek kullanıcılı.
    std::shared_ptr<Akis<AnlikGoruntuSonucu>> indirme;
    int adim = 0;
    // The callback runs between slices. On its fourth call it starts a download and waits for it
    // to finish before the conversion goes on, which places the page exactly between two slices
    // without relying on timing.
    auto donusum = baslat(Veritabani::paylasimliyaDonusturArkada(o.vt, 1, [&] {
        if (++adim != 4) return;
        indirme = baslat(o.yukleyici().indir());
        indirme->bekle();
    }));
    ASSERT_TRUE(donusum->bekle());
    EXPECT_FALSE(donusum->hata);
    EXPECT_TRUE(o.vt->paylasimli());
    // The download must have ended on its own by now; reading its error before that would prove
    // nothing.
    ASSERT_TRUE(indirme && indirme->bitti);
    ASSERT_TRUE(indirme->hataTuru<ApiHatasi>());
    EXPECT_EQ(indirme->hataTuru<ApiHatasi>()->kod(), QStringLiteral("format_changing"));

    // The cursor was not advanced, so the same page is delivered again. Contact 1 reached the
    // profile through the conversion and contact 9 through this download, hence 2.
    gorevBekle(o.yukleyici().indir());
    EXPECT_EQ(o.say(QStringLiteral("SELECT count(*) FROM g.cari WHERE id IN (1, 9)")), 2);
}

TEST(AnlikGoruntu, PaylasimliCihazdaKullaniciProfilineYazar) {
    GoruntuOrtami o;
    o.vt->paylasimliyaDonustur();
    const QString profilYolu = o.klasor.filePath(QStringLiteral("lorbek-7-pab.db"));
    // The shared layout keeps contacts and items in the attached profile schema g, so a profile
    // has to be attached before a page can be written there.
    o.vt->profilBagla(profilYolu, kAnahtar, QStringLiteral("ab"));
    o.servis.kullaniciBelirteciEkle(QStringLiteral("k-1"));
    o.uclar.setKullaniciGerekli(true);
    std::optional<QString> oturum = QStringLiteral("k-1");
    // The session is read through a reference when it is needed, so resetting the variable later
    // acts as a sign-out.
    o.kullanici = [&oturum] { return oturum; };
    QStringList profiller;
    const auto cb = [&](const QString& p) { profiller << p; };

    // The page names the profile that is attached, so it is written and the callback stays silent.
    o.uclar.setSayfalar({sayfa({{"profile", "ab"},
                                {"contacts", {{{"id", 1}, {"name", "A"}}}},
                                {"items", {{{"id", 5}, {"name", "Işıklı Çay"}}}}})});
    gorevBekle(o.yukleyici(cb).indir());
    // Ürün adı indeksi profilde, ürünün yanında güncellenir.
    EXPECT_TRUE(urunDiziniGuncel(o.vt->db(), QStringLiteral("g")));
    EXPECT_EQ(
        o.deger(QStringLiteral("SELECT group_concat(s.id || ':' || t.ad) FROM g.urun_trigram t "
                               "JOIN g.urun_sira s ON s.sira = t.rowid")),
        QStringLiteral("5:ışıklı çay"));
    // On a shared device the request is signed with the user's token, which ties the answer to
    // that person's rights.
    EXPECT_EQ(o.servis.istekler(kGoruntuYolu)[0].belirtec(), QStringLiteral("k-1"));
    EXPECT_EQ(o.deger(QStringLiteral("SELECT deger FROM g.goruntu_meta WHERE anahtar = 'profil'")),
              QStringLiteral("ab"));
    EXPECT_EQ(o.say(QStringLiteral("SELECT count(*) FROM g.cari")), 1);
    EXPECT_TRUE(profiller.isEmpty());

    // Başka profil: geri çağrı, sayfa yazılmaz.
    o.uclar.sayfaEkle(sayfa({{"profile", "cd"}, {"contacts", {{{"id", 2}, {"name", "B"}}}}}));
    // The page belongs to profile "cd" while "ab" is attached. Writing it would mix the data of
    // two permission sets, so the download stops, reports the new profile through the callback and
    // leaves the one contact as it was.
    EXPECT_EQ(hataOzeti(o.yukleyici(cb).indir()),
              QStringLiteral("ApiHatasi profile_changed/0: Kullanıcının yetkisi değişti; veriler "
                             "yeniden indirilecek."));
    EXPECT_EQ(profiller, QStringList{QStringLiteral("cd")});
    EXPECT_EQ(o.say(QStringLiteral("SELECT count(*) FROM g.cari")), 1);

    // İndirme sürerken kullanıcı değişir: bekleyen sayfa yazılmaz.
    o.uclar.setSayfalar({sayfa({{"contacts", {{{"id", 3}, {"name", "C"}}}}}),
                         sayfa({{"contacts", {{{"id", 4}, {"name", "D"}}}}})});
    // Clears the stored cursor so that the download starts over. Otherwise its first request would
    // already carry a cursor and be held by the handler below.
    o.vt->metaYaz(QStringLiteral("snapshot_cursor"), std::nullopt);
    // Atomic and shared, because the handler may count on a different thread from the one that
    // waits for the value.
    auto ikinciSayfa = std::make_shared<std::atomic<int>>(0);
    o.servis.davranis(kGoruntuYolu, [ikinciSayfa](const Istek& i) -> std::optional<Yanit> {
        if (!i.sorguDegeri(QStringLiteral("cursor"))) return std::nullopt;
        ++*ikinciSayfa;
        return Yanit::json({{"data", {{"contacts", {{{"id", 4}, {"name", "D"}}}}}},
                            {"next_cursor", "son"},
                            {"complete", true}})
            .bekletilsin();
    });
    auto a = baslat(o.yukleyici(cb).indir());
    // The order of the next steps is essential: wait until the second request has arrived, detach
    // the profile, then release the answer. Released earlier, the page could be written before the
    // user changes.
    ASSERT_TRUE(SahteServis::bekle([&] { return *ikinciSayfa == 1; }));
    o.vt->profilAyir();
    o.servis.serbestBirak();
    ASSERT_TRUE(a->bekle());
    ASSERT_TRUE(a->hataTuru<ApiHatasi>());
    // A detached profile is noticed when the page arrives, before it is written, and is reported
    // as a change of user rather than as a database error.
    EXPECT_EQ(a->hataTuru<ApiHatasi>()->kod(), QStringLiteral("user_changed"));
    EXPECT_EQ(a->hataTuru<ApiHatasi>()->mesaj(),
              QStringLiteral("Kullanıcı değişti; veri indirme durduruldu."));

    // Oturum yokken istek gitmez.
    oturum.reset();
    const int once = o.servis.istekSayisi(kGoruntuYolu);
    EXPECT_EQ(
        hataOzeti(o.yukleyici(cb).indir()),
        QStringLiteral("ApiHatasi user_required/403: Bu işlem için kullanıcı oturumu gerekli."));
    // The unchanged count shows that the 403 was produced locally, before anything was sent.
    EXPECT_EQ(o.servis.istekSayisi(kGoruntuYolu), once);
    EXPECT_EQ(o.uclar.ihlaller(), QStringList());
}

// Sayfanın yazımı (ürünler, cariler, ad indeksi) GUI iş parçacığında çalışmaz; yazım sürerken
// GUI'nin kendi yazımı işlemin içine karışmaz, sonra kendi işleminde yapılır.
TEST(AnlikGoruntu, SayfaYazimiGuiIsParcacigindaCalismaz) {
    GoruntuOrtami o;
    // The writing thread fills the list and the test reads it, so the mutex guards both sides.
    // SQLite keeps a bare pointer to this local object.
    struct Kayit {
        std::mutex kilit;
        std::vector<QThread*> yazanlar;
    } kayit;
    // Registers an SQL function that notes the thread it runs on. Called from a trigger, it
    // reports the thread that really performs the insert, not the one that asked for it.
    sqlite3_create_function_v2(
        o.vt->db().tutamak(), "yazan_kaydet", 0, SQLITE_UTF8, &kayit,
        [](sqlite3_context* c, int, sqlite3_value**) {
            auto* k = static_cast<Kayit*>(sqlite3_user_data(c));
            std::lock_guard g(k->kilit);
            k->yazanlar.push_back(QThread::currentThread());
            sqlite3_result_null(c);
        },
        nullptr, nullptr, nullptr);
    for (const char* t : {"urun", "cari", "urun_sira"}) {
        // Temporary triggers exist only on the connection that created them, so they fire because
        // the page is written through this same connection.
        o.vt->db().calistir(QStringLiteral("CREATE TEMP TRIGGER yazan_%1 AFTER INSERT ON main.%1 "
                                           "BEGIN SELECT yazan_kaydet(); END")
                                .arg(QLatin1String(t)));
    }
    // Two pages with items, so both the first write and a later one are observed.
    o.uclar.setSayfalar({sayfa({{"contacts", {{{"id", 1}, {"name", "A"}}}},
                                {"items", {{{"id", 7}, {"name", "Çay"}, {"barcode", "869"}}}}}),
                         sayfa({{"items", {{{"id", 8}, {"name", "Şeker"}}}}})});
    gorevBekle(o.yukleyici().indir());
    {
        std::lock_guard g(kayit.kilit);
        // 2 ürün, 1 cari ve ad indeksinin sıra satırları.
        EXPECT_GE(kayit.yazanlar.size(), 5u);
        // The test itself runs on the GUI thread, so its current thread is the one that must not
        // appear among the writers.
        for (QThread* t : kayit.yazanlar) EXPECT_NE(t, QThread::currentThread());
    }
    EXPECT_EQ(o.deger(QStringLiteral("SELECT group_concat(id) FROM (SELECT id FROM urun ORDER BY "
                                     "id)")),
              QStringLiteral("7,8"));
    EXPECT_TRUE(urunDiziniGuncel(o.vt->db(), QStringLiteral("main")));
    // The triggers are removed while kayit still exists; an insert after it is gone would call the
    // function with a dangling pointer.
    o.vt->db().calistir(QStringLiteral("DROP TRIGGER temp.yazan_urun"));
    o.vt->db().calistir(QStringLiteral("DROP TRIGGER temp.yazan_cari"));
    o.vt->db().calistir(QStringLiteral("DROP TRIGGER temp.yazan_urun_sira"));
}
