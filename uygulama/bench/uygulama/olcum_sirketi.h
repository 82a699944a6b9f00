/*
 * Builds the sample data the benchmarks measure against. Construction fixes the clock and time
 * zone, opens the installation in a temporary folder, writes the catalogue in one transaction and
 * then appends events through the database's own olayEkle. That order matters, because the events
 * refer by literal number to accounts, contacts, a category and products that the catalogue step
 * inserts. Rows follow from the loop index and a fixed seed rather than from the real clock.
 */
#pragma once
// Ekran ölçümlerinin ortak şirketi: hesaplar, kasa noktası, fiyat listeleri, kategoriler, cariler,
// bir ürün kataloğu (ek birimli ve liste fiyatlı ürünlerle) ve yerel olaylar (satış, tahsilat,
// gider, hızlı cari, iptal; bir kısmı kabul edilmiş). Ürün ve olay sayısına göre süreçte bir kez
// kurulur ve süreç sonuna dek yaşar.
//
// Ürün adları "Marka Ürün N g" biçimindedir; ürün adı sırasının ortasında tek bir "Zz Kekik Balı"
// vardır (asistanın fiyat sorusu). Barkodlar olcumBarkodu(i), birim barkodları "2" + 12 hane.
#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <utility>

#include "gorev_bekle.h"
#include "kurulum/kesinti_kurulumu.h"
#include "sahte_guvenli_depo.h"
#include "veri/sema.h"
#include "veri/veritabani.h"

namespace lorbek::olcum {

// 2024-05-01 09:00 UTC, İstanbul'da öğle.
inline An olcumAni() {
    // The result is dereferenced unchecked, so the literal must stay in a form isoOku can parse.
    // Seeded times lie before this instant: balances at 06:00Z, the summary at 07:00Z, events at
    // 08:00Z. Moving it means moving them too.
    return *isoOku(u"2024-05-01T09:00:00.000Z");
}

// Pads i to ten digits after "869", so 42 gives 8690000000042, 13 characters in all. The last
// digit belongs to the index; no check digit is computed.
inline QString olcumBarkodu(int i) {
    return QStringLiteral("869%1").arg(i, 10, 10, QLatin1Char('0'));
}

// Fixed whatever the product and event counts are. Payment events take their contact id modulo
// this number, so they always hit an inserted row.
inline constexpr int kOlcumCariSayisi = 20000;

class OlcumSirketi {
  public:
    // Süreçte (ürün, olay) başına bir tane.
    static OlcumSirketi& al(int urunSayisi, int olaySayisi) {
        // Holds raw pointers that are not deleted, so no database or folder teardown runs during
        // static destruction at exit.
        static std::map<std::pair<int, int>, OlcumSirketi*> sirketler;
        // A new key gets a null pointer, and the reference lets the assignment below fill the slot
        // in place. If the constructor throws, the slot stays null and the next call tries again.
        // The lookup takes no lock.
        auto& s = sirketler[{urunSayisi, olaySayisi}];
        if (!s) s = new OlcumSirketi(urunSayisi, olaySayisi);
        return *s;
    }

    const std::shared_ptr<KesintiKurulumu>& kurulum() const { return kurulum_; }
    std::shared_ptr<Veritabani> vt() const { return kurulum_->firmaVeritabani(); }
    int urunSayisi() const { return urunSayisi_; }
    // Asistanın sorduğu ürünün kimliği.
    int kekikBali() const { return urunSayisi_ / 2; }

  private:
    OlcumSirketi(int urunSayisi, int olaySayisi) : urunSayisi_(urunSayisi) {
        // Changes the zone for the whole process, and tzset makes the C library pick it up. It
        // comes before the installation opens so that local dates are Istanbul dates from the
        // start.
        setenv("TZ", "Europe/Istanbul", 1);
        tzset();
        KesintiKurulumu::Ayarlar a;
        // A constant clock: however long a run takes, code that asks it for the time stays on
        // 2024-05-01.
        a.zamanlama.saat = [] { return olcumAni(); };
        // Hizmetin ve şirket listesinin beş dakikalık turları ölçülen satırlara karışmasın.
        a.zamanlama.firmaTuru = std::chrono::hours(24);
        a.zamanlama.hizmetTuru = std::chrono::hours(24);
        a.kasaTuru = 1;
        kurulum_ = gorevBekle(KesintiKurulumu::ac(AnahtarDeposu(platform_, QStringLiteral("h1:")),
                                                  klasor_.filePath(QStringLiteral("hesap")), a));
        // Kurulum hızlansın: olaylar kendi işlemleriyle yazılır, her birinde diske eşitleme
        // beklenmez. Ölçümler şirketin kendi ayarıyla koşar.
        Baglanti& db = kurulum_->firmaVeritabani()->db();
        // The old level is read first so that it can be put back after seeding. SQLite does not
        // change this setting inside a transaction, so both switches stay outside the islem
        // blocks.
        const auto esitleme = db.ilkSatir(QStringLiteral("PRAGMA synchronous"));
        db.calistir(QStringLiteral("PRAGMA synchronous = OFF"));
        katalogYaz();
        olaylariYaz(olaySayisi);
        db.calistir(QStringLiteral("PRAGMA synchronous = %1")
                        .arg(esitleme ? (*esitleme)[0].tamsayi().value_or(2) : 2));
    }

