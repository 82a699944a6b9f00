// Kurulum kapsamının gerçek kurulum köküyle işleri: web panelini açmak ve kaydet düğmelerinin
// yazma engeli (kabukta ve kabuğun dışına itilen sayfada). Sahte hizmete gerçek HTTP üzerinden.

#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

#include "../../kurulum/kurulum_destegi.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "kurulum/web_paneli.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Runs the scope against a real installation root, with a service that records the requests it
// gets. The first two tests follow the opening of the web panel: it either obtains a login address
// from the service or falls back to the plain panel address, then hands the URL to an opener that
// only records it. The result, the recorded URLs and the request count together tell which way was
// taken. The last test watches two save buttons, one under the shell's scope and one under a scope
// moved from it, while the user leaves and enters.
const QString kKabukPini = QStringLiteral("135790");
const QString kKabukWebGirisi = QStringLiteral("/api/v1/web-giris");

struct KaydedenAcici {
    QList<QUrl> acilanlar;
    UrlAcici islev() {
        // The returned function points back to this object, so the object must outlive the scope
        // that holds the function. It reports success each time, so an acilamadi result in these
        // tests comes from before the opener is called.
        return [this](QUrl u) -> QCoro::Task<bool> {
            acilanlar << u;
            co_return true;
        };
    }
};

// Kabuk gibi kapsamı taşıyan bir widget ve içinde bir kaydet düğmesi.
struct KapsamliDugme {
    QWidget kap;
    KaydetDugmesi* dugme;
    explicit KapsamliDugme(std::function<void(QWidget*)> kapsamla) {
        // The scope is placed before the button is built, so the button can already find it above
        // itself. ic stands between the two, so the lookup has to climb more than one level.
        kapsamla(&kap);
        auto* ic = new QWidget(&kap);
        auto* l = new QVBoxLayout(ic);
        dugme = new KaydetDugmesi({QStringLiteral("Kaydet"), [] {}}, ic);
        l->addWidget(dugme);
        kap.show();
    }
};

// Waits until the button's own value, the label text and the enabled state all agree: with a block
// the text is shown and the button is disabled, without one the text is empty and the button
// enabled. They are read in one condition, so a half-finished update does not pass.
bool engelGosterir(const KaydetDugmesi& d, const std::optional<QString>& engel) {
    return kosulBekle([&] {
        const auto* metin = d.findChild<QLabel*>(QStringLiteral("yazma-engeli"));
        return d.engel() == engel && metin && metin->text() == engel.value_or(QString()) &&
               d.dugme()->isEnabled() == !engel.has_value();
    });
}

}  // namespace

TEST(KurulumdanWebAc, HizmetsizVeFirmasizKokGirissizAcar) {
    KurulumOrtami o;
    o.ac();
    // Without this service the root counts as offline, which the second half of the test depends
    // on.
    ASSERT_FALSE(o.kurulum->kesintiServisi());
    KaydedenAcici a;
    // Abone adresi yok: hiçbir şey açılmaz.
    EXPECT_EQ(bekle(kurulumdanWebAc(o.kurulum, a.islev(), QStringLiteral("kayitlar"))),
              WebAcmaSonucu::acilamadi);
    EXPECT_TRUE(a.acilanlar.isEmpty());
    // Adres var ama yazma hizmeti ve şirket listesi yok: çevrimdışı sayılır, kısa ad da yok.
    o.kurulum->firmaVeritabani()->metaYaz(QStringLiteral("abone_adresi"), o.servis.adres());
    EXPECT_EQ(bekle(kurulumdanWebAc(o.kurulum, a.islev(), QStringLiteral("kayitlar"))),
              WebAcmaSonucu::girisGerekebilir);
    // The path ends at /app because no short name is known, and the requested kayitlar page is
    // left out with it.
    EXPECT_EQ(a.acilanlar, QList<QUrl>{QUrl(o.servis.adres() + QStringLiteral("/app"))});
    EXPECT_EQ(o.servis.istekSayisi(kKabukWebGirisi), 0);
    // A null root is accepted and gives the same result as a missing address.
    EXPECT_EQ(bekle(kurulumdanWebAc(nullptr, a.islev(), std::nullopt)), WebAcmaSonucu::acilamadi);
}

