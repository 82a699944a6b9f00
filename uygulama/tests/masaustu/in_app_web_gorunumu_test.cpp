/*
 * Drives the embedded web view against a fake platform channel, so navigation, page events,
 * downloads and start-up failures can be checked without a real browser engine. The fixture
 * registers the channel, builds a view and hands back the fake platform view. Tests then call its
 * listeners and script handlers as the engine would, and compare the text lines the recorder
 * collected. The web environment is shared between views, so it must be reset between tests and
 * between start-up scenarios. Much of the work is asynchronous, so the event loop has to run
 * before results are compared.
 */
#include <gtest/gtest.h>

#include <QLayout>
#include <QStandardPaths>

#include "../arayuz/girdi.h"
#include "arayuz/ekran.h"
#include "eklenti_kaydedici.h"
#include "gorev_bekle.h"
#include "masaustu/masaustu_web_hazirligi.h"
#include "masaustu/web_betigi.h"
#include "masaustu_destek.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Olayların kaydı: her çağrı bir satır.
struct WebGorunumKaydi {
    // One list for all event kinds, so comparing it checks order, count and the absence of
    // unexpected events at once.
    QStringList satirlar;
    QList<WebIndirmesi> indirmeler;
    std::map<QString, GezinmeKarari> kararlar;  // adres -> karar (yoksa izin)

    WebGorunumOlaylari olaylar() {
        // The callbacks capture this, so the recorder has to outlive each view that received them.
        WebGorunumOlaylari o;
        o.gezinme = [this](const QUrl& u, bool ana) {
            satirlar << QStringLiteral("gezinme %1 %2").arg(u.toString(), ana ? "ana" : "alt");
            const auto it = kararlar.find(u.toString());
            return it == kararlar.end() ? GezinmeKarari::izin : it->second;
        };
        o.yuklendi = [this](const QUrl& u) { satirlar << "yuklendi " + u.toString(); };
        o.yuklenemedi = [this](const QString& m) { satirlar << "yuklenemedi " + m; };
        o.yeniPencere = [this](const QUrl& u) { satirlar << "yeniPencere " + u.toString(); };
        o.indirildi = [this](const WebIndirmesi& i) {
            indirmeler << i;
            satirlar << "indirildi " + i.dosyaAdi;
        };
        o.indirmeHatasi = [this](const QString& ad) { satirlar << "indirmeHatasi " + ad; };
        o.etkinlik = [this] { satirlar << "etkinlik"; };
        o.kurulamadi = [this](const QString& m) { satirlar << "kurulamadi " + m; };
        // Only pages of the panel's own origin may hand over files. The optional is dereferenced
        // directly, so kPanel must remain a valid panel address.
        o.dosyaVerebilir = [](const QUrl& u) { return WebAlani::adresten(kPanel)->abone(u); };
        return o;
    }
};

class GorunumTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Redirects Qt's standard locations to test folders, so the tests do not touch the user's
        // real data.
        QStandardPaths::setTestModeEnabled(true);
        // Drops shared web state left by an earlier test. Otherwise a ready environment could be
        // reused and the ortamIstekleri counts would be wrong.
        masaustuWebSifirla();
        EklentiKaydedici::ortak().kanalEkle<WebGorunumuKanali>(kanal);
    }
    void TearDown() override {
        // The view goes first, while the channel it uses is still registered. Events then run, an
        // environment gate left open is completed so nothing keeps waiting on it, and only after
        // that is the channel removed.
        g.reset();
        olaylar();
        if (kanal->ortamKapisi) kanal->ortamKapisi->tamamla();
        EklentiKaydedici::ortak().kanalKaldir(QString::fromLatin1(WebGorunumuKanali::kAd));
        masaustuWebSifirla();
    }

    // Görünümü kurar ve platform görünümü hazır olana dek olayları işletir.
    SahtePlatformGorunumu* kur(bool gizli = true) {
        // The factory's raw pointer passes into g, which also deletes the view of an earlier call.
        g.reset(inAppWebGorunumu(
            QStringLiteral("web-gorunumu-1"), kayit.olaylar(),
            [this](InAppWebGorunumuDurumu* d) { hazir << d; }, gizli));
        olaylar();
        // Null means that no platform view was created, so tests check the pointer before using
        // it.
        return kanal->gorunumler.isEmpty() ? nullptr : kanal->gorunumler.last();
    }

    std::shared_ptr<SahteWebKanali> kanal = std::make_shared<SahteWebKanali>();
    WebGorunumKaydi kayit;
    QList<InAppWebGorunumuDurumu*> hazir;
    // Declared last and therefore destroyed first, before the recorder and the ready list that its
    // callbacks refer to.
    std::unique_ptr<InAppWebGorunumu> g;
};

}  // namespace

