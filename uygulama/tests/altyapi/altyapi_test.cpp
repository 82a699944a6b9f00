/*
 * Checks the asynchronous building blocks: sharing one running job, running jobs in sequence,
 * limiting their time, timers and change notification. Most tests use a virtual clock that moves
 * only when ilerlet is called, so waits of seconds or minutes take no real time and the order of
 * events is fixed. Jobs are started through topla, which stores the value or the error, and the
 * test then advances the clock and inspects both. Two tests use real timers and therefore have to
 * run the Qt event loop.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "altyapi/gozlenebilir.h"
#include "altyapi/sinirla.h"
#include "altyapi/tek_ucus.h"
#include "altyapi/zamanlayici.h"
#include "altyapi/zincir.h"
#include "sanal_zaman.h"

using namespace lorbek;
using namespace std::chrono_literals;

namespace {

// Görevi ateşle-unut biçiminde başlatıp sonucunu yazar.
template <class T>
QCoro::Task<> topla(QCoro::Task<T> g, std::optional<T>& sonuc, QString& hata) {
    // The task is a by-value parameter and lives as long as this coroutine. sonuc and hata are
    // references, so the caller's variables must outlast the wait.
    try {
        sonuc = co_await g;
    } catch (const Hata& h) {
        hata = h.mesaj();
    }
}

}  // namespace

TEST(Altyapi, TekUcusIkinciCagiraniAyniSonucaBaglar) {
    auto zaman = test::SanalZaman::yeni();
    TekUcus<int> tek;
    int baslatma = 0;
    // The result depends on the number of starts: a shared run gives 10 to both callers, and only
    // a second start can give 20.
    auto is = [&]() -> QCoro::Task<int> {
        ++baslatma;
        auto b = zaman->bekle()(100ms);
        co_await b;
        co_return baslatma * 10;
    };
    std::optional<int> a, b, c;
    QString h;
    topla(tek.calistir(is), a, h);
    topla(tek.calistir(is), b, h);
    EXPECT_TRUE(tek.calisiyor());
    zaman->ilerlet(100ms);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 10);
    EXPECT_EQ(baslatma, 1);
    EXPECT_FALSE(tek.calisiyor());
    topla(tek.calistir(is), c, h);  // bitenden sonra yeni iş
    zaman->ilerlet(100ms);
    EXPECT_EQ(c, 20);
}

TEST(Altyapi, TekUcusHatasiHerBekleyeneGiderVeSonrakiIsBaslar) {
    auto zaman = test::SanalZaman::yeni();
    TekUcus<int> tek;
    auto bozuk = [&]() -> QCoro::Task<int> {
        auto b = zaman->bekle()(10ms);
        co_await b;
        throw DurumHatasi("bozuk");
    };
    std::optional<int> a, b;
    QString ha, hb;
    topla(tek.calistir(bozuk), a, ha);
    topla(tek.calistir(bozuk), b, hb);
    // One run fails once, but both waiters must receive the error, and the failed job must not
    // leave TekUcus marked as running.
    zaman->ilerlet(10ms);
    EXPECT_EQ(ha, "bozuk");
    EXPECT_EQ(hb, "bozuk");
    EXPECT_FALSE(tek.calisiyor());
}

TEST(Altyapi, ZincirIsleriSiraylaCalistirirHataZinciriKirmaz) {
    auto zaman = test::SanalZaman::yeni();
    Zincir zincir;
    QStringList iz;
    auto is = [&](QString ad, std::chrono::milliseconds sure, bool boz) {
        return [&, ad, sure, boz]() -> QCoro::Task<> {
            iz << ad + ":bas";
            auto b = zaman->bekle()(sure);
            co_await b;
            iz << ad + ":son";
            if (boz) throw DurumHatasi("x");
        };
    };
    auto g1 = zincir.sirala(is("a", 50ms, true));
    auto g2 = zincir.sirala(is("b", 10ms, false));
    // 50 ms and 10 ms need 60 ms in sequence, so 100 ms covers both. Although b is shorter and a
    // ends with an error, b may begin only after "a:son".
    zaman->ilerlet(100ms);
    EXPECT_EQ(iz, QStringList({"a:bas", "a:son", "b:bas", "b:son"}));
}

TEST(Altyapi, ZincirEnUzunBeklemedenSonraOncekiniBeklemedenBaslar) {
    auto zaman = test::SanalZaman::yeni();
    // 30 s is the longest a job waits for the one before it. The virtual timer is passed in so
    // that the clock below controls this limit.
    Zincir zincir(30s, zaman->zamanlayici());
    QStringList iz;
    Tamamlayici<> hicBitmez;
    auto g1 = zincir.sirala([&]() -> QCoro::Task<> {
        iz << "a";
        co_await hicBitmez;
    });
    auto g2 = zincir.sirala([&]() -> QCoro::Task<> {
        iz << "b";
        co_return;
    });
    // At 29 s the second job still waits; one more second reaches the limit and it starts, while
    // the first is still unfinished.
    zaman->ilerlet(29s);
    EXPECT_EQ(iz, QStringList{"a"});
    zaman->ilerlet(1s);
    EXPECT_EQ(iz, QStringList({"a", "b"}));
    // Önceki zamanında biterse sayaç durur: bekleyen zamanlayıcı kalmaz.
    auto g3 = zincir.sirala([&]() -> QCoro::Task<> {
        iz << "c";
        auto b = zaman->bekle()(1s);
        co_await b;
    });
    auto g4 = zincir.sirala([&]() -> QCoro::Task<> {
        iz << "d";
        co_return;
    });
    zaman->ilerlet(1s);
    EXPECT_EQ(iz, QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(zaman->bekleyenSayisi(), 0u);
    // Lets the abandoned first job run to its end.
    hicBitmez.tamamla();
}

TEST(Altyapi, SinirlaSureAsilincaHataGecSonucYokSayilir) {
    auto zaman = test::SanalZaman::yeni();
    auto yavas = [&]() -> QCoro::Task<int> {
        auto b = zaman->bekle()(10s);
        co_await b;
        co_return 1;
    };
    std::optional<int> s;
    QString h;
    // The limit of 5 s runs out before the job's 10 s, so the error arrives first.
    topla(sinirla<int>(yavas(), 5s, zaman->zamanlayici()), s, h);
    zaman->ilerlet(5s);
    EXPECT_EQ(h, "İşlem zaman aşımına uğradı.");
    zaman->ilerlet(10s);  // geç sonuç hiçbir yere yazılmaz
    EXPECT_FALSE(s);

    // İş önce biterse sınırın zamanlayıcısı hemen durur.
    std::optional<int> s2;
    QString h2;
    topla(sinirla<int>(yavas(), 20s, zaman->zamanlayici()), s2, h2);
    zaman->ilerlet(10s);
    EXPECT_EQ(s2, 1);
    EXPECT_TRUE(h2.isEmpty());
    EXPECT_EQ(zaman->bekleyenSayisi(), 0u);

    // Durdurulamayan beklemeyle de süre sınırı aynı işler.
    std::optional<int> s3;
    QString h3;
    topla(sinirla<int>(yavas(), 5s, zaman->bekle()), s3, h3);
    zaman->ilerlet(5s);
    EXPECT_EQ(h3, "İşlem zaman aşımına uğradı.");
    // The time limit does not stop the job itself: it is still waiting for its 10 s, so the
    // remaining waits are finished here.
    zaman->hepsiniBitir();
}

TEST(Altyapi, SinirlaIsOnceBitinceGercekZamanlayiciyiBirakir) {
    // Wraps a real timer and reports its own destruction. The flag is shared, so it can still be
    // read after the timer is gone.
    struct Izlenen : Zamanlayici {
        std::unique_ptr<Zamanlayici> ic;
        std::shared_ptr<bool> birakildi;
        ~Izlenen() override { *birakildi = true; }
        void durdur() override { ic->durdur(); }
    };
    auto birakildi = std::make_shared<bool>(false);
    int kurulan = 0;
    ZamanlayiciKur kur = [&](std::chrono::milliseconds aralik, std::function<void()> is) {
        ++kurulan;
        auto z = std::make_unique<Izlenen>();
        z->ic = gercekZamanlayici(aralik, std::move(is));
        z->birakildi = birakildi;
        return z;
    };
    Tamamlayici<int> is;
    std::optional<int> s;
    QString h;
    // With a limit of one hour the timer cannot fire during the test; it can only be released
    // because the job finished.
    topla(sinirla<int>(is.bekle(), 1h, kur), s, h);
    EXPECT_EQ(kurulan, 1);
    EXPECT_FALSE(*birakildi);
    is.tamamla(3);
    SanalZaman::olaylariIsle();  // bekleyen sonraki turda sürer
    EXPECT_EQ(s, 3);
    EXPECT_TRUE(*birakildi);

    // Zaten bitmiş işe zamanlayıcı hiç kurulmaz.
    Tamamlayici<int> bitmis;
    bitmis.tamamla(4);
    std::optional<int> s2;
    topla(sinirla<int>(bitmis.bekle(), 1h, kur), s2, h);
    EXPECT_EQ(s2, 4);
    EXPECT_EQ(kurulan, 1);
}

TEST(Altyapi, SanalZamanlayiciYinelenirVeDurur) {
    auto zaman = test::SanalZaman::yeni();
    int sayac = 0;
    auto z = zaman->zamanlayici()(5s, [&] { ++sayac; });
    zaman->ilerlet(4s);
    EXPECT_EQ(sayac, 0);
    // The clock now stands at 15 s, so the 5 s timer has fired at 5, 10 and 15. One large step
    // must deliver each of these ticks.
    zaman->ilerlet(11s);
    EXPECT_EQ(sayac, 3);
    z->durdur();
    zaman->ilerlet(20s);
    EXPECT_EQ(sayac, 3);
    auto z2 = zaman->zamanlayici()(1s, [&] { ++sayac; });
    // Destroying the handle stops the timer just as durdur does, so the owner decides how long it
    // runs.
    z2.reset();
    zaman->ilerlet(5s);
    EXPECT_EQ(sayac, 3);
}

TEST(Altyapi, GozlenebilirBaglamOlunceBaglantiKopar) {
    Gozlenebilir g;
    int n = 0;
    {
        QObject baglam;
        g.dinle(&baglam, [&] { ++n; });
        g.bildir();
    }
    // baglam was destroyed at the closing brace, so this second notification finds no listener and
    // n stays 1.
    g.bildir();
    EXPECT_EQ(n, 1);
}

TEST(Altyapi, GercekBekleOlayDongusundeTamamlanir) {
    bool bitti = false;
    auto g = [&]() -> QCoro::Task<> {
        auto b = gercekBekle(5ms);
        co_await b;
        bitti = true;
    };
    // The task is not kept, but the lambda is a local variable, so its captures remain valid while
    // the coroutine waits.
    g();
    QElapsedTimer t;
    t.start();
    // Each pass waits at most 50 ms for events. The 2 s cap turns a timer that does not fire into
    // a failed check instead of an endless loop.
    while (!bitti && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(bitti);
}
