// Kabuğun gezinme denetimleri: yan menü, alt çubuk, "Daha çok" sayfası ve web bölümü; anahtarlar
// ve tıklamalarla.

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QScrollArea>

#include "../../arayuz/girdi.h"
#include "../../ses/duyuru_kaydi.h"
#include "arayuz/bildirim_cubugu.h"
#include "arayuz/gezgin.h"
#include "arayuz/tema.h"
#include "ekranlar/kabuk/alt_cubuk.h"
#include "ekranlar/kabuk/kabuk_baglantilari.h"
#include "ekranlar/kabuk/kabuk_satiri.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/kabuk/web_bolumu.h"
#include "ekranlar/kabuk/yan_menu.h"
#include "ekranlar/metinler.h"
#include "ekranlar/tercihler.h"
#include "gorev_bekle.h"
#include "hatalar.h"
#include "kosul_bekle.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Paketin hedefleri, kısayolları ve kalan bağlantıları (kabuğun yaptığı gibi).
struct KabukVerisi {
    // Positions in this list serve as the selection currency: secili, the sec callback and the
    // numbers expected in secilen are all indexes into hedefler, not positions on the bar or
    // sheet.
    QList<KabukHedefi> hedefler;
    // Holds ids of web links and of targets alike: kalanBaglantilar filters links with it, and the
    // bar uses it to keep a target such as Listeler off the sheet.
    QSet<QString> kisayollar;
    QList<WebBaglantisi> kalan;

    // The three steps build on each other: the shortcuts are worked out from the targets, and the
    // remaining links from the shortcuts, so the order must stay. An absent permission set and an
    // empty one differ: for the apartman package, nullopt in aidat gives seven targets, while an
    // empty set gives four.
    KabukVerisi(const std::optional<QString>& paket, const Izinler& aidat, bool genis,
                const Izinler& web = std::nullopt) {
        hedefler = paketHedefleri(paket, aidat);
        kisayollar = kisayolKodlari(paket, aidat, web, hedefler, genis);
        kalan = kalanBaglantilar(webBaglantilari(paket, aidat, web), kisayollar);
    }
};

// Searches the whole subtree, but only for widgets of type T, so a label sharing the prefix is not
// mixed in with the rows. The names come back in child order, and the tests compare whole lists,
// so they pin the order of rows as well as their presence.
template <class T>
QStringList altAnahtarlar(QWidget* kok, const QString& onEk) {
    QStringList s;
    for (T* w : kok->findChildren<T*>()) {
        if (w->objectName().startsWith(onEk)) s << w->objectName();
    }
    return s;
}

}  // namespace