TEST_F(GorunumTest, PlatformGorunumuUygulamaAyarlariylaKurulurVeHazirBildirilir) {
    auto* p = kur();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(g->objectName(), "web-gorunumu-1");
    EXPECT_TRUE(p->ayar.gizli);
    EXPECT_EQ(p->ayar.kullaniciAjaniEki, "LorbekMasaustu");
    EXPECT_EQ(p->ayar.belgeBasiBetikleri, QStringList{webBetigi(false)});
    EXPECT_FALSE(p->ayar.betiklerAltCercevelerde);
    // The ready callback ran exactly once, with the same state object that the view returns from
    // durum().
    ASSERT_EQ(hazir, QList<InAppWebGorunumuDurumu*>{g->durum()});
    EXPECT_EQ(g->durum()->platform(), p);
    EXPECT_EQ(p->widget()->parentWidget(), g.get());
    // The three handlers are lorbek_etkinlik, lorbek_indir and lorbek_indir_hata, which the bridge
    // test calls by name.
    EXPECT_EQ(p->isleyiciler.size(), 3u);
    EXPECT_EQ(kanal->ortamIstekleri, 1);

    // Durumun işleri platform görünümüne gider; "javascript:" adresi hiç verilmez (platform onu
    // gezinme kararı sormadan çalıştırır).
    g->durum()->yukle(QUrl(kPanel + "/app/x"));
    // The mixed-case spelling must be refused as well. The list of loaded addresses below holds
    // only the panel page.
    g->durum()->yukle(QUrl("JavaScript:alert(1)"));
    g->durum()->yenile();
    g->durum()->geri();
    p->gecmisVar = true;
    EXPECT_TRUE(g->durum()->geriGidebilir());
    gorevBekle(g->durum()->yazdir());
    EXPECT_EQ(p->yuklenenler, QList<QUrl>{QUrl(kPanel + "/app/x")});
    EXPECT_EQ(p->yenileme, 1);
    EXPECT_EQ(p->geriSayisi, 1);
    EXPECT_EQ(p->betikler, QStringList{"window.print();"});

    // İkinci görünüm aynı ortamı kullanır; gizli olmayan kip ayara geçer.
    InAppWebGorunumu ikinci(kayit.olaylar(), {}, false);
    olaylar();
    // The count stays at 1 although a second view now exists, which proves that the environment is
    // shared.
    EXPECT_EQ(kanal->ortamIstekleri, 1);
    EXPECT_FALSE(kanal->gorunumler.last()->ayar.gizli);
}

TEST_F(GorunumTest, GezinmePolitikasi) {
    auto* p = kur();
    ASSERT_NE(p, nullptr);
    // Addresses not listed here get izin from the recorder, so the panel rows in the table need no
    // entry.
    kayit.kararlar = {{"https://example.com/", GezinmeKarari::disTarayici},
                      {"javascript:alert(1)", GezinmeKarari::engelle}};
    struct Durum {
        QString adres;
        bool ana;
        bool indirme;
        WebGezinmeYaniti yanit;
    };
    // The download flag matters only after the navigation was allowed: the panel's PDF gives
    // indir, while example.com is cancelled with or without the flag, because it belongs in the
    // external browser. The ana flag is passed to the callback but does not change the answer for
    // the panel page.
    const Durum durumlar[] = {
        {kPanel + "/app/merkez", true, false, WebGezinmeYaniti::izin},
        {kPanel + "/app/merkez", false, false, WebGezinmeYaniti::izin},
        {kPanel + "/dosya.pdf", true, true, WebGezinmeYaniti::indir},
        {"https://example.com/", true, false, WebGezinmeYaniti::iptal},
        {"https://example.com/", true, true, WebGezinmeYaniti::iptal},
        {"javascript:alert(1)", true, false, WebGezinmeYaniti::iptal},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.adres.toStdString());
        // Cleared for each row, so the comparison also proves that the decision callback is asked
        // exactly once per navigation.
        kayit.satirlar.clear();
        EXPECT_EQ(p->dinleyiciler.gezinme({QUrl(d.adres), d.ana, d.indirme}), d.yanit);
        EXPECT_EQ(kayit.satirlar,
                  QStringList{QStringLiteral("gezinme %1 %2").arg(d.adres, d.ana ? "ana" : "alt")});
    }
    // Adressiz istek denetçiye sorulmadan geçer.
    kayit.satirlar.clear();
    // An empty address is allowed without asking, so the decision callback never has to handle
    // one.
    EXPECT_EQ(p->dinleyiciler.gezinme({QUrl(), true, false}), WebGezinmeYaniti::izin);
    EXPECT_TRUE(kayit.satirlar.isEmpty());
}

