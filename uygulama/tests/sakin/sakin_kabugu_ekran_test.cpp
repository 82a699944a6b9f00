// Sakin kabuğu: girişten kabuğa, sekmeler, site seçici, çevrimdışı bandı, "Daha çok", kapanmış
// oturum ve çıkış; gerçek oturumla sahte hizmete karşı, tıklama ve tuşlarla.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QToolButton>

#include "arayuz/anahtarli_kutu.h"
#include "arayuz/erisim.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "sakin/sakin_belgeler_sayfasi.h"
#include "sakin/sakin_bildirim_ayarlari.h"
#include "sakin/sakin_duyuru_sayfasi.h"
#include "sakin/sakin_duyurular_sekmesi.h"
#include "sakin/sakin_giris_ekrani.h"
#include "sakin/sakin_hareketler_sekmesi.h"
#include "sakin/sakin_kabugu.h"
#include "sakin/sakin_liste_satiri.h"
#include "sakin/sakin_ozet_sekmesi.h"
#include "sakin_ekran_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Two sites, because the tests need both a choice and a contrast: site 4 comes first in the list
// and is the one the shell opens on, and site 9 has its movements switched off. The ids reappear
// in object names such as sakin-site-9 and in the content key sakin-4-0-0, so changing one here
// breaks those checks.
const char* kKabukFirmalari = R"([
  {"id": 4, "slug": "acme-a", "name": "A Blok",
   "features": {"movements": true, "payment": true, "income_expense": true, "budget": true}},
  {"id": 9, "slug": "acme-b", "name": "B Blok", "features": {"movements": false}}])";

// The 3 unread announcements feed the badge on the third tab, the overdue amount gives the
// sakin-gecikmis card that a test taps, and the two units give the movements tab its section
// picker.
const char* kOzet4 = R"({"balance": "450.00", "overdue": "150.00", "unread_announcements": 3,
  "units": [{"id": 7, "label": "A-3", "open": "450.00"}, {"id": 8, "label": "A-4", "open": "0"}]})";

// Puts the shell on top of the shared screen fixture. The fake root kok counts what the shell
// hands over to it, and the opener records addresses instead of starting a browser. Replies have
// to be changed before the shell is built, because it starts loading as soon as it is shown.
struct SakinKabukOrtami : SakinEkranOrtami {
    std::shared_ptr<SahteKok> kok = std::make_shared<SahteKok>();
    QList<QUrl> acilanlar;
    // The answer the opener gives. It is read at each call, so a test can flip it while the shell
    // is already open.
    bool acilsin = true;
    // Stays null until ac() or the test itself assigns it. The waiting helpers and
    // icerikAnahtari() dereference it unchecked, so they may only be called after that.
    SakinKabugu* kabuk = nullptr;

