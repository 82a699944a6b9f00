// Sakin giriş ekranı: tuşlar ve tıklamalarla, gerçek giriş istemcisiyle sahte hizmete karşı.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "sakin/sakin_giris_ekrani.h"
#include "sakin_ekran_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Drives the sakin login screen with typing, key presses and clicks, and checks the message line,
// the announcements, the focus and the requests that reach the fake service. GirisEkraniOrtami
// registers one address with a single site and one with two, shows the screen and records what its
// callbacks deliver. Tests usually reach the code step through kodAdiminaGec, arm a special reply
// before the click that uses it, and wait until the screen state is no longer busy before reading
// widgets. A finished login appears in sonuclar, so an empty list means that login did not
// complete.
const QString kAyse = QStringLiteral("ayse@ornek.com");
const QString kCok = QStringLiteral("cok@ornek.com");
// Stays on the message line after the step changes: it is still expected after going back to the
// address and during account choice.
const QString kKodGitti = QStringLiteral("Kayıtlıysa e-postanıza giriş kodu gönderildi.");

// Both callbacks capture this, so the object must stay where it was built for as long as the
// screen can call them.
struct GirisEkraniOrtami : SakinEkranOrtami {
    QList<SakinGirisSonucu> sonuclar;
    int geriSayisi = 0;
    SakinGirisEkrani* ekran = nullptr;

    // kAyse has one site and logs in directly; kCok has two and is asked to choose. Without
    // geriIle the screen gets an empty std::function and builds no back button.
    explicit GirisEkraniOrtami(bool geriIle = false) {
        const QString acme = servis.adres(QStringLiteral("acme.localhost"));
        uclar.sakinEkle(kAyse, {{"acme", "Acme Sitesi", acme}});
        uclar.sakinEkle(kCok,
                        {{"acme", "Acme Sitesi", acme},
                         {"gul", "Gül Sitesi", servis.adres(QStringLiteral("gul.localhost"))}});
        uclar.kodVer(kAyse, QStringLiteral("123456"));
        uclar.kodVer(kCok, QStringLiteral("654321"));
        ekran = new SakinGirisEkrani(
            std::make_shared<SakinApiGirisi>(api),
            [this](SakinGirisSonucu s) -> QCoro::Task<> {
                // The result is only recorded and nothing replaces the screen, so tests can still
                // read its state after a login.
                sonuclar.append(s);
                co_return;
            },
            geriIle ? std::function<void()>([this] { ++geriSayisi; }) : std::function<void()>());
        goster(ekran);
    }

    QLineEdit* eposta() const { return bul<QLineEdit>(QStringLiteral("sakin-eposta")); }
    QLineEdit* kod() const { return bul<QLineEdit>(QStringLiteral("sakin-kod")); }
    QPushButton* dugme(const QString& ad) const { return bul<QPushButton>(ad); }
    // findChild also returns hidden widgets, so the label is found even with no message showing,
    // and gorunenMesaj decides by visibility.
    CanliEtiket* mesaj() const {
        return gezgin->findChild<CanliEtiket*>(QStringLiteral("sakin-giris-mesaj"));
    }
    QString gorunenMesaj() const { return mesaj()->isVisible() ? mesaj()->text() : QString(); }
    // A screen that is not busy meets the condition at once, so call this after the action that
    // starts the request. The result of bekle is passed on for callers that assert it.
    bool bitince() {
        return bekle([this] { return !ekran->durum()->mesgul(); });
    }
    // Does not check that the code step was reached; a test that depends on it must look at
    // adim(). The closing olaylar() lets the new step's widgets and focus settle.
    void kodAdiminaGec(const QString& adres) {
        yaz(eposta(), adres);
        tus(eposta(), Qt::Key_Return);
        bitince();
        olaylar();
    }
};

}  // namespace