TEST_F(GorunumTest, OlaylarIletilirIptalVeBosAdresAtlanir) {
    auto* p = kur();
    ASSERT_NE(p, nullptr);
    auto& d = p->dinleyiciler;
    d.yuklemeBitti(QUrl(kPanel + "/app/a"));
    // A history change without a page load is reported as yuklendi too, so navigation inside the
    // page is followed. An empty address is dropped.
    d.gecmisDegisti(QUrl(kPanel + "/app/b"));
    d.gecmisDegisti(QUrl());
    // The second field marks a cancelled load, which must not appear as an error. The same address
    // with false does produce the message.
    d.yuklemeHatasi({QUrl(kPanel + "/app/c"), true, "iptal"});
    // Motorun İngilizce açıklaması ekranda değil, günlükte bir kez.
    ::testing::internal::CaptureStderr();
    d.yuklemeHatasi({QUrl(kPanel + "/app/c"), false, "net::ERR_CONNECTION_REFUSED"});
    const std::string gunluk = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(gunluk.find("net::ERR_CONNECTION_REFUSED"), std::string::npos) << gunluk;
    d.yeniPencere(QUrl(kPanel + "/app/d"));
    // İndirme başlangıcı ve sonu için kaydedilecek bir şey yok.
    if (d.indirmeBasladi) d.indirmeBasladi(QUrl(kPanel + "/x.pdf"), "x.pdf");
    EXPECT_EQ(kayit.satirlar,
              (QStringList{"yuklendi " + kPanel + "/app/a", "yuklendi " + kPanel + "/app/b",
                           "yuklenemedi Web paneli yüklenemedi; bağlantıyı denetleyip yeniden "
                           "deneyin ya da uygulama ekranlarıyla devam edin.",
                           "yeniPencere " + kPanel + "/app/d"}));
}

TEST_F(GorunumTest, KopruIsleyicileriVeKokenDenetimi) {
    auto* p = kur();
    ASSERT_NE(p, nullptr);
    // The empty name makes the handler choose one from the type, here indirilen.pdf. The data is
    // Base64 for the five bytes compared below.
    const QVariantMap dosya{{"ad", ""}, {"tur", "application/pdf"}, {"veri", "JVBERi0="}};

    // Panelin sayfası dosya verebilir.
    p->sayfa = QUrl(kPanel + "/app/merkez/raporlar");
    p->cagir("lorbek_etkinlik", {});
    p->cagir("lorbek_indir", {dosya});
    p->cagir("lorbek_indir_hata", {"rapor.pdf"});
    // A call without arguments is still reported, with an empty file name, so a failed download
    // does not disappear silently. The same holds for lorbek_indir without a file.
    p->cagir("lorbek_indir_hata", {});
    p->cagir("lorbek_indir", {});
    ASSERT_EQ(kayit.indirmeler.size(), 1);
    EXPECT_EQ(kayit.indirmeler[0].dosyaAdi, "indirilen.pdf");
    EXPECT_EQ(kayit.indirmeler[0].tur, "application/pdf");
    EXPECT_EQ(kayit.indirmeler[0].veri, "%PDF-");
    EXPECT_EQ(kayit.satirlar,
              (QStringList{"etkinlik", "indirildi indirilen.pdf", "indirmeHatasi rapor.pdf",
                           "indirmeHatasi ", "indirmeHatasi "}));

    // Başka kökenden sayfa dosya bırakamaz, hata da bildiremez; etkinlik her sayfadan gelir.
    kayit.satirlar.clear();
    // Each address differs from the panel in one part of its origin: host, scheme, then port.
    // Matching the host name alone would let the last two through.
    for (const char* adres : {"https://example.com/", "http://demo.lorbek.com.tr/app/merkez",
                              "https://demo.lorbek.com.tr:8443/app/merkez"}) {
        p->sayfa = QUrl(adres);
        p->cagir("lorbek_indir", {dosya});
        p->cagir("lorbek_indir_hata", {"x"});
        // Arguments are ignored for activity, which carries no page data and is accepted from
        // other origins as well.
        p->cagir("lorbek_etkinlik", {1, 2});
    }
    EXPECT_EQ(kayit.satirlar, (QStringList{"etkinlik", "etkinlik", "etkinlik"}));
    EXPECT_EQ(kayit.indirmeler.size(), 1);
}

