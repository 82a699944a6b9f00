/*
 * Drives a Gezgin, a widget that keeps routes as a stack, through pushes, layers, menus,
 * replacements and closings, and checks visibility, focus, size and results. The usual path is:
 * build a page with sayfa, hand it to the navigator, let topla wait for the route's result, act on
 * it as a user would, then turn the event loop with olaylar and compare. Results arrive on a later
 * loop turn, so a check made before olaylar still sees an empty optional. The optional has to
 * outlive the wait, because the coroutine writes through a reference to it. Focus checks need the
 * window activated first.
 */
#include "arayuz/gezgin.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "arayuz/ekran.h"
#include "arayuz/odak.h"
#include "arayuz/tema.h"
#include "girdi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Görevi ateşle-unut başlatıp sonucunu yazar.
QCoro::Task<> topla(QCoro::Task<QVariant> g, std::optional<QVariant>& sonuc) {
    // The task is a by-value parameter and lives in the coroutine frame, but sonuc is only a
    // reference into the caller. Whoever calls this must keep the optional alive until the wait
    // has finished, as the write happens on resumption.
    sonuc = co_await g;
}

// Returns a page without a parent; its buttons are children of the page. Each button's text
// doubles as its object name, so the tests find it again with findChild.
QWidget* sayfa(const QString& ad, QStringList dugmeler = {}) {
    auto* w = new QWidget;
    w->setObjectName(ad);
    auto* l = new QVBoxLayout(w);
    for (const auto& d : dugmeler) {
        auto* b = new QPushButton(d, w);
        b->setObjectName(d);
        l->addWidget(b);
    }
    return w;
}

// Açık rotaları izleyen gözlemci: itilen eklenir, kapanan çıkar, değiştirilen yerini alır.
struct Izleyici : RotaGozlemcisi {
    // QPointer turns null if a route is destroyed without a notification, so adlar shows "?" for
    // it instead of touching freed memory.
    QList<QPointer<Rota>> rotalar;
    QStringList olaylar;
    void itildi(Rota* r, Rota*) override {
        rotalar.append(r);
        olaylar << QStringLiteral("it:") + r->ad();
    }
    void cikarildi(Rota* r, Rota*) override {
        rotalar.removeAll(r);
        olaylar << QStringLiteral("cik:") + r->ad();
    }
    void kaldirildi(Rota* r, Rota*) override {
        rotalar.removeAll(r);
        olaylar << QStringLiteral("kaldir:") + r->ad();
    }
    // The new route takes the old one's index, so the list keeps the stack order. An old route
    // that was never recorded has no index, and the new one then goes to the end.
    void degistirildi(Rota* yeni, Rota* eski) override {
        const auto i = rotalar.indexOf(eski);
        if (i >= 0)
            rotalar[i] = yeni;
        else
            rotalar.append(yeni);
        olaylar << QStringLiteral("degis:") + eski->ad() + QStringLiteral(">") + yeni->ad();
    }
    QStringList adlar() const {
        QStringList l;
        for (const auto& r : rotalar) l << (r ? r->ad() : QStringLiteral("?"));
        return l;
    }
};

}  // namespace

TEST(Gezgin, SayfaIlkTurSonucuylaKapanirAlttakiGizliAmaYasar) {
    Gezgin g;
    g.resize(800, 600);
    g.show();
    Izleyici iz;
    g.gozlemciEkle(&iz);
    g.it(sayfa(QStringLiteral("ana")), QStringLiteral("ana"));
    auto* ana = g.findChild<QWidget*>(QStringLiteral("ana"));
    std::optional<QVariant> sonuc;
    topla(g.it(sayfa(QStringLiteral("odeme")), QStringLiteral("odeme")), sonuc);
    olaylar();
    auto* odeme = g.findChild<QWidget*>(QStringLiteral("odeme"));
    EXPECT_FALSE(ana->isVisible());
    EXPECT_TRUE(odeme->isVisible());
    EXPECT_TRUE(takiliMi(ana));

    // The value passed to cik becomes the result of the route's waiter: true here arrives in sonuc
    // as QVariant(true), but after the next loop turn. The page underneath is shown again at once,
    // before that turn.
    EXPECT_TRUE(g.cik(true));
    EXPECT_FALSE(takiliMi(odeme));  // silinmeyi beklerken de takılı değil
    EXPECT_TRUE(ana->isVisible());
    olaylar();  // bekleyen sonraki turda sürer
    ASSERT_TRUE(sonuc.has_value());
    EXPECT_EQ(*sonuc, QVariant(true));
    EXPECT_FALSE(g.cik());  // tek rota kapanmaz
    EXPECT_EQ(iz.olaylar, (QStringList{"it:ana", "it:odeme", "cik:odeme"}));
    // iz is declared after g and is destroyed before it, so it is taken off the navigator while
    // both still exist.
    g.gozlemciCikar(&iz);
}