TEST(SakinGirisEkrani, EpostaKodVeGiris) {
    GirisEkraniOrtami o;
    EXPECT_EQ(o.gezgin->findChild<QWidget*>("sakin-giris-geri"), nullptr);  // üst çubuk yok
    EXPECT_EQ(o.dugme("sakin-giris-yap"), nullptr);

    o.kodAdiminaGec(QStringLiteral("  ") + kAyse);
    ASSERT_EQ(o.istekSayisi("/giris/kod"), 1);
    // The whole body is compared, so the two leading spaces must be gone and no further field may
    // be sent. The field itself keeps the text as typed, which is checked after going back.
    EXPECT_EQ(*o.servis.istekler("/api/v1/sakin/giris/kod")[0].json,
              (SiraliJson{{"email", "ayse@ornek.com"}}));
    EXPECT_EQ(o.ekran->durum()->adim(), Adim::kod);
    EXPECT_EQ(o.gorunenMesaj(), kKodGitti);
    EXPECT_FALSE(o.mesaj()->hata());
    // Comparing the full list also proves that the message was announced once and that nothing
    // else was.
    EXPECT_EQ(o.duyurular.metinler, QStringList{kKodGitti});
    EXPECT_EQ(QApplication::focusWidget(), o.kod());  // yeni adımın ilk denetimi
    EXPECT_TRUE(o.gezgin->findChild<QLabel*>() != nullptr);
    // The description is searched for by its ending, so one visible label with the trimmed address
    // in brackets is enough.
    bool aciklamaVar = false;
    for (auto* l : o.gezgin->findChildren<QLabel*>())
        aciklamaVar |= l->isVisible() && l->text().endsWith(QStringLiteral(" (ayse@ornek.com)"));
    EXPECT_TRUE(aciklamaVar);

    // Kod alanı rakam dışını almaz, en çok 6 hane.
    yaz(o.kod(), QStringLiteral("12a3-4 5678"));
    // Without the letter, dash and space the input is 12345678, and the limit leaves 123456.
    // Cutting to six characters first would have left only 1234, so rejected characters must not
    // use up places.
    EXPECT_EQ(o.kod()->text(), "123456");

    // E-postayı değiştirmek bilgiyi ve alanları bırakır; geri gelince kod yerinde.
    tikla(o.dugme("sakin-eposta-degistir"));
    olaylar();
    EXPECT_EQ(o.ekran->durum()->adim(), Adim::eposta);
    EXPECT_EQ(o.gorunenMesaj(), kKodGitti);
    EXPECT_EQ(o.eposta()->text(), QStringLiteral("  ") + kAyse);
    tikla(o.dugme("sakin-kod-gonder"));
    o.bitince();
    olaylar();
    EXPECT_EQ(o.kod()->text(), "123456");

    tikla(o.dugme("sakin-giris-yap"));
    ASSERT_TRUE(o.bekle([&] { return !o.sonuclar.isEmpty(); }));
    o.bitince();
    // The path is matched exactly: requests to the longer /giris/kod path are not counted among
    // these.
    const auto girisler = o.servis.istekler("/api/v1/sakin/giris");
    ASSERT_EQ(girisler.size(), 1);
    EXPECT_EQ(girisler[0].json->at("code"), "123456");
    // The first login names no site; abone is sent only once an account has been picked, as
    // BirdenCokSitedeHesapSecilir shows.
    EXPECT_FALSE(girisler[0].json->contains("abone"));
    EXPECT_TRUE(sakinBelirteciMi(o.sonuclar[0].belirtec));
    EXPECT_EQ(o.sonuclar[0].gorunenAd, "Acme Sitesi");
    EXPECT_FALSE(o.ekran->durum()->mesgul());
}