TEST(GezinmeDenetimleri, TicariDarCubukVeDahaCokSayfasi) {
    KabukVerisi v(QStringLiteral("ticari"), std::nullopt, false);
    EXPECT_EQ(v.kalan, QList<WebBaglantisi>{});  // beş bağlantı da özet kısayolu
    Gezgin gezgin;
    gezgin.resize(600, 700);
    auto* sayfa = new QWidget;
    QList<int> secilen;
    AltCubuk::Ayar a;
    a.hedefler = v.hedefler;
    a.secili = 0;
    // Appending instead of overwriting makes a repeated or unwanted call visible as an extra
    // element.
    a.sec = [&](int i) { secilen << i; };
    a.baglantilar = v.kalan;
    a.kisayolKimlikleri = v.kisayollar;
    a.cevrimici = [] { return true; };
    auto* cubuk = new AltCubuk(a, sayfa);
    gezgin.ac(RotaTuru::sayfa, sayfa);
    gezgin.show();
    olaylar();

    QStringList etiketler;
    for (auto* d : cubuk->dugmeler()) etiketler << d->text();
    // Eight targets do not fit the bar, so the first four keep their order and the fifth place
    // goes to the button that opens the sheet.
    EXPECT_EQ(etiketler, (QStringList{"Özet", "Satış", "Tahsilat", "Gider", "Daha çok"}));
    EXPECT_TRUE(cubuk->dugmeler()[0]->isChecked());
    EXPECT_FALSE(cubuk->dugmeler()[4]->isChecked());

    tikla(cubuk->findChild<QWidget*>(QStringLiteral("cubuk-tahsilat")));
    // The value 2 is Tahsilat's index in hedefler, counted from Özet at 0.
    EXPECT_EQ(secilen, QList<int>{2});

    // "Daha çok": Listeler özet kısayolu olduğundan yok; bağlantı da yok.
    tikla(cubuk->findChild<QWidget*>(QStringLiteral("cubuk-daha-cok")));
    olaylar();
    auto* dahaCok = gezgin.findChild<QWidget*>(QStringLiteral("daha-cok"));
    ASSERT_TRUE(dahaCok);
    // Indexes 4 to 7 are left over from the bar. Dropping the shortcut at 4 leaves 5, 6 and 7, in
    // this order.
    EXPECT_EQ(altAnahtarlar<KabukSatiri>(dahaCok, QStringLiteral("daha-cok-")),
              (QStringList{"daha-cok-kasa", "daha-cok-kayitlar", "daha-cok-ayarlar"}));
    EXPECT_TRUE(altAnahtarlar<KabukSatiri>(dahaCok, QStringLiteral("web-")).isEmpty());
    tikla(dahaCok->findChild<QWidget*>(QStringLiteral("daha-cok-kayitlar")));
    olaylar();
    // Kayıtlar is the second row of the sheet but reports 6, its index in hedefler. The sheet must
    // translate the row back to the full list.
    EXPECT_EQ(secilen, (QList<int>{2, 6}));
    // Choosing a row also closes the sheet, so just the base page remains on the navigator.
    EXPECT_EQ(gezgin.rotalar().size(), 1);

    // Kapatmak bir şey seçmez.
    tikla(cubuk->findChild<QWidget*>(QStringLiteral("cubuk-daha-cok")));
    olaylar();
    // Fatal on purpose: if the sheet had not opened, ust() would be the base page and the next
    // call would close that instead.
    ASSERT_EQ(gezgin.rotalar().size(), 2);
    gezgin.ust()->kapat();
    olaylar();
    EXPECT_EQ(gezgin.rotalar().size(), 1);
    EXPECT_EQ(secilen, (QList<int>{2, 6}));
}

TEST(GezinmeDenetimleri, DahaCokVurgusuVeBaglantiSayfaKapanincaAcilir) {
    // Altı bağlantının ilk beşi özet kısayolu olur; personel menüde kalır.
    KabukVerisi v(
        QStringLiteral("ticari"), std::nullopt, false,
        QSet<QString>{"borclandirma", "raporlar", "ebelge", "stok", "uretim", "personel"});
    // Stops here on a wrong count, because the next check reads element 0.
    ASSERT_EQ(v.kalan.size(), 1);
    EXPECT_EQ(v.kalan[0].id, QStringLiteral("personel"));
    Gezgin gezgin;
    gezgin.resize(600, 700);
    auto* sayfa = new QWidget;
    QStringList acilanlar;
    // Starts at -1, which no route count can equal, so a callback that never ran cannot pass for
    // one that ran at the right time.
    int acikRota = -1;
    AltCubuk::Ayar a;
    a.hedefler = v.hedefler;
    a.secili = 6;  // beşinciden sonrası: "Daha çok" vurgulanır
    a.baglantilar = v.kalan;
    a.kisayolKimlikleri = v.kisayollar;
    a.cevrimici = [] { return true; };
    a.baglantiAc = [&](const WebBaglantisi& b) {
        acilanlar << b.id;
        // Records how many routes are open at the moment of the call. A value of 2 would mean the
        // sheet was still on top when the link was opened; 1 means only the page is left.
        acikRota = int(gezgin.rotalar().size());
    };
    auto* cubuk = new AltCubuk(a, sayfa);
    gezgin.ac(RotaTuru::sayfa, sayfa);
    gezgin.show();
    olaylar();
    // Target 6 has no button of its own on the bar, so the last button carries the highlight on
    // its behalf.
    EXPECT_TRUE(cubuk->dugmeler().last()->isChecked());
    EXPECT_FALSE(cubuk->dugmeler()[0]->isChecked());

    tikla(cubuk->findChild<QWidget*>(QStringLiteral("cubuk-daha-cok")));
    olaylar();
    auto* dahaCok = gezgin.findChild<QWidget*>(QStringLiteral("daha-cok"));
    ASSERT_TRUE(dahaCok);
    EXPECT_EQ(altAnahtarlar<KabukSatiri>(dahaCok, QStringLiteral("daha-cok-")),
              (QStringList{"daha-cok-kasa", "daha-cok-kayitlar", "daha-cok-ayarlar"}));
    // The offline notice is named web-cevrimdisi and shares this prefix. It is kept out of the
    // list because it is not a KabukSatiri.
    const QStringList webSatirlari = altAnahtarlar<KabukSatiri>(dahaCok, QStringLiteral("web-"));
    ASSERT_EQ(webSatirlari, QStringList{"web-personel"});
    // The notice exists even while online and is merely hidden, so the lookup is expected to
    // succeed here.
    EXPECT_FALSE(dahaCok->findChild<QWidget*>(QStringLiteral("web-cevrimdisi"))->isVisible());
    tikla(dahaCok->findChild<QWidget*>(webSatirlari.first()));
    olaylar();
    // mid(4) cuts the four characters of "web-", turning web-personel into personel, the id the
    // callback receives.
    EXPECT_EQ(acilanlar, QStringList{webSatirlari.first().mid(4)});
    EXPECT_EQ(acikRota, 1);  // sayfa kapandıktan sonra açıldı
}

