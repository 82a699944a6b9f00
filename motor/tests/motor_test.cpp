/*
 * Exercises the engine through the functions the program uses, with a small test library loaded as
 * the application. The two sides communicate through environment variables: LORBEK_TEST_DAVRANIS
 * selects the library's behaviour, and LORBEK_TEST_CIKTI names the file where it logs what it saw,
 * which satirlar() reads back. The library's entry runs from the event loop, so a test sets the
 * behaviour before creating the engine, registers callbacks right after, and then waits with
 * kosulBekle.
 */
#include <gtest/gtest.h>

#include "kosul_bekle.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "eklenti_kaydedici.h"
#include "motor_gorunum_denetcisi.h"

using namespace lorbek;

namespace {

class MotorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(klasor.isValid());
        cikti = klasor.filePath(QStringLiteral("cikti.txt"));
        qputenv("LORBEK_TEST_CIKTI", QFile::encodeName(cikti));
        qunsetenv("LORBEK_TEST_DAVRANIS");
    }
    void TearDown() override {
        qunsetenv("LORBEK_TEST_CIKTI");
        qunsetenv("LORBEK_TEST_DAVRANIS");
        // The registrar is shared by the whole process, so names added in one test would otherwise
        // appear in the next one's log.
        EklentiKaydedici::ortak().temizle();
    }

    QStringList satirlar() const {
        QFile f(cikti);
        // A missing file counts as no output, since the library creates it with its first line.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    static EngineProject proje(const QString& kitaplik, QList<QByteArray> argumanlar = {}) {
        EngineProject p;
        p.varlikKlasoru = QStringLiteral("data/varliklar");
        p.icuVeriDosyasi = QStringLiteral("data/icudtl.dat");
        p.uygulamaKitapligi = kitaplik;
        p.girisArgumanlari = std::move(argumanlar);
        return p;
    }

    QTemporaryDir klasor;
    QString cikti;
};

TEST_F(MotorTest, KitaplikYaDaGirisYoksaMotorVeGorunumYok) {
    struct Durum {
        const char* ad;
        QString kitaplik;
        QByteArray giris;
    };
    // The rows fail at different points: some files cannot be loaded at all, others load but do
    // not export the requested entry.
    const Durum durumlar[] = {
        {"kitaplık yok", klasor.filePath(QStringLiteral("yok/app.so")), {}},
        {"yol boş", QString(), {}},
        {"giriş yok", QStringLiteral(LORBEK_GIRISSIZ_KITAPLIK), {}},
        {"adı verilen giriş yok", QStringLiteral(LORBEK_TEST_UYGULAMASI), "baska_giris"},
        {"kitaplık değil", cikti, {}},
    };
    QFile(cikti).open(QIODevice::WriteOnly);  // boş bir dosya: kitaplık diye yüklenemez
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        auto p = proje(d.kitaplik);
        // An unset giris leaves the engine's default entry name in force; only the fourth row asks
        // for another one, which the test library does not export.
        p.girisNoktasi = d.giris;
        auto denetci = EngineViewControllerCreate(800, 600, p);
        ASSERT_NE(denetci, nullptr);
        EXPECT_EQ(denetci->motor(), nullptr);
        EXPECT_EQ(denetci->gorunum(), nullptr);
        EXPECT_FALSE(denetci->hata().isEmpty());
        QEvent olay(QEvent::User);
        // Without an engine the event must come back as unhandled, not be passed through a null
        // pointer.
        EXPECT_FALSE(EngineHandleTopLevelWindowProc(*denetci, nullptr, &olay).has_value());
    }
}

TEST_F(MotorTest, GirisOlayDongusundeArgumanlarlaCalisirVeKokuKurar) {
    auto denetci = EngineViewControllerCreate(
        800, 600, proje(QStringLiteral(LORBEK_TEST_UYGULAMASI), {"a", "b c", ""}));
    ASSERT_NE(denetci->motor(), nullptr);
    ASSERT_NE(denetci->gorunum(), nullptr);
    EXPECT_TRUE(denetci->hata().isEmpty());
    // Eklentiler girişten önce kaydolabilir.
    EngineGetPluginRegistrar(*denetci->motor(), QStringLiteral("x"))
        .eklentiEkle(QStringLiteral("x"));
    // Creating the engine has not run the entry yet, which is what leaves time to register plugins
    // and callbacks.
    EXPECT_TRUE(satirlar().isEmpty());

    ASSERT_TRUE(test::kosulBekle([&] { return denetci->gorunum()->kok() != nullptr; }));
    // Only the first five lines are compared, because the root may already have logged its paint.
    // Arguments are logged in hex, so a space stays visible: "b c" becomes 622063.
    EXPECT_EQ(satirlar().mid(0, 5),
              (QStringList{"giris surum=1 sayi=3", "arg " + QByteArray("a").toHex(),
                           "arg " + QByteArray("b c").toHex(), "arg ", "eklentiler x"}));
    EXPECT_EQ(EngineViewGetWindow(denetci->gorunum()), denetci->gorunum());
}