TEST(SakinGirisEkrani, YerelDenetimIstekYapmaz) {
    const char* gecersizler[] = {
        "ayse@ornek", "ay se@ornek.com", "a@@ornek.com", "a@b@ornek.com", "", "   "};
    GirisEkraniOrtami o;
    // One screen serves the whole loop because a rejected address leaves it on the address step.
    // The zero count after the loop therefore covers all six attempts.
    for (const char* adres : gecersizler) {
        SCOPED_TRACE(adres);
        o.eposta()->setText(QString::fromUtf8(adres));
        tikla(o.dugme("sakin-kod-gonder"));
        olaylar();
        EXPECT_EQ(o.gorunenMesaj(), "Geçerli bir e-posta adresi yazın.");
        EXPECT_TRUE(o.mesaj()->hata());
    }
    EXPECT_EQ(o.istekSayisi("/giris/kod"), 0);
    EXPECT_EQ(o.ekran->durum()->adim(), Adim::eposta);

    o.kodAdiminaGec(kAyse);
    // Five digits, one short of the required six; Return must run the same check as the button.
    o.kod()->setText(QStringLiteral("12345"));
    tus(o.kod(), Qt::Key_Return);
    olaylar();
    EXPECT_EQ(o.gorunenMesaj(), "Kod 6 rakamdır.");
    // The code request sent by kodAdiminaGec goes to /giris/kod and does not count here.
    EXPECT_EQ(o.istekSayisi("/giris"), 0);
    EXPECT_EQ(o.duyurular.metinler.last(), "Kod 6 rakamdır.");
}

TEST(SakinGirisEkrani, HatalarIletiSatirindaGosterilirVeDuyurulur) {
    struct Durum {
        const char* ad;
        bool kodAdimi;  // hata kod isteğinde değil girişte
        // Runs after the screen has reached the step under test, so the fault hits only the
        // request that the click sends.
        std::function<void(GirisEkraniOrtami&)> boz;
        // A predicate instead of a fixed text, because the row without a network accepts either of
        // two messages.
        std::function<bool(const QString&)> beklenen;
    };
    const Durum durumlar[] = {
        {"ağ yok", false, [](GirisEkraniOrtami& o) { o.agiKes(); },
         [](const QString& m) {
             return m == "Sunucuya ulaşılamıyor. İnternet bağlantınızı denetleyin." ||
                    m == "İnternet yok. İnternet bağlantınızı denetleyin.";
         }},
        {"tanınan kod", true, [](GirisEkraniOrtami& o) { o.uclar.koduEskit(kAyse); },
         [](const QString& m) { return m == "Kod hatalı ya da süresi dolmuş. Yeni kod isteyin."; }},
        {"tanınmayan kod", false,
         [](GirisEkraniOrtami& o) {
             o.servis.birKez("/api/v1/sakin/giris/kod", Yanit::hata(418, QStringLiteral("teapot"),
                                                                    QStringLiteral("Çay hazır.")));
         },
         [](const QString& m) { return m == "Çay hazır."; }},
        {"bozuk yanıt", true,
         [](GirisEkraniOrtami& o) {
             // The status is 201, but the body holds nothing except a token "x". A success status
             // alone must not produce a login result.
             o.servis.birKez("/api/v1/sakin/giris", Yanit::json({{"token", "x"}}, 201));
         },
         [](const QString& m) { return m == "Sunucu beklenmeyen bir yanıt verdi."; }},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        GirisEkraniOrtami o;
        if (d.kodAdimi) {
            o.kodAdiminaGec(kAyse);
            o.kod()->setText(QStringLiteral("123456"));
        } else {
            o.eposta()->setText(kAyse);
        }
        d.boz(o);
        // Read before the click so that the step after the failure can be compared with it,
        // whichever of the two steps the row uses.
        const Adim adim = o.ekran->durum()->adim();
        tikla(o.dugme(d.kodAdimi ? "sakin-giris-yap" : "sakin-kod-gonder"));
        ASSERT_TRUE(o.bitince());
        olaylar();
        EXPECT_TRUE(d.beklenen(o.gorunenMesaj())) << o.gorunenMesaj().toStdString();
        EXPECT_TRUE(o.mesaj()->hata());
        // Only the last announcement is compared, since rows on the code step already have the one
        // about the sent code.
        EXPECT_EQ(o.duyurular.metinler.last(), o.gorunenMesaj());
        EXPECT_EQ(o.ekran->durum()->adim(), adim);  // adım yalnız başarıda değişir
        EXPECT_TRUE(o.sonuclar.isEmpty());
    }
}

