// Ürün arama, barkod, ürün listesi ve fiyat çözümü.
#include "okuma_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Keeps the order and any repeats of the result, so comparing id lists also checks sorting and
// that a product comes once.
std::vector<std::int64_t> kimlikler(const std::vector<UrunOzeti>& urunler) {
    std::vector<std::int64_t> k;
    for (const auto& u : urunler) k.push_back(u.id);
    return k;
}

// The base unit costs 10.00 with VAT included and a box holds 12, so a box without its own price
// comes to 120.00. Tests pass another unit object to change just the box.
SiraliJson koliliVeri(const SiraliJson& koli = {{"unit", "Koli"}, {"factor", 12}}) {
    return {{"unit", "adet"},
            {"sale_price", "10.00"},
            {"sale_price_includes_vat", true},
            {"units", {koli}},
            {"vat_rate", "0.20"}};
}

class UrunAramaTesti : public OkumaTesti {};

}  // namespace

TEST_F(UrunAramaTesti, BosMetinSorguCalistirmadanBosListe) {
    urunEkle(1, QStringLiteral("Çay"));
    vt->kapat();  // bir ifade çalışsaydı kapalı veritabanı hata verirdi
    // Trimming leaves nothing of the spaces, and both calls have to return before they touch the
    // database.
    EXPECT_TRUE(okuma.urunAra(QStringLiteral("   "), 8).empty());
    EXPECT_FALSE(okuma.barkodBul(QStringLiteral(" ")).has_value());
}

TEST_F(UrunAramaTesti, AdAramasiTurkceAnahtarVeJokerKarakterler) {
    urunEkle(1, QStringLiteral("IŞIK Ampul"));
    urunEkle(2, QStringLiteral("İnce Belli Bardak"));
    urunEkle(3, QStringLiteral("%50 İndirimli Sabun"));
    urunEkle(4, QStringLiteral("Ayran_1L"));
    // Differs from product 4 by a space in place of the underscore. If "_" acted as an SQL
    // wildcard, the search for it would bring this one too.
    urunEkle(5, QStringLiteral("Ayran 1L"));
    const struct {
        const char* metin;
        std::vector<std::int64_t> beklenen;
    } durumlar[] = {
        {"ışık", {1}},        // "I" ı'ya iner
        {"ince", {2}},        // "İ" i'ye iner
        {"%", {3}},           // joker değil, düz karakter
        {"_", {4}},           // aynı
        {"AYRAN", {5, 4}},    // arama anahtarına göre sıralı: "ayran 1l" < "ayran_1l"
        {"  bardak  ", {2}},  // kırpılır
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.metin);
        EXPECT_EQ(kimlikler(okuma.urunAra(QString::fromUtf8(d.metin), 8)), d.beklenen);
    }
    // The letter occurs in all five names, so the limit alone decides the size. A limit of 0 means
    // no rows, not an unlimited search.
    EXPECT_EQ(okuma.urunAra(QStringLiteral("a"), 2).size(), 2u);
    EXPECT_TRUE(okuma.urunAra(QStringLiteral("a"), 0).empty());
}

