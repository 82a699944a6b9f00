/*
 * These tests drive the announcement queue in virtual time and read the result from the recorder.
 * Speech goes through konusurken, which holds announcements back; after it ends they are released
 * 300 ms apart. Tests move the clock with ilerlet and then compare texts, start times or speaker
 * counts. The lock screen state sits on the root widget, and the announcing screen is its child.
 */
#include "ses/duyuru_kuyrugu.h"

#include <gtest/gtest.h>

#include "../arayuz/girdi.h"
#include "arayuz/ekran.h"
#include "arayuz/kapsam.h"
#include "arayuz/kilit_durumu.h"
#include "duyuru_kaydi.h"
#include "sanal_zaman.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// Kuyruk, sanal zaman ve bir ekran.
struct KuyrukOrtami {
    // Must come before kayit, whose initializer takes its timer and clock from here; members are
    // initialized in declaration order.
    std::shared_ptr<SanalZaman> zaman = SanalZaman::yeni();
    DuyuruKaydi kayit{zaman->zamanlayici(), zaman->saat()};
    QWidget kok;
    KilitDurumu* kilit = kapsamKoy(&kok, new KilitDurumu);
    QWidget* ekran = new QWidget(&kok);
    DuyuruKuyrugu& k() { return *kayit.kuyruk; }
    // `sure` boyunca konuşan bir iş başlatır.
    void konus(std::chrono::milliseconds sure, QList<An>* baslangic = nullptr) {
        // A shared copy for the lambda, so the running speech keeps the clock alive without
        // capturing the fixture.
        auto z = zaman;
        k().konusurken<int>([z, sure, baslangic]() -> QCoro::Task<int> {
            if (baslangic) baslangic->append(z->simdi());
            auto bekleme = z->bekle()(sure);
            co_await bekleme;
            co_return 1;
        });
    }
    // The body runs before any member is destroyed, so pending waits finish while the queue,
    // recorder and widgets still exist.
    ~KuyrukOrtami() { zaman->hepsiniBitir(); }
};

}  // namespace

TEST(DuyuruKuyrugu, BosKenHemenKonusmaSurerkenSonBesiAralikla) {
    KuyrukOrtami o;
    o.k().duyur(o.ekran, QStringLiteral("hemen"));
    EXPECT_EQ(o.kayit.metinler, QStringList{"hemen"});
    o.konus(1s);
    // Seven arrive and five are kept: the oldest, 1 and 2, are dropped, leaving 3 to 7.
    for (int i = 1; i <= 7; ++i) o.k().duyur(o.ekran, QString::number(i));
    EXPECT_EQ(o.k().kuyruktaki(), 5u);
    // The end of speech releases nothing by itself; the first waiting text also needs its 300 ms
    // gap.
    o.zaman->ilerlet(1s);
    EXPECT_EQ(o.kayit.metinler.size(), 1);
    QList<QStringList> gorulen;
    // Each round takes 300 ms and adds one text in its last millisecond. The exact list of six
    // checked afterwards also rules out extra texts during the 299 ms parts.
    for (int i = 0; i < 5; ++i) {
        o.zaman->ilerlet(299ms);
        const auto once = o.kayit.metinler;
        o.zaman->ilerlet(1ms);
        EXPECT_EQ(o.kayit.metinler.size(), once.size() + 1);
    }
    EXPECT_EQ(o.kayit.metinler, (QStringList{"hemen", "3", "4", "5", "6", "7"}));
    EXPECT_FALSE(o.k().mesgul());
}

TEST(DuyuruKuyrugu, BosaltilirkenGelenSirayaGirerYeniKonusmaBosaltmayiDurdurur) {
    KuyrukOrtami o;
    o.konus(1s);
    o.k().duyur(o.ekran, QStringLiteral("a"));
    o.k().duyur(o.ekran, QStringLiteral("b"));
    // Speech ends at 1 s and "a" follows at 1.3 s; "b" would be due at 1.6 s.
    o.zaman->ilerlet(1s + 300ms);
    EXPECT_EQ(o.kayit.metinler, QStringList{"a"});
    o.k().duyur(o.ekran, QStringLiteral("c"));  // boşaltma sürüyor: hemen değil
    EXPECT_EQ(o.kayit.metinler, QStringList{"a"});
    o.konus(1s);  // yeni konuşma: kalanlar onun sonunu bekler
    o.zaman->ilerlet(900ms);
    EXPECT_EQ(o.kayit.metinler, QStringList{"a"});
    // The second speech runs from 1.3 s to 2.3 s, so "b" comes at 2.6 s and "c", which queued
    // behind it, at 2.9 s.
    o.zaman->ilerlet(100ms + 300ms);
    EXPECT_EQ(o.kayit.metinler, (QStringList{"a", "b"}));
    o.zaman->ilerlet(300ms);
    EXPECT_EQ(o.kayit.metinler, (QStringList{"a", "b", "c"}));
}