// Two sites share this address, so a login without abone leads to the choice step, and picking a
// site repeats the login with its slug.
TEST(SakinGirisEkrani, BirdenCokSitedeHesapSecilir) {
    GirisEkraniOrtami o;
    o.kodAdiminaGec(kCok);
    yaz(o.kod(), QStringLiteral("654321"));
    tus(o.kod(), Qt::Key_Return);
    o.bitince();
    olaylar();
    const QString soru =
        QStringLiteral("Bu e-posta birden çok sitede kayıtlı. Hangisine girmek istiyorsunuz?");
    EXPECT_EQ(o.ekran->durum()->adim(), Adim::hesapSec);
    EXPECT_EQ(o.duyurular.metinler.last(), soru);
    EXPECT_EQ(o.gorunenMesaj(), kKodGitti);  // hesap seçimi yalnız duyurulur
    auto* acme = o.bul<EtiketliDugme>(QStringLiteral("sakin-hesap-acme"));
    auto* gul = o.bul<EtiketliDugme>(QStringLiteral("sakin-hesap-gul"));
    ASSERT_TRUE(acme && gul);
    // The slug in brackets keeps two sites with the same name apart, both on the button and for
    // screen readers.
    EXPECT_EQ(acme->etiket(), "Acme Sitesi (acme)");
    EXPECT_EQ(erisimAdi(gul), "Gül Sitesi (gul)");
    EXPECT_EQ(QApplication::focusWidget(), acme);

    // Vazgeç koda döner; yeniden giriş aynı seçimi getirir.
    tikla(o.dugme("sakin-hesap-vazgec"));
    olaylar();
    EXPECT_EQ(o.ekran->durum()->adim(), Adim::kod);
    // Nothing is typed again: the code field must still hold 654321 after the choice was
    // cancelled.
    tikla(o.dugme("sakin-giris-yap"));
    o.bitince();
    olaylar();
    ASSERT_EQ(o.ekran->durum()->adim(), Adim::hesapSec);
    tikla(o.bul<EtiketliDugme>(QStringLiteral("sakin-hesap-gul")));
    ASSERT_TRUE(o.bekle([&] { return !o.sonuclar.isEmpty(); }));
    // This is the third login request. The Return key and the button sent the first two without a
    // site, so last() is needed to see the chosen slug.
    EXPECT_EQ(o.servis.istekler("/api/v1/sakin/giris").last().json->at("abone"), "gul");
    EXPECT_EQ(o.sonuclar[0].gorunenAd, "Gül Sitesi");
}

// A reply that asks for a choice but offers no accounts must still open the choice step, with
// cancel as the way out.
TEST(SakinGirisEkrani, BosHesapSeciminde) {
    GirisEkraniOrtami o;
    o.kodAdiminaGec(kAyse);
    o.servis.birKez(
        "/api/v1/sakin/giris",
        Yanit::json({{"code", "choose_account"}, {"message", "Seçin."}, {"accounts", {}}}, 409));
    o.kod()->setText(QStringLiteral("123456"));
    tikla(o.dugme("sakin-giris-yap"));
    o.bitince();
    olaylar();
    EXPECT_EQ(o.ekran->durum()->adim(), Adim::hesapSec);
    // The cancel button shares the name prefix of the account buttons, so it has to be left out of
    // the count.
    int hesapDugmesi = 0;
    for (auto* d : o.gorunenler<QPushButton>())
        hesapDugmesi +=
            d->objectName().startsWith("sakin-hesap-") && d->objectName() != "sakin-hesap-vazgec";
    EXPECT_EQ(hesapDugmesi, 0);
    EXPECT_NE(o.dugme("sakin-hesap-vazgec"), nullptr);
}