    // Sets replies that suit most tests here. A test that needs others calls the same setter again
    // before ac(), and the later value replaces this one.
    SakinKabukOrtami() {
        uclar.setFirmalar(jsonu(kKabukFirmalari));
        uclar.setOzet(4, jsonu(kOzet4));
        uclar.setOzet(9, jsonu(R"({"balance": "-20.00"})"));
        uclar.setHareketler(4, jsonu(R"([
            {"uuid": "h1", "type": "charge", "date": "2024-04-01", "title": "Nisan aidatı",
             "amount": "450.00", "open": "450.00", "due_on": "2024-04-10", "unit_id": 7},
            {"uuid": "h2", "type": "payment", "date": "2024-03-05", "amount": "450.00",
             "unit_id": 8}])"));
        uclar.setDuyurular(4, jsonu(R"([{"uuid": "d1", "title": "Su kesintisi",
            "published_at": "2024-04-02T09:00:00Z", "excerpt": "Salı", "body": "Salı günü."}])"));
        // One account with a name and an address and one with neither, so that the account rows
        // are tried both with their own title and second line and with the fallback title
        // "Eşlenmemiş hesap".
        kok->hesaplar = {
            {2, QStringLiteral("Çağlayan Gıda"), QStringLiteral("caglayan.lorbek.com.tr"), false},
            {3, std::nullopt, std::nullopt, true}};
    }

    UrlAcici acici() {
        // The body never awaits, so it has finished with the captured this before the call
        // returns. The address is recorded even when the answer is going to be false.
        return [this](QUrl u) -> QCoro::Task<bool> {
            acilanlar.append(u);
            co_return acilsin;
        };
    }
    // Builds the shell on an existing session and returns once the first tab has loaded too. A
    // test that has to look at the state before loading ends builds the shell itself instead of
    // calling this.
    void ac(int ilkSekme = 0) {
        kabuk = new SakinKabugu(oturum.get(), acici(), kok, ilkSekme);
        goster(kabuk);
        yuklenince();
    }
    // Waits in two stages: first for the shell's own state, then for the tab it shows. Stopping
    // after the first stage would let checks run while the tab's own request is still open.
    void yuklenince() {
        bekle([this] { return kabuk->durum()->yuklendi(); });
        icerikYuklenince();
    }
    // Açık sekmenin yüklemesi biter.
    void icerikYuklenince() {
        bekle([this] {
            // Asked again on every poll, because the shell may put a new tab widget in place while
            // the wait is running. A pointer taken before the wait could belong to the tab that
            // was replaced.
            QWidget* i = kabuk->icerik();
            if (auto* o = qobject_cast<SakinOzetSekmesi*>(i)) return !o->durum()->yukleniyor();
            if (auto* h = qobject_cast<SakinHareketlerSekmesi*>(i))
                return !h->durum()->yukleniyor();
            if (auto* d = qobject_cast<SakinDuyurularSekmesi*>(i)) return !d->durum()->yukleniyor();
            // Reached by a tab that is none of the three types above, such as "Daha çok", and also
            // when there is no content, since qobject_cast on null gives null. Both count as
            // loaded.
            return true;
        });
        olaylar();
        olaylar();
    }
    // The key is made of site id, tab index and refresh count. Site 4 on the summary gives
    // sakin-4-0-0, one counted refresh makes it sakin-4-0-1, and picking site 9 gives sakin-9-0-0.
    // Comparing it therefore shows whether the shell is on the expected site and tab and whether a
    // refresh was counted.
    QString icerikAnahtari() const {
        return kabuk->icerik() ? kabuk->icerik()->objectName() : QString();
    }
    QToolButton* sekmeDugmesi(int i) const {
        return bul<QToolButton>(QStringLiteral("sakin-sekme-%1").arg(i));
    }
    void sekmeyeGec(int i) {
        tikla(sekmeDugmesi(i));
        olaylar();
        icerikYuklenince();
    }
    QWidget* bant() const { return bul(QStringLiteral("sakin-cevrimdisi")); }
    void satiraBas(const QString& ad) {
        auto* s = bul<DokunulanKutu>(ad);
        // A failed ASSERT leaves only this helper, not the test that called it. The name is
        // printed because the same helper serves many rows.
        ASSERT_NE(s, nullptr) << ad.toStdString();
        tikla(s);
        olaylar();
    }
};

}  // namespace

