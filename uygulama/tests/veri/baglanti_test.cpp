// SQLite sarmalayıcısı: değerlerin gidiş-dönüşü, işlemler, kapalı bağlantı, hatalar, LIKE kaçışı,
// ifade önbelleği ve iki bağlantının yazma kilidi.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <chrono>
#include <future>
#include <limits>
#include <thread>

#include "veri/baglanti.h"
#include "veri_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// db is declared after klasor and so destroyed before it: the connection closes before the
// directory holding its file is removed.
class BaglantiTesti : public ::testing::Test {
  protected:
    QTemporaryDir klasor;
    std::unique_ptr<Baglanti> db = hamAc(klasor.filePath(QStringLiteral("t.db")));

    void SetUp() override {
        // Column v has no declared type, so SQLite applies no conversion and stores each value in
        // the type it was bound with. The round-trip test depends on this.
        db->calistir(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, v)"));
    }
};

}  // namespace

TEST_F(BaglantiTesti, DegerlerTuruyleGeriOkunur) {
    // Picks values that are easily lost: both ends of the 64-bit range, empty text and an empty
    // blob that must not turn into NULL, a character outside the basic plane, and a blob with zero
    // bytes, whose length 3 has to be given explicitly.
    const Deger degerler[] = {
        Deger(),
        Deger(0),
        Deger(std::numeric_limits<std::int64_t>::min()),
        Deger(std::numeric_limits<std::int64_t>::max()),
        Deger(1.5),
        Deger(QStringLiteral("")),
        Deger(QStringLiteral("Çağrı Öztürk 😀 \u2028")),
        Deger(QByteArray("\0a\0", 3)),
        Deger(QByteArray()),
    };
    for (const Deger& d : degerler) {
        db->calistir(QStringLiteral("DELETE FROM t"), {});
        db->calistir(QStringLiteral("INSERT INTO t(id, v) VALUES (?, ?)"), {1, d});
        const auto satir = db->ilkSatir(QStringLiteral("SELECT v, typeof(v) AS tur FROM t"));
        ASSERT_TRUE(satir);
        // Read once by column name and once by index, since both must lead to the same value with
        // its type.
        EXPECT_EQ((*satir)[u"v"], d) << satir->metin(u"tur")->toStdString();
        EXPECT_EQ((*satir)[0], d);
    }
}

TEST_F(BaglantiTesti, SatirOkumaHatalari) {
    db->calistir(QStringLiteral("INSERT INTO t(id, v) VALUES (1, 'on iki')"));
    const auto satir = *db->ilkSatir(QStringLiteral("SELECT id, v FROM t"));
    EXPECT_EQ(satir.tamsayi(u"id"), 1);
    EXPECT_THROW(satir[u"yok"], ArgumanHatasi);
    // The row has columns 0 and 1, so 2 is the first index out of range.
    EXPECT_THROW(satir[2], ArgumanHatasi);
    try {
        // SQLite's own conversion would turn this text into 0. The wrapper must refuse instead and
        // name the offending text.
        satir.tamsayi(u"v");
        ADD_FAILURE();
    } catch (const BicimHatasi& h) {
        EXPECT_EQ(h.mesaj(), "Geçersiz sayı: on iki");
    }
    // No matching row gives an empty optional, which is different from a row whose value is NULL.
    EXPECT_FALSE(db->ilkSatir(QStringLiteral("SELECT v FROM t WHERE id = ?"), {2}));
}

TEST_F(BaglantiTesti, IslemBasaridaIsler_HatadaGeriAlinirVeHataAynenGecer) {
    // The value returned by the callback is passed through islem once the transaction has been
    // committed.
    EXPECT_EQ(db->islem([&] {
        db->calistir(QStringLiteral("INSERT INTO t(id, v) VALUES (1, 'a')"));
        return 7;
    }),
              7);

    try {
        // The rollback must not replace or wrap the error: the caller catches the same type with
        // the same message.
        db->islem([&] {
            db->calistir(QStringLiteral("INSERT INTO t(id, v) VALUES (2, 'b')"));
            throw BicimHatasi(QStringLiteral("özgün hata"));
        });
        ADD_FAILURE();
    } catch (const BicimHatasi& h) {
        EXPECT_EQ(h.mesaj(), "özgün hata");
    }
    // SQLite'ın kendi hatası da geri alınır.
    EXPECT_THROW(db->islem([&] {
        // This insert is valid by itself; it disappears only because the next one repeats id 1 and
        // rolls back the whole transaction.
        db->calistir(QStringLiteral("INSERT INTO t(id, v) VALUES (3, 'c')"));
        db->calistir(QStringLiteral("INSERT INTO t(id, v) VALUES (1, 'tekrar')"));
    }),
                 SqliteHatasi);
    EXPECT_FALSE(db->islemde());
    // Of the ids 1, 2 and 3 only 1 remains, from the transaction that succeeded.
    EXPECT_EQ(sayi(*db, QStringLiteral("SELECT count(*) FROM t")), 1);
}

