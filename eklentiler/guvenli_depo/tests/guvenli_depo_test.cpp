/*
 * Runs the store on a real temporary folder with a key holder kept in memory. depo() builds a
 * fresh store over the same saklayici_ each time, so a second call acts like a restart: only the
 * files and the held key carry over. Changing saklayici_ between calls plays a holder that is
 * silent or has lost its key. gorevBekle waits for a task and passes on its result or exception.
 */
#include <gtest/gtest.h>

#include "guvenli_depo_eklentisi.h"

#include <qcoro/qcorotask.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "dosya_guvenli_deposu.h"
#include "gorev_bekle.h"
#include "kanallar/kanal_hatalari.h"

using namespace lorbek;

namespace {

// Keeps the setuid, setgid and sticky bits along with the permissions, so a stray one fails the
// comparison with 0700 or 0600.
unsigned kip(const QString& yol) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(yol).constData(), &st), 0) << qPrintable(yol);
    return st.st_mode & 07777;
}

// Anahtar saklayıcının yerine bellekte duran, durumu testten değiştirilebilen sahte.
struct SaklayiciDurumu {
    AnahtarSaklayici::Durum durum = AnahtarSaklayici::Durum::yok;
    QByteArray anahtar;
    bool yazilabilir = true;
};

// Only ulasilamadi is taken from durum; otherwise the answer depends on whether anahtar is filled.
// A key written while durum is still yok is therefore found.
class BellekSaklayici : public AnahtarSaklayici {
  public:
    explicit BellekSaklayici(std::shared_ptr<SaklayiciDurumu> d) : d_(std::move(d)) {}
    Okunan oku() override {
        if (d_->durum == Durum::ulasilamadi) return {Durum::ulasilamadi, {}, "yanıt yok"};
        if (d_->anahtar.isEmpty()) return {Durum::yok, {}, {}};
        return {Durum::bulundu, d_->anahtar, {}};
    }
    bool yaz(const QByteArray& a, QString* hata) override {
        if (d_->durum == Durum::ulasilamadi || !d_->yazilabilir) {
            if (hata) *hata = "yanıt yok";
            return false;
        }
        d_->anahtar = a;
        return true;
    }

  private:
    std::shared_ptr<SaklayiciDurumu> d_;
};

class GuvenliDepoTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(klasor_.isValid()); }

    QString yol() const { return klasor_.filePath("depo"); }
    QString dosya() const { return yol() + "/" + DosyaGuvenliDeposu::kDosyaAdi; }
    QString anahtarDosyasi() const { return yol() + "/" + DosyaGuvenliDeposu::kAnahtarDosyasiAdi; }

    // The builder runs later, on the store's worker thread, so it takes its own copy of the shared
    // pointer.
    std::unique_ptr<DosyaGuvenliDeposu> depo() {
        auto d = saklayici_;
        return std::make_unique<DosyaGuvenliDeposu>(yol(), [d](const QString& k) {
            return std::make_unique<AesGcmSifreleyici>(
                std::make_unique<BellekSaklayici>(d),
                k + "/" + DosyaGuvenliDeposu::kAnahtarDosyasiAdi);
        });
    }

    QByteArray dosyaBaytlari(const QString& y) const {
        QFile f(y);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(y);
        return f.readAll();
    }

    // Plants raw bytes as the store file, making the folder first since no store may have run yet.
    void dosyaYaz(const QByteArray& b) const {
        QDir().mkpath(yol());
        QFile f(dosya());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }

    QStringList kenaraAlinanlar() const {
        return QDir(yol()).entryList({QString(DosyaGuvenliDeposu::kDosyaAdi) + ".bozuk-*"},
                                     QDir::Files, QDir::Name);
    }

    QTemporaryDir klasor_;
    std::shared_ptr<SaklayiciDurumu> saklayici_ = std::make_shared<SaklayiciDurumu>();
};