TEST(SakinKabugu, GiristenKabugaVeSekmeler) {
    SakinKabukOrtami o;
    // Empties the key store that the fixture filled, so the later check for h1:sakin_belirtec can
    // pass only if the login wrote the token itself.
    o.platform->veri.clear();
    o.uclar.sakinEkle("ayse@ornek.com",
                      {{"acme", "Acme Sitesi", o.servis.adres(QStringLiteral("acme.localhost"))}});
    o.uclar.kodVer("ayse@ornek.com", "123456");
    // Kökün yaptığı: sonucu saklar, yeni oturum kurar, giriş ekranının yerine kabuğu koyar.
    // (Alt alan adları bu makinede çözülmez: oturum sahte hizmetin kendi adresiyle kurulur.)
    Rota* rota = nullptr;
    auto* giris = new SakinGirisEkrani(
        std::make_shared<SakinApiGirisi>(o.api), [&](SakinGirisSonucu s) -> QCoro::Task<> {
            auto kayit = SakinOturumu::kaydet(o.depo, s);
            // Saving has to end before the session is built, because both work on the same store
            // and the session must find what the login left there.
            co_await kayit;
            o.oturum =
                std::make_unique<SakinOturumu>(o.servis.adres(), o.api, o.depo, o.zaman->bekle());
            o.kabuk = new SakinKabugu(o.oturum.get(), o.acici(), o.kok, 0);
            // Assigned last, so a non-null rota tells the waiting test that the session and the
            // shell both exist. Only then may yuklenince() touch kabuk.
            rota = o.gezgin->degistir(o.gezgin->ust(), o.kabuk);
        });
    o.goster(giris);
    auto* eposta = o.bul<QLineEdit>(QStringLiteral("sakin-eposta"));
    yaz(eposta, QStringLiteral("ayse@ornek.com"));
    tus(eposta, Qt::Key_Return);
    // The code field appears only after the service has answered the address, so the test waits
    // for it by name before looking it up and typing.
    ASSERT_TRUE(o.bekle([&] { return o.bul<QLineEdit>(QStringLiteral("sakin-kod")) != nullptr; }));
    auto* kod = o.bul<QLineEdit>(QStringLiteral("sakin-kod"));
    yaz(kod, QStringLiteral("123456"));
    tus(kod, Qt::Key_Return);
    ASSERT_TRUE(o.bekle([&] { return rota != nullptr; }));
    o.yuklenince();

    // Kabuk: seçili sitenin adı, iki site olduğundan seçici, yenile, gezinme ve özet.
    ASSERT_NE(o.bul(QStringLiteral("sakin-kabugu")), nullptr);
    EXPECT_EQ(o.bul<QLabel>(QStringLiteral("sakin-ust-baslik"))->text(), "A Blok");
    EXPECT_NE(o.bul(QStringLiteral("sakin-site-secici")), nullptr);
    EXPECT_EQ(o.bul<QToolButton>(QStringLiteral("sakin-yenile"))->toolTip(), "Yenile");
    EXPECT_NE(o.bul(QStringLiteral("sakin-gezinme")), nullptr);
    EXPECT_EQ(o.icerikAnahtari(), "sakin-4-0-0");
    EXPECT_NE(o.bul(QStringLiteral("sakin-bakiye")), nullptr);
    EXPECT_EQ(o.bant(), nullptr);
    EXPECT_TRUE(o.platform->veri.contains("h1:sakin_belirtec"));

    // Rozet: özetteki 3 okunmamış duyuru.
    auto* duyurular = o.sekmeDugmesi(2);
    EXPECT_EQ(duyurular->toolTip(), "Duyurular, 3 okunmadı");
    EXPECT_EQ(o.sekmeDugmesi(0)->toolTip(), "");
    EXPECT_TRUE(o.sekmeDugmesi(0)->isChecked());
    EXPECT_EQ(erisimRolu(o.sekmeDugmesi(0)), QAccessible::PageTab);

    // Kartın süzgeci hareketler sekmesini açar; gezinme çubuğu süzgeci sıfırlar.
    tikla(o.bul<DokunulanKutu>(QStringLiteral("sakin-gecikmis")));
    olaylar();
    o.icerikYuklenince();
    EXPECT_EQ(o.icerikAnahtari(), "sakin-4-1-0");
    EXPECT_TRUE(o.sekmeDugmesi(1)->isChecked());
    EXPECT_NE(o.bul(QStringLiteral("sakin-suzgec")), nullptr);
    EXPECT_EQ(o.kabuk->durum()->suzgec(), SakinHareketSuzgeci::vadesiGecenler);
    // Özetteki iki bölüm hareketlerin bölüm seçicisine geçer.
    EXPECT_NE(o.bul(QStringLiteral("sakin-bolum-secici")), nullptr);
    tikla(o.bul<QPushButton>(QStringLiteral("sakin-suzgeci-kaldir")));
    olaylar();
    EXPECT_EQ(o.bul(QStringLiteral("sakin-suzgec")), nullptr);
    EXPECT_EQ(o.icerikAnahtari(), "sakin-4-1-0");  // süzgeç sekmeyi yeniden kurmaz
    // Sets the payments filter straight on the state and then presses the button of the tab that
    // is already open. The filter must go back to tumu even though the tab does not change.
    o.kabuk->durum()->hareketleriGoster(SakinHareketSuzgeci::odemeler);
    olaylar();
    o.sekmeyeGec(1);
    EXPECT_EQ(o.kabuk->durum()->suzgec(), SakinHareketSuzgeci::tumu);
    // h1 is a charge, not a payment, so its row is visible proof that the payments filter no
    // longer applies.
    EXPECT_NE(o.bul(QStringLiteral("sakin-hareket-h1")), nullptr);

    // Duyuru açılıp kapanınca rozet sonraki özete dek kalkar.
    o.sekmeyeGec(2);
    EXPECT_EQ(o.icerikAnahtari(), "sakin-4-2-0");
    tikla(o.bul<DokunulanKutu>(QStringLiteral("sakin-duyuru-d1")));
    ASSERT_TRUE(o.bekle([&] { return o.bul(QStringLiteral("sakin-duyuru-metni")) != nullptr; }));
    tikla(o.bul<QToolButton>(QStringLiteral("sakin-geri")));
    // The count drops to 0 in the shell alone; the fake service still says 3. That is why the
    // return to the summary tab below, which loads the summary again, brings the 3 back.
    ASSERT_TRUE(o.bekle([&] { return o.kabuk->durum()->okunmamis() == 0; }));
    olaylar();
    EXPECT_EQ(o.sekmeDugmesi(2)->toolTip(), "");
    o.sekmeyeGec(0);
    ASSERT_TRUE(o.bekle([&] { return o.kabuk->durum()->okunmamis() == 3; }));

    // "Daha çok": sakinin adı ve e-postası.
    o.sekmeyeGec(3);
    EXPECT_EQ(o.bul<QLabel>(QStringLiteral("sakin-kullanici"))->text(),
              "Ayşe Yılmaz · ayse@ornek.com");
}

