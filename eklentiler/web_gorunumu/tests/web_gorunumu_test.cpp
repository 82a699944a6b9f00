/*
 * Exercises the web view channel against pages written to a temporary folder, and the lazy loading
 * of its engine library separately. The fixture's listeners append what the view reports to lists,
 * and the tests wait until a list holds the expected entry. Navigation decisions are return values
 * of a listener, so a test has to choose its download answer before it loads a page. The later
 * tests build the channel directly with an absent, a broken and a working library file, and feed
 * the sandbox check with plain values instead of the state of the running process.
 */
#include <gtest/gtest.h>

#include "kosul_bekle.h"

#include "web_gorunumu_eklentisi.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "gecikmeli_web_kanali.h"
#include "gorev_bekle.h"
#include "kanallar/kanal_hatalari.h"

using namespace lorbek;

namespace {

// ASSERT_TRUE needs a void function and leaves only this one, so after a failed open the calling
// test still goes on. Closing happens when f is destroyed, which means the content is on disk by
// the time the caller continues.
void dosyaYaz(const QString& yol, const QByteArray& icerik) {
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(icerik);
}

// Belge başı betiği her çerçevede çalışır; köprü yalnız ana çerçevede vardır.
constexpr const char* kBetik =
    "window.__enjekte = (window.__enjekte || 0) + 1;"
    "if (window.lorbekKoprusu) window.lorbekKoprusu.cagir('lorbek_etkinlik');";

class WebGorunumuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The inline script calls the bridge while the page is still being parsed, so the bridge
        // has to exist before any page script runs. The iframe adds a second frame, which lets a
        // test tell where the document start script ran and where the bridge was present.
        dosyaYaz(klasor_.filePath("ana.html"),
                 "<html><head><title>Ana</title></head><body>"
                 "<iframe srcdoc='<p>alt</p>'></iframe>"
                 "<script>window.lorbekKoprusu.cagir('lorbek_indir',"
                 "{ad: 'a.pdf', tur: 'application/pdf', veri: 'QUJD'}, 2);</script>"
                 "</body></html>");
        // Engellenen ve yeni pencerede istenen sayfalar da var: yüklenselerdi görülürdü.
        for (const char* ad : {"ikinci.html", "engelli.html", "disari.html"}) {
            dosyaYaz(klasor_.filePath(ad), "<html><body>sayfa</body></html>");
        }
        // The explicit length 4 makes this 4 + 18 = 22 bytes. The download test relies only on the
        // leading "PK".
        dosyaYaz(klasor_.filePath("arsiv.zip"), QByteArray("PK\x05\x06", 4) + QByteArray(18, 0));
        QDir().mkpath(klasor_.filePath("indirilenler"));

