// Şema ve yükseltmeler: eski sürümlerin küçük şifreli dosyaları kurulup açılışta yükseltilir.
#include <gtest/gtest.h>

#include <map>

#include "veri/sema.h"
#include "veri_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Sürüm 1'in tabloları, o sürümün yazdığı biçimde.
const char* const kSurum1 = R"(
CREATE TABLE meta(anahtar TEXT PRIMARY KEY, deger TEXT);
CREATE TABLE cari(id INTEGER PRIMARY KEY, ad TEXT, ad_arama TEXT, vkn TEXT, telefon TEXT, bakiye TEXT, bakiye_saati TEXT, veri TEXT);
CREATE INDEX cari_ad_arama ON cari(ad_arama);
CREATE TABLE urun(id INTEGER PRIMARY KEY, ad TEXT, ad_arama TEXT, barkod TEXT, birim TEXT, kdv TEXT, stok TEXT, veri TEXT);
CREATE INDEX urun_barkod ON urun(barkod);
CREATE INDEX urun_ad_arama ON urun(ad_arama);
CREATE TABLE fiyat_listesi(id INTEGER PRIMARY KEY, ad TEXT, veri TEXT);
CREATE TABLE hesap(id INTEGER PRIMARY KEY, ad TEXT, veri TEXT);
CREATE TABLE kategori(id INTEGER PRIMARY KEY, ad TEXT, veri TEXT);
CREATE TABLE giden(device_seq INTEGER PRIMARY KEY, client_uuid TEXT UNIQUE NOT NULL, tur TEXT NOT NULL, zarf TEXT NOT NULL, durum TEXT NOT NULL DEFAULT 'bekliyor', olusturma TEXT NOT NULL);
CREATE INDEX giden_durum ON giden(durum, device_seq);
CREATE TABLE sonuc(client_uuid TEXT PRIMARY KEY, durum TEXT, final_number TEXT, result_type TEXT, result_id INTEGER, uyarilar TEXT, kod TEXT, mesaj TEXT, islenme TEXT);
CREATE TABLE ek(client_uuid TEXT PRIMARY KEY, yol TEXT, yuklendi TEXT);
INSERT INTO meta(anahtar, deger) VALUES ('next_device_seq', '1'), ('next_offline_seq', '1');
PRAGMA user_version = 1;
)";

// Sürüm 2 ile 5 arasında gelenler.
const char* const kSurum5Eki = R"(
CREATE TABLE urun_birim_barkod(barkod TEXT NOT NULL, urun_id INTEGER NOT NULL, PRIMARY KEY (barkod, urun_id));
CREATE INDEX urun_birim_barkod_urun ON urun_birim_barkod(urun_id);
ALTER TABLE hesap ADD COLUMN bakiye TEXT;
ALTER TABLE hesap ADD COLUMN bakiye_saati TEXT;
ALTER TABLE ek ADD COLUMN ret TEXT;
ALTER TABLE giden ADD COLUMN fis TEXT;
ALTER TABLE ek ADD COLUMN ret_zamani TEXT;
PRAGMA user_version = 5;
)";

const char* const kSurum6Eki = R"(
CREATE TABLE aidat_bolum(id INTEGER PRIMARY KEY, etiket TEXT, blok TEXT, tur TEXT, sira INTEGER);
CREATE TABLE aidat_sakin(bolum_id INTEGER, cari_id INTEGER, rol TEXT, baslangic TEXT, bitis TEXT);
CREATE INDEX aidat_sakin_bolum ON aidat_sakin(bolum_id);
CREATE TABLE aidat_ozet(bolum_id INTEGER, cari_id INTEGER, acik TEXT, geciken TEXT, en_eski_vade TEXT, son_odeme TEXT);
CREATE INDEX aidat_ozet_bolum ON aidat_ozet(bolum_id);
CREATE TABLE aidat_borc(id INTEGER PRIMARY KEY, bolum_id INTEGER, cari_id INTEGER, aciklama TEXT, vade TEXT, acik TEXT, duzenleme TEXT);
CREATE INDEX aidat_borc_bolum ON aidat_borc(bolum_id);
CREATE TABLE gelir_kategori(id INTEGER PRIMARY KEY, ad TEXT, ust_id INTEGER);
CREATE TABLE butce_limit(kategori_id INTEGER PRIMARY KEY, ad TEXT, limit_tl TEXT, harcanan TEXT);
PRAGMA user_version = 6;
)";

// Sürüm 7'nin kendisi (genişletmelerden önce): iki kullanıcı sütunu.
const char* const kSurum7Eki = R"(
ALTER TABLE giden ADD COLUMN kullanici_id INTEGER;
ALTER TABLE sonuc ADD COLUMN kullanici_id INTEGER;
PRAGMA user_version = 7;
)";

// Son sürümün sütunları, sırasıyla.
const std::map<QString, QStringList> kSutunlar = {
    {"meta", {"anahtar", "deger"}},
    {"giden",
     {"device_seq", "client_uuid", "tur", "zarf", "durum", "olusturma", "fis", "kullanici_id",
      "is_gunu", "olay_ani", "tutar", "hesap_id", "giris", "kasa_id", "odemeler", "hedef", "ozet"}},
    {"sonuc",
     {"client_uuid", "durum", "final_number", "result_type", "result_id", "uyarilar", "kod",
      "mesaj", "islenme", "kullanici_id"}},
    {"ek", {"client_uuid", "yol", "yuklendi", "ret", "ret_zamani"}},
    {"cari", {"id", "ad", "ad_arama", "vkn", "telefon", "bakiye", "bakiye_saati", "veri"}},
    {"urun", {"id", "ad", "ad_arama", "barkod", "birim", "kdv", "stok", "veri"}},
    {"urun_birim_barkod", {"barkod", "urun_id"}},
    {"fiyat_listesi", {"id", "ad", "veri"}},
    {"hesap", {"id", "ad", "veri", "bakiye", "bakiye_saati"}},
    {"kategori", {"id", "ad", "veri"}},
    {"aidat_bolum", {"id", "etiket", "blok", "tur", "sira"}},
    {"aidat_sakin", {"bolum_id", "cari_id", "rol", "baslangic", "bitis"}},
    {"aidat_ozet", {"bolum_id", "cari_id", "acik", "geciken", "en_eski_vade", "son_odeme"}},
    {"aidat_borc", {"id", "bolum_id", "cari_id", "aciklama", "vade", "acik", "duzenleme"}},
    {"gelir_kategori", {"id", "ad", "ust_id"}},
    {"butce_limit", {"kategori_id", "ad", "limit_tl", "harcanan"}},
    {"urun_sira", {"id", "sira"}},
    {"urun_trigram_bekleyen", {"id"}},
};

