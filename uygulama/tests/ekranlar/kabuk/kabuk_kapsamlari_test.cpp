// Kabuğun kapsamları (kurulum, gezinme), gezinme isteği ve kök gezginin rota gözlemcisi.

#include <gtest/gtest.h>

#include "arayuz/gezgin.h"
#include "ekranlar/kabuk/acik_rotalar.h"
#include "ekranlar/kabuk/biyometri_dogrulayici.h"
#include "ekranlar/kabuk/kabuk_gezinmesi.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "hatalar.h"
#include "kullanicilar/pin_deposu.h"
#include "sahte_guvenli_depo.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Tests the objects around the shell without building the shell: two scopes found from a widget
// below them, a navigation request that is taken once, and an observer that mirrors the route
// stack of a real Gezgin. Both scopes are checked alike: a counter on degisti is cleared,
// setDegerler is called, and the count shows whether the new values were seen as different. The
// route tests open, replace and remove pages and compare route names in order, so the order of the
// observer's list is part of the check.
QCoro::Task<bool> baskaAcici(QUrl) {
    co_return true;
}

// Each call makes a new store over a new SahteGuvenliDepo, so two results are never the same
// object. A test that needs an unchanged value has to keep one pointer, as pin is kept below.
std::shared_ptr<PinDeposu> yeniPinDeposu() {
    return std::make_shared<PinDeposu>(AnahtarDeposu(std::make_shared<SahteGuvenliDepo>()));
}

// Rota kaldırılışlarını sırasıyla yazar.
struct KaldirmaSirasi : RotaGozlemcisi {
    QStringList adlar;
    void kaldirildi(Rota* r, Rota*) override { adlar << r->ad(); }
};

QStringList rotaAdlari(const AcikRotalar& a) {
    QStringList l;
    for (Rota* r : a.rotalar()) l << r->ad();
    return l;
}

// Opens a route on an empty page. The name is what the tests compare, and the returned pointer
// lets them replace that very route later.
Rota* rotaAc(Gezgin& g, RotaTuru tur, const char* ad) {
    KatmanAyari a;
    a.ad = QString::fromUtf8(ad);
    return g.ac(tur, new QWidget, a);
}

}  // namespace

TEST(KurulumKapsami, AyniNesnelerleYenidenKurulunca_Bildirmez) {
    const auto pin = yeniPinDeposu();
    const auto biyo = std::make_shared<PlatformBiyometri>();
    QWidget ata;
    auto* k = KurulumKapsami::koy(&ata, {nullptr, gercekUrlAc, pin, biyo});
    int bildirim = 0;
    // Connected after koy, so the first set of values is not counted.
    QObject::connect(k, &KurulumKapsami::degisti, [&] { ++bildirim; });

    struct Durum {
        const char* ad;
        // Rows that leave out the fifth value get its default, which differs from true. That is
        // why both switching to the built-in opener and going back notify.
        KurulumKapsami::Degerler d;
        bool bildirir;
    };
    // The rows run on one scope, and each is compared with the values the row before it left:
    // baskaAcici is a change in the second row and none in the third. Moving or removing a row can
    // therefore alter what the next one should expect.
    const Durum durumlar[] = {
        {"aynı nesneler, aynı işlev", {nullptr, gercekUrlAc, pin, biyo}, false},
        {"başka işlev", {nullptr, baskaAcici, pin, biyo}, true},
        {"yeniden aynı işlev", {nullptr, baskaAcici, pin, biyo}, false},
        {"lambda hep başka",
         {nullptr, [](QUrl) -> QCoro::Task<bool> { co_return true; }, pin, biyo},
         true},
        {"PIN deposu yok", {nullptr, baskaAcici, nullptr, biyo}, true},
        {"başka doğrulayıcı", {nullptr, baskaAcici, nullptr, BiyometriYok::ortak()}, true},
        {"gömülü açıcı", {nullptr, baskaAcici, nullptr, BiyometriYok::ortak(), true}, true},
        {"yine sistem açıcısı", {nullptr, baskaAcici, nullptr, BiyometriYok::ortak()}, true},
        // Boş doğrulayıcı BiyometriYok sayılır.
        {"boş doğrulayıcı", {nullptr, baskaAcici, nullptr, nullptr}, false},
    };
    for (const Durum& d : durumlar) {
        bildirim = 0;
        k->setDegerler(d.d);
        // The exact count is compared, so notifying twice for one change would fail as well.
        EXPECT_EQ(bildirim, d.bildirir ? 1 : 0) << d.ad;
    }
    // The last row passed a null verifier, and reading it back gives the shared BiyometriYok
    // object instead of null.
    EXPECT_EQ(k->biyometri(), BiyometriYok::ortak());
    EXPECT_FALSE(k->pinDeposu());
    // The test never creates this object itself: it comes with the scope and hangs on the same
    // widget, ata. With no installation root it reports no block.
    ASSERT_TRUE(k->yazmaEngeli());
    EXPECT_EQ(k->yazmaEngeli()->parent(), &ata);
    EXPECT_EQ(k->yazmaEngeli()->yazmaEngeli(), std::nullopt);
}