TEST_F(BaglantiTesti, IcIceIslemAcilmazDistakiEtkilenmez) {
    db->islem([&] {
        db->calistir(QStringLiteral("INSERT INTO t(id, v) VALUES (1, 'a')"));
        // SQLite has no nested BEGIN, so a second islem on the same connection is refused. The
        // refusal must not roll back the outer transaction, whose row is still committed.
        EXPECT_THROW(db->islem([] {}), DurumHatasi);
        EXPECT_TRUE(db->islemde());
    });
    EXPECT_EQ(sayi(*db, QStringLiteral("SELECT count(*) FROM t")), 1);
}

TEST_F(BaglantiTesti, KapaliBaglantiAcikHataVerir) {
    // Prepared before closing, so the calls at the end of the list show that a statement outliving
    // its connection reports the closed database instead of touching a finalized handle.
    Ifade hazir = db->hazirla(QStringLiteral("SELECT v FROM t"));
    db->kapat();
    // Closing a second time must have no effect and raise no error.
    db->kapat();
    EXPECT_FALSE(db->acik());
    const std::function<void()> cagrilar[] = {
        [&] { db->calistir(QStringLiteral("SELECT 1")); },
        [&] { db->sorgu(QStringLiteral("SELECT 1")); },
        [&] { db->hazirla(QStringLiteral("SELECT 1")); },
        [&] { db->islem([] {}); },
        [&] { hazir.adim(); },
        [&] { hazir.bagla(1, 1); },
    };
    for (const auto& cagri : cagrilar) {
        try {
            cagri();
            ADD_FAILURE();
        } catch (const DurumHatasi& h) {
            EXPECT_EQ(h.mesaj(), "Veritabanı kapalı.");
        }
    }
}

TEST_F(BaglantiTesti, SqliteVeKullanimHatalari) {
    try {
        db->calistir(QStringLiteral("SELEC 1"), {});
        ADD_FAILURE();
    } catch (const SqliteHatasi& h) {
        // birincilKod() is the primary SQLite code and kod() the extended one. The primary key
        // violation below has extended code 1555, whose low byte 19 is the primary code
        // SQLITE_CONSTRAINT.
        EXPECT_EQ(h.birincilKod(), SQLITE_ERROR);
        EXPECT_TRUE(h.mesaj().startsWith(QStringLiteral("Veritabanı hatası: ")));
    }
    db->calistir(QStringLiteral("INSERT INTO t(id, v) VALUES (1, 'a')"));
    try {
        db->calistir(QStringLiteral("INSERT INTO t(id, v) VALUES (1, 'b')"), {});
        ADD_FAILURE();
    } catch (const SqliteHatasi& h) {
        EXPECT_EQ(h.kod(), SQLITE_CONSTRAINT_PRIMARYKEY);
    }
    // Eksik parametre ve ikinci bir ifade sessizce geçmez.
    EXPECT_THROW(db->calistir(QStringLiteral("SELECT ?, ?"), {1}), ArgumanHatasi);
    // SQLite compiles only the first statement of a text and hands back the rest. The text must be
    // refused before that first part runs, otherwise the DELETE would already have emptied the
    // table; the final count of 1 proves it did not.
    EXPECT_THROW(db->calistir(QStringLiteral("DELETE FROM t; DROP TABLE t"), {}), ArgumanHatasi);
    EXPECT_THROW(db->calistir(QStringLiteral("DELETE FROM t; bozuk"), {}), ArgumanHatasi);
    // A remainder of just whitespace and a comment is not a second statement. The result 0 is the
    // number of rows affected, since no row has id 9.
    EXPECT_EQ(db->calistir(QStringLiteral("DELETE FROM t WHERE id = 9; -- yorum\n"), {}), 0);
    EXPECT_EQ(sayi(*db, QStringLiteral("SELECT count(*) FROM t")), 1);
}

