// Ham okuyucu: sütunları Ifade::sutun ile aynı türde ve değerde verir, metni kopyasız; okurken
// bağlantıyı kendine ayırır.
#include <gtest/gtest.h>

#include <QFile>
#include <future>
#include <limits>

#include "veri/baglanti.h"
#include "veri_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

class HamOkuyucuTesti : public ::testing::Test {
  protected:
    QTemporaryDir klasor;
    std::unique_ptr<Baglanti> db = hamAc(klasor.filePath(QStringLiteral("h.db")));

    void SetUp() override {
        db->calistir(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, v)"));
    }
};

// Ham değerin Deger karşılığı: tamsayı ve metin ham okunur, öbürleri deger() ile.
Deger hamdanDeger(const HamOkuyucu& r, int konum) {
    const HamOkuyucu::HamDeger d = r.oku(konum);
    switch (d.tur) {
        case HamOkuyucu::Tur::bos:
            return Deger();
        case HamOkuyucu::Tur::tamsayi:
            return Deger(d.tamsayi);
        case HamOkuyucu::Tur::metin:
            return Deger(QString::fromUtf8(d.metin));
        default:
            return r.deger(konum);
    }
}

}  // namespace

TEST_F(HamOkuyucuTesti, DegerlerIfadeninkiyleAyni) {
    const Deger degerler[] = {
        Deger(),
        Deger(0),
        Deger(std::numeric_limits<std::int64_t>::min()),
        Deger(std::numeric_limits<std::int64_t>::max()),
        Deger(1.5),
        Deger(QStringLiteral("")),
        Deger(QStringLiteral("Çağrı Öztürk 😀 \u2028")),
        Deger(QString(QChar(u'\0')) + QStringLiteral("a")),
        Deger(QByteArray("\0a\0", 3)),
        Deger(QByteArray()),
    };
    for (const Deger& d : degerler) {
        db->calistir(QStringLiteral("DELETE FROM t"), {});
        db->calistir(QStringLiteral("INSERT INTO t(id, v) VALUES (?, ?)"), {1, d});
        Ifade ifade = db->hazirla(QStringLiteral("SELECT v, typeof(v) AS tur FROM t"));
        HamOkuyucu r(ifade);
        ASSERT_TRUE(r.adim());
        const std::string tur = r.oku(1).metin.toByteArray().toStdString();
        EXPECT_EQ(hamdanDeger(r, 0), d) << tur;
        // Ham okuma sütunun türünü değiştirmez: aynı satır Deger olarak da aynı okunur.
        EXPECT_EQ(r.deger(0), d) << tur;
        EXPECT_EQ(r.satir()[u"v"], d) << tur;
        EXPECT_FALSE(r.adim());
    }
}

TEST_F(HamOkuyucuTesti, SatirlarSirayla_HatalarIfadeninki) {
    for (int i = 1; i <= 3; ++i) {
        db->calistir(QStringLiteral("INSERT INTO t(id, v) VALUES (?, ?)"), {i, i * 10});
    }
    Ifade ifade = db->hazirla(QStringLiteral("SELECT id, v FROM t ORDER BY id DESC"));
    {
        HamOkuyucu r(ifade);
        std::vector<std::int64_t> okunan;
        while (r.adim()) okunan.push_back(r.oku(1).tamsayi);
        EXPECT_EQ(okunan, (std::vector<std::int64_t>{30, 20, 10}));
    }
    // Okuyucu gidince ifade yine kullanılır.
    ifade.sifirla();
    EXPECT_TRUE(ifade.adim());

    // Adımdaki hata SqliteHatasi'dır.
    db->calistir(QStringLiteral("INSERT INTO t(id, v) VALUES (4, 'x')"));
    Ifade hatali = db->hazirla(QStringLiteral("SELECT json_extract(v, '$') FROM t WHERE id = 4"));
    HamOkuyucu r(hatali);
    EXPECT_THROW(r.adim(), SqliteHatasi);

    // Kapalı bağlantının ifadesi okunamaz.
    Ifade kapanan = db->hazirla(QStringLiteral("SELECT 1"));
    db->kapat();
    EXPECT_THROW(HamOkuyucu{kapanan}, DurumHatasi);
}

// Okuyucu yaşadıkça bağlantı bu iş parçacığınındır: başka iş parçacığının çağrısı okuma bitince
// çalışır ve o ana dek yazılmamış veriyi görmez.
TEST_F(HamOkuyucuTesti, OkurkenBaglantiAyrilir) {
    db->calistir(QStringLiteral("INSERT INTO t(id, v) VALUES (1, 'a'), (2, 'b')"));
    Ifade ifade = db->hazirla(QStringLiteral("SELECT v FROM t ORDER BY id"));
    std::future<void> yazan;
    {
        HamOkuyucu r(ifade);
        ASSERT_TRUE(r.adim());
        yazan = std::async(std::launch::async, [&] {
            db->calistir(QStringLiteral("INSERT INTO t(id, v) VALUES (3, 'c')"));
        });
        int satir = 1;
        while (r.adim()) ++satir;
        EXPECT_EQ(satir, 2);
    }
    yazan.get();
    EXPECT_EQ(db->ilkSatir(QStringLiteral("SELECT count(*) AS n FROM t"))->tamsayi(u"n"), 3);
}