// Düz TEXT olmayan sütunlar: tür, NOT NULL, varsayılan, birincil anahtar sırası, tekillik.
const std::map<QString, QString> kOzelSutunlar = {
    {"meta.anahtar", "TEXT PK1"},
    {"giden.device_seq", "INTEGER PK1"},
    {"giden.client_uuid", "TEXT NOT NULL UNIQUE"},
    {"giden.tur", "TEXT NOT NULL"},
    {"giden.zarf", "TEXT NOT NULL"},
    {"giden.durum", "TEXT NOT NULL DEFAULT 'bekliyor'"},
    {"giden.olusturma", "TEXT NOT NULL"},
    {"giden.kullanici_id", "INTEGER"},
    {"giden.hesap_id", "INTEGER"},
    {"giden.giris", "INTEGER"},
    {"giden.kasa_id", "INTEGER"},
    {"giden.ozet", "INTEGER"},
    {"urun_sira.id", "INTEGER PK1"},
    {"urun_sira.sira", "INTEGER NOT NULL UNIQUE"},
    {"urun_trigram_bekleyen.id", "INTEGER PK1"},
    {"sonuc.client_uuid", "TEXT PK1"},
    {"sonuc.result_id", "INTEGER"},
    {"sonuc.kullanici_id", "INTEGER"},
    {"ek.client_uuid", "TEXT PK1"},
    {"cari.id", "INTEGER PK1"},
    {"urun.id", "INTEGER PK1"},
    {"urun_birim_barkod.barkod", "TEXT NOT NULL PK1"},
    {"urun_birim_barkod.urun_id", "INTEGER NOT NULL PK2"},
    {"fiyat_listesi.id", "INTEGER PK1"},
    {"hesap.id", "INTEGER PK1"},
    {"kategori.id", "INTEGER PK1"},
    {"aidat_bolum.id", "INTEGER PK1"},
    {"aidat_bolum.sira", "INTEGER"},
    {"aidat_sakin.bolum_id", "INTEGER"},
    {"aidat_sakin.cari_id", "INTEGER"},
    {"aidat_ozet.bolum_id", "INTEGER"},
    {"aidat_ozet.cari_id", "INTEGER"},
    {"aidat_borc.id", "INTEGER PK1"},
    {"aidat_borc.bolum_id", "INTEGER"},
    {"aidat_borc.cari_id", "INTEGER"},
    {"gelir_kategori.id", "INTEGER PK1"},
    {"gelir_kategori.ust_id", "INTEGER"},
    {"butce_limit.kategori_id", "INTEGER PK1"},
};

// Written exactly as indeksler() prints them and sorted by name, because the lists are compared
// element by element. The text carries only the index name, the table and the column order, so a
// WHERE clause or a sort direction of an index does not show up in this comparison.
const QStringList kIndeksler = {
    "aidat_borc_bolum ON aidat_borc(bolum_id)",
    "aidat_ozet_bolum ON aidat_ozet(bolum_id)",
    "aidat_sakin_bolum ON aidat_sakin(bolum_id)",
    "cari_ad_arama ON cari(ad_arama)",
    "giden_durum ON giden(durum,device_seq)",
    "giden_hareket ON giden(device_seq,tur,durum,client_uuid,kullanici_id,ozet,is_gunu,olay_ani,"
    "tutar,hesap_id,giris,kasa_id,odemeler,hedef)",
    "giden_ozetsiz ON giden(device_seq)",
    "giden_tur_durum ON giden(tur,durum,device_seq)",
    "urun_ad_arama ON urun(ad_arama)",
    "urun_barkod ON urun(barkod)",
    "urun_birim_barkod_urun ON urun_birim_barkod(urun_id)",
};

// Fixture for files of different ages: a test builds the file over a raw connection, opens it with
// vtAc() so that the upgrade runs, and compares what the static helpers read back from SQLite's
// own catalogue with the tables above. GoogleTest makes a new fixture for each test, so no file
// passes from one test to another.
class SemaTesti : public ::testing::Test {
  protected:
    // Must stay declared before yol, whose initializer calls it. The directory and the databases
    // in it are deleted when the fixture is destroyed.
    QTemporaryDir klasor;
    QString yol = klasor.filePath(QStringLiteral("lorbek-1.db"));

    // Runs the version pieces in the given order and then the optional data. The order matters,
    // since the later pieces alter tables that kSurum1 creates and each one overwrites
    // user_version. The raw connection goes out of scope on return, before the caller opens the
    // same file with vtAc().
    void eskiDosya(std::initializer_list<const char*> parcalar, const QString& veri = {}) {
        auto db = hamAc(yol);
        for (const char* p : parcalar) db->calistir(QString::fromUtf8(p));
        if (!veri.isEmpty()) db->calistir(veri);
    }

    // Maps each table of the schema to its columns in declared order. The filter type = 'table'
    // leaves out views, virtual tables and the shadow tables of FTS5, so the urun_trigram index
    // does not appear in kSutunlar. The underscore is escaped because LIKE would otherwise take it
    // for any one character.
    static std::map<QString, QStringList> sutunlar(Baglanti& db, const QString& sema = "main") {
        std::map<QString, QStringList> m;
        for (const Satir& t : db.sorgu(
                 QStringLiteral("SELECT name FROM pragma_table_list WHERE schema = ? AND type = "
                                "'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"),
                 {sema})) {
            const QString ad = *t.metin(u"name");
            for (const Satir& s :
                 db.sorgu(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"), {ad, sema})) {
                m[ad] << *s.metin(u"name");
            }
        }
        return m;
    }
    // Builds the counterpart of kOzelSutunlar: each column becomes its type followed by NOT NULL,
    // DEFAULT, PK and UNIQUE in that fixed order, and a column that comes out as bare TEXT is
    // dropped. For example giden.durum gives "TEXT NOT NULL DEFAULT 'bekliyor'", while cari.ad
    // gives nothing.
    static std::map<QString, QString> ozelSutunlar(Baglanti& db, const QString& sema = "main") {
        std::map<QString, QString> m;
        for (const auto& [tablo, _] : sutunlar(db, sema)) {
            QStringList tekil;
            // Origin 'u' selects the indexes SQLite made for UNIQUE constraints; those made by
            // CREATE INDEX or for a primary key have another origin and are not wanted here.
            for (const Satir& i :
                 db.sorgu(QStringLiteral("SELECT name FROM pragma_index_list(?, ?) "
                                         "WHERE origin = 'u'"),
                          {tablo, sema})) {
                const auto k = db.sorgu(QStringLiteral("SELECT name FROM pragma_index_info(?, ?)"),
                                        {*i.metin(u"name"), sema});
                // A constraint over several columns does not make any one of them unique, so only
                // single-column constraints count.
                if (k.size() == 1) tekil << *k[0].metin(u"name");
            }
            for (const Satir& s :
                 db.sorgu(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk "
                                         "FROM pragma_table_info(?, ?)"),
                          {tablo, sema})) {
                const QString ad = *s.metin(u"name");
                QString t = *s.metin(u"type");
                if (*s.tamsayi(u"notnull")) t += QStringLiteral(" NOT NULL");
                // dflt_value is the SQL text of the default, quotes included, and NULL when the
                // column has none.
                if (const auto v = s.metin(u"dflt_value")) t += QStringLiteral(" DEFAULT ") + *v;
                // pk is the column's place in the primary key counted from 1, and 0 outside it.
                // That is how the composite key of urun_birim_barkod yields PK1 for barkod and PK2
                // for urun_id.
                if (const auto pk = *s.tamsayi(u"pk")) t += QStringLiteral(" PK%1").arg(pk);
                if (tekil.contains(ad)) t += QStringLiteral(" UNIQUE");
                if (t != u"TEXT") m[tablo + u'.' + ad] = t;
            }
        }
        return m;
    }
    // Lists the indexes in the text form of kIndeksler. The indexes SQLite makes by itself for
    // UNIQUE and PRIMARY KEY have no sql text and are filtered out; ozelSutunlar() covers those.
    // The schema name is joined into the statement because an identifier cannot be bound as a
    // parameter.
    static QStringList indeksler(Baglanti& db, const QString& sema = "main") {
        QStringList s;
        for (const Satir& r : db.sorgu(QStringLiteral("SELECT name, tbl_name FROM ") + sema +
                                       QStringLiteral(".sqlite_master WHERE type = 'index' AND "
                                                      "sql IS NOT NULL ORDER BY name"))) {
            // seqno keeps the columns in index order, which is part of what is checked:
            // giden(durum,device_seq) and giden(device_seq,durum) are different indexes.
            QStringList k;
            for (const Satir& c : db.sorgu(QStringLiteral("SELECT name FROM pragma_index_info(?, "
                                                          "?) ORDER BY seqno"),
                                           {*r.metin(u"name"), sema})) {
                k << *c.metin(u"name");
            }
            s << *r.metin(u"name") + QStringLiteral(" ON ") + *r.metin(u"tbl_name") + u'(' +
                     k.join(u',') + u')';
        }
        return s;
    }
    // Gives one "telefon|veri" line per cari in id order. SQL NULL is written as the word NULL, so
    // a cleared field can be told apart from an empty string.
    static QStringList telefonlar(Baglanti& db) {
        QStringList s;
        for (const Satir& r :
             db.sorgu(QStringLiteral("SELECT telefon, veri FROM cari ORDER BY id"))) {
            s << r.metin(u"telefon").value_or("NULL") + u'|' + r.metin(u"veri").value_or("NULL");
        }
        return s;
    }
};