TEST_F(BaglantiTesti, HazirIfadeSifirlanipYenidenKullanilir) {
    Ifade ekle = db->hazirla(QStringLiteral("INSERT INTO t(id, v) VALUES (?, ?)"));
    for (int i = 1; i <= 3; ++i) {
        ekle.baglaHepsi({i, QString::number(i * 10)});
        // An INSERT yields no row, so adim() returns false even though it succeeded.
        EXPECT_FALSE(ekle.adim());
        // SQLite rejects new bindings on a statement that has been stepped and not reset, so
        // without this the second round could not bind its values.
        ekle.sifirla();
    }
    Ifade oku = db->hazirla(QStringLiteral("SELECT id, v FROM t ORDER BY id"));
    QStringList gorulen;
    while (oku.adim()) gorulen << *oku.satir().metin(u"v");
    EXPECT_EQ(gorulen, QStringList({"10", "20", "30"}));
}

TEST_F(BaglantiTesti, LikeKaciriliyor) {
    // The escape character itself must be escaped too. Without C++ escaping, 50%_a\b becomes
    // 50\%\_a\\b.
    EXPECT_EQ(likeKacis(u"50%_a\\b"), "50\\%\\_a\\\\b");
    // The values are chosen so that a wildcard left unescaped finds too much: searching 0% would
    // also return 500 and 5_0, and _ would return every row.
    for (const char* v : {"50%", "500", "5_0", "a\\b", "ab"}) {
        db->calistir(QStringLiteral("INSERT INTO t(v) VALUES (?)"), {QString::fromUtf8(v)});
    }
    auto bul = [&](const QString& aranan) {
        QStringList s;
        // The ESCAPE clause is required: SQLite's LIKE has no default escape character, so the
        // backslashes added by likeKacis would otherwise be matched literally.
        for (const Satir& r : db->sorgu(QStringLiteral("SELECT v FROM t WHERE v LIKE ? ESCAPE '\\' "
                                                       "ORDER BY v"),
                                        {u'%' + likeKacis(aranan) + u'%'})) {
            s << *r.metin(u"v");
        }
        return s;
    };
    EXPECT_EQ(bul(QStringLiteral("0%")), QStringList({"50%"}));
    EXPECT_EQ(bul(QStringLiteral("_")), QStringList({"5_0"}));
    EXPECT_EQ(bul(QStringLiteral("\\")), QStringList({"a\\b"}));
}

// --- ifade önbelleği -------------------------------------------------------------

TEST_F(BaglantiTesti, OnbellektenGelenIfadeEskiBagVeOkumaTasimaz) {
    const QString ekle = QStringLiteral("INSERT INTO t(id, v) VALUES (?, ?)");
    db->calistir(ekle, {1, QStringLiteral("bir")});
    // Aynı metin önbellekten gelir: ilk kullanımın bağları temizlenmiş olmalı.
    {
        Ifade ifade = db->hazirla(ekle);
        // Parameters count from 1, so this sets id to 2 and leaves v unbound. v must be stored as
        // NULL; if the earlier binding survived in the cache, the row would contain bir.
        ifade.bagla(1, 2);
        EXPECT_FALSE(ifade.adim());
    }
    EXPECT_EQ(db->ilkSatir(QStringLiteral("SELECT v FROM t WHERE id = 2"))->metin(u"v"),
              std::nullopt);

    // Yarıda bırakılan okuma sıfırlanır: tablo kilitli kalmaz, silinebilir.
    db->calistir(QStringLiteral("INSERT INTO t(id, v) VALUES (3, 'üç')"));
    const QString oku = QStringLiteral("SELECT id, v FROM t ORDER BY id");
    {
        // Only the first of three rows is read, so the statement is still active when the block
        // ends. An active read would make the DROP TABLE below fail.
        Ifade ifade = db->hazirla(oku);
        ASSERT_TRUE(ifade.adim());
    }
    db->calistir(QStringLiteral("DROP TABLE t"));
    // Şema değişince önbellekteki ifade yeni tabloya göre derlenir; sütun adları da yenidir.
    db->calistir(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, ad, v)"));
    db->calistir(ekle, {5, QStringLiteral("beş")});
    const auto satir = db->ilkSatir(QStringLiteral("SELECT * FROM t"));
    ASSERT_TRUE(satir);
    EXPECT_EQ(satir->adlar(), QStringList({"id", "ad", "v"}));
    EXPECT_EQ(satir->metin(u"v"), "beş");
}