// Ad araması, ürün adı üçlü indeksi (bir-iki karakterde kısa anahtar indeksi) adayları
// daralttığında onları, daraltmadığında (ya da indeks güncel değilken) bütün adları yürür: iki yol
// aynı ürünleri aynı sırayla verir.
TEST_F(UrunAramaTesti, UcluIndeksleIndekssizAyniSonuc) {
    // The pieces mix upper and lower case of the same word, SQL wildcards, quotes, a backslash and
    // an emoji that takes two UTF-16 units in a QString, since these are the places where an index
    // lookup and a plain text comparison could part ways.
    const QStringList parcalar = {"Çay",    "ÇAY",     "çaydanlık", "Işık",  "IŞIK",
                                  "İnce",   "ince",    "%50",       "a_b",   "\"tırnak\"",
                                  "Şeker",  "şekerli", "Ürün",      "kalem", "KALEM",
                                  "defter", "uzun ad", "\\yol",     "🍵çay"};
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same names and
    // terms in every run, so a failure can be repeated.
    std::uint32_t tohum = 12345;
    auto rastgele = [&](std::uint32_t n) {
        tohum = tohum * 1664525u + 1013904223u;
        // The low bits of such a generator repeat in short cycles, so they are shifted out before
        // the remainder is taken.
        return (tohum >> 8) % n;
    };
    // The rows and the index refresh go into a single transaction, so the index already covers the
    // 700 products when it commits.
    db().islem([&] {
        for (int i = 1; i <= 700; ++i) {
            QString ad;
            const int k = 1 + int(rastgele(3));
            for (int j = 0; j < k; ++j) {
                if (j) ad += u' ';
                ad += parcalar[int(rastgele(std::uint32_t(parcalar.size())))];
            }
            // Gives every seventh name a number, so that terms made of digits also have names to
            // match.
            if (i % 7 == 0) ad += QStringLiteral(" %1").arg(i);
            SiraliJson veri = SiraliJson::object();
            // Inactive products are mixed in because both search paths have to leave them out in
            // the same way.
            if (i % 11 == 0) veri["is_active"] = false;
            vt->urunYaz(i, ad, QStringLiteral("B%1").arg(i), std::nullopt, std::nullopt,
                        std::nullopt, jsonMetni(veri));
        }
        urunDiziniTazele(db(), QStringLiteral("main"));
    });
    // Without this check the test could compare the name walk with itself and still pass.
    ASSERT_TRUE(urunDiziniGuncel(db(), QStringLiteral("main")));
    // The positions matter: the checks at the end use the first term, which is found, and the one
    // at index 15, "yok böyle", which is not. New terms belong after that one.
    QStringList aramalar = {"çay", "ÇAYDAN", "ışık", "IŞI", "ince", "İNCE", "%50", "a_b", "\"tır",
                            "tırnak\"", "şeker ", "rün", "kalem defter", "ad 7", "\\yo",
                            "yok böyle", "zzz", "B14", "ÇAY ÇAY", " 77", "49",
                            // Bir ya da iki karakter: üçlü indeksin değil, kısa anahtar indeksinin
                            // adayları (barkodun ilk tuşları gibi).
                            "ç", "I", "İ", "%", "_", "\"", "\\", "7", "77", "ka", "ÇA", "aa", "zz",
                            "q", "🍵", "🍵ç", " 7 "};
    for (int i = 0; i < 40; ++i) {
        const QString p = parcalar[int(rastgele(std::uint32_t(parcalar.size())))];
        // The length is 3 to 6, but mid stops at the end of the piece, so shorter terms come out
        // too. The start counts UTF-16 units and may fall inside the emoji.
        aramalar << p.mid(int(rastgele(std::uint32_t(p.size()))), 3 + int(rastgele(4)));
    }
    // Runs each term with a limit that can cut the result and with 1000, which is above the 700
    // products and cuts nothing. Two entries per term is what the index arithmetic below relies
    // on.
    auto hepsi = [&] {
        std::vector<std::vector<std::int64_t>> s;
        for (const QString& a : aramalar) {
            s.push_back(kimlikler(okuma.urunAra(a, 8)));
            s.push_back(kimlikler(okuma.urunAra(a, 1000)));
        }
        return s;
    };
    // Has to be taken before the pending row is inserted, while the index still counts as current.
    const auto indeksle = hepsi();
    // Bekleyen bir değişiklik indeksi kullanılmaz kılar: hepsi adları yürüyerek aranır.
    sql(QStringLiteral("INSERT INTO urun_trigram_bekleyen(id) VALUES (-1)"));
    // Confirms that the second pass really takes the other path; the id -1 belongs to no product
    // written here, so the expected results do not change.
    ASSERT_FALSE(urunDiziniGuncel(db(), QStringLiteral("main")));
    const auto indekssiz = hepsi();
    for (std::size_t i = 0; i < indeksle.size(); ++i) {
        // Two entries belong to one term, so half the position leads back to the term for the
        // message.
        EXPECT_EQ(indeksle[i], indekssiz[i]) << aramalar[int(i / 2)].toStdString();
    }
    // Anlamlı bir karşılaştırma: bir kısmı bulur, bir kısmı bulmaz.
    EXPECT_FALSE(indekssiz[0].empty());
    // Entry 30 is the first result of the term at index 15, the one with limit 8.
    EXPECT_TRUE(indekssiz[2 * 15].empty());
}

