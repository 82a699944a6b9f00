/*
 * Checks that an exception thrown inside work called by Qt or by a listener list is caught,
 * reported as one line on stderr and kept from stopping later work. Each test captures stderr,
 * triggers the failing work, lets the event loop run where the work is deferred, and compares the
 * captured text. The wrappers covered are korumali for slots and single shots, korumaliBaslat for
 * tasks nobody awaits and koruDegerle for calls that need a value.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "altyapi/gozlenebilir.h"
#include "altyapi/koruma.h"
#include "altyapi/tamamlayici.h"
#include "altyapi/zamanlayici.h"
#include "hatalar.h"
#include "kosul_bekle.h"

using namespace lorbek;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

namespace {

// Bağımsız değişkenli bir sinyal.
class Verici : public QObject {
    Q_OBJECT
  signals:
    void oldu(int sayi, const QString& metin);
};

// Qt'nin çağırdığı bir işten hata kaçarsa program çöker (tanımsız davranış); koruma onu yakalar,
// tek satır raporlar ve sonraki çağrılar olağan sürer.
TEST(Koruma, SinyaleBagliIsinHatasiRaporlanirProgramSurer) {
    Verici v;
    QStringList gorulen;
    QObject::connect(&v, &Verici::oldu, &v,
                     korumali("deneme yuvası", [&](int sayi, const QString& metin) {
                         // Recorded before the throws, so gorulen shows that a call arrived even
                         // when it failed.
                         gorulen << metin;
                         if (sayi == 1) throw DurumHatasi(QStringLiteral("ilk çağrı bozuk"));
                         if (sayi == 2) throw std::runtime_error("standart hata");
                         // An int is neither a Hata nor a std::exception, so there is no message
                         // to read and the report falls back to "bilinmeyen hata".
                         if (sayi == 3) throw 42;
                     }));
    // Sinyalin bağımsız değişkenlerinden yalnız ilkini alan iş.
    int sonSayi = 0;
    QObject::connect(&v, &Verici::oldu, &v,
                     korumali("kısa yuva", [&](int sayi) { sonSayi = sayi; }));

    ::testing::internal::CaptureStderr();
    emit v.oldu(1, QStringLiteral("a"));
    emit v.oldu(2, QStringLiteral("b"));
    emit v.oldu(3, QStringLiteral("c"));
    emit v.oldu(4, QStringLiteral("d"));
    const std::string hata = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(gorulen, QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(sonSayi, 4);  // hata veren yuvadan sonraki yuva da çalıştı
    EXPECT_THAT(hata, HasSubstr("lorbek: deneme yuvası: beklenmeyen hata: ilk çağrı bozuk\n"));
    EXPECT_THAT(hata, HasSubstr("lorbek: deneme yuvası: beklenmeyen hata: standart hata\n"));
    EXPECT_THAT(hata, HasSubstr("lorbek: deneme yuvası: beklenmeyen hata: bilinmeyen hata\n"));
    EXPECT_EQ(std::count(hata.begin(), hata.end(), '\n'), 3);
}

TEST(Koruma, ZamanlayiciIsiVeDinleyiciHatasindaSurer) {
    ::testing::internal::CaptureStderr();
    int tetik = 0;
    auto z = gercekZamanlayici(1ms, [&] {
        ++tetik;
        throw DurumHatasi(QStringLiteral("zamanlayıcı bozuk"));
    });
    EXPECT_TRUE(test::kosulBekle([&] { return tetik >= 2; }));  // ilk hatadan sonra da tetiklenir
    z.reset();

    bool tekSefer = false;
    QTimer::singleShot(0, qApp, korumali("tek sefer", [&] {
                           tekSefer = true;
                           throw DurumHatasi(QStringLiteral("tek seferlik bozuk"));
                       }));
    EXPECT_TRUE(test::kosulBekle([&] { return tekSefer; }));

    Gozlenebilir g;
    QObject baglam;
    int ikinci = 0;
    // The throwing listener is registered first, so ikinci reaches 1 only if bildir goes on after
    // the error.
    g.dinle(&baglam, [] { throw DurumHatasi(QStringLiteral("dinleyici bozuk")); });
    g.dinle(&baglam, [&] { ++ikinci; });
    g.bildir();
    EXPECT_EQ(ikinci, 1);
    const std::string hata = ::testing::internal::GetCapturedStderr();
    // Substrings are checked rather than a line count because the 1 ms timer may fire more than
    // twice before it is reset.
    EXPECT_THAT(hata, HasSubstr("zamanlayıcı işi: beklenmeyen hata: zamanlayıcı bozuk"));
    EXPECT_THAT(hata, HasSubstr("tek sefer: beklenmeyen hata: tek seferlik bozuk"));
    EXPECT_THAT(hata, HasSubstr("değişiklik dinleyicisi: beklenmeyen hata: dinleyici bozuk"));
}

// Sinyalden başlatılıp beklenmeden bırakılan görevin hatası QCoro'da sessizce kaybolurdu.
TEST(Koruma, BeklenmeyenGorevinHatasiRaporlanir) {
    Tamamlayici<> sonra;
    auto bozuk = [](Tamamlayici<> t) -> QCoro::Task<int> {
        co_await t;
        throw DurumHatasi(QStringLiteral("görev bozuk"));
    };
    bool bitti = false;
    // saglam captures bitti by reference, so the closure and the flag must live until the task has
    // resumed; the kosulBekle call below waits for that.
    auto saglam = [&](Tamamlayici<> t) -> QCoro::Task<> {
        co_await t;
        bitti = true;
    };
    ::testing::internal::CaptureStderr();
    korumaliBaslat("deneme görevi", bozuk(sonra));
    korumaliBaslat("sağlam görev", saglam(sonra));
    sonra.tamamla();
    // Both tasks wait on the same completer and bozuk waits first, so once bitti is true the
    // failing task has already resumed and been reported.
    test::kosulBekle([&] { return bitti; });  // bekleyenler sonraki turda sürer
    const std::string hata = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(bitti);
    EXPECT_EQ(hata, "lorbek: deneme görevi: beklenmeyen hata: görev bozuk\n");
}

TEST(Koruma, DegerliIsHatadaYedegiVerir) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(koruDegerle("değerli", 5, [] { return 7; }), 7);
    // The lambda only throws, so its return type would be deduced as void; -> int lets the result
    // match the fallback 5.
    EXPECT_EQ(
        koruDegerle("değerli", 5, []() -> int { throw DurumHatasi(QStringLiteral("değer yok")); }),
        5);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "lorbek: değerli: beklenmeyen hata: değer yok\n");
}

}  // namespace

#include "koruma_test.moc"