TEST(SakinKabugu, SiteSecici) {
    SakinKabukOrtami tek;
    // Replaces the two sites of the fixture before the shell is built. With a single site there is
    // nothing to choose, so the picker must be missing altogether.
    tek.uclar.setFirmalar(jsonu(R"([{"id":4,"slug":"acme-a","name":"A Blok"}])"));
    tek.ac();
    EXPECT_EQ(tek.bul(QStringLiteral("sakin-site-secici")), nullptr);

    SakinKabukOrtami o;
    o.ac();
    auto* secici = o.bul<QToolButton>(QStringLiteral("sakin-site-secici"));
    ASSERT_NE(secici, nullptr);
    EXPECT_EQ(secici->toolTip(), "Site");
    tikla(secici);
    olaylar();
    auto* a = o.bul<QPushButton>(QStringLiteral("sakin-site-4"));
    auto* b = o.bul<QPushButton>(QStringLiteral("sakin-site-9"));
    // Both lookups are checked before either pointer is used below. ASSERT ends the test here,
    // where EXPECT would go on into a null pointer.
    ASSERT_TRUE(a && b);
    EXPECT_LT(a->y(), b->y());
    EXPECT_EQ(a->text(), "A Blok");
    // The selected site is read through the accessibility state, so this checks what a screen
    // reader is told and not just how the row is drawn.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(a)->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(b)->state().checked);
    EXPECT_GE(b->height(), 48);
    tikla(b);
    olaylar();
    o.icerikYuklenince();
    EXPECT_EQ(o.duyurular.metinler.last(), "B Blok");
    EXPECT_EQ(o.icerikAnahtari(), "sakin-9-0-0");
    EXPECT_EQ(o.bul<QLabel>(QStringLiteral("sakin-ust-baslik"))->text(), "B Blok");
    // Exactly one request: switching sites must load the new summary, but not load it twice.
    EXPECT_EQ(o.istekSayisi("/firmalar/9/ozet"), 1);
    // The summary of site 9 carries no units. A list that still held A-3 and A-4 here would have
    // been left over from site 4.
    EXPECT_TRUE(o.kabuk->durum()->bolumler().isEmpty());
    // Hareketleri kapalı sitede özet yalnız büyük bakiye kartını gösterir.
    EXPECT_EQ(o.bul(QStringLiteral("sakin-gecikmis")), nullptr);
}

