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

// Son sürümün sütunları, sırasıyla.
const std::map<QString, QStringList> kSutunlar = {
    {"meta", {"anahtar", "deger"}},
    {"giden",
     {"device_seq", "client_uuid", "tur", "zarf", "durum", "olusturma", "fis", "kullanici_id"}},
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

const QStringList kIndeksler = {
    "aidat_borc_bolum ON aidat_borc(bolum_id)",
    "aidat_ozet_bolum ON aidat_ozet(bolum_id)",
    "aidat_sakin_bolum ON aidat_sakin(bolum_id)",
    "cari_ad_arama ON cari(ad_arama)",
    "giden_durum ON giden(durum,device_seq)",
    "urun_ad_arama ON urun(ad_arama)",
    "urun_barkod ON urun(barkod)",
    "urun_birim_barkod_urun ON urun_birim_barkod(urun_id)",
};

class SemaTesti : public ::testing::Test {
  protected:
    QTemporaryDir klasor;
    QString yol = klasor.filePath(QStringLiteral("lorbek-1.db"));

    void eskiDosya(std::initializer_list<const char*> parcalar, const QString& veri = {}) {
        auto db = hamAc(yol);
        for (const char* p : parcalar) db->calistir(QString::fromUtf8(p));
        if (!veri.isEmpty()) db->calistir(veri);
    }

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
    static std::map<QString, QString> ozelSutunlar(Baglanti& db, const QString& sema = "main") {
        std::map<QString, QString> m;
        for (const auto& [tablo, _] : sutunlar(db, sema)) {
            QStringList tekil;
            for (const Satir& i :
                 db.sorgu(QStringLiteral("SELECT name FROM pragma_index_list(?, ?) "
                                         "WHERE origin = 'u'"),
                          {tablo, sema})) {
                const auto k = db.sorgu(QStringLiteral("SELECT name FROM pragma_index_info(?, ?)"),
                                        {*i.metin(u"name"), sema});
                if (k.size() == 1) tekil << *k[0].metin(u"name");
            }
            for (const Satir& s :
                 db.sorgu(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk "
                                         "FROM pragma_table_info(?, ?)"),
                          {tablo, sema})) {
                const QString ad = *s.metin(u"name");
                QString t = *s.metin(u"type");
                if (*s.tamsayi(u"notnull")) t += QStringLiteral(" NOT NULL");
                if (const auto v = s.metin(u"dflt_value")) t += QStringLiteral(" DEFAULT ") + *v;
                if (const auto pk = *s.tamsayi(u"pk")) t += QStringLiteral(" PK%1").arg(pk);
                if (tekil.contains(ad)) t += QStringLiteral(" UNIQUE");
                if (t != u"TEXT") m[tablo + u'.' + ad] = t;
            }
        }
        return m;
    }
    static QStringList indeksler(Baglanti& db, const QString& sema = "main") {
        QStringList s;
        for (const Satir& r : db.sorgu(QStringLiteral("SELECT name, tbl_name FROM ") + sema +
                                       QStringLiteral(".sqlite_master WHERE type = 'index' AND "
                                                      "sql IS NOT NULL ORDER BY name"))) {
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
    static QStringList telefonlar(Baglanti& db) {
        QStringList s;
        for (const Satir& r :
             db.sorgu(QStringLiteral("SELECT telefon, veri FROM cari ORDER BY id"))) {
            s << r.metin(u"telefon").value_or("NULL") + u'|' + r.metin(u"veri").value_or("NULL");
        }
        return s;
    }
};

const QString kCariler = QStringLiteral(
    "INSERT INTO cari(id, ad, telefon, veri) VALUES "
    "(1, 'Ali', '555', '{\"phone\":\"555\",\"x\":1}'), (2, 'Ayşe', '444', '{\"x\":2}'), "
    "(3, 'Can', '333', 'bozuk'), (4, 'Efe', '222', NULL);"
    "INSERT INTO meta VALUES ('snapshot_cursor', 'c9');");

}  // namespace

TEST_F(SemaTesti, YeniVeYukseltilenDosyalarAyniSemaya) {
    struct Durum {
        const char* ad;
        std::vector<const char*> parcalar;
    };
    const Durum durumlar[] = {
        {"yeni", {}},
        {"surum1", {kSurum1}},
        {"surum5", {kSurum1, kSurum5Eki}},
        {"surum6", {kSurum1, kSurum5Eki, kSurum6Eki}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        QFile::remove(yol);
        {
            auto db = hamAc(yol);
            for (const char* p : d.parcalar) db->calistir(QString::fromUtf8(p));
        }
        auto vt = vtAc(yol);
        EXPECT_EQ(sayi(vt->db(), QStringLiteral("PRAGMA user_version")), kSemaSurumu);
        EXPECT_EQ(sutunlar(vt->db()), kSutunlar);
        EXPECT_EQ(ozelSutunlar(vt->db()), kOzelSutunlar);
        EXPECT_EQ(indeksler(vt->db()), kIndeksler);
        EXPECT_EQ(vt->meta(QStringLiteral("next_device_seq")), "1");
    }
}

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
    EXPECT_EQ(ciftler, QStringList({"1:b1", "1:b2", "3:ortak", "5:ortak"}));
    // Kuyruk ve sayaçlar korunur; yeni sütunlar boş gelir.
    const auto satir = vt->db().ilkSatir(QStringLiteral("SELECT fis, kullanici_id FROM giden"));
    EXPECT_TRUE((*satir)[u"fis"].bosMu());
    EXPECT_TRUE((*satir)[u"kullanici_id"].bosMu());
    EXPECT_EQ(vt->meta(QStringLiteral("next_device_seq")), "2");
}

TEST_F(SemaTesti, Surum5ApartmanFirmasininTelefonlariSilinir) {
    const QStringList korunan = {R"(555|{"phone":"555","x":1})", R"(444|{"x":2})", "333|bozuk",
                                 "222|NULL"};
    const QStringList temizlenen = {R"(NULL|{"phone":null,"x":1})", R"(NULL|{"x":2,"phone":null})",
                                    "NULL|bozuk", "NULL|NULL"};
    struct Durum {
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
        EXPECT_EQ(vt->meta(QStringLiteral("snapshot_cursor")).has_value(), !d.temizlenir);
    }
}

TEST_F(SemaTesti, Surum6YalnizKullaniciSutunlariniAlir) {
    eskiDosya({kSurum1, kSurum5Eki, kSurum6Eki},
              kCariler + QStringLiteral(
                             R"(INSERT INTO meta VALUES ('company', '{"edition":"apartman"}');)"));
    auto vt = vtAc(yol);
    EXPECT_EQ(telefonlar(vt->db()).first(), R"(555|{"phone":"555","x":1})");
    EXPECT_EQ(vt->meta(QStringLiteral("snapshot_cursor")), "c9");
    EXPECT_EQ(sutunlar(vt->db()), kSutunlar);
}

TEST_F(SemaTesti, GuncelDosyayaDokunulmaz) {
    vtAc(yol)->db().calistir(kCariler);
    const QByteArray once = dosyaIcerigi(yol);
    vtAc(yol)->kapat();
    EXPECT_EQ(dosyaIcerigi(yol), once);
}

TEST_F(SemaTesti, BasarisizYukseltmeHepsiniGeriAlir) {
    // Sürüm 2'nin tablosu zaten var: yükseltme ortasında düşer.
    eskiDosya({kSurum1},
              QStringLiteral(
                  "CREATE TABLE urun_birim_barkod(x); "
                  "INSERT INTO urun(id, veri) VALUES (1, '{\"units\":[{\"barcode\":\"b\"}]}')"));
    EXPECT_THROW(vtAc(yol), SqliteHatasi);
    auto db = hamAc(yol);
    EXPECT_EQ(sayi(*db, QStringLiteral("PRAGMA user_version")), 1);
    const auto s = sutunlar(*db);
    EXPECT_EQ(s.at("hesap"), QStringList({"id", "ad", "veri"}));
    EXPECT_EQ(s.at("ek"), QStringList({"client_uuid", "yol", "yuklendi"}));
    EXPECT_EQ(s.count("aidat_bolum"), 0u);
}

TEST_F(SemaTesti, GoruntuSemasiIkinciKezDegismez) {
    auto vt = vtAc(yol);
    vt->db().calistir(QStringLiteral("ATTACH DATABASE ':memory:' AS g"));
    goruntuSemasiKur(vt->db(), QStringLiteral("g"));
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

    auto beklenen = kSutunlar;
    for (const char* t : {"meta", "giden", "sonuc", "ek"}) beklenen.erase(QLatin1String(t));
    beklenen["goruntu_meta"] = QStringList({"anahtar", "deger"});
    EXPECT_EQ(sutunlar(vt->db(), QStringLiteral("g")), beklenen);
    auto ozel = kOzelSutunlar;
    std::erase_if(ozel, [](const auto& o) {
        return QStringList({"meta", "giden", "sonuc", "ek"}).contains(o.first.section(u'.', 0, 0));
    });
    ozel["goruntu_meta.anahtar"] = "TEXT PK1";
    EXPECT_EQ(ozelSutunlar(vt->db(), QStringLiteral("g")), ozel);
    auto indeks = kIndeksler;
    indeks.removeAll(QStringLiteral("giden_durum ON giden(durum,device_seq)"));
    EXPECT_EQ(indeksler(vt->db(), QStringLiteral("g")), indeks);

    EXPECT_THROW(goruntuSemasiKur(vt->db(), QStringLiteral("temp")), ArgumanHatasi);
}
