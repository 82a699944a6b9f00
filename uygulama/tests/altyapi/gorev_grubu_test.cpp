// Hizmetin görev grubu: beklemeden başlatılan işi kaydeder, hatasını raporlar, sessizliği
// bekletir, kapanışta iptal eder ve sürenleri bekler.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "../ag/ag_destek.h"
#include "altyapi/gorev_grubu.h"
#include "hatalar.h"
#include "sanal_zaman.h"

using namespace lorbek;
using namespace lorbek::test;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

namespace {

// Dışarıdan bitirilen iş: `kapi` tamamlanınca biter ya da `hata` ile düşer.
QCoro::Task<> kapiyiBekle(Tamamlayici<> kapi) {
    // A failure set with hataIle is rethrown at this co_await, so the task ends with that error.
    co_await kapi;
}

QCoro::Task<int> deger(Tamamlayici<> kapi, int n) {
    co_await kapi;
    co_return n;
}

}  // namespace

TEST(GorevGrubu, BaslatilanIsinHatasiRaporlanirSessizlikHepsiniBekler) {
    GorevGrubu grup("deneme hizmeti");
    Tamamlayici<> a, b, c;
    grup.baslat("birinci iş", kapiyiBekle(a));
    grup.baslat("ikinci iş", kapiyiBekle(b));
    EXPECT_EQ(grup.calisan(), 2u);

    // The wait starts with two tasks running and a third is added below, so sessizlik must follow
    // the live count rather than the tasks present at the call.
    auto sessiz = baslat(grup.sessizlik());
    // Bekleme sürerken başlayan iş de beklenir.
    grup.baslat("üçüncü iş", kapiyiBekle(c));
    ::testing::internal::CaptureStderr();
    a.tamamla();
    b.hataIle(std::make_exception_ptr(DurumHatasi(QStringLiteral("bozuk"))));
    // Waiters resume in a later turn of the event loop, so without this call neither finished task
    // would have left the group yet.
    SanalZaman::olaylariIsle();
    EXPECT_FALSE(sessiz->bitti);
    // Three started, one completed and one failed: 3 - 2 = 1, so a failed task leaves the count
    // just like a finished one.
    EXPECT_EQ(grup.calisan(), 1u);
    c.tamamla();
    ASSERT_TRUE(sessiz->bekle());
    const std::string rapor = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(rapor, HasSubstr("lorbek: ikinci iş: beklenmeyen hata: bozuk\n"));
    EXPECT_EQ(std::count(rapor.begin(), rapor.end(), '\n'), 1);
    EXPECT_EQ(grup.calisan(), 0u);

    // Kimse yokken sessizlik hemen döner.
    EXPECT_TRUE(baslat(grup.sessizlik())->bitti);
}

TEST(GorevGrubu, IzlenenIsinSonucuVeHatasiCagiranaGider) {
    GorevGrubu grup("deneme hizmeti");
    Tamamlayici<> kapi, bozuk;
    auto sonuc = baslat(grup.izle(deger(kapi, 42)));
    auto hatali = baslat(grup.izle(kapiyiBekle(bozuk)));
    EXPECT_EQ(grup.calisan(), 2u);
    auto sessiz = baslat(grup.sessizlik());
    ::testing::internal::CaptureStderr();
    kapi.tamamla();
    bozuk.hataIle(std::make_exception_ptr(DurumHatasi(QStringLiteral("çağırana"))));
    ASSERT_TRUE(sessiz->bekle());
    ASSERT_TRUE(sonuc->bekle());
    ASSERT_TRUE(hatali->bekle());
    // With izle the caller receives the error, so the group must not report it a second time.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string());
    EXPECT_EQ(sonuc->deger, 42);
    EXPECT_EQ(hatali->hataTuru<DurumHatasi>()->mesaj(), QStringLiteral("çağırana"));
}

TEST(GorevGrubu, KapanisUykuyuUyandirirVeSurenleriBekler) {
    auto zaman = SanalZaman::yeni();
    GorevGrubu grup("deneme hizmeti");
    bool uyandi = false;
    bool iptalGordu = false;
    const auto uyuyan = [&]() -> QCoro::Task<> {
        auto uyku = grup.uyu(zaman->bekle(), 30s);
        co_await uyku;
        // Reached only when the sleep ends normally; cancellation throws out of the co_await
        // above, so uyandi stays false.
        uyandi = true;
    };
    Tamamlayici<> kapi;
    // Both coroutine lambdas reach their captures through the closure object, so the closures are
    // named locals that outlive the tasks; a temporary would dangle after the first suspension.
    const auto suren = [&]() -> QCoro::Task<> {
        co_await kapi;
        iptalGordu = grup.iptalEdildi();
    };
    ::testing::internal::CaptureStderr();
    grup.baslat("yeniden deneme", uyuyan());
    grup.baslat("gönderim", suren());
    auto kapanis = baslat(grup.kapat());
    SanalZaman::olaylariIsle();
    // Uyku 30 sn beklemeden iptalle bitti (raporlanmaz); süren iş bitmeden kapanış bitmez.
    EXPECT_FALSE(uyandi);
    EXPECT_EQ(grup.calisan(), 1u);
    EXPECT_FALSE(kapanis->bitti);
    kapi.tamamla();
    ASSERT_TRUE(kapanis->bekle());
    // The task resumes after kapat was called and sees the group already cancelled, so
    // cancellation comes before the wait for running tasks.
    EXPECT_TRUE(iptalGordu);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string());
    // İptal edilmiş grupta uyku hemen düşer.
    auto sonraki = baslat(grup.uyu(zaman->bekle(), 1s));
    EXPECT_TRUE(sonraki->hataTuru<IptalHatasi>());
    zaman->hepsiniBitir();
}

TEST(GorevGrubu, YokEdilenGrubunIsiSonunaDekGider) {
    Tamamlayici<> kapi;
    bool bitti = false;
    {
        GorevGrubu grup("kısa ömürlü hizmet");
        // This lambda captures nothing: its arguments live in the coroutine frame, so the task can
        // go on after both the temporary closure and the group are gone.
        grup.baslat("iş", [](Tamamlayici<> k, bool* b) -> QCoro::Task<> {
            co_await k;
            *b = true;
        }(kapi, &bitti));
    }
    kapi.tamamla();
    SanalZaman::olaylariIsle();
    EXPECT_TRUE(bitti);
}