TEST(GezinmeDenetimleri, DortHedefliApartmandaDahaCokYok) {
    KabukVerisi v(QStringLiteral("apartman"), QSet<QString>{}, false);
    // The empty aidat set removes the targets that depend on it. The four that remain fit the bar
    // without a fifth button.
    EXPECT_EQ(hedefKimlikleri(v.hedefler), (QStringList{"ozet", "kasa", "kayitlar", "ayarlar"}));
    EXPECT_TRUE(v.kalan.isEmpty());
    AltCubuk::Ayar a;
    a.hedefler = v.hedefler;
    a.baglantilar = v.kalan;
    a.kisayolKimlikleri = v.kisayollar;
    AltCubuk cubuk(a);
    EXPECT_FALSE(cubuk.dahaCokVar());
    EXPECT_EQ(cubuk.dugmeler().size(), 4);
    // Yalnız büyük yazıda dar çubukta gerekir; o zamana dek gizli.
    auto* dahaCok = cubuk.findChild<QWidget*>(QStringLiteral("cubuk-daha-cok"));
    // The bar is never shown here, so isVisible() would be false for any child and prove nothing.
    // isHidden() is true only if the button itself was hidden; a button that was never created is
    // accepted too.
    EXPECT_TRUE(!dahaCok || dahaCok->isHidden());
}