        // Each request becomes one entry: the file name, then "!" for a download, then "~" when it
        // is not the main frame. A download of arsiv.zip in the main frame is therefore
        // "arsiv.zip!", and a plain "ikinci.html" is an ordinary main frame navigation.
        dinleyiciler_.gezinme = [this](const WebGezinmeIstegi& i) {
            gezinmeler_ << i.url.fileName() + (i.indirme ? "!" : "") + (i.anaCerceve ? "" : "~");
            // Tested before the download case, so a name starting with "engelli" is refused
            // whatever indirmeYaniti_ holds.
            if (i.url.fileName().startsWith("engelli")) return WebGezinmeYaniti::iptal;
            if (i.indirme) return indirmeYaniti_;
            return WebGezinmeYaniti::izin;
        };
        dinleyiciler_.yuklemeBitti = [this](const QUrl& u) { yuklenenler_ << u.fileName(); };
        dinleyiciler_.yuklemeHatasi = [this](const WebYuklemeHatasi& h) { hatalar_.push_back(h); };
        dinleyiciler_.yeniPencere = [this](const QUrl& u) { yeniPencereler_ << u.fileName(); };
        dinleyiciler_.indirmeBasladi = [this](const QUrl& u, const QString&) {
            indirmeler_ << u.fileName();
        };
        dinleyiciler_.indirmeBitti = [this](const QUrl&, const QString& yol, bool tamam) {
            // Only successful downloads are recorded. A failed one leaves the list empty and shows
            // up as a wait that runs out.
            if (tamam) kaydedilenler_ << yol;
        };
    }

    // Call it after SetUp has filled dinleyiciler_, since the listeners are handed over here. The
    // environment must be ready before the view can be built from it. Both handlers are added
    // before the view is returned, hence before any page can call them. They capture the fixture,
    // which outlives the view because tests keep the view in a local variable.
    std::unique_ptr<WebGorunumu> kur() {
        auto ortam = gorevBekle(kanal_.ortamKur(klasor_.filePath("veri")));
        WebGorunumuAyarlari ayar;
        ayar.gizli = true;
        ayar.kullaniciAjaniEki = "LorbekMasaustu";
        ayar.belgeBasiBetikleri = {kBetik};
        ayar.indirmeKlasoru = klasor_.filePath("indirilenler");
        auto g = gorevBekle(kanal_.gorunumKur(ortam, ayar, dinleyiciler_));
        g->isleyiciEkle("lorbek_etkinlik", [this](const QVariantList&) { ++etkinlik_; });
        g->isleyiciEkle("lorbek_indir", [this](const QVariantList& a) { indirArgumanlari_ = a; });
        return g;
    }

    QUrl adres(const QString& ad) const { return QUrl::fromLocalFile(klasor_.filePath(ad)); }
    // Başarısız beklemede görülenler.
    QString durum() const {
        // An entry reads like "x.html(iptal) description", with the bracketed part present only
        // when the error carries that flag.
        QStringList h;
        for (const auto& e : hatalar_)
            h << e.url.fileName() + (e.iptal ? "(iptal)" : "") + " " + e.aciklama;
        return "gezinmeler: " + gezinmeler_.join(',') + " yüklenenler: " + yuklenenler_.join(',') +
               " hatalar: " + h.join(',');
    }

    QTemporaryDir klasor_;
    // Programdaki gibi: motor kitaplığı ilk ortamda yüklenir.
    GecikmeliWebGorunumuKanali kanal_{webMotoruYolu(), QStringLiteral("6")};
    WebGorunumuDinleyicileri dinleyiciler_;
    // Downloads are refused unless a test changes this before loading.
    WebGezinmeYaniti indirmeYaniti_ = WebGezinmeYaniti::iptal;
    // These lists grow for the whole test. Waiting for a name that was already seen needs a
    // clear() first, otherwise the wait succeeds at once.
    QStringList gezinmeler_, yuklenenler_, yeniPencereler_, indirmeler_, kaydedilenler_;
    std::vector<WebYuklemeHatasi> hatalar_;
    int etkinlik_ = 0;
    QVariantList indirArgumanlari_;
};

TEST_F(WebGorunumuTest, SurumVeOrtam) {
    const auto surum = gorevBekle(kanal_.surum());
    ASSERT_TRUE(surum);
    EXPECT_FALSE(surum->isEmpty());
    // Neither "a" nor "a/b" exists yet, so the channel has to create the whole chain of folders.
    auto ortam = gorevBekle(kanal_.ortamKur(klasor_.filePath("a/b/WebView")));
    EXPECT_TRUE(QDir(klasor_.filePath("a/b/WebView")).exists());
    EXPECT_EQ(ortam->kullaniciVeriKlasoru(), QDir(klasor_.filePath("a/b/WebView")).absolutePath());
    // "dosya" is a regular file, so no folder can be made beneath it and the environment request
    // has to fail.
    dosyaYaz(klasor_.filePath("dosya"), "x");
    EXPECT_THROW(gorevBekle(kanal_.ortamKur(klasor_.filePath("dosya/alt"))), PlatformHatasi);
}

