#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "altyapi/gozlenebilir.h"
#include "altyapi/sinirla.h"
#include "altyapi/tek_ucus.h"
#include "altyapi/zincir.h"
#include "sanal_zaman.h"

using namespace lorbek;
using namespace std::chrono_literals;

namespace {

// Görevi ateşle-unut biçiminde başlatıp sonucunu yazar.
template <class T>
QCoro::Task<> topla(QCoro::Task<T> g, std::optional<T>& sonuc, QString& hata) {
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
    zaman->ilerlet(100ms);
    EXPECT_EQ(iz, QStringList({"a:bas", "a:son", "b:bas", "b:son"}));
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
    topla(sinirla<int>(yavas(), 5s, zaman->bekle()), s, h);
    zaman->ilerlet(5s);
    EXPECT_EQ(h, "İşlem zaman aşımına uğradı.");
    zaman->ilerlet(10s);  // geç sonuç hiçbir yere yazılmaz
    EXPECT_FALSE(s);

    std::optional<int> s2;
    QString h2;
    topla(sinirla<int>(yavas(), 20s, zaman->bekle()), s2, h2);
    zaman->ilerlet(10s);
    EXPECT_EQ(s2, 1);
    EXPECT_TRUE(h2.isEmpty());
    zaman->hepsiniBitir();  // 20 sn sınırının beklemesi de bitsin
}

TEST(Altyapi, SanalZamanlayiciYinelenirVeDurur) {
    auto zaman = test::SanalZaman::yeni();
    int sayac = 0;
    auto z = zaman->zamanlayici()(5s, [&] { ++sayac; });
    zaman->ilerlet(4s);
    EXPECT_EQ(sayac, 0);
    zaman->ilerlet(11s);
    EXPECT_EQ(sayac, 3);
    z->durdur();
    zaman->ilerlet(20s);
    EXPECT_EQ(sayac, 3);
    auto z2 = zaman->zamanlayici()(1s, [&] { ++sayac; });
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
    g();
    QElapsedTimer t;
    t.start();
    while (!bitti && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(bitti);
}
