// Şifreli şirket veritabanı: açılış, anahtar, meta, ürün yazımı, silme, paylaşımlı cihaz biçimi
// ve dosyanın başka bir SQLCipher 4 uyumlu uygulamayla açılması. Hepsi diskteki gerçek dosyayla.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <functional>
#include <future>
#include <thread>

#include "../ag/ag_destek.h"
#include "hizli_kdf.h"
#include "kosul_bekle.h"
#include "veri/sema.h"
#include "veri_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Google Test builds a new fixture object for each test, so each one starts with its own empty
// temporary folder and a database path that does not exist yet. The tests open real files there
// through vtAc or hamAc, fill them with goruntuDoldur where a shared-device image is needed, and
// use tablolar and gBagli to look at SQLite's own catalogue instead of the flags Veritabani
// reports.
class VeritabaniTesti : public ::testing::Test {
  protected:
    // Must stay declared before yol: members are initialised in declaration order and yol asks
    // this folder for its path. The folder is removed with the fixture, after the handles local to
    // the test body have gone.
    QTemporaryDir klasor;
    QString yol = klasor.filePath(QStringLiteral("lorbek-7.db"));

    // Lists one schema's table names in name order. The escaped underscore in the pattern is
    // literal, so only names starting with "sqlite_" are left out; unescaped, it would match any
    // character at that place.
    static QStringList tablolar(Baglanti& db, const QString& sema) {
        QStringList s;
        for (const Satir& r :
             db.sorgu(QStringLiteral("SELECT name FROM pragma_table_list WHERE schema = ? AND "
                                     "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"),
                      {sema})) {
            s << *r.metin(u"name");
        }
        return s;
    }
    // Asks SQLite whether a schema named g is attached. Tests use it next to paylasimli() because
    // a failed format change could leave the flag right and the attachment wrong.
    static bool gBagli(Baglanti& db) {
        return db.ilkSatir(QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name = 'g'"))
            .has_value();
    }
    // Görüntünün bir kısmı: iki cari, bir ürün, yönlenen ve yönlenmeyen meta.
    static void goruntuDoldur(Veritabani& vt) {
        // Everything goes in as one transaction. "company" and "snapshot_cursor" travel with the
        // profile in shared form, while "company_id" stays in main.meta; the conversion tests rely
        // on that split and on the counts of two cari rows and one product.
        vt.db().islem([&] {
            vt.db().calistir(
                QStringLiteral("INSERT INTO cari(id, ad) VALUES (1, 'Ali'), (2, 'Ayşe')"));
            // The single unit barcode produces one row in urun_birim_barkod, which
            // AnaSemadaOlmayanTabloAtlanir counts after conversion.
            vt.urunYaz(5, QStringLiteral("Çay"), QStringLiteral("869"), QStringLiteral("adet"),
                       QStringLiteral("0.20"), QStringLiteral("3"),
                       QStringLiteral(R"({"units":[{"barcode":"111"}]})"));
            vt.metaYaz(QStringLiteral("company"), QStringLiteral(R"({"edition":"ticari"})"));
            vt.metaYaz(QStringLiteral("snapshot_cursor"), QStringLiteral("c1"));
            vt.metaYaz(QStringLiteral("company_id"), QStringLiteral("7"));
        });
    }
};

}  // namespace

TEST_F(VeritabaniTesti, YeniDosyaSifreliVeGuncelSemada) {
    auto vt = vtAc(yol);
    EXPECT_TRUE(vt->acik());
    EXPECT_FALSE(vt->paylasimli());
    EXPECT_EQ(sayi(vt->db(), QStringLiteral("PRAGMA user_version")), kSemaSurumu);
    EXPECT_EQ(vt->db().ilkSatir(QStringLiteral("PRAGMA journal_mode"))->operator[](0).metin(),
              "wal");
    EXPECT_EQ(vt->meta(QStringLiteral("next_device_seq")), "1");
    EXPECT_EQ(vt->meta(QStringLiteral("next_offline_seq")), "1");
    // A new file has no goruntu_meta in main. A file brought back from shared form does have it,
    // as PaylasimliBicimdenDonusBosGoruntuBirakir checks, so its presence cannot be used as a sign
    // of shared form.
    EXPECT_FALSE(
        tablolar(vt->db(), QStringLiteral("main")).contains(QStringLiteral("goruntu_meta")));
    // The file is read only after closing, because in WAL mode fresh pages may still sit in the
    // -wal file and the main file would not hold everything the checks below look for.
    vt->kapat();

    const QByteArray icerik = dosyaIcerigi(yol);
    // dosyaIcerigi returns an empty array when the file cannot be opened, and both negative checks
    // below would pass on that. Demanding at least 4096 bytes first gives them something real to
    // examine.
    ASSERT_GE(icerik.size(), 4096);
    // A plain SQLite file begins with this text, and the meta key would be readable in its pages.
    // Checking both covers the header and the content.
    EXPECT_FALSE(icerik.startsWith("SQLite format 3"));
    EXPECT_FALSE(icerik.contains("next_device_seq"));
}

TEST_F(VeritabaniTesti, TirnakliAnahtarlaOlusanDosyaAyniAnahtarlaAcilir) {
    // The key has a lone quote, a doubled one and a trailing one. Inside an SQL literal each must
    // be doubled, giving a''b''''c''; any slip would end the literal early or fold the pair into
    // one and change the key.
    const QString anahtar = QStringLiteral("a'b''c'");
    // The handle is a temporary, released at the end of the statement, so the next line opens the
    // file anew and has to derive the key again.
    vtAc(yol, anahtar)->metaYaz(QStringLiteral("x"), QStringLiteral("1"));
    EXPECT_EQ(vtAc(yol, anahtar)->meta(QStringLiteral("x")), "1");
    EXPECT_THROW(vtAc(yol, QStringLiteral("abc")), SqliteHatasi);
}

TEST_F(VeritabaniTesti, YanlisAnahtarAcmazDosyayaDokunmaz) {
    vtAc(yol)->metaYaz(QStringLiteral("company_id"), QStringLiteral("7"));
    // Full copy of the encrypted bytes before the failed attempt. Comparing it later catches any
    // write, even one that would leave the file openable.
    const QByteArray once = dosyaIcerigi(yol);
    try {
        vtAc(yol, QStringLiteral("baska-anahtar"));
        // ADD_FAILURE records a failure without throwing, so it is reached only if the wrong key
        // is accepted, and the catch block cannot hide it.
        ADD_FAILURE();
    } catch (const SqliteHatasi& h) {
        // SQLite reports SQLITE_NOTADB when the first page does not decode to a valid database
        // header, which is how a wrong key shows itself. Checking the code separates this from a
        // lock or I/O error.
        EXPECT_EQ(h.birincilKod(), SQLITE_NOTADB);
    }
    EXPECT_EQ(dosyaIcerigi(yol), once);
    EXPECT_FALSE(QFile::exists(yol + QStringLiteral("-wal")));
    EXPECT_EQ(vtAc(yol)->meta(QStringLiteral("company_id")), "7");
}

TEST_F(VeritabaniTesti, BosAnahtarlaSifresizDosyaAcilmaz) {
    // The error type is ArgumanHatasi, not SqliteHatasi, and no file may exist afterwards: the key
    // has to be refused before SQLite gets to create anything on disk.
    EXPECT_THROW(vtAc(yol, QString()), ArgumanHatasi);
    EXPECT_FALSE(QFile::exists(yol));
}

