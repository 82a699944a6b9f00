// İşletme ve sakin hesaplarının web kaynakları: gerçek kurulum kökü ve sakin oturumu, sahte
// hizmetle gerçek HTTP üzerinden.

#include <gtest/gtest.h>

#include <QUrlQuery>

#include "../kurulum/kurulum_destegi.h"
#include "kurulum/web_paneli.h"
#include "masaustu/isletme_web_kaynagi.h"
#include "masaustu/sakin_web_kaynagi.h"
#include "sakin/sakin_oturumu.h"
#include "sakin_uclari.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

const QString kWebPini = QStringLiteral("246810");

// Açılan adresleri kaydeden açıcı.
struct Acici {
    // Addresses in the order they were handed to the opener. Steps that check a single call clear
    // the list first.
    QList<QUrl> acilanlar;
    // The result the opener reports. With false the address is still recorded, because the append
    // comes before the return, so a test can check what was tried even when opening fails.
    bool sonuc = true;
    // The returned coroutine lambda captures this, so the Acici has to stay alive until the task
    // ends. The tests ensure that by waiting for the task in the same expression that creates the
    // opener.
    UrlAcici islev() {
        return [this](QUrl u) -> QCoro::Task<bool> {
            acilanlar << u;
            co_return sonuc;
        };
    }
};

// The listener is attached before f runs, so changes that f makes synchronously are counted as
// well. The number is read as soon as f returns, so an f that starts asynchronous work has to wait
// for its end itself.
int bildirimSay(const MasaustuWebKaynagi& kaynak, QObject& baglam, const std::function<void()>& f) {
    int n = 0;
    degisimiDinle(kaynak, &baglam, [&n] { ++n; });
    f();
    return n;
}

}  // namespace

TEST(IsletmeWebKaynagi, HizmetsizHesapHazirDegil) {
    KurulumOrtami o;
    o.ac();
    ASSERT_FALSE(o.kurulum->kesintiServisi());
    IsletmeWebKaynagi k(o.kurulum);
    EXPECT_FALSE(k.hazir());
    EXPECT_FALSE(k.cevrimici());
    EXPECT_EQ(k.bekleyen(), 0);
    EXPECT_EQ(k.alan(), std::nullopt);
    EXPECT_EQ(k.etkinSlug(), std::nullopt);
    // The identity is the subscriber address and the user joined by "|". Here there is no address,
    // so the left part is empty, and "cihaz" stands for the user while the device is not shared.
    EXPECT_EQ(k.kimlik(), QStringLiteral("|cihaz"));
    // Abone adresi yok: açıcı çağrılmaz.
    Acici a;
    EXPECT_EQ(bekle(k.ac(std::nullopt, QString(), a.islev())), WebAcmaSonucu::acilamadi);
    EXPECT_TRUE(a.acilanlar.isEmpty());
}

