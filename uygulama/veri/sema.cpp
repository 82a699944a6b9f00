/*
 * Brings a SQLite database to the current schema, keeps a trigram index of product names in step
 * with the products, and condenses queued event envelopes into summary columns. semaKur climbs the
 * numbered versions and then adds the extensions in one transaction; the other public functions
 * open none, so grouping their writes is up to the caller. Triggers on urun queue changed ids in
 * urun_trigram_bekleyen. urunDiziniTazele works that queue off in one go, while UrunDiziniKurulumu
 * rebuilds the index over many calls. The two coordinate through a marker table holding a token,
 * so either can tell that the other has stepped in.
 */
#include "veri/sema.h"

#include <QUuid>
#include <algorithm>

#include "hesap/dec.h"
#include "json.h"
#include "json_alanlari.h"
#include "veri/baglanti.h"

namespace lorbek {

namespace {

// Tabloların son sütunlarıyla tanımları (görüntü şeması bunları kullanır).
constexpr const char* kCari =
    "cari(id INTEGER PRIMARY KEY, ad TEXT, ad_arama TEXT, vkn TEXT, telefon TEXT, bakiye TEXT, "
    "bakiye_saati TEXT, veri TEXT)";
constexpr const char* kUrun =
    "urun(id INTEGER PRIMARY KEY, ad TEXT, ad_arama TEXT, barkod TEXT, birim TEXT, kdv TEXT, "
    "stok TEXT, veri TEXT)";
constexpr const char* kFiyatListesi = "fiyat_listesi(id INTEGER PRIMARY KEY, ad TEXT, veri TEXT)";
// The accounts table as version 1 created it. The version 2 step adds the two balance columns with
// ALTER TABLE, which would fail on a duplicate column if kHesap were used there instead.
constexpr const char* kHesapIlk = "hesap(id INTEGER PRIMARY KEY, ad TEXT, veri TEXT)";
constexpr const char* kHesap =
    "hesap(id INTEGER PRIMARY KEY, ad TEXT, veri TEXT, bakiye TEXT, bakiye_saati TEXT)";
constexpr const char* kKategori = "kategori(id INTEGER PRIMARY KEY, ad TEXT, veri TEXT)";
// The key is the pair, so two products may share a barcode while the same barcode is held once per
// product.
constexpr const char* kUrunBirimBarkod =
    "urun_birim_barkod(barkod TEXT NOT NULL, urun_id INTEGER NOT NULL, "
    "PRIMARY KEY (barkod, urun_id))";

// Sürüm 6'nın dokuz ifadesi; şema öneki ilk "EXISTS "ten sonra eklenir.
constexpr const char* kSurum6[] = {
    "CREATE TABLE IF NOT EXISTS aidat_bolum(id INTEGER PRIMARY KEY, etiket TEXT, blok TEXT, "
    "tur TEXT, sira INTEGER)",
    "CREATE TABLE IF NOT EXISTS aidat_sakin(bolum_id INTEGER, cari_id INTEGER, rol TEXT, "
    "baslangic TEXT, bitis TEXT)",
    "CREATE INDEX IF NOT EXISTS aidat_sakin_bolum ON aidat_sakin(bolum_id)",
    "CREATE TABLE IF NOT EXISTS aidat_ozet(bolum_id INTEGER, cari_id INTEGER, acik TEXT, "
    "geciken TEXT, en_eski_vade TEXT, son_odeme TEXT)",
    "CREATE INDEX IF NOT EXISTS aidat_ozet_bolum ON aidat_ozet(bolum_id)",
    "CREATE TABLE IF NOT EXISTS aidat_borc(id INTEGER PRIMARY KEY, bolum_id INTEGER, "
    "cari_id INTEGER, aciklama TEXT, vade TEXT, acik TEXT, duzenleme TEXT)",
    "CREATE INDEX IF NOT EXISTS aidat_borc_bolum ON aidat_borc(bolum_id)",
    "CREATE TABLE IF NOT EXISTS gelir_kategori(id INTEGER PRIMARY KEY, ad TEXT, ust_id INTEGER)",
    "CREATE TABLE IF NOT EXISTS butce_limit(kategori_id INTEGER PRIMARY KEY, ad TEXT, "
    "limit_tl TEXT, harcanan TEXT)",
};

QString tablo(const char* tanim) {
    return QStringLiteral("CREATE TABLE ") + QLatin1String(tanim);
}

void calistir(Baglanti& db, std::initializer_list<QString> ifadeler) {
    for (const QString& ifade : ifadeler) db.calistir(ifade);
}

std::int64_t kullaniciSurumu(Baglanti& db) {
    return db.ilkSatir(QStringLiteral("PRAGMA user_version"))->operator[](0).tamsayi().value_or(0);
}

// Fills the barcode table from the stored product JSON. One product can list the same barcode
// under two units, and OR IGNORE keeps the second from breaking the primary key and undoing the
// whole upgrade.
void birimBarkodlariniDoldur(Baglanti& db) {
    const auto satirlar =
        db.sorgu(QStringLiteral("SELECT id, veri FROM urun WHERE veri IS NOT NULL"));
    for (const Satir& s : satirlar) {
        const auto id = s.tamsayi(u"id");
        for (const QString& barkod : birimBarkodlari(s.metin(u"veri").value_or(QString()))) {
            db.calistir(
                QStringLiteral(
                    "INSERT OR IGNORE INTO urun_birim_barkod(barkod, urun_id) VALUES (?, ?)"),
                {barkod, id});
        }
    }
}

// Acts only when the stored company JSON has edition "apartman"; a missing row, unreadable JSON or
// any other edition leaves the data alone. The phone number is held twice, in its own column and
// inside veri, so both copies are cleared.
void v6ApartmanTemizligi(Baglanti& db) {
    const auto satir =
        db.ilkSatir(QStringLiteral("SELECT deger FROM meta WHERE anahtar = 'company'"));
    if (!satir) return;
    // NULL değer "null" metni gibi çözülür: nesne değildir.
    const std::string metin = utf8((*satir)[0].metin().value_or(QStringLiteral("null")));
    const Json firma = jsonOku<Json>(metin);
    if (firma.is_discarded() || !firma.is_object()) return;
    const auto surum = firma.find("edition");
    if (surum == firma.end() || *surum != "apartman") return;
    // json_set raises an error on malformed JSON, which would abort the upgrade; the json_valid
    // condition passes such rows over.
    calistir(db, {QStringLiteral("DELETE FROM meta WHERE anahtar = 'snapshot_cursor'"),
                  QStringLiteral("UPDATE cari SET telefon = NULL"),
                  QStringLiteral("UPDATE cari SET veri = json_set(veri, '$.phone', NULL) "
                                 "WHERE veri IS NOT NULL AND json_valid(veri)")});
}

// --- genişletmeler: giden özeti ve ürün adı indeksi ---------------------------------------

// Şema adı SQL'e metin olarak girer: yalnız bilinen iki ad.
void semaAdiDenetle(const QString& sema) {
    if (sema != u"g" && sema != u"main") {
        throw ArgumanHatasi(QStringLiteral("sema"), sema,
                            QStringLiteral("Şema g ya da main olmalı."));
    }
}

bool varMi(Baglanti& db, const QString& sql, const Degerler& p = {}) {
    return db.ilkSatir(sql, p).has_value();
}

// A schema name cannot be bound as a parameter, so it is joined into the text, while the object
// name is bound. Each attached schema has its own sqlite_master, so the same table in another
// schema is not found here.
bool semadaVar(Baglanti& db, const QString& sema, const QString& ad) {
    return varMi(
        db,
        QStringLiteral("SELECT 1 FROM ") + sema + QStringLiteral(".sqlite_master WHERE name = ?"),
        {ad});
}

bool sutunVar(Baglanti& db, const QString& tablo, const QString& sutun) {
    return varMi(db, QStringLiteral("SELECT 1 FROM pragma_table_info(?, 'main') WHERE name = ?"),
                 {tablo, sutun});
}

// Tetikleyiciler ürünün kimliğini bekleyenlere yazar. Çakışma yan tümcesi (OR IGNORE) yerine
// NOT EXISTS: tetikleyiciyi çalıştıran ifadenin kendi çakışma kuralı (anlık görüntünün upsert'ü)
// tetikleyicinin içindekini geçersiz kılar.
QStringList urunDiziniTetikleyicileri() {
    // arg replaces both occurrences of %1, so the id inserted and the id looked up are the same
    // one. An id that is already waiting adds no second row.
    const auto beklesin = [](const char* kimlik) {
        return QStringLiteral(
                   "INSERT INTO urun_trigram_bekleyen(id) SELECT %1 WHERE NOT EXISTS "
                   "(SELECT 1 FROM urun_trigram_bekleyen WHERE id = %1); ")
            .arg(QLatin1String(kimlik));
    };
    // The update trigger watches only id and ad_arama, so a stock or price update does not touch
    // the queue. It queues both ids: changing 5 to 9 queues 5, whose old entry must go, and 9,
    // which needs a new one. If the id stays the same, the second insert adds nothing.
    return {
        QStringLiteral("urun_trigram_ekle AFTER INSERT ON urun BEGIN ") + beklesin("new.id") +
            QStringLiteral("END"),
        QStringLiteral("urun_trigram_degistir AFTER UPDATE OF id, ad_arama ON urun BEGIN ") +
            beklesin("old.id") + beklesin("new.id") + QStringLiteral("END"),
        QStringLiteral("urun_trigram_sil AFTER DELETE ON urun BEGIN ") + beklesin("old.id") +
            QStringLiteral("END"),
    };
}

// These names must match the ones in the trigger texts above. They are used for dropping, and DROP
// TRIGGER IF EXISTS would pass over a misspelt name in silence.
constexpr const char* kDiziniTetikleyicileri[] = {"urun_trigram_ekle", "urun_trigram_degistir",
                                                  "urun_trigram_sil"};

// İndeksin üç tablosu var mı (tetikleyiciler olmasa da).
bool urunDiziniTablolariVar(Baglanti& db, const QString& sema) {
    // The exact names matter: FTS5 creates helper tables beginning with urun_trigram_, and a
    // prefix search would count those too.
    const auto satir = db.ilkSatir(
        QStringLiteral("SELECT count(*) AS n FROM ") + sema +
        QStringLiteral(".sqlite_master WHERE type = 'table' AND name IN ('urun_trigram', "
                       "'urun_sira', 'urun_trigram_bekleyen')"));
    return satir->tamsayi(u"n") == 3;
}

// İndeks, sıra tablosu, bekleyenler tablosu ve üç tetikleyici tam mı. Eksik bir parça (eski bir
// uygulamanın `urun`'u silip yeniden kurması tetikleyicileri de götürür) indeksin güvenilmez
// olduğunu söyler.
bool urunDiziniTam(Baglanti& db, const QString& sema) {
    const auto satir = db.ilkSatir(
        QStringLiteral("SELECT count(*) AS n FROM ") + sema +
        QStringLiteral(".sqlite_master WHERE name IN ('urun_trigram', 'urun_sira', "
                       "'urun_trigram_bekleyen', 'urun_trigram_ekle', 'urun_trigram_degistir', "
                       "'urun_trigram_sil')"));
    return satir->tamsayi(u"n") == 6;
}

// Üçlü indeksinin her yazımın ardından kendi parçalarını birleştirme eşiği (0: birleştirmez).
constexpr int kOlaganBirlesme = 4;

// FTS5 takes its settings through an INSERT whose first column bears the table's own name. The
// setting is stored with the index and outlives the connection, so a build that changes it has to
// put it back.
void otomatikBirlesme(Baglanti& db, const QString& on, int esik) {
    db.calistir(QStringLiteral("INSERT INTO ") + on +
                    QStringLiteral("urun_trigram(urun_trigram, rank) VALUES ('automerge', ?)"),
                {esik});
}

// Bir düzeyde bu kadar parça birikince FTS5 onları yazımın içinde birleştirir (FTS5'in varsayılanı
// 16; üst sınırı 1999).
constexpr int kOlaganYigilma = 16;
constexpr int kEnCokYigilma = 1999;

// Also stored with the index, so the raised limit stays in force until it is set again or the
// table is recreated.
void yigilmaSiniri(Baglanti& db, const QString& on, int sinir) {
    db.calistir(QStringLiteral("INSERT INTO ") + on +
                    QStringLiteral("urun_trigram(urun_trigram, rank) VALUES ('crisismerge', ?)"),
                {sinir});
}

// Dropping the table discards its rows and its stored settings, so merging is back at the FTS5
// defaults afterwards. detail = none and columnsize = 0 leave out token positions and sizes, which
// makes the index smaller, but multi-token phrase queries cannot be answered from it.
void ucluTablosunuKur(Baglanti& db, const QString& on) {
    db.calistir(QStringLiteral("DROP TABLE IF EXISTS ") + on + QStringLiteral("urun_trigram"));
    db.calistir(QStringLiteral("CREATE VIRTUAL TABLE ") + on +
                QStringLiteral("urun_trigram USING fts5(ad, tokenize = 'trigram', detail = none, "
                               "columnsize = 0)"));
}

// Ürün adı indeksini şemada kurar; eksik ya da güvenilmezse baştan kurar. Şemada `urun` olmalı.
void urunDiziniKur(Baglanti& db, const QString& sema) {
    // A complete index is kept and only refreshed. Otherwise the index and order tables are
    // dropped, since changes may have been missed while a trigger was absent. The queue table may
    // survive, because every product is added to it anyway.
    if (!urunDiziniTam(db, sema)) {
        const QString on = sema + u'.';
        ucluTablosunuKur(db, on);
        db.calistir(QStringLiteral("DROP TABLE IF EXISTS ") + on + QStringLiteral("urun_sira"));
        db.calistir(QStringLiteral("CREATE TABLE ") + on +
                    QStringLiteral("urun_sira(id INTEGER PRIMARY KEY, sira INTEGER NOT NULL "
                                   "UNIQUE)"));
        db.calistir(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + on +
                    QStringLiteral("urun_trigram_bekleyen(id INTEGER PRIMARY KEY)"));
        for (const QString& t : urunDiziniTetikleyicileri()) {
            db.calistir(QStringLiteral("CREATE TRIGGER IF NOT EXISTS ") + on + t);
        }
        // Bütün ürünler bekler: indeks aşağıda baştan dolar.
        db.calistir(QStringLiteral("INSERT OR IGNORE INTO ") + on +
                    QStringLiteral("urun_trigram_bekleyen(id) SELECT id FROM ") + on +
                    QStringLiteral("urun"));
    }
    // After the branch above every product is waiting, so this call takes the full rebuild path.
    // With a complete index it handles just what the triggers have queued.
    urunDiziniTazele(db, sema);
}

// Sıra anahtarları: (ad_arama, id) sırasını koruyan, aralıklı tamsayılar. Baştan kurulunca
// [0, 2^62) ürünlere eşit aralıkla bölünür; araya giren ürün komşularının ortasını, başa ya da
// sona eklenen komşusundan bir adım ötesini alır (alan -2^62 ile 2^62 arası).
constexpr std::int64_t kSiraAlani = std::int64_t(1) << 62;
// The step for adding at either end. After a rebuild with 1,023 names the spacing is 2^62 / 1,024
// = 2^52 and the last key is 2^62 - 2^52, which leaves room for 2^20 additions at the end before
// another rebuild is needed.
constexpr std::int64_t kSiraAdimi = std::int64_t(1) << 32;

// Bütün indeksi (üçlüler ve sıralar) ürün tablosundan baştan kurar.
void urunDiziniBastanKur(Baglanti& db, const QString& sema) {
    // Both the order table and the trigram table are emptied first, so whatever a failed
    // incremental pass left behind does not matter. The queue is not cleared here; that is left to
    // the caller.
    const QString on = sema + u'.';
    db.calistir(QStringLiteral("DELETE FROM ") + on + QStringLiteral("urun_sira"));
    ucluTablosunuKur(db, on);
    const auto n = db.ilkSatir(QStringLiteral("SELECT count(*) AS n FROM ") + on +
                               QStringLiteral("urun WHERE ad_arama IS NOT NULL"))
                       ->tamsayi(u"n")
                       .value_or(0);
    // Dividing by n + 1 leaves a gap after the last key as well. Three names get a step of 2^60
    // and the keys 1, 2 and 3 times 2^60, all below 2^62. Products without a name get no key and
    // no index row.
    db.calistir(QStringLiteral("INSERT INTO ") + on +
                    QStringLiteral("urun_sira(id, sira) SELECT id, row_number() OVER (ORDER BY "
                                   "ad_arama, id) * ? FROM ") +
                    on + QStringLiteral("urun WHERE ad_arama IS NOT NULL"),
                {std::max<std::int64_t>(1, kSiraAlani / (n + 1))});
    // The order key becomes the rowid of the index, so matches read by rowid come out in name
    // order. CROSS JOIN stops SQLite from swapping the tables, so urun_sira is walked in key order
    // and looks up each product.
    db.calistir(QStringLiteral("INSERT INTO ") + on +
                QStringLiteral("urun_trigram(rowid, ad) SELECT s.sira, u.ad_arama FROM ") + on +
                QStringLiteral("urun_sira s CROSS JOIN ") + on +
                QStringLiteral("urun u ON u.id = s.id ORDER BY s.sira"));
    // Toplu yazım indeksi birçok parçaya böler; tek parçada sorgu her terimi bir kez okur.
    db.calistir(QStringLiteral("INSERT INTO ") + on +
                QStringLiteral("urun_trigram(urun_trigram) VALUES ('optimize')"));
}

// Bekleyen ürünleri indekse tek tek işler; araya girecek yer kalmadıysa false (çağıran baştan
// kurar).
bool urunDiziniArtimli(Baglanti& db, const QString& sema) {
    const QString on = sema + u'.';
    const QString bekleyenler =
        QStringLiteral("(SELECT id FROM ") + on + QStringLiteral("urun_trigram_bekleyen)");
    // The index rows are found through urun_sira, so they must go before the order rows; the other
    // way round their keys would be lost and the old names would stay searchable. Deleted products
    // are handled here too: their ids are waiting, but nothing in urun brings them back below.
    db.calistir(QStringLiteral("DELETE FROM ") + on +
                QStringLiteral("urun_trigram WHERE rowid IN (SELECT sira FROM ") + on +
                QStringLiteral("urun_sira WHERE id IN ") + bekleyenler + u')');
    db.calistir(QStringLiteral("DELETE FROM ") + on + QStringLiteral("urun_sira WHERE id IN ") +
                bekleyenler);
    // Küçükten büyüğe: bir ürünün komşusu ya indekstedir ya da sonra gelecek bekleyendir.
    const auto yeniler = db.sorgu(
        QStringLiteral("SELECT id, ad_arama FROM ") + on + QStringLiteral("urun WHERE id IN ") +
        bekleyenler + QStringLiteral(" AND ad_arama IS NOT NULL ORDER BY ad_arama, id"));
    // Only deletions, or products whose name became NULL, were waiting; removing the old rows was
    // all there was to do.
    if (yeniler.empty()) return true;
    // Walks products by name and takes the first that already has a key. The id breaks ties, so
    // two products named "elma" with ids 7 and 9 still have a fixed order.
    const QString komsu = QStringLiteral("SELECT s.sira FROM ") + on +
                          QStringLiteral("urun u CROSS JOIN ") + on +
                          QStringLiteral("urun_sira s ON s.id = u.id WHERE (u.ad_arama, u.id) ");
    Ifade onceki = db.hazirla(komsu + QStringLiteral("< (?, ?) ORDER BY u.ad_arama DESC, u.id "
                                                     "DESC LIMIT 1"));
    Ifade sonraki =
        db.hazirla(komsu + QStringLiteral("> (?, ?) ORDER BY u.ad_arama, u.id LIMIT 1"));
    Ifade siraYaz = db.hazirla(QStringLiteral("INSERT INTO ") + on +
                               QStringLiteral("urun_sira(id, sira) VALUES (?, ?)"));
    Ifade ucluYaz = db.hazirla(QStringLiteral("INSERT INTO ") + on +
                               QStringLiteral("urun_trigram(rowid, ad) VALUES (?, ?)"));
    // The statement is reset before binding, because the previous use may have stopped on a row.
    // No row means there is no neighbour on that side.
    const auto sor = [](Ifade& ifade, const Satir& urun) -> std::optional<std::int64_t> {
        ifade.sifirla();
        ifade.baglaHepsi({urun[u"ad_arama"], urun[u"id"]});
        if (!ifade.adim()) return std::nullopt;
        return ifade.sutun(0).tamsayi();
    };
    const auto yaz = [](Ifade& ifade, const Degerler& d) {
        ifade.sifirla();
        ifade.baglaHepsi(d);
        while (ifade.adim()) {
        }
    };
    // Keys written in one round are visible to the neighbour queries of the next, so several new
    // names falling into the same gap keep dividing what is left of it. Returning false midway
    // leaves partial rows, which the caller's full rebuild removes.
    for (const Satir& urun : yeniler) {
        const auto alt = sor(onceki, urun);
        const auto ust = sor(sonraki, urun);
        // Stays 0 when there is no neighbour on either side, that is, for the first name in an
        // empty index.
        std::int64_t sira = 0;
        if (alt && ust) {
            // Two keys that differ by less than 2 have no whole number between them: 10 and 12
            // give 11, while 10 and 11 end the incremental pass.
            if (*ust - *alt < 2) return false;
            sira = *alt + (*ust - *alt) / 2;
        } else if (alt) {
            // Checked before adding, so the new key cannot pass 2^62; the branch below does the
            // same for -2^62.
            if (*alt > kSiraAlani - kSiraAdimi) return false;
            sira = *alt + kSiraAdimi;
        } else if (ust) {
            if (*ust < kSiraAdimi - kSiraAlani) return false;
            sira = *ust - kSiraAdimi;
        }
        yaz(siraYaz, {urun[u"id"], sira});
        yaz(ucluYaz, {sira, urun[u"ad_arama"]});
    }
    return true;
}

// Zarftaki tutarın tam değeri; yok, null ya da okunamıyorsa boş.
std::optional<Dec> ozetTutari(const SiraliJson& nesne, const char* anahtar) {
    const auto m = metinBicimi(nesne, anahtar);
    if (!m) return std::nullopt;
    try {
        return Dec::of(*m);
    } catch (const BicimHatasi&) {
        return std::nullopt;
    }
}

// Kimlik alanı: yok ya da null boş; sayıysa kesilmiş değeri. Sayı olmayan (ya da 64 bite
// sığmayan) değer okunurken tür hatasıdır: özet çıkarılmaz.
struct KimlikOkumasi {
    // A missing or null field is valid and has no value. gecerli turns false only for a value that
    // is present but cannot be read, and the caller then gives up the summary.
    bool gecerli = true;
    std::optional<std::int64_t> deger;
};
KimlikOkumasi ozetKimligi(const SiraliJson& nesne, const char* anahtar) {
    const SiraliJson* d = alanDegeri(nesne, anahtar);
    if (!d || d->is_null()) return {};
    const auto n = kesikTamsayiOku(*d);
    return {n.has_value(), n};
}

// The letters are stored in giden.odemeler, so they must stay the inverse of gidenOdemeYontemi. A
// missing method and an unknown one both become '-', and the original name cannot be recovered
// from it.
QChar odemeHarfi(const std::optional<QString>& yontem) {
    if (yontem == u"cash") return u'c';
    if (yontem == u"card") return u'k';
    if (yontem == u"transfer") return u't';
    return u'-';
}

// The ninth value is the ozet flag: 1 means summarised, 0 means tried without success, and NULL in
// the table means not tried yet. Writing 0 keeps an unreadable envelope from being picked up again
// at each opening. The order must follow the column list and the UPDATE in ozetleriDoldur.
Degerler ozetDegerleri(const std::optional<GidenOzeti>& o) {
    if (!o) return {{}, {}, {}, {}, {}, {}, {}, {}, 0};
    return {o->isGunu, o->olayAni,  o->tutar, o->hesapId, o->giris,
            o->kasaId, o->odemeler, o->hedef, 1};
}

// Özeti henüz çıkarılmamış giden satırlarını çözer.
void ozetleriDoldur(Baglanti& db) {
    const auto satirlar =
        db.sorgu(QStringLiteral("SELECT device_seq, tur, zarf FROM giden WHERE ozet IS NULL"));
    if (satirlar.empty()) return;
    Ifade yaz = db.hazirla(
        QStringLiteral("UPDATE giden SET is_gunu = ?, olay_ani = ?, tutar = ?, hesap_id = ?, "
                       "giris = ?, kasa_id = ?, odemeler = ?, hedef = ?, ozet = ? "
                       "WHERE device_seq = ?"));
    for (const Satir& s : satirlar) {
        const SiraliJson zarf = jsonOku<SiraliJson>(s.metin(u"zarf").value_or(QString()));
        // Envelope text that is not valid JSON takes the same route as an envelope without a
        // usable summary: eight empty values and flag 0.
        Degerler d = ozetDegerleri(zarf.is_discarded()
                                       ? std::nullopt
                                       : gidenOzeti(s.metin(u"tur").value_or(QString()), zarf));
        // The tenth value, for the WHERE clause; it has to come after the nine summary values.
        d.push_back(s[u"device_seq"]);
        yaz.sifirla();
        yaz.baglaHepsi(d);
        while (yaz.adim()) {
        }
    }
}

// Sürüm 7'nin üstüne eklenenler. Her parça varlığından tanınır; eksik olanı kurar.
bool genisletmeGerekli(Baglanti& db) {
    // These checks only read, so an up-to-date database opens without a write transaction. Each
    // condition answers to a step in genislet; a step added there needs its check here, or
    // databases already at the current version would not get it.
    if (!tasinanTablolar(db).isEmpty()) return true;
    if (!sutunVar(db, QStringLiteral("giden"), QStringLiteral("ozet"))) return true;
    if (varMi(db, QStringLiteral("SELECT 1 FROM giden WHERE ozet IS NULL LIMIT 1"))) return true;
    if (!semadaVar(db, QStringLiteral("main"), QStringLiteral("giden_tur_durum"))) return true;
    if (semadaVar(db, QStringLiteral("main"), QStringLiteral("urun"))) {
        return !urunDiziniTam(db, QStringLiteral("main")) ||
               !urunDiziniGuncel(db, QStringLiteral("main"));
    }
    // Paylaşımlı biçim: ana şemada ürün yok; eski bir dönüşümden kalan indeks silinir.
    return semadaVar(db, QStringLiteral("main"), QStringLiteral("urun_trigram")) ||
           semadaVar(db, QStringLiteral("main"), QStringLiteral("urun_sira")) ||
           semadaVar(db, QStringLiteral("main"), QStringLiteral("urun_trigram_bekleyen"));
}

void genislet(Baglanti& db) {
    // Paylaşımlı biçime geçişte silinmesi yarıda kalmış eski görüntü tabloları.
    tasinanlariSil(db);
    // One column stands for all nine and for the two indexes below. That holds because genislet
    // runs inside the caller's transaction: a failure halfway takes back the columns already
    // added.
    if (!sutunVar(db, QStringLiteral("giden"), QStringLiteral("ozet"))) {
        for (const char* sutun :
             {"is_gunu TEXT", "olay_ani TEXT", "tutar TEXT", "hesap_id INTEGER", "giris INTEGER",
              "kasa_id INTEGER", "odemeler TEXT", "hedef TEXT", "ozet INTEGER"}) {
            db.calistir(QStringLiteral("ALTER TABLE giden ADD COLUMN ") + QLatin1String(sutun));
        }
        // Kasa ve özet sorgularının okuduğu her şey: tablo yerine bu dar indeks taranır, cihaz
        // sırasıyla (sıralama gerekmez).
        db.calistir(QStringLiteral(
            "CREATE INDEX giden_hareket ON giden(device_seq, tur, durum, client_uuid, "
            "kullanici_id, ozet, is_gunu, olay_ani, tutar, hesap_id, giris, kasa_id, odemeler, "
            "hedef)"));
        // A partial index that holds only rows still to be summarised. New events are inserted
        // with 0 or 1 in ozet, so it empties once the old rows are done, and looking for leftovers
        // does not mean scanning the whole queue.
        db.calistir(
            QStringLiteral("CREATE INDEX giden_ozetsiz ON giden(device_seq) WHERE ozet IS NULL"));
    }
    // Türe ve duruma göre dar aralık: bekleyen hızlı carilerin sayısı ve sırası (asistanın
    // katalog sürümü her komutta okunur) bütün bekleyen olayların satırlarını okumadan bulunur.
    db.calistir(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS giden_tur_durum ON giden(tur, durum, device_seq)"));
    // Must follow the new columns. Rows that existed before them have NULL in ozet, and that is
    // how they are found.
    ozetleriDoldur(db);
    if (semadaVar(db, QStringLiteral("main"), QStringLiteral("urun"))) {
        urunDiziniKur(db, QStringLiteral("main"));
    } else {
        for (const char* t : {"urun_trigram", "urun_sira", "urun_trigram_bekleyen"}) {
            db.calistir(QStringLiteral("DROP TABLE IF EXISTS main.") + QLatin1String(t));
        }
    }
}

}  // namespace

// The prefix is escaped before % is appended, so a LIKE wildcard inside it, such as an underscore,
// matches only itself and no unrelated table is listed for deletion.
QStringList tasinanTablolar(Baglanti& db) {
    QStringList l;
    for (const Satir& s :
         db.sorgu(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' AND "
                                 "name LIKE ? ESCAPE '\\' ORDER BY name"),
                  {likeKacis(QString::fromLatin1(kTasinanOneki)) + u'%'})) {
        l << s.metin(u"name").value_or(QString());
    }
    return l;
}

void tasinanlariSil(Baglanti& db) {
    // The list is read in full before the first DROP, so no query on sqlite_master is open while
    // tables disappear.
    for (const QString& t : tasinanTablolar(db)) {
        // Ad yalnız ön ek ve görüntü tablolarından birinin adıdır; yine de tırnaklanır.
        QString ad = t;
        ad.replace(u'"', QStringLiteral("\"\""));
        db.calistir(QStringLiteral("DROP TABLE IF EXISTS main.\"") + ad + u'"');
    }
}

// Text that is not valid JSON gives an empty list instead of an error, so one bad product does not
// stop the filling of the barcode table.
QStringList birimBarkodlari(const QString& veri) {
    const SiraliJson j = jsonOku<SiraliJson>(utf8(veri));
    return j.is_discarded() ? QStringList() : birimBarkodlari(j);
}

// Keeps the order of the units and does not remove repeats; uniqueness is left to the table that
// receives the barcodes.
QStringList birimBarkodlari(const SiraliJson& j) {
    QStringList barkodlar;
    if (!j.is_object()) return barkodlar;
    const SiraliJson* birimler = listeDegeri(j, "units");
    if (!birimler) return barkodlar;
    for (const SiraliJson& birim : *birimler) {
        const auto barkod = metinDegeri(birim, "barcode");
        if (barkod && !barkod->isEmpty()) barkodlar << *barkod;
    }
    return barkodlar;
}

// Each step runs when the stored version is below its number, so a database at 4 goes through
// steps 5, 6 and 7 and a new one through all seven. The steps, the new version number and the
// extensions share one transaction, so a failure leaves the database at its old version.
void semaKur(Baglanti& db) {
    const std::int64_t v = kullaniciSurumu(db);
    if (v > kSemaSurumu) {
        // A higher number means a schema this code does not know, so it stops before changing
        // anything.
        throw DurumHatasi(
            QStringLiteral("Yerel veritabanı daha yeni bir uygulama sürümüne ait (şema %1).")
                .arg(v));
    }
    if (v == kSemaSurumu) {
        if (genisletmeGerekli(db)) db.islem([&] { genislet(db); });
        return;
    }
    db.islem([&] {
        // The tables are created in their version 1 form on purpose: the later steps also run for
        // a new database and add the remaining columns themselves. Putting a later column in here
        // would make its ALTER TABLE fail.
        if (v < 1) {
            calistir(
                db, {QStringLiteral("CREATE TABLE meta(anahtar TEXT PRIMARY KEY, deger TEXT)"),
                     tablo(kCari), QStringLiteral("CREATE INDEX cari_ad_arama ON cari(ad_arama)"),
                     tablo(kUrun), QStringLiteral("CREATE INDEX urun_barkod ON urun(barkod)"),
                     QStringLiteral("CREATE INDEX urun_ad_arama ON urun(ad_arama)"),
                     tablo(kFiyatListesi), tablo(kHesapIlk), tablo(kKategori),
                     QStringLiteral(
                         "CREATE TABLE giden(device_seq INTEGER PRIMARY KEY, "
                         "client_uuid TEXT UNIQUE NOT NULL, tur TEXT NOT NULL, zarf TEXT NOT NULL, "
                         "durum TEXT NOT NULL DEFAULT 'bekliyor', olusturma TEXT NOT NULL)"),
                     QStringLiteral("CREATE INDEX giden_durum ON giden(durum, device_seq)"),
                     QStringLiteral(
                         "CREATE TABLE sonuc(client_uuid TEXT PRIMARY KEY, durum TEXT, "
                         "final_number TEXT, result_type TEXT, result_id INTEGER, uyarilar TEXT, "
                         "kod TEXT, mesaj TEXT, islenme TEXT)"),
                     QStringLiteral("CREATE TABLE ek(client_uuid TEXT PRIMARY KEY, yol TEXT, "
                                    "yuklendi TEXT)"),
                     QStringLiteral("INSERT INTO meta(anahtar, deger) VALUES "
                                    "('next_device_seq', '1'), ('next_offline_seq', '1')")});
        }
        if (v < 2) {
            calistir(db, {tablo(kUrunBirimBarkod),
                          QStringLiteral("CREATE INDEX urun_birim_barkod_urun ON "
                                         "urun_birim_barkod(urun_id)"),
                          QStringLiteral("ALTER TABLE hesap ADD COLUMN bakiye TEXT"),
                          QStringLiteral("ALTER TABLE hesap ADD COLUMN bakiye_saati TEXT")});
        }
        // SQLite has no IF NOT EXISTS for adding a column, so the version check is what keeps
        // these statements from running twice.
        if (v < 3) db.calistir(QStringLiteral("ALTER TABLE ek ADD COLUMN ret TEXT"));
        if (v < 4) db.calistir(QStringLiteral("ALTER TABLE giden ADD COLUMN fis TEXT"));
        if (v < 5) db.calistir(QStringLiteral("ALTER TABLE ek ADD COLUMN ret_zamani TEXT"));
        if (v < 6) {
            for (const char* ifade : kSurum6) db.calistir(QLatin1String(ifade));
            // A new database has no company record or customers yet, so the cleanup is left out
            // for it.
            if (v > 0) v6ApartmanTemizligi(db);
        }
        if (v < 7) {
            calistir(db, {QStringLiteral("ALTER TABLE giden ADD COLUMN kullanici_id INTEGER"),
                          QStringLiteral("ALTER TABLE sonuc ADD COLUMN kullanici_id INTEGER")});
        }
        // Only version 1 can hold products without a barcode table: at 0 there are no products
        // yet, and from 2 on the table was already there. It comes after the v < 2 step, which
        // creates the table.
        if (v == 1) birimBarkodlariniDoldur(db);
        db.calistir(QStringLiteral("PRAGMA user_version = %1").arg(kSemaSurumu));
        genislet(db);
    });
}

namespace {

// Görüntü tabloları ve indeksleri (ürün adı indeksi hariç).
void goruntuTablolari(Baglanti& db, const QString& sema) {
    // The tables are created directly with their final columns, without version steps. IF NOT
    // EXISTS leaves an existing table as it is, so a column added to a definition later does not
    // reach it through this function.
    semaAdiDenetle(sema);
    const QString on = sema + u'.';
    auto tabloEksikse = [&](const char* tanim) {
        return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + on + QLatin1String(tanim);
    };
    // In SQLite the schema goes before the index name, and the table after ON must stand without
    // one; it is looked up in the index's own schema.
    auto indeks = [&](const char* ad, const char* hedef) {
        return QStringLiteral("CREATE INDEX IF NOT EXISTS ") + on + QLatin1String(ad) +
               QStringLiteral(" ON ") + QLatin1String(hedef);
    };
    calistir(db, {tabloEksikse("goruntu_meta(anahtar TEXT PRIMARY KEY, deger TEXT)"),
                  tabloEksikse(kCari), indeks("cari_ad_arama", "cari(ad_arama)"),
                  tabloEksikse(kUrun), indeks("urun_barkod", "urun(barkod)"),
                  indeks("urun_ad_arama", "urun(ad_arama)"), tabloEksikse(kFiyatListesi),
                  tabloEksikse(kHesap), tabloEksikse(kKategori), tabloEksikse(kUrunBirimBarkod),
                  indeks("urun_birim_barkod_urun", "urun_birim_barkod(urun_id)")});
    for (const char* ifade : kSurum6) {
        QString s = QLatin1String(ifade);
        // "EXISTS " is seven characters long, so i points at the object name: with g, "IF NOT
        // EXISTS aidat_borc(" becomes "IF NOT EXISTS g.aidat_borc(". Only the first match is used,
        // so the table after ON in the index statements stays bare.
        const qsizetype i = s.indexOf(QLatin1String("EXISTS ")) + 7;
        s.insert(i, on);
        db.calistir(s);
    }
}

}  // namespace

void goruntuSemasiKur(Baglanti& db, const QString& sema) {
    goruntuTablolari(db, sema);
    urunDiziniKur(db, sema);
}

// Returns true when the index can be used at once, and false when UrunDiziniKurulumu still has to
// run. Unlike goruntuSemasiKur, it does not index a filled product table in a single call.
bool goruntuTablolariniKur(Baglanti& db, const QString& sema) {
    goruntuTablolari(db, sema);
    const QString on = sema + u'.';
    if (!urunDiziniTablolariVar(db, sema)) {
        // Yeni (boş) profilde indeks hemen kurulur; ürünleri olup indeksi olmayan (eski bir
        // uygulamanın yazdığı) profilde tabloları tetikleyicisiz kurulur: indeks eksik sayılır,
        // adım adım kurulumun ilk adımı tetikleyicileri koyup baştan kurar.
        if (!varMi(db, QStringLiteral("SELECT 1 FROM ") + on + QStringLiteral("urun LIMIT 1"))) {
            urunDiziniKur(db, sema);
            return true;
        }
        ucluTablosunuKur(db, on);
        db.calistir(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + on +
                    QStringLiteral("urun_sira(id INTEGER PRIMARY KEY, sira INTEGER NOT NULL "
                                   "UNIQUE)"));
        db.calistir(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + on +
                    QStringLiteral("urun_trigram_bekleyen(id INTEGER PRIMARY KEY)"));
        return false;
    }
    // The tables may be there while triggers are missing, ids are waiting or a sliced build is
    // unfinished; in each of these cases the answer is false.
    return urunDiziniGuncel(db, sema);
}

namespace {

// Dilimli baştan kurulum sürerken var olan işaret tablosu; tek satırı kurulumun jetonudur.
constexpr const char* kYarimKurulum = "urun_trigram_yarim";

std::int64_t satirSayisi(Baglanti& db, const QString& tablo) {
    return db.ilkSatir(QStringLiteral("SELECT count(*) AS n FROM ") + tablo)
        ->tamsayi(u"n")
        .value_or(0);
}

// No value means no sliced build is under way. An empty text means the marker exists without a
// usable token, and callers still treat that as unfinished.
std::optional<QString> yarimKurulumJetonu(Baglanti& db, const QString& sema) {
    if (!semadaVar(db, sema, QLatin1String(kYarimKurulum))) return std::nullopt;
    const auto satir = db.ilkSatir(QStringLiteral("SELECT jeton FROM ") + sema + u'.' +
                                   QLatin1String(kYarimKurulum));
    return satir ? (*satir)[0].metin().value_or(QString()) : QString();
}

void yarimKurulumuKaldir(Baglanti& db, const QString& on) {
    db.calistir(QStringLiteral("DROP TABLE IF EXISTS ") + on + QLatin1String(kYarimKurulum));
}

}  // namespace

void urunDiziniTazele(Baglanti& db, const QString& sema) {
    semaAdiDenetle(sema);
    const QString on = sema + u'.';
    // Yarıda kalmış (ya da süren) dilimli kurulum: indeks burada, tek seferde baştan kurulur.
    if (yarimKurulumJetonu(db, sema)) {
        // The half-filled tables have no key for many names, so an incremental pass cannot build
        // on them. The rebuild also recreates the trigram table and so ends the merge settings of
        // the sliced build. Once the marker is gone, the UrunDiziniKurulumu that set it stops at
        // its next step.
        urunDiziniBastanKur(db, sema);
        yarimKurulumuKaldir(db, on);
        db.calistir(QStringLiteral("DELETE FROM ") + on + QStringLiteral("urun_trigram_bekleyen"));
        return;
    }
    const auto bekleyen = satirSayisi(db, on + QStringLiteral("urun_trigram_bekleyen"));
    if (bekleyen == 0) return;
    const auto urun = satirSayisi(db, on + QStringLiteral("urun"));
    // Ürünlerin çoğu değiştiyse baştan kurmak tek tek işlemekten ucuzdur.
    if (2 * bekleyen >= urun || !urunDiziniArtimli(db, sema)) urunDiziniBastanKur(db, sema);
    db.calistir(QStringLiteral("DELETE FROM ") + on + QStringLiteral("urun_trigram_bekleyen"));
}

// Tells in advance whether a refresh would be a full rebuild, so its threshold must stay the same
// as in urunDiziniTazele. It cannot foresee an incremental pass that finds no room between two
// keys.
bool urunDiziniBastanKurulacak(Baglanti& db, const QString& sema) {
    semaAdiDenetle(sema);
    if (!urunDiziniTam(db, sema) || yarimKurulumJetonu(db, sema)) return true;
    const QString on = sema + u'.';
    const auto bekleyen = satirSayisi(db, on + QStringLiteral("urun_trigram_bekleyen"));
    return bekleyen > 0 && 2 * bekleyen >= satirSayisi(db, on + QStringLiteral("urun"));
}

// Without triggers, changes to urun go unrecorded. The index then counts as incomplete and
// urunDiziniGuncel returns false, until the triggers are put back and the index is rebuilt.
void urunDiziniIzlemesiniBirak(Baglanti& db, const QString& sema) {
    semaAdiDenetle(sema);
    for (const char* t : kDiziniTetikleyicileri) {
        db.calistir(QStringLiteral("DROP TRIGGER IF EXISTS ") + sema + u'.' + QLatin1String(t));
    }
}

bool urunDiziniGuncel(Baglanti& db, const QString& sema) {
    semaAdiDenetle(sema);
    // The queue alone is not enough: with a trigger missing it can be empty although names have
    // changed, and during a sliced build the index covers only part of the products.
    if (!urunDiziniTam(db, sema) || semadaVar(db, sema, QLatin1String(kYarimKurulum))) return false;
    return !varMi(db, QStringLiteral("SELECT 1 FROM ") + sema +
                          QStringLiteral(".urun_trigram_bekleyen LIMIT 1"));
}

UrunDiziniKurulumu::UrunDiziniKurulumu(QString sema)
    : UrunDiziniKurulumu(std::move(sema), Sinirlar{}) {}

UrunDiziniKurulumu::UrunDiziniKurulumu(QString sema, Sinirlar sinirlar)
    : sema_(std::move(sema)), s_(sinirlar) {
    // Limits below 1 are raised to 1. With a slice of 0 the fill would end at once and leave every
    // name to the sweep; the merge limits need at least 1 to make progress.
    s_.dilim = std::max<std::int64_t>(1, s_.dilim);
    s_.araBirlesme = std::max(1, s_.araBirlesme);
    s_.birlesmeSayfasi = std::max(1, s_.birlesmeSayfasi);
    semaAdiDenetle(sema_);
}

// Does one bounded piece of merging and tells whether there may be more. The negative page count
// makes FTS5 merge segments across levels towards a single one, where a positive count would stay
// within a level.
bool UrunDiziniKurulumu::birlestir(Baglanti& db) {
    // Komutun kendisi bir değişiklik sayılır; birleştirme iş yaptıysa sayaç en az iki ilerler.
    const auto degisiklik = [&db] {
        return db.ilkSatir(QStringLiteral("SELECT total_changes() AS n"))
            ->tamsayi(u"n")
            .value_or(0);
    };
    const std::int64_t once = degisiklik();
    db.calistir(QStringLiteral("INSERT INTO ") + sema_ +
                    QStringLiteral(".urun_trigram(urun_trigram, rank) VALUES ('merge', ?)"),
                {-s_.birlesmeSayfasi});
    // From a counter of 100, a result of 101 is the command alone and means finished, while 102 or
    // more means pages were written and another call is worthwhile.
    return degisiklik() - once >= 2;
}

// Does one bounded piece of work per call and returns true when the index is ready; the caller
// repeats it until then. The phases run from start through filling, with merges in between, to the
// sweep, the last merge and the finish. Other writes to urun may happen between calls, because the
// triggers queue them.
bool UrunDiziniKurulumu::adim(Baglanti& db) {
    const QString on = sema_ + u'.';
    if (asama_ == Asama::Basla) {
        bool bastan = false;
        if (!urunDiziniTam(db, sema_)) {
            if (!urunDiziniTablolariVar(db, sema_)) {
                urunDiziniKur(db, sema_);
                return true;
            }
            // Yalnız tetikleyiciler yok (toplu yazım izlemeyi bıraktı): bundan sonraki
            // değişiklikler yine bekler, indeks bugünkü ürünlerden baştan kurulur.
            for (const QString& t : urunDiziniTetikleyicileri()) {
                db.calistir(QStringLiteral("CREATE TRIGGER IF NOT EXISTS ") + on + t);
            }
            // Needed because the index looks complete again once the triggers are back, and the
            // check below could then settle for a refresh. Changes made without triggers were not
            // queued, so only a full build picks them up.
            bastan = true;
        }
        if (!bastan && !urunDiziniBastanKurulacak(db, sema_)) {
            urunDiziniTazele(db, sema_);
            return true;
        }
        // Bekleyenler şimdiki ürünlerle kurulacak indekse girer; bundan sonraki değişiklikler
        // yeniden bekler ve kurulumun sonunda işlenir. Biri bekler kalır: işareti tanımayan eski
        // bir uygulama da yarım indeksi kullanmaz (sonda bir kez daha işlenir).
        jeton_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // A marker left by an earlier build is replaced. If its builder is still running, it finds
        // a different token at its next step and stops.
        yarimKurulumuKaldir(db, on);
        db.calistir(QStringLiteral("CREATE TABLE ") + on + QLatin1String(kYarimKurulum) +
                    QStringLiteral("(jeton TEXT)"));
        db.calistir(QStringLiteral("INSERT INTO ") + on + QLatin1String(kYarimKurulum) +
                        QStringLiteral("(jeton) VALUES (?)"),
                    {jeton_});
        // Keeps only the smallest waiting id. On an empty queue min is NULL and nothing is
        // deleted; the next statement then queues one product, if there is any.
        db.calistir(QStringLiteral("DELETE FROM ") + on +
                    QStringLiteral("urun_trigram_bekleyen WHERE id != (SELECT min(id) FROM ") + on +
                    QStringLiteral("urun_trigram_bekleyen)"));
        db.calistir(QStringLiteral("INSERT INTO ") + on +
                    QStringLiteral("urun_trigram_bekleyen(id) SELECT id FROM ") + on +
                    QStringLiteral("urun WHERE NOT EXISTS (SELECT 1 FROM ") + on +
                    QStringLiteral("urun_trigram_bekleyen) LIMIT 1"));
        // The LEFT JOIN keeps the row even if the waiting product has been deleted, with NULL for
        // its name. The id and name are remembered so that the finish can see whether the product
        // has changed since.
        if (const auto b = db.ilkSatir(QStringLiteral("SELECT b.id AS id, u.ad_arama AS ad FROM ") +
                                       on + QStringLiteral("urun_trigram_bekleyen b LEFT JOIN ") +
                                       on + QStringLiteral("urun u ON u.id = b.id"))) {
            bekleyenKalan_.emplace((*b)[u"id"], (*b)[u"ad"]);
        }
        db.calistir(QStringLiteral("DELETE FROM ") + on + QStringLiteral("urun_sira"));
        // Has to come before the two merge settings, because recreating the table would wipe them.
        ucluTablosunuKur(db, on);
        // Dilimler birikir, sonda birleştirilir: her dilimin ardından küçük parçaları yeniden
        // yazmak dolumu üçte bir uzatıyordu. Kurulum bitince olağan ayara döner.
        otomatikBirlesme(db, on, 0);
        // Parça sayısı bir düzeyde eşiğe varınca FTS5 o düzeyi yazımın içinde, tek seferde
        // birleştirir: 256.000 adda bir, bütün adları yeniden yazan saniyelik bir adım. Dolumda
        // bu kapalıdır; birleştirmeyi sınırlı adımlarla kurulum yapar.
        yigilmaSiniri(db, on, kEnCokYigilma);
        // Counted once for the whole build. The key step is derived from this number, and kalan_
        // also caps how many keys are handed out, so products added meanwhile cannot push the keys
        // past 2^62.
        kalan_ = db.ilkSatir(QStringLiteral("SELECT count(*) AS n FROM ") + on +
                             QStringLiteral("urun WHERE ad_arama IS NOT NULL"))
                     ->tamsayi(u"n")
                     .value_or(0);
        siraAdimi_ = std::max<std::int64_t>(1, kSiraAlani / (kalan_ + 1));
        asama_ = Asama::Doldur;
        return false;
    }
    // Araya giren bir tazeleme kurulumu tek seferde bitirdiyse yapacak iş kalmamıştır.
    if (yarimKurulumJetonu(db, sema_) != jeton_) return true;
    if (asama_ == Asama::AraBirlestir) {
        // Birikmiş dilimler sınırlı adımlarla tek parçaya iner, sonra dolum sürer: parça sayısı
        // indeksin sınırına varmaz, hiçbir adım büyük bir birleştirmeyi tek başına yapmaz.
        if (birlestir(db) && ++birlesme_ < kEnCokBirlesme) return false;
        biriken_ = 0;
        asama_ = Asama::Doldur;
        return false;
    }
    if (asama_ == Asama::Doldur) {
        // Sıradaki ürünler (ad_arama, id) sırasıyla, sayılan ürün sayısını aşmadan: sıralar eşit
        // aralıklı ve artan kalır. Bu arada eklenen bir ürün yürüyüşe girmezse sonda süpürülür.
        const std::int64_t adet = std::min(s_.dilim, kalan_);
        if (adet > 0) {
            const QString imlecKosulu =
                imlec_ ? QStringLiteral(" AND (ad_arama, id) > (?4, ?5)") : QString();
            // Parameters 4 and 5 exist in the SQL only when there is a cursor, so they are bound
            // only then.
            Degerler p{sonSira_, siraAdimi_, adet};
            // The cursor is name and id together. If a slice ends at ("elma", 7), the next one
            // still picks up ("elma", 9), which a comparison by name alone would skip.
            if (imlec_) p.insert(p.end(), {imlec_->first, imlec_->second});
            // Dilim ad indeksinden okunur (ürün satırlarına gidilmez) ve sıraları yazılır.
            db.calistir(QStringLiteral("INSERT INTO ") + on +
                            QStringLiteral("urun_sira(id, sira) SELECT id, ?1 + row_number() OVER "
                                           "(ORDER BY ad_arama, id) * ?2 FROM (SELECT id, "
                                           "ad_arama FROM ") +
                            on + QStringLiteral("urun WHERE ad_arama IS NOT NULL") + imlecKosulu +
                            QStringLiteral(" ORDER BY ad_arama, id LIMIT ?3)"),
                        p);
            // changes() reports on the last completed INSERT, so it must be read before the
            // trigram insert below. It can be less than adet if products were deleted since the
            // count, and 0 ends the filling early.
            const std::int64_t yazilan =
                db.ilkSatir(QStringLiteral("SELECT changes() AS n"))->tamsayi(u"n").value_or(0);
            if (yazilan > 0) {
                // Bu dilimin sıraları sonuncudan büyüktür (kurulum sürerken sıra tablosuna
                // yalnız dilimler yazar): üçlüler sıra indeksinden, sırayla girer; pencereyi
                // yeniden hesaplayıp sıralamaktan ucuz.
                db.calistir(QStringLiteral("INSERT INTO ") + on +
                                QStringLiteral("urun_trigram(rowid, ad) SELECT s.sira, "
                                               "u.ad_arama FROM ") +
                                on + QStringLiteral("urun_sira s CROSS JOIN ") + on +
                                QStringLiteral("urun u ON u.id = s.id WHERE s.sira > ? ORDER BY "
                                               "s.sira"),
                            {sonSira_});
                // Yazılan sonuncusu: sonraki dilim onun ardından başlar.
                sonSira_ += yazilan * siraAdimi_;
                kalan_ -= yazilan;
                const auto son =
                    db.ilkSatir(QStringLiteral("SELECT u.ad_arama AS ad, u.id AS id FROM ") + on +
                                    QStringLiteral("urun_sira s CROSS JOIN ") + on +
                                    QStringLiteral("urun u ON u.id = s.id WHERE s.sira = ?"),
                                {sonSira_});
                // The cursor comes from the row that holds the last key, so the next slice
                // continues where the keys really ended.
                imlec_.emplace(son->metin(u"ad").value_or(QString()), *son->tamsayi(u"id"));
                if (++biriken_ >= s_.araBirlesme) asama_ = Asama::AraBirlestir;
                return false;
            }
        }
        asama_ = Asama::Supur;
        return false;
    }
    if (asama_ == Asama::Supur) {
        // Yürüyüşün dışında kalan (kurulum sürerken eklenmiş) adlar bekleyenlere: sonda işlenir.
        // Ürünler kimlik sırasıyla dilim dilim taranır.
        const QString dilim = QStringLiteral("(SELECT id, ad_arama FROM ") + on +
                              QStringLiteral("urun") +
                              (supurImleci_ ? QStringLiteral(" WHERE id > ?1") : QString()) +
                              QStringLiteral(" ORDER BY id LIMIT ?2)");
        // ?2 makes SQLite reserve parameter 1 even when the text does not use it, so NULL is bound
        // there for the first slice.
        const Degerler p{supurImleci_ ? Deger(*supurImleci_) : Deger(), kSupurmeDilimi};
        // max over an empty slice still returns a row, but with NULL. That is the sign that the
        // scan has passed the last product.
        const auto son = db.ilkSatir(QStringLiteral("SELECT max(id) AS id FROM ") + dilim, p);
        const auto sonId = son ? son->tamsayi(u"id") : std::nullopt;
        if (sonId) {
            db.calistir(QStringLiteral("INSERT OR IGNORE INTO ") + on +
                            QStringLiteral("urun_trigram_bekleyen(id) SELECT u.id FROM ") + dilim +
                            QStringLiteral(" u WHERE u.ad_arama IS NOT NULL AND NOT EXISTS "
                                           "(SELECT 1 FROM ") +
                            on + QStringLiteral("urun_sira s WHERE s.id = u.id)"),
                        p);
            supurImleci_ = *sonId;
            return false;
        }
        asama_ = Asama::Birlestir;
        return false;
    }
    if (asama_ == Asama::Birlestir) {
        // When the merging is done, control falls through and the finish below runs in this same
        // call.
        if (birlestir(db) && ++birlesme_ < kEnCokBirlesme) return false;
        asama_ = Asama::Bitir;
    }
    yigilmaSiniri(db, on, kOlaganYigilma);
    otomatikBirlesme(db, on, kOlaganBirlesme);
    // The marker must be gone before urunDiziniTazele is called below; if it saw one, it would
    // throw this build away and index everything again in one go.
    yarimKurulumuKaldir(db, on);
    // Bekler bırakılan ürün o zamandan beri değişmediyse yürüyüş onu zaten indekse koymuştur.
    if (bekleyenKalan_) {
        // The id is taken off the queue only if the product still exists with the remembered name
        // and its key agrees with that: a named product must have one, a nameless one must not. IS
        // is used because = does not match two NULLs. In any other case the id stays and is
        // processed below.
        db.calistir(QStringLiteral("DELETE FROM ") + on +
                        QStringLiteral("urun_trigram_bekleyen WHERE id = ?1 AND EXISTS (SELECT 1 "
                                       "FROM ") +
                        on +
                        QStringLiteral("urun u WHERE u.id = ?1 AND u.ad_arama IS ?2) AND (?2 IS "
                                       "NULL) = NOT EXISTS (SELECT 1 FROM ") +
                        on + QStringLiteral("urun_sira s WHERE s.id = ?1)"),
                    {bekleyenKalan_->first, bekleyenKalan_->second});
    }
    // Handles what was queued while the build ran. If that is at least half of the products, even
    // this last call does a full rebuild.
    urunDiziniTazele(db, sema_);
    return true;
}

// --- giden özeti ----------------------------------------------------------------------------

std::optional<GidenOzeti> gidenOzeti(QStringView tur, const SiraliJson& zarf) {
    // No result means the envelope could not be summarised, and the row gets flag 0. A missing
    // field is milder: it stays empty and the rest of the summary is kept.
    if (!zarf.is_object()) return std::nullopt;
    GidenOzeti o;
    if (const SiraliJson* g = alanDegeri(zarf, "business_date"); g && !g->is_null()) {
        if (!g->is_string()) return std::nullopt;
        o.isGunu = qmetin(g->get_ref<const std::string&>());
    }
    o.olayAni = metinDegeri(zarf, "occurred_at");
    if (tur == u"record.cancel" || tur == u"sale.cancel") {
        // Hedef: refs.target_client_uuid, o yok ya da null ise refs.sale_client_uuid; metinse.
        if (const SiraliJson* refs = nesneDegeri(zarf, "refs")) {
            const SiraliJson* h = alanDegeri(*refs, "target_client_uuid");
            // The second field is tried only if the first is missing or null. A first field of
            // another type, such as a number, blocks the fallback and leaves the target empty.
            if (!h || h->is_null()) h = alanDegeri(*refs, "sale_client_uuid");
            if (h && h->is_string()) o.hedef = qmetin(h->get_ref<const std::string&>());
        }
        return o;
    }
    const SiraliJson* yuk = nesneDegeri(zarf, "payload");
    // Without a payload object the day and time are still returned, so the row counts as
    // summarised.
    if (!yuk) return o;
    if (tur == u"sale.create") {
        const auto kasa = ozetKimligi(*yuk, "register_id");
        if (!kasa.gecerli) return std::nullopt;
        o.kasaId = kasa.deger;
        o.giris = true;
        Dec toplam;
        bool toplamOkundu = true;
        QStringList parcalar;
        if (const SiraliJson* odemeler = listeDegeri(*yuk, "payments")) {
            for (const SiraliJson& p : *odemeler) {
                if (!p.is_object()) continue;
                const auto t = ozetTutari(p, "amount");
                if (t) {
                    toplam = toplam.plus(*t);
                } else {
                    // One unreadable amount leaves the total empty instead of storing a partial
                    // sum. The loop goes on, so the payment itself is still listed, without an
                    // amount.
                    toplamOkundu = false;
                }
                const auto yontem = metinDegeri(p, "method");
                // Credit counts towards the total but is not listed as a payment. With 100 in cash
                // to account 3 and 50 on credit, the total is 150 and the list holds a single
                // entry that begins with "c:3:".
                if (yontem == u"credit") continue;
                const auto hesap = ozetKimligi(p, "account_id");
                if (!hesap.gecerli) return std::nullopt;
                parcalar << QString(odemeHarfi(yontem)) + u':' +
                                (hesap.deger ? QString::number(*hesap.deger) : QString()) + u':' +
                                (t ? t->toString() : QString());
            }
            // Entries are joined with ';' and their fields with ':', the format gidenOdemeleri
            // splits. When payments is not a list, the field stays unset.
            o.odemeler = parcalar.join(u';');
        }
        if (toplamOkundu) o.tutar = toplam.toString();
        return o;
    }
    const char* tutarAnahtari = "amount";
    if (tur == u"payment.create") {
        // Any type other than "collection", including a missing one, is recorded as money going
        // out.
        o.giris = metinDegeri(*yuk, "type") == u"collection";
    } else if (tur == u"expense.create") {
        o.giris = false;
    } else if (tur == u"aidat.collect" || tur == u"income.create") {
        o.giris = true;
    } else if (tur == u"shift.handover") {
        // Only the counted amount is taken. giris stays unset, so no account is read for a
        // handover.
        tutarAnahtari = "counted";
    } else {
        return o;
    }
    if (o.giris.has_value()) {
        const auto hesap = ozetKimligi(*yuk, "account_id");
        if (!hesap.gecerli) return std::nullopt;
        o.hesapId = hesap.deger;
    }
    if (const auto t = ozetTutari(*yuk, tutarAnahtari)) o.tutar = t->toString();
    return o;
}

// Reads back what gidenOzeti wrote: "c:3:100;k::50" gives cash of 100 on account 3 and a card
// payment of 50 without an account. A piece that does not have three fields and a one-character
// method is skipped, and the others are kept.
std::vector<GidenOdemesi> gidenOdemeleri(QStringView odemeler) {
    std::vector<GidenOdemesi> sonuc;
    if (odemeler.isEmpty()) return sonuc;
    for (const QStringView parca : odemeler.split(u';')) {
        const auto alanlar = parca.split(u':');
        if (alanlar.size() != 3 || alanlar[0].size() != 1) continue;
        GidenOdemesi o;
        o.yontem = alanlar[0][0];
        if (!alanlar[1].isEmpty()) {
            bool tamam = false;
            const qlonglong h = alanlar[1].toLongLong(&tamam);
            // An account that is not a number is left unset, but the payment stays in the list.
            if (tamam) o.hesapId = h;
        }
        if (!alanlar[2].isEmpty()) o.tutar = alanlar[2].toString();
        sonuc.push_back(std::move(o));
    }
    return sonuc;
}

QString gidenOdemeYontemi(QChar harf) {
    switch (harf.unicode()) {
        case u'c':
            return QStringLiteral("cash");
        case u'k':
            return QStringLiteral("card");
        case u't':
            return QStringLiteral("transfer");
        default:
            // Covers '-', which stands for a missing or unknown method, so callers get an empty
            // text for it.
            return {};
    }
}

// Gives the nine values for the INSERT of a new event, with the same order and flag as the later
// filling, so both kinds of rows read alike.
Degerler gidenOzetDegerleri(const std::optional<GidenOzeti>& ozet) {
    return ozetDegerleri(ozet);
}

}  // namespace lorbek