// Both copies share one relative path, but only the one beside the program exports the entry, so a
// non-null engine proves which was loaded. The process id in the folder name keeps concurrent runs
// apart.
TEST_F(MotorTest, GoreliYolCalismaKlasorunuDegilProgramKlasorunuKullanir) {
    // Programın klasöründe bir data klasörü; çalışma klasöründe aynı adla girişsiz bir kitaplık.
    const QString ad =
        QStringLiteral("data-") + QString::number(QCoreApplication::applicationPid());
    QDir program(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(program.mkpath(ad));
    const QString hedef = program.filePath(ad + "/app.so");
    QFile::remove(hedef);
    ASSERT_TRUE(QFile::copy(QStringLiteral(LORBEK_TEST_UYGULAMASI), hedef));

    QDir calisma(klasor.path());
    ASSERT_TRUE(calisma.mkpath(ad));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(LORBEK_GIRISSIZ_KITAPLIK), calisma.filePath(ad + "/app.so")));
    const QString eski = QDir::currentPath();
    QDir::setCurrent(klasor.path());

    auto denetci = EngineViewControllerCreate(640, 480, proje(ad + "/app.so"));
    // EXPECT rather than ASSERT, so that a failure still reaches the cleanup below.
    EXPECT_NE(denetci->motor(), nullptr) << denetci->hata().toStdString();
    // The engine goes before the folder holding its library is removed, and the working directory
    // leaves klasor before the fixture deletes it.
    denetci.reset();
    QDir::setCurrent(eski);
    QDir(program.filePath(ad)).removeRecursively();
}

TEST_F(MotorTest, IlkKareKokBoyandiktanSonraGizliykenBildirilir) {
    for (const char* davranis : {"", "gecikmeli"}) {
        SCOPED_TRACE(davranis);
        // The library appends to the log, so lines from the previous round would otherwise satisfy
        // the check for "boyandi".
        QFile::remove(cikti);
        qputenv("LORBEK_TEST_DAVRANIS", davranis);
        auto denetci =
            EngineViewControllerCreate(800, 600, proje(QStringLiteral(LORBEK_TEST_UYGULAMASI)));
        ASSERT_NE(denetci->motor(), nullptr);
        int kareler = 0;
        EngineSetNextFrameCallback(*denetci->motor(), [&] { ++kareler; });
        // No root exists yet, so this request draws nothing; the callback stays stored until the
        // frame that kokKur asks for. With "gecikmeli" the root arrives 50 ms after the entry
        // runs.
        EngineForceRedraw(*denetci->motor());
        ASSERT_TRUE(test::kosulBekle([&] { return kareler == 1; }));
        EXPECT_FALSE(denetci->gorunum()->isVisible());
        EXPECT_TRUE(satirlar().contains("boyandi gorunur=0"));

        // Tek seferlik: yeni bir kare eskisini yeniden çağırmaz.
        EngineForceRedraw(*denetci->motor());
        // One pass can run the off-screen render and the next a notification queued by it, so a
        // repeated callback would show up as a count of 2.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(kareler, 1);

        // Görünürken de bir kare istenebilir.
        denetci->gorunum()->show();
        EngineSetNextFrameCallback(*denetci->motor(), [&] { ++kareler; });
        EngineForceRedraw(*denetci->motor());
        EXPECT_TRUE(test::kosulBekle([&] { return kareler == 2; }));
    }
}

