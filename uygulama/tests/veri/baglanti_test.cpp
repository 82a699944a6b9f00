// SQLite sarmalayıcısı: değerlerin gidiş-dönüşü, işlemler, kapalı bağlantı, hatalar, LIKE kaçışı.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>

#include "veri/baglanti.h"
#include "veri_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

class BaglantiTesti : public ::testing::Test {
  protected:
    QTemporaryDir klasor;
    std::unique_ptr<Baglanti> db = hamAc(klasor.filePath(QStringLiteral("t.db")));

    void SetUp() override {
        db->calistir(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, v)"));
    }
};

}  // namespace

TEST_F(BaglantiTesti, DegerlerTuruyleGeriOkunur) {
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
        EXPECT_EQ((*satir)[u"v"], d) << satir->metin(u"tur")->toStdString();
        EXPECT_EQ((*satir)[0], d);
    }
}

TEST_F(BaglantiTesti, SatirOkumaHatalari) {
    db->calistir(QStringLiteral("INSERT INTO t(id, v) VALUES (1, 'on iki')"));
    const auto satir = *db->ilkSatir(QStringLiteral("SELECT id, v FROM t"));
    EXPECT_EQ(satir.tamsayi(u"id"), 1);
    EXPECT_THROW(satir[u"yok"], ArgumanHatasi);
    EXPECT_THROW(satir[2], ArgumanHatasi);
    try {
        satir.tamsayi(u"v");
        ADD_FAILURE();
    } catch (const BicimHatasi& h) {
        EXPECT_EQ(h.mesaj(), "Geçersiz sayı: on iki");
    }
    EXPECT_FALSE(db->ilkSatir(QStringLiteral("SELECT v FROM t WHERE id = ?"), {2}));
}

TEST_F(BaglantiTesti, IslemBasaridaIsler_HatadaGeriAlinirVeHataAynenGecer) {
    EXPECT_EQ(db->islem([&] {
        db->calistir(QStringLiteral("INSERT INTO t(id, v) VALUES (1, 'a')"));
        return 7;
    }),
              7);

    try {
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
        db->calistir(QStringLiteral("INSERT INTO t(id, v) VALUES (3, 'c')"));
        db->calistir(QStringLiteral("INSERT INTO t(id, v) VALUES (1, 'tekrar')"));
    }),
                 SqliteHatasi);
    EXPECT_FALSE(db->islemde());
    EXPECT_EQ(sayi(*db, QStringLiteral("SELECT count(*) FROM t")), 1);
}

TEST_F(BaglantiTesti, IcIceIslemAcilmazDistakiEtkilenmez) {
    db->islem([&] {
        db->calistir(QStringLiteral("INSERT INTO t(id, v) VALUES (1, 'a')"));
        EXPECT_THROW(db->islem([] {}), DurumHatasi);
        EXPECT_TRUE(db->islemde());
    });
    EXPECT_EQ(sayi(*db, QStringLiteral("SELECT count(*) FROM t")), 1);
}

TEST_F(BaglantiTesti, KapaliBaglantiAcikHataVerir) {
    Ifade hazir = db->hazirla(QStringLiteral("SELECT v FROM t"));
    db->kapat();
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
    EXPECT_THROW(db->calistir(QStringLiteral("DELETE FROM t; DROP TABLE t"), {}), ArgumanHatasi);
    EXPECT_THROW(db->calistir(QStringLiteral("DELETE FROM t; bozuk"), {}), ArgumanHatasi);
    EXPECT_EQ(db->calistir(QStringLiteral("DELETE FROM t WHERE id = 9; -- yorum\n"), {}), 0);
    EXPECT_EQ(sayi(*db, QStringLiteral("SELECT count(*) FROM t")), 1);
}

TEST_F(BaglantiTesti, HazirIfadeSifirlanipYenidenKullanilir) {
    Ifade ekle = db->hazirla(QStringLiteral("INSERT INTO t(id, v) VALUES (?, ?)"));
    for (int i = 1; i <= 3; ++i) {
        ekle.baglaHepsi({i, QString::number(i * 10)});
        EXPECT_FALSE(ekle.adim());
        ekle.sifirla();
    }
    Ifade oku = db->hazirla(QStringLiteral("SELECT id, v FROM t ORDER BY id"));
    QStringList gorulen;
    while (oku.adim()) gorulen << *oku.satir().metin(u"v");
    EXPECT_EQ(gorulen, QStringList({"10", "20", "30"}));
}

TEST_F(BaglantiTesti, LikeKaciriliyor) {
    EXPECT_EQ(likeKacis(u"50%_a\\b"), "50\\%\\_a\\\\b");
    for (const char* v : {"50%", "500", "5_0", "a\\b", "ab"}) {
        db->calistir(QStringLiteral("INSERT INTO t(v) VALUES (?)"), {QString::fromUtf8(v)});
    }
    auto bul = [&](const QString& aranan) {
        QStringList s;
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