// Anahtarın bütün üçlülerini taşıyıp anahtarı taşımayan yüzlerce ad (indeks konum tutmaz), ad
// sırasında eşleşenlerden önce: indeks yolu adayları sonuna dek yürür, sonuç yine adları
// yürümekle aynıdır.
TEST_F(UrunAramaTesti, EslesmeyenAdaylarEslesenlerdenOnceyken) {
    db().islem([&] {
        // Gives nine matching names, the multiples of 100, against 891 that only look like matches
        // to the index. The "zz" prefix sorts the real ones last.
        for (int i = 1; i <= 900; ++i) {
            // "abca cab": abc, bca ve cab var, "abcab" yok.
            const QString ad = i % 100 == 0 ? QStringLiteral("zz abcab %1").arg(i)
                                            : QStringLiteral("abca cab %1").arg(i);
            vt->urunYaz(i, ad, QStringLiteral("B%1").arg(i), std::nullopt, std::nullopt,
                        std::nullopt, QStringLiteral("{}"));
        }
        urunDiziniTazele(db(), QStringLiteral("main"));
    });
    // Makes sure the searches below go through the index and not through the name walk.
    ASSERT_TRUE(urunDiziniGuncel(db(), QStringLiteral("main")));
    // There are nine matches; the limit of 8 drops product 900, whose name sorts last.
    const std::vector<std::int64_t> beklenen = {100, 200, 300, 400, 500, 600, 700, 800};
    EXPECT_EQ(kimlikler(okuma.urunAra(QStringLiteral("ABCAB"), 8)), beklenen);
    EXPECT_EQ(kimlikler(okuma.urunAra(QStringLiteral("abcab"), 3)),
              (std::vector<std::int64_t>{100, 200, 300}));
    // The longer term leaves just "zz abcab 900": no other name holds "abcab" followed by a space
    // and a 9.
    EXPECT_EQ(kimlikler(okuma.urunAra(QStringLiteral("abcab 9"), 8)),
              (std::vector<std::int64_t>{900}));
    sql(QStringLiteral("INSERT INTO urun_trigram_bekleyen(id) VALUES (-1)"));
    // The pending row has switched the index off, so the same list must now come from walking the
    // names.
    EXPECT_EQ(kimlikler(okuma.urunAra(QStringLiteral("ABCAB"), 8)), beklenen);
}

TEST_F(UrunAramaTesti, BarkodIsabetiAdEslesmesindenOnceGelir) {
    // Matches by name alone. It must come last for that reason, even though it has the smallest
    // id.
    urunEkle(1, QStringLiteral("Zeytin 123456 paket"));
    urunEkle(2, QStringLiteral("Ayçiçek Yağı"), std::nullopt,
             {{"units", {{{"unit", "Koli"}, {"barcode", "123456"}}}}});
    urunEkle(3, QStringLiteral("Bal"), QStringLiteral("123456"));
    // Hem barkodu hem adı tutan ürün bir kez, barkod isabetleri arasında gelir.
    urunEkle(4, QStringLiteral("Kutu 123456"), QStringLiteral("123456"));
    // Would match by both barcode and name, so its absence below shows that the inactive filter
    // covers both.
    urunEkle(5, QStringLiteral("Pasif 123456"), QStringLiteral("123456"), {{"is_active", false}});
    // Ana barkod ve birim barkodu isabetleri önce (ad sırasıyla), sonra ad eşleşmesi.
    EXPECT_EQ(kimlikler(okuma.urunAra(QStringLiteral("123456"), 8)),
              (std::vector<std::int64_t>{2, 3, 4, 1}));
    // Sınır bütün sonuca uygulanır.
    EXPECT_EQ(kimlikler(okuma.urunAra(QStringLiteral("123456"), 2)),
              (std::vector<std::int64_t>{2, 3}));
}

// Order of precedence for a barcode held by several products: the main barcode wins over a unit
// barcode, and among unit barcodes the smallest id wins.
TEST_F(UrunAramaTesti, BarkodBulAnaBarkodOnceSonraEnKucukKimlik) {
    const SiraliJson birimli = {{"units", {{{"unit", "Koli"}, {"barcode", "869"}}}}};
    urunEkle(7, QStringLiteral("B"), QStringLiteral("111"), birimli);
    urunEkle(4, QStringLiteral("A"), std::nullopt, birimli);
    // Products 7 and 4 share 869 as a unit barcode. Product 4 is found although it was added
    // later; the spaces around the code are trimmed.
    EXPECT_EQ(okuma.barkodBul(QStringLiteral(" 869 "))->id, 4);
    urunEkle(9, QStringLiteral("C"), QStringLiteral("869"));
    // Product 9 has the largest id, but 869 is its main barcode, which goes before the unit
    // matches.
    EXPECT_EQ(okuma.barkodBul(QStringLiteral("869"))->id, 9);
    EXPECT_FALSE(okuma.barkodBul(QStringLiteral("000")).has_value());
}

TEST_F(UrunAramaTesti, BarkodBirimi) {
    // The box repeats the main barcode 100 to create a conflict, and the last entry of units is
    // not an object, so it has to be passed over without losing the two before it.
    urunEkle(1, QStringLiteral("Su"), QStringLiteral("100"),
             {{"units",
               {{{"unit", "Koli"}, {"barcode", "100"}},
                {{"unit", "Paket"}, {"barcode", "200"}},
                "bozuk"}}});
    const UrunOzeti u = *okuma.urun(1);
    EXPECT_EQ(okuma.barkodBirimi(u, QStringLiteral("100")), std::nullopt);  // ana barkod
    EXPECT_EQ(okuma.barkodBirimi(u, QStringLiteral(" 200 ")), QStringLiteral("Paket"));
    EXPECT_EQ(okuma.barkodBirimi(u, QStringLiteral("300")), std::nullopt);
    // Units keep the order of the JSON, and the malformed entry adds no name.
    EXPECT_EQ(u.birimler(), (QStringList{QStringLiteral("Koli"), QStringLiteral("Paket")}));
}