TEST_F(BaglantiTesti, AyniIfadeIcIceKullanilabilir) {
    for (int i = 1; i <= 3; ++i) db->calistir(QStringLiteral("INSERT INTO t(id) VALUES (?)"), {i});
    const QString oku = QStringLiteral("SELECT id FROM t WHERE id >= ? ORDER BY id");
    Ifade dis = db->hazirla(oku);
    dis.baglaHepsi({1});
    QStringList ciftler;
    // While dis is being read, sorgu asks for the same text. It needs a statement of its own,
    // because sharing one would rebind and rewind the outer loop. With a = 2 the inner query
    // yields 2 and 3, giving 2-2 and 2-3.
    while (dis.adim()) {
        const std::int64_t a = *dis.satir().tamsayi(u"id");
        for (const Satir& r : db->sorgu(oku, {a})) {
            ciftler << QStringLiteral("%1-%2").arg(a).arg(*r.tamsayi(u"id"));
        }
    }
    EXPECT_EQ(ciftler, QStringList({"1-1", "1-2", "1-3", "2-2", "2-3", "3-3"}));
}

TEST_F(BaglantiTesti, ReddedilenIfadeOnbellegeGirmez) {
    const QString iki = QStringLiteral("DELETE FROM t; DROP TABLE t");
    // Two attempts, because a cached first part could slip through on the second one: a cache hit
    // would skip the check for the remainder and run the DELETE.
    for (int deneme = 0; deneme < 2; ++deneme) {
        EXPECT_THROW(db->calistir(iki, {}), ArgumanHatasi) << deneme;
    }
    // The table is empty from the start, so this mainly shows that it still exists and the DROP
    // did not run.
    EXPECT_EQ(sayi(*db, QStringLiteral("SELECT count(*) FROM t")), 0);
}

TEST_F(BaglantiTesti, KapanisOnbellektekiIfadeleriSonlandirir) {
    // Kapanmayan (sonlandırılmamış ifadesi kalan) bağlantı WAL dosyasını silmez.
    for (int i = 0; i < 3; ++i) {
        db->calistir(QStringLiteral("INSERT INTO t(v) VALUES (?)"), {i});
        db->sorgu(QStringLiteral("SELECT v FROM t WHERE v = ?"), {i});
    }
    // Puts a statement used inside a transaction in the cache as well. Of the values 0, 1 and 2 it
    // removes 0, which leaves the two rows counted after reopening.
    db->islem([&] { db->calistir(QStringLiteral("DELETE FROM t WHERE v = ?"), {0}); });
    const QString wal = klasor.filePath(QStringLiteral("t.db-wal"));
    // Without this the later check could pass for a connection that had never created a WAL file.
    ASSERT_TRUE(QFile::exists(wal));
    db->kapat();
    EXPECT_FALSE(QFile::exists(wal));
    // Yeniden açılan dosya yazılanları taşır.
    db = hamAc(klasor.filePath(QStringLiteral("t.db")));
    EXPECT_EQ(sayi(*db, QStringLiteral("SELECT count(*) FROM t")), 2);
}

// --- iki bağlantı, bir dosya ---------------------------------------------------------