// The four rows cover the shapes that clearing phones has to cope with: a phone in both the column
// and the JSON, JSON without a phone key, text that is not JSON, and no JSON at all. The cursor
// row shows whether the upgrade also dropped the snapshot position.
const QString kCariler = QStringLiteral(
    "INSERT INTO cari(id, ad, telefon, veri) VALUES "
    "(1, 'Ali', '555', '{\"phone\":\"555\",\"x\":1}'), (2, 'Ayşe', '444', '{\"x\":2}'), "
    "(3, 'Can', '333', 'bozuk'), (4, 'Efe', '222', NULL);"
    "INSERT INTO meta VALUES ('snapshot_cursor', 'c9');");

}  // namespace

// Whatever version a file starts from, opening it must end in the same tables, column order,
// constraints and indexes as a newly created one. A new migration step therefore has to change the
// fresh schema and the upgrade path alike, along with the expected tables above.
TEST_F(SemaTesti, YeniVeYukseltilenDosyalarAyniSemaya) {
    struct Durum {
        const char* ad;
        // Pieces to run from oldest to newest; an empty list leaves a file with no schema, which
        // vtAc() must set up from nothing.
        std::vector<const char*> parcalar;
    };
    const Durum durumlar[] = {
        {"yeni", {}},
        {"surum1", {kSurum1}},
        {"surum5", {kSurum1, kSurum5Eki}},
        {"surum6", {kSurum1, kSurum5Eki, kSurum6Eki}},
        {"surum7, genişletmesiz", {kSurum1, kSurum5Eki, kSurum6Eki, kSurum7Eki}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // All cases share one path, so the previous case's file has to go first; otherwise the
        // CREATE TABLE statements would meet tables that already exist.
        QFile::remove(yol);
        {
            // The inner block ends the life of the raw connection before vtAc() opens the file and
            // upgrades it.
            auto db = hamAc(yol);
            for (const char* p : d.parcalar) db->calistir(QString::fromUtf8(p));
        }
        auto vt = vtAc(yol);
        EXPECT_EQ(sayi(vt->db(), QStringLiteral("PRAGMA user_version")), kSemaSurumu);
        EXPECT_EQ(sutunlar(vt->db()), kSutunlar);
        EXPECT_EQ(ozelSutunlar(vt->db()), kOzelSutunlar);
        EXPECT_EQ(indeksler(vt->db()), kIndeksler);
        // The counter must be 1 both in a file created from nothing and in one where kSurum1 had
        // already inserted it.
        EXPECT_EQ(vt->meta(QStringLiteral("next_device_seq")), "1");
    }
}

// The upgrade from version 1 fills urun_birim_barkod from the units array in each product's JSON.
// The products here mix valid entries with malformed ones, because bad data in one row must
// neither stop the upgrade nor cost the other products their barcodes.
TEST_F(SemaTesti, Surum1UrunlerininBirimBarkodlariDoldurulur) {
    eskiDosya({kSurum1}, QStringLiteral(R"(
        INSERT INTO urun(id, ad, veri) VALUES
          (1, 'Çay', '{"units":[{"barcode":"b1"},{"barcode":"b2"},{"barcode":"b1"}]}'),
          (2, 'Şeker', 'bozuk json'),
          (3, 'Un', '{"units":["b3",{"barcode":""},{"barcode":5},{"ad":"çuval"},{"barcode":"ortak"}]}'),
          (4, 'Tuz', NULL),
          (5, 'Yağ', '{"units":[{"barcode":"ortak"}]}'),
          (6, 'Pirinç', '{"units":{"barcode":"b6"}}');
        INSERT INTO giden(device_seq, client_uuid, tur, zarf, olusturma)
          VALUES (1, 'u1', 'sale.create', '{}', '2024-01-01T00:00:00.000Z');
        UPDATE meta SET deger = '2' WHERE anahtar = 'next_device_seq';)"));
    auto vt = vtAc(yol);
    QStringList ciftler;
    for (const Satir& r : vt->db().sorgu(QStringLiteral(
             "SELECT urun_id, barkod FROM urun_birim_barkod ORDER BY urun_id, barkod"))) {
        ciftler << QString::number(*r.tamsayi(u"urun_id")) + u':' + *r.metin(u"barkod");
    }
    // Product 1 repeats b1 but gets it once. Product 3 keeps only "ortak": a bare string, an empty
    // barcode, a number and an entry without a barcode are all skipped. Products 2, 4 and 6 give
    // nothing, being broken JSON, NULL, and units that is not an array. "ortak" may belong to both
    // 3 and 5, since the primary key is the pair (barkod, urun_id).
    EXPECT_EQ(ciftler, QStringList({"1:b1", "1:b2", "3:ortak", "5:ortak"}));
    // Kuyruk ve sayaçlar korunur; yeni sütunlar boş gelir.
    const auto satir = vt->db().ilkSatir(QStringLiteral("SELECT fis, kullanici_id FROM giden"));
    EXPECT_TRUE((*satir)[u"fis"].bosMu());
    EXPECT_TRUE((*satir)[u"kullanici_id"].bosMu());
    EXPECT_EQ(vt->meta(QStringLiteral("next_device_seq")), "2");
}

// Going up from version 5 wipes the phones only when meta 'company' is a JSON object whose edition
// is "apartman". A NULL value, broken JSON, an array containing that word, another edition or no
// row at all must leave the contacts as they were.
TEST_F(SemaTesti, Surum5ApartmanFirmasininTelefonlariSilinir) {
    const QStringList korunan = {R"(555|{"phone":"555","x":1})", R"(444|{"x":2})", "333|bozuk",
                                 "222|NULL"};
    // Clearing sets the column to NULL and phone to null inside valid JSON. The second row had no
    // phone key and gains one at the end; broken text and NULL in veri stay untouched, though the
    // column beside them is still cleared.
    const QStringList temizlenen = {R"(NULL|{"phone":null,"x":1})", R"(NULL|{"x":2,"phone":null})",
                                    "NULL|bozuk", "NULL|NULL"};
    struct Durum {
        // Holds a complete SQL literal, quotes included, because it is pasted into the INSERT.
        // That lets one case store a real NULL and another the plain text bozuk.
        const char* firma;  // nullptr: satır yok
        bool temizlenir;
    };
    const Durum durumlar[] = {
        {R"('{"edition":"apartman","name":"Site"}')", true},
        {R"('{"edition":"ticari"}')", false},
        {"NULL", false},
        {"'bozuk'", false},
        {R"('["apartman"]')", false},
        {nullptr, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.firma ? d.firma : "satır yok");
        QFile::remove(yol);
        QString veri = kCariler;
        if (d.firma) {
            veri += QStringLiteral("INSERT INTO meta VALUES ('company', %1);")
                        .arg(QLatin1String(d.firma));
        }
        eskiDosya({kSurum1, kSurum5Eki}, veri);
        auto vt = vtAc(yol);
        EXPECT_EQ(telefonlar(vt->db()), d.temizlenir ? temizlenen : korunan);
        // The cursor goes exactly when the phones go: both happen or neither does.
        EXPECT_EQ(vt->meta(QStringLiteral("snapshot_cursor")).has_value(), !d.temizlenir);
    }
}

// The company here is an "apartman" one, yet phones and cursor survive, because clearing them
// belongs to the step that leaves version 5 behind. A file already at version 6 must not go
// through it again, while the columns still have to reach the current set.
TEST_F(SemaTesti, Surum6YalnizKullaniciSutunlariniAlir) {
    eskiDosya({kSurum1, kSurum5Eki, kSurum6Eki},
              kCariler + QStringLiteral(
                             R"(INSERT INTO meta VALUES ('company', '{"edition":"apartman"}');)"));
    auto vt = vtAc(yol);
    EXPECT_EQ(telefonlar(vt->db()).first(), R"(555|{"phone":"555","x":1})");
    EXPECT_EQ(vt->meta(QStringLiteral("snapshot_cursor")), "c9");
    EXPECT_EQ(sutunlar(vt->db()), kSutunlar);
}

// Opening and closing a file that is already current must not write to it, which is checked on the
// raw bytes of the database file and not just on its contents.
TEST_F(SemaTesti, GuncelDosyayaDokunulmaz) {
    // The object returned by vtAc() is a temporary that ends with this statement, so it is gone
    // before the file is read on the next line.
    vtAc(yol)->db().calistir(kCariler);
    const QByteArray once = dosyaIcerigi(yol);
    vtAc(yol)->kapat();
    EXPECT_EQ(dosyaIcerigi(yol), once);
}

// The steps from version 1 to the current one must succeed or fail as a whole. The product with a
// barcode is there so that the clashing table stands in the way of real data as well.
TEST_F(SemaTesti, BasarisizYukseltmeHepsiniGeriAlir) {
    // Sürüm 2'nin tablosu zaten var: yükseltme ortasında düşer.
    eskiDosya({kSurum1},
              QStringLiteral(
                  "CREATE TABLE urun_birim_barkod(x); "
                  "INSERT INTO urun(id, veri) VALUES (1, '{\"units\":[{\"barcode\":\"b\"}]}')"));
    EXPECT_THROW(vtAc(yol), SqliteHatasi);
    // Opened raw on purpose: vtAc() would try the upgrade again and throw before anything could be
    // inspected.
    auto db = hamAc(yol);
    EXPECT_EQ(sayi(*db, QStringLiteral("PRAGMA user_version")), 1);
    const auto s = sutunlar(*db);
    // Checks traces of different steps: the added columns of hesap and ek must be absent, and so
    // must the first aidat table, just as the version number must still be 1.
    EXPECT_EQ(s.at("hesap"), QStringList({"id", "ad", "veri"}));
    EXPECT_EQ(s.at("ek"), QStringList({"client_uuid", "yol", "yuklendi"}));
    EXPECT_EQ(s.count("aidat_bolum"), 0u);
}

// goruntuSemasiKur() must be repeatable on the same attached database: the second call may neither
// fail on existing tables nor alter their definitions.
TEST_F(SemaTesti, GoruntuSemasiIkinciKezDegismez) {
    auto vt = vtAc(yol);
    vt->db().calistir(QStringLiteral("ATTACH DATABASE ':memory:' AS g"));
    goruntuSemasiKur(vt->db(), QStringLiteral("g"));
    // Captures every catalogue entry with its SQL text, so even a definition that was dropped and
    // created again with other wording would show. Automatic indexes have no SQL and get an empty
    // text.
    auto tanimlar = [&] {
        QStringList s;
        for (const Satir& r : vt->db().sorgu(QStringLiteral(
                 "SELECT type, name, tbl_name, sql FROM g.sqlite_master ORDER BY name"))) {
            s << r.metin(u"type").value_or("") + u' ' + *r.metin(u"name") + u' ' +
                     *r.metin(u"tbl_name") + u' ' + r.metin(u"sql").value_or("");
        }
        return s;
    };
    const QStringList ilk = tanimlar();
    goruntuSemasiKur(vt->db(), QStringLiteral("g"));
    EXPECT_EQ(tanimlar(), ilk);

    // The expected image schema is derived from the main one: meta, giden, sonuc and ek are left
    // out and goruntu_meta is added. A table newly added to kSutunlar is thus expected in the
    // image too, unless it is listed here and in the filter below.
    auto beklenen = kSutunlar;
    for (const char* t : {"meta", "giden", "sonuc", "ek"}) beklenen.erase(QLatin1String(t));
    beklenen["goruntu_meta"] = QStringList({"anahtar", "deger"});
    EXPECT_EQ(sutunlar(vt->db(), QStringLiteral("g")), beklenen);
    auto ozel = kOzelSutunlar;
    std::erase_if(ozel, [](const auto& o) {
        // Keys look like "giden.tur", so the part before the first dot is the table name;
        // comparing the whole table name keeps entries of tables that merely share a prefix.
        return QStringList({"meta", "giden", "sonuc", "ek"}).contains(o.first.section(u'.', 0, 0));
    });
    ozel["goruntu_meta.anahtar"] = "TEXT PK1";
    EXPECT_EQ(ozelSutunlar(vt->db(), QStringLiteral("g")), ozel);
    auto indeks = kIndeksler;
    // Removing the giden_ indexes is enough, because the other three excluded tables have no entry
    // in kIndeksler.
    indeks.removeIf([](const QString& i) { return i.startsWith(u"giden_"); });
    EXPECT_EQ(indeksler(vt->db(), QStringLiteral("g")), indeks);

    // The schema name is checked as well: "temp" is refused with an argument error and is not
    // built.
    EXPECT_THROW(goruntuSemasiKur(vt->db(), QStringLiteral("temp")), ArgumanHatasi);
}

namespace {

// Flattens a summary into eight fields separated by '|', in the order day, time, amount, account,
// direction, register, payments, target. "yok" means there is no summary at all and "-" a missing
// field, while an empty string stays empty. So an empty payments list ends in "||-" and an absent
// one in "|-|-".
QString semaOzetMetni(const std::optional<GidenOzeti>& o) {
    if (!o) return QStringLiteral("yok");
    auto m = [](const std::optional<QString>& v) { return v.value_or(QStringLiteral("-")); };
    auto t = [](const std::optional<std::int64_t>& v) {
        return v ? QString::number(*v) : QStringLiteral("-");
    };
    return QStringList{m(o->isGunu),
                       m(o->olayAni),
                       m(o->tutar),
                       t(o->hesapId),
                       o->giris ? QString::number(*o->giris) : QStringLiteral("-"),
                       t(o->kasaId),
                       m(o->odemeler),
                       m(o->hedef)}
        .join(u'|');
}

}  // namespace

// Other event types fill other fields: collections, income and dues have direction 1, payments and
// expenses 0, and a shift handover only an amount, so its text account_id does no harm. A
// cancellation takes target_client_uuid and falls back to sale_client_uuid when that is null.
// Types without money, such as contact.create, carry just day and time.
TEST(GidenOzeti, ZarftanCozulenSutunlar) {
    const QString gun = QStringLiteral("2024-05-01|2024-05-01T09:00:00.000Z|");
    // A wrong type has one of two effects. "yok" rejects the whole summary: a text register_id, a
    // text account_id on a cash payment, an account above the signed 64-bit range, a numeric
    // business_date, or an envelope that is not an object. Other cases leave one field empty: an
    // unreadable amount, a numeric occurred_at, or a target that is not text.
    struct Durum {
        const char* tur;
        const char* zarf;
        QString beklenen;
    };
    // In the first case the amounts add up as 30.005 + 20.5 + 5 + 5 + 1 + 2 = 63.505. The credit
    // payment counts in the total but gets no part in the payments text, and the bare "x" is
    // ignored. Each part reads method:account:amount: account 3.9 is cut to 3, and a missing or
    // unknown method is written as '-'. Because credit parts are skipped, a text account_id on one
    // does not reject the summary.
    const Durum durumlar[] = {
        {"sale.create",
         R"({"payload":{"register_id":4,"payments":[{"method":"cash","amount":"30.005"},
            {"method":"card","amount":20.5,"account_id":2},{"method":"credit","amount":"5"},
            "x",{"method":"transfer","amount":"5","account_id":3.9},{"amount":"1"},
            {"method":"cheque","amount":"2"}]}})",
         gun + "63.505|-|1|4|c::30.005;k:2:20.5;t:3:5;-::1;-::2|-"},
        {"sale.create", R"({"payload":{"payments":[{"method":"cash","amount":"yok"}]}})",
         gun + "-|-|1|-|c::|-"},
        {"sale.create", R"({"payload":{}})", gun + "0|-|1|-|-|-"},
        {"sale.create", R"({"payload":{"payments":[]}})", gun + "0|-|1|-||-"},
        {"sale.create", R"({"payload":"nesne değil"})", gun + "-|-|-|-|-|-"},
        {"sale.create", R"({"payload":{"register_id":"4"}})", "yok"},
        {"sale.create", R"({"payload":{"payments":[{"method":"cash","account_id":"1"}]}})", "yok"},
        {"sale.create",
         R"({"payload":{"payments":[{"method":"credit","account_id":"1","amount":"2"}]}})",
         gun + "2|-|1|-||-"},
        {"payment.create", R"({"payload":{"type":"collection","amount":"100","account_id":1}})",
         gun + "100|1|1|-|-|-"},
        {"payment.create", R"({"payload":{"type":"payment","amount":12.345}})",
         gun + "12.345|-|0|-|-|-"},
        {"expense.create", R"({"payload":{"amount":"7.5","account_id":null}})",
         gun + "7.5|-|0|-|-|-"},
        {"expense.create", R"({"payload":{"amount":"1","account_id":18446744073709551615}})",
         "yok"},
        {"income.create", R"({"payload":{"amount":"bir","account_id":4}})", gun + "-|4|1|-|-|-"},
        {"aidat.collect", R"({"payload":{"amount":"6","account_id":4}})", gun + "6|4|1|-|-|-"},
        {"shift.handover", R"({"payload":{"counted":"11","account_id":"1"}})",
         gun + "11|-|-|-|-|-"},
        {"record.cancel", R"({"refs":{"target_client_uuid":"h1","sale_client_uuid":"h2"}})",
         gun + "-|-|-|-|-|h1"},
        {"sale.cancel", R"({"refs":{"target_client_uuid":null,"sale_client_uuid":"h2"}})",
         gun + "-|-|-|-|-|h2"},
        {"record.cancel", R"({"refs":{"target_client_uuid":5}})", gun + "-|-|-|-|-|-"},
        {"contact.create", R"({"payload":{"name":"Ali"}})", gun + "-|-|-|-|-|-"},
        {"contact.create", R"({"business_date":5})", "yok"},
        {"contact.create", R"({"business_date":null,"occurred_at":7})", "-|-|-|-|-|-|-|-"},
        {"sale.create", R"([1])", "yok"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(std::string(d.tur) + " " + d.zarf);
        SiraliJson zarf = SiraliJson::parse(d.zarf);
        // Only absent keys get the defaults, so the cases that set null or a number keep their own
        // value. The case whose envelope is an array must reach gidenOzeti() unchanged.
        if (zarf.is_object()) {
            if (!zarf.contains("business_date")) zarf["business_date"] = "2024-05-01";
            if (!zarf.contains("occurred_at")) zarf["occurred_at"] = "2024-05-01T09:00:00.000Z";
        }
        EXPECT_EQ(semaOzetMetni(gidenOzeti(QString::fromLatin1(d.tur), zarf)), d.beklenen);
    }
    // Ödeme parçaları geri okunur.
    const auto p = gidenOdemeleri(u"c::30.005;k:2:20.5;t::");
    // Stops the test here if the count is wrong, because the checks below index into the list. In
    // the sample text the empty places between colons must come back as no value, not as zero or
    // an empty string.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(gidenOdemeYontemi(p[0].yontem), "cash");
    EXPECT_EQ(p[0].hesapId, std::nullopt);
    EXPECT_EQ(p[1].hesapId, 2);
    EXPECT_EQ(p[1].tutar, "20.5");
    EXPECT_EQ(p[2].tutar, std::nullopt);
    // '-' stands for a method that had no letter when it was written, so its name cannot be
    // recovered and comes back empty.
    EXPECT_EQ(gidenOdemeYontemi(u'-'), QString());
}