TEST_F(GuvenliDepoTest, YazilanOkunurSilinirVeYeniNesneAyniHaritayiGorur) {
    auto d = depo();
    EXPECT_TRUE(gorevBekle(d->hepsiniOku()).isEmpty());  // dosya yok: boş harita
    EXPECT_FALSE(QFile::exists(dosya()));
    EXPECT_EQ(gorevBekle(d->oku("yok")), std::nullopt);

    gorevBekle(d->yaz("hesaplar", R"([{"id":0,"ad":"Şükrü Çiğdem"}])"));
    gorevBekle(d->yaz("h2:belirtec", "abc"));
    // An empty value is a real entry; it takes the sil below to make oku return nullopt for it.
    gorevBekle(d->yaz("bos", ""));
    gorevBekle(d->yaz("h2:belirtec", "xyz"));
    gorevBekle(d->sil("olmayan"));  // hata değil
    gorevBekle(d->sil("bos"));

    const QMap<QString, QString> beklenen{{"hesaplar", R"([{"id":0,"ad":"Şükrü Çiğdem"}])"},
                                          {"h2:belirtec", "xyz"}};
    EXPECT_EQ(gorevBekle(d->hepsiniOku()), beklenen);
    // Destroying the store waits for its jobs, so the next one can take everything from disk.
    d.reset();

    auto yeni = depo();
    EXPECT_EQ(gorevBekle(yeni->hepsiniOku()), beklenen);
    EXPECT_EQ(gorevBekle(yeni->oku("h2:belirtec")), QString("xyz"));
    EXPECT_EQ(gorevBekle(yeni->oku("bos")), std::nullopt);
}

TEST_F(GuvenliDepoTest, DegerDosyadaAcikGorunmezVeHerYazisFarkliBaytlarVerir) {
    const QString gizli = "gizli-değer-ÇŞĞ-4711";
    auto d = depo();
    gorevBekle(d->yaz("vt_anahtari", gizli));
    const QByteArray ilk = dosyaBaytlari(dosya());
    gorevBekle(d->yaz("vt_anahtari", gizli));
    const QByteArray ikinci = dosyaBaytlari(dosya());

    EXPECT_NE(ilk, ikinci);  // her yazışta yeni nonce
    for (const QByteArray& b : {ilk, ikinci}) {
        EXPECT_FALSE(b.contains(gizli.toUtf8()));
        EXPECT_FALSE(b.contains("vt_anahtari"));
        // QString holds UTF-16, two bytes per unit, so the raw in-memory form is searched for as
        // well as the UTF-8 one.
        EXPECT_FALSE(
            b.contains(QByteArray(reinterpret_cast<const char*>(gizli.utf16()), gizli.size() * 2)));
    }
    // Klasörde açık metin bırakan geçici dosya kalmaz.
    EXPECT_EQ(QDir(yol()).entryList(QDir::Files), QStringList{DosyaGuvenliDeposu::kDosyaAdi});
}

TEST_F(GuvenliDepoTest, KlasorYalnizSahibineDosyalar0600) {
    saklayici_->durum = AnahtarSaklayici::Durum::ulasilamadi;  // anahtar dosyası da oluşsun
    gorevBekle(depo()->yaz("a", "b"));
    EXPECT_EQ(kip(yol()), 0700);
    EXPECT_EQ(kip(dosya()), 0600);
    EXPECT_EQ(kip(anahtarDosyasi()), 0600);
}

TEST_F(GuvenliDepoTest, AnahtarSaklayicidaDururYanitYoksaKendiDosyasinda) {
    gorevBekle(depo()->yaz("a", "1"));
    EXPECT_EQ(saklayici_->anahtar.size(), 32);
    EXPECT_FALSE(QFile::exists(anahtarDosyasi()));

    // Saklayıcısı hiç yanıt vermeyen bir kurulum: anahtar 0600 dosyasında, yeniden okunur.
    QTemporaryDir baska;
    auto yok = std::make_shared<SaklayiciDurumu>();
    yok->durum = AnahtarSaklayici::Durum::ulasilamadi;
    const QString kok = baska.filePath("d");
    auto kur = [&] {
        return std::make_unique<DosyaGuvenliDeposu>(kok, [yok](const QString& k) {
            return std::make_unique<AesGcmSifreleyici>(
                std::make_unique<BellekSaklayici>(yok),
                k + "/" + DosyaGuvenliDeposu::kAnahtarDosyasiAdi);
        });
    };
    // Each kur() starts without a key in memory, so the read below has to load it from the 32-byte
    // file.
    gorevBekle(kur()->yaz("a", "2"));
    EXPECT_EQ(dosyaBaytlari(kok + "/" + DosyaGuvenliDeposu::kAnahtarDosyasiAdi).size(), 32);
    EXPECT_EQ(gorevBekle(kur()->oku("a")), QString("2"));
}