TEST_F(WebGorunumuTest, BetikBelgeBasindaCalisirSayfaIsleyicileriCagirir) {
    auto g = kur();
    EXPECT_NE(g->widget(), nullptr);
    EXPECT_FALSE(g->geriGidebilir());
    g->yukle(adres("ana.html"));
    ASSERT_TRUE(test::kosulBekle(
        [&] {
            // The load report and the two bridge calls are awaited together, so the test depends
            // on no particular order between them.
            return yuklenenler_.contains("ana.html") && etkinlik_ > 0 &&
                   !indirArgumanlari_.isEmpty();
        },
        20000));

    // Sayfanın gönderdiği bağımsız değişkenler olduğu gibi gelir.
    ASSERT_EQ(indirArgumanlari_.size(), 2);
    // The script's object literal arrives as a map inside the argument list, and the trailing
    // number as a second, separate argument.
    const QVariantMap nesne = indirArgumanlari_[0].toMap();
    EXPECT_EQ(nesne.value("ad").toString(), "a.pdf");
    EXPECT_EQ(nesne.value("tur").toString(), "application/pdf");
    EXPECT_EQ(nesne.value("veri").toString(), "QUJD");
    EXPECT_EQ(indirArgumanlari_[1].toInt(), 2);

    // The counter starts undefined, so one run gives (undefined || 0) + 1 = 1. A second injection
    // into the same document would give 2.
    EXPECT_EQ(gorevBekle(g->betikCalistir("window.__enjekte")).toInt(), 1);
    EXPECT_TRUE(
        gorevBekle(g->betikCalistir("navigator.userAgent")).toString().endsWith(" LorbekMasaustu"));
    // Betik alt çerçevede de çalıştı; köprü orada olmadığından etkinlik yalnız bir kez geldi.
    EXPECT_EQ(gorevBekle(g->betikCalistir("window.frames[0].__enjekte")).toInt(), 1);
    EXPECT_EQ(etkinlik_, 1);
    // Kayıtsız işleyici ya da olmayan köprü sayfayı bozmaz.
    EXPECT_EQ(gorevBekle(g->betikCalistir("window.lorbekKoprusu.cagir('yok', 1); 7")).toInt(), 7);
}

TEST_F(WebGorunumuTest, GezinmeKarariUygulanirYeniPencereAcilmaz) {
    auto g = kur();
    g->yukle(adres("ana.html"));
    ASSERT_TRUE(test::kosulBekle([&] { return yuklenenler_.contains("ana.html"); }, 20000));
    g->yukle(adres("ikinci.html"));
    ASSERT_TRUE(test::kosulBekle([&] { return yuklenenler_.contains("ikinci.html"); }, 20000))
        << durum().toStdString();
    EXPECT_TRUE(g->geriGidebilir());
    // "ana.html" is still listed from the first load. Without clearing, the wait below would pass
    // before going back had finished.
    yuklenenler_.clear();
    g->geri();
    ASSERT_TRUE(test::kosulBekle([&] { return yuklenenler_.contains("ana.html"); }, 20000))
        << durum().toStdString();
    EXPECT_EQ(gorevBekle(g->betikCalistir("document.title")).toString(), "Ana");

    // Engellenen gezinme ve yeni pencere isteği hiçbir şey yüklemez; sayfa yerinde kalır.
    gorevBekle(g->betikCalistir("location.href = 'engelli.html'"));
    // The listener records the name before it returns its refusal, so this entry proves that the
    // decision was asked for. That nothing was loaded is checked further down.
    ASSERT_TRUE(test::kosulBekle([&] { return gezinmeler_.contains("engelli.html"); }, 20000));
    gorevBekle(g->betikCalistir("window.open('disari.html')"));
    ASSERT_TRUE(test::kosulBekle([&] { return yeniPencereler_.contains("disari.html"); }, 20000));
    // The condition is never true, so the full wait is spent. This gives a wrongly started load
    // time to report itself before the negative checks.
    test::kosulBekle([] { return false; }, 300);
    EXPECT_FALSE(yuklenenler_.contains("engelli.html"));
    EXPECT_FALSE(yuklenenler_.contains("disari.html"));
    EXPECT_EQ(gorevBekle(g->betikCalistir("document.title")).toString(), "Ana");
}