// Büyük yazıda çubuk etiketi kısaltmaz: sığmayan hedefler "Daha çok" sayfasının başına geçer.
// Gösterilen her sekme tam etiketini taşır, en az 48x48'dir; seçili hedef sayfadaysa "Daha çok"
// vurgulanır, sayfadan seçilen hedef seçilir.
TEST(GezinmeDenetimleri, AltCubukBuyukYazidaEtiketiKisaltmaz) {
    KabukVerisi v(QStringLiteral("apartman"), std::nullopt, false);
    // The loops below read indexes up to 3 and the test selects index 3, so a shorter list has to
    // stop the test.
    ASSERT_EQ(v.hedefler.size(), 7);
    // These targets sit on the sheet at every text size. The first four are the candidates for the
    // bar and move to the sheet only when they do not fit.
    const QList<int> sayfadakiler = dahaCokHedefleri(v.hedefler, v.kisayollar);
    for (const int yuzde : {100, 150, 200}) {
        SCOPED_TRACE(yuzde);
        auto tercih = Tercihler::metin(QStringLiteral(R"({"theme":"light"})"));
        tercih.yaziOlcegi = yuzde;
        Gezgin gezgin;
        temaUygula(&gezgin, lorbekTema(tercih, Parlaklik::acik));
        gezgin.resize(600, 700);
        auto* sayfa = new QWidget;
        QList<int> secilen;
        AltCubuk::Ayar a;
        a.hedefler = v.hedefler;
        // Index 3 is the last candidate for the bar and therefore the first to be pushed out,
        // which makes the highlight change as soon as one target moves.
        a.secili = 3;  // Bölümler
        a.sec = [&](int i) { secilen << i; };
        a.kisayolKimlikleri = v.kisayollar;
        auto* cubuk = new AltCubuk(a, sayfa);
        gezgin.ac(RotaTuru::sayfa, sayfa);
        // The page has no layout, so the bar gets its size by hand. This comes after the theme,
        // since the height hint depends on the text scale.
        cubuk->resize(600, cubuk->sizeHint().height());
        gezgin.show();
        olaylar();

        // n counts the targets on the bar without "Daha çok". At 150 percent no fixed number is
        // expected, as it depends on the font's metrics; the checks below derive their
        // expectations from n instead.
        const int n = cubuk->gosterilen();
        if (yuzde == 100) {
            EXPECT_EQ(n, 4);
        } else if (yuzde == 200) {
            EXPECT_LT(n, 4);  // yüzde 200'de beş sekme 600'e sığmaz
        }
        ASSERT_EQ(cubuk->dugmeler().size(), n + 1);
        QStringList gosterilenler;
        for (GezinmeSekmesi* d : cubuk->dugmeler()) {
            SCOPED_TRACE(d->objectName().toStdString());
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(d->accessibleName(), d->text());
            // A tab at least as wide as its full label has no need to shorten the text.
            EXPECT_GE(d->width(), d->tamEtiketGenisligi());
            EXPECT_GE(d->width(), 48);
            EXPECT_GE(d->height(), 48);
            gosterilenler << d->text();
        }
        QStringList bekleyen;
        for (int i = 0; i < n; ++i) bekleyen << v.hedefler[i].etiket;
        EXPECT_EQ(gosterilenler, bekleyen << QStringLiteral("Daha çok"));
        auto* dahaCok = cubuk->findChild<GezinmeSekmesi*>(QStringLiteral("cubuk-daha-cok"));
        ASSERT_TRUE(dahaCok);
        // The selected index is 3. With n = 4 it has its own tab and this one stays plain; with n
        // = 3 or less it is on the sheet and this one lights up.
        EXPECT_EQ(dahaCok->isChecked(), n <= 3);

        tikla(dahaCok);
        olaylar();
        auto* dahaCokSayfasi = gezgin.findChild<QWidget*>(QStringLiteral("daha-cok"));
        ASSERT_TRUE(dahaCokSayfasi);
        QStringList satirlar;
        // Displaced targets come first, then the ones that live on the sheet anyway. With n = 2
        // the sheet begins with targets 2 and 3; with n = 4 this loop adds nothing.
        for (int i = n; i < 4; ++i) satirlar << QStringLiteral("daha-cok-") + v.hedefler[i].id;
        for (int i : sayfadakiler) satirlar << QStringLiteral("daha-cok-") + v.hedefler[i].id;
        EXPECT_EQ(altAnahtarlar<KabukSatiri>(dahaCokSayfasi, QStringLiteral("daha-cok-")),
                  satirlar);
        tikla(dahaCokSayfasi->findChild<QWidget*>(satirlar.first()));
        olaylar();
        // The first row is the first displaced target, whose index is n itself: n = 3 reports 3.
        // If nothing was displaced, it is the first permanent row.
        EXPECT_EQ(secilen, QList<int>{n < 4 ? n : sayfadakiler.first()});
    }
}