TEST_F(BaglantiTesti, IkinciBaglantiYazmaKilidiniBekler) {
    struct Durum {
        const char* ad;
        std::optional<int> bekleme;  // boşsa varsayılan
        bool yazar;
    };
    const Durum durumlar[] = {
        {"varsayılan bekleme", std::nullopt, true},
        {"beklemesiz", 0, false},
    };
    const QString yol = klasor.filePath(QStringLiteral("t.db"));
    for (const auto& d : durumlar) {
        auto ikinci = hamAc(yol);
        if (d.bekleme) ikinci->setMesgulBeklemesi(*d.bekleme);
        // Two signals fix the order between the threads: kilitAlindi says the write lock is held,
        // denendi lets the other thread go on to its commit.
        std::promise<void> kilitAlindi, denendi;
        auto denendiGelecek = denendi.get_future();
        // Öteki bağlantı kendi iş parçacığında kilidi alır; ikinci bağlantı denemeye başlayınca
        // bir süre tutup bırakır (beklemesiz durumda ikinci deneme bitene dek tutar).
        std::thread oteki([&] {
            auto birinci = hamAc(yol);
            birinci->calistir(QStringLiteral("BEGIN IMMEDIATE"));
            birinci->calistir(QStringLiteral("INSERT INTO t(v) VALUES ('birinci')"));
            kilitAlindi.set_value();
            denendiGelecek.wait();
            // The default wait has to be longer than these 200 ms, otherwise the second connection
            // would give up before the commit.
            if (d.yazar) std::this_thread::sleep_for(std::chrono::milliseconds(200));
            birinci->calistir(QStringLiteral("COMMIT"));
        });
        kilitAlindi.get_future().wait();
        bool yazdi = false;
        if (d.yazar) {
            // Signalled before the write, because the write blocks until the other thread commits.
            // Signalling afterwards would leave each side waiting for the other until the busy
            // wait ran out.
            denendi.set_value();
            ikinci->islem([&] {
                ikinci->calistir(QStringLiteral("INSERT INTO t(v) VALUES (?)"), {"ikinci"});
            });
            yazdi = true;
        } else {
            try {
                ikinci->islem([&] {
                    ikinci->calistir(QStringLiteral("INSERT INTO t(v) VALUES (?)"), {"ikinci"});
                });
                yazdi = true;
            } catch (const SqliteHatasi& h) {
                EXPECT_EQ(h.birincilKod(), SQLITE_BUSY) << d.ad;
            }
            // Signalled only after the attempt, so the lock is certainly held while the connection
            // without a wait tries to write.
            denendi.set_value();
        }
        oteki.join();
        EXPECT_EQ(yazdi, d.yazar) << d.ad;
        EXPECT_EQ(sayi(*ikinci, QStringLiteral("SELECT count(*) FROM t WHERE v = 'ikinci'")),
                  d.yazar ? 1 : 0)
            << d.ad;
        // Both cases use the same file, so the rows must go before the next one counts.
        ikinci->calistir(QStringLiteral("DELETE FROM t"));
    }
}

// --- kapanış ve kesme ------------------------------------------------------------------

// Kapanış başlayınca kilidi tutmayan çağıran kilidi beklemeden "Veritabanı kapalı." alır. Yazarda
// kilidi tutan iş parçacığı işlemini bitirir (yazdığı kalır); okuyucuda onun çağrıları da düşer.
TEST_F(BaglantiTesti, KapanisBaslayincaCagrilarKilidiBeklemedenDuser) {
    struct Durum {
        const char* ad;
        bool okuyucu;
    };
    const Durum durumlar[] = {{"yazar", false}, {"okuyucu", true}};
    const QString yol = klasor.filePath(QStringLiteral("t.db"));
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        auto b = hamAc(yol);
        if (d.okuyucu) b->setOkuyucu();
        std::promise<void> tutuyor, kapandi;
        std::optional<QString> sahibinHatasi;
        std::thread sahip([&] {
            // The holder keeps this lock across islem below, so locking again from the same thread
            // must be possible.
            const auto kilit = b->kilitle();
            tutuyor.set_value();
            kapandi.get_future().wait();
            try {
                b->islem([&] { b->calistir(QStringLiteral("INSERT INTO t(v) VALUES ('son')")); });
            } catch (const DurumHatasi& h) {
                sahibinHatasi = h.mesaj();
            }
        });
        // From here the other thread holds the lock, so a call on this thread that tried to take
        // it would hang: the holder is not released until kapandi is set. The wait counter is
        // reset at this point so that only the calls below can add to it.
        tutuyor.get_future().wait();
        guiKilitBeklemesiniSifirla();
        // Only the first call reports that it started the shutdown. acik() is already false at
        // this point, before kapat() runs and while the lock is still held elsewhere.
        EXPECT_TRUE(b->kapanisiBaslat());
        EXPECT_FALSE(b->kapanisiBaslat());
        EXPECT_FALSE(b->acik());
        const std::function<void()> cagrilar[] = {
            [&] { b->sorgu(QStringLiteral("SELECT 1")); },
            [&] { b->calistir(QStringLiteral("SELECT 1")); },
            [&] { b->kilitle(); },
        };
        for (const auto& cagri : cagrilar) EXPECT_THROW(cagri(), VeritabaniKapaliHatasi);
        EXPECT_EQ(guiKilitBeklemesi().sayi, 0);
        kapandi.set_value();
        sahip.join();
        b->kapat();
        if (d.okuyucu) {
            EXPECT_EQ(sahibinHatasi, "Veritabanı kapalı.");
        } else {
            EXPECT_EQ(sahibinHatasi, std::nullopt);
        }
    }
    // Both cases insert into the same file. The writer's row was committed during shutdown and the
    // reader's was refused, so exactly one remains.
    EXPECT_EQ(sayi(*hamAc(yol), QStringLiteral("SELECT count(*) FROM t WHERE v = 'son'")), 1);
}