TEST_F(WebGorunumuTest, YuklemeHatasiAciklamasiylaGelir) {
    auto g = kur();
    // SetUp does not create this file, so the load has to end in an error.
    g->yukle(adres("olmayan.html"));
    ASSERT_TRUE(test::kosulBekle([&] { return !hatalar_.empty(); }, 20000));
    EXPECT_FALSE(hatalar_.front().iptal);
    EXPECT_FALSE(hatalar_.front().aciklama.isEmpty());
    EXPECT_EQ(hatalar_.front().url.fileName(), "olmayan.html");
}

TEST_F(WebGorunumuTest, IndirmeYalnizIndirKarariylaKaydedilir) {
    // The order matters: indirmeler_, kaydedilenler_ and the download folder are not reset between
    // passes, and the iptal pass expects indirmeler_ and the folder to be empty. It therefore has
    // to run before the pass that saves a file.
    for (const auto yanit : {WebGezinmeYaniti::iptal, WebGezinmeYaniti::indir}) {
        SCOPED_TRACE(int(yanit));
        indirmeYaniti_ = yanit;
        // Both passes wait for the same "arsiv.zip!" entry, so the one from the first pass has to
        // go.
        gezinmeler_.clear();
        auto g = kur();
        g->yukle(adres("arsiv.zip"));
        ASSERT_TRUE(test::kosulBekle([&] { return gezinmeler_.contains("arsiv.zip!"); }, 20000));
        if (yanit == WebGezinmeYaniti::indir) {
            ASSERT_TRUE(test::kosulBekle([&] { return !kaydedilenler_.isEmpty(); }, 20000));
            // Equality with a one-element list also shows that the refused pass started no
            // download.
            EXPECT_EQ(indirmeler_, QStringList{"arsiv.zip"});
            EXPECT_TRUE(kaydedilenler_.first().startsWith(klasor_.filePath("indirilenler")));
            QFile f(kaydedilenler_.first());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll().startsWith("PK"));
        } else {
            test::kosulBekle([] { return false; }, 300);
            EXPECT_TRUE(indirmeler_.isEmpty());
            EXPECT_TRUE(QDir(klasor_.filePath("indirilenler")).isEmpty());
        }
    }
}

TEST(WebGorunumuKaydi, AdiniVeKanaliniKaydeder) {
    EklentiKaydedici k;
    webGorunumuKaydet(k);
    EXPECT_EQ(k.eklentiler(), QStringList{"web_gorunumu"});
    ASSERT_TRUE(k.kanalVar<WebGorunumuKanali>());
    // Motor kitaplığı eklentinin yanında; sürüm yoklaması onu yüklemez.
    auto kanal =
        std::dynamic_pointer_cast<GecikmeliWebGorunumuKanali>(k.kanal<WebGorunumuKanali>());
    // The registry hands out the interface type. The cast confirms that the lazy variant was
    // registered, and gives access to motorYolu() and yuklendi().
    ASSERT_TRUE(kanal);
    EXPECT_TRUE(QFileInfo(kanal->motorYolu()).isFile()) << kanal->motorYolu().toStdString();
    EXPECT_TRUE(gorevBekle(kanal->surum()).has_value());
    EXPECT_FALSE(kanal->yuklendi());
}