TEST(KurulumKapsami, EnYakiniBulunurYoksaDurumHatasi) {
    QWidget ata;
    auto* ara = new QWidget(&ata);
    auto* yaprak = new QWidget(ara);
    // No scope exists yet, so both lookups fail in their own way: maybeOf returns null and of
    // throws.
    EXPECT_EQ(KurulumKapsami::maybeOf(yaprak), nullptr);
    EXPECT_THROW(KurulumKapsami::of(yaprak), DurumHatasi);
    auto* dis = KurulumKapsami::koy(&ata, {});
    auto* ic = KurulumKapsami::koy(ara, {});
    EXPECT_EQ(&KurulumKapsami::of(yaprak), ic);
    // The search starts at the widget itself: ara finds the scope placed on it, not the one on its
    // parent.
    EXPECT_EQ(&KurulumKapsami::of(ara), ic);
    EXPECT_EQ(&KurulumKapsami::of(&ata), dis);

    // İtilen sayfa kaynağın kökünü, sistem açıcısını, PIN'siz ve doğrulamasız kapsamı taşır.
    dis->setDegerler({nullptr, baskaAcici, yeniPinDeposu(), std::make_shared<PlatformBiyometri>()});
    QWidget sayfa;
    // The source has just been given another opener, a PIN store and a platform verifier, so the
    // plain values read below cannot have been copied from it.
    auto* tasinan = kurulumKapsaminiTasi(&sayfa, &ata);
    EXPECT_EQ(&KurulumKapsami::of(&sayfa), tasinan);
    EXPECT_EQ(tasinan->kurulum(), dis->kurulum());
    EXPECT_TRUE(KurulumKapsami::aciciAyni(tasinan->urlAc(), gercekUrlAc));
    EXPECT_FALSE(tasinan->pinDeposu());
    EXPECT_EQ(tasinan->biyometri(), BiyometriYok::ortak());
    EXPECT_TRUE(tasinan->yazmaEngeli());
    QWidget kapsamsiz;
    // With no scope to be found from the source, the move throws and does not make an empty scope.
    EXPECT_THROW(kurulumKapsaminiTasi(&kapsamsiz, &kapsamsiz), DurumHatasi);
}

TEST(GezinmeIstegi, YalnizKayitlarIstegiBirKezAlinir) {
    GezinmeIstegi istek;
    int bildirim = 0;
    QObject::connect(&istek, &GezinmeIstegi::degisti, [&] { ++bildirim; });
    EXPECT_EQ(istek.al(), std::nullopt);

    // A request for a target other than kayitlar is not handed out by al and is not cleared
    // either: hedef and alt can still be read afterwards.
    istek.koy(QStringLiteral("satis"), QStringLiteral("ret"));
    EXPECT_EQ(bildirim, 1);
    EXPECT_EQ(istek.al(), std::nullopt);
    EXPECT_EQ(istek.hedef(), QStringLiteral("satis"));
    EXPECT_EQ(istek.alt(), QStringLiteral("ret"));

    istek.koy(QStringLiteral("kayitlar"), QStringLiteral("bekliyor"));
    // Taking the request returns its sub-part and clears both fields, so the next al finds
    // nothing.
    EXPECT_EQ(istek.al(), QStringLiteral("bekliyor"));
    EXPECT_EQ(istek.hedef(), std::nullopt);
    EXPECT_EQ(istek.alt(), std::nullopt);
    EXPECT_EQ(istek.al(), std::nullopt);
    // One notification for each koy. Taking the request adds none.
    EXPECT_EQ(bildirim, 2);
}