// Kilidi tutanın kesme sorusu ya da kes() yürüyen sorguyu SQLITE_INTERRUPT ile bitirir; okuyucu
// kapanırken kesilen sorgu kapalı veritabanıdır. Yazarın kapanışı kilit sahibinin sorgusunu kesmez.
TEST_F(BaglantiTesti, YuruyenSorguKesilir) {
    // Has to run long enough for the interrupt question to be asked at least once; soruldu checks
    // that it was.
    const QString uzun = QStringLiteral(
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 300000) "
        "SELECT count(*) FROM s");
    struct Durum {
        const char* ad;
        bool okuyucu;
        std::function<bool(Baglanti&)> soru;  // ilk soruda çağrılır
        std::optional<int> kod;               // beklenen SQLite kodu; boşsa kapalı ya da biter
        bool kapali;
    };
    const Durum durumlar[] = {
        {"soru kesiyor", false, [](Baglanti&) { return true; }, SQLITE_INTERRUPT, false},
        {"başka yerden kes()", false,
         [](Baglanti& b) {
             // Joining inside the question guarantees that kes() is called while the query is
             // running. Returning false shows that the interruption comes from kes() and not from
             // the answer.
             std::thread([&b] { b.kes(); }).join();
             return false;
         },
         SQLITE_INTERRUPT, false},
        {"okuyucu kapanıyor", true,
         [](Baglanti& b) {
             std::thread([&b] { b.kapanisiBaslat(); }).join();
             return false;
         },
         std::nullopt, true},
        {"yazar kapanıyor", false,
         [](Baglanti& b) {
             std::thread([&b] { b.kapanisiBaslat(); }).join();
             return false;
         },
         std::nullopt, false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        auto b = hamAc(klasor.filePath(QStringLiteral("t.db")));
        if (d.okuyucu) b->setOkuyucu();
        bool soruldu = false;
        // Runs the case's action on the first question only and answers false afterwards, so the
        // shutdown or interrupt is triggered once.
        const std::function<bool()> soru = [&] {
            if (soruldu) return false;
            soruldu = true;
            return d.soru(*b);
        };
        // This thread is the lock holder during the query. The writer case depends on that:
        // shutdown from another thread must let the holder's query finish, while a reader's is cut
        // off.
        const auto kilit = b->kilitle();
        // Only a pointer is passed, so soru must stay alive while it is installed. The previous
        // question is returned and put back below, before soru goes out of scope.
        const auto onceki = b->kesmeSorusunuKur(&soru);
        EXPECT_EQ(onceki, nullptr);
        try {
            EXPECT_EQ(sayi(*b, uzun), 300000);
            // Reached only if the query ran to its end, which is allowed just for the writer being
            // closed: no expected code and not reported as closed.
            EXPECT_FALSE(d.kod || d.kapali);
        } catch (const VeritabaniKapaliHatasi&) {
            EXPECT_TRUE(d.kapali);
        } catch (const SqliteHatasi& h) {
            // A case with no expected code compares against -1, which no SQLite error code equals,
            // so an unexpected SQLite error fails the test.
            EXPECT_EQ(h.birincilKod(), d.kod.value_or(-1));
        }
        EXPECT_TRUE(soruldu);
        b->kesmeSorusunuKur(onceki);
        // Soru kaldırılınca (ve bağlantı açıksa) aynı sorgu sonuna dek yürür.
        if (b->acik()) {
            EXPECT_EQ(sayi(*b, uzun), 300000);
        }
    }
}