// Boş anahtarla bağlanan profil şifresiz yazılırdı: bağlanmaz, bağlı profil yerinde kalır.
TEST_F(VeritabaniTesti, BosAnahtarlaProfilBaglanmaz) {
    const QString profil = klasor.filePath(QStringLiteral("lorbek-7-p1.db"));
    const QString bosProfil = klasor.filePath(QStringLiteral("lorbek-7-p2.db"));
    auto vt = vtAc(yol);
    vt->paylasimliyaDonustur();
    vt->profilBagla(profil, QStringLiteral("profil-anahtari"), QStringLiteral("1"));
    vt->metaYaz(QStringLiteral("company"), QStringLiteral("{}"));
    // Taken after the successful binding, so equality below shows that the refused call did not
    // even detach the old profile. A wrong but non-empty key behaves differently:
    // YanlisProfilAnahtariBosProfilBirakir sees the counter move by two.
    const int nesil = vt->baglamaNesli();
    try {
        vt->profilBagla(bosProfil, QString(), QStringLiteral("2"));
        ADD_FAILURE();
    } catch (const ArgumanHatasi& h) {
        EXPECT_EQ(h.mesaj(), "Profil anahtarı boş olamaz.");
    }
    EXPECT_FALSE(QFile::exists(bosProfil));
    EXPECT_EQ(vt->baglamaNesli(), nesil);
    EXPECT_EQ(vt->profilId(), "1");
    EXPECT_EQ(vt->meta(QStringLiteral("company")), "{}");
}

TEST_F(VeritabaniTesti, DahaYeniSemaReddedilirDosyaDegismez) {
    // hamAc sets up encryption but no schema, so this file holds nothing except a version number
    // above kSemaSurumu. The temporary connection closes at the end of the statement.
    hamAc(yol)->calistir(QStringLiteral("PRAGMA user_version = 8"));
    try {
        vtAc(yol);
        ADD_FAILURE();
    } catch (const DurumHatasi& h) {
        EXPECT_EQ(h.mesaj(), "Yerel veritabanı daha yeni bir uygulama sürümüne ait (şema 8).");
    }
    auto db = hamAc(yol);
    EXPECT_EQ(sayi(*db, QStringLiteral("PRAGMA user_version")), 8);
    // Zero entries in sqlite_master prove that the refused open did not start creating tables
    // before it looked at the version.
    EXPECT_EQ(sayi(*db, QStringLiteral("SELECT count(*) FROM sqlite_master")), 0);
}

TEST_F(VeritabaniTesti, MetaOkumaYazma) {
    auto vt = vtAc(yol);
    vt->metaYaz(QStringLiteral("k"), QStringLiteral("bir"));
    vt->metaYaz(QStringLiteral("k"), QStringLiteral("iki"));
    EXPECT_EQ(vt->meta(QStringLiteral("k")), "iki");
    // Writing std::nullopt keeps the row and stores a null, hence the count of 1 below. meta()
    // answers std::nullopt for both a null value and a missing row, so only the count can tell
    // them apart.
    vt->metaYaz(QStringLiteral("k"), std::nullopt);
    EXPECT_EQ(vt->meta(QStringLiteral("k")), std::nullopt);
    EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM meta WHERE anahtar = 'k'")), 1);
    EXPECT_EQ(vt->meta(QStringLiteral("hic")), std::nullopt);

    // Tablo adı SQL'e girer: bilinen adlar dışında hiçbir şey kabul edilmez.
    EXPECT_THROW(vt->metaOku(QStringLiteral("meta WHERE 1; DROP TABLE giden; --"), "k"),
                 ArgumanHatasi);
    EXPECT_THROW(vt->metaYazTablo(QStringLiteral("giden"), "k", QStringLiteral("x")),
                 ArgumanHatasi);
    // Metin olmayan değer sessizce okunmaz.
    vt->db().calistir(QStringLiteral("INSERT INTO meta VALUES ('ikili', x'05')"));
    EXPECT_THROW(vt->meta(QStringLiteral("ikili")), DurumHatasi);
}

// Yerinde ya da iş parçacığında kapanış: bağlantı hemen kapalıdır, ikinci kapanış bir şey yapmaz,
// yazılan kalır ve WAL dosyaya işlenmiştir.
TEST_F(VeritabaniTesti, KapaliVeritabaniAcikHataVerir) {
    // Both ways of closing run through the same checks. In the second one acik() is tested before
    // the task is awaited, so the connection has to count as closed as soon as kapatArkada
    // returns.
    const struct {
        const char* ad;
        std::function<void(Veritabani&)> kapat;
    } yollar[] = {
        {"yerinde", [](Veritabani& vt) { vt.kapat(); }},
        {"iş parçacığında",
         [](Veritabani& vt) {
             auto kapama = vt.kapatArkada();
             EXPECT_FALSE(vt.acik());
             gorevBekle(std::move(kapama));
         }},
    };
    for (const auto& y : yollar) {
        SCOPED_TRACE(y.ad);
        // Each round needs a new file; otherwise the company_id left by the first round would
        // satisfy the last check of the second.
        QFile::remove(yol);
        auto vt = vtAc(yol);
        vt->metaYaz(QStringLiteral("company_id"), QStringLiteral("7"));
        EXPECT_EQ(vt->meta(QStringLiteral("company_id")), "7");  // önbellekte ifade kalır
        y.kapat(*vt);
        y.kapat(*vt);
        EXPECT_FALSE(vt->acik());
        EXPECT_THROW(vt->meta(QStringLiteral("company_id")), DurumHatasi);
        EXPECT_THROW(vt->sunucuSaatiniIsle(*isoOku(u"2024-05-01T09:00:00Z")), DurumHatasi);
        // SQLite folds the WAL into the main file and deletes it when the last connection closes
        // cleanly. A leftover file would mean that a connection or a prepared statement was still
        // open.
        EXPECT_FALSE(QFileInfo::exists(yol + QStringLiteral("-wal")));
        EXPECT_EQ(vtAc(yol)->meta(QStringLiteral("company_id")), "7");
    }
}

TEST_F(VeritabaniTesti, SunucuSaatiKendiIslemiyleYazilir) {
    auto vt = vtAc(yol);
    // The offset is normalised to UTC when stored: 12:00 at +03:00 becomes 09:00Z, and the
    // microseconds .123456 must survive the trip through text.
    const An an = *isoOku(u"2024-05-01T12:00:00.123456+03:00");
    vt->sunucuSaatiniIsle(an);
    EXPECT_EQ(vt->meta(QStringLiteral("sunucu_saati")), "2024-05-01T09:00:00.123456Z");
    // sunucuSaatiniIsle runs its own transaction, so a call inside an open one is refused. The
    // exception is caught within the lambda, and the outer transaction ends normally.
    vt->db().islem([&] { EXPECT_THROW(vt->sunucuSaatiniIsle(an), DurumHatasi); });
}

// Hizmetin bildirdiği zamanla cihazın saati arasındaki fark saklanır; hizmetin saatiyle bir an
// cihazın saatine o farkla çevrilir (ölçülmeden önce olduğu gibi kalır). Her fark iki kez
// görülür: tek görülen büyük değişim alınmaz.
TEST_F(VeritabaniTesti, SaatFarkiHizmetAniniCihazSaatineCevirir) {
    // The clock lambda handed to vtAc captures this variable by reference, so assigning to it
    // moves the database's device time without reopening.
    An cihaz = *isoOku(u"2024-05-01T09:05:00Z");
    auto vt = vtAc(yol, kAnahtar, [&] { return cihaz; });
    const An veri = *isoOku(u"2024-05-01T08:00:00Z");
    EXPECT_EQ(vt->cihazSaatine(veri), veri);
    const struct {
        const char* ad;
        const char16_t* cihaz;
        const char16_t* sunucu;
        const char16_t* beklenen;
    } durumlar[] = {
        {"cihaz beş dakika ileri", u"2024-05-01T09:05:00Z", u"2024-05-01T09:00:00Z",
         u"2024-05-01T08:05:00Z"},
        {"cihaz on dakika geri", u"2024-05-01T08:50:00Z", u"2024-05-01T09:00:00Z",
         u"2024-05-01T07:50:00Z"},
        {"saatler aynı, mikrosaniyesiyle", u"2024-05-01T09:00:00.000250Z", u"2024-05-01T09:00:00Z",
         u"2024-05-01T08:00:00.000250Z"},
    };
    // The stored difference is device time minus server time. Row one gives 09:05 - 09:00 = +5
    // minutes, so 08:00 becomes 08:05; row two gives -10 minutes and 07:50; row three gives 250
    // microseconds, which must not be rounded away.
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        cihaz = *isoOku(d.cihaz);
        for (int i = 0; i < 2; ++i) vt->sunucuSaatiniIsle(*isoOku(d.sunucu));
        EXPECT_EQ(vt->cihazSaatine(veri), *isoOku(d.beklenen));
    }
    // Fark cihazın kendi bilgisidir, yeniden açılınca da geçerli.
    vt->kapat();
    // The reopened database runs on the default real clock and has received no server time, so the
    // 250 microseconds from the last row can only come from the stored difference.
    EXPECT_EQ(vtAc(yol)->cihazSaatine(veri), *isoOku(u"2024-05-01T08:00:00.000250Z"));
}

