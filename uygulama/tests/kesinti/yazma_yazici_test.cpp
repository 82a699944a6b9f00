// Yazmaların yazdırmadan aldıkları: yazıcı ayarı (meta anahtarları ve cihaz kaydı haritası) ve
// satışın yanında saklanan fiş verisi.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "../veri/veri_destegi.h"
#include "belge/fis_belgesi.h"
#include "yazdirma/yazici_ayari.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Member order matters here: klasor is built first, so its path exists when vt opens the database,
// and vt is destroyed first, before the temporary directory is removed.
struct Ortam {
    QTemporaryDir klasor;
    std::shared_ptr<Veritabani> vt = vtAc(klasor.filePath(QStringLiteral("lorbek-7.db")));
};

}  // namespace

// Stored values are matched exactly, including case: "ag" selects YaziciTuru::ag, while "Ag"
// leaves the default. The same goes for "cp857" against "CP857", and the automatic flag accepts
// "1" but not "true".
TEST(YaziciAyari, MetaOkumaVarsayilanlaraDuser) {
    Ortam o;
    EXPECT_EQ(YaziciAyari::oku(*o.vt), YaziciAyari());
    // Spelling the defaults out once gives the table a fixed base, because its expected values are
    // kopya() edits of a default YaziciAyari.
    EXPECT_EQ(YaziciAyari(), YaziciAyari(YaziciTuru::yok, QString(), KodSayfasi::sadelestir,
                                         FisBoyutu::rulo80, false));
    const struct {
        const char* anahtar;
        const char* deger;
        YaziciAyari beklenen;
    } durumlar[] = {
        {"yazici_turu", "Ag", YaziciAyari()},
        {"yazici_turu", "ag", YaziciAyari().kopya({.tur = YaziciTuru::ag})},
        {"yazici_kod_sayfasi", "cp857", YaziciAyari().kopya({.kodSayfasi = KodSayfasi::cp857})},
        {"yazici_kod_sayfasi", "CP857", YaziciAyari()},
        {"yazici_boyut", "a4", YaziciAyari().kopya({.boyut = FisBoyutu::a4})},
        {"otomatik_yazdir", "true", YaziciAyari()},
        {"otomatik_yazdir", "1", YaziciAyari().kopya({.otomatik = true})},
        {"yazici_adres", "192.168.1.20:9100",
         YaziciAyari().kopya({.adres = QStringLiteral("192.168.1.20:9100")})},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.deger);
        // One database serves the whole table, so the five keys are cleared before each row.
        // Otherwise the "ag" written by the second row would still be there when the code page
        // rows are compared.
        for (const char* a : {"yazici_turu", "yazici_adres", "yazici_kod_sayfasi", "yazici_boyut",
                              "otomatik_yazdir"})
            o.vt->metaYaz(QLatin1String(a), std::nullopt);
        o.vt->metaYaz(QLatin1String(d.anahtar), QString::fromLatin1(d.deger));
        EXPECT_EQ(YaziciAyari::oku(*o.vt), d.beklenen);
    }
}

TEST(YaziciAyari, YazOkuVeHaritaGidisDonus) {
    Ortam o;
    const YaziciAyari a(YaziciTuru::bluetooth, QStringLiteral("00:11:22:33:44:55"),
                        KodSayfasi::cp857, FisBoyutu::a4, true);
    a.yaz(*o.vt);
    EXPECT_EQ(YaziciAyari::oku(*o.vt), a);
    EXPECT_EQ(o.vt->meta(QStringLiteral("yazici_turu")), QStringLiteral("bluetooth"));
    EXPECT_EQ(o.vt->meta(QStringLiteral("otomatik_yazdir")), QStringLiteral("1"));
    // Switching the flag off stores an explicit "0" over the earlier "1"; the key does not
    // disappear.
    a.kopya({.otomatik = false}).yaz(*o.vt);
    EXPECT_EQ(o.vt->meta(QStringLiteral("otomatik_yazdir")), QStringLiteral("0"));

    // Comparing the text pins key names and their order as well as the values. The map uses
    // shorter names than the meta table, for example "tur" for "yazici_turu" and "otomatik" for
    // "otomatik_yazdir".
    EXPECT_EQ(jsonMetni(a.json()),
              QStringLiteral("{\"tur\":\"bluetooth\",\"adres\":\"00:11:22:33:44:55\","
                             "\"kod_sayfasi\":\"cp857\",\"boyut\":\"a4\","
                             "\"otomatik\":true}"));
    // json() without an argument writes the map, and json(map) reads it back.
    EXPECT_EQ(YaziciAyari::json(a.json()), a);
}