// Sürüm 7'nin üstündeki genişletmeler sürümü değiştirmez (eski uygulama dosyayı açmayı
// sürdürür); eski uygulamanın sonradan yazdıkları bir sonraki açılışta tamamlanır.
TEST_F(SemaTesti, GenisletmelerSurumuDegistirmezEskiUygulamaninYazdiklariTamamlanir) {
    // arg() replaces every %1, so eskiOlay.arg(3) makes event 3 with uuid u3, day 2024-05-03 and
    // amount "3". The number has to be a single digit for the date to stay valid. No summary
    // column is named, just as in a row from an application that does not know them.
    const QString eskiOlay = QStringLiteral(
        "INSERT INTO giden(device_seq, client_uuid, tur, zarf, olusturma) VALUES (%1, 'u%1', "
        "'expense.create', '{\"business_date\":\"2024-05-0%1\",\"payload\":{\"amount\":\"%1\","
        "\"account_id\":1}}', '2024-05-01T00:00:00.000Z');");
    // The version 7 file starts with one readable envelope, one that is not JSON, and three
    // products of which the last has no search name.
    eskiDosya({kSurum1, kSurum5Eki, kSurum6Eki, kSurum7Eki},
              eskiOlay.arg(1) +
                  QStringLiteral("INSERT INTO giden(device_seq, client_uuid, tur, zarf, "
                                 "olusturma) VALUES (2, 'u2', 'sale.create', 'bozuk', 'x');"
                                 "INSERT INTO urun(id, ad, ad_arama) VALUES (1, 'Çay', 'çay'), "
                                 "(2, 'Şeker', 'şeker'), (3, 'Adsız', NULL);"));
    // Prints seq:ozet:day:amount:account. A "-" in the second place would mean that ozet is still
    // NULL, that is, the row has not been dealt with yet.
    auto ozetler = [](Baglanti& db) {
        QStringList s;
        for (const Satir& r : db.sorgu(QStringLiteral(
                 "SELECT device_seq, ozet, is_gunu, tutar, hesap_id FROM giden ORDER BY 1"))) {
            s << QStringList{r.metin(u"device_seq").value_or("-"), r.metin(u"ozet").value_or("-"),
                             r.metin(u"is_gunu").value_or("-"), r.metin(u"tutar").value_or("-"),
                             r.metin(u"hesap_id").value_or("-")}
                     .join(u':');
        }
        return s;
    };
    // The inner join shows only products present in both the order table and the trigram index, so
    // a row missing from either one shortens the list.
    auto indeks = [](Baglanti& db) {
        QStringList s;
        // Sıra anahtarı sırasıyla: ürün kimliği ve indekslenen ad.
        for (const Satir& r : db.sorgu(QStringLiteral(
                 "SELECT s.id, t.ad FROM urun_trigram t JOIN urun_sira s ON s.sira = t.rowid "
                 "ORDER BY t.rowid"))) {
            s << *r.metin(u"id") + u':' + *r.metin(u"ad");
        }
        return s;
    };
    {
        auto vt = vtAc(yol);
        EXPECT_EQ(sayi(vt->db(), QStringLiteral("PRAGMA user_version")), 7);
        // The readable event gets ozet 1 and its fields; the unreadable one gets 0 and no fields.
        // Since 0 differs from NULL, a row that was tried and failed can be told from one never
        // tried.
        EXPECT_EQ(ozetler(vt->db()), QStringList({"1:1:2024-05-01:1:1", "2:0:-:-:-"}));
        // Product 3 has a NULL ad_arama and so is not indexed. The version asserted above stays 7
        // although the index tables were added.
        EXPECT_EQ(indeks(vt->db()), QStringList({"1:çay", "2:şeker"}));
        EXPECT_TRUE(urunDiziniGuncel(vt->db(), QStringLiteral("main")));
    }
    {
        // Eski uygulama: özetsiz olay ekler, ürünleri değiştirir (tetikleyiciler bekleyene yazar);
        // tür ve durum indeksi ondan sonra eklendi.
        auto db = hamAc(yol);
        db->calistir(eskiOlay.arg(3));
        db->calistir(QStringLiteral("DROP INDEX giden_tur_durum"));
        db->calistir(
            QStringLiteral("UPDATE urun SET ad_arama = 'kahve' WHERE id = 1; "
                           "DELETE FROM urun WHERE id = 2; "
                           "INSERT INTO urun(id, ad, ad_arama) VALUES (4, 'Un', 'un');"
                           "UPDATE urun SET stok = '5' WHERE id = 4;"));
        // The changes sit in the pending table and not in the index, so the index must report
        // itself out of date even on a raw connection.
        EXPECT_FALSE(urunDiziniGuncel(*db, QStringLiteral("main")));
    }
    {
        auto vt = vtAc(yol);
        EXPECT_EQ(ozetler(vt->db()),
                  QStringList({"1:1:2024-05-01:1:1", "2:0:-:-:-", "3:1:2024-05-03:3:1"}));
        // The reopened file has the new name of product 1, lacks the deleted product 2 and
        // includes product 4; all three came only from what the triggers had noted.
        EXPECT_EQ(indeks(vt->db()), QStringList({"1:kahve", "4:un"}));
        EXPECT_TRUE(urunDiziniGuncel(vt->db(), QStringLiteral("main")));
        // The dropped index is back although user_version did not change, so these additions are
        // checked on each opening and not tied to a version step.
        EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = "
                                                "'giden_tur_durum'")),
                  1);
    }
    {
        // Eski uygulama paylaşımlı biçime geçer (ana şemadaki `urun` tetikleyicileriyle gider) ve
        // tek kullanıcılıya döner (`urun` tetikleyicisiz yeniden kurulur).
        auto db = hamAc(yol);
        db->calistir(QStringLiteral(
            "DROP TABLE urun; CREATE TABLE urun(id INTEGER PRIMARY KEY, ad TEXT, ad_arama TEXT, "
            "barkod TEXT, birim TEXT, kdv TEXT, stok TEXT, veri TEXT); "
            "INSERT INTO urun(id, ad, ad_arama) VALUES (7, 'Pil', 'pil');"));
    }
    {
        auto vt = vtAc(yol);
        // Nothing of the old products 1 and 4 remains: the replaced table had no triggers to
        // report the change, so the index had to be built again from the table itself.
        EXPECT_EQ(indeks(vt->db()), QStringList({"7:pil"}));
        vt->db().calistir(
            QStringLiteral("INSERT INTO urun(id, ad, ad_arama) VALUES (8, 'x', 'x')"));
        // A count of one proves two things: the triggers are attached to the recreated table, and
        // opening had left the pending table empty.
        EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM urun_trigram_bekleyen")), 1);
        // Paylaşımlı biçimde ana şemada ürün yoktur: kalan indeks bir sonraki açılışta silinir.
        vt->db().calistir(QStringLiteral("DROP TABLE urun"));
    }
    auto vt = vtAc(yol);
    // The pattern also matches urun_trigram_bekleyen and the shadow tables of FTS5, so no part of
    // the index may remain once urun is gone.
    EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE "
                                            "'urun_trigram%' OR name = 'urun_sira'")),
              0);
}