TEST_F(VeritabaniTesti, UrunYazimiBirimBarkodlariniYeniler) {
    auto vt = vtAc(yol);
    // Reads back the barcodes of product 5 in sorted order, so the comparisons do not depend on
    // the order in which the rows were inserted.
    auto barkodlar = [&] {
        QStringList s;
        for (const Satir& r : vt->db().sorgu(QStringLiteral(
                 "SELECT barkod FROM urun_birim_barkod WHERE urun_id = 5 ORDER BY barkod"))) {
            s << *r.metin(u"barkod");
        }
        return s;
    };
    // Of the seven units only "b2" and "a1" survive: the second "a1" is a duplicate, and the
    // others have an empty barcode, a numeric one, no object at all, or no barcode field. None of
    // them may make the write fail.
    vt->db().islem([&] {
        vt->urunYaz(
            5, QStringLiteral("IŞIK Ampul"), QStringLiteral("1"), std::nullopt, std::nullopt,
            std::nullopt,
            QStringLiteral(R"({"units":[{"barcode":"b2"},{"barcode":"a1"},{"barcode":"a1"},)"
                           R"({"barcode":""},{"barcode":7},"x",{"ad":"kutu"}]})"));
    });
    EXPECT_EQ(barkodlar(), QStringList({"a1", "b2"}));
    EXPECT_EQ(vt->db()
                  .ilkSatir(QStringLiteral("SELECT ad_arama FROM urun WHERE id = 5"))
                  ->metin(u"ad_arama"),
              "ışık ampul");

    struct Durum {
        const char* veri;
        QStringList beklenen;
    };
    // Order matters here. "c3" must replace a1 and b2, and the broken JSON must then remove "c3".
    // The last two rows start from an empty list and show that an object in place of the array, or
    // a null, adds nothing.
    const Durum durumlar[] = {
        {R"({"units":[{"barcode":"c3"}]})", {"c3"}},
        {"bozuk json", {}},
        {R"({"units":{"barcode":"d4"}})", {}},
        {nullptr, {}},
    };
    // These writes run without an explicit islem, unlike the first one, so urunYaz has to work
    // both inside and outside a caller's transaction.
    for (const auto& d : durumlar) {
        vt->urunYaz(5, QStringLiteral("Ampul"), std::nullopt, std::nullopt, std::nullopt,
                    std::nullopt,
                    d.veri ? std::optional<QString>(QString::fromUtf8(d.veri)) : std::nullopt);
        EXPECT_EQ(barkodlar(), d.beklenen) << (d.veri ? d.veri : "null");
    }
    // Five writes with id 5 leave one product row: urunYaz updates an existing id instead of
    // adding another.
    EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM urun")), 1);
}

TEST(AramaMetni, TurkceBuyukHarfler) {
    struct Durum {
        const char16_t *girdi, *beklenen;
    };
    const Durum durumlar[] = {
        {u"İSTANBUL", u"istanbul"},
        {u"IŞIK", u"ışık"},
        {u"Çağrı ÖZTÜRK", u"çağrı öztürk"},
        {u"ıi", u"ıi"},
        {u"", u""},
    };
    for (const auto& d : durumlar) {
        EXPECT_EQ(aramaMetni(d.girdi), QString::fromUtf16(d.beklenen));
    }
}