// Katman: içeriğin kartının üstündeki tam alan widget'ı.
QWidget* katmani(Rota* r) {
    // The first step up from the content reaches the card, the second reaches the layer that spans
    // the navigator.
    return r->icerik()->parentWidget()->parentWidget();
}

TEST(Gezgin, KatmanKapanisYollari) {
    // One way of trying to close a layer. The expected value tells two outcomes apart: an optional
    // holding an invalid QVariant means closed without a result, while nullopt means the waiter
    // has not resumed and the route is still open.
    struct Durum {
        const char* ad;
        bool kapatilabilir;
        std::function<void(Rota*)> eylem;
        std::optional<QVariant> beklenen;  // boş: kapanmaz
    };
    // Point (3, 3) of the layer lies in its corner, outside the card; (2, 2) of the card lies
    // inside the card's edge, so that click must not count as one on the backdrop. The last case
    // shows that kapatilabilir = false stops Escape and the backdrop, but not a call to
    // Gezgin::kapat from inside, whose 7 comes back as the result.
    const std::vector<Durum> durumlar = {
        {"escape", true, [](Rota* r) { tus(r->icerik(), Qt::Key_Escape); }, QVariant()},
        {"perde", true, [](Rota* r) { tikla(katmani(r), QPointF(3, 3)); }, QVariant()},
        {"kartin ici", true, [](Rota* r) { tikla(r->icerik()->parentWidget(), QPointF(2, 2)); },
         std::nullopt},
        {"escape, kapatilamaz", false, [](Rota* r) { tus(r->icerik(), Qt::Key_Escape); },
         std::nullopt},
        {"perde, kapatilamaz", false, [](Rota* r) { tikla(katmani(r), QPointF(3, 3)); },
         std::nullopt},
        {"icerideki dugme", false,
         [](Rota* r) { Gezgin::kapat(r->icerik()->findChild<QPushButton*>(), 7); }, QVariant(7)},
    };
    for (const auto& d : durumlar) {
        for (auto tur : {RotaTuru::diyalog, RotaTuru::altSayfa}) {
            std::optional<QVariant> sonuc;
            {
                Gezgin g;
                g.resize(800, 600);
                g.it(sayfa(QStringLiteral("ana")));
                g.show();
                KatmanAyari a;
                a.kapatilabilir = d.kapatilabilir;
                Rota* r = g.ac(tur, sayfa(QStringLiteral("d"), {QStringLiteral("tamam")}), a);
                topla(r->bekle(), sonuc);
                olaylar();
                d.eylem(r);
                olaylar();
                EXPECT_EQ(sonuc, d.beklenen) << d.ad;
                // One route left is the page alone; two means the layer is still on top of it.
                EXPECT_EQ(g.rotalar().size(), d.beklenen ? 1 : 2) << d.ad;
            }
            olaylar();  // gezginin bıraktığı bekleyen, sonuc kapsamdayken biter
        }
    }
}