    // Everything here commits as one transaction, so a failure leaves no half-filled catalogue,
    // and thousands of rows do not each pay for a commit.
    void katalogYaz() {
        static const char* const kUrunler[] = {
            "Çay",     "Şeker",  "Un",       "Süt",      "Peynir",   "Zeytin",  "Ayçiçek Yağı",
            "Makarna", "Pirinç", "Mercimek", "Deterjan", "Sabun",    "Şampuan", "Kalem",
            "Defter",  "Pil",    "Ampul",    "Bisküvi",  "Çikolata", "Gofret"};
        static const char* const kMarkalar[] = {"Anadolu", "Ege",    "Karadeniz", "Marmara",
                                                "Toros",   "Uludağ", "Kaçkar",    "Erciyes",
                                                "Munzur",  "Nemrut"};
        static const char* const kAdlar[] = {"Ahmet",   "Ayşe",   "Mehmet", "Fatma",
                                             "Mustafa", "Emine",  "Ali",    "Hatice",
                                             "Hüseyin", "Zeynep", "İsmail", "Elif"};
        static const char* const kSoyadlar[] = {"Yılmaz", "Kaya",   "Demir", "Şahin",
                                                "Çelik",  "Yıldız", "Aydın", "Öztürk",
                                                "Arslan", "Doğan",  "Kılıç", "Aslan"};
        // Products and contacts draw from this one generator in turn. Adding or removing a draw,
        // or changing the product count, therefore shifts the names that come after it.
        std::mt19937 rastgele(11);
        // Takes the array by reference so that its length is kept for std::size; a decayed pointer
        // would not compile.
        auto sec = [&](const auto& dizi) {
            return QString::fromUtf8(dizi[rastgele() % std::size(dizi)]);
        };
        Veritabani& vt = *kurulum_->firmaVeritabani();
        Baglanti& db = vt.db();
        db.islem([&] {
            Veritabani::UrunYazici yazici(db);
            for (int i = 1; i <= urunSayisi_; ++i) {
                // Weights run from 50 to 1000 g in steps of 50; a remainder of 9 gives 500 g. The
                // specially named product has id urunSayisi_ / 2, so at least two products are
                // needed for it to exist.
                const QString ad =
                    i == kekikBali() ? QStringLiteral("Zz Kekik Balı")
                                     : sec(kMarkalar) + u' ' + sec(kUrunler) +
                                           QStringLiteral(" %1 g").arg(50 * (1 + rastgele() % 20));
                // Every 50th product is inactive, except the specially named one: with 100
                // products, id 50 stays active and id 100 does not. Amounts are strings, which
                // keeps their decimals exact.
                SiraliJson v = {{"id", i},
                                {"name", utf8(ad)},
                                {"barcode", utf8(olcumBarkodu(i))},
                                {"unit", "adet"},
                                {"vat_rate", "0.20"},
                                {"sale_price", "24.90"},
                                {"sale_price_includes_vat", true},
                                {"currency_code", "TRY"},
                                {"is_active", i % 50 != 0 || i == kekikBali()},
                                {"track_stock", true}};
                QStringList birimBarkodlari;
                // Every fourth product also gets a box of 12 and a price in list 1. Product 8 has
                // the box barcode 2000000000008, whose leading 2 keeps it apart from the 869
                // barcodes.
                if (i % 4 == 0) {
                    const QString b = QStringLiteral("2%1").arg(i, 12, 10, QLatin1Char('0'));
                    // The outermost braces make an array holding one object; with one level fewer
                    // this would be a plain object.
                    v["units"] = {{{"unit", "Koli"}, {"factor", 12}, {"barcode", utf8(b)}}};
                    v["prices"] = {{{"price_list_id", 1}, {"price", "22.00"}}};
                    birimBarkodlari << b;
                }
                yazici.yaz(i, ad, olcumBarkodu(i), QStringLiteral("adet"), QStringLiteral("0.20"),
                           QStringLiteral("100"), jsonMetni(v), birimBarkodlari);
            }
            // Runs after the last product is written and inside the same transaction, so the rows
            // and their name index commit together.
            urunDiziniTazele(db, QStringLiteral("main"));
            Ifade cari = db.hazirla(QStringLiteral(
                "INSERT INTO cari(id, ad, ad_arama, vkn, telefon, bakiye, bakiye_saati, veri) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
            for (int i = 1; i <= kOlcumCariSayisi; ++i) {
                const QString ad =
                    sec(kAdlar) + u' ' + sec(kSoyadlar) + QStringLiteral(" %1").arg(i);
                SiraliJson v = {{"id", i}, {"name", utf8(ad)}};
                if (i % 3 == 0) v["price_list_id"] = 1;
                // The statement is prepared once and reused; SQLite requires a reset before new
                // values can be bound.
                cari.sifirla();
                // The tax number stays at ten digits and is distinct for each contact: 1 gives
                // 1000007919 and 20000 gives 1158380000. The search column stores the name passed
                // through aramaMetni, not the raw name.
                cari.baglaHepsi({i, ad, aramaMetni(ad),
                                 QStringLiteral("%1").arg(1000000000LL + i * 7919LL),
                                 QStringLiteral("0532%1").arg(i, 7, 10, QLatin1Char('0')),
                                 QStringLiteral("120.00"),
                                 QStringLiteral("2024-05-01T06:00:00.000Z"), jsonMetni(v)});
                cari.adim();
            }
            // These ids are used as literals elsewhere: events post to account 1, and the register
            // below ties cash to 1 and card to 2.
            db.calistir(QStringLiteral(
                "INSERT INTO hesap(id, ad, veri, bakiye, bakiye_saati) VALUES "
                "(1, 'Kasa', '{\"type\":\"cash\"}', '1000.00', '2024-05-01T06:00:00.000Z'), "
                "(2, 'POS', '{\"type\":\"pos\"}', '0.00', '2024-05-01T06:00:00.000Z'), "
                "(3, 'Banka', '{\"type\":\"bank\"}', '5000.00', '2024-05-01T06:00:00.000Z'), "
                "(4, 'Döviz', '{\"type\":\"cash\",\"currency_code\":\"USD\"}', '10.00', NULL)"));
            // List 2 ended before the fixed clock's date, so the data holds an expired list beside
            // the open-ended list 1 that products and contacts use.
            db.calistir(
                QStringLiteral("INSERT INTO fiyat_listesi(id, veri) VALUES "
                               "(1, '{\"id\":1,\"name\":\"Toptan\",\"includes_vat\":true}'), "
                               "(2, '{\"id\":2,\"name\":\"Eski\",\"includes_vat\":true,"
                               "\"valid_until\":\"2023-12-31\"}')"));
            for (int i = 1; i <= 12; ++i) {
                db.calistir(QStringLiteral("INSERT INTO kategori(id, ad, veri) VALUES (?, ?, ?)"),
                            {i, QStringLiteral("Kategori %1").arg(i), QStringLiteral("{}")});
            }
            vt.metaYaz(QStringLiteral("company"),
                       QStringLiteral(R"({"id":1,"name":"Ölçüm","edition":"ticari"})"));
            vt.metaYaz(QStringLiteral("pos"),
                       QStringLiteral(R"({"enabled":true,"multi_unit":true,"price_lists":true})"));
            vt.metaYaz(QStringLiteral("pos_registers"),
                       QStringLiteral(R"([{"id":1,"cash_account_id":1,"card_account_id":2}])"));
            vt.metaYaz(QStringLiteral("summary"),
                       QStringLiteral(
                           R"({"at":"2024-05-01T07:00:00.000Z","date":"2024-05-01",)"
                           R"("sales_today":{"count":40,"total":"4000.00"},)"
                           R"("expenses_month":{"count":5,"total":"500.00"},"cash":"1000.00"})"));
            vt.metaYaz(QStringLiteral("snapshot_server_time"),
                       QStringLiteral("2024-05-01T06:00:00.000Z"));
        });
    }

    // Yerel olaylar: satışlar (nakit ve kart), tahsilatlar, giderler, hızlı cariler ve önceki
    // olayı hedefleyen iptaller; üçte biri kabul edilmiş.
    void olaylariYaz(int olaySayisi) {
        Veritabani& vt = *kurulum_->firmaVeritabani();
        Baglanti& db = vt.db();
        const auto zarf = [](std::int64_t sira, const char* tur, const SiraliJson& yuk,
                             const QString& gun) {
            return SiraliJson{{"client_uuid", utf8(uuid(sira))},
                              {"kind", tur},
                              {"device_seq", sira},
                              {"occurred_at", "2024-05-01T08:00:00.000Z"},
                              {"business_date", utf8(gun)},
                              {"offline_number", utf8(QStringLiteral("K9-%1").arg(sira))},
                              {"refs", SiraliJson::object()},
                              {"payload", yuk},
                              {"license_id", nullptr}};
        };
        for (int i = 1; i <= olaySayisi; ++i) {
            // Day 1 to 28 is valid in both months. Odd i gives May with an even day and even i
            // gives April with an odd day: 31 becomes 2024-05-04. No event is dated 1 May itself.
            const QString gun = QStringLiteral("2024-%1-%2")
                                    .arg(4 + (i % 2), 2, 10, QLatin1Char('0'))
                                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            vt.olayEkle(
                [&](std::int64_t n) -> SiraliJson {
                    // Out of ten events, one is a contact, two are expenses, one is a payment, one
                    // is a cancellation and five are sales. The kind follows i, while identity
                    // follows the n that olayEkle passes in.
                    switch (i % 10) {
                        case 0:
                            return zarf(n, "contact.create",
                                        {{"name", utf8(QStringLiteral("Hızlı Cari %1").arg(i))},
                                         {"phone", "05550000000"}},
                                        gun);
                        case 1:
                        case 2:
                            return zarf(
                                n, "expense.create",
                                {{"amount", "12.50"}, {"account_id", 1}, {"category_id", 3}}, gun);
                        case 3:
                            return zarf(n, "payment.create",
                                        {{"type", "collection"},
                                         {"amount", "100"},
                                         {"account_id", 1},
                                         {"contact_id", 1 + i % kOlcumCariSayisi}},
                                        gun);
                        case 4: {
                            SiraliJson z = zarf(n, "record.cancel", {{"reason", "yanlış"}}, gun);
                            // Three back from a cancellation is an expense as long as n runs in
                            // step with i: 14 targets 11. Both numbers leave the same remainder by
                            // 3, so the acceptance step below marks both or neither.
                            z["refs"] = {{"target_client_uuid", utf8(uuid(n - 3))}};
                            return z;
                        }
                        default: {
                            SiraliJson satirlar = SiraliJson::array();
                            for (int k = 0; k < 3; ++k) {
                                // Picks three neighbouring ids, wrapping at the end: with 100
                                // products, i = 57 gives 100, 1 and 2. Three lines of 2 × 24.90
                                // make 149.40, which the payments below match as 140.00 + 9.40, so
                                // change them together.
                                satirlar.push_back({{"product_id", 1 + (i * 7 + k) % urunSayisi_},
                                                    {"quantity", "2"},
                                                    {"unit_price", "24.90"}});
                            }
                            return zarf(n, "sale.create",
                                        {{"register_id", 1},
                                         {"lines", satirlar},
                                         {"payments",
                                          {{{"method", "cash"}, {"amount", "140.00"}},
                                           {{"method", "card"}, {"amount", "9.40"}}}}},
                                        gun);
                        }
                    }
                },
                std::nullopt);
        }
        // The result rows and the event states use the same condition in one transaction, so they
        // cannot disagree. The acceptance time, 06:30Z, is later than the 06:00Z snapshot that the
        // balances carry.
        db.islem([&] {
            db.calistir(QStringLiteral(
                "INSERT INTO sonuc(client_uuid, durum, islenme) SELECT client_uuid, 'kabul', "
                "'2024-05-01T06:30:00.000Z' FROM giden WHERE device_seq % 3 = 0"));
            db.calistir(
                QStringLiteral("UPDATE giden SET durum = 'kabul' WHERE device_seq % 3 = 0"));
        });
    }

    // Derived from the sequence number alone, so a cancellation can name its target without a
    // lookup: 42 ends in 000000000042.
    static QString uuid(std::int64_t sira) {
        return QStringLiteral("01900000-0000-7000-8000-%1").arg(sira, 12, 10, QLatin1Char('0'));
    }

    QTemporaryDir klasor_;
    std::shared_ptr<test::SahteGuvenliDepo> platform_ = std::make_shared<test::SahteGuvenliDepo>();
    std::shared_ptr<KesintiKurulumu> kurulum_;
    int urunSayisi_;
};

}  // namespace lorbek::olcum