// Silme veritabanı dosyalarını eşlik dosyalarıyla siler; ek dosyalarına (açık da kapalı da olsa)
// dokunmaz: onlar hesabın ek klasörüyle, GUI iş parçacığı dışında silinir.
TEST_F(VeritabaniTesti, SilVeritabaniDosyalariniSilerEklereDokunmaz) {
    for (const bool acikken : {true, false}) {
        SCOPED_TRACE(acikken ? "açık" : "kapalı");
        const QString ek = klasor.filePath(QStringLiteral("a.jpg.enc"));
        {
            QFile f(ek);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        auto vt = vtAc(yol);
        // The attachment's path is recorded in the database, so sil() could find it there; the
        // later check that the file still exists is therefore meaningful.
        vt->db().calistir(QStringLiteral("INSERT INTO ek(client_uuid, yol) VALUES ('a', ?)"), {ek});
        // İkinci bağlantı açıkken WAL ve paylaşılan bellek dosyaları kapanışta silinmez.
        auto ikinci = vtAc(yol);
        // Guards the checks that follow: without a -wal file at this point, its absence after
        // sil() would prove nothing.
        ASSERT_TRUE(QFile::exists(yol + QStringLiteral("-wal")));
        // In the closed round vt is closed while ikinci still holds the file, so the companion
        // files remain and sil() has to remove them from a closed object.
        if (!acikken) vt->kapat();

        vt->sil();
        EXPECT_FALSE(vt->acik());
        for (const char* son : {"", "-wal", "-shm", "-journal"}) {
            EXPECT_FALSE(QFile::exists(yol + QLatin1String(son))) << son;
        }
        EXPECT_TRUE(QFile::exists(ek));
        // The second connection has to be closed before the next round creates a database at the
        // same path.
        ikinci->kapat();
        QFile::remove(ek);
    }
}

// Silinecek veritabanını arkada yazarın işlemini tutan iş (uzun bir adım): silme onun sonunu
// beklemez; iş kesilir, işlemi geri alınır, dosyalar gider.
TEST_F(VeritabaniTesti, SilmeYazariTutanIsinSonunuBeklemez) {
    auto vt = vtAc(yol);
    std::atomic<bool> sinamaKessin = false;  // silme kesmezse sınama takılmasın
    // Tells the main thread that the endless query is really running. Starting sil() earlier could
    // find the writer idle, and the test would pass without touching the case it is about.
    std::promise<void> basladi;
    auto is = std::async(std::launch::async, [&]() -> QString {
        Baglanti& db = vt->db();
        bool ilk = true;
        const std::function<bool()> soru = [&] {
            // SQLite asks the question again and again while the query runs, but a promise can be
            // fulfilled only once, so std::exchange lets just the first call through.
            if (std::exchange(ilk, false)) basladi.set_value();
            return sinamaKessin.load();
        };
        try {
            db.islem([&] {
                db.calistir(QStringLiteral("INSERT INTO meta(anahtar, deger) VALUES ('k', 'v')"));
                // The connection is given a pointer to soru, a local variable, so the previous
                // question is put back in the catch block before soru goes out of scope.
                const auto onceki = db.kesmeSorusunuKur(&soru);
                try {
                    // The recursive query has no stop condition and count(*) can never finish; it
                    // ends only by interruption. The rethrow lets islem roll back the insert.
                    sayi(db, QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + "
                                            "1 FROM s) SELECT count(*) FROM s"));
                } catch (...) {
                    db.kesmeSorusunuKur(onceki);
                    throw;
                }
            });
            return QStringLiteral("bitti");
        } catch (const VeritabaniKapaliHatasi& h) {
            // The returned text shows who ended the query: the closed-database message means sil()
            // did, while "sınama kesti" means the test's own fallback did, and the final
            // comparison then fails.
            return h.mesaj();
        } catch (const SqliteHatasi& h) {
            return sinamaKessin ? QStringLiteral("sınama kesti") : h.mesaj();
        }
    });
    basladi.get_future().wait();
    auto silme = std::async(std::launch::async, [&] { vt->sil(); });
    // Polls with a zero wait, so the check itself never blocks. A deletion that waited for the
    // endless query would still be pending after 20 seconds.
    EXPECT_TRUE(kosulBekle(
        [&] { return silme.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        20000));
    // Set only after the check above. If the deletion is stuck, this frees the writer so that
    // silme.get() and is.get() return and the test fails instead of hanging.
    sinamaKessin = true;
    silme.get();
    EXPECT_EQ(is.get(), QStringLiteral("Veritabanı kapalı."));
    for (const char* son : {"", "-wal", "-shm", "-journal"}) {
        EXPECT_FALSE(QFile::exists(yol + QLatin1String(son))) << son;
    }
}

// --- paylaşımlı cihaz biçimi ---------------------------------------------------

TEST_F(VeritabaniTesti, PaylasimliBicimdeGoruntuBosProfildedirAnaMetaOkunur) {
    {
        // No profile file is bound when the conversion runs, so the image moves into an in-memory
        // profile. The inner block ends that connection, and the reopened database below must find
        // the shared flag and company_id in main but no image rows.
        auto vt = vtAc(yol);
        goruntuDoldur(*vt);
        vt->paylasimliyaDonustur();
        EXPECT_TRUE(vt->paylasimli());
        // Dönüşen veri bağlı bellek profiline taşındı.
        EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM cari")), 2);
        const auto sirket = vt->db().ilkSatir(
            QStringLiteral("SELECT deger FROM g.goruntu_meta WHERE anahtar = 'company'"));
        ASSERT_TRUE(sirket);
        EXPECT_EQ(sirket->metin(u"deger"), R"({"edition":"ticari"})");
        // Oturum yokken okuyucular kendi boş profillerini okur: yazarın bellekteki kopyası
        // hiçbir ekrana görünmez, okuma yazarı beklemez.
        EXPECT_EQ(vt->meta(QStringLiteral("company")), std::nullopt);
        EXPECT_EQ(sayi(vt->okuyucu(), QStringLiteral("SELECT count(*) FROM cari")), 0);
        EXPECT_EQ(vt->metaTablosu(QStringLiteral("company")), "g.goruntu_meta");
        EXPECT_EQ(vt->metaTablosu(QStringLiteral("company_id")), "main.meta");
        for (const char* t : kGoruntuTablolari) {
            EXPECT_FALSE(tablolar(vt->db(), QStringLiteral("main")).contains(QLatin1String(t)))
                << t;
        }
        // Names the table directly and so bypasses the routing done by meta(): no copy of
        // "company" may stay behind in main.meta.
        EXPECT_EQ(vt->metaOku(QStringLiteral("main.meta"), QStringLiteral("company")),
                  std::nullopt);
        vt->paylasimliyaDonustur();  // ikinci kez bir şey yapmaz
    }
    auto vt = vtAc(yol);
    EXPECT_TRUE(vt->paylasimli());
    EXPECT_FALSE(vt->profilYolu());
    EXPECT_EQ(vt->meta(QStringLiteral("company")), std::nullopt);
    EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM cari")), 0);
    EXPECT_EQ(vt->meta(QStringLiteral("company_id")), "7");
    EXPECT_EQ(vt->meta(QStringLiteral("paylasimli")), "1");
}

TEST_F(VeritabaniTesti, ProfilDosyasinaDonusturulenVeriProfildeKalir) {
    const QString profil = klasor.filePath(QStringLiteral("lorbek-7-pab12.db"));
    const QString profilAnahtari = QStringLiteral("cHJvZmlsLWFuYWh0YXJpLXByb2ZpbC1hbmFodGFyaTE=");
    auto vt = vtAc(yol);
    goruntuDoldur(*vt);
    // Bound before the conversion so that the image goes into this file. Without a bound profile
    // it would land in memory and be lost at the next detach.
    vt->profilBagla(profil, profilAnahtari, QStringLiteral("ab12"));
    EXPECT_EQ(vt->profilYolu(), profil);
    EXPECT_EQ(vt->profilId(), "ab12");
    vt->paylasimliyaDonustur();
    const int nesil = vt->baglamaNesli();

    vt->profilAyir();
    EXPECT_EQ(vt->baglamaNesli(), nesil + 1);
    EXPECT_FALSE(vt->profilYolu());
    // In shared form detaching does not leave g missing; an empty profile takes its place, so the
    // unqualified table name still resolves and counts zero rows.
    EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM cari")), 0);

    // Binding the same file again brings back both cari rows and the cursor, which shows that they
    // were written to disk and not just held by the earlier attachment.
    vt->profilBagla(profil, profilAnahtari, QStringLiteral("ab12"));
    EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM cari")), 2);
    EXPECT_EQ(vt->meta(QStringLiteral("snapshot_cursor")), "c1");
    vt->kapat();
    // Profil dosyası da şifreli.
    EXPECT_FALSE(dosyaIcerigi(profil).startsWith("SQLite format 3"));
}

TEST_F(VeritabaniTesti, AnaSemadaOlmayanTabloAtlanir) {
    auto vt = vtAc(yol);
    goruntuDoldur(*vt);
    // Simulates a main schema lacking one of the image tables. The counts below confirm that the
    // conversion still carries over the other tables' rows.
    vt->db().calistir(QStringLiteral("DROP TABLE butce_limit"));
    vt->paylasimliyaDonustur();
    EXPECT_TRUE(vt->paylasimli());
    EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM cari")), 2);
    EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM urun_birim_barkod")), 1);
}

TEST_F(VeritabaniTesti, PaylasimliBicimdenDonusBosGoruntuBirakir) {
    auto vt = vtAc(yol);
    goruntuDoldur(*vt);
    vt->paylasimliyaDonustur();
    const int nesil = vt->baglamaNesli();
    vt->tekKullaniciliyaDon();
    EXPECT_FALSE(vt->paylasimli());
    EXPECT_FALSE(gBagli(vt->db()));
    EXPECT_GT(vt->baglamaNesli(), nesil);
    // The main. prefix is needed: it makes the query fail if a table was not recreated there,
    // instead of letting the name resolve elsewhere.
    for (const char* t : kGoruntuTablolari) {
        EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM main.") + QLatin1String(t)),
                  0);
    }
    EXPECT_TRUE(
        tablolar(vt->db(), QStringLiteral("main")).contains(QStringLiteral("goruntu_meta")));
    EXPECT_EQ(vt->meta(QStringLiteral("paylasimli")), std::nullopt);
    EXPECT_EQ(vt->meta(QStringLiteral("snapshot_cursor")), std::nullopt);
    EXPECT_EQ(vt->meta(QStringLiteral("company_id")), "7");
    vt->tekKullaniciliyaDon();  // ikinci kez bir şey yapmaz
    // Drops the handle before reopening, so the last line reads the format from the file and not
    // from an object already in memory.
    vt.reset();
    EXPECT_FALSE(vtAc(yol)->paylasimli());
}