TEST(SakinGirisEkrani, MesgulkenDugmelerGeriVeEnterCalismaz) {
    GirisEkraniOrtami o(true);
    auto* geri = o.bul<QToolButton>(QStringLiteral("sakin-giris-geri"));
    ASSERT_NE(geri, nullptr);
    EXPECT_EQ(geri->toolTip(), "Giriş seçimine dön");
    // Başlıksız üst çubuk ekran okuyucuya boş bir başlık göstermez.
    auto* baslik = o.gezgin->findChild<QLabel*>(QStringLiteral("sakin-ust-baslik"));
    ASSERT_NE(baslik, nullptr);
    // isVisibleTo asks whether the label would show if gezgin were shown, so the result reflects
    // hiding below gezgin and not the state of the window.
    EXPECT_FALSE(baslik->isVisibleTo(o.gezgin.get()));

    // The reply is held until serbestBirak, which keeps the screen busy for as long as the checks
    // need.
    o.servis.birKez("/api/v1/sakin/giris/kod", Yanit::json({{"ok", true}}).bekletilsin());
    o.eposta()->setText(kAyse);
    tikla(o.dugme("sakin-kod-gonder"));
    ASSERT_TRUE(o.bekle([&] { return o.istekSayisi("/giris/kod") == 1; }));
    olaylar();
    EXPECT_TRUE(o.ekran->durum()->mesgul());
    EXPECT_TRUE(o.gezgin->findChild<IlerlemeCemberi*>()->isVisible());
    EXPECT_EQ(erisimAdi(o.gezgin->findChild<IlerlemeCemberi*>()), "Yükleniyor");
    EXPECT_FALSE(o.dugme("sakin-kod-gonder")->isEnabled());
    EXPECT_FALSE(geri->isEnabled());
    // Return in the field does not pass through the disabled button, so it needs its own guard.
    // The request count after the release shows that neither route sent a second request.
    tus(o.eposta(), Qt::Key_Return);
    tikla(o.dugme("sakin-kod-gonder"));
    tikla(geri);
    olaylar();
    EXPECT_EQ(o.geriSayisi, 0);

    o.servis.serbestBirak();
    o.bitince();
    olaylar();
    EXPECT_EQ(o.istekSayisi("/giris/kod"), 1);
    EXPECT_EQ(o.ekran->durum()->adim(), Adim::kod);
    EXPECT_FALSE(o.gezgin->findChild<IlerlemeCemberi*>()->isVisible());
    // The same button pointer is used again, so the back button has to survive the step change and
    // become enabled once the reply is in.
    tikla(geri);
    EXPECT_EQ(o.geriSayisi, 1);
}

TEST(SakinGirisEkrani, EkranGidinceYanitDuser) {
    GirisEkraniOrtami o;
    o.kodAdiminaGec(kAyse);
    o.servis.birKez("/api/v1/sakin/giris", Yanit::hata(422, "invalid_code", "x").bekletilsin());
    o.kod()->setText(QStringLiteral("123456"));
    tikla(o.dugme("sakin-giris-yap"));
    ASSERT_TRUE(o.bekle([&] { return o.istekSayisi("/giris") == 1; }));
    // Taken before the screen goes, because reaching the code step has already made an
    // announcement.
    const auto duyuruSayisi = o.duyurular.metinler.size();
    auto* durum = o.ekran->durum();
    // QPointer turns null when the state object is destroyed, which gives the test something to
    // wait for without touching the object.
    QPointer<SakinGirisEkraniDurumu> izci(durum);
    // From here o.ekran must not be read, so bitince cannot do the waiting and izci takes its
    // place.
    kaldirVeSil(o.ekran);
    // The held reply is an error, which a living screen would announce. An unchanged announcement
    // count therefore shows that it was dropped.
    o.servis.serbestBirak();
    olaylar();
    o.bekle([&] { return !izci; });
    olaylar();
    EXPECT_EQ(o.duyurular.metinler.size(), duyuruSayisi);
    EXPECT_TRUE(o.sonuclar.isEmpty());
}