TEST(KabukGezinmesi, YalnizGorunenDegisiklikBildirir) {
    GezinmeIstegi istek, baskaIstek;
    // Builds a fresh but equal set of values on each call, with new target objects, so the first
    // row below shows that equality goes by content and not by object.
    auto degerler = [&] {
        KabukGezinmesi::Degerler d;
        d.hedefler = varsayilanHedefler();
        const QStringList idler = hedefKimlikleri(d.hedefler);
        // The id set is held beside the target list, so a row can change one and leave the other
        // as it was.
        d.hedefKimlikleri = QSet<QString>(idler.begin(), idler.end());
        d.istek = &istek;
        d.baglantilar = webBaglantilari(QStringLiteral("ticari"), std::nullopt, std::nullopt);
        d.cubuktakiSayi = 4;
        return d;
    };
    QWidget ata;
    auto* g = new KabukGezinmesi(degerler(), &ata);
    int bildirim = 0;
    QObject::connect(g, &KabukGezinmesi::degisti, [&] { ++bildirim; });

    struct Durum {
        const char* ad;
        std::function<void(KabukGezinmesi::Degerler&)> degistir;
        bool bildirir;
    };
    // Replacing git and baglantiAc alone does not notify; a listener should call them through the
    // scope and not keep copies. Each of the other rows changes a single value that must notify.
    const Durum durumlar[] = {
        {"aynısı, yeni hedef nesneleri ve işlevler",
         [](KabukGezinmesi::Degerler& d) {
             d.git = [](const QString&, std::optional<QString>) {};
             d.baglantiAc = [](const WebBaglantisi&) {};
         },
         false},
        {"başka istek", [&](KabukGezinmesi::Degerler& d) { d.istek = &baskaIstek; }, true},
        {"çubuktaki sayı", [](KabukGezinmesi::Degerler& d) { d.cubuktakiSayi = 8; }, true},
        {"hedef sırası", [](KabukGezinmesi::Degerler& d) { d.hedefler.swapItemsAt(1, 2); }, true},
        {"kimlik kümesi", [](KabukGezinmesi::Degerler& d) { d.hedefKimlikleri.remove("satis"); },
         true},
        {"bağlantı", [](KabukGezinmesi::Degerler& d) { d.baglantilar[0].yol = "x"; }, true},
    };
    for (const Durum& d : durumlar) {
        // Goes back to the base values before the counter is cleared, so each row is measured
        // alone and, unlike in the KurulumKapsami table, the order of rows does not matter.
        g->setDegerler(degerler());
        bildirim = 0;
        auto yeni = degerler();
        d.degistir(yeni);
        g->setDegerler(yeni);
        EXPECT_EQ(bildirim, d.bildirir ? 1 : 0) << d.ad;
    }

    // git ve baglantiAc kabuğun işlevlerine gider; en yakın kapsam bulunur.
    QStringList cagrilar;
    auto d = degerler();
    d.git = [&](const QString& h, std::optional<QString> alt) {
        // "-" stands for a missing sub-part, so "satis/-" below shows that git with one argument
        // passes std::nullopt.
        cagrilar << h + u'/' + alt.value_or(QStringLiteral("-"));
    };
    d.baglantiAc = [&](const WebBaglantisi& b) { cagrilar << QStringLiteral("web:") + b.id; };
    g->setDegerler(d);
    auto* yaprak = new QWidget(&ata);
    ASSERT_EQ(KabukGezinmesi::maybeOf(yaprak), g);
    KabukGezinmesi::maybeOf(yaprak)->git(QStringLiteral("kayitlar"), QStringLiteral("ret"));
    KabukGezinmesi::maybeOf(yaprak)->git(QStringLiteral("satis"));
    KabukGezinmesi::maybeOf(yaprak)->baglantiAc(g->baglantilar().value(0));
    EXPECT_EQ(cagrilar, (QStringList{"kayitlar/ret", "satis/-", "web:raporlar"}));
    QWidget yalniz;
    EXPECT_EQ(KabukGezinmesi::maybeOf(&yalniz), nullptr);
}