TEST(YaziciAyari, YazimTekIslemde) {
    Ortam o;
    YaziciAyari(YaziciTuru::ag, QStringLiteral("eski"), KodSayfasi::cp857, FisBoyutu::rulo80, false)
        .yaz(*o.vt);
    // The trigger is added after the first save, so the old values are already stored.
    // RAISE(ABORT) undoes just the statement that hit it; the keys written before 'yazici_boyut'
    // go back to their old values only if yaz() wraps the writes in one transaction.
    o.vt->db().calistir(QStringLiteral(
        "CREATE TRIGGER boyutYok BEFORE INSERT ON meta WHEN NEW.anahtar = 'yazici_boyut' "
        "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"));
    const YaziciAyari yeni(YaziciTuru::sistem, QStringLiteral("yeni"), KodSayfasi::sadelestir,
                           FisBoyutu::a4, true);
    EXPECT_THROW(yeni.yaz(*o.vt), SqliteHatasi);
    // Yarım yazım kalmaz: ilk üç anahtar da eski değerinde.
    EXPECT_EQ(YaziciAyari::oku(*o.vt).adres(), QStringLiteral("eski"));
    EXPECT_EQ(YaziciAyari::oku(*o.vt).tur(), YaziciTuru::ag);
}

// Reading a map does not throw on bad content. A numeric address is taken as text (9100 becomes
// "9100"), a null address keeps the default while "tur" beside it is still read, and a map that is
// an array or null gives plain defaults. Unlike the meta table, the flag here needs a real true:
// both 1 and "1" are refused.
TEST(YaziciAyari, HaritaOkumasi) {
    const struct {
        const char* harita;
        YaziciAyari beklenen;
    } durumlar[] = {
        {R"({"adres":9100})", YaziciAyari().kopya({.adres = QStringLiteral("9100")})},
        {R"({"adres":null,"tur":"sistem"})", YaziciAyari().kopya({.tur = YaziciTuru::sistem})},
        {R"({"tur":1,"kod_sayfasi":"x","boyut":"A4"})", YaziciAyari()},
        {R"({"otomatik":"1"})", YaziciAyari()},
        {R"({"otomatik":1})", YaziciAyari()},
        {R"({"otomatik":true})", YaziciAyari().kopya({.otomatik = true})},
        {R"([1,2])", YaziciAyari()},
        {R"(null)", YaziciAyari()},
    };
    for (const auto& d : durumlar) {
        EXPECT_EQ(YaziciAyari::json(SiraliJson::parse(d.harita)), d.beklenen) << d.harita;
    }
}

TEST(YaziciAyari, KopyaYalnizVerileniDegistirir) {
    const YaziciAyari a(YaziciTuru::ag, QStringLiteral("yazici:9100"), KodSayfasi::cp857,
                        FisBoyutu::a4, false);
    const YaziciAyari b = a.kopya({.otomatik = true});
    EXPECT_EQ(b, YaziciAyari(YaziciTuru::ag, QStringLiteral("yazici:9100"), KodSayfasi::cp857,
                             FisBoyutu::a4, true));
    // An empty change set must give back an equal value.
    EXPECT_EQ(a.kopya({}), a);
}

TEST(FisVerisi, SatirlarinDigerVergileriSepetSirasiyla) {
    // An empty cart still produces a "lines" array, and the rounding text is passed through as
    // given.
    EXPECT_EQ(FisBelgesi::fisVerisi({}, QStringLiteral("none")),
              QStringLiteral("{\"cash_rounding\":\"none\",\"lines\":[]}"));
    SepetSatiri birimli;
    birimli.digerVergiler.otvMode = OtvMode::unit;
    birimli.digerVergiler.otvUnitAmount = QStringLiteral("2.50");
    birimli.digerVergiler.oivRate = QStringLiteral("0.075");
    SepetSatiri konaklama;
    konaklama.digerVergiler.accommodationRate = QStringLiteral("0.02");
    konaklama.digerVergiler.otvRate = QString();  // verilmemiş: null
    // Two kinds of absence meet in the second line: otvRate was set to a null QString and becomes
    // JSON null, while the untouched amounts keep their "0" text. An unset otvMode is written as
    // null too.
    EXPECT_EQ(FisBelgesi::fisVerisi({birimli, konaklama}, QStringLiteral("0.50")),
              QStringLiteral("{\"cash_rounding\":\"0.50\",\"lines\":["
                             "{\"otv_mode\":\"unit\",\"otv_rate\":\"0\",\"otv_unit_amount\":"
                             "\"2.50\",\"oiv_rate\":\"0.075\",\"accommodation_rate\":\"0\"},"
                             "{\"otv_mode\":null,\"otv_rate\":null,\"otv_unit_amount\":\"0\","
                             "\"oiv_rate\":\"0\",\"accommodation_rate\":\"0.02\"}]}"));
}