// İndeks, sıra anahtarı sırasıyla, ürünlerin (ad_arama, id) sırasındaki adlarını tam taşır.
bool urunDiziniTutarli(Baglanti& db) {
    // The expected order comes straight from urun, with id deciding between equal names, so the
    // index is judged against the source table and not against its own keys.
    QStringList beklenen;
    for (const Satir& r :
         db.sorgu(QStringLiteral("SELECT id, ad_arama FROM urun WHERE ad_arama IS NOT NULL "
                                 "ORDER BY ad_arama, id"))) {
        beklenen << *r.metin(u"id") + u':' + *r.metin(u"ad_arama");
    }
    // The left join keeps order rows without a trigram entry and prints "?" for their name, which
    // then fails the comparison.
    QStringList indeks;
    for (const Satir& r : db.sorgu(QStringLiteral(
             "SELECT s.id, t.ad FROM urun_sira s LEFT JOIN urun_trigram t ON t.rowid = s.sira "
             "ORDER BY s.sira"))) {
        indeks << *r.metin(u"id") + u':' + r.metin(u"ad").value_or("?");
    }
    // Catches the opposite fault: trigram rows without an order row do not appear in the join, but
    // they make this count larger than the list.
    EXPECT_EQ(sayi(db, QStringLiteral("SELECT count(*) FROM urun_trigram")), indeks.size());
    return indeks == beklenen;
}

