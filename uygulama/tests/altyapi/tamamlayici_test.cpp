// Tamamlayıcı bekleyenlerini tamamlayanın çağrısında değil sonraki turda sürdürür; sinyal
// beklemenin tek yolu IlkSinyal/ilkSinyal; uzun iş bir iş parçacığında çalışır, sonucu olay
// döngüsüne döner.
#include <gtest/gtest.h>

#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <memory>

#include "../ag/ag_destek.h"
#include "altyapi/ilk_sinyal.h"
#include "altyapi/is_parcacigi.h"
#include "altyapi/tamamlayici.h"
#include "hatalar.h"
#include "sanal_zaman.h"
#include "veri/yazma_kuyrugu.h"

#ifdef __linux__
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using namespace lorbek;
using namespace lorbek::test;

namespace {

class SinyalVerici : public QObject {
    Q_OBJECT
  signals:
    void oldu();
    void sayi(int n);
};

QCoro::Task<> kaydederekBekle(Tamamlayici<int> t, QList<int>* sira, int ad) {
    const int deger = co_await t;
    *sira << ad * 100 + deger;
}

}  // namespace

TEST(Tamamlayici, BekleyenlerSonrakiTurdaSirayla) {
    Tamamlayici<int> t;
    QList<int> sira;
    kaydederekBekle(t, &sira, 1);
    kaydederekBekle(t, &sira, 2);
    EXPECT_TRUE(t.tamamla(7));
    EXPECT_FALSE(t.tamamla(8));  // ikinci tamamlama bir şey değiştirmez
    EXPECT_TRUE(sira.isEmpty()) << "tamamlayanın çağrısı içinde sürdürülmemeli";
    SanalZaman::olaylariIsle();
    EXPECT_EQ(sira, (QList<int>{107, 207}));
    // Tamamlanmışı bekleyen beklemez.
    kaydederekBekle(t, &sira, 3);
    EXPECT_EQ(sira.last(), 307);
}

// Bekleyen, onu tamamlayan sinyali yayan nesneyi yok edebilir: sürdürme sinyalin içinde değildir.
TEST(Tamamlayici, BekleyenSinyaliYayanNesneyiYokEdebilir) {
    auto* v = new SinyalVerici;
    bool silindi = false;
    QObject::connect(v, &QObject::destroyed, [&] { silindi = true; });
    auto bekleyen = [](SinyalVerici* v) -> QCoro::Task<> {
        auto olay = ilkSinyal<bool>(v, &SinyalVerici::oldu, false);
        co_await olay;
        delete v;
    };
    auto is = baslat(bekleyen(v));
    emit v->oldu();
    EXPECT_FALSE(silindi);
    ASSERT_TRUE(is->bekle());
    EXPECT_TRUE(silindi);
}

TEST(Tamamlayici, IlkSinyalIlkGeleneVeSuzgeceGore) {
    SinyalVerici a, b;
    // Bağlantılar beklemeyle yaşar: nesne beklenen süre boyunca tutulur.
    IlkSinyal<int> ilk;
    ilk.ya(&a, &SinyalVerici::oldu, 1)
        .suzerek(&b, &SinyalVerici::sayi, [](int n) -> std::optional<int> {
            if (n < 10) return std::nullopt;
            return n;
        });
    const auto sonuc = ilk.sonuc();
    emit b.sayi(3);  // süzgeçten geçmez
    EXPECT_FALSE(sonuc.tamamlandi());
    emit b.sayi(42);
    emit a.oldu();  // ikinci sinyal sonucu değiştirmez
    auto deger = baslat(sonuc.bekle());
    ASSERT_TRUE(deger->bekle());
    EXPECT_EQ(deger->deger, 42);
}

TEST(Tamamlayici, IsParcacigindaCalisirSonucOlayDongusuneDoner) {
    QThread* ana = QThread::currentThread();
    QThread* calisan = nullptr;
    auto is = baslat(isParcacigindaCalistir([&calisan] {
        calisan = QThread::currentThread();
        return 5;
    }));
    ASSERT_TRUE(is->bekle());
    EXPECT_EQ(is->deger, 5);
    EXPECT_NE(calisan, ana);

    auto hatali = baslat(isParcacigindaCalistir(
        []() -> int { throw DurumHatasi(QStringLiteral("iş parçacığında hata")); }));
    ASSERT_TRUE(hatali->bekle());
    EXPECT_EQ(hatali->hataTuru<DurumHatasi>()->mesaj(), QStringLiteral("iş parçacığında hata"));

    // Bekleyen olay döngüsünün iş parçacığında sürer.
    QThread* surduren = nullptr;
    auto surdurme = [&]() -> QCoro::Task<> {
        auto g = isParcacigindaCalistir([] {});
        co_await g;
        surduren = QThread::currentThread();
    };
    ASSERT_TRUE(baslat(surdurme())->bekle());
    EXPECT_EQ(surduren, ana);
}