TEST(AcikRotalar, ItilenKapananVeDegisenRotalariIzler) {
    Gezgin gezgin;
    gezgin.resize(400, 300);
    // Opened before baglan, so the observer has to take over routes that are already there as well
    // as follow new ones.
    rotaAc(gezgin, RotaTuru::sayfa, "ev");
    AcikRotalar rotalar;
    rotalar.baglan(&gezgin);
    EXPECT_EQ(rotaAdlari(rotalar), QStringList{"ev"});

    Rota* a = rotaAc(gezgin, RotaTuru::sayfa, "a");
    rotaAc(gezgin, RotaTuru::sayfa, "b");
    EXPECT_EQ(rotaAdlari(rotalar), (QStringList{"ev", "a", "b"}));
    gezgin.cik();
    EXPECT_EQ(rotaAdlari(rotalar), (QStringList{"ev", "a"}));
    // Değiştirilen rota yerinde; izlenmeyen eskinin yerine gelen sona eklenir.
    gezgin.degistir(a, new QWidget, QStringLiteral("a2"));
    EXPECT_EQ(rotaAdlari(rotalar), (QStringList{"ev", "a2"}));
    // Calls the observer by hand with no old route to replace. The top route a2 is listed already
    // and still gets added at the end, which gives the double entry.
    rotalar.degistirildi(gezgin.ust(), nullptr);
    EXPECT_EQ(rotaAdlari(rotalar), (QStringList{"ev", "a2", "a2"}));
    rotalar.kaldirildi(gezgin.ust(), nullptr);
    rotaAc(gezgin, RotaTuru::diyalog, "d");
    // Position 1 is a2, which lies under the dialog d, so this covers removing a route that is not
    // on top.
    gezgin.kaldir(gezgin.rotalar().value(1));
    EXPECT_EQ(rotaAdlari(rotalar), (QStringList{"ev", "d"}));

    // Detaching both empties the list and stops the tracking: the page opened next does not appear
    // in it.
    rotalar.ayril();
    EXPECT_TRUE(rotalar.rotalar().isEmpty());
    rotaAc(gezgin, RotaTuru::sayfa, "c");
    EXPECT_TRUE(rotalar.rotalar().isEmpty());
}

TEST(AcikRotalar, UstekileriKaldirEvSayfasiniBirakir) {
    Gezgin gezgin;
    gezgin.resize(400, 300);
    AcikRotalar rotalar;
    // Bağlı değilken hiçbir şey yapmaz.
    rotalar.ustekileriKaldir();
    // Connected while the Gezgin has no routes, so here ev is known only through the observer
    // call.
    rotalar.baglan(&gezgin);
    rotaAc(gezgin, RotaTuru::sayfa, "ev");
    KaldirmaSirasi sira;
    gezgin.gozlemciEkle(&sira);

    // ev is the only route, so nothing may be removed.
    rotalar.ustekileriKaldir();
    EXPECT_EQ(rotaAdlari(rotalar), QStringList{"ev"});
    EXPECT_TRUE(sira.adlar.isEmpty());

    rotaAc(gezgin, RotaTuru::sayfa, "bir");
    rotaAc(gezgin, RotaTuru::sayfa, "iki");
    rotaAc(gezgin, RotaTuru::diyalog, "diyalog");
    rotalar.ustekileriKaldir();
    // Routes go from the top down, dialogs and pages alike, and the lowest one stays: the reverse
    // of the order in which they were opened.
    EXPECT_EQ(sira.adlar, (QStringList{"diyalog", "iki", "bir"}));
    EXPECT_EQ(rotaAdlari(rotalar), QStringList{"ev"});
    ASSERT_EQ(gezgin.rotalar().size(), 1);
    EXPECT_EQ(gezgin.ust()->ad(), QStringLiteral("ev"));
    // sira is destroyed before gezgin at the end of the test, so it has to be taken out first or
    // gezgin would keep a pointer to a dead observer.
    gezgin.gozlemciCikar(&sira);

    // Gezgin önce giderse gözlemci bağsız kalır.
    auto* gecici = new Gezgin;
    AcikRotalar ikinci;
    ikinci.baglan(gecici);
    delete gecici;
    ikinci.ustekileriKaldir();
    EXPECT_EQ(ikinci.gezgin(), nullptr);
}

TEST(KabukGezinmesi, HedefGrubununMetinleri) {
    QStringList etiketler, metinler;
    // Both lists are built by walking kHedefGruplari, so the order of that array is checked along
    // with the texts.
    for (HedefGrubu g : kHedefGruplari) {
        etiketler << hedefGrubuEtiketi(g);
        metinler << hedefGrubuMetni(g);
    }
    EXPECT_EQ(etiketler, (QStringList{"Özet", "İşlemler", "Listeler", "Kayıtlar", "Ayarlar"}));
    EXPECT_EQ(metinler,
              (QStringList{"HedefGrubu.ozet", "HedefGrubu.islemler", "HedefGrubu.listeler",
                           "HedefGrubu.kayitlar", "HedefGrubu.ayarlar"}));
}