TEST(IsletmeWebKaynagi, PaneliAcarVeFirmayiIzler) {
    KurulumOrtami o;
    // Prepared before ac(), so the setup opens already paired, with companies 1 and 2 and company
    // 1 active. Their short names follow the id: sirket-1 and sirket-2.
    o.eslenmisKayit({1, 2}, 1);
    o.ac();
    ASSERT_TRUE(o.kurulum->kesintiServisi());
    IsletmeWebKaynagi k(o.kurulum);
    const QString abone = o.servis.adres();
    EXPECT_TRUE(k.hazir());
    EXPECT_TRUE(k.cevrimici());
    EXPECT_EQ(k.kimlik(), abone + QStringLiteral("|cihaz"));
    EXPECT_EQ(k.alan(), WebAlani::adresten(abone, QStringLiteral("app")));
    EXPECT_EQ(k.etkinSlug(), QStringLiteral("sirket-1"));

    // Etkin firma tek kullanımlık girişle açılır; istek o firmanın kimliği ve yoluyla gider.
    Acici a;
    EXPECT_EQ(bekle(k.ac(std::nullopt, QStringLiteral("satislar"), a.islev())),
              WebAcmaSonucu::girisli);
    ASSERT_EQ(a.acilanlar.size(), 1);
    // The address opened is the one-time sign-in address, not the page asked for; the page travels
    // in the request body checked below.
    EXPECT_TRUE(a.acilanlar[0].path().startsWith(QStringLiteral("/web-giris/")));
    const auto girisler = o.servis.istekler(QStringLiteral("/api/v1/web-giris"));
    ASSERT_EQ(girisler.size(), 1);
    EXPECT_EQ(*girisler[0].json,
              (SiraliJson{{"company_id", 1}, {"path", "app/sirket-1/satislar"}}));

    // Listede olmayan kısa ad: giriş denenmez, düz panel adresi açılır.
    a.acilanlar.clear();
    // The page may come with or without a leading "/": "satislar" above and "/raporlar" here both
    // end up with a single slash after the short name.
    EXPECT_EQ(bekle(k.ac(QStringLiteral("baska"), QStringLiteral("/raporlar"), a.islev())),
              WebAcmaSonucu::girisGerekebilir);
    ASSERT_EQ(a.acilanlar.size(), 1);
    EXPECT_EQ(a.acilanlar[0].toString(), abone + QStringLiteral("/app/baska/raporlar"));
    // Still the one request from the previous step, which shows that no sign-in was tried for the
    // unknown short name.
    EXPECT_EQ(o.servis.istekler(QStringLiteral("/api/v1/web-giris")).size(), 1);

    // Çevrimdışı: giriş istenmez; açılmayan adres acilamadi.
    o.cevrimdisiOl();
    EXPECT_FALSE(k.cevrimici());
    a.acilanlar.clear();
    a.sonuc = false;
    EXPECT_EQ(bekle(k.ac(std::nullopt, QString(), a.islev())), WebAcmaSonucu::acilamadi);
    // An empty page gives an address that ends at the short name, without a trailing "/". The
    // opener was called even though the result is acilamadi.
    EXPECT_EQ(a.acilanlar, QList<QUrl>{QUrl(abone + QStringLiteral("/app/sirket-1"))});
    o.servis.davranislariTemizle();
    o.cevrimiciOl();

    // Bilinmeyen ve etkin firmanın kısa adı bir şey yapmaz; başka firmanın sayfası ona geçirir,
    // geçiş sürerken gelen sayfa yeni geçiş başlatmaz.
    k.slugGoruldu(QStringLiteral("yok"));
    k.slugGoruldu(QStringLiteral("sirket-1"));
    EXPECT_FALSE(o.kurulum->surenDegisim());
    QObject baglam;
    // Slow storage keeps the switch running long enough for a second page to arrive in the middle
    // of it. With a quick switch, the surenDegisim() check inside the lambda could find it already
    // over.
    o.depoYavas();
    // An ASSERT inside this lambda leaves only the lambda, not the test, so the checks after it
    // still run.
    const int n = bildirimSay(k, baglam, [&] {
        k.slugGoruldu(QStringLiteral("sirket-2"));
        ASSERT_TRUE(o.kurulum->surenDegisim());
        // The company being left. If this page started a switch of its own, the active company
        // could end up as 1 instead of the expected 2.
        k.slugGoruldu(QStringLiteral("sirket-1"));
        ASSERT_TRUE(kosulBekle([&] { return !o.kurulum->surenDegisim(); }, 20000));
    });
    EXPECT_EQ(o.kurulum->etkinFirmaId(), 2);
    EXPECT_EQ(k.etkinSlug(), QStringLiteral("sirket-2"));
    // A switch may notify more than once, so at least one notification is required rather than an
    // exact count.
    EXPECT_GT(n, 0);
    EXPECT_EQ(o.servis.istekSayisi(QStringLiteral("/api/v1/web-giris")), 1);
}

TEST(IsletmeWebKaynagi, PaylasimliCihazdaKullaniciyaBaglidir) {
    KurulumOrtami o;
    o.eslenmisKayit({1}, 1);
    o.ac();
    o.kullanicilar.setHesapKullanicisi(
        {5, QStringLiteral("Ayşe"), QStringLiteral("yonetici"), {{1, QStringLiteral("ab")}}});
    IsletmeWebKaynagi k(o.kurulum);
    const QString abone = o.servis.adres();
    const auto oturum = o.kurulum->oturumYoneticisi();
    // The user set above stays signed in when the device becomes shared: the source is ready at
    // once and its identity ends in that user's id, 5, instead of "cihaz".
    bekle(oturum->paylasimliYap(kWebPini));
    ASSERT_TRUE(o.kurulum->paylasimli());
    EXPECT_TRUE(k.hazir());
    EXPECT_EQ(k.kimlik(), abone + QStringLiteral("|5"));
    // Değişim nesneleri kök, kullanıcı yöneticisi ve yazma hizmetidir.
    EXPECT_EQ(k.degisim().size(), 3);

    // Gömülü görünüm kullanıcının girişiyle açılır; sistemin tarayıcısında oturum kalmasın diye
    // düz panel adresi açılır, giriş istenmez.
    Acici a;
    EXPECT_EQ(bekle(k.ac(std::nullopt, QString(), a.islev())), WebAcmaSonucu::girisli);
    EXPECT_EQ(o.servis.istekSayisi(QStringLiteral("/api/v1/web-giris")), 1);
    a.acilanlar.clear();
    // Without a short name the browser path also falls back to the active company, hence sirket-1
    // in the expected address.
    EXPECT_EQ(bekle(k.tarayicidaAc(std::nullopt, QStringLiteral("kayitlar"), a.islev())),
              WebAcmaSonucu::girisGerekebilir);
    EXPECT_EQ(a.acilanlar, QList<QUrl>{QUrl(abone + QStringLiteral("/app/sirket-1/kayitlar"))});
    EXPECT_EQ(o.servis.istekSayisi(QStringLiteral("/api/v1/web-giris")), 1);

    QObject baglam;
    const int n = bildirimSay(k, baglam, [&] { bekle(oturum->cik()); });
    EXPECT_GT(n, 0);
    EXPECT_FALSE(k.hazir());
    // With nobody signed in, the user part becomes the word "null", so this state is distinct from
    // both "|5" and "|cihaz".
    EXPECT_EQ(k.kimlik(), abone + QStringLiteral("|null"));
}

