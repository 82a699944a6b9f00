/*
 * Tests three sets of shared rules: which addresses may be used, how JSON is read, and how a file
 * is replaced without leftovers. The JSON tests move from single fields to whole texts, where a
 * nesting limit applies, and expect an empty result or a discarded value for bad input. The file
 * tests share a fixture with a temporary directory and look at what remains there after success
 * and failure.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "atomik_dosya.h"
#include "guvenli_adres.h"
#include "json_alanlari.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace lorbek;

namespace {

TEST(GuvenliAdres, HttpsYaDaYalnizYerelDonguyeHttp) {
    const std::pair<const char*, bool> durumlar[] = {
        {"https://a.ornek.com/api/v1", true},
        {"https://1.2.3.4", true},
        {"HTTPS://A.ORNEK.COM", true},
        {"http://127.0.0.1:8080", true},
        {"http://127.45.6.7", true},
        {"http://127.1", true},        // kısa IPv4 yazımı
        {"http://2130706433/", true},  // tek sayılı IPv4 yazımı
        {"http://0x7f.0.0.1/", true},  // onaltılık parça
        {"http://[::1]:9", true},
        {"http://[0:0:0:0:0:0:0:1]/", true},
        {"http://[::ffff:127.0.0.1]/", true},
        {"http://[::ffff:7f00:1]/", true},
        {"http://localhost:1", true},
        {"http://LocalHost", true},
        {"http://a.ornek.com", false},
        {"http://10.0.0.1", false},
        {"http://0.0.0.0", false},
        {"http://128.0.0.1", false},
        {"http://localhost.ornek.com", false},
        {"http://localhost.", false},
        {"http://127.0.0.1.nip.io", false},
        {"http://[::2]", false},
        {"http://[::]", false},
        {"http://[::127.0.0.1]", false},  // eski IPv4 uyumlu biçim döngü değildir
        {"http://[::ffff:10.0.0.1]", false},
        {"ftp://127.0.0.1", false},
        {"https://", false},
        {"a.ornek.com", false},
        {"", false},
    };
    for (const auto& [adres, beklenen] : durumlar)
        EXPECT_EQ(guvenliAdres(QUrl(QString::fromLatin1(adres))), beklenen) << adres;
}

// The readers differ in strictness. metinDegeri takes real strings only, metinBicimi also turns
// other values into JSON text, and both treat null like a missing field.
TEST(JsonAlanlari, TuruTutmayanAlanBosDoner) {
    const SiraliJson j = SiraliJson::parse(R"({
        "m": "metin", "s": 7, "k": 1.5, "b": true, "y": false, "n": null,
        "l": [1], "o": {"a": 1}, "buyuk": 18446744073709551615, "eksi": -3})");
    EXPECT_EQ(metinDegeri(j, "m"), "metin");
    for (const char* ad : {"s", "b", "n", "l", "o", "yok"}) EXPECT_FALSE(metinDegeri(j, ad)) << ad;

    EXPECT_EQ(metinBicimi(j, "m"), "metin");
    EXPECT_EQ(metinBicimi(j, "s"), "7");
    EXPECT_EQ(metinBicimi(j, "b"), "true");
    EXPECT_EQ(metinBicimi(j, "o"), R"({"a":1})");
    EXPECT_FALSE(metinBicimi(j, "n"));
    EXPECT_FALSE(metinBicimi(j, "yok"));

    EXPECT_EQ(tamsayiDegeri(j, "s"), 7);
    EXPECT_EQ(tamsayiDegeri(j, "eksi"), -3);
    for (const char* ad : {"k", "m", "b", "buyuk", "yok"}) EXPECT_FALSE(tamsayiDegeri(j, ad)) << ad;

    EXPECT_TRUE(dogruMu(j, "b"));
    for (const char* ad : {"y", "s", "m", "n", "yok"}) EXPECT_FALSE(dogruMu(j, ad)) << ad;
    // An empty optional is not equal to false, so this demands a false that was really read.
    EXPECT_EQ(mantiksalDegeri(j, "y"), false);
    EXPECT_FALSE(mantiksalDegeri(j, "s"));

    ASSERT_NE(listeDegeri(j, "l"), nullptr);
    EXPECT_EQ(listeDegeri(j, "o"), nullptr);
    ASSERT_NE(nesneDegeri(j, "o"), nullptr);
    EXPECT_EQ(nesneDegeri(j, "l"), nullptr);
}

// 2^63 ve üstü eksi bir sayıya dönmez; hoşgörülü okuma kesri atar, aralık dışını boş verir.
TEST(JsonAlanlari, TamsayiKatiVeHosgoruluOkunur) {
    struct Durum {
        const char* metin;
        std::optional<std::int64_t> kati;
        std::optional<std::int64_t> kesik;
    };
    // 1e3 is whole, but the parser stores it as a floating-point number, so the strict reader
    // refuses it. The tolerant one cuts -2.9 towards zero to -2, not down to -3. 9.3e18 lies above
    // 2^63, about 9.22e18, so it must be refused before conversion.
    const Durum durumlar[] = {
        {"7", 7, 7},
        {"-3", -3, -3},
        {"9223372036854775807", INT64_MAX, INT64_MAX},
        {"-9223372036854775808", INT64_MIN, INT64_MIN},
        {"9223372036854775808", std::nullopt, std::nullopt},
        {"18446744073709551615", std::nullopt, std::nullopt},
        {"2.9", std::nullopt, 2},
        {"-2.9", std::nullopt, -2},
        {"1e3", std::nullopt, 1000},
        {"9.3e18", std::nullopt, std::nullopt},
        {"-9.3e18", std::nullopt, std::nullopt},
        {"1e400", std::nullopt, std::nullopt},
        {"\"5\"", std::nullopt, std::nullopt},
        {"true", std::nullopt, std::nullopt},
        {"null", std::nullopt, std::nullopt},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.metin);
        // With false as the last argument a parse failure gives a discarded value instead of an
        // exception. 1e400 takes this path, since it doesn't fit a double, and the readers must
        // return empty for it.
        const SiraliJson sirali = SiraliJson::parse(d.metin, nullptr, false);
        const Json duz = Json::parse(d.metin, nullptr, false);
        EXPECT_EQ(tamsayiOku(sirali), d.kati);
        EXPECT_EQ(tamsayiOku(duz), d.kati);
        EXPECT_EQ(kesikTamsayiOku(sirali), d.kesik);
        EXPECT_EQ(kesikTamsayiOku(duz), d.kesik);
        const SiraliJson nesne = {{"a", sirali}};
        EXPECT_EQ(tamsayiDegeri(nesne, "a"), d.kati);
        EXPECT_EQ(kesikTamsayiDegeri(nesne, "a"), d.kesik);
    }
}

TEST(JsonAlanlari, DoluMetinVeMetinYazimi) {
    const SiraliJson j = SiraliJson::parse(R"({"m": "x", "bos": "", "s": 3, "n": null})");
    EXPECT_EQ(doluMetinDegeri(j, "m"), "x");
    for (const char* ad : {"bos", "s", "n", "yok"}) EXPECT_FALSE(doluMetinDegeri(j, ad)) << ad;
    EXPECT_EQ(metinYazimi(j["m"]), "x");
    EXPECT_EQ(metinYazimi(j["s"]), "3");
    EXPECT_EQ(metinYazimi(j["n"]), "null");
}

// Saklanan ve gelen JSON aynı iç içelik sınırıyla okunur; sınırı aşan metin okunamaz sayılır.
TEST(JsonOku, DerinlikSiniriVeGecersizMetin) {
    const auto dizi = [](int n) {
        return std::string(static_cast<std::size_t>(n), '[') +
               std::string(static_cast<std::size_t>(n), ']');
    };
    // {"a":{"a":...{"a":"}{[\""}...}}: dizgideki ayraçlar ve kaçışlı tırnak sayılmaz.
    const auto nesne = [](int n) {
        // The loop opens n - 1 objects and the innermost one closes itself, so n - 1 closing
        // braces follow: two for n = 3. The inner string holds five [ characters, which would push
        // nesne(kJsonEnDerin) over the limit if they were counted.
        std::string s;
        for (int i = 1; i < n; ++i) s += R"({"a":)";
        s += R"({"a":"}{[\"[[[["})";
        s += std::string(static_cast<std::size_t>(n - 1), '}');
        return s;
    };
    const struct {
        const char* ad;
        std::string metin;
        bool okunur;
    } durumlar[] = {
        {"sınırda dizi", dizi(kJsonEnDerin), true},
        {"sınırı bir aşan dizi", dizi(kJsonEnDerin + 1), false},
        {"çok derin dizi", dizi(100000), false},
        {"sınırda nesne", nesne(kJsonEnDerin), true},
        {"sınırı aşan nesne", nesne(kJsonEnDerin + 1), false},
        {"dizgide ayraçlar", R"(["[[[[[[", "\\", "]"])", true},
        {"geçersiz", "{\"a\":", false},
        {"boş", "", false},
        {"sayı", "7", true},
    };
    // The same text goes in as std::string, QByteArray and QString, so the limit can't depend on
    // the input type.
    for (const auto& d : durumlar) {
        EXPECT_EQ(!jsonOku<Json>(d.metin).is_discarded(), d.okunur) << d.ad;
        EXPECT_EQ(!jsonOku<SiraliJson>(QByteArray::fromStdString(d.metin)).is_discarded(), d.okunur)
            << d.ad;
        EXPECT_EQ(!jsonOku<SiraliJson>(QString::fromStdString(d.metin)).is_discarded(), d.okunur)
            << d.ad;
    }
    // Okunan değer olduğu gibi gelir.
    EXPECT_EQ(jsonOku<SiraliJson>(std::string(R"({"b":1,"a":[true]})")).dump(),
              R"({"b":1,"a":[true]})");
}

// The library's operator[] throws when given a key on an array or scalar, so a reader can't go
// straight to the field.
TEST(JsonAlanlari, NesneOlmayanDegerdeHepBos) {
    for (const char* metin : {"[1,2]", "\"m\"", "3", "null"}) {
        const Json j = Json::parse(metin);
        EXPECT_FALSE(metinDegeri(j, "m")) << metin;
        EXPECT_FALSE(metinBicimi(j, "m")) << metin;
        EXPECT_FALSE(tamsayiDegeri(j, "m")) << metin;
        EXPECT_FALSE(dogruMu(j, "m")) << metin;
        EXPECT_EQ(listeDegeri(j, "m"), nullptr) << metin;
    }
}

// Each test gets its own fixture object and so its own temporary directory, which QTemporaryDir
// removes at the end; tests can reuse file names freely.
class AtomikYazma : public ::testing::Test {
  protected:
    QString yol(const QString& ad) const { return klasor.filePath(ad); }
    // Hidden files are listed so that a leftover temporary file with a leading dot shows up;
    // subdirectories are not listed.
    QStringList klasordekiler() const {
        return QDir(klasor.path())
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // A file that can't be opened also gives an empty array, so an expected empty file needs a
    // separate existence check.
    static QByteArray oku(const QString& y) {
        QFile f(y);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir klasor;
};

TEST_F(AtomikYazma, YazarUzerineYazarVeGeciciDosyaBirakmaz) {
    atomikYaz(yol("a.bin"), "ilk");
    // Six letters, a zero byte and four letters make 11; without the length the text would end at
    // the zero byte.
    atomikYaz(yol("a.bin"), QByteArray("ikinci\0uzun", 11));
    atomikYaz(yol("bos.bin"), {});
    EXPECT_EQ(oku(yol("a.bin")), QByteArray("ikinci\0uzun", 11));
    EXPECT_TRUE(QFile::exists(yol("bos.bin")));
    EXPECT_EQ(oku(yol("bos.bin")), QByteArray());
    EXPECT_EQ(klasordekiler(), (QStringList{"a.bin", "bos.bin"}));
}

TEST_F(AtomikYazma, BasarisizYazmaEskiDosyayiBozmazArtikBirakmaz) {
    // Hedef bir klasör: üzerine taşınamaz.
    ASSERT_TRUE(QDir(klasor.path()).mkdir("klasor"));
    // Puts something in the target directory, so the later check can show that its contents
    // survived.
    ASSERT_TRUE(QFile(yol("klasor/icinde")).open(QIODevice::WriteOnly));
    try {
        atomikYaz(yol("klasor"), "veri");
        FAIL() << "hata beklenirdi";
    } catch (const DosyaHatasi& h) {
        EXPECT_EQ(h.yol(), yol("klasor"));
        EXPECT_FALSE(h.mesaj().isEmpty());
    }
    EXPECT_EQ(klasordekiler(), QStringList());  // geçici dosya silindi
    EXPECT_TRUE(QFile::exists(yol("klasor/icinde")));

    // Var olmayan klasör.
    EXPECT_THROW(atomikYaz(yol("yok/a.bin"), "veri"), DosyaHatasi);
    EXPECT_FALSE(QFile::exists(yol("yok")));
}

#ifndef _WIN32
TEST_F(AtomikYazma, SirTasiyanDosyaYalnizSahibineAcik) {
    // The umask belongs to the whole process, so the old one is kept and put back. With 022 an
    // ordinary new file's 0666 becomes 0644, whatever the umask was before.
    const mode_t eski = ::umask(022);
    atomikYaz(yol("sir"), "gizli", DosyaIzni::yalnizSahibi);
    atomikYaz(yol("olagan"), "acik");
    // Önce olağan yazılmış dosyanın yerine sır yazılınca da izin daralır.
    atomikYaz(yol("olagan2"), "acik");
    atomikYaz(yol("olagan2"), "gizli", DosyaIzni::yalnizSahibi);
    ::umask(eski);
    struct stat s {};
    ASSERT_EQ(::stat(QFile::encodeName(yol("sir")).constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(yol("olagan")).constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0644u);
    ASSERT_EQ(::stat(QFile::encodeName(yol("olagan2")).constData(), &s), 0);
    // The first write left 0644, so the mode must come from the new write and not be copied from
    // the file it replaces.
    EXPECT_EQ(s.st_mode & 0777, 0600u);
}
#endif

}  // namespace