TEST_F(UrunAramaTesti, EtkinOlmayanUrunYalnizKimlikleBulunur) {
    // Both false and the number 0 switch a product off. A null or missing is_active leaves it on,
    // so a product is hidden only when its data says so.
    const struct {
        std::int64_t id;
        SiraliJson veri;
        bool etkin;
    } urunler[] = {
        {1, {{"is_active", false}}, false},  {2, {{"is_active", 0}}, false},
        {3, {{"is_active", nullptr}}, true}, {4, SiraliJson::object(), true},
        {5, {{"is_active", true}}, true},
    };
    for (const auto& u : urunler) {
        urunEkle(u.id, QStringLiteral("Kalem %1").arg(u.id), QStringLiteral("B%1").arg(u.id),
                 u.veri);
    }
    EXPECT_EQ(kimlikler(okuma.urunAra(QStringLiteral("kalem"), 8)),
              (std::vector<std::int64_t>{3, 4, 5}));
    EXPECT_EQ(kimlikler(okuma.urunListesi()), (std::vector<std::int64_t>{3, 4, 5}));
    for (const auto& u : urunler) {
        SCOPED_TRACE(u.id);
        // The barcode lookup follows the flag, just as search and listing do.
        EXPECT_EQ(okuma.barkodBul(QStringLiteral("B%1").arg(u.id)).has_value(), u.etkin);
        // Reading by id ignores the flag.
        EXPECT_EQ(okuma.urun(u.id)->id, u.id);
    }
    EXPECT_FALSE(okuma.urun(99).has_value());
}

TEST_F(UrunAramaTesti, OkunamayanVeriBosNesneOlurUrunListelenir) {
    // Writes the rows directly, because the data column has to hold text that is not a JSON object
    // and cannot be produced by serialising one.
    db().islem([&] {
        vt->urunYaz(1, QStringLiteral("Bozuk"), QStringLiteral("1"), std::nullopt, std::nullopt,
                    std::nullopt, QStringLiteral("{bozuk"));
        // This data is valid JSON but an array, and the name is NULL; neither may make the row
        // disappear from the list.
        vt->urunYaz(2, std::nullopt, QStringLiteral("2"), std::nullopt, std::nullopt, std::nullopt,
                    QStringLiteral("[1, 2]"));
    });
    const auto bulunan = okuma.urunAra(QStringLiteral("bozuk"), 8);
    ASSERT_EQ(bulunan.size(), 1u);
    const UrunOzeti& u = bulunan.front();
    // Unreadable data turns into an empty object, so units and flags fall back to their defaults
    // without a special case in the callers.
    EXPECT_EQ(u.veri, Json::object());
    EXPECT_TRUE(u.birimler().isEmpty());
    EXPECT_FALSE(u.negatifSatis());
    EXPECT_FALSE(u.stokTakipli());
    EXPECT_EQ(okuma.urunListesi().size(), 2u);
    // A NULL name reads as an empty text. Qt treats null and empty strings as equal, so this check
    // does not tell them apart.
    EXPECT_EQ(okuma.barkodBul(QStringLiteral("2"))->ad, QString());
}

TEST_F(UrunAramaTesti, SatirAlanlariVeBayraklar) {
    db().islem([&] {
        // The arguments are mostly optional texts that the compiler cannot tell apart; distinct
        // values make a swapped column show up below.
        vt->urunYaz(1, QStringLiteral("Un"), QStringLiteral("9"), QStringLiteral("kg"),
                    QStringLiteral("0.01"), QStringLiteral("12.5"),
                    QStringLiteral(R"({"allow_negative_sale":true,"track_stock":true})"));
    });
    const UrunOzeti u = *okuma.urun(1);
    EXPECT_EQ(u.ad, QStringLiteral("Un"));
    EXPECT_EQ(u.barkod, QStringLiteral("9"));
    EXPECT_EQ(u.birim, QStringLiteral("kg"));
    // Rate and stock are compared as text, so they must come back exactly as stored, with no
    // reformatting.
    EXPECT_EQ(u.kdv, QStringLiteral("0.01"));
    EXPECT_EQ(u.stok, QStringLiteral("12.5"));
    EXPECT_TRUE(u.negatifSatis());
    EXPECT_TRUE(u.stokTakipli());
}