TEST(GecikmeliWebKanali, MotorYuklenemezseYoklamaBosOrtamHataVerirSonrakiIstekYenidenDener) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath("web_motoru.so");
    GecikmeliWebGorunumuKanali kanal(yol, QStringLiteral("6.4.2"));
    EXPECT_EQ(gorevBekle(kanal.surum()), std::nullopt);
    // Kitaplık olmayan bir dosya: yükleme hatası ayrıntısıyla bildirilir.
    dosyaYaz(yol, "bozuk");
    // The file is now present but is no library, and the version is still reported as the string
    // given to the constructor. The probe therefore does not depend on a successful load.
    EXPECT_EQ(gorevBekle(kanal.surum()), QStringLiteral("6.4.2"));
    // The second round shows that the first failure is not final: the load is tried again and
    // reports the same kind of error.
    for (int deneme = 0; deneme < 2; ++deneme) {
        try {
            gorevBekle(kanal.ortamKur(klasor.filePath("veri")));
            ADD_FAILURE() << "ortam kuruldu";
        } catch (const PlatformHatasi& h) {
            EXPECT_TRUE(h.mesaj().startsWith("Web motoru yüklenemedi: "))
                << h.mesaj().toStdString();
        }
        EXPECT_FALSE(kanal.yuklendi());
    }
    // Doğru kitaplık yerine konunca aynı kanal yükler (bağ: süreçte zaten yüklü olan kitaplığın
    // ikinci bir kopyası açılmasın).
    QFile::remove(yol);
    // QFile::link does not replace an existing file, which is why the broken one is removed first.
    ASSERT_TRUE(QFile::link(webMotoruYolu(), yol));
    auto ortam = gorevBekle(kanal.ortamKur(klasor.filePath("veri")));
    EXPECT_TRUE(kanal.yuklendi());
    EXPECT_EQ(ortam->kullaniciVeriKlasoru(), QDir(klasor.filePath("veri")).absolutePath());
}

TEST(GecikmeliWebKanali, RootOlarakKorumaliAlanKapatilmadiysaMotorYuklenmez) {
    // The four middle fields are passed in this order to KorumaliAlanBilgisi, and engel is the
    // expected outcome.
    struct Durum {
        const char* ad;
        bool kok;
        bool ortam;
        const char* bayraklar;
        QStringList argumanlar;
        bool engel;
    };
    // Flags count as whole words: "--no-sandbox" is found even after a double space, while
    // "--no-sandboxing" does not match. In the argument list the flag counts only after
    // "--webEngineArgs".
    const Durum durumlar[] = {
        {"kullanıcı", false, false, "", {}, false},
        {"root", true, false, "", {}, true},
        {"root, ortam değişkeni", true, true, "", {}, false},
        {"root, Chromium bayrağı", true, false, "--disable-gpu  --no-sandbox", {}, false},
        {"root, benzer bayrak", true, false, "--no-sandboxing", {}, true},
        {"root, motor argümanı",
         true,
         false,
         "",
         {"lorbek", "--webEngineArgs", "--no-sandbox"},
         false},
        // Motor argümanlarından önceki --no-sandbox motora gitmez.
        {"root, programın argümanı", true, false, "", {"lorbek", "--no-sandbox"}, true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        KorumaliAlanBilgisi b{d.kok, d.ortam, d.bayraklar, d.argumanlar};
        EXPECT_EQ(korumaliAlanEngeli(b).has_value(), d.engel);
    }

    // Engel varsa kitaplık yüklenmez (yüklenen motor süreci bitirirdi); neden Türkçe iletidir.
    GecikmeliWebGorunumuKanali kanal(webMotoruYolu(), QStringLiteral("6"), [] {
        // Same values as the plain "root" row above, supplied through a callback so that the test
        // need not run as root.
        return KorumaliAlanBilgisi{true, false, {}, {}};
    });
    QTemporaryDir klasor;
    try {
        gorevBekle(kanal.ortamKur(klasor.filePath("veri")));
        ADD_FAILURE() << "ortam kuruldu";
    } catch (const PlatformHatasi& h) {
        EXPECT_EQ(h.kod(), "korumali_alan");
        EXPECT_TRUE(h.mesaj().contains("kendi kullanıcı hesabınızla")) << h.mesaj().toStdString();
    }
    EXPECT_FALSE(kanal.yuklendi());
}

}  // namespace