TEST(Gezgin, KatmanOdagiIcindeTutarKapanincaGeriVerir) {
    Gezgin g;
    g.resize(800, 600);
    auto* ana = new QWidget;
    auto* l = new QVBoxLayout(ana);
    auto* alan = new QLineEdit(ana);
    l->addWidget(alan);
    g.it(ana);
    // QApplication::focusWidget reports focus for the active window, so the window is activated
    // before the field's focus can be checked.
    etkinlestir(&g);
    alan->setFocus();
    olaylar();
    ASSERT_EQ(QApplication::focusWidget(), alan);

    std::optional<QVariant> sonuc;
    Rota* r = g.ac(RotaTuru::diyalog,
                   sayfa(QStringLiteral("d"), {QStringLiteral("bir"), QStringLiteral("iki")}));
    topla(r->bekle(), sonuc);
    olaylar();
    auto* bir = g.findChild<QPushButton*>(QStringLiteral("bir"));
    auto* iki = g.findChild<QPushButton*>(QStringLiteral("iki"));
    // Adlandırılmış ilk odak yok: odak diyaloğun kartında, hiçbir düğmede değil.
    EXPECT_EQ(QApplication::focusWidget(), r->icerik()->parentWidget());
    odagaTus(&g, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), bir);
    // Starting on bir, the steps cross both ends of the ring: Tab goes to iki, Tab wraps to bir,
    // Backtab wraps back to iki, and Backtab returns to bir. Focus never reaches the field on the
    // page below.
    const std::vector<std::pair<int, QPushButton*>> adimlar = {
        {Qt::Key_Tab, iki}, {Qt::Key_Tab, bir}, {Qt::Key_Backtab, iki}, {Qt::Key_Backtab, bir}};
    for (const auto& [t, beklenen] : adimlar) {
        odagaTus(&g, t);
        EXPECT_EQ(QApplication::focusWidget(), beklenen);
    }
    alan->setFocus();  // dışarıya verilen odak geri çekilir
    olaylar();
    // The content, not the card around it, must hold the focus, so being pulled back to the bare
    // card would fail this check.
    EXPECT_TRUE(r->icerik()->isAncestorOf(QApplication::focusWidget()));

    tus(QApplication::focusWidget(), Qt::Key_Escape);
    olaylar();
    EXPECT_TRUE(sonuc.has_value());
    EXPECT_EQ(QApplication::focusWidget(), alan);
}

TEST(Gezgin, MenuCapaninAltindaOklarlaGezilirEnterSecer) {
    Gezgin g;
    g.resize(800, 600);
    auto* ana = sayfa(QStringLiteral("ana"), {QStringLiteral("capa")});
    g.it(ana);
    etkinlestir(&g);
    auto* capa = ana->findChild<QPushButton*>(QStringLiteral("capa"));
    // The number in each entry is what the menu's waiter receives when that entry is chosen, and
    // the last string is the object name by which the test finds its button.
    const QList<MenuOgesi> ogeler = {
        {QStringLiteral("Düzenle"), 1, true, QStringLiteral("m-duzenle")},
        {QStringLiteral("Sil"), 2, true, QStringLiteral("m-sil")}};
    std::optional<QVariant> sonuc;
    topla(g.menu(ogeler, capa), sonuc);
    olaylar();
    auto* duzenle = g.findChild<QPushButton*>(QStringLiteral("m-duzenle"));
    auto* sil = g.findChild<QPushButton*>(QStringLiteral("m-sil"));
    ASSERT_TRUE(duzenle && sil);
    EXPECT_EQ(QApplication::focusWidget(), duzenle);  // menü ilk öğesini adlandırır
    // The anchor and the entry have different parents, so both positions are mapped into the
    // navigator's coordinates before they are compared.
    EXPECT_GE(duzenle->mapTo(&g, QPoint(0, 0)).y(),
              capa->mapTo(&g, QPoint(0, 0)).y() + capa->height());
    auto* dugum = QAccessible::queryAccessibleInterface(sil);
    EXPECT_EQ(dugum->role(), QAccessible::MenuItem);
    EXPECT_EQ(dugum->text(QAccessible::Name), QStringLiteral("Sil"));

    odagaTus(&g, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), sil);
    odagaTus(&g, Qt::Key_Return);
    olaylar();
    EXPECT_EQ(sonuc, QVariant(2));

    // Clears the earlier 2, otherwise the has_value check below would pass even if Escape did
    // nothing.
    sonuc.reset();
    topla(g.menu(ogeler, capa), sonuc);
    olaylar();
    odagaTus(&g, Qt::Key_Escape);
    olaylar();
    ASSERT_TRUE(sonuc.has_value());
    EXPECT_FALSE(sonuc->isValid());
}