// Ürün adı indeksinin sıra anahtarları (ad_arama, id) sırasını korur: ekleme, ad değişikliği ve
// silme tek tek işlenir; araya girecek yer kalmayınca indeks baştan kurulur.
TEST_F(SemaTesti, UrunDiziniSiraAnahtarlariAdSirasiniKorur) {
    auto vt = vtAc(yol);
    Baglanti& db = vt->db();
    // Inserts or renames through an upsert, so an existing product is updated in place, and
    // derives ad_arama from the name with aramaMetni() as the index expects.
    auto urun = [&](std::int64_t id, const QString& ad) {
        db.calistir(QStringLiteral("INSERT INTO urun(id, ad, ad_arama) VALUES (?, ?, ?) ON "
                                   "CONFLICT(id) DO UPDATE SET ad = excluded.ad, ad_arama = "
                                   "excluded.ad_arama"),
                    {id, ad, aramaMetni(ad)});
    };
    auto tutarli = [&] { return urunDiziniTutarli(db); };
    // A fixed seed makes each run perform the same operations, so a failing round can be repeated.
    std::uint32_t tohum = 99;
    auto rastgele = [&](std::uint32_t n) {
        tohum = tohum * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are shifted out
        // before the remainder is taken. The result lies in 0..n-1 and n must not be 0.
        return (tohum >> 8) % n;
    };
    const QStringList heceler = {"ka", "Çi", "lem", "şe", "I", "İ", "ya", "z", " ", "ğı"};
    for (int tur = 0; tur < 30; ++tur) {
        SCOPED_TRACE(tur);
        db.islem([&] {
            // The first three rounds make 1 to 60 changes and the later ones 1 to 6, so both large
            // batches and small touch-ups of an existing index are exercised.
            for (int i = 0, n = 1 + int(rastgele(tur < 3 ? 60 : 6)); i < n; ++i) {
                // Only 80 ids exist, so rounds keep hitting the same products: inserts turn into
                // renames, and a delete may find no row. One product can also change several times
                // before a single refresh.
                const std::int64_t id = 1 + rastgele(80);
                // One draw in five deletes, one in five removes the search name, and the other
                // three insert or rename, which keeps the table from running empty.
                switch (rastgele(5)) {
                    case 0:
                        db.calistir(QStringLiteral("DELETE FROM urun WHERE id = ?"), {id});
                        break;
                    case 1:
                        db.calistir(QStringLiteral("UPDATE urun SET ad_arama = NULL WHERE id = ?"),
                                    {id});
                        break;
                    default: {
                        QString ad;
                        for (int h = 0, k = 1 + int(rastgele(4)); h < k; ++h)
                            ad += heceler[int(rastgele(std::uint32_t(heceler.size())))];
                        urun(id, ad);
                    }
                }
            }
            // Refreshing inside the same transaction as the changes means that both are committed
            // together.
            urunDiziniTazele(db, QStringLiteral("main"));
        });
        ASSERT_TRUE(tutarli());
    }
    // Aynı aralığa art arda giren adlar aralığı tüketir: indeks baştan kurulur, sıra korunur.
    db.calistir(QStringLiteral("DELETE FROM urun"));
    urun(1, QStringLiteral("m"));
    urun(2, QStringLiteral("n"));
    urunDiziniTazele(db, QStringLiteral("main"));
    QString ad = QStringLiteral("m");
    // Each new name, "mz", "mzz" and so on, sorts after the previous one and before "n", so it
    // always lands in the same shrinking gap. If a key halved the gap each time, even a 64-bit
    // range would be used up before 80 insertions.
    for (int i = 0; i < 80; ++i) {
        ad += u'z';
        urun(10 + i, ad);
        // The refresh belongs inside the loop: run once at the end, it would see all the names
        // together and could spread their keys evenly, without ever running out of room.
        urunDiziniTazele(db, QStringLiteral("main"));
    }
    EXPECT_TRUE(tutarli());
    EXPECT_TRUE(urunDiziniGuncel(db, QStringLiteral("main")));
}