// Dilim dilim dönüşüm yarıda kalır (program kapandı). Kopya bitmeden: veritabanı tek kullanıcılı
// ve eksiksiz açılır; profil dosyasındaki yarım kopya bir sonraki dönüşümde silinip baştan yapılır
// (arada silinen ürün profile geçmez, kimliksiz satırlar yinelenmez). Biçim değiştikten sonra
// (eski satırlar silinirken): veritabanı paylaşımlı açılır, kalan eski tablolar açılışta gider.
TEST_F(VeritabaniTesti, YaridaKalanDilimliDonusumYarimKopyayiKullanmaz) {
    const QString profil = klasor.filePath(QStringLiteral("lorbek-7-pab12.db"));
    const QString profilAnahtari = QStringLiteral("cHJvZmlsLWFuYWh0YXJpLXByb2ZpbC1hbmFodGFyaTE=");
    constexpr int kUrun = 12;
    // The two rounds interrupt the same conversion at different points. Both files are deleted
    // first, so no half-finished copy from one round can reach the other.
    for (const bool bicimDegisti : {false, true}) {
        SCOPED_TRACE(bicimDegisti ? "biçim değiştikten sonra" : "kopya sürerken");
        QFile::remove(yol);
        QFile::remove(profil);
        {
            auto vt = vtAc(yol);
            goruntuDoldur(*vt);
            vt->db().islem([&] {
                for (int i = 10; i < 10 + kUrun; ++i) {
                    vt->urunYaz(i, QStringLiteral("Ürün %1").arg(i), std::nullopt,
                                QStringLiteral("adet"), QStringLiteral("0.20"), std::nullopt,
                                QStringLiteral("{}"));
                }
                // These rows carry no id, so copying them twice would not hit a key conflict and
                // would silently give more than three. The later count of 3 is what detects a half
                // copy being reused.
                vt->db().calistir(QStringLiteral(
                    "INSERT INTO aidat_sakin(bolum_id, cari_id, rol) VALUES (1, 1, 'malik'), "
                    "(1, 2, 'kiraci'), (2, 1, 'malik')"));
            });
            vt->profilBagla(profil, profilAnahtari, QStringLiteral("ab12"));
            int adim = 0;
            std::shared_ptr<Akis<bool>> kapanis;
            // The callback runs between steps of the conversion and starts the close from there:
            // on the sixth call for the copying case, or on the first call that sees paylasimli()
            // true for the other. The !kapanis test keeps it from closing twice.
            const auto donusum = baslat(Veritabani::paylasimliyaDonusturArkada(vt, 2, [&] {
                ++adim;
                if (!kapanis &&
                    ((bicimDegisti && vt->paylasimli()) || (!bicimDegisti && adim == 6))) {
                    kapanis = baslat(vt->kapatArkada());
                }
            }));
            // kapanis stays null until the callback starts the close, so it is tested before being
            // dereferenced. Both tasks must finish before the block ends and the file is opened
            // again.
            ASSERT_TRUE(kosulBekle([&] { return donusum->bitti && kapanis && kapanis->bitti; }));
            // Eski satırların silinmesi kesilen dönüşüm yine de tamamdır.
            EXPECT_EQ(donusum->hata != nullptr, !bicimDegisti);
            if (!bicimDegisti) {
                EXPECT_TRUE(donusum->hataTuru<VeritabaniKapaliHatasi>());
            }
        }
        auto vt = vtAc(yol);
        EXPECT_EQ(vt->paylasimli(), bicimDegisti);
        EXPECT_EQ(tasinanTablolar(vt->db()), QStringList());
        if (bicimDegisti) {
            vt->profilBagla(profil, profilAnahtari, QStringLiteral("ab12"));
            // 13 products: the 12 added above plus product 5 from goruntuDoldur.
            EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM urun")), kUrun + 1);
            EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM aidat_sakin")), 3);
            EXPECT_EQ(vt->meta(QStringLiteral("company")), R"({"edition":"ticari"})");
            continue;
        }
        EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM main.urun")), kUrun + 1);
        EXPECT_EQ(vt->meta(QStringLiteral("company")), R"({"edition":"ticari"})");
        // Removing product 10 between the attempts leaves 12. If the second conversion built on
        // the earlier half copy, id 10 could come back from the profile file, so both the total
        // and that id are checked.
        vt->db().calistir(QStringLiteral("DELETE FROM urun WHERE id = 10"));
        vt->profilBagla(profil, profilAnahtari, QStringLiteral("ab12"));
        bekle(Veritabani::paylasimliyaDonusturArkada(vt, 2));
        EXPECT_TRUE(vt->paylasimli());
        EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM urun")), kUrun);
        EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM urun WHERE id = 10")), 0);
        EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM aidat_sakin")), 3);
        // The conversion's progress marker must not outlive it; a finished profile still carrying
        // it could be taken for a half copy.
        EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM g.goruntu_meta WHERE "
                                                "anahtar = 'paylasim_donusumu'")),
                  0);
        EXPECT_EQ(tasinanTablolar(vt->db()), QStringList());
        for (const char* t : kGoruntuTablolari) {
            EXPECT_FALSE(tablolar(vt->db(), QStringLiteral("main")).contains(QLatin1String(t)))
                << t;
        }
    }
}

TEST_F(VeritabaniTesti, BasarisizBicimDegisimiKullanilabilirVeritabaniVeAyniBayrakBirakir) {
    auto vt = vtAc(yol);
    goruntuDoldur(*vt);
    // Başka bir bağlantı yazma kilidini tutarken işlem başlayamaz (beklemeden düşsün).
    vt->db().setMesgulBeklemesi(0);
    auto kilit = vtAc(yol);
    // BEGIN IMMEDIATE takes the write lock straight away, without waiting for a first write, so
    // the conversion is blocked from its very beginning.
    kilit->db().calistir(QStringLiteral("BEGIN IMMEDIATE"));

    EXPECT_THROW(vt->paylasimliyaDonustur(), SqliteHatasi);
    EXPECT_FALSE(vt->paylasimli());
    // The failed attempt must also undo its attachment; the rows and meta are then read from main
    // exactly as before.
    EXPECT_FALSE(gBagli(vt->db()));
    EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM cari")), 2);
    EXPECT_EQ(vt->meta(QStringLiteral("company")), R"({"edition":"ticari"})");

    kilit->db().calistir(QStringLiteral("ROLLBACK"));
    // The same object is used again once the lock is gone, which shows that the failure left no
    // half-open transaction or stale flag. The second half repeats the check in the opposite
    // direction.
    vt->paylasimliyaDonustur();
    kilit->db().calistir(QStringLiteral("BEGIN IMMEDIATE"));

    EXPECT_THROW(vt->tekKullaniciliyaDon(), SqliteHatasi);
    EXPECT_TRUE(vt->paylasimli());
    EXPECT_TRUE(gBagli(vt->db()));
    EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM cari")), 2);
    // Veri yazarın bellekteki profilinde duruyor (oturum yokken okuyucular boş profili okur).
    EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM g.goruntu_meta WHERE anahtar = "
                                            "'company'")),
              1);

    kilit->db().calistir(QStringLiteral("ROLLBACK"));
    vt->tekKullaniciliyaDon();
    EXPECT_FALSE(vt->paylasimli());
}