TEST(DuyuruKuyrugu, KilitSirayla30SnSonraSirasiniBeklemez) {
    KuyrukOrtami o;
    QList<An> baslangic;
    const An t0 = o.zaman->simdi();
    o.konus(40s, &baslangic);
    o.konus(1s, &baslangic);
    // The count includes the speaker still waiting for its turn, not just the one talking.
    EXPECT_EQ(o.k().etkinKonusmaci(), 2);
    o.zaman->ilerlet(29s);
    EXPECT_EQ(baslangic.size(), 1);
    // At 30 s the second speaker stops waiting and starts over the first. It ends at 31 s, the
    // first at 40 s, so the count reaches 0 only after the last step.
    o.zaman->ilerlet(1s);
    ASSERT_EQ(baslangic.size(), 2);
    EXPECT_EQ(baslangic[1] - t0, 30s);  // ilki hâlâ konuşuyor
    EXPECT_EQ(o.k().etkinKonusmaci(), 2);
    o.zaman->ilerlet(10s);
    EXPECT_EQ(o.k().etkinKonusmaci(), 0);
}

TEST(DuyuruKuyrugu, SessizlikVeSonKonusmadanBeri) {
    KuyrukOrtami o;
    bool sessiz = false;
    // The queue and the flag are parameters, not captures, so the suspended coroutine does not
    // depend on the lambda object.
    auto bekle = [](DuyuruKuyrugu& k, bool& b) -> QCoro::Task<> {
        auto sessizlik = k.sessizlik();
        co_await sessizlik;
        b = true;
    };
    bekle(o.k(), sessiz);
    EXPECT_TRUE(sessiz);
    EXPECT_EQ(o.k().sonKonusmadanBeri(), std::nullopt);
    Tamamlayici<> hicBitmez;
    // This speech never ends by itself, so the wait for silence can only finish through the 30 s
    // limit.
    o.k().konusurken<void>([hicBitmez]() { return hicBitmez.bekle(); });
    sessiz = false;
    bekle(o.k(), sessiz);
    o.zaman->ilerlet(29s);
    EXPECT_FALSE(sessiz);
    o.zaman->ilerlet(1s);
    EXPECT_TRUE(sessiz);
    hicBitmez.tamamla();
    SanalZaman::olaylariIsle();  // bekleyen sonraki turda sürer
    // The time is measured from the end of speech, not its start: 30 s have passed since it began,
    // yet the value is 0.
    EXPECT_EQ(o.k().sonKonusmadanBeri(), std::chrono::microseconds(0));
    o.zaman->ilerlet(2s);
    EXPECT_EQ(o.k().sonKonusmadanBeri(), std::chrono::microseconds(2s));
}

TEST(DuyuruKuyrugu, HataCagiranaGiderKilitBirakilir) {
    KuyrukOrtami o;
    QString hata;
    [](DuyuruKuyrugu& k, QString& hata) -> QCoro::Task<> {
        try {
            auto konusma = k.konusurken<int>([]() -> QCoro::Task<int> {
                throw DurumHatasi(QStringLiteral("ses yok"));
                // Never reached, but it makes the lambda a coroutine. Without it the exception
                // would leave the call itself instead of being stored in the task.
                co_return 0;
            });
            co_await konusma;
        } catch (const Hata& h) {
            hata = h.mesaj();
        }
    }(o.k(), hata);
    EXPECT_EQ(hata, QStringLiteral("ses yok"));
    EXPECT_EQ(o.k().etkinKonusmaci(), 0);
    // A speech that failed still counts as the last one.
    EXPECT_TRUE(o.k().sonKonusmadanBeri().has_value());
}

TEST(DuyuruKuyrugu, KilitEkraniAcikkenNeHemenNeKuyruktan) {
    struct Durum {
        const char* ad;
        bool ekranGider;
        bool kilitli;
        bool okunur;
    };
    const std::vector<Durum> durumlar = {
        {"kilitsiz", false, false, true},
        {"kilitli", false, true, false},
        {"ekran gitti, kilitsiz", true, false, true},
        {"ekran gitti, uygulama kilitli", true, true, false},
    };
    for (const auto& d : durumlar) {
        KuyrukOrtami o;
        o.konus(1s);
        o.k().duyur(o.ekran, QStringLiteral("kuyrukta"));
        // The screen goes while its text is still queued. The last row shows that the lock must
        // still be respected then, so the check cannot depend on the screen being alive.
        if (d.ekranGider) kaldirVeSil(o.ekran);
        o.kilit->setKilitli(d.kilitli);
        o.zaman->ilerlet(1s + 300ms);
        EXPECT_EQ(o.kayit.metinler.contains(QStringLiteral("kuyrukta")), d.okunur) << d.ad;
        // After kaldirVeSil the ekran pointer must not be used again.
        if (!d.ekranGider) {
            o.k().duyur(o.ekran, QStringLiteral("hemen"));
            EXPECT_EQ(o.kayit.metinler.contains(QStringLiteral("hemen")), !d.kilitli) << d.ad;
        }
        // Without a context widget nothing is announced, whether locked or not.
        o.k().duyur(nullptr, QStringLiteral("bağlamsız"));
        EXPECT_FALSE(o.kayit.metinler.contains(QStringLiteral("bağlamsız")));
    }
}
