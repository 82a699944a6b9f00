/*
 * Checks the steps before a desktop web view can exist: whether the platform supports one, whether
 * its runtime answers, the shared Windows environment, the data folder, and the sentence shown
 * when set-up fails. A fake channel registered with the plugin registry answers in place of the
 * real plugin, and its gates hold answers back so that sharing and timeouts can be tested on a
 * virtual clock. Support, probe result and environment live in process-wide state, so the fixture
 * resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>

#include "altyapi/sinirla.h"
#include "eklenti_kaydedici.h"
#include "gorev_bekle.h"
#include "kosul_bekle.h"
#include "masaustu/masaustu_web_hazirligi.h"
#include "masaustu_destek.h"
#include "sanal_zaman.h"
#include "veri/dosya.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

class HazirlikTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // In test mode QStandardPaths returns separate test folders, so the folder made by
        // windowsWebOrtami does not land in the user's real data. The environment variable is
        // cleared because it belongs to the whole process and would switch support off.
        QStandardPaths::setTestModeEnabled(true);
        masaustuWebSifirla();
        qunsetenv(kArayuzTestiDegiskeni);
        EklentiKaydedici::ortak().kanalEkle<WebGorunumuKanali>(kanal);
    }
    void TearDown() override {
        // Open gates are completed first so that calls still waiting on the channel can finish;
        // removing the channel or resetting the state before that would leave them hanging.
        for (auto& k : kanal->surumKapilari) k.tamamla();
        if (kanal->ortamKapisi) kanal->ortamKapisi->tamamla();
        zaman->hepsiniBitir();
        EklentiKaydedici::ortak().kanalKaldir(QString::fromLatin1(WebGorunumuKanali::kAd));
        masaustuWebSifirla();
    }

    std::shared_ptr<SanalZaman> zaman = SanalZaman::yeni();
    std::shared_ptr<SahteWebKanali> kanal = std::make_shared<SahteWebKanali>();
};

}  // namespace

TEST_F(HazirlikTest, DestekVeVarsayilanKurucu) {
    EXPECT_TRUE(masaustuWebDestekleniyor());
    EXPECT_TRUE(varsayilanWebGorunumu().has_value());
    // Ekran testlerinde web görünümü yok ve yoklama yapılmaz.
    qputenv(kArayuzTestiDegiskeni, "1");
    EXPECT_FALSE(masaustuWebDestekleniyor());
    EXPECT_FALSE(varsayilanWebGorunumu().has_value());
    // No version would normally mean a missing runtime. Since the flag stays false below, the
    // probe was skipped, not answered.
    kanal->surumYaniti.reset();
    gorevBekle(masaustuWebHazirla(zaman->bekle()));
    EXPECT_FALSE(webCalismaZamaniEksik());
    qunsetenv(kArayuzTestiDegiskeni);
    // Eklenti kayıtlı değilse de destek yok.
    EklentiKaydedici::ortak().kanalKaldir(QString::fromLatin1(WebGorunumuKanali::kAd));
    EXPECT_FALSE(masaustuWebDestekleniyor());
    gorevBekle(masaustuWebHazirla(zaman->bekle()));
    EXPECT_FALSE(webCalismaZamaniEksik());
}

TEST_F(HazirlikTest, YoklamaCalismaZamaniniBelirler) {
    struct Durum {
        const char* ad;
        std::optional<QString> surum;
        bool bekler;
        bool eksik;
    };
    // An empty version string counts as missing, just like no version. In the last row a good
    // version exists but is held back, so it is the 5s limit that decides.
    const Durum durumlar[] = {
        {"sürüm var", QStringLiteral("120.0.6099"), false, false},
        {"sürüm yok", std::nullopt, false, true},
        {"boş sürüm", QString(), false, true},
        {"5 sn içinde yanıt yok", QStringLiteral("1"), true, true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // The earlier row's result is process-wide, so it is cleared before the next probe.
        masaustuWebSifirla();
        kanal->surumYaniti = d.surum;
        kanal->surumBekler = d.bekler;
        auto hazirlik = sonucuBaslat(masaustuWebHazirla(zaman->bekle()));
        zaman->ilerlet(5s);
        ASSERT_TRUE(hazirlik->bitti);
        // The timeout is turned into a missing runtime and does not escape as an exception, so
        // start-up goes on without a web view.
        EXPECT_FALSE(hazirlik->hata);
        EXPECT_EQ(webCalismaZamaniEksik(), d.eksik);
    }
}

TEST_F(HazirlikTest, OrtamPaylasilirBasarisizlikSonrasiYenidenKurulur) {
    // The closed gate keeps the first request unfinished while the second arrives; both then wait
    // on one environment, hence a single request to the channel.
    kanal->ortamKapisi = Tamamlayici<>();
    auto a = sonucuBaslat(windowsWebOrtami(zaman->bekle()));
    auto b = sonucuBaslat(windowsWebOrtami(zaman->bekle()));
    EXPECT_EQ(kanal->ortamIstekleri, 1);
    // Klasör uygulama veri klasöründe kurulur.
    ASSERT_EQ(kanal->ortamKlasorleri.size(), 1);
    EXPECT_TRUE(kanal->ortamKlasorleri[0].endsWith("/WebView2"));
    EXPECT_TRUE(QDir(kanal->ortamKlasorleri[0]).exists());
    // The error is set while both callers still wait, so opening the gate fails them together. Its
    // code and text are not ones with their own sentence, which gives the general advice.
    kanal->ortamHatasi = std::make_exception_ptr(PlatformHatasi("x", "motor yok"));
    kanal->ortamKapisi->tamamla();
    ASSERT_TRUE(kosulBekle([&] { return a->bitti && b->bitti; }));
    EXPECT_TRUE(a->hata);
    EXPECT_TRUE(b->hata);
    EXPECT_EQ(kurulamamaAyrintisi(a->hata), "Yeniden deneyin ya da paneli tarayıcıda açın.");

    // Başarısız kurulum unutuldu: sonraki görünüm yeniden dener ve ortam paylaşılır.
    kanal->ortamKapisi.reset();
    kanal->ortamHatasi = nullptr;
    const auto o1 = gorevBekle(windowsWebOrtami(zaman->bekle()));
    const auto o2 = gorevBekle(windowsWebOrtami(zaman->bekle()));
    // The count is the failed request plus one new one; the second call reuses the environment
    // made by the first.
    EXPECT_EQ(kanal->ortamIstekleri, 2);
    EXPECT_EQ(o1, o2);

    // Kurulum 20 sn'yi aşarsa zaman aşımı; sonraki istek yeniden kurar.
    masaustuWebSifirla();
    kanal->ortamKapisi = Tamamlayici<>();
    auto gec = sonucuBaslat(windowsWebOrtami(zaman->bekle()));
    zaman->ilerlet(20s);
    ASSERT_TRUE(gec->bitti);
    EXPECT_EQ(kurulamamaAyrintisi(gec->hata), "Web görünümü zamanında başlamadı; yeniden deneyin.");
    // The late answer is released after the timeout was reported, and the gate is then removed so
    // that the retry is not held.
    kanal->ortamKapisi->tamamla();
    kanal->ortamKapisi.reset();
    gorevBekle(windowsWebOrtami(zaman->bekle()));
    // Four requests in total: the failed one, the shared one, the one that timed out, and the
    // retry after it.
    EXPECT_EQ(kanal->ortamIstekleri, 4);
}

TEST(WebView2VeriKlasoru, OrtamDegiskenleri) {
    struct Durum {
        QMap<QString, QString> ortam;
        std::optional<QString> klasor;
    };
    const Durum durumlar[] = {
        {{{"LOCALAPPDATA", "C:\\Users\\ayse\\AppData\\Local"}},
         "C:\\Users\\ayse\\AppData\\Local\\Lorbek\\WebView2"},
        {{{"LOCALAPPDATA", "C:\\Users\\ayse\\AppData\\Local\\"}},
         "C:\\Users\\ayse\\AppData\\Local\\Lorbek\\WebView2"},
        {{{"LOCALAPPDATA", "  C:\\Yerel//\\  "}}, "C:\\Yerel\\Lorbek\\WebView2"},
        {{{"LOCALAPPDATA", "   "}, {"USERPROFILE", "C:\\Users\\ayse\\"}},
         "C:\\Users\\ayse\\AppData\\Local\\Lorbek\\WebView2"},
        {{{"USERPROFILE", "D:/Profil/"}}, "D:/Profil\\AppData\\Local\\Lorbek\\WebView2"},
        {{{"LOCALAPPDATA", ""}, {"USERPROFILE", " "}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& d : durumlar) {
        EXPECT_EQ(webView2VeriKlasoru(d.ortam), d.klasor);
    }
}

// Ayrıntı ekranda okunan Türkçe bir cümledir: eklentinin teknik iletisi (kitaplık yolu ve hatası,
// klasör yolu, "root", İngilizce metin) ekrana gelmez.
TEST(KurulamamaAyrintisi, HataTurleri) {
    const QString klasor = QStringLiteral(
        "Web görünümünün klasörü oluşturulamadı; diskteki boş yeri denetleyip yeniden deneyin.");
    const QString genel = QStringLiteral("Yeniden deneyin ya da paneli tarayıcıda açın.");
    // Platform errors with a code that has its own advice get that sentence, and a file error
    // shares the folder text with web_ortami. Unknown codes, other exceptions and even a thrown
    // int end in the general sentence, so the function must also handle values not derived from
    // std::exception.
    const std::pair<std::exception_ptr, QString> durumlar[] = {
        {std::make_exception_ptr(
             PlatformHatasi("korumali_alan",
                            "Program root (yönetici) hesabıyla çalışıyor; web görünümü bu "
                            "hesapla başlatılamaz.")),
         QStringLiteral("Program yönetici hesabıyla çalışıyor; web paneli için programı kendi "
                        "kullanıcı hesabınızla başlatın.")},
        {std::make_exception_ptr(
             PlatformHatasi("web_motoru", "Web motoru yüklenemedi: Cannot load library /opt/x.so")),
         QStringLiteral("Web görünümünün bileşenleri yüklenemedi; programı yeniden kurun ya da "
                        "paneli tarayıcıda açın.")},
        {std::make_exception_ptr(PlatformHatasi("web_ortami", "Klasör kurulamadı: /x/WebView2")),
         klasor},
        {std::make_exception_ptr(DosyaHatasi("Klasör oluşturulamadı", "/x/y")), klasor},
        {std::make_exception_ptr(ZamanAsimiHatasi()),
         QStringLiteral("Web görünümü zamanında başlamadı; yeniden deneyin.")},
        {std::make_exception_ptr(PlatformHatasi("k", "Motor çöktü")), genel},
        {std::make_exception_ptr(DurumHatasi("başka")), genel},
        {std::make_exception_ptr(std::runtime_error("std")), genel},
        {std::make_exception_ptr(42), genel},
    };
    for (const auto& [hata, metin] : durumlar) EXPECT_EQ(kurulamamaAyrintisi(hata), metin);
}
