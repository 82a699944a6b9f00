// Sakin belgeler sayfası ve bildirim ayarı: gerçek oturum ve sahte hizmetle.

#include <gtest/gtest.h>

#include <QToolButton>

#include "ekranlar/ortak/etiketli_dugme.h"
#include "sakin/sakin_belgeler_sayfasi.h"
#include "sakin/sakin_bildirim_ayarlari.h"
#include "sakin/sakin_liste_satiri.h"
#include "sakin/sakin_ozet_sekmesi.h"
#include "sakin_ekran_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// The environment for the documents page. It doesn't open the session itself: the page gets the
// session as the base constructor left it, and web counts how often the page ran its callback.
struct BelgeOrtami : SakinEkranOrtami {
    SakinBelgelerSayfasi* sayfa = nullptr;
    int web = 0;

    // Shows the page and returns without waiting, so a test can look at the loading state before
    // calling yuklenince. The callback is a coroutine that only raises web and ends at once.
    void ac() {
        sayfa = new SakinBelgelerSayfasi(oturum.get(), ornekFirma(), [this]() -> QCoro::Task<> {
            ++web;
            co_return;
        });
        goster(sayfa);
    }
    void yuklenince() {
        // Both flags have to drop: yukleniyor belongs to the page's state, yenileniyor to the
        // list's pull gesture. Waiting for one alone could let a check run halfway through a
        // refresh.
        bekle([this] { return !sayfa->durum()->yukleniyor() && !sayfa->liste()->yenileniyor(); });
        olaylar();
    }
    void webeBas() {
        tikla(bul<EtiketliDugme>(QStringLiteral("sakin-belgeler-web")));
        olaylar();
    }
};

}  // namespace

TEST(SakinBelgelerSayfasi, SatirlarVeWebDugmesi) {
    BelgeOrtami o;
    // Three records go in, but the third has no uuid, and the size check further down expects two
    // rows.
    o.uclar.setBelgeler(4, jsonu(R"([
        {"uuid": "b1", "title": "Genel kurul kararı", "kind": "Karar", "date": "2024-04-01"},
        {"uuid": "b2", "title": "İşletme projesi"},
        {"title": "kimliksiz"}])"));
    // Web düğmesi yüklenirken de çalışır.
    o.servis.birKez("/api/v1/sakin/firmalar/4/belgeler",
                    Yanit::json({{"data", SiraliJson::array()}}).bekletilsin());
    // The first request meets the held one-off reply with an empty array, not the list set above.
    // The list set above is served from the second request on.
    o.ac();
    // The held reply keeps the page loading, so once the request has arrived the state can be
    // checked without a race.
    ASSERT_TRUE(o.bekle([&] { return o.istekSayisi("/firmalar/4/belgeler") == 1; }));
    olaylar();
    EXPECT_EQ(o.durumlar(), QStringList{"Yükleniyor"});
    auto* web = o.bul<EtiketliDugme>(QStringLiteral("sakin-belgeler-web"));
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->text(), "Web sakin panelinde açılır");
    EXPECT_EQ(erisimAdi(web), "Belgeler. Web sakin panelinde açılır");
    o.webeBas();
    EXPECT_EQ(o.web, 1);
    // Lets the empty array through, so the first load ends with "Belge yok." and no rows.
    o.servis.serbestBirak();
    o.yuklenince();
    EXPECT_EQ(o.durumlar(), QStringList{"Belge yok."});
    o.webeBas();
    EXPECT_EQ(o.web, 2);
    EXPECT_EQ(o.sayfa->cubuk()->baslikEtiketi()->text(), "Belgeler");

    // The one-off reply is used up, so this refresh brings the documents given to setBelgeler.
    o.sayfa->liste()->yenile();
    o.yuklenince();
    const auto satirlar = o.gorunenler<SakinListeSatiri>();
    // Stops the test here on a wrong count, because the lines below index rows 0 and 1.
    ASSERT_EQ(satirlar.size(), 2);
    // Kind and date are joined with " · " on screen and with commas in the accessible name, the
    // date turned from year-month-day into day.month.year. The second record has neither, so a
    // single "—" stands in both places.
    EXPECT_EQ(satirlar[0]->ayar().altBaslik, "Karar · 01.04.2024");
    EXPECT_EQ(erisimAdi(satirlar[0]), "Genel kurul kararı, Karar, 01.04.2024");
    EXPECT_EQ(satirlar[1]->ayar().altBaslik, "—");
    EXPECT_EQ(erisimAdi(satirlar[1]), "İşletme projesi, —");
    // Rows of this page open nothing, so they must be exposed as plain text and not as buttons.
    EXPECT_FALSE(satirlar[0]->dokunulur());
    EXPECT_EQ(erisimRolu(satirlar[0]), QAccessible::StaticText);

    // Çevrimdışı çekiş gösterilen listenin yerine çevrimdışı metnini koyar; düğme yine çalışır.
    o.agiKes();
    o.sayfa->liste()->yenile();
    o.yuklenince();
    EXPECT_TRUE(o.gorunenler<SakinListeSatiri>().isEmpty());
    EXPECT_EQ(o.durumlar(), QStringList{sakinCevrimdisiMetni()});
    o.webeBas();
    EXPECT_EQ(o.web, 3);
    EXPECT_TRUE(o.duyurular.metinler.isEmpty());  // sayfa kendisi duyurmaz

    // Başka bir hata gösterileni bırakır.
    o.agiAc();
    // Set after agiAc, which clears the service's behaviours. The 500 reply must neither add its
    // own message nor remove the offline text from the step before.
    o.servis.birKez("/api/v1/sakin/firmalar/4/belgeler", Yanit::hata(500, "server_error", "x"));
    o.sayfa->liste()->yenile();
    o.yuklenince();
    EXPECT_EQ(o.durumlar(), QStringList{sakinCevrimdisiMetni()});
}