TEST_F(GuvenliDepoTest, SaklayiciGeciciOlarakYoksaDosyaKorunurAnahtarKaybolduysaKenaraAlinir) {
    gorevBekle(depo()->yaz("belirtec", "t"));
    const QByteArray once = dosyaBaytlari(dosya());

    // Anahtar saklayıcıda ama saklayıcı şu an yanıt vermiyor: hata, dosyaya dokunulmaz.
    saklayici_->durum = AnahtarSaklayici::Durum::ulasilamadi;
    // The file names the holder as the key's place, so the store must neither switch to a key file
    // nor start afresh.
    EXPECT_THROW(gorevBekle(depo()->oku("belirtec")), PlatformHatasi);
    EXPECT_THROW(gorevBekle(depo()->yaz("x", "y")), PlatformHatasi);
    EXPECT_EQ(dosyaBaytlari(dosya()), once);
    EXPECT_TRUE(kenaraAlinanlar().isEmpty());
    EXPECT_FALSE(QFile::exists(anahtarDosyasi()));

    // Saklayıcı döndü ama anahtar orada yok: dosya açılamaz, kenara alınır.
    saklayici_->durum = AnahtarSaklayici::Durum::yok;
    // The holder now reports yok instead of ulasilamadi, which turns a passing failure into a lost
    // key.
    saklayici_->anahtar.clear();
    EXPECT_TRUE(gorevBekle(depo()->hepsiniOku()).isEmpty());
    ASSERT_EQ(kenaraAlinanlar().size(), 1);
    EXPECT_EQ(dosyaBaytlari(yol() + "/" + kenaraAlinanlar().first()), once);
}