// Dilimli baştan kurulum: her adım kendi işleminde; kurulum bitene dek indeks kullanılmaz. Arada
// değişen ürünler sonda işlenir; araya giren bir tazeleme kurulumu bitirir, kalan adımlar bir şey
// yapmaz; yarıda bırakılan kurulumu bir sonraki tazeleme tamamlar.
TEST_F(SemaTesti, UrunDiziniDilimlerleBastanKurulur) {
    struct Durum {
        const char* ad;
        int araAdim;  // bu adımdan sonra `ara` çalışır (-1: hiç)
        // Runs on the same connection between two build steps, outside their transactions.
        std::function<void(Baglanti&)> ara;
        bool sonunaDek;          // false: kurulum `ara`dan sonra bırakılır
        bool izlemesiz = false;  // toplu yazım ilk beş üründen sonra izlemeyi bırakır
    };
    const auto sql = [](const char* ifade) {
        return [ifade](Baglanti& db) { db.calistir(QString::fromUtf8(ifade)); };
    };
    const Durum durumlar[] = {
        {"yalnız kurulum", -1, {}, true},
        {"arada ad değişir, ürün silinir, eklenir, adsızlaşır", 2,
         sql("UPDATE urun SET ad_arama = 'aaa önce' WHERE id = 17; DELETE FROM urun WHERE id = 3; "
             "INSERT INTO urun(id, ad, ad_arama) VALUES (99, 'Zz', 'zz'), (98, 'Ab', 'ab'); "
             "UPDATE urun SET ad_arama = NULL WHERE id = 5;"),
         true},
        {"araya tazeleme girer", 3,
         [](Baglanti& db) { urunDiziniTazele(db, QStringLiteral("main")); }, true},
        {"kurulum yarıda bırakılır", 2, sql("UPDATE urun SET ad_arama = 'yeni' WHERE id = 1"),
         false},
        {"izlemesiz toplu yazımdan sonra; arada ad değişir, ürün silinir, eklenir", 2,
         sql("UPDATE urun SET ad_arama = 'aaa önce' WHERE id = 17; DELETE FROM urun WHERE id = 3; "
             "INSERT INTO urun(id, ad, ad_arama) VALUES (99, 'Zz', 'zz');"),
         true, true},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Each case has its own directory, declared before vt so that the database is destroyed
        // before its folder is removed.
        QTemporaryDir k;
        auto vt = vtAc(k.filePath(QStringLiteral("d.db")));
        Baglanti& db = vt->db();
        db.islem([&] {
            // The formula yields only nine different names for twenty products; 1, 10 and 19, for
            // example, all get "ürün 7". That forces ties, which only the id can settle.
            for (int i = 1; i <= 20; ++i) {
                // Products 1 to 5 are noted by the triggers and the rest are not, so the pending
                // table is incomplete and the build has to read urun itself.
                if (d.izlemesiz && i == 6) urunDiziniIzlemesiniBirak(db, QStringLiteral("main"));
                // Eşit adlar kimlik sırasıyla dizilir.
                const QString ad = QStringLiteral("ürün %1").arg((i * 7) % 9);
                db.calistir(QStringLiteral("INSERT INTO urun(id, ad, ad_arama) VALUES (?, ?, ?)"),
                            {i, ad, aramaMetni(ad)});
            }
        });
        ASSERT_TRUE(urunDiziniBastanKurulacak(db, QStringLiteral("main")));
        // A slice of 3 is small against 20 products, so the build is still under way when steps 2
        // and 3 trigger the interruption.
        UrunDiziniKurulumu kurulum(QStringLiteral("main"), {.dilim = 3});
        int adim = 0;
        bool bitti = false;
        while (!bitti) {
            // adim() returns true once the build is finished. Each call gets its own transaction,
            // and the check below makes sure that none stays open between steps, which is where
            // other writes come in.
            bitti = db.islem([&] { return kurulum.adim(db); });
            ASSERT_FALSE(db.islemde());
            if (!bitti) {
                EXPECT_FALSE(urunDiziniGuncel(db, QStringLiteral("main")));
                // İşareti tanımayan eski uygulama bekleyene bakar: yarım indeksi kullanmaz.
                EXPECT_GT(sayi(db, QStringLiteral("SELECT count(*) FROM urun_trigram_bekleyen")),
                          0);
            }
            // The old value of adim is compared, so counting starts at 0: araAdim 2 runs after the
            // third step, and -1 never matches.
            if (adim++ == d.araAdim) {
                d.ara(db);
                if (!d.sonunaDek) break;
            }
            // A bound so that a build that never reports its end fails the test instead of hanging
            // it.
            ASSERT_LT(adim, 100);
        }
        if (!d.sonunaDek) {
            // An abandoned build must leave the index marked as unusable and still due for a
            // rebuild; one ordinary refresh then has to finish the work without the original
            // kurulum object.
            EXPECT_FALSE(urunDiziniGuncel(db, QStringLiteral("main")));
            EXPECT_TRUE(urunDiziniBastanKurulacak(db, QStringLiteral("main")));
            db.islem([&] { urunDiziniTazele(db, QStringLiteral("main")); });
        }
        EXPECT_TRUE(urunDiziniGuncel(db, QStringLiteral("main")));
        EXPECT_FALSE(urunDiziniBastanKurulacak(db, QStringLiteral("main")));
        EXPECT_TRUE(urunDiziniTutarli(db));
        // Kurulumun dolum boyunca kapattığı kendiliğinden birleştirme yine açık: sonraki tek tek
        // yazımlar parça biriktirmez.
        EXPECT_EQ(sayi(db, QStringLiteral("SELECT count(*) FROM urun_trigram_config WHERE k = "
                                          "'automerge' AND v = 0")),
                  0);
        // Dolumda açılan birikme sınırı da olağana döner: sonraki yazımlar parça yığmaz.
        EXPECT_EQ(sayi(db, QStringLiteral("SELECT count(*) FROM urun_trigram_config WHERE k = "
                                          "'crisismerge' AND v > 16")),
                  0);
        // Dilimler tek parçaya birleşmiştir (sorgu her terimi bir kez okur).
        if (d.araAdim < 0) {
            EXPECT_EQ(
                sayi(db, QStringLiteral("SELECT count(DISTINCT segid) FROM urun_trigram_idx")), 1);
        }
    }
}

