/*
 * Drives text to speech and screen reader announcements without a real engine or real waiting. A
 * fake channel records what the speaker asks for and keeps one completer per spoken text, so a
 * test decides when and how an utterance ends. Tasks run through a collecting helper whose
 * optional stays empty until the task finishes, which separates speech still in progress from a
 * false result. Where a waiting task resumes on a later turn, the test must process events before
 * it reads the result.
 */
#include "ses/seslendirme.h"

#include <gtest/gtest.h>

#include <QAccessible>

#include "kanallar/kanal_hatalari.h"
#include "kanallar/metin_okuma_kanali.h"
#include "sanal_zaman.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// The public fields are both switches set before a call (dilVar, hazirlikHatasi, konusHemenHata)
// and records read after it. Apart from konus, the methods finish without suspending, so
// preparation completes inside the call that starts it.
class SahteKanal : public MetinOkumaKanali {
  public:
    bool dilVar = true;
    int dilSorusu = 0;
    QStringList secilenDiller;
    bool tamamlanmaBekleniyor = false;
    std::function<void()> iptal;
    std::exception_ptr hazirlikHatasi;  // dilSec'te atılır
    bool konusHemenHata = false;
    QStringList konusulan;
    // One entry per konus call that got past the immediate error, in call order: front() is the
    // oldest utterance, back() the newest.
    std::vector<Tamamlayici<bool>> istekler;
    int durSayisi = 0;

    QCoro::Task<bool> dilVarMi(QString) override {
        ++dilSorusu;
        co_return dilVar;
    }
    QCoro::Task<> dilSec(QString dil) override {
        if (hazirlikHatasi) std::rethrow_exception(hazirlikHatasi);
        secilenDiller << dil;
        co_return;
    }
    QCoro::Task<> tamamlanmayiBekle(bool b) override {
        tamamlanmaBekleniyor = b;
        co_return;
    }
    // Deliberately not a coroutine: the throw leaves the call itself before a task exists. In
    // dilSec the same kind of error is stored in the task and surfaces only at co_await, so the
    // two cover different failure paths.
    QCoro::Task<bool> konus(QString metin) override {
        if (konusHemenHata) throw PlatformHatasi(QStringLiteral("motor"), QStringLiteral("meşgul"));
        return konusGorevi(metin);
    }
    QCoro::Task<> dur() override {
        ++durSayisi;
        co_return;
    }
    void iptalBildirimi(std::function<void()> d) override { iptal = std::move(d); }

  private:
    // The copy goes into istekler before the wait begins, so by the time konus returns the test
    // can already complete the request through it.
    QCoro::Task<bool> konusGorevi(QString metin) {
        konusulan << metin;
        Tamamlayici<bool> t;
        istekler.push_back(t);
        co_return co_await t;
    }
};

// Callers drop the returned task; the coroutine keeps running and writes into sonuc later, so
// sonuc must outlive it. An exception from g would vanish with the dropped task, hence tests that
// expect one await it themselves.
template <class T>
QCoro::Task<> seslendirmeTopla(QCoro::Task<T> g, std::optional<T>& sonuc) {
    sonuc = co_await g;
}

// The factory hands back the same k the test holds, so the test can inspect and steer the channel
// the speaker uses.
std::shared_ptr<TtsSeslendirici> konusan(std::shared_ptr<SahteKanal> k) {
    return TtsSeslendirici::yeni([k] { return k; });
}

}  // namespace

TEST(TtsSeslendirici, HazirlikBirKezTurkceSecerTamamlanmayiBeklerIptaleAbone) {
    auto k = std::make_shared<SahteKanal>();
    auto s = konusan(k);
    std::optional<bool> a, b;
    seslendirmeTopla(s->hazir(), a);
    // The second call must reuse the first preparation: one language question and one selected
    // language for two answers.
    seslendirmeTopla(s->hazir(), b);
    EXPECT_EQ(a, true);
    EXPECT_EQ(b, true);
    EXPECT_EQ(k->dilSorusu, 1);
    EXPECT_EQ(k->secilenDiller, QStringList{"tr-TR"});
    EXPECT_TRUE(k->tamamlanmaBekleniyor);
    EXPECT_TRUE(static_cast<bool>(k->iptal));
}