// Takes a stack of ana, a, d, b down to its first route using only what the observer recorded.
// Removal runs from the top down, giving b, d, a, and the waiter on a ends with an invalid
// QVariant.
TEST(Gezgin, GozlemciIleIlkinUstundekilerYenidenEskiyeKaldirilir) {
    Gezgin g;
    Izleyici iz;
    g.gozlemciEkle(&iz);
    g.it(sayfa(QStringLiteral("ana")), QStringLiteral("ana"));
    std::optional<QVariant> aSonucu;
    topla(g.it(sayfa(QStringLiteral("a")), QStringLiteral("a")), aSonucu);
    KatmanAyari d;
    d.ad = QStringLiteral("d");
    g.diyalog(sayfa(QStringLiteral("d")), d);
    g.it(sayfa(QStringLiteral("b")), QStringLiteral("b"));
    ASSERT_EQ(iz.adlar(), (QStringList{"ana", "a", "d", "b"}));

    // Each kaldir makes the observer drop an entry from iz.rotalar, so the loop walks a reversed
    // copy that does not change under it.
    auto kopya = iz.rotalar;
    std::reverse(kopya.begin(), kopya.end());
    for (const auto& r : kopya) {
        if (r && r->acik() && !r->ilk()) g.kaldir(r);
    }
    EXPECT_EQ(iz.adlar(), QStringList{"ana"});
    // The first four events are the pushes of ana, a, d and b; mid(4) leaves the removals.
    EXPECT_EQ(iz.olaylar.mid(4), (QStringList{"kaldir:b", "kaldir:d", "kaldir:a"}));
    olaylar();
    ASSERT_TRUE(aSonucu.has_value());
    EXPECT_FALSE(aSonucu->isValid());

    // Only ana is left, so replacing the top route replaces the first one too. The new route must
    // therefore report ilk, and the observer must show it in the old one's place.
    Rota* yeni = g.degistir(g.ust(), sayfa(QStringLiteral("yeni")), QStringLiteral("yeni"));
    EXPECT_EQ(iz.adlar(), QStringList{"yeni"});
    EXPECT_TRUE(yeni->ilk());
    g.gozlemciCikar(&iz);
}

TEST(Gezgin, GezginGidinceBekleyenlerBirSonrakiTurdaBosSonuclaSurer) {
    std::optional<QVariant> sonuc;
    {
        Gezgin g;
        g.it(sayfa(QStringLiteral("ana")));
        topla(g.diyalog(sayfa(QStringLiteral("d"))), sonuc);
    }
    // Destroying the navigator must not resume the waiter inside the destructor; the result is
    // still empty here and appears after the loop turns.
    EXPECT_FALSE(sonuc.has_value());
    olaylar();
    ASSERT_TRUE(sonuc.has_value());
    EXPECT_FALSE(sonuc->isValid());
}

// Nests one navigator as a page of another. From the inner button, of finds the nearest navigator,
// kok the outermost, and rotasi the route in the inner one. A widget outside any navigator gets
// null from of and false from kapat.
TEST(Gezgin, EnYakinVeKokGezginVeRota) {
    Gezgin dis;
    auto* ic = new Gezgin;
    auto* icSayfa = sayfa(QStringLiteral("ic"), {QStringLiteral("b")});
    ic->it(icSayfa);
    dis.it(ic);
    auto* b = icSayfa->findChild<QPushButton*>(QStringLiteral("b"));
    EXPECT_EQ(Gezgin::of(b), ic);
    EXPECT_EQ(Gezgin::kok(b), &dis);
    EXPECT_EQ(Gezgin::rotasi(b), ic->ust());
    QWidget serbest;
    EXPECT_EQ(Gezgin::of(&serbest), nullptr);
    EXPECT_FALSE(Gezgin::kapat(&serbest));
}

TEST(Gezgin, KatmanGenisligiVeBosluklariYaziOlcegiyleBuyur) {
    // Küçük içerikli diyalog ve alt sayfa: en az genişlik, üst sınır ve boşluk ölçekle büyür;
    // pencereye sığmayan genişlik pencereyle sınırlanır.
    struct Durum {
        double olcek;
        int pencere;
        RotaTuru tur;
        int genislik;
        int bosluk;
    };
    // The dialog's minimum width 280 and padding 24 double at scale 2 to 560 and 48; in a window
    // 500 wide the width stops at 500 while the padding stays 48. The altSayfa limit 640 becomes
    // 960 at 1.5, with padding 36. At 0.9 the values stay 280 and 24, so scales below 1 do not
    // shrink them.
    const Durum durumlar[] = {
        {1.0, 1400, RotaTuru::diyalog, 280, 24},  {2.0, 1400, RotaTuru::diyalog, 560, 48},
        {2.0, 500, RotaTuru::diyalog, 500, 48},   {1.0, 1400, RotaTuru::altSayfa, 640, 24},
        {1.5, 1400, RotaTuru::altSayfa, 960, 36}, {0.9, 1400, RotaTuru::diyalog, 280, 24},
    };
    for (const Durum& d : durumlar) {
        Gezgin g;
        Tema tema;
        tema.yaziOlcegi = d.olcek;
        temaUygula(&g, tema);
        g.resize(d.pencere, 900);
        g.it(sayfa(QStringLiteral("ana")));
        g.show();
        Rota* r = g.ac(d.tur, sayfa(QStringLiteral("d")), KatmanAyari{});
        olaylar();
        const QWidget* kart = r->icerik()->parentWidget();
        EXPECT_EQ(kart->width(), d.genislik) << d.olcek << " " << d.pencere;
        EXPECT_EQ(kart->layout()->contentsMargins().top(), d.bosluk) << d.olcek;
        Gezgin::kapat(r->icerik(), QVariant());
        olaylar();
    }
}