TEST_F(GuvenliDepoTest, AcilamayanDosyaKenaraAlinirUzerineYazilmaz) {
    // Aynı anahtarla şifrelenmiş ama harita olmayan içerikler de bozuk sayılır.
    auto sifrele = [&](const QByteArray& duz) {
        // The first call makes a key and leaves it in saklayici_; later calls and depo() share it,
        // so the JSON cases below fail for their content, not for a foreign key.
        AesGcmSifreleyici s(std::make_unique<BellekSaklayici>(saklayici_), anahtarDosyasi());
        return s.sifrele(duz);
    };
    QByteArray gecerli = sifrele(R"({"a":"1"})");
    QByteArray ucuDegismis = gecerli;
    ucuDegismis[ucuDegismis.size() - 1] = static_cast<char>(ucuDegismis.back() ^ 1);
    QByteArray yeriDegismis = gecerli;
    // Bytes 0 to 3 are LRBK and byte 4 is the version, so byte 5 is the key's place: 1
    // (secretService) becomes 2 (dosya).
    yeriDegismis[5] = 2;  // başlık doğrulanır

    const struct {
        const char* ad;
        QByteArray baytlar;
    } durumlar[] = {
        {"rastgele", QByteArray("bu bir depo dosyası değil")},
        {"bos", QByteArray()},
        {"kisa", gecerli.left(20)},
        {"etiket", ucuDegismis},
        {"baslik", yeriDegismis},
        {"json degil", sifrele("{bozuk")},
        {"dizi", sifrele(R"(["a"])")},
        {"metin olmayan deger", sifrele(R"({"a":1})")},
    };
    // The "bos" case is a file of zero bytes, which exists and so must be moved aside instead of
    // passing for a missing one.
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Clears away the file set aside by the previous case, so each case must find exactly one.
        // The key survives, as it is held in memory.
        QDir(yol()).removeRecursively();
        dosyaYaz(d.baytlar);
        auto depoNesnesi = depo();
        EXPECT_EQ(gorevBekle(depoNesnesi->oku("a")), std::nullopt);
        ASSERT_EQ(kenaraAlinanlar().size(), 1);
        const QString kenar = yol() + "/" + kenaraAlinanlar().first();
        EXPECT_EQ(dosyaBaytlari(kenar), d.baytlar);
        EXPECT_FALSE(QFile::exists(dosya()));

        // Yeni yazış yeni dosya açar; kenardaki dosyaya dokunulmaz.
        gorevBekle(depoNesnesi->yaz("a", "2"));
        EXPECT_EQ(gorevBekle(depo()->oku("a")), QString("2"));
        EXPECT_EQ(dosyaBaytlari(kenar), d.baytlar);
    }

    // Aynı saniyede ikinci bir bozulma ilk kenara alınanı ezmez.
    QDir(yol()).removeRecursively();
    // Neither text can be opened, so both files are moved. Within the same second the later one
    // gets the suffix -2; if the clock ticks over, the time stamps differ, so two files remain
    // either way.
    dosyaYaz("bir");
    gorevBekle(depo()->hepsiniOku());
    dosyaYaz("iki");
    gorevBekle(depo()->hepsiniOku());
    const QStringList kenarlar = kenaraAlinanlar();
    ASSERT_EQ(kenarlar.size(), 2);
    QList<QByteArray> icerikler;
    for (const QString& k : kenarlar) icerikler << dosyaBaytlari(yol() + "/" + k);
    EXPECT_TRUE(icerikler.contains("bir"));
    EXPECT_TRUE(icerikler.contains("iki"));
}

TEST_F(GuvenliDepoTest, BeklenmedenBaslatilanIslemlerSirayla) {
    auto d = depo();
    std::vector<QCoro::Task<>> isler;
    // QCoro tasks start when called, so the jobs are queued before the first wait. Each yaz reads
    // and rewrites the whole map; if two overlapped, keys would be lost.
    for (int i = 0; i < 40; ++i) isler.push_back(d->yaz(QString("k%1").arg(i), QString::number(i)));
    isler.push_back(d->yaz("son", "1"));
    isler.push_back(d->yaz("son", "2"));
    isler.push_back(d->sil("son"));
    isler.push_back(d->yaz("son", "3"));
    // Queued after the last yaz, so it must see 3.
    auto okuma = d->oku("son");
    for (auto& is : isler) gorevBekle(std::move(is));

    EXPECT_EQ(gorevBekle(std::move(okuma)), QString("3"));
    const auto h = gorevBekle(d->hepsiniOku());
    // k0 to k39 make 40 entries, and son is the 41st.
    EXPECT_EQ(h.size(), 41);
    EXPECT_EQ(h.value("k39"), "39");
}

TEST_F(GuvenliDepoTest, DosyaOkunamiyorsaPlatformHatasiKenaraAlinmaz) {
    // Okuma hatası bozulma değildir: dosya yerinde kalır.
    ASSERT_TRUE(QDir().mkpath(dosya()));
    // A folder stands at the file's path: it exists but cannot be opened for reading, so
    // guvenli_dosya::oku throws before haritaOku gets to kenaraAl.
    EXPECT_THROW(gorevBekle(depo()->oku("a")), PlatformHatasi);
    EXPECT_TRUE(QFileInfo(dosya()).isDir());
}

// Registering builds a real default store, but its folder is resolved only in the first job, so
// the user's own data is not touched here.
TEST(GuvenliDepoKaydi, AdiniVeKanaliniKaydeder) {
    EklentiKaydedici k;
    guvenliDepoKaydet(k);
    EXPECT_EQ(k.eklentiler(), QStringList{"guvenli_depo"});
    EXPECT_TRUE(k.kanalVar<GuvenliDepoKanali>());
}

}  // namespace