TEST(SakinKabugu, CevrimdisiBandiVeYenileme) {
    SakinKabukOrtami o;
    o.oturumuAc();  // siteler ve özet saklansın
    // The session has to fetch the summary while the network is still up. The shell built after
    // agiKes() can show a balance only from what was stored here.
    gorevBekle(o.oturum->ozet(*o.oturum->seciliFirma()));
    o.zaman->hepsiniBitir();
    olaylar();
    o.agiKes();
    QStringList okunanlar;
    // Gathers each live region message so that repeats can be counted. The navigator is the
    // context object, so the connection ends when it is destroyed.
    QObject::connect(&CanliBolgeYayini::ortak(), &CanliBolgeYayini::bildirildi, o.gezgin.get(),
                     [&](QWidget*, const QString& m) { okunanlar << m; });
    o.kabuk = new SakinKabugu(o.oturum.get(), o.acici(), o.kok, 0);
    o.goster(o.kabuk);
    // Saklanan sitelerle ana görünüm hemen; bant tazeleme başarısız olunca.
    EXPECT_NE(o.bul(QStringLiteral("sakin-kabugu")), nullptr);
    o.yuklenince();
    ASSERT_NE(o.bant(), nullptr);
    const QString bantMetni = sakinCevrimdisiBandi();
    EXPECT_EQ(o.bul<QLabel>(QStringLiteral("sakin-cevrimdisi-metni"))->text(), bantMetni);
    EXPECT_NE(o.bul(QStringLiteral("sakin-bakiye")), nullptr);  // saklanan özetten
    EXPECT_EQ(okunanlar.count(bantMetni), 1);                   // bant gelince okunur

    // Çevrimdışı yenile: bant metni duyurulur, sayı artar, sekme yeniden yüklenir.
    const int ozetIstegi = o.servis.istekler().size();
    tikla(o.bul<QToolButton>(QStringLiteral("sakin-yenile")));
    ASSERT_TRUE(o.bekle([&] { return o.kabuk->durum()->yenilemeSayisi() == 1; }));
    o.icerikYuklenince();
    EXPECT_EQ(o.duyurular.metinler.last(), bantMetni);
    EXPECT_EQ(o.icerikAnahtari(), "sakin-4-0-1");
    EXPECT_GT(o.servis.istekler().size(), ozetIstegi + 1);
    EXPECT_NE(o.bul(QStringLiteral("sakin-bakiye")), nullptr);
    EXPECT_EQ(okunanlar.count(bantMetni), 1);  // duran bant yeniden okunmaz

    // Başka bir hata: duyurusuz, sayı aynı.
    o.agiAc();
    // Holds for one request only, so the refresh after this one meets the normal reply again. A
    // 500 means the service was reached, which is why it must not be treated like being offline.
    o.servis.birKez("/api/v1/sakin/me", Yanit::hata(500, "server_error", "x"));
    const auto duyuruSayisi = o.duyurular.metinler.size();
    tikla(o.bul<QToolButton>(QStringLiteral("sakin-yenile")));
    // This failure changes nothing on screen that could be waited for, so the test waits for the
    // request to arrive and then checks that nothing moved.
    ASSERT_TRUE(o.bekle([&] { return o.istekSayisi("/me") >= 3; }));
    olaylar();
    EXPECT_EQ(o.kabuk->durum()->yenilemeSayisi(), 1);
    EXPECT_EQ(o.duyurular.metinler.size(), duyuruSayisi);

    // Çevrimiçi yenile: bant kalkar.
    tikla(o.bul<QToolButton>(QStringLiteral("sakin-yenile")));
    // The failed refresh did not count, so the number goes from 1 straight to 2 although the
    // button was pressed three times.
    ASSERT_TRUE(o.bekle([&] { return o.kabuk->durum()->yenilemeSayisi() == 2; }));
    o.icerikYuklenince();
    EXPECT_EQ(o.duyurular.metinler.last(), "Bilgiler yenilendi.");
    EXPECT_EQ(o.bant(), nullptr);
}