// Seçili hedef çubuğun zemininden renk tonuyla değil, en az 3:1 ayrılan dolu bir hapla ayrılır
// (hap, simgesinden ve etiketinden çok daha geniş bir alan kaplar); Enter da seçer.
TEST(GezinmeDenetimleri, AltCubugunSeciliHedefiCubuktanUcteBirAyrilir) {
    KabukVerisi v(QStringLiteral("ticari"), std::nullopt, false);
    for (const char* json :
         {R"({"theme":"light"})", R"({"theme":"dark"})", R"({"contrast":"high_light"})"}) {
        SCOPED_TRACE(json);
        const Tema t = lorbekTema(Tercihler::metin(QString::fromUtf8(json)), Parlaklik::acik);
        QList<int> secilen;
        AltCubuk::Ayar a;
        a.hedefler = v.hedefler;
        a.secili = 1;
        a.sec = [&](int i) { secilen << i; };
        a.kisayolKimlikleri = v.kisayollar;
        AltCubuk cubuk(a);
        temaUygula(&cubuk, t);
        cubuk.resize(600, cubuk.sizeHint().height());
        etkinlestir(&cubuk);
        // One picture serves both measurements and is taken before Enter is pressed, so it shows
        // target 1 as selected.
        const QImage resim = cubuk.grab().toImage();
        // Çubuğun zemininden 3:1 ayrılan piksel sayısı, hedefin dikdörtgeninde.
        auto ayrilan = [&](QWidget* d) {
            int n = 0;
            // The geometry is relative to the button's parent, so reading the picture with it
            // relies on the buttons being direct children of the bar and on a device pixel ratio
            // of 1.
            const QRect r = d->geometry();
            // QRect's bottom() and right() are the last pixels inside the rectangle, hence the
            // inclusive comparisons.
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (karsitlik(resim.pixelColor(x, y), t.sema.yuzeyKap) >= 3.0) ++n;
            return n;
        };
        const int secili = ayrilan(cubuk.dugmeler()[1]);
        const int digeri = ayrilan(cubuk.dugmeler()[2]);
        // A 56 by 32 pill covers 1792 pixels, and three quarters of that is 1344. The rest is
        // tolerance for rounded corners and for what is drawn on the pill.
        EXPECT_GE(secili, 56 * 32 * 3 / 4) << secili;  // hapın büyük kısmı
        // An unselected tab also has contrasting pixels in its icon and label, so an absolute
        // count is not enough: with 400 there, the selected one needs 1200.
        EXPECT_GE(secili, 3 * digeri) << secili << " / " << digeri;
        tus(cubuk.dugmeler()[3], Qt::Key_Return);
        EXPECT_EQ(secilen, QList<int>{3});
    }
}

TEST(GezinmeDenetimleri, TicariGenisYanMenu) {
    KabukVerisi v(QStringLiteral("ticari"), std::nullopt, true);
    QList<int> secilen;
    YanMenu::Ayar a;
    a.hedefler = v.hedefler;
    a.secili = 1;
    a.sec = [&](int i) { secilen << i; };
    a.baglantilar = v.kalan;
    a.cevrimici = [] { return true; };
    YanMenu menu(a);
    menu.resize(260, 900);
    menu.show();
    olaylar();
    EXPECT_EQ(menu.accessibleName(), QStringLiteral("Ana gezinme"));
    EXPECT_TRUE(menu.findChild<QWidget*>(QStringLiteral("yan-menu")));
    // The side menu has room for the whole list, so Listeler appears here although the narrow
    // sheet leaves it out.
    EXPECT_EQ(menu.ogeler().size(), 8);
    EXPECT_EQ(altAnahtarlar<QLabel>(&menu, QStringLiteral("menu-grup-")),
              (QStringList{"menu-grup-islemler", "menu-grup-listeler"}));
    // With an empty link list the section is not created at all, so callers must expect null.
    EXPECT_FALSE(menu.webBolumu());  // bütün bağlantılar özet kısayolu

    auto* satis = menu.findChild<yan_menu::MenuOgesi*>(QStringLiteral("menu-satis"));
    ASSERT_TRUE(satis);
    EXPECT_TRUE(satis->secili());
    EXPECT_TRUE(satis->findChild<QWidget*>(QStringLiteral("menu-secili-isareti")));
    // Counts the marks in the whole menu, so one left on a second item would fail even though
    // Satış has its own.
    EXPECT_EQ(menu.findChildren<QWidget*>(QStringLiteral("menu-secili-isareti")).size(), 1);
    EXPECT_GE(satis->height(), 48);
    tikla(menu.findChild<QWidget*>(QStringLiteral("menu-kasa")));
    tus(menu.findChild<QWidget*>(QStringLiteral("menu-ayarlar")), Qt::Key_Return);
    olaylar();
    // Kasa is at 5 and Ayarlar at 7 in hedefler. The group headings between the items do not take
    // up an index.
    EXPECT_EQ(secilen, (QList<int>{5, 7}));
    EXPECT_EQ(YanMenu::genislik(1.0), 232);
    // The width is 232 times the text scale, cut to a whole number and capped: 232 × 1.2 = 278.4
    // gives 278, while 232 × 2 = 464 stops at 320.
    EXPECT_EQ(YanMenu::genislik(1.2), 278);
    EXPECT_EQ(YanMenu::genislik(2.0), 320);
}