TEST(Gezgin, KatmanKayanIcerigineGorePencereyeDekUzarSonraKayar) {
    // İçeriği kayan alanda duran diyalog ve alt sayfa: alanın boy ipucu değil içeriği ölçülür.
    // Pencerede yer varsa içeriğin tamamı görünür; yoksa kart pencerenin sınırında kalır ve alan
    // kayar; içerik sonradan uzarsa kart da uzar.
    struct Durum {
        RotaTuru tur;
        int pencere;  // yükseklik
        bool sigar;
    };
    const Durum durumlar[] = {
        {RotaTuru::diyalog, 900, true},
        {RotaTuru::altSayfa, 900, true},
        {RotaTuru::diyalog, 160, false},
        {RotaTuru::altSayfa, 160, false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.pencere);
        Gezgin g;
        temaUygula(&g, Tema{});
        g.resize(800, d.pencere);
        g.it(sayfa(QStringLiteral("ana")));
        g.show();
        auto* icerik = new QWidget;
        auto* l = new QVBoxLayout(icerik);
        auto* alan = new QScrollArea;
        // The body follows the viewport's width, so the label wraps to it and the height needed
        // depends on that width.
        alan->setWidgetResizable(true);
        alan->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* govde = new QWidget;
        auto* gl = new QVBoxLayout(govde);
        QStringList satirlar;
        for (int i = 0; i < 5; ++i)
            satirlar << QStringLiteral(
                            "Cihaz çıkarılınca bu cihazdaki kayıtlar ve ayarlar "
                            "silinir; işlem geri alınamaz (%1).")
                            .arg(i);
        auto* metin = new QLabel(satirlar.join(u' '));
        metin->setWordWrap(true);
        gl->addWidget(metin);
        alan->setWidget(govde);
        l->addWidget(alan);
        l->addWidget(new QPushButton(QStringLiteral("Çıkar")));
        Rota* r = g.ac(d.tur, icerik, KatmanAyari{});
        olaylar();
        const QWidget* kart = icerik->parentWidget();
        // The card's greatest height. For an altSayfa it is nine tenths of the window, 810 of 900
        // or 144 of 160; for a dialog it is the window less 48, giving 852 or 112.
        const int sinir = d.tur == RotaTuru::altSayfa ? int(d.pencere * 0.9) : d.pencere - 48;
        EXPECT_LE(kart->height(), sinir);
        EXPECT_TRUE(g.rect().contains(kart->geometry()));
        // Measured anew on each call, since the text grows later in the test and the viewport's
        // width may change with the layout.
        auto gereken = [&] { return govde->heightForWidth(alan->viewport()->width()); };
        if (d.sigar) {
            EXPECT_GE(alan->viewport()->height(), gereken());
            // Strictly below the limit, which leaves the card room to grow when the text is
            // lengthened next.
            EXPECT_LT(kart->height(), sinir);
            // İçerik uzayınca kart da uzar.
            const int once = kart->height();
            metin->setText(metin->text() + u' ' + satirlar.join(u' '));
            olaylar();
            EXPECT_GT(kart->height(), once);
            EXPECT_GE(alan->viewport()->height(), gereken());
        } else {
            EXPECT_EQ(kart->height(), sinir);
            EXPECT_GT(alan->verticalScrollBar()->maximum(), 0);
        }
        Gezgin::kapat(r->icerik(), QVariant());
        olaylar();
    }
}

