/*
 * Runs EngineWindow inside the test process against real libraries and follows it from Create()
 * through the first frame to closing. The tests pump the Qt event loop themselves, because the
 * window is shown some time after Create() returns. Plugin registrations live in a registry shared
 * by the whole process, so the fixture empties it after each test.
 */
#include <gtest/gtest.h>

#include "kosul_bekle.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QScreen>
#include <QThread>

#include "eklenti_kaydedici.h"
#include "engine_window.h"

using namespace lorbek;

namespace {

// Counts Show events on the watched window. Returning false lets the event travel on, so the
// filter doesn't change what it measures.
class GosterimSayaci : public QObject {
  public:
    int sayi = 0;
    bool eventFilter(QObject*, QEvent* olay) override {
        if (olay->type() == QEvent::Show) ++sayi;
        return false;
    }
};

EngineProject proje(const QString& kitaplik) {
    EngineProject p;
    p.uygulamaKitapligi = kitaplik;
    return p;
}

class EngineWindowTest : public ::testing::Test {
  protected:
    // Values left in the surrounding environment must not reach the library under test.
    void SetUp() override {
        qunsetenv("LORBEK_TEST_CIKTI");
        qunsetenv("LORBEK_TEST_DAVRANIS");
    }
    void TearDown() override { EklentiKaydedici::ortak().temizle(); }
};

TEST_F(EngineWindowTest, MotorKurulamazsaCreateBasarisizVePencereHicGorunmez) {
    // Two ways to fail: a path that doesn't exist and a library named by the
    // LORBEK_GIRISSIZ_KITAPLIK macro.
    for (const char* kitaplik : {"/yok/app.so", LORBEK_GIRISSIZ_KITAPLIK}) {
        SCOPED_TRACE(kitaplik);
        EngineWindow pencere(proje(QString::fromUtf8(kitaplik)));
        GosterimSayaci sayac;
        pencere.installEventFilter(&sayac);
        EXPECT_FALSE(pencere.Create(QStringLiteral("lorbek"), QPoint(10, 10), QSize(1280, 720)));
        EXPECT_EQ(pencere.denetci(), nullptr);
        // Events are pumped for 200 ms so that a late, queued show would still be counted;
        // checking right after Create() would miss it.
        QDeadlineTimer son(200);
        while (!son.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(sayac.sayi, 0);
        EXPECT_TRUE(EklentiKaydedici::ortak().eklentiler().isEmpty());
    }
}

TEST_F(EngineWindowTest, IlkKareyleGosterilirMotorIsledigiOlayTabanaUlasmaz) {
    EngineWindow pencere(proje(QStringLiteral(LORBEK_TEST_UYGULAMASI)));
    GosterimSayaci sayac;
    pencere.installEventFilter(&sayac);
    ASSERT_TRUE(pencere.Create(QStringLiteral("lorbek"), QPoint(10, 10), QSize(1280, 720)));
    // Create() succeeds with the window still hidden; the wait below lets the event loop bring the
    // first frame.
    EXPECT_FALSE(pencere.isVisible());
    // 1280x720, ekranın kullanılabilir alanına sığdığı kadar.
    EXPECT_EQ(pencere.size(), QSize(1280, 720).boundedTo(pencere.screen()->availableSize()));
    EXPECT_EQ(pencere.windowTitle(), QStringLiteral("lorbek"));
    EXPECT_EQ(EklentiKaydedici::ortak().eklentiler().size(), 11);
    ASSERT_TRUE(test::kosulBekle([&] { return pencere.isVisible(); }));
    EXPECT_EQ(sayac.sayi, 1);
    EXPECT_EQ(pencere.denetci()->gorunum()->geometry(), pencere.rect());

    // Motorun işlediği kapatma isteği pencereye ulaşmaz: pencere açık kalır.
    pencere.denetci()->motor()->ustPencereDinleyicisiEkle(
        [](QWidget*, QEvent* e) -> std::optional<bool> {
            if (e->type() != QEvent::Close) return std::nullopt;
            return true;
        });
    // The listener answers true for Close alone and nullopt for the rest, so other events go on to
    // the window as usual.
    pencere.close();
    EXPECT_TRUE(pencere.isVisible());
    ASSERT_NE(pencere.denetci(), nullptr);
}

TEST_F(EngineWindowTest, KapanincaMotorGiderVeKaydediciBosalir) {
    EngineWindow pencere(proje(QStringLiteral(LORBEK_TEST_UYGULAMASI)));
    ASSERT_TRUE(pencere.Create(QStringLiteral("lorbek"), QPoint(10, 10), QSize(1280, 720)));
    ASSERT_TRUE(test::kosulBekle([&] { return pencere.isVisible(); }));
    pencere.resize(800, 500);
    EXPECT_TRUE(
        test::kosulBekle([&] { return pencere.denetci()->gorunum()->size() == QSize(800, 500); }));
    // No waiting here: close() must have removed the controller and the registrations by the time
    // it returns.
    pencere.close();
    EXPECT_FALSE(pencere.isVisible());
    EXPECT_EQ(pencere.denetci(), nullptr);
    EXPECT_TRUE(EklentiKaydedici::ortak().eklentiler().isEmpty());
}

}  // namespace