TEST(TtsSeslendirici, MotorYaDaTurkceSesYoksaFalseVeBirDahaSorulmaz) {
    struct Durum {
        const char* ad;
        std::function<std::shared_ptr<TtsSeslendirici>(std::shared_ptr<SahteKanal>)> kur;
    };
    const std::vector<Durum> durumlar = {
        {"eklenti yok",
         [](auto) {
             // Here the factory itself throws, so the fake k is never reached and dilSorusu stays
             // 0; the other two cases ask once. That is why the check below is at most 1 rather
             // than exactly 1.
             return TtsSeslendirici::yeni([]() -> std::shared_ptr<MetinOkumaKanali> {
                 throw EklentiYokHatasi(QStringLiteral("lorbek/metin_okuma"));
             });
         }},
        {"türkçe ses yok",
         [](auto k) {
             k->dilVar = false;
             return konusan(k);
         }},
        {"platform hatası",
         [](auto k) {
             k->hazirlikHatasi = std::make_exception_ptr(PlatformHatasi("x", "y"));
             return konusan(k);
         }},
    };
    for (const auto& d : durumlar) {
        auto k = std::make_shared<SahteKanal>();
        auto s = d.kur(k);
        std::optional<bool> hazir, birinci, ikinci;
        seslendirmeTopla(s->hazir(), hazir);
        seslendirmeTopla(s->soyle(QStringLiteral("Merhaba")), birinci);
        seslendirmeTopla(s->soyle(QStringLiteral("Merhaba")), ikinci);
        EXPECT_EQ(hazir, false) << d.ad;
        EXPECT_EQ(birinci, false) << d.ad;
        EXPECT_EQ(ikinci, false) << d.ad;
        EXPECT_LE(k->dilSorusu, 1) << d.ad;
        EXPECT_TRUE(k->konusulan.isEmpty()) << d.ad;
        bool sustu = false;
        // sus() must also finish when there is no usable engine. No events are processed here, so
        // it has to complete without waiting for a later turn.
        [](auto s, bool& sustu) -> QCoro::Task<> {
            auto sus = s->sus();
            co_await sus;
            sustu = true;
        }(s, sustu);
        EXPECT_TRUE(sustu) << d.ad;
    }
}

// Only a missing plugin or a platform error turns into false. Another error type, here DurumHatasi
// thrown from dilSec, must reach whoever awaits hazir().
TEST(TtsSeslendirici, BaskaHatalarCagiranaGecer) {
    auto k = std::make_shared<SahteKanal>();
    k->hazirlikHatasi = std::make_exception_ptr(DurumHatasi(QStringLiteral("beklenmedik")));
    auto s = konusan(k);
    QString hata;
    [](auto s, QString& hata) -> QCoro::Task<> {
        try {
            auto hazir = s->hazir();
            co_await hazir;
        } catch (const DurumHatasi& h) {
            hata = h.mesaj();
        }
    }(s, hata);
    EXPECT_EQ(hata, QStringLiteral("beklenmedik"));
}

