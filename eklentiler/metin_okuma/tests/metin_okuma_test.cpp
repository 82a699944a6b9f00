/*
 * Tests the speech channel mostly against a fake engine whose states are set by hand, so the
 * moments of start, finish and failure are fixed. Pending konus tasks fill an optional through a
 * callback, and processEvents runs between steps so that a queued completion can arrive before the
 * check. An unset optional therefore means the task is still waiting. One test uses the machine's
 * real engine and adapts to what it finds.
 */
#include <gtest/gtest.h>

#include "metin_okuma_eklentisi.h"

#include <QCoreApplication>
#include <QTextToSpeech>

#include "gorev_bekle.h"
#include "kanallar/kanal_hatalari.h"
#include "qt_metin_okuma_kanali.h"

using namespace lorbek;

namespace {

// Durumunu testin sürdüğü sahte motor.
class SahteMotor : public KonusmaMotoru {
  public:
    Durum durum() const override { return durum_; }
    QString hataMetni() const override { return "ses aygıtı yok"; }
    QList<QLocale> diller() const override { return diller_; }
    void dilSec(const QLocale& d) override { secilen = d; }
    QLocale dil() const override { return secilen; }
    // Records the text and leaves durum_ alone, so a waiting konus stays pending until the test
    // calls gec.
    void soyle(const QString& m) override { soylenen << m; }
    void durdur() override { ++durdurma; }

    // The state is set before the signal, so a slot that reads durum() sees the new value.
    void gec(Durum d) {
        durum_ = d;
        emit durumDegisti(d);
    }

