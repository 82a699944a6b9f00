#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <stdexcept>

#include "altyapi/tamamlayici.h"
#include "gorev_bekle.h"

using namespace std::chrono_literals;

namespace {

// Zamanlayıcı tetiklenince biten görev. QCoro'nun sinyal bekleyicisi QTimer'ın özel sinyal
// bağımsız değişkeninde UBSan'a takılıyor; tamamlayıcıyla beklenir.
QCoro::Task<int> tetiklenince(QTimer* tetik, int deger) {
    lorbek::Tamamlayici<> t;
    QObject::connect(tetik, &QTimer::timeout, [t] { t.tamamla(); });
    co_await t;
    co_return deger;
}

QCoro::Task<int> hemenFirlatan() {
    throw std::logic_error("bozuk");
    co_return 0;
}

}  // namespace

TEST(GorevBekle, SonucuVeHatayiGeriVerir) {
    QTimer tetik;
    tetik.setSingleShot(true);
    tetik.start(0);
    EXPECT_EQ(gorevBekle(tetiklenince(&tetik, 7)), 7);
    EXPECT_THROW(gorevBekle(hemenFirlatan()), std::logic_error);
}

// Takılan görev çağrının yeriyle düşer; görev sonradan biterse bekleyenin gitmiş yığınına yazmaz.
TEST(GorevBekle, BitmeyenGorevCagriYeriyleDuser) {
    QTimer tetik;
    tetik.setSingleShot(true);
    std::string mesaj;
    const int satir = __LINE__ + 2;
    try {
        gorevBekleSinirli(tetiklenince(&tetik, 1), 0ms);
    } catch (const std::runtime_error& h) {
        mesaj = h.what();
    }
    EXPECT_NE(mesaj.find("gorev_bekle_test.cpp:" + std::to_string(satir)), std::string::npos)
        << mesaj;

    QEventLoop dongu;
    tetik.start(0);
    QTimer::singleShot(0, &dongu, &QEventLoop::quit);
    dongu.exec();
}