TEST(SakinKabugu, SiteBilinmezkenBeklemeSayfasi) {
    SakinKabukOrtami o;
    // The reply is a closed connection, held back until serbestBirak(). That keeps the first load
    // open long enough for the waiting page to be checked.
    o.servis.birKez("/api/v1/sakin/me", Yanit::baglantiKapat().bekletilsin());
    o.kabuk = new SakinKabugu(o.oturum.get(), o.acici(), o.kok, 0);
    o.goster(o.kabuk);
    ASSERT_NE(o.bul(QStringLiteral("sakin-bekleme")), nullptr);
    EXPECT_EQ(o.durumlar(), QStringList{"Yükleniyor"});
    EXPECT_EQ(o.bul<QLabel>(QStringLiteral("sakin-ust-baslik"))->text(), "Sakin girişi");
    ASSERT_TRUE(o.bekle([&] { return o.istekSayisi("/me") == 1; }));
    // The order matters: the request must have arrived before the network is cut, and the cut must
    // come before the release. The first load then fails with no stored site to fall back on, and
    // the shell says that no site was found.
    o.agiKes();
    o.servis.serbestBirak();
    o.yuklenince();
    EXPECT_EQ(o.durumlar(), QStringList{"Sakin erişiminiz olan site bulunamadı."});
    EXPECT_NE(o.bul(QStringLiteral("sakin-hesap-ekle")), nullptr);
    EXPECT_EQ(o.bul(QStringLiteral("sakin-gezinme")), nullptr);

    // Site gelince ana görünüm.
    o.agiAc();
    // Called on the state, not through a button. The shell has to notice the sites by itself and
    // swap the page for the main view.
    o.kabuk->durum()->yenile();
    ASSERT_TRUE(o.bekle([&] { return o.bul(QStringLiteral("sakin-kabugu")) != nullptr; }));
}

TEST(SakinKabugu, KapanmisOturum) {
    struct Durum {
        QString kod;
        QString metin;
    };
    // Both codes lead to the same closing page and differ only in its text: one sends the resident
    // to the management, the other back to the login.
    const Durum durumlar[] = {
        {"resident_revoked", "Sakin erişiminiz kapatıldı. Site yönetiminize başvurun."},
        {"unauthenticated", "Oturumunuz kapandı. Yeniden sakin girişi yapın."},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.kod.toStdString());
        SakinKabukOrtami o;
        // The token is refused before the shell exists, so the closing page has to come from the
        // shell's very first load.
        o.uclar.belirteciIptalEt(o.belirtec, d.kod);
        o.ac();
        ASSERT_TRUE(
            o.bekle([&] { return o.bul(QStringLiteral("sakin-oturum-kapandi")) != nullptr; }));
        olaylar();
        EXPECT_EQ(o.bul<QLabel>(QStringLiteral("sakin-kapanis-metni"))->text(), d.metin);
        EXPECT_EQ(o.bul(QStringLiteral("sakin-gezinme")), nullptr);
        EXPECT_EQ(o.bul(QStringLiteral("sakin-kabugu")), nullptr);
        tikla(o.bul<EtiketliDugme>(QStringLiteral("sakin-yeniden-giris")));
        EXPECT_EQ(o.kok->yenidenGirisler, 1);
        // Account rows still work on the closing page, so someone with several accounts can move
        // on without logging in again.
        o.satiraBas(QStringLiteral("sakin-hesap-gec-2"));
        EXPECT_EQ(o.kok->secilenler, QList<qint64>{2});
    }
}