TEST(SakinBelgelerSayfasi, GeriDugmesiSayfayiKapatir) {
    BelgeOrtami o;
    // A plain label serves as the root page, so the back button has something to return to: two
    // routes before the click, one after it.
    o.goster(new QLabel(QStringLiteral("kabuk")));
    // The web callback is left empty because this test doesn't press that button.
    o.sayfa = new SakinBelgelerSayfasi(o.oturum.get(), ornekFirma(), {});
    auto kapanis = o.gezgin->it(o.sayfa);
    o.yuklenince();
    ASSERT_EQ(o.gezgin->rotalar().size(), 2);
    auto* geri = o.bul<QToolButton>(QStringLiteral("sakin-geri"));
    ASSERT_NE(geri, nullptr);
    EXPECT_EQ(geri->toolTip(), "Geri");
    tikla(geri);
    olaylar();
    EXPECT_EQ(o.gezgin->rotalar().size(), 1);
}

namespace {

// Unlike the documents environment, this one opens the session before building the page, so the
// page starts from a session that is already loaded.
struct BildirimOrtami : SakinEkranOrtami {
    SakinBildirimAyarlari* sayfa = nullptr;

    void ac() {
        oturumuAc();
        sayfa = new SakinBildirimAyarlari(oturum.get());
        goster(sayfa);
    }
    // Looks the switch up by object name on each call and gives null when no visible one exists.
    AnahtarSatiri* anahtar() const {
        return bul<AnahtarSatiri>(QStringLiteral("sakin-bildirim-anahtari"));
    }
    void yazilinca() {
        // Returns at once if nothing is being written, so it has to follow a click or key press
        // that has already made the state busy.
        bekle([this] { return !sayfa->durum()->mesgul(); });
        olaylar();
    }
};

}  // namespace