// Kurulumun her adımı yazma kuyruğunda kısa bir iştir: hiçbir adım o ana dek indekslenen adların
// hepsini yeniden yazmaz. FTS5 bir düzeyde biriken parçaları yazımın içinde tek seferde
// birleştirseydi (256 dilimde bir), o adımın yazdığı sayfa sayısı ürün sayısıyla büyürdü.
TEST_F(SemaTesti, UrunDiziniKurulumununHicbirAdimiBuyumez) {
    // Measures the largest number of pages any single build step writes, by emptying the WAL after
    // each step and reading how many pages the next one put there.
    QTemporaryDir k;
    auto vt = vtAc(k.filePath(QStringLiteral("d.db")));
    Baglanti& db = vt->db();
    // With automatic checkpoints on, a commit could move pages out of the WAL at a moment the test
    // does not choose and blur the count per step.
    db.calistir(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    // Skips waiting for the disk, which only saves time here; the test counts pages and does not
    // depend on surviving a power loss.
    db.calistir(QStringLiteral("PRAGMA synchronous = OFF"));
    constexpr int kUrun = 6000;
    const QStringList heceler = {QStringLiteral("ka"), QStringLiteral("le"), QStringLiteral("mi"),
                                 QStringLiteral("no"), QStringLiteral("pu"), QStringLiteral("rö"),
                                 QStringLiteral("sa"), QStringLiteral("tü"), QStringLiteral("va"),
                                 QStringLiteral("zi"), QStringLiteral("çe"), QStringLiteral("şo")};
    db.islem([&] {
        // The fixed seed gives the same names, and so the same page counts, on each run. A name is
        // two words of three syllables followed by the product number, which makes all the names
        // different.
        std::uint32_t r = 12345;
        for (int i = 1; i <= kUrun; ++i) {
            QString ad;
            for (int h = 0; h < 6; ++h) {
                r = r * 1103515245u + 12345u;
                ad += heceler[int((r >> 16) % heceler.size())];
                if (h == 2) ad += u' ';
            }
            ad += QStringLiteral(" %1").arg(i);
            db.calistir(QStringLiteral("INSERT INTO urun(id, ad, ad_arama) VALUES (?, ?, ?)"),
                        {i, ad, aramaMetni(ad)});
        }
    });
    ASSERT_TRUE(urunDiziniBastanKurulacak(db, QStringLiteral("main")));
    // Her adımdan sonra WAL bütünüyle veritabanına aktarılır; sonraki yazım WAL'e baştan başlar:
    // WAL'deki sayfalar yalnız son adımın yazdıklarıdır.
    const auto walSayfasi = [&db] {
        const auto r = db.ilkSatir(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        // log is the number of pages in the WAL and checkpointed the number already copied. If
        // they differed, the WAL would not restart with the next write and the following count
        // would include old pages.
        EXPECT_EQ(r->tamsayi(u"log"), r->tamsayi(u"checkpointed"));
        return r->tamsayi(u"log").value_or(-1);
    };
    // Empties the WAL of the pages left by inserting the products, so they are not charged to the
    // first build step.
    walSayfasi();
    // 6000 products in slices of 20 make 300 slices, more than the 256 after which FTS5 would
    // merge everything in one write. Fewer products or larger slices would let the test pass
    // without ever reaching that point.
    UrunDiziniKurulumu kurulum(QStringLiteral("main"),
                               {.dilim = 20, .araBirlesme = 16, .birlesmeSayfasi = 2});
    std::int64_t enCok = 0;
    int adim = 0;
    for (bool bitti = false; !bitti; ++adim) {
        bitti = db.islem([&] { return kurulum.adim(db); });
        // Called after the transaction has ended, because a checkpoint cannot run inside the
        // connection's own write transaction.
        const std::int64_t n = walSayfasi();
        enCok = std::max(enCok, n);
        ASSERT_LT(adim, 5000);
    }
    EXPECT_TRUE(urunDiziniGuncel(db, QStringLiteral("main")));
    EXPECT_TRUE(urunDiziniTutarli(db));
    EXPECT_EQ(sayi(db, QStringLiteral("SELECT count(DISTINCT segid) FROM urun_trigram_idx")), 1);
    // Bir adım dilimini ya da birleştirme payını yazar (bu boyutta en çok otuz küsur sayfa);
    // parçaları tek seferde birleştiren adım bütün indeksi, dört yüz sayfayı yazıyordu.
    EXPECT_LE(enCok, 100) << adim << " adım";
}