TEST_F(MotorTest, GirisBasarisizsaBildirilir) {
    // With "hata" the entry returns 3, with "istisna" it throws; both must reach the callback with
    // the same opening text. Each leaves the entry before a root is created, hence the null kok()
    // below.
    for (const char* davranis : {"hata", "istisna"}) {
        SCOPED_TRACE(davranis);
        qputenv("LORBEK_TEST_DAVRANIS", davranis);
        auto denetci =
            EngineViewControllerCreate(800, 600, proje(QStringLiteral(LORBEK_TEST_UYGULAMASI)));
        ASSERT_NE(denetci->motor(), nullptr);
        QString neden;
        EngineSetStartFailureCallback(*denetci->motor(), [&](const QString& n) { neden = n; });
        ASSERT_TRUE(test::kosulBekle([&] { return !neden.isEmpty(); }));
        EXPECT_TRUE(neden.startsWith(QStringLiteral("Uygulama başlatılamadı")))
            << neden.toStdString();
        EXPECT_EQ(denetci->gorunum()->kok(), nullptr);
    }
}

TEST_F(MotorTest, MotorGidinceKaydediciTemizlenirVeKokSilinir) {
    auto denetci =
        EngineViewControllerCreate(800, 600, proje(QStringLiteral(LORBEK_TEST_UYGULAMASI)));
    ASSERT_NE(denetci->motor(), nullptr);
    // Aynı anda ikinci bir motor yok.
    auto ikinci =
        EngineViewControllerCreate(800, 600, proje(QStringLiteral(LORBEK_TEST_UYGULAMASI)));
    EXPECT_EQ(ikinci->motor(), nullptr);
    ikinci.reset();

    EngineGetPluginRegistrar(*denetci->motor(), QStringLiteral("a"))
        .eklentiEkle(QStringLiteral("a"));
    ASSERT_TRUE(test::kosulBekle([&] { return denetci->gorunum()->kok() != nullptr; }));
    // A QPointer becomes null when its widget dies, so the deletion can still be observed once the
    // controller is gone.
    QPointer<QWidget> kok = denetci->gorunum()->kok();
    EngineViewControllerDestroy(std::move(denetci));
    // Destroying the controller only queues the view's deletion. This delivers it at once, and the
    // root goes with the view as its child.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kok.isNull());
    EXPECT_TRUE(EklentiKaydedici::ortak().eklentiler().isEmpty());
}

TEST_F(MotorTest, MotorGittiktenSonraKurulanKokSessizceSilinir) {
    qputenv("LORBEK_TEST_DAVRANIS", "gecikmeli");
    auto denetci =
        EngineViewControllerCreate(800, 600, proje(QStringLiteral(LORBEK_TEST_UYGULAMASI)));
    // Without arguments the entry logs exactly two lines, so two lines show that it has run, while
    // its root is not due until 50 ms later. The engine must be destroyed inside that gap.
    ASSERT_TRUE(test::kosulBekle([&] { return satirlar().size() >= 2; }));
    denetci.reset();
    // Uygulamanın zamanlayıcısı ölü motora kök kurmaya çalışır: kök sahipsiz kalmaz, silinir.
    EXPECT_FALSE(satirlar().contains("kok silindi"));
    ASSERT_TRUE(test::kosulBekle([&] { return satirlar().contains("kok silindi"); }));
    EXPECT_FALSE(satirlar().contains("boyandi gorunur=1"));
}

TEST_F(MotorTest, UstPencereOlayiniIlkIsleyenDinleyiciAlir) {
    auto denetci =
        EngineViewControllerCreate(800, 600, proje(QStringLiteral(LORBEK_TEST_UYGULAMASI)));
    ASSERT_NE(denetci->motor(), nullptr);
    QEvent kapat(QEvent::Close), diger(QEvent::User);
    EXPECT_FALSE(EngineHandleTopLevelWindowProc(*denetci, nullptr, &kapat).has_value());

    QStringList sira;
    denetci->motor()->ustPencereDinleyicisiEkle([&](QWidget*, QEvent* e) -> std::optional<bool> {
        sira << "bir";
        if (e->type() == QEvent::Close) return false;
        return std::nullopt;
    });
    denetci->motor()->ustPencereDinleyicisiEkle([&](QWidget*, QEvent*) -> std::optional<bool> {
        sira << "iki";
        return std::nullopt;
    });
    // A returned false still means the event was handled, which differs from an empty optional;
    // the comparison checks both presence and value.
    EXPECT_EQ(EngineHandleTopLevelWindowProc(*denetci, nullptr, &kapat),
              std::optional<bool>(false));
    EXPECT_FALSE(EngineHandleTopLevelWindowProc(*denetci, nullptr, &diger).has_value());
    // Close stops at the first listener and adds one "bir". The User event is declined there and
    // goes on to the second, adding "bir" and "iki".
    EXPECT_EQ(sira, (QStringList{"bir", "bir", "iki"}));
}

}  // namespace