TEST_F(VeritabaniTesti, YanlisProfilAnahtariBosProfilBirakir) {
    const QString profil = klasor.filePath(QStringLiteral("lorbek-7-p1.db"));
    auto vt = vtAc(yol);
    vt->profilBagla(profil, QStringLiteral("dogru"), QStringLiteral("1"));
    vt->paylasimliyaDonustur();
    vt->profilAyir();
    const int nesil = vt->baglamaNesli();

    EXPECT_THROW(vt->profilBagla(profil, QStringLiteral("yanlis"), QStringLiteral("1")),
                 SqliteHatasi);
    // Two steps, where a plain profilAyir counts as one. Anything remembering the earlier
    // generation number therefore notices the change even though the binding failed.
    EXPECT_EQ(vt->baglamaNesli(), nesil + 2);
    EXPECT_FALSE(vt->profilYolu());
    EXPECT_FALSE(vt->profilId());
    const auto g =
        vt->db().ilkSatir(QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'g'"));
    ASSERT_TRUE(g);
    // SQLite reports an empty file name for an in-memory database, so this proves that g is
    // attached but not to the profile file.
    EXPECT_EQ(g->metin(u"file"), "");  // bellekteki boş profil
    EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM cari")), 0);
}

// Ertelenen indeksle bağlama: eksik ürün adı indeksi bağlamada tek seferde kurulmaz (bağlama
// onu güncel değil diye bildirir), adım adım kurulur; kurulum profil değişince bir sonraki adımda
// durur, profil yeniden bağlanınca biter. Yeni (boş) profilin indeksi bağlanınca hazırdır.
TEST_F(VeritabaniTesti, ErtelenenAdIndeksiAdimAdimKurulur) {
    const QString anahtar = QStringLiteral("profil-anahtari");
    struct Durum {
        const char* ad;
        std::function<void(Baglanti&)> boz;
    };
    // Each boz starts from a profile with a complete index and removes something different: the
    // tracking, the tail of a sliced build, or the index tables themselves. All three must look
    // out of date to profilBagla.
    const Durum durumlar[] = {
        {"ilk indirme yarıda kaldı (izleme bırakılmış)",
         [](Baglanti& db) { urunDiziniIzlemesiniBirak(db, QStringLiteral("main")); }},
        {"dilimli kurulum yarıda kaldı",
         [](Baglanti& db) {
             urunDiziniIzlemesiniBirak(db, QStringLiteral("main"));
             // Two steps with a slice of 100 cannot cover 500 products, so the build is left
             // partly done. Each step runs in its own transaction, so what it finished stays in
             // the file.
             UrunDiziniKurulumu k(QStringLiteral("main"), {.dilim = 100});
             for (int i = 0; i < 2; ++i) db.islem([&] { k.adim(db); });
         }},
        {"indeksi olmayan eski profil",
         [](Baglanti& db) {
             urunDiziniIzlemesiniBirak(db, QStringLiteral("main"));
             for (const char* t : {"urun_trigram", "urun_sira", "urun_trigram_bekleyen"})
                 db.calistir(QStringLiteral("DROP TABLE ") + QLatin1String(t));
         }},
    };
    auto vt = vtAc(yol);
    vt->paylasimliyaDonustur();
    int no = 0;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const QString profil = klasor.filePath(QStringLiteral("lorbek-7-p%1.db").arg(++no));
        {
            auto db = hamAc(profil, anahtar);
            // The profile is opened directly here, so its schema name is main; the same tables
            // appear under g once the file is attached to vt.
            goruntuSemasiKur(*db, QStringLiteral("main"));
            db->islem([&] {
                Veritabani::UrunYazici y(*db);
                for (int i = 1; i <= 500; ++i) {
                    y.yaz(i, QStringLiteral("Ürün %1").arg(i), std::nullopt, std::nullopt,
                          std::nullopt, std::nullopt, QStringLiteral("{}"), {});
                }
                // Completes the index first, so that whatever is missing afterwards comes from boz
                // alone.
                urunDiziniTazele(*db, QStringLiteral("main"));
            });
            d.boz(*db);
            db->kapat();
        }
        // The final true asks for deferral, and the false result tells the caller that the index
        // still has to be built.
        EXPECT_FALSE(vt->profilBagla(profil, anahtar, QStringLiteral("1"), true));
        EXPECT_EQ(vt->profilYolu(), profil);
        EXPECT_FALSE(urunDiziniGuncel(vt->db(), QStringLiteral("g")));
        // İkinci adımdan önce profil yeniden bağlanır (bağlama kuyrukta adımdan önce): kurulum
        // orada durur.
        int adim = 0;
        std::optional<QCoro::Task<>> yenidenBaglama;
        // The build is given the generation current at its start. On its second call the callback
        // queues a rebinding, which changes that generation although the file is the same. It
        // returns false both times, and adim staying at 2 shows that no third step was tried.
        bekle(Veritabani::profilDiziniKur(vt, vt->baglamaNesli(), [&] {
            if (++adim == 2) {
                yenidenBaglama.emplace(vt->arkaPlanYaz([&](Veritabani& v) {
                    v.profilBagla(profil, anahtar, QStringLiteral("1"), true);
                }));
            }
            return false;
        }));
        ASSERT_TRUE(yenidenBaglama);
        bekle(std::move(*yenidenBaglama));
        EXPECT_EQ(adim, 2);
        EXPECT_FALSE(urunDiziniGuncel(vt->db(), QStringLiteral("g")));
        // Started with the new generation, the build runs to the end; urun_sira then holds 500
        // rows, one for each product.
        bekle(Veritabani::profilDiziniKur(vt, vt->baglamaNesli()));
        EXPECT_TRUE(urunDiziniGuncel(vt->db(), QStringLiteral("g")));
        EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM g.urun_sira")), 500);
    }
    // Yeni profilin indeksi bağlanınca hazırdır.
    vt->profilAyir();
    EXPECT_TRUE(vt->profilBagla(klasor.filePath(QStringLiteral("lorbek-7-pyeni.db")), anahtar,
                                QStringLiteral("yeni"), true));
    EXPECT_TRUE(urunDiziniGuncel(vt->db(), QStringLiteral("g")));
}

TEST_F(VeritabaniTesti, TekKullaniciliBicimdeBasarisizProfilBaglamaGBirakmaz) {
    auto vt = vtAc(yol);
    vt->profilBagla(klasor.filePath(QStringLiteral("p.db")), QStringLiteral("a"),
                    QStringLiteral("1"));
    vt->profilAyir();
    // The file was created with key "a", so "b" cannot open it. In single-user form no g may
    // remain, whereas in shared form an empty profile would take its place.
    EXPECT_THROW(vt->profilBagla(klasor.filePath(QStringLiteral("p.db")), QStringLiteral("b"),
                                 QStringLiteral("1")),
                 SqliteHatasi);
    EXPECT_FALSE(gBagli(vt->db()));
}

// --- okuyucular ------------------------------------------------------------------

namespace {

// İşi GUI dışındaki bir iş parçacığında çalıştırır, sonucunu (ya da hatasını) verir.
template <class F>
auto arkada(F is) {
    // get() blocks until the work is done, so lambdas may capture the caller's locals by
    // reference, and an exception thrown on the worker is rethrown here.
    return std::async(std::launch::async, std::move(is)).get();
}

// Joins the names in id order, for example "Ali,Ayşe". An empty table gives std::nullopt, which
// keeps "no rows" distinct from an empty name.
std::optional<QString> adlar(Baglanti& db) {
    QStringList l;
    for (const Satir& s : db.sorgu(QStringLiteral("SELECT ad FROM cari ORDER BY id")))
        l << *s.metin(u"ad");
    if (l.isEmpty()) return std::nullopt;
    return l.join(u',');
}

}  // namespace

// GUI ve iş parçacığı okuyucusu yazarın yazdıklarını görür, kendisi yazamaz; yazarın işleminin
// içindeki okuma yazardır ve henüz yazılmamışı görür.
TEST_F(VeritabaniTesti, OkuyucularYazilaniGorurYazamaz) {
    auto vt = vtAc(yol);
    goruntuDoldur(*vt);
    Baglanti* gui = &vt->okuyucu();
    // The worker thread that asked for this reader has ended by the time the pointer is used; the
    // connection belongs to vt and is still usable.
    Baglanti* isci = arkada([&] { return &vt->okuyucu(); });
    EXPECT_NE(gui, &vt->db());
    EXPECT_NE(isci, &vt->db());
    EXPECT_NE(gui, isci);
    for (Baglanti* b : {gui, isci}) {
        EXPECT_EQ(adlar(*b), "Ali,Ayşe");
        try {
            b->calistir(QStringLiteral("INSERT INTO cari(id, ad) VALUES (3, 'Can')"), {});
            ADD_FAILURE();
        } catch (const SqliteHatasi& h) {
            EXPECT_EQ(h.birincilKod(), SQLITE_READONLY);
        }
    }
    EXPECT_EQ(arkada([&] { return vt->meta(QStringLiteral("company_id")); }), "7");
    vt->db().islem([&] {
        vt->db().calistir(QStringLiteral("INSERT INTO cari(id, ad) VALUES (3, 'Can')"));
        vt->metaYaz(QStringLiteral("company_id"), QStringLiteral("8"));
        // While a thread is inside the writer's transaction, okuyucu() returns the writer itself.
        // A separate reader would see the last committed state and miss the row inserted just
        // above.
        EXPECT_EQ(&vt->okuyucu(), &vt->db());
        EXPECT_EQ(adlar(vt->okuyucu()), "Ali,Ayşe,Can");
        EXPECT_EQ(vt->meta(QStringLiteral("company_id")), "8");
        // Öteki iş parçacığı işlem bitmeden yazılmamışı görmez (ve yazarı beklemez).
        EXPECT_EQ(arkada([&] { return adlar(vt->okuyucu()); }), "Ali,Ayşe");
        EXPECT_EQ(arkada([&] { return vt->meta(QStringLiteral("company_id")); }), "7");
    });
    // gui was obtained before the transaction and still sees the new row, so a reader must not
    // keep an old snapshot open between queries.
    EXPECT_EQ(adlar(*gui), "Ali,Ayşe,Can");
    EXPECT_EQ(vt->meta(QStringLiteral("company_id")), "8");
}