TEST(TtsSeslendirici, KesilenSoyleyisFalseVerir) {
    struct Durum {
        const char* ad;
        std::function<void(TtsSeslendirici&, SahteKanal&, std::optional<bool>&)> kes;
        std::optional<bool> ikinci;  // ikinci söyleyişin sonucu (varsa)
    };
    const std::vector<Durum> durumlar = {
        {"sus", [](auto& s, auto&, auto&) { s.sus(); }, std::nullopt},
        {"iptal bildirimi", [](auto&, auto& k, auto&) { k.iptal(); }, std::nullopt},
        {"istek hatası",
         [](auto&, auto& k, auto&) {
             k.istekler.back().hataIle(std::make_exception_ptr(PlatformHatasi("x", "y")));
         },
         std::nullopt},
        {"ikinci söyleyiş",
         [](auto& s, auto& k, auto& ikinci) {
             // The new utterance appends a second request, so back() now belongs to it while
             // front() is still the interrupted first one. Expected result: first false, second
             // true.
             seslendirmeTopla(s.soyle(QStringLiteral("İkinci")), ikinci);
             k.istekler.back().tamamla(true);
         },
         true},
    };
    for (const auto& d : durumlar) {
        auto k = std::make_shared<SahteKanal>();
        auto s = konusan(k);
        std::optional<bool> birinci, ikinci;
        seslendirmeTopla(s->soyle(QStringLiteral("Birinci")), birinci);
        // Empty means the fake engine has not answered yet, so the interruption below really hits
        // an utterance in progress.
        EXPECT_FALSE(birinci.has_value()) << d.ad;
        d.kes(*s, *k, ikinci);
        SanalZaman::olaylariIsle();  // bekleyenler sonraki turda sürer
        EXPECT_EQ(birinci, false) << d.ad;
        EXPECT_EQ(ikinci, d.ikinci) << d.ad;
        k->istekler.front().tamamla(true);  // motorun geç yanıtı bir şey değiştirmez
        SanalZaman::olaylariIsle();
        EXPECT_EQ(birinci, false) << d.ad;
    }
    // Kesilmeyen söyleyiş motorun sonucunu verir; başlatırken atılan platform hatası false.
    auto k = std::make_shared<SahteKanal>();
    auto s = konusan(k);
    std::optional<bool> tam, yarim, hemen;
    seslendirmeTopla(s->soyle(QStringLiteral("a")), tam);
    k->istekler.back().tamamla(true);
    SanalZaman::olaylariIsle();  // söyleyiş bitti; sonraki onu kesmez
    seslendirmeTopla(s->soyle(QStringLiteral("b")), yarim);
    k->istekler.back().tamamla(false);
    SanalZaman::olaylariIsle();
    // From here konus throws before it returns a task, so the third utterance fails at the start
    // rather than while waiting.
    k->konusHemenHata = true;
    seslendirmeTopla(s->soyle(QStringLiteral("c")), hemen);
    SanalZaman::olaylariIsle();
    EXPECT_EQ(tam, true);
    EXPECT_EQ(yarim, false);
    EXPECT_EQ(hemen, false);
}

TEST(EkranOkuyucuSeslendirici, DuyurupOkumaSuresiKadarBekler) {
    // Even empty text gets a 500 ms wait; 20 characters give 1800 ms, that is 1300 ms more.
    EXPECT_EQ(EkranOkuyucuSeslendirici::sure(QString()), 500ms);
    EXPECT_EQ(EkranOkuyucuSeslendirici::sure(QString(20, QLatin1Char('a'))), 1800ms);
    auto zaman = SanalZaman::yeni();
    QWidget pencere;
    QStringList duyurulan;
    // The wait function comes from virtual time and the announcer is a lambda, so neither real
    // time nor a real screen reader takes part.
    EkranOkuyucuSeslendirici s(
        &pencere, Qt::LeftToRight, zaman->bekle(),
        [&](QPointer<QWidget> g, QString m, Qt::LayoutDirection) -> QCoro::Task<> {
            EXPECT_EQ(g.data(), &pencere);
            duyurulan << m;
            co_return;
        });
    std::optional<bool> hazir, sonuc;
    seslendirmeTopla(s.hazir(), hazir);
    seslendirmeTopla(s.soyle(QStringLiteral("Kaydedildi.")), sonuc);
    EXPECT_EQ(hazir, true);
    EXPECT_EQ(duyurulan, QStringList{"Kaydedildi."});
    // Checks the exact edge: one millisecond short of the duration the result is still empty, and
    // the last millisecond completes it.
    zaman->ilerlet(EkranOkuyucuSeslendirici::sure(QStringLiteral("Kaydedildi.")) - 1ms);
    EXPECT_FALSE(sonuc.has_value());
    zaman->ilerlet(1ms);
    EXPECT_EQ(sonuc, true);
}

TEST(Seslendirici, SecimEkranOkuyucuyaGore) {
    QWidget kok;
    auto* ic = new QWidget(&kok);
    EXPECT_EQ(seslendiriciSec(ic),
              std::static_pointer_cast<Seslendirici>(TtsSeslendirici::ortak()));
    // The setting is placed on the parent and queried through the child, so the lookup has to
    // climb the widget tree.
    erisilebilirGezinmeAyarla(&kok, true);
    EXPECT_TRUE(ekranOkuyucuAcik(ic));
    EXPECT_NE(dynamic_cast<EkranOkuyucuSeslendirici*>(seslendiriciSec(ic).get()), nullptr);
    erisilebilirGezinmeAyarla(ic, false);  // en yakın ayar kapalı: platforma bakılır
    EXPECT_EQ(ekranOkuyucuAcik(ic), QAccessible::isActive());
}