    QList<QLocale> diller_{QLocale("tr_TR"), QLocale("en_US")};
    Durum durum_ = Durum::hazir;
    QLocale secilen;
    QStringList soylenen;
    int durdurma = 0;
};

struct OkumaKurulumu {
    // Non-owning: the engine belongs to the channel or to its factory, so this pointer dangles
    // once kanal is reset.
    SahteMotor* motor = nullptr;
    std::unique_ptr<QtMetinOkumaKanali> kanal;
};

OkumaKurulumu kur(bool bekle = true) {
    OkumaKurulumu k;
    auto m = std::make_unique<SahteMotor>();
    k.motor = m.get();
    // std::function needs a copyable callable, and a lambda holding a unique_ptr isn't one, hence
    // the shared box. The move empties the box, so the factory can deliver the engine only once.
    auto kutu = std::make_shared<std::unique_ptr<KonusmaMotoru>>(std::move(m));
    k.kanal = std::make_unique<QtMetinOkumaKanali>([kutu] { return std::move(*kutu); });
    // This only sets a flag; the engine is still built by the first operation that needs it.
    gorevBekle(k.kanal->tamamlanmayiBekle(bekle));
    return k;
}

TEST(MetinOkuma, DilEtiketiMotorDilleriyleEslesir) {
    const QList<QLocale> diller{QLocale("tr_TR"), QLocale("en_US")};
    // "en-GB" fails on its territory, since the list has only en_US, while "de-DE" fails on its
    // language.
    const struct {
        const char* etiket;
        bool var;
    } durumlar[] = {{"tr-TR", true},  {"tr_TR", true},  {" tr-TR ", true}, {"tr", true},
                    {"en-GB", false}, {"de-DE", false}, {"", false},       {"xx-YY", false}};
    for (const auto& d : durumlar) {
        EXPECT_EQ(QtMetinOkumaKanali::dilBul(diller, d.etiket).has_value(), d.var) << d.etiket;
    }

    auto k = kur();
    EXPECT_TRUE(gorevBekle(k.kanal->dilVarMi("tr-TR")));
    gorevBekle(k.kanal->dilSec("tr-TR"));
    EXPECT_EQ(k.motor->secilen, QLocale("tr_TR"));
    EXPECT_THROW(gorevBekle(k.kanal->dilSec("de-DE")), PlatformHatasi);
}

TEST(MetinOkuma, MotorYoksaEklentiYokCalismiyorsaPlatformHatasi) {
    QtMetinOkumaKanali yok([] { return std::unique_ptr<KonusmaMotoru>(); });
    EXPECT_THROW(gorevBekle(yok.dilVarMi("tr-TR")), EklentiYokHatasi);
    EXPECT_THROW(gorevBekle(yok.konus("a")), EklentiYokHatasi);
    EXPECT_THROW(gorevBekle(yok.dur()), EklentiYokHatasi);

    auto k = kur();
    // Set without a signal, because motor() reads durum() itself on each call.
    k.motor->durum_ = KonusmaMotoru::Durum::hata;
    EXPECT_THROW(gorevBekle(k.kanal->dilVarMi("tr-TR")), PlatformHatasi);
    EXPECT_THROW(gorevBekle(k.kanal->konus("a")), PlatformHatasi);
}

TEST(MetinOkuma, KonusSoyleyisBitinceTamamlanir) {
    auto k = kur();
    std::optional<bool> sonuc;
    // A QCoro task starts at once and runs to its first suspension, so the text is already in
    // soylenen on the next line.
    QCoro::connect(k.kanal->konus("Merhaba"), k.kanal.get(), [&](bool s) { sonuc = s; });
    EXPECT_EQ(k.motor->soylenen, QStringList{"Merhaba"});
    QCoreApplication::processEvents();
    EXPECT_FALSE(sonuc);  // motor henüz konuşmaya başlamadı
    k.motor->gec(KonusmaMotoru::Durum::konusuyor);
    QCoreApplication::processEvents();
    EXPECT_FALSE(sonuc);
    k.motor->gec(KonusmaMotoru::Durum::hazir);
    QCoreApplication::processEvents();
    EXPECT_EQ(sonuc, true);
}

TEST(MetinOkuma, KesilenSoyleyisFalseVerir) {
    // dur(), ikinci bir konus() ve motor hatası bekleyen söyleyişi false ile bitirir.
    auto k = kur();
    int iptal = 0;
    k.kanal->iptalBildirimi([&] { ++iptal; });

    std::optional<bool> birinci, ikinci, ucuncu;
    QCoro::connect(k.kanal->konus("bir"), k.kanal.get(), [&](bool s) { birinci = s; });
    k.motor->gec(KonusmaMotoru::Durum::konusuyor);
    gorevBekle(k.kanal->dur());
    QCoreApplication::processEvents();
    EXPECT_EQ(birinci, false);
    EXPECT_EQ(k.motor->durdurma, 1);

    QCoro::connect(k.kanal->konus("iki"), k.kanal.get(), [&](bool s) { ikinci = s; });
    k.motor->gec(KonusmaMotoru::Durum::konusuyor);
    // Takes over while "iki" is still being spoken, so ikinci gets false without a call to dur.
    QCoro::connect(k.kanal->konus("üç"), k.kanal.get(), [&](bool s) { ucuncu = s; });
    QCoreApplication::processEvents();
    EXPECT_EQ(ikinci, false);
    // Önceki söyleyişin kesilişiyle gelen "hazır", yenisini bitirmez.
    k.motor->gec(KonusmaMotoru::Durum::hazir);
    QCoreApplication::processEvents();
    // basladi is still false for "üç", so durumIsle ignored that hazir; the konusuyor that follows
    // marks the real start.
    EXPECT_FALSE(ucuncu);
    k.motor->gec(KonusmaMotoru::Durum::konusuyor);
    k.motor->gec(KonusmaMotoru::Durum::hata);
    QCoreApplication::processEvents();
    EXPECT_EQ(ucuncu, false);
    // Only the engine error notifies the cancel listeners; dur and the replaced utterance added
    // nothing to the count.
    EXPECT_EQ(iptal, 1);
}

TEST(MetinOkuma, BeklemeKapaliykenVeBosMetindeHemenTamamlanir) {
    auto k = kur(false);
    // The fake engine never leaves hazir here, so a konus that waited would not finish.
    EXPECT_TRUE(gorevBekle(k.kanal->konus("hemen")));
    EXPECT_EQ(k.motor->soylenen, QStringList{"hemen"});

    auto b = kur(true);
    EXPECT_TRUE(gorevBekle(b.kanal->konus("  ")));
    // Blank text returns true before soyle is reached.
    EXPECT_TRUE(b.motor->soylenen.isEmpty());
}

TEST(MetinOkuma, KanalGiderkenBekleyenSoyleyisBiter) {
    auto k = kur();
    std::optional<bool> sonuc;
    // This context has to outlive the channel: with kanal as context, as in the tests above, the
    // callback would be dropped along with it.
    QObject baglam;
    QCoro::connect(k.kanal->konus("uzun"), &baglam, [&](bool s) { sonuc = s; });
    k.kanal.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(sonuc, false);
}

// Bu makinedeki gerçek motor, aynı motorun ayrı bir örneğiyle karşılaştırılır: motor yoksa
// EklentiYokHatasi, motor hata durumundaysa nedenini taşıyan PlatformHatasi, çalışıyorsa Türkçe
// sesin varlığı. Hiçbir durumda takılmaz.
TEST(MetinOkuma, GercekMotorDurumunaGoreYanitVerir) {
    QtMetinOkumaKanali kanal;
    const QStringList motorlar = QTextToSpeech::availableEngines();
    if (motorlar.isEmpty()) {
        EXPECT_THROW(gorevBekle(kanal.dilVarMi("tr-TR")), EklentiYokHatasi);
        return;
    }
    // The same first engine that QtKonusmaMotoru::kur picks, so its state and languages can be
    // compared with the channel's.
    QTextToSpeech ayni(motorlar.first());
    if (ayni.state() == QTextToSpeech::Error) {
        try {
            gorevBekle(kanal.dilVarMi("tr-TR"));
            ADD_FAILURE() << "hata durumundaki motor yanıt verdi";
        } catch (const PlatformHatasi& h) {
            EXPECT_EQ(h.kod(), "metin_okuma");
            EXPECT_TRUE(h.mesaj().endsWith(ayni.errorString())) << h.mesaj().toStdString();
        }
        return;
    }
    // The expected value comes from the engine's own list through dilBul, so the test holds with
    // or without a Turkish voice installed.
    EXPECT_EQ(gorevBekle(kanal.dilVarMi("tr-TR")),
              QtMetinOkumaKanali::dilBul(ayni.availableLocales(), "tr-TR").has_value());
}

TEST(MetinOkumaKaydi, AdiniVeKanaliniKaydeder) {
    EklentiKaydedici k;
    metinOkumaKaydet(k);
    EXPECT_EQ(k.eklentiler(), QStringList{"metin_okuma"});
    EXPECT_TRUE(k.kanalVar<MetinOkumaKanali>());
}

}  // namespace