// Arka planda biri yazarın kilidini tutarken (sayfa yazımı) GUI'nin okumaları beklemez.
TEST_F(VeritabaniTesti, GuiOkumasiArkadakiYazimiBeklemez) {
    auto vt = vtAc(yol);
    goruntuDoldur(*vt);
    // Two signals fix the order: tutuyor says the delete has run and the writer is held, and birak
    // lets the transaction finish. All GUI reads happen between them.
    std::promise<void> tutuyor, birak;
    std::thread yazar([&] {
        vt->db().islem([&] {
            vt->db().calistir(QStringLiteral("DELETE FROM cari"));
            tutuyor.set_value();
            birak.get_future().wait();
        });
    });
    tutuyor.get_future().wait();
    // Clears waits counted during setup, so the zero below speaks only for the two reads in
    // between.
    guiKilitBeklemesiniSifirla();
    EXPECT_EQ(vt->meta(QStringLiteral("company")), R"({"edition":"ticari"})");
    EXPECT_EQ(adlar(vt->okuyucu()), "Ali,Ayşe");
    EXPECT_EQ(guiKilitBeklemesi().sayi, 0);
    birak.set_value();
    yazar.join();
    EXPECT_EQ(adlar(vt->okuyucu()), std::nullopt);
}

// Paylaşımlı biçimde okuyucular yazarın bağladığı profili görür: profil değişince yeniden bağlar,
// ayrılınca (oturum yok) görüntü boştur.
TEST_F(VeritabaniTesti, OkuyucularBagliProfiliGorur) {
    auto vt = vtAc(yol);
    vt->paylasimliyaDonustur();
    // Binds a profile and writes the same name as a cari row and as the routed "company" key, so
    // the table path and the meta path can be compared. INSERT OR REPLACE is needed because "a1"
    // is bound twice and already has row 1 the second time.
    const auto profil = [&](const QString& kod, const char* ad) {
        vt->profilBagla(klasor.filePath(QStringLiteral("lorbek-7-p%1.db").arg(kod)),
                        QStringLiteral("anahtar-") + kod, kod);
        vt->db().calistir(QStringLiteral("INSERT OR REPLACE INTO cari(id, ad) VALUES (1, ?)"),
                          {ad});
        vt->metaYaz(QStringLiteral("company"), QString::fromUtf8(ad));
    };
    const auto okunan = [&] {
        return std::pair(adlar(vt->okuyucu()), vt->meta(QStringLiteral("company")));
    };
    const auto arkadaOkunan = [&] { return arkada(okunan); };
    profil(QStringLiteral("a1"), "Ali");
    EXPECT_EQ(okunan(), std::pair(std::optional<QString>("Ali"), std::optional<QString>("Ali")));
    // The other thread reads through its own connection, which has to notice the profile change by
    // itself; the GUI reader having switched does not help it.
    EXPECT_EQ(arkadaOkunan(), okunan());
    profil(QStringLiteral("b2"), "Bora");
    EXPECT_EQ(okunan(), std::pair(std::optional<QString>("Bora"), std::optional<QString>("Bora")));
    EXPECT_EQ(arkadaOkunan(), okunan());
    vt->profilAyir();
    EXPECT_EQ(okunan(), std::pair(std::optional<QString>(), std::optional<QString>()));
    EXPECT_EQ(arkadaOkunan(), okunan());
    // Returning to an earlier profile with a new name catches a reader that still serves the "Ali"
    // it saw before.
    profil(QStringLiteral("a1"), "Ayla");
    EXPECT_EQ(arkadaOkunan(),
              std::pair(std::optional<QString>("Ayla"), std::optional<QString>("Ayla")));
    // Yanlış anahtarla bağlanamayan profilden sonra eski profil okunmaz.
    EXPECT_THROW(vt->profilBagla(klasor.filePath(QStringLiteral("lorbek-7-pb2.db")),
                                 QStringLiteral("yanlis"), QStringLiteral("b2")),
                 SqliteHatasi);
    EXPECT_EQ(okunan(), std::pair(std::optional<QString>(), std::optional<QString>()));
    EXPECT_EQ(arkadaOkunan(), okunan());
}

// Profil anahtarı yazarın kilidi dışında türetilir ve ham anahtarla bağlanır: eskiden parolayla
// bağlanarak yazılmış profil böyle açılır; böyle oluşturulan profil de parolayla açılır.
TEST_F(VeritabaniTesti, ProfilEskiVeYeniYoldanAyniAnahtarlaAcilir) {
    const QString parola = QStringLiteral("cHJvZmlsLWFuYWh0YXJp");
    const QString eski = klasor.filePath(QStringLiteral("lorbek-7-peski.db"));
    const QString yeni = klasor.filePath(QStringLiteral("lorbek-7-pyeni.db"));
    {
        // Eski yol: dosya parolayla ATTACH edilerek oluşur.
        auto db = hamAc(yol);
        // The password goes straight into ATTACH, where SQLCipher derives the key itself. vt must
        // later reach the same key by its own derivation, or "Eski" could not be read.
        db->calistir(QStringLiteral("ATTACH DATABASE ? AS g KEY ?"), {eski, parola});
        db->calistir(QStringLiteral("PRAGMA g.journal_mode = WAL"));
        goruntuSemasiKur(*db, QStringLiteral("g"));
        db->calistir(QStringLiteral("INSERT INTO g.cari(id, ad) VALUES (1, 'Eski')"));
        db->kapat();
    }
    auto vt = vtAc(yol);
    vt->paylasimliyaDonustur();
    vt->profilBagla(eski, parola, QStringLiteral("eski"));
    EXPECT_EQ(adlar(vt->okuyucu()), "Eski");
    vt->profilBagla(yeni, parola, QStringLiteral("yeni"));
    vt->db().calistir(QStringLiteral("INSERT INTO cari(id, ad) VALUES (1, 'Yeni')"));
    EXPECT_EQ(adlar(vt->okuyucu()), "Yeni");
    vt->kapat();
    // The reverse direction: a profile that vt created is opened as a main database with the
    // password alone.
    auto db = hamAc(yeni, parola);
    EXPECT_EQ(adlar(*db), "Yeni");
    EXPECT_FALSE(dosyaIcerigi(yeni).startsWith("SQLite format 3"));
}

// Kapanış GUI'de hiçbir kilidi beklemez: bağlantılar hemen kapalıdır, iş parçacığı okuyucusunun
// süren okuması kesilir, yazar arkadaki işlemi bitince kapanır ve WAL dosyaya işlenir.
TEST_F(VeritabaniTesti, KapanisOkumayiKeserYazariBekletmez) {
    auto vt = vtAc(yol);
    goruntuDoldur(*vt);
    std::promise<void> okuyor, yaziyor, birak;
    std::optional<QString> okumaHatasi;
    std::thread okuyan([&] {
        Baglanti& b = vt->okuyucu();
        const auto kilit = b.kilitle();
        bool ilk = true;
        // Always answers false, so the question never stops the query itself; only the close can
        // end this read.
        const std::function<bool()> soru = [&] {
            if (std::exchange(ilk, false)) okuyor.set_value();
            return false;
        };
        b.kesmeSorusunuKur(&soru);
        try {
            b.ilkSatir(
                QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s) "
                               "SELECT count(*) FROM s"));
        } catch (const VeritabaniKapaliHatasi& h) {
            okumaHatasi = h.mesaj();
        }
        // Clears the pointer before soru is destroyed at the end of the thread function.
        b.kesmeSorusunuKur(nullptr);
    });
    std::thread yazan([&] {
        vt->db().islem([&] {
            vt->db().calistir(QStringLiteral("INSERT INTO cari(id, ad) VALUES (3, 'Can')"));
            yaziyor.set_value();
            birak.get_future().wait();
        });
    });
    okuyor.get_future().wait();
    yaziyor.get_future().wait();
    guiKilitBeklemesiniSifirla();
    // Called while one thread is in an endless read and another holds the writer's transaction.
    // The checks after it run before either is released, so closing cannot have waited for them.
    auto kapanis = vt->kapatArkada();
    EXPECT_FALSE(vt->acik());
    EXPECT_THROW(vt->meta(QStringLiteral("company_id")), VeritabaniKapaliHatasi);
    EXPECT_THROW(vt->okuyucu(), VeritabaniKapaliHatasi);
    EXPECT_THROW(vt->db().calistir(QStringLiteral("SELECT 1")), VeritabaniKapaliHatasi);
    EXPECT_EQ(guiKilitBeklemesi().sayi, 0);
    // The join returns although the writer is still held, which proves that the read was cut short
    // independently of the writer.
    okuyan.join();
    EXPECT_EQ(okumaHatasi, "Veritabanı kapalı.");
    // The close can complete only after this, since the writer's transaction is allowed to end.
    // "Can" in the final check shows it was committed, unlike in sil(), where the running work is
    // interrupted and rolled back.
    birak.set_value();
    gorevBekle(std::move(kapanis));
    yazan.join();
    EXPECT_FALSE(QFileInfo::exists(yol + QStringLiteral("-wal")));
    EXPECT_EQ(adlar(vtAc(yol)->okuyucu()), "Ali,Ayşe,Can");
}