TEST(IndirmeGeldi, BagimsizDegiskenler) {
    struct Durum {
        const char* ad;
        QVariantList argumanlar;
        qsizetype sinir;
        QString satir;  // beklenen olay
    };
    const QVariantMap pdf{{"ad", ""}, {"tur", "application/pdf"}, {"veri", "QUJD"}};
    // A hash must be accepted as well as a map. The slash in the name becomes an underscore, so
    // "a/b.txt" cannot point into a folder, and a missing type stays empty and prints as "-".
    const QVariantHash hash{{"ad", "a/b.txt"}, {"veri", "QUJD"}};
    // The limit counts decoded bytes and is inclusive: "QUJD" is 4 characters but 3 bytes, so it
    // passes at 3 and fails at 2. The 400 characters of the last row stand for 300 bytes against a
    // limit of 100. Oversized files are reported with their name, while undecodable data gives an
    // empty one even though a name was sent.
    const Durum durumlar[] = {
        {"boş adlı pdf", {pdf}, kEnBuyukIndirme, "indirildi indirilen.pdf application/pdf ABC"},
        {"klasörlü ad, tür yok", {hash}, kEnBuyukIndirme, "indirildi a_b.txt - ABC"},
        {"bağımsız değişken yok", {}, kEnBuyukIndirme, "hata "},
        {"nesne değil", {QStringLiteral("x")}, kEnBuyukIndirme, "hata "},
        {"çözülemeyen veri",
         {QVariantMap{{"ad", "a.pdf"}, {"veri", "**"}}},
         kEnBuyukIndirme,
         "hata "},
        {"sınırda", {pdf}, 3, "indirildi indirilen.pdf application/pdf ABC"},
        {"sınırı aşan", {pdf}, 2, "hata indirilen.pdf"},
        {"çözmeden reddedilen",
         {QVariantMap{{"ad", "b.bin"}, {"veri", QString(400, QLatin1Char('A'))}}},
         100,
         "hata b.bin"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        QStringList satirlar;
        WebGorunumOlaylari o;
        o.indirildi = [&](const WebIndirmesi& i) {
            satirlar << QStringLiteral("indirildi %1 %2 %3")
                            .arg(i.dosyaAdi, i.tur.value_or("-"), QString::fromLatin1(i.veri));
        };
        o.indirmeHatasi = [&](const QString& ad) { satirlar << "hata " + ad; };
        indirmeGeldi(d.argumanlar, o, d.sinir);
        // Comparing the whole list shows that each call ends in exactly one event, either a
        // download or an error.
        EXPECT_EQ(satirlar, QStringList{d.satir});
    }
}

TEST_F(GorunumTest, BaslatilamamaDurumlari) {
    // Çalışma zamanı yok: ortam istenmez, hata bir tur sonra bildirilir.
    masaustuWebSifirla();
    kanal->surumYaniti.reset();
    // The missing runtime is detected here, before a view exists. The view below relies on that
    // result and does not ask for an environment.
    gorevBekle(masaustuWebHazirla());
    ASSERT_TRUE(webCalismaZamaniEksik());
    g.reset(new InAppWebGorunumu(kayit.olaylar(), {}, true));
    // Nothing may be reported from inside the constructor, since the caller does not hold the view
    // yet at that point.
    EXPECT_TRUE(kayit.satirlar.isEmpty());
    olaylar();
    EXPECT_EQ(kanal->ortamIstekleri, 0);
    EXPECT_EQ(kayit.satirlar,
              QStringList{"kurulamadi Microsoft Edge WebView2 çalışma zamanı bulunamadı. "
                          "Microsoft'un sitesinden \"WebView2 Runtime\" kurun ya da tarayıcıda "
                          "açın."});

    // Ortam kurulamazsa ayrıntılı metin (eklentinin iletisi ekranda değil, günlükte bir kez);
    // durumun işleri bir şey yapmaz.
    const QString yenidenDene = QStringLiteral(
        "kurulamadi Web görünümü (WebView2) başlatılamadı. Ayrıntı: Yeniden deneyin ya da paneli "
        "tarayıcıda açın.");
    // Forgets the missing runtime from the part above, so this view really requests an environment
    // and meets the simulated failure.
    masaustuWebSifirla();
    kayit.satirlar.clear();
    kanal->ortamHatasi = std::make_exception_ptr(PlatformHatasi("k", "motor yok"));
    ::testing::internal::CaptureStderr();
    g.reset(new InAppWebGorunumu(kayit.olaylar(), {}, true));
    olaylar();
    const std::string gunluk = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(kayit.satirlar, QStringList{yenidenDene});
    EXPECT_NE(gunluk.find("motor yok"), std::string::npos) << gunluk;
    // Equal first and last positions mean that the text occurs once. The check above has already
    // ruled out that both are npos.
    EXPECT_EQ(gunluk.find("motor yok"), gunluk.rfind("motor yok")) << gunluk;
    // The state object exists even without a platform view. Its calls must do nothing, and
    // yazdir() must still finish, or the wait below would hang.
    g->durum()->yukle(QUrl(kPanel));
    g->durum()->yenile();
    g->durum()->geri();
    EXPECT_FALSE(g->durum()->geriGidebilir());
    gorevBekle(g->durum()->yazdir());

    // Görünüm kurulamazsa da aynı metin.
    kayit.satirlar.clear();
    // The environment may now succeed and only the creation of the view fails, yet the user sees
    // the same text as before.
    kanal->ortamHatasi = nullptr;
    kanal->gorunumHatasi = std::make_exception_ptr(PlatformHatasi("k", "görünüm yok"));
    g.reset(new InAppWebGorunumu(kayit.olaylar(), {}, true));
    olaylar();
    EXPECT_EQ(kayit.satirlar, QStringList{yenidenDene});
    kanal->gorunumHatasi = nullptr;

    // Ortam hazır olmadan kaldırılan görünüm hiçbir şey kurmaz, hata bildirmez.
    masaustuWebSifirla();
    kayit.satirlar.clear();
    // The gate holds back the environment, so the view can be removed while its start-up is still
    // waiting.
    kanal->ortamKapisi = Tamamlayici<>();
    // The channel still lists views from earlier parts, so the check compares with this count
    // instead of zero.
    const int kurulan = int(kanal->gorunumler.size());
    g.reset(new InAppWebGorunumu(
        kayit.olaylar(), [this](auto* d) { hazir << d; }, true));
    olaylar();
    // release() gives up ownership first, because kaldirVeSil() deletes the view and g would
    // otherwise delete it a second time.
    kaldirVeSil(g.release());
    kanal->ortamKapisi->tamamla();
    olaylar();
    EXPECT_EQ(kanal->gorunumler.size(), kurulan);
    // Earlier views in this test were built with an empty ready callback, so an entry here could
    // only come from the removed view.
    EXPECT_TRUE(hazir.isEmpty());
    EXPECT_TRUE(kayit.satirlar.isEmpty());

    // Başlama hatası görünüm kaldırıldıysa bildirilmez.
    masaustuWebSifirla();
    // Without the gate the failure is reached at once, and the removal below falls between the
    // failure and its delayed report.
    kanal->ortamKapisi.reset();
    kanal->ortamHatasi = std::make_exception_ptr(PlatformHatasi("k", "motor yok"));
    // Kept as a raw pointer because kaldirVeSil() deletes it. Putting it into g would give it two
    // owners.
    auto* kalkan = new InAppWebGorunumu(kayit.olaylar(), {}, true);
    QCoreApplication::processEvents();  // kurulum başlar, hata karenin sonuna ertelenir
    kaldirVeSil(kalkan);
    olaylar();
    EXPECT_TRUE(kayit.satirlar.isEmpty());
}