TEST(GezinmeDenetimleri, YanMenuBuyukYazidaGenisliginiAsmaz) {
    // Menü 320'de durur, yazı büyümeyi sürdürür: yüzde 200'de hiçbir satır kesilmez; web
    // satırları sondaki işareti bırakır. Yüzde 100'de işaret durur.
    const auto baglantilar = webBaglantilari(QStringLiteral("ticari"), std::nullopt,
                                             QSet<QString>{"borclandirma", "raporlar", "personel"});
    // Pairs a text scale with whether the web rows are expected to drop their trailing mark at it.
    struct Olcek {
        int yuzde;
        bool sade;
    };
    for (const Olcek o : {Olcek{100, false}, Olcek{200, true}}) {
        SCOPED_TRACE(o.yuzde);
        auto tercih = Tercihler::metin(QStringLiteral(R"({"theme":"dark"})"));
        tercih.yaziOlcegi = o.yuzde;
        YanMenu::Ayar a;
        a.hedefler = varsayilanHedefler();
        a.baglantilar = baglantilar;
        a.cevrimici = [] { return true; };
        QWidget kok;
        auto* menu = new YanMenu(a, &kok);
        temaUygula(&kok, lorbekTema(tercih, Parlaklik::acik));
        // The window takes its width from the menu, which is only right once the theme has set the
        // text scale.
        kok.resize(menu->width(), 500);
        etkinlestir(&kok);
        ASSERT_TRUE(menu->webBolumu());
        EXPECT_EQ(menu->width(), YanMenu::genislik(o.yuzde / 100.0));
        auto* kaydirma = menu->findChild<QScrollArea*>(QStringLiteral("yan-menu"));
        ASSERT_TRUE(kaydirma);
        // Content wider than the viewport would be cut off or need sideways scrolling.
        EXPECT_LE(kaydirma->widget()->width(), kaydirma->viewport()->width());
        QList<QWidget*> satirlar;
        for (auto* s : menu->findChildren<KabukSatiri*>()) satirlar << s;
        // The heading is not a KabukSatiri, so it is added by hand to get the same width checks.
        satirlar << menu->findChild<QLabel*>(QStringLiteral("menu-grup-web"));
        for (QWidget* s : satirlar) {
            SCOPED_TRACE(s->objectName().toStdString());
            EXPECT_GE(s->width(), s->minimumSizeHint().width());
            // Maps the right edge into viewport coordinates, so indentation counts too: a row
            // starting at 8 and 300 wide ends at 308.
            EXPECT_LE(s->mapTo(kaydirma->viewport(), QPoint(s->width(), 0)).x(),
                      kaydirma->viewport()->width());
        }
        for (KabukSatiri* s : menu->webBolumu()->satirlar()) EXPECT_EQ(s->sade(), o.sade);
    }
}

TEST(GezinmeDenetimleri, OzetsizFirmadaBaglantilarMenudeKalir) {
    auto hedefler = varsayilanHedefler();
    // Removes the summary target, which shifts the others down by one index.
    hedefler.removeFirst();
    const auto baglantilar = webBaglantilari(QStringLiteral("ticari"), std::nullopt, std::nullopt);
    const QSet<QString> kisayollar = [&] {
        QSet<QString> s;
        for (const auto& k : ozetKisayollari(AlanTuru::isletme, hedefler, baglantilar, 4))
            s.insert(k.id);
        return s;
    }();
    // Shortcuts live on the summary; without it there are none, so no link or target may be
    // filtered out as already reachable.
    EXPECT_TRUE(kisayollar.isEmpty());
    EXPECT_EQ(kalanBaglantilar(baglantilar, kisayollar), baglantilar);
    // Indexes 0 to 3 go to the bar and the rest to the sheet. With no shortcuts, nothing is
    // skipped between them.
    EXPECT_EQ(dahaCokHedefleri(hedefler, kisayollar), (QList<int>{4, 5, 6}));
}