// Kapanıştan önce sıraya giren yazım kapanıştan önce biter; sonra istenen düşer.
TEST_F(VeritabaniTesti, KuyruktakiYazimKapanistanOnceBiter) {
    auto vt = vtAc(yol);
    // Only queued here and awaited further down. The close is requested in between, so the queue's
    // order alone decides that this write is kept while the one requested later fails.
    auto yazim =
        vt->yaz([](Veritabani& v) { v.metaYaz(QStringLiteral("k"), QStringLiteral("1")); });
    auto kapanis = vt->kapatArkada();
    EXPECT_THROW(gorevBekle(vt->yaz([](Veritabani&) {})), VeritabaniKapaliHatasi);
    gorevBekle(std::move(yazim));
    gorevBekle(std::move(kapanis));
    EXPECT_EQ(vtAc(yol)->meta(QStringLiteral("k")), "1");
}

// GUI'nin meta yazımı kuyrukta yazılır; yazılana dek GUI bekleyen değeri okur (ayarı hemen geri
// okur). Silme satırı siler. Yönlenen anahtar, profil bu arada değişirse yeni profile yazılmaz.
TEST_F(VeritabaniTesti, ArkadakiMetaYazimiBeklenirkenOkunur) {
    auto vt = vtAc(yol);
    std::promise<void> tutuyor, birak;
    // Holding the writer's lock keeps the queued meta writes from running, so there is a stretch
    // in which the values are pending but not stored.
    std::thread tutan([&] {
        const auto kilit = vt->db().kilitle();
        tutuyor.set_value();
        birak.get_future().wait();
    });
    tutuyor.get_future().wait();
    auto yaz = vt->metaYazArkada(QStringLiteral("k"), QStringLiteral("yeni"));
    EXPECT_EQ(vt->meta(QStringLiteral("k")), "yeni");
    // The pending value is visible only to the GUI thread; another thread reads what is stored and
    // finds nothing yet.
    EXPECT_EQ(arkada([&] { return vt->meta(QStringLiteral("k")); }), std::nullopt);
    // The last argument asks for the row itself to be deleted. metaYaz with std::nullopt would
    // leave a row holding a null and the count below would be 1, not 0.
    auto sil = vt->metaYazArkada(QStringLiteral("k"), std::nullopt, true);
    EXPECT_EQ(vt->meta(QStringLiteral("k")), std::nullopt);
    birak.set_value();
    tutan.join();
    gorevBekle(std::move(yaz));
    gorevBekle(std::move(sil));
    EXPECT_EQ(sayi(vt->db(), QStringLiteral("SELECT count(*) FROM meta WHERE anahtar = 'k'")), 0);

    // Paylaşımlı biçimde yönlenen anahtar: yazım beklerken kullanıcı değişti.
    vt->paylasimliyaDonustur();
    const QString a = klasor.filePath(QStringLiteral("lorbek-7-pa.db"));
    const QString b = klasor.filePath(QStringLiteral("lorbek-7-pb.db"));
    vt->profilBagla(a, QStringLiteral("anahtar-a"), QStringLiteral("a"));
    std::promise<void> tutuyor2, birak2;
    // The thread keeps the lock while it binds profile b, so the write queued meanwhile can run
    // only after the profile has changed.
    std::thread degistiren([&] {
        const auto kilit = vt->db().kilitle();
        tutuyor2.set_value();
        birak2.get_future().wait();
        vt->profilBagla(b, QStringLiteral("anahtar-b"), QStringLiteral("b"));
    });
    tutuyor2.get_future().wait();
    auto profilYazimi = vt->metaYazArkada(QStringLiteral("pos"), QStringLiteral("a'nın"));
    EXPECT_EQ(vt->meta(QStringLiteral("pos")), "a'nın");
    birak2.set_value();
    degistiren.join();
    // The task ends without an exception even though its write is dropped. Reading the key in b
    // and then again in a shows that it reached neither profile.
    gorevBekle(std::move(profilYazimi));
    EXPECT_EQ(vt->profilId(), "b");
    EXPECT_EQ(vt->meta(QStringLiteral("pos")), std::nullopt);
    vt->profilBagla(a, QStringLiteral("anahtar-a"), QStringLiteral("a"));
    EXPECT_EQ(vt->meta(QStringLiteral("pos")), std::nullopt);
}

// --- başka bir uygulamayla uyum ------------------------------------------------

TEST_F(VeritabaniTesti, DosyaBaskaBirSqlcipherUygulamasiylaAcilir) {
    // Öbür uygulama SQLCipher 4'ün öntanımlı türetmesiyle açar.
    const VarsayilanKdf varsayilan;
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    // A missing node makes the test fail instead of being skipped, so a machine without it cannot
    // report compatibility as checked.
    ASSERT_FALSE(node.isEmpty()) << "node bulunamadı";
    const QString betik = QStringLiteral(LORBEK_KAYNAK_KOKU) +
                          QStringLiteral("/uygulama/tests/veri/baska_uygulamayla_ac.js");
    {
        auto vt = vtAc(yol);
        vt->metaYaz(QStringLiteral("company_id"), QStringLiteral("7"));
        for (int i = 1; i <= 3; ++i) {
            // olayEkle supplies the sequence number and the lambda builds the envelope around it,
            // so device_seq inside the envelope matches the number given to the row.
            vt->olayEkle([&](std::int64_t n) { return ornekZarf(n, ornekUuid(i)); },
                         QStringLiteral(R"({"fis":%1})").arg(i));
        }
    }
    QProcess p;
    auto ortam = QProcessEnvironment::systemEnvironment();
    // The key travels in the child's environment and the path as an argument; the script reads the
    // database in a separate process after the block above has released it.
    ortam.insert(QStringLiteral("LORBEK_VT_ANAHTARI"), kAnahtar);
    p.setProcessEnvironment(ortam);
    p.setWorkingDirectory(QFileInfo(betik).absolutePath());
    p.start(node, {betik, yol});
    ASSERT_TRUE(p.waitForFinished(60000));
    // The script's error output is added to the failure message, since a bare exit code would not
    // say what went wrong there.
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    const QJsonObject sonuc = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    EXPECT_EQ(sonuc.value(u"surum").toInt(), kSemaSurumu);
    EXPECT_EQ(sonuc.value(u"gunluk").toString(), "wal");
    EXPECT_EQ(sonuc.value(u"firma").toString(), "7");
    const QJsonArray giden = sonuc.value(u"giden").toArray();
    ASSERT_EQ(giden.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QJsonObject satir = giden[i].toObject();
        EXPECT_EQ(satir.value(u"device_seq").toInt(), i + 1);
        EXPECT_EQ(satir.value(u"client_uuid").toString(), ornekUuid(i + 1));
        // Compares the stored envelope as text, not as parsed JSON, so field order and the
        // non-ASCII note must come back exactly as ornekZarf writes them. Index i holds sequence
        // number i + 1, because numbering starts at 1.
        EXPECT_EQ(satir.value(u"zarf").toString(), jsonMetni(ornekZarf(i + 1, ornekUuid(i + 1))));
    }
    // Öteki uygulamanın yazdığı satır burada okunur.
    EXPECT_EQ(vtAc(yol)->meta(QStringLiteral("ikinci_uygulama")), "yazdı");
}