TEST(SakinBildirimAyarlari, DuyuruHizmetinYanitinaGore) {
    BildirimOrtami o;
    o.ac();
    auto* a = o.anahtar();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->acik());
    // Role, checked state and height are what a screen reader and a finger depend on, so they are
    // tested apart from acik().
    EXPECT_EQ(erisimRolu(a), QAccessible::CheckBox);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(a)->state().checked);
    EXPECT_GE(a->height(), 56);
    EXPECT_NE(o.bul(QStringLiteral("sakin-bildirim-desteklenmiyor")), nullptr);

    // Kapatma: hizmet kapalı kaydeder.
    a->setFocus();
    tus(a, Qt::Key_Space);
    o.yazilinca();
    // The list holds the values the service recorded: exactly one write, and it is false.
    EXPECT_EQ(o.uclar.tercihler(), QList<bool>{false});
    EXPECT_FALSE(a->acik());
    EXPECT_EQ(o.duyurular.metinler.last(), "Uygulama bildirimleri kapatıldı.");
    EXPECT_EQ(QApplication::focusWidget(), a);  // yazım bitince odak geri gelir

    // Açma isteğini hizmet kapalı yanıtlarsa duyuru ve anahtar yanıta uyar.
    o.servis.birKez("/api/v1/sakin/bildirim/tercih", Yanit::json({{"push", false}}));
    tikla(a);
    o.yazilinca();
    EXPECT_FALSE(a->acik());
    EXPECT_EQ(o.duyurular.metinler.last(), "Uygulama bildirimleri kapatıldı.");

    // The one-off reply is spent, so the service answers normally and the same press now turns the
    // switch on.
    tikla(a);
    o.yazilinca();
    EXPECT_TRUE(a->acik());
    EXPECT_EQ(o.duyurular.metinler.last(), "Bildirimler açıldı.");

    // Yanıt yok ya da push yok: anahtar olduğu gibi, hata duyurulur.
    const QString hata =
        QStringLiteral("Tercih kaydedilemedi. İnternet bağlantınızı denetleyip yeniden deneyin.");
    // A successful reply without a push field counts as a failure. The switch was on before this
    // press and must still be on, and the cut connection below has to give the same result and
    // text.
    o.servis.birKez("/api/v1/sakin/bildirim/tercih", Yanit::json({{"ok", true}}));
    tikla(a);
    o.yazilinca();
    EXPECT_TRUE(a->acik());
    EXPECT_EQ(o.duyurular.metinler.last(), hata);
    o.agiKes();
    tikla(a);
    o.yazilinca();
    EXPECT_TRUE(a->acik());
    EXPECT_EQ(o.duyurular.metinler.last(), hata);
}

TEST(SakinBildirimAyarlari, YazimSurerkenAnahtarEtkisizSayfaGidinceDuyuruYok) {
    BildirimOrtami o;
    o.ac();
    o.servis.birKez("/api/v1/sakin/bildirim/tercih", Yanit::json({{"push", false}}).bekletilsin());
    auto* a = o.anahtar();
    tikla(a);
    // The reply is held, so from here on the write stays in flight until serbestBirak.
    ASSERT_TRUE(o.bekle([&] { return o.istekSayisi("/bildirim/tercih") == 1; }));
    olaylar();
    EXPECT_FALSE(a->isEnabled());
    // Neither a click nor the space key may start a second write while the first is pending: the
    // count stays at 1.
    tikla(a);
    tus(a, Qt::Key_Space);
    olaylar();
    EXPECT_EQ(o.istekSayisi("/bildirim/tercih"), 1);

    // Sayfa giderse duyuru düşer.
    QPointer<SakinBildirimAyarlari> izci(o.sayfa);
    // Destroying the navigator takes the page and the switch with it, so a must not be used after
    // this. A new navigator follows at once because the environment's helpers dereference gezgin.
    o.gezgin.reset();
    o.gezgin = std::make_unique<Gezgin>();
    o.servis.serbestBirak();
    // The session outlives the page, so the write still completes there. Waiting for its stored
    // value proves the reply was handled before the empty announcement list is checked.
    o.bekle([&] { return o.oturum->bildirimTercihi() == false; });
    olaylar();
    EXPECT_TRUE(o.duyurular.metinler.isEmpty());
}