TEST(KurulumdanWebAc, KapsamTekKullanimlikGirisleAcarPaylasimlidaGirissiz) {
    KurulumOrtami o;
    o.eslenmisKayit({1, 2}, 1);
    o.ac();
    KaydedenAcici a;
    QWidget kabuk;
    auto* k = KurulumKapsami::koy(&kabuk, {o.kurulum, a.islev(), nullptr, nullptr});
    EXPECT_EQ(bekle(k->webAc(QStringLiteral("kayitlar"))), WebAcmaSonucu::girisli);
    ASSERT_EQ(a.acilanlar.size(), 1);
    // Only the start of the path is compared, as the rest comes from the service's answer.
    EXPECT_TRUE(a.acilanlar[0].path().startsWith(QStringLiteral("/web-giris/")));
    auto girisler = o.servis.istekler(kKabukWebGirisi);
    ASSERT_EQ(girisler.size(), 1);
    // The page is sent without a leading slash, while the plain address opened further down has
    // one.
    EXPECT_EQ(*girisler[0].json,
              (SiraliJson{{"company_id", 1}, {"path", "app/sirket-1/kayitlar"}}));

    // Paylaşımlı cihazda sistemin tarayıcısına giriş verilmez: düz panel adresi.
    o.kullanicilar.setHesapKullanicisi(
        {5, QStringLiteral("Ayşe"), QStringLiteral("yonetici"), {{1, QStringLiteral("ab")}}});
    bekle(o.kurulum->oturumYoneticisi()->paylasimliYap(kKabukPini));
    ASSERT_TRUE(o.kurulum->paylasimli());
    a.acilanlar.clear();
    EXPECT_EQ(bekle(k->webAc(QStringLiteral("kayitlar"))), WebAcmaSonucu::girisGerekebilir);
    EXPECT_EQ(a.acilanlar,
              QList<QUrl>{QUrl(o.servis.adres() + QStringLiteral("/app/sirket-1/kayitlar"))});
    // Still the single request from before: on the shared device no login was asked for at all.
    EXPECT_EQ(o.servis.istekSayisi(kKabukWebGirisi), 1);

    // Masaüstü web kabuğunun kendi görünümünde açan açıcısı: girişli açılır.
    auto d = k->degerler();
    // Only this flag changes; the root, the opener and the shared state stay as they were. So the
    // girisli result and the second request below are due to the flag alone.
    d.gomuluAcici = true;
    k->setDegerler(d);
    a.acilanlar.clear();
    EXPECT_EQ(bekle(k->webAc(QStringLiteral("kayitlar"))), WebAcmaSonucu::girisli);
    EXPECT_EQ(o.servis.istekSayisi(kKabukWebGirisi), 2);
}

TEST(KurulumKapsami, KaydetDugmeleriPaylasimliCihazinEngeliniGosterir) {
    KurulumOrtami o;
    o.eslenmisKayit({1}, 1);
    o.ac();
    o.kullanicilar.setHesapKullanicisi(
        {5, QStringLiteral("Ayşe"), QStringLiteral("yonetici"), {{1, QStringLiteral("ab")}}});
    const auto oturum = o.kurulum->oturumYoneticisi();
    bekle(oturum->paylasimliYap(kKabukPini));

    KurulumKapsami* kabukKapsami = nullptr;
    // The lambda also hands out the scope pointer, which the end of the test needs to swap the
    // root.
    KapsamliDugme kabuk([&](QWidget* w) {
        kabukKapsami = KurulumKapsami::koy(w, {o.kurulum, gercekUrlAc, nullptr, nullptr});
    });
    // Kabuğun dışına itilen sayfa kapsamı kabuktan taşır.
    KapsamliDugme sayfa([&](QWidget* w) { kurulumKapsaminiTasi(w, &kabuk.kap); });
    // Sharing the device does not block saving by itself; the block appears once cik has ended the
    // session.
    ASSERT_TRUE(engelGosterir(*kabuk.dugme, std::nullopt));
    ASSERT_TRUE(engelGosterir(*sayfa.dugme, std::nullopt));

    const std::optional<QString> girisGerekli =
        QStringLiteral("Kayıt için kullanıcı girişi gerekli.");
    bekle(oturum->cik());
    EXPECT_TRUE(engelGosterir(*kabuk.dugme, girisGerekli));
    EXPECT_TRUE(engelGosterir(*sayfa.dugme, girisGerekli));

    // User 5 is the account user set above, and the PIN is the one given to paylasimliYap.
    ASSERT_TRUE(bekle(oturum->gir(5, kKabukPini)).kasa);
    EXPECT_TRUE(engelGosterir(*kabuk.dugme, std::nullopt));
    EXPECT_TRUE(engelGosterir(*sayfa.dugme, std::nullopt));

    // Kapsamın kökü değişince yanındaki engel de yeni köke geçer (kök yok: engel yok).
    bekle(oturum->cik());
    ASSERT_TRUE(engelGosterir(*kabuk.dugme, girisGerekli));
    kabukKapsami->setDegerler({nullptr, gercekUrlAc, nullptr, nullptr});
    EXPECT_TRUE(engelGosterir(*kabuk.dugme, std::nullopt));
    // The page has a scope of its own, moved earlier, which keeps the old root. Changing the
    // shell's scope afterwards does not reach it.
    EXPECT_TRUE(engelGosterir(*sayfa.dugme, girisGerekli));
    kabukKapsami->setDegerler({o.kurulum, gercekUrlAc, nullptr, nullptr});
    // Nobody has logged in meanwhile, so giving the root back brings the block back too.
    EXPECT_TRUE(engelGosterir(*kabuk.dugme, girisGerekli));
}