#ifdef __linux__
// Kullanıcının beklediği iş ve yığın hazırlığı nice 10'da, yazma kuyruğu olağan öncelikte çalışır;
// iş parçacıkları havuzlar arasında paylaşılmaz. Yığının hatası da bekleyene döner.
TEST(Tamamlayici, HerHavuzKendiOnceligindeCalisir) {
    struct Oncelik {
        int politika = -1;
        int nice = 0;
        QThread* is = nullptr;
    };
    const auto olc = [] {
        return Oncelik{::sched_getscheduler(0),
                       ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid))),
                       QThread::currentThread()};
    };
    const int surecNice = ::getpriority(PRIO_PROCESS, 0);
    auto arka = baslat(isParcacigindaCalistir(olc));
    auto yigin = baslat(yigindaCalistir(olc));
    auto yazim = baslat(yazmaKuyrugundaCalistir(olc));
    ASSERT_TRUE(arka->bekle());
    ASSERT_TRUE(yigin->bekle());
    ASSERT_TRUE(yazim->bekle());
    EXPECT_EQ(arka->deger->politika, SCHED_OTHER);
    EXPECT_GE(arka->deger->nice, 10);
    // Yığın da arka plan önceliğinde, boşta çalışma sınıfında değil: çekirdekler doluyken durup
    // tuttuğu iç kilitlerle GUI'yi ve yazma kuyruğunu bekletmesin.
    EXPECT_EQ(yigin->deger->politika, SCHED_OTHER);
    EXPECT_GE(yigin->deger->nice, 10);
    EXPECT_EQ(yiginHavuzu().maxThreadCount(), 1);
    EXPECT_EQ(yazim->deger->politika, SCHED_OTHER);
    EXPECT_EQ(yazim->deger->nice, surecNice);
    EXPECT_NE(arka->deger->is, yigin->deger->is);

    auto hatali =
        baslat(yigindaCalistir([]() -> int { throw DurumHatasi(QStringLiteral("yığında hata")); }));
    ASSERT_TRUE(hatali->bekle());
    EXPECT_EQ(hatali->hataTuru<DurumHatasi>()->mesaj(), QStringLiteral("yığında hata"));
}
#endif

// Sonuç bekleyene kopyalanmadan taşınır; işin yakaladıkları iş parçacığında bırakılır: büyük bir
// sonuç ya da yakalama GUI iş parçacığında kopyalanıp silinmez.
TEST(Tamamlayici, IsParcacigiSonucuTasinirYakalamalarOradaBirakilir) {
    struct KopyaSayan {
        std::shared_ptr<std::atomic<int>> kopya = std::make_shared<std::atomic<int>>(0);
        KopyaSayan() = default;
        KopyaSayan(const KopyaSayan& o) : kopya(o.kopya) { ++*kopya; }
        KopyaSayan(KopyaSayan&&) = default;
        KopyaSayan& operator=(KopyaSayan&&) = default;
    };
    struct Izci {
        std::atomic<QThread*>* yer = nullptr;
        ~Izci() { *yer = QThread::currentThread(); }
    };
    std::atomic<QThread*> birakilan = nullptr;
    auto izci = std::make_shared<Izci>();
    izci->yer = &birakilan;
    auto is = baslat(isParcacigindaCalistir([izci = std::move(izci)] { return KopyaSayan(); }));
    ASSERT_TRUE(is->bekle());
    EXPECT_EQ(is->deger->kopya->load(), 0);
    isHavuzu().waitForDone();
    EXPECT_NE(birakilan.load(), nullptr);
    EXPECT_NE(birakilan.load(), QThread::currentThread());

    // Yalnız taşınabilen sonuç da döner.
    auto tasinan = baslat(isParcacigindaCalistir([] { return std::make_unique<int>(9); }));
    ASSERT_TRUE(tasinan->bekle());
    EXPECT_EQ(**tasinan->deger, 9);
}

#include "tamamlayici_test.moc"