TEST_F(UrunAramaTesti, CokluBirimKapaliykenBirimlerGorunmez) {
    urunEkle(1, QStringLiteral("Su"), QStringLiteral("100"),
             {{"units", {{{"unit", "Koli"}, {"barcode", "200"}}}}});
    // Only an explicit false turns multiple units off. A missing setting, unreadable JSON, a null
    // and true leave them on.
    const struct {
        const char* pos;
        bool birimVar;
    } durumlar[] = {{nullptr, true},
                    {"bozuk", true},
                    {R"({"multi_unit":true})", true},
                    {R"({"multi_unit":null})", true},
                    {R"({"multi_unit":false})", false}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.pos ? d.pos : "yok");
        meta("pos", d.pos ? std::optional<QString>(QString::fromLatin1(d.pos)) : std::nullopt);
        EXPECT_EQ(okuma.cokluBirimAcik(), d.birimVar);
        // Goes through the four ways of reading a product, since each of them has to apply the
        // setting to the units it returns.
        for (const auto& u : {*okuma.urun(1), okuma.urunAra(QStringLiteral("su"), 8).at(0),
                              okuma.urunListesi().at(0), *okuma.barkodBul(QStringLiteral("200"))}) {
            EXPECT_EQ(u.birimler().size(), d.birimVar ? 1 : 0);
            EXPECT_EQ(okuma.barkodBirimi(u, QStringLiteral("200")).has_value(), d.birimVar);
        }
    }
}