TEST(Gezgin, AcilisOdagiAdlandirilanDenetimYoksaHicbiri) {
    // Pencere etkinleşmeden önce itilen ilk sayfa: Qt ilk denetimi (geri oku gibi) odaklamaz.
    Gezgin g;
    g.resize(800, 600);
    auto* ana = sayfa(QStringLiteral("ana"), {QStringLiteral("geri"), QStringLiteral("kaydet")});
    g.it(ana);
    etkinlestir(&g);
    auto* geri = ana->findChild<QPushButton*>(QStringLiteral("geri"));
    int basilan = 0;
    QObject::connect(geri, &QPushButton::clicked, [&basilan] { ++basilan; });
    QWidget* odak = QApplication::focusWidget();
    ASSERT_NE(odak, nullptr);
    EXPECT_FALSE(qobject_cast<QPushButton*>(odak)) << odak->metaObject()->className();
    // With no named control, focus rests on a widget that is or encloses the page, so keys still
    // have a target and Tab can start from the first button.
    EXPECT_TRUE(odak->isAncestorOf(ana));
    tus(odak, Qt::Key_Space);  // Boşluk hiçbir düğmeye basmaz
    EXPECT_EQ(basilan, 0);
    odagaTus(&g, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), geri);

    // Alanını adlandıran sayfa: o alan odak alır.
    auto* ikinci = sayfa(QStringLiteral("ikinci"), {QStringLiteral("vazgec")});
    auto* alan = new QLineEdit;
    ikinci->layout()->addWidget(alan);
    // The field is marked before its page is pushed, so the mark is already there when the
    // navigator picks the opening focus.
    ilkOdakYap(alan);
    g.it(ikinci);
    olaylar();
    EXPECT_EQ(QApplication::focusWidget(), alan);

    // Adlandırılmış düğmeli diyalog (ör. hata katmanının "Yeniden dene"si) ve adsız diyalog.
    auto* icerik = sayfa(QStringLiteral("d"), {QStringLiteral("vazgec"), QStringLiteral("tamam")});
    auto* tamam = icerik->findChild<QPushButton*>(QStringLiteral("tamam"));
    ilkOdakYap(tamam);
    Rota* d = g.ac(RotaTuru::diyalog, icerik);
    olaylar();
    EXPECT_EQ(QApplication::focusWidget(), tamam);
    Rota* adsiz = g.ac(RotaTuru::altSayfa, sayfa(QStringLiteral("a"), {QStringLiteral("b")}));
    olaylar();
    EXPECT_EQ(QApplication::focusWidget(), adsiz->icerik()->parentWidget());
    // Closing unwinds focus one route at a time: from the card of the unnamed layer to tamam,
    // then, once the dialog closes, to the field on the page.
    adsiz->kapat();
    olaylar();
    EXPECT_EQ(QApplication::focusWidget(), tamam);  // alttaki son odağını geri alır
    d->kapat();
    olaylar();
    EXPECT_EQ(QApplication::focusWidget(), alan);
}

TEST(Gezgin, IsaretliMenuOgeleriAyniHizadaOdakIsaretlide) {
    Gezgin g;
    g.resize(800, 600);
    auto* ana = sayfa(QStringLiteral("ana"), {QStringLiteral("capa")});
    g.it(ana);
    etkinlestir(&g);
    // The last flag marks the current choice. B Blok carries it, so focus opens there although A
    // Blok comes first; in a menu with no mark it opens on the first entry.
    const QList<MenuOgesi> ogeler = {
        {QStringLiteral("A Blok"), 1, true, QStringLiteral("m-a"), false},
        {QStringLiteral("B Blok"), 2, true, QStringLiteral("m-b"), true}};
    std::optional<QVariant> sonuc;
    topla(g.menu(ogeler, ana->findChild<QPushButton*>(QStringLiteral("capa"))), sonuc);
    olaylar();
    auto* a = g.findChild<QPushButton*>(QStringLiteral("m-a"));
    auto* b = g.findChild<QPushButton*>(QStringLiteral("m-b"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(QApplication::focusWidget(), b);
    // İşaretsiz öğe de işaret yeri ayırır: iki metin aynı yerden başlar.
    EXPECT_FALSE(a->icon().isNull());
    EXPECT_EQ(a->iconSize(), b->iconSize());
    // Both entries report themselves as checkable to assistive technology, and only the marked one
    // as checked.
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(a)->state().checked);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(b)->state().checked);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(a)->state().checkable);
    // sonuc is destroyed before g, so the menu is closed and the loop turned while the optional
    // still exists; a waiter left pending would write through a dangling reference when the
    // navigator goes.
    odagaTus(&g, Qt::Key_Escape);
    olaylar();  // bekleyen sonraki turda sürer
    EXPECT_TRUE(sonuc.has_value());
}