TEST(SakinKabugu, DahaCokSatirlariVeWebSayfalari) {
    SakinKabukOrtami o;
    o.ac(3);
    ASSERT_EQ(o.icerikAnahtari(), "sakin-4-3-0");
    for (const char* ad : {"sakin-web-odeme", "sakin-belgeler", "sakin-web-isletme",
                           "sakin-web-gelir-gider", "sakin-web-profil", "sakin-bildirimler"}) {
        auto* s = o.bul<SakinListeSatiri>(QString::fromLatin1(ad));
        ASSERT_NE(s, nullptr) << ad;
        EXPECT_GE(s->height(), 56) << ad;
        EXPECT_EQ(erisimRolu(s), QAccessible::Button) << ad;
    }
    // The spoken name tells where a row leads: a web row adds that it opens in the web panel, the
    // documents row has no addition because it opens inside the application, and the notification
    // row ends with its current state.
    EXPECT_EQ(erisimAdi(o.bul(QStringLiteral("sakin-web-profil"))),
              "Profil. Web sakin panelinde açılır");
    EXPECT_EQ(erisimAdi(o.bul(QStringLiteral("sakin-belgeler"))), "Belgeler");
    EXPECT_EQ(erisimAdi(o.bul(QStringLiteral("sakin-bildirimler"))), "Bildirimler. Açık");

    // Web satırı: tek kullanımlık girişle açılır ve duyurulur.
    o.satiraBas(QStringLiteral("sakin-web-gelir-gider"));
    ASSERT_TRUE(o.bekle([&] { return !o.acilanlar.isEmpty(); }));
    // A second wait, because the opener records the address before it returns, while the
    // announcement depends on its answer and comes later.
    ASSERT_TRUE(o.bekle([&] { return !o.duyurular.metinler.isEmpty(); }));
    EXPECT_TRUE(o.acilanlar[0].path().startsWith("/web-giris/"));
    EXPECT_EQ(o.servis.istekler("/api/v1/sakin/web-giris")[0].json->at("path"), "site-gelir-gider");
    EXPECT_EQ(o.duyurular.metinler.last(), "Web sakin paneli açıldı.");
    o.acilsin = false;
    o.satiraBas(QStringLiteral("sakin-web-profil"));
    // Announcements pile up over the whole test: 1 after the first web row, 2 after this one and 3
    // after the documents page. A new announcement anywhere in between would shift these numbers.
    ASSERT_TRUE(o.bekle([&] { return o.duyurular.metinler.size() == 2; }));
    EXPECT_EQ(o.duyurular.metinler.last(), "Web sakin paneli açılamadı.");

    // Hesaplar.
    auto* hesap = o.bul<SakinListeSatiri>(QStringLiteral("sakin-hesap-gec-2"));
    ASSERT_NE(hesap, nullptr);
    EXPECT_EQ(hesap->ayar().baslik, "Hesaba geç: Çağlayan Gıda");
    EXPECT_EQ(hesap->ayar().altBaslik, "caglayan.lorbek.com.tr");
    EXPECT_EQ(hesap->ayar().simge, Simge::dukkan);
    auto* adsiz = o.bul<SakinListeSatiri>(QStringLiteral("sakin-hesap-gec-3"));
    ASSERT_NE(adsiz, nullptr);
    EXPECT_EQ(adsiz->ayar().baslik, "Hesaba geç: Eşlenmemiş hesap");
    EXPECT_EQ(adsiz->ayar().altBaslik, std::nullopt);
    EXPECT_EQ(adsiz->ayar().simge, Simge::bina);
    o.satiraBas(QStringLiteral("sakin-hesap-gec-3"));
    o.satiraBas(QStringLiteral("sakin-hesap-ekle"));
    EXPECT_EQ(o.kok->secilenler, QList<qint64>{3});
    EXPECT_EQ(o.kok->eklenen, 1);

    // Belgeler sayfası kabuğun üstüne açılır; web düğmesi kabuğun web işini çalıştırır.
    o.satiraBas(QStringLiteral("sakin-belgeler"));
    ASSERT_TRUE(o.bekle([&] { return o.bul<SakinBelgelerSayfasi>("sakin-belgeler-sayfasi"); }));
    o.acilsin = true;
    tikla(o.bul<EtiketliDugme>(QStringLiteral("sakin-belgeler-web")));
    ASSERT_TRUE(o.bekle([&] { return o.duyurular.metinler.size() == 3; }));
    EXPECT_EQ(o.servis.istekler("/api/v1/sakin/web-giris").last().json->at("path"), "belgeler");
    tus(o.bul("sakin-belgeler-sayfasi"), Qt::Key_Escape);
    olaylar();

    // Bildirim ayarı: kapatılınca "Daha çok" satırı "Kapalı" olur.
    o.satiraBas(QStringLiteral("sakin-bildirimler"));
    auto* anahtar = o.bul<AnahtarSatiri>(QStringLiteral("sakin-bildirim-anahtari"));
    ASSERT_NE(anahtar, nullptr);
    tikla(anahtar);
    ASSERT_TRUE(o.bekle([&] { return !o.oturum->bildirimTercihi(); }));
    // The settings page must be closed first, since the row is then looked up again on the shell
    // below it. The name is read afresh and not kept from before.
    tus(o.bul("sakin-bildirim-ayarlari"), Qt::Key_Escape);
    olaylar();
    olaylar();
    EXPECT_EQ(erisimAdi(o.bul(QStringLiteral("sakin-bildirimler"))), "Bildirimler. Kapalı");
}