namespace {

// Members are built in declaration order and the later ones need the earlier: uclar and api take
// the service, depo takes platform. Keep that order when adding a member.
struct SakinOrtami {
    SahteServis servis;
    SakinUclari uclar{servis};
    std::shared_ptr<SahteGuvenliDepo> platform = std::make_shared<SahteGuvenliDepo>();
    AnahtarDeposu depo{platform, QStringLiteral("h1:")};
    SakinApi api{httpIstemcisiAc(), QUrl(servis.adres(QStringLiteral("localhost")))};
    std::shared_ptr<SakinOturumu> oturum;

    explicit SakinOrtami(const char* firmalar) {
        // The key is the prefix given to depo plus the entry name. The token and the site list are
        // both in place before ac(), so the session opens as an already signed-in resident.
        platform->veri.insert("h1:sakin_belirtec", uclar.belirtecVer());
        uclar.setFirmalar(SiraliJson::parse(firmalar));
        oturum = std::make_shared<SakinOturumu>(servis.adres(), api, depo);
        bekle(oturum->ac());
    }
    ~SakinOrtami() {
        // Members are destroyed only after this body has run, so the session is dropped by hand to
        // be gone before the service is released.
        oturum.reset();
        servis.serbestBirak();
    }
};

}  // namespace

TEST(SakinWebKaynagi, SeciliSiteyiAcarVeIzler) {
    SakinOrtami o(R"([{"id":4,"slug":"acme-a","name":"A Blok"},
                     {"id":9,"slug":"acme-b","name":"B Blok"}])");
    SakinWebKaynagi k(o.oturum);
    EXPECT_TRUE(k.hazir());
    EXPECT_TRUE(k.cevrimici());
    EXPECT_EQ(k.bekleyen(), 0);
    EXPECT_EQ(k.kimlik(), o.servis.adres());
    EXPECT_EQ(k.alan(), WebAlani::adresten(o.servis.adres(), QStringLiteral("sakin")));
    // Nothing has been chosen yet, so the first site in the list, id 4, counts as selected.
    EXPECT_EQ(k.etkinSlug(), QStringLiteral("acme-a"));

    // Bilinmeyen kısa ad seçili siteyi açar; bilinen kendi sitesini.
    Acici a;
    EXPECT_EQ(bekle(k.ac(QStringLiteral("yok"), QStringLiteral("ozet"), a.islev())),
              WebAcmaSonucu::girisli);
    EXPECT_EQ(bekle(k.ac(QStringLiteral("acme-b"), QStringLiteral("hareketler"), a.islev())),
              WebAcmaSonucu::girisli);
    const auto girisler = o.servis.istekler(QStringLiteral("/api/v1/sakin/web-giris"));
    ASSERT_EQ(girisler.size(), 2);
    // "yok" fell back to the selected site, id 4, and still got a sign-in. The business source
    // differs: there an unknown short name opens the plain panel address.
    EXPECT_EQ(girisler[0].json->at("company_id"), 4);
    EXPECT_EQ(girisler[1].json->at("company_id"), 9);

    // Başka sitenin sayfası o siteyi seçer; bilinmeyen bir şey yapmaz.
    QObject baglam;
    const int n = bildirimSay(k, baglam, [&] { k.slugGoruldu(QStringLiteral("acme-b")); });
    // Selecting a site finishes inside slugGoruldu, so exactly one notification is expected and no
    // waiting is needed, unlike the company switch.
    EXPECT_EQ(n, 1);
    EXPECT_EQ(k.etkinSlug(), QStringLiteral("acme-b"));
    k.slugGoruldu(QStringLiteral("yok"));
    EXPECT_EQ(k.etkinSlug(), QStringLiteral("acme-b"));
}

TEST(SakinWebKaynagi, SitesizSakinHazirDegil) {
    SakinOrtami o("[]");
    SakinWebKaynagi k(o.oturum);
    EXPECT_FALSE(k.hazir());
    EXPECT_EQ(k.etkinSlug(), std::nullopt);
    Acici a;
    // With an empty list there is no selected site to fall back to, so the call ends before any
    // request is sent or any address opened.
    EXPECT_EQ(bekle(k.ac(QStringLiteral("acme-a"), QString(), a.islev())),
              WebAcmaSonucu::acilamadi);
    EXPECT_TRUE(a.acilanlar.isEmpty());
    EXPECT_TRUE(o.servis.istekler(QStringLiteral("/api/v1/sakin/web-giris")).isEmpty());
}