TEST_F(UrunAramaTesti, UrunListesiVarsayilanSinirVeSira) {
    db().islem([&] {
        for (int i = 0; i < 501; ++i) {
            // Names run backwards against the ids: id 1 is "Ürün 1000" and id 501 is "Ürün 0500".
            // A list sorted by id would therefore fail the checks below.
            vt->urunYaz(i + 1, QStringLiteral("Ürün %1").arg(1000 - i, 4, 10, QLatin1Char('0')),
                        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        }
    });
    const auto liste = okuma.urunListesi();
    // One product more than the default limit of 500 was written, so the cut is visible.
    ASSERT_EQ(liste.size(), 500u);
    EXPECT_EQ(liste.front().id, 501);  // "ürün 0500" en küçük anahtar
    // Product 2 is "Ürün 0999", the 500th name; "Ürün 1000" with id 1 is the one left out.
    EXPECT_EQ(liste.back().id, 2);
    EXPECT_EQ(okuma.urunListesi(QStringLiteral("0999")).at(0).id, 2);
    EXPECT_EQ(okuma.urunListesi(QString(), 3).size(), 3u);
}

// --- fiyat çözümü ------------------------------------------------------------------------

TEST(AdAnahtari, BirimAdlariAyniAnahtaraIner) {
    // The key trims the ends, turns inner runs of whitespace into one space and lowers the case.
    // Dotted and dotless i both end as i, so "KOLI", "KOLİ" and "kolı" name the same unit, while
    // letters such as ş and ü are kept.
    const struct {
        const char* metin;
        const char* anahtar;
    } durumlar[] = {{"Koli", "koli"}, {"  koli ", "koli"},
                    {"KOLİ", "koli"}, {"KOLI", "koli"},
                    {"kolı", "koli"}, {"Büyük \t  Koli", "büyük koli"},
                    {"ŞİŞE", "şişe"}, {"", ""}};
    for (const auto& d : durumlar) {
        EXPECT_EQ(adAnahtari(QString::fromUtf8(d.metin)), QString::fromUtf8(d.anahtar)) << d.metin;
    }
}

namespace {

class FiyatTesti : public OkumaTesti {
  protected:
    // Writes to id 1 on each call, so a test has one current product at a time. The returned value
    // holds the data as read at that moment, settings included.
    UrunOzeti urun(const SiraliJson& veri) {
        urunEkle(1, QStringLiteral("Ürün"), std::nullopt, veri);
        return *okuma.urun(1);
    }
    void liste(std::int64_t id, const SiraliJson& j) {
        // The ad column gets the same "L" for every list, while the expected warnings carry names
        // such as "Eski". This proves that the name shown comes from the JSON.
        sql(QStringLiteral("INSERT OR REPLACE INTO fiyat_listesi(id, ad, veri) VALUES (?, ?, ?)"),
            {id, QStringLiteral("L"), jsonMetni(j)});
    }
};

}  // namespace

TEST_F(FiyatTesti, KartFiyatiDurumlari) {
    // Prices here come from the product card, as no price list is asked for. A price without VAT
    // is raised by the rate: 100.00 × 1.20 = 120.00. A box costs 10.00 × 12 = 120.00 unless it has
    // its own price, 99.90 in one case.
    const struct {
        const char* ad;
        SiraliJson veri;
        // Left empty, it asks for the base unit.
        std::optional<QString> birim;
        std::optional<QString> brut;  // boş: fiyat yok
        // Compared as text, so the number of digits counts: a stored rate keeps its form, "0.20"
        // or "0.1", while a missing one becomes "0.2000".
        QString kdv;
        // The base unit gives "1" and a real unit factor is written with six decimals. A factor of
        // 0, -2 or "abc" is not usable, and the price falls back to the base unit with "1".
        QString carpan;
    } durumlar[] = {
        {"kdv dahil",
         {{"sale_price", "100.00"}, {"sale_price_includes_vat", true}, {"vat_rate", "0.20"}},
         {},
         QStringLiteral("100.00"),
         QStringLiteral("0.20"),
         QStringLiteral("1")},
        {"kdv hariç",
         {{"sale_price", "100.00"}, {"vat_rate", "0.20"}},
         {},
         QStringLiteral("120.00"),
         QStringLiteral("0.20"),
         QStringLiteral("1")},
        {"sayı olarak fiyat ve oran",
         {{"sale_price", 100}, {"vat_rate", 0.1}},
         {},
         QStringLiteral("110.00"),
         QStringLiteral("0.1"),
         QStringLiteral("1")},
        {"oran yok",
         {{"sale_price", "100"}},
         {},
         QStringLiteral("120.00"),
         QStringLiteral("0.2000"),
         QStringLiteral("1")},
        {"koli çarpanla", koliliVeri(), QStringLiteral("koli"), QStringLiteral("120.00"),
         QStringLiteral("0.20"), QStringLiteral("12.000000")},
        {"koli kendi fiyatıyla",
         koliliVeri({{"unit", "Koli"}, {"factor", 12}, {"sale_price", "99.90"}}),
         QStringLiteral("Koli"), QStringLiteral("99.90"), QStringLiteral("0.20"),
         QStringLiteral("12.000000")},
        {"KOLİ büyük harf", koliliVeri(), QStringLiteral(" KOLİ "), QStringLiteral("120.00"),
         QStringLiteral("0.20"), QStringLiteral("12.000000")},
        {"çarpan 0", koliliVeri({{"unit", "Koli"}, {"factor", 0}}), QStringLiteral("koli"),
         QStringLiteral("10.00"), QStringLiteral("0.20"), QStringLiteral("1")},
        {"çarpan -2", koliliVeri({{"unit", "Koli"}, {"factor", -2}}), QStringLiteral("koli"),
         QStringLiteral("10.00"), QStringLiteral("0.20"), QStringLiteral("1")},
        {"çarpan metin", koliliVeri({{"unit", "Koli"}, {"factor", "abc"}}), QStringLiteral("koli"),
         QStringLiteral("10.00"), QStringLiteral("0.20"), QStringLiteral("1")},
        {"listede olmayan birim", koliliVeri(), QStringLiteral("Çuval"), QStringLiteral("10.00"),
         QStringLiteral("0.20"), QStringLiteral("1")},
        {"hizmet türü temel birim",
         [] {
             // A service is sold in its base unit even when its data lists a box, so asking for
             // one gives 10.00 and not 120.00.
             auto v = koliliVeri();
             v["type"] = "service";
             return v;
         }(),
         QStringLiteral("koli"), QStringLiteral("10.00"), QStringLiteral("0.20"),
         QStringLiteral("1")},
        {"TL dışı", {{"sale_price", "5"}, {"currency_code", "USD"}}, {}, std::nullopt, {}, {}},
        {"boş para birimi TL",
         {{"sale_price", "5"}, {"currency_code", ""}, {"sale_price_includes_vat", true}},
         {},
         QStringLiteral("5.00"),
         QStringLiteral("0.2000"),
         QStringLiteral("1")},
        {"fiyat yok", SiraliJson::object(), {}, std::nullopt, {}, {}},
        {"sıfır fiyat",
         {{"sale_price", "0.00"}, {"sale_price_includes_vat", true}},
         {},
         std::nullopt,
         {},
         {}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto f = okuma.fiyatCoz(urun(d.veri), d.birim);
        // Checked both ways: a price that should be missing must not appear either, as with a
        // foreign currency or a price of zero.
        ASSERT_EQ(f.has_value(), d.brut.has_value());
        if (!f) continue;
        EXPECT_EQ(f->brutFiyat, *d.brut);
        EXPECT_EQ(f->kdvOrani, d.kdv);
        EXPECT_EQ(f->birimCarpani, d.carpan);
        // Warnings concern price lists, and none was requested here.
        EXPECT_EQ(f->uyari, std::nullopt);
    }
    // Listede olmayan birim kendi adını korur.
    EXPECT_EQ(okuma.fiyatCoz(urun(koliliVeri()), QStringLiteral("Çuval"))->birim,
              QStringLiteral("Çuval"));
    // With no unit requested, the name comes from the product's own unit field.
    EXPECT_EQ(okuma.fiyatCoz(urun(koliliVeri()))->birim, QStringLiteral("adet"));
}

TEST_F(FiyatTesti, FiyatListesiDurumlari) {
    // Bugün 2024-05-01.
    liste(1, {{"id", 1}, {"name", "Toptan"}, {"includes_vat", true}});
    // Ended the day before today, so it is out of date by the smallest possible margin; list 3
    // starts tomorrow for the same reason.
    liste(2, {{"id", 2}, {"name", "Eski"}, {"includes_vat", true}, {"valid_until", "2024-04-30"}});
    liste(3, {{"id", 3}, {"name", "Gelecek"}, {"valid_from", "2024-05-02"}});
    liste(4, {{"id", 4}, {"name", "Kapalı"}, {"is_active", false}});
    liste(5, {{"id", 5}, {"name", "Net"}});  // KDV hariç fiyatlar
    liste(6, {{"id", 6}, {"name", "Dolar"}, {"currency_code", "USD"}, {"includes_vat", true}});
    // Starts and ends today, which makes it valid only if both limits are inclusive.
    liste(7, {{"id", 7},
              {"name", "Bugün"},
              {"includes_vat", true},
              {"valid_from", "2024-05-01"},
              {"valid_until", "2024-05-01"}});
    // The card price stays at 10.00, so a result of 10.00 below means that the list was not used.
    // The other prices differ from it, apart from the 10.00 of list 5, which becomes 12.00 with
    // VAT.
    auto veri = koliliVeri();
    veri["prices"] = {{{"price_list_id", 1}, {"price", "8.00"}},
                      {{"price_list_id", 1}, {"unit", "KOLİ"}, {"price", "90.00"}},
                      {{"price_list_id", 2}, {"price", "7.00"}},
                      {{"price_list_id", 3}, {"price", "6.00"}},
                      {{"price_list_id", 4}, {"price", "5.00"}},
                      {{"price_list_id", 5}, {"price", "10.00"}},
                      {{"price_list_id", 6}, {"price", "1.00"}},
                      {{"price_list_id", 7.9}, {"price", "7.77"}},
                      "bozuk"};
    const UrunOzeti u = urun(veri);
    const struct {
        const char* ad;
        std::optional<QString> birim;
        std::int64_t liste;
        // A box with its own list price takes it: 90.00, not 8.00 × 12 = 96.00. Without one, the
        // base price is multiplied: 10.00 × 12 × 1.20 = 144.00 for list 5. A list in another
        // currency gives no price at all and does not fall back to the card.
        std::optional<QString> brut;
        // Set when a known list is not valid today and the card price takes its place. An unknown
        // list, id 99, falls back to the card price without a warning.
        std::optional<QString> uyari;
    } durumlar[] = {
        {"temel birim", {}, 1, QStringLiteral("8.00"), {}},
        {"birimin kendi liste fiyatı", QStringLiteral("koli"), 1, QStringLiteral("90.00"), {}},
        {"geçmiş liste",
         {},
         2,
         QStringLiteral("10.00"),
         QStringLiteral("Eski listesi geçerli değil, kart fiyatı")},
        {"başlamamış liste",
         {},
         3,
         QStringLiteral("10.00"),
         QStringLiteral("Gelecek listesi geçerli değil, kart fiyatı")},
        {"etkin olmayan liste",
         {},
         4,
         QStringLiteral("10.00"),
         QStringLiteral("Kapalı listesi geçerli değil, kart fiyatı")},
        {"geçersiz listede koli kart fiyatından", QStringLiteral("Koli"), 2,
         QStringLiteral("120.00"), QStringLiteral("Eski listesi geçerli değil, kart fiyatı")},
        {"KDV hariç liste", {}, 5, QStringLiteral("12.00"), {}},
        {"liste kolisi temel fiyat × 12 KDV hariç",
         QStringLiteral("koli"),
         5,
         QStringLiteral("144.00"),
         {}},
        {"TL dışı liste", {}, 6, std::nullopt, {}},
        {"kesirli liste kimliği kesilir; sınır günleri dahil", {}, 7, QStringLiteral("7.77"), {}},
        {"bilinmeyen liste", {}, 99, QStringLiteral("10.00"), {}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // The product is read once before the loop and the lists do not change, so the cases do
        // not depend on their order.
        const auto f = okuma.fiyatCoz(u, d.birim, d.liste);
        ASSERT_EQ(f.has_value(), d.brut.has_value());
        if (!f) continue;
        EXPECT_EQ(f->brutFiyat, *d.brut);
        EXPECT_EQ(f->uyari, d.uyari);
    }

    // Etkin olmayan ürün listeye bakmaz, uyarı da almaz.
    auto pasif = veri;
    pasif["is_active"] = false;
    // List 2 has expired and would bring a warning for an active product, so a result without one
    // shows that the list was not consulted.
    const auto f = okuma.fiyatCoz(urun(pasif), std::nullopt, 2);
    EXPECT_EQ(f->brutFiyat, QStringLiteral("10.00"));
    EXPECT_EQ(f->uyari, std::nullopt);
}

TEST_F(FiyatTesti, SatisNoktasiAyarlariListeyiVeBirimiKapatir) {
    liste(1, {{"id", 1}, {"name", "Toptan"}, {"includes_vat", true}});
    auto veri = koliliVeri();
    veri["prices"] = {{{"price_list_id", 1}, {"price", "8.00"}}};
    const UrunOzeti u = urun(veri);
    metaJson("pos", {{"price_lists", false}});
    // With price lists switched off, the 8.00 of list 1 is ignored and the card price is returned.
    EXPECT_EQ(okuma.fiyatCoz(u, std::nullopt, 1)->brutFiyat, QStringLiteral("10.00"));
    // The two settings are independent: boxes are still priced, 10.00 × 12.
    EXPECT_EQ(okuma.fiyatCoz(u, QStringLiteral("koli"))->brutFiyat, QStringLiteral("120.00"));
    // Replaces the whole pos value, so price_lists is no longer false and list 1 counts again; the
    // 8.00 below depends on this.
    metaJson("pos", {{"multi_unit", false}});
    // Ürün çoklu birim kapalıyken okunur: birimleri yoktur; verilen birim de düşer.
    const UrunOzeti tekBirim = *okuma.urun(1);
    const auto f = okuma.fiyatCoz(tekBirim, QStringLiteral("koli"), 1);
    EXPECT_EQ(f->brutFiyat, QStringLiteral("8.00"));
    // The requested box is dropped and the result names the base unit, so unit and price still
    // belong together.
    EXPECT_EQ(f->birim, QStringLiteral("adet"));
    // This product was read while units were on and still carries its box. The factor of 1 shows
    // that the price calculation checks the setting itself and does not rely on the product being
    // read again.
    EXPECT_EQ(okuma.fiyatCoz(u, QStringLiteral("koli"))->birimCarpani, QStringLiteral("1"));
}

TEST_F(FiyatTesti, DigerVergilerBirimCarpaniyla) {
    auto veri = koliliVeri();
    veri["otv_mode"] = "unit";
    // A fixed amount per base unit, so it has to grow with the unit: 1.50 × 12 = 18.0000 for a
    // box.
    veri["otv_unit_amount"] = "1.50";
    // Given as a JSON number and not as text, to check that both forms are accepted; a rate does
    // not depend on the unit and comes back as "0.05".
    veri["oiv_rate"] = 0.05;
    const UrunOzeti u = urun(veri);
    const DigerVergiler koli = digerVergilerCoz(u, QStringLiteral("koli"));
    EXPECT_EQ(koli.otvMode, OtvMode::unit);
    EXPECT_EQ(koli.otvUnitAmount, QStringLiteral("18.0000"));
    EXPECT_EQ(koli.oivRate, QStringLiteral("0.05"));
    // Taxes the data does not mention come back as the text "0", not as an empty value.
    EXPECT_EQ(koli.otvRate, QStringLiteral("0"));
    EXPECT_EQ(koli.accommodationRate, QStringLiteral("0"));
    // Without a unit there is no multiplication, and the amount keeps its stored form.
    EXPECT_EQ(digerVergilerCoz(u, std::nullopt).otvUnitAmount, QStringLiteral("1.50"));
    // The price result must carry the same taxes for the same unit, or the price and its taxes
    // would describe different quantities.
    EXPECT_EQ(okuma.fiyatCoz(u, QStringLiteral("koli"))->digerVergiler, koli);

    auto oranli = veri;
    // An unknown mode leaves the field empty and raises no error.
    oranli["otv_mode"] = "başka";
    EXPECT_EQ(digerVergilerCoz(urun(oranli), QStringLiteral("koli")).otvMode, std::nullopt);
}

TEST_F(FiyatTesti, FiyatListesiGecerlilikSinirlari) {
    // Built straight from JSON, without the database. No currency is given, so the default TRY is
    // checked too.
    FiyatListesi l = FiyatListesi::json(
        Json{{"id", 1}, {"valid_from", "2024-05-01"}, {"valid_until", "2024-05-31"}});
    EXPECT_EQ(l.paraBirimi, QStringLiteral("TRY"));
    // The four dates stand on both sides of each limit: the day before, the first day, the last
    // day and the day after.
    EXPECT_FALSE(l.gecerli(QStringLiteral("2024-04-30")));
    EXPECT_TRUE(l.gecerli(QStringLiteral("2024-05-01")));
    EXPECT_TRUE(l.gecerli(QStringLiteral("2024-05-31")));
    EXPECT_FALSE(l.gecerli(QStringLiteral("2024-06-01")));
}