TEST(SakinKabugu, OzellikleriKapaliSite) {
    SakinKabukOrtami o;
    // Features that are not named count as off here: payment is missing and no payment button
    // appears. The profile row stays even with profile_edit set to false, as the row list at the
    // end shows.
    o.uclar.setFirmalar(jsonu(R"([{"id":9,"slug":"acme-b","name":"B Blok",
        "features":{"movements":false,"profile_edit":false}}])"));
    o.uclar.setOzet(9, jsonu(R"({"balance":"500.00","site_gelir_gider":{"yil":2024}})"));
    o.ac();
    // Özet sekmesine ne ödeme ne ayrıntı işi verilir.
    EXPECT_NE(o.bul(QStringLiteral("sakin-bakiye")), nullptr);
    EXPECT_NE(o.bul(QStringLiteral("sakin-site-toplam")), nullptr);
    EXPECT_EQ(o.bul(QStringLiteral("sakin-odeme-yap")), nullptr);
    EXPECT_EQ(o.bul(QStringLiteral("sakin-site-ayrinti")), nullptr);
    o.sekmeyeGec(3);
    QStringList satirlar;
    for (auto* s : o.gorunenler<SakinListeSatiri>())
        if (!s->objectName().startsWith("sakin-hesap")) satirlar << s->objectName();
    EXPECT_EQ(satirlar, (QStringList{"sakin-belgeler", "sakin-web-profil", "sakin-bildirimler"}));
}

TEST(SakinKabugu, Cikis) {
    SakinKabukOrtami o;
    o.ac(3);
    // Vazgeç: hiçbir şey olmaz.
    tikla(o.bul<EtiketliDugme>(QStringLiteral("sakin-cikis")));
    olaylar();
    auto* vazgec = o.bul<QPushButton>(QStringLiteral("sakin-cikis-vazgec"));
    ASSERT_NE(vazgec, nullptr);
    tikla(vazgec);
    olaylar();
    EXPECT_EQ(o.uclar.cikisSayisi(), 0);
    EXPECT_TRUE(o.platform->veri.contains("h1:sakin_belirtec"));
    // Escape de vazgeçmektir.
    tikla(o.bul<EtiketliDugme>(QStringLiteral("sakin-cikis")));
    olaylar();
    // The key goes to whatever has the focus, so this passes only if the confirmation took the
    // focus when it opened.
    odagaTus(o.gezgin.get(), Qt::Key_Escape);
    olaylar();
    EXPECT_EQ(o.bul(QStringLiteral("sakin-cikis-onay")), nullptr);
    EXPECT_EQ(o.kok->cikarilan, 0);

    // Onay: hizmete bildirilir, anahtarlar silinir, duyurulur, kök hesabı bırakır (bir kez).
    tikla(o.bul<EtiketliDugme>(QStringLiteral("sakin-cikis")));
    olaylar();
    tikla(o.bul<EtiketliDugme>(QStringLiteral("sakin-cikis-onay")));
    // Waits for the first hand-over to the root, lets remaining events run and checks the count
    // again at the end. A second call arriving late would make it 2.
    ASSERT_TRUE(o.bekle([&] { return o.kok->cikarilan == 1; }));
    olaylar();
    EXPECT_EQ(o.uclar.cikisSayisi(), 1);
    EXPECT_EQ(o.uclar.cihazSilmeSayisi(), 1);
    EXPECT_FALSE(o.platform->veri.contains("h1:sakin_belirtec"));
    EXPECT_FALSE(o.platform->veri.contains("h1:sakin_bilgi"));
    EXPECT_EQ(o.duyurular.metinler.last(), "Sakin oturumu kapatıldı.");
    EXPECT_EQ(o.kok->cikarilan, 1);
}