TEST(WebBolumu, CevrimdisiSatirlarEtkisizVeNedeniniSoyler) {
    bool cevrimici = false;
    QStringList acilanlar;
    WebBolumu::Ayar a;
    a.baglantilar = webBaglantilari(QStringLiteral("seyyar"), std::nullopt, std::nullopt);
    a.cevrimici = [&] { return cevrimici; };
    a.ac = [&](const WebBaglantisi& b) { acilanlar << b.id; };
    WebBolumu bolum(a);
    bolum.show();
    olaylar();
    auto* baslik = bolum.findChild<QLabel*>(QStringLiteral("menu-grup-web"));
    ASSERT_TRUE(baslik);
    EXPECT_EQ(baslik->text(), QStringLiteral("Web panelinde"));
    EXPECT_TRUE(bolum.findChild<QLabel*>(QStringLiteral("web-cevrimdisi"))->isVisible());
    auto* raporlar = bolum.findChild<KabukSatiri*>(QStringLiteral("web-raporlar"));
    ASSERT_TRUE(raporlar);
    EXPECT_FALSE(raporlar->isEnabled());
    // The reason is part of the accessible name, so a screen reader user learns why the row is
    // disabled without finding the separate notice.
    EXPECT_EQ(
        raporlar->accessibleName(),
        QStringLiteral("Raporlar, web panelinde açılır. Çevrimdışı: bağlantı gelince açılır."));
    tikla(raporlar);
    // Tries the programmatic path as well as the mouse; a disabled row must let neither reach the
    // callback.
    raporlar->click();
    EXPECT_TRUE(acilanlar.isEmpty());
}

TEST(WebBolumu, AcmaSonucununIletileri) {
    // A signed-in opening needs no message, and nullopt tells the caller to show none.
    EXPECT_EQ(webAcmaMesaji(WebAcmaSonucu::girisli), std::nullopt);
    EXPECT_EQ(webAcmaMesaji(WebAcmaSonucu::girisGerekebilir),
              QStringLiteral("Web paneli açıldı; giriş yapmanız gerekebilir."));
    EXPECT_EQ(webAcmaMesaji(WebAcmaSonucu::acilamadi),
              QStringLiteral("Adres açılamadı. Tarayıcıdan abone adresinizi açın."));
}

TEST(WebBolumu, KabuktanAcmaIletisiBildirimCubugundaVeDuyurulur) {
    // Created before the action so that it is already recording when the announcement is made.
    DuyuruKaydi kayit;
    QWidget ev;
    auto* cubuk = new BildirimCubugu(&ev);
    // A sibling of the bar, not its parent: the message has to find its way from the content to
    // the bar through the shared window.
    auto* icerik = new QWidget(&ev);
    ev.resize(400, 300);
    ev.show();
    // Kök yok: açılamaz; ileti hem çubukta hem duyuruda.
    KurulumKapsami::koy(
        &ev, {nullptr, [](QUrl) -> QCoro::Task<bool> { co_return true; }, nullptr, nullptr});
    const auto raporlar = butunWebBaglantilari()[1];
    // The URL opener in the scope would report success, so this result comes from the missing root
    // and not from a browser failure.
    EXPECT_EQ(gorevBekle(kabuktanWebAc(icerik, raporlar)), WebAcmaSonucu::acilamadi);
    const QString beklenen = QStringLiteral("Adres açılamadı. Tarayıcıdan abone adresinizi açın.");
    EXPECT_EQ(cubuk->ileti(), beklenen);
    // The announcement may arrive after the task has finished, so it is waited for rather than
    // read at once.
    ASSERT_TRUE(kosulBekle([&] { return kayit.metinler.contains(beklenen); }));

    // Kapsamsız bağlam programlama hatasıdır.
    QWidget yalniz;
    EXPECT_THROW(gorevBekle(kabuktanWebAc(&yalniz, raporlar)), DurumHatasi);
}
