/*
 * Exercises the widgets around the desktop web panel: the top bar, the connection indicator, the
 * notice band and the error layer. Each test builds a widget directly, finds its parts by object
 * name, and compares texts, accessible data and layout with what the given settings call for.
 * Clicks are followed through callbacks that append to a list or raise a counter, so both the
 * effect and the order of the calls are checked. Tests that depend on focus or geometry first call
 * etkinlestir or olaylar, because the widget must be active or its layout settled before it is
 * read.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "../arayuz/girdi.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/erisim.h"
#include "masaustu/baglanti_durumu.h"
#include "masaustu/bant.h"
#include "masaustu/hata_katmani.h"
#include "masaustu/ust_cubuk.h"
#include "pencere_sayaci.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Object names of the buttons present in the web view. The part after the prefix equals the
// tooltip, and the order is the order of clicking, so both the tooltip check and the expected call
// list depend on this list.
const QStringList kWebDugmeleri = {"masaustu-Geri", "masaustu-Yenile", "masaustu-Yazdır",
                                   "masaustu-Sesli asistan"};

// The interface belongs to Qt's accessibility cache; callers read it and must not delete it.
QAccessibleInterface* cubukDugumu(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w);
}

}  // namespace

TEST(UstCubuk, GorunumeVeGenisligeGoreDenetimler) {
    struct Durum {
        bool genis;
        MasaustuGorunumu gorunum;
        bool seciciVar;
    };
    // Covers both widths with both views. The selector accompanies the web rows here, so the
    // application rows also check that a bar without one is built properly.
    for (const Durum d :
         {Durum{true, MasaustuGorunumu::web, true}, Durum{false, MasaustuGorunumu::web, true},
          Durum{true, MasaustuGorunumu::uygulama, false},
          Durum{false, MasaustuGorunumu::uygulama, false}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(d.genis).arg(int(d.gorunum)).toStdString());
        QStringList cagrilar;
        UstCubuk::Ayar a;
        a.genis = d.genis;
        a.gorunum = d.gorunum;
        a.cevrimici = false;
        if (d.seciciVar) {
            // Created without a parent and handed to the bar. The findChild below succeeds only if
            // the bar has taken it in as a child.
            a.secici = new QLabel(QStringLiteral("Merkez Şube"));
            a.secici->setObjectName("secici");
        }
        // The callbacks capture the list by reference, so it is declared before the bar and
        // outlives it.
        a.secince = [&](MasaustuGorunumu g) {
            cagrilar << (g == MasaustuGorunumu::web ? "web" : "uygulama");
        };
        a.geri = [&] { cagrilar << "geri"; };
        a.yenile = [&] { cagrilar << "yenile"; };
        a.yazdir = [&] { cagrilar << "yazdir"; };
        a.asistan = [&] { cagrilar << "asistan"; };
        UstCubuk cubuk(a);
        cubuk.resize(1000, 56);
        etkinlestir(&cubuk);

        EXPECT_EQ(cubuk.findChild<QWidget*>("secici") != nullptr, d.seciciVar);
        auto* secim = cubuk.findChild<QWidget*>("masaustu-gorunum");
        ASSERT_NE(secim, nullptr);
        EXPECT_EQ(secim->accessibleName(), "Görünüm: web paneli ya da uygulama ekranları");
        auto* web = cubuk.findChild<QToolButton*>("masaustu-gorunum-web");
        auto* uyg = cubuk.findChild<QToolButton*>("masaustu-gorunum-uygulama");
        ASSERT_TRUE(web && uyg);
        EXPECT_EQ(web->toolTip(), "Web paneli");
        EXPECT_EQ(uyg->toolTip(), "Uygulama ekranları");
        EXPECT_EQ(cubukDugumu(web)->text(QAccessible::Name), "Web paneli");
        EXPECT_EQ(cubukDugumu(uyg)->text(QAccessible::Name), "Uygulama ekranları");
        // Dar yerleşimde bölüm etiketleri ve bağlantı sözcüğü gizli; ipuçları aynı.
        const auto bicim = d.genis ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
        EXPECT_EQ(web->toolButtonStyle(), bicim);
        EXPECT_EQ(uyg->toolButtonStyle(), bicim);
        auto* baglanti = cubuk.findChild<masaustu_kabugu::BaglantiDurumu*>("masaustu-baglanti");
        ASSERT_NE(baglanti, nullptr);
        // In the narrow layout the word disappears from the screen, but the tooltip and accessible
        // name still carry the whole state, so a screen reader loses nothing.
        EXPECT_EQ(baglanti->sozcuk(), d.genis ? "Çevrimdışı" : "");
        EXPECT_EQ(baglanti->toolTip(), "Bağlantı: çevrimdışı");
        EXPECT_EQ(cubukDugumu(baglanti)->text(QAccessible::Name), "Bağlantı: çevrimdışı");
        // No child nodes: assistive tools meet the indicator as one item and do not read the inner
        // word a second time.
        EXPECT_EQ(cubukDugumu(baglanti)->childCount(), 0);

        const bool webde = d.gorunum == MasaustuGorunumu::web;
        EXPECT_EQ(web->isChecked(), webde);
        EXPECT_EQ(uyg->isChecked(), !webde);
        EXPECT_TRUE(cubukDugumu(webde ? web : uyg)->state().checked);
        for (const QString& anahtar : kWebDugmeleri) {
            auto* dugme = cubuk.findChild<QToolButton*>(anahtar);
            // The existence of the button must match the view in both directions: missing in the
            // web view is a failure, and so is present in the application view.
            ASSERT_EQ(dugme != nullptr, webde) << anahtar.toStdString();
            if (dugme) {
                EXPECT_EQ(QStringLiteral("masaustu-") + dugme->toolTip(), anahtar);
                EXPECT_EQ(cubukDugumu(dugme)->text(QAccessible::Name), dugme->toolTip());
                dugme->click();
            }
        }
        // Gösterilen bölümü seçmek bir şey yapmaz; ötekisi seçince bildirir.
        (webde ? web : uyg)->click();
        (webde ? uyg : web)->click();
        // In the web view the four buttons report first, then the click on the other section adds
        // "uygulama". In the application view those buttons do not exist and "web" is the single
        // entry. An extra entry would mean that clicking the section already shown had reported
        // too.
        const QStringList beklenen =
            webde ? QStringList{"geri", "yenile", "yazdir", "asistan", "uygulama"}
                  : QStringList{"web"};
        EXPECT_EQ(cagrilar, beklenen);
    }
}

TEST(BaglantiDurumu, CevrimiciVeCevrimdisi) {
    masaustu_kabugu::BaglantiDurumu acik(true, true);
    EXPECT_EQ(acik.sozcuk(), "Çevrimiçi");
    EXPECT_EQ(acik.toolTip(), "Bağlantı: çevrimiçi");
    EXPECT_EQ(acik.accessibleName(), "Bağlantı: çevrimiçi");
    masaustu_kabugu::BaglantiDurumu dar(true, false);
    // Leaving out the word must also free its space, not just blank the text.
    EXPECT_LT(dar.sizeHint().width(), acik.sizeHint().width());
    EXPECT_EQ(dar.accessibleName(), "Bağlantı: çevrimiçi");
}

TEST(Bant, DugmelerYalnizIsVerilinceVar) {
    QWidget* sonBolge = nullptr;
    QString sonMetin;
    // Connected before the band is built, because the announcement is expected from the
    // construction itself; a later connection would miss it.
    auto baglanti = QObject::connect(&CanliBolgeYayini::ortak(), &CanliBolgeYayini::bildirildi,
                                     [&](QWidget* w, const QString& m) {
                                         sonBolge = w;
                                         sonMetin = m;
                                     });
    int donus = 0, kapat = 0;
    masaustu_kabugu::Bant tam(
        QStringLiteral("Bağlantı geldi."), [&] { ++donus; }, [&] { ++kapat; });
    EXPECT_EQ(tam.objectName(), "masaustu-bant");
    EXPECT_EQ(tam.metinEtiketi()->text(), "Bağlantı geldi.");
    EXPECT_EQ(sonBolge, tam.metinEtiketi());
    EXPECT_EQ(sonMetin, "Bağlantı geldi.");
    auto* don = tam.findChild<QPushButton*>("masaustu-webe-don");
    ASSERT_NE(don, nullptr);
    EXPECT_EQ(don->text(), "Web paneline dön");
    auto* kapa = tam.findChild<QToolButton*>("masaustu-bant-kapat");
    ASSERT_NE(kapa, nullptr);
    EXPECT_EQ(kapa->toolTip(), "Bildirimi kapat");
    don->click();
    kapa->click();
    EXPECT_EQ(donus, 1);
    EXPECT_EQ(kapat, 1);

    // Empty functions mean that the buttons are not created at all, so the user never sees one
    // that does nothing.
    masaustu_kabugu::Bant yalin(QStringLiteral("Bağlantı yok."), {}, {});
    EXPECT_EQ(yalin.findChild<QPushButton*>("masaustu-webe-don"), nullptr);
    EXPECT_EQ(yalin.findChild<QToolButton*>("masaustu-bant-kapat"), nullptr);
    // The publisher is shared and outlives this test, while the lambda refers to local variables.
    // The connection has to end before they do.
    QObject::disconnect(baglanti);
}

TEST(HataKatmani, DugmelerOdakVeSarma) {
    QStringList cagrilar;
    for (const bool tarayici : {false, true}) {
        SCOPED_TRACE(tarayici);
        cagrilar.clear();
        // Stays empty in the first round, and an empty function must leave out the browser button.
        std::function<void()> ac;
        if (tarayici) ac = [&] { cagrilar << "tarayici"; };
        HataKatmani k(
            QStringLiteral("Sunucuya ulaşılamadı. İnternet bağlantınızı denetleyin."),
            [&] { cagrilar << "yeniden"; }, ac, [&] { cagrilar << "uygulama"; });
        k.resize(900, 500);
        etkinlestir(&k);
        EXPECT_EQ(k.objectName(), "masaustu-hata");
        auto* baslik = k.findChild<QLabel*>("masaustu-hata-basligi");
        ASSERT_NE(baslik, nullptr);
        EXPECT_EQ(baslik->text(), "Web paneli açılamadı.");
        // The title is exposed as a heading, so screen reader users can jump to it.
        EXPECT_EQ(cubukDugumu(baslik)->role(), QAccessible::Heading);
        EXPECT_EQ(k.findChild<CanliEtiket*>("masaustu-hata-metni")->text(),
                  "Sunucuya ulaşılamadı. İnternet bağlantınızı denetleyin.");
        auto* yeniden = k.findChild<QPushButton*>("masaustu-yeniden-dene");
        auto* ac2 = k.findChild<QPushButton*>("masaustu-tarayicida-ac");
        auto* gec = k.findChild<QPushButton*>("masaustu-uygulamaya-gec");
        ASSERT_TRUE(yeniden && gec);
        EXPECT_EQ(ac2 != nullptr, tarayici);
        // Focus starts on the retry button, so the keyboard can act at once without a Tab.
        EXPECT_EQ(QApplication::focusWidget(), yeniden);
        EXPECT_EQ(yeniden->property("dolu").toBool(), true);
        EXPECT_EQ(gec->property("dolu").toBool(), false);
        // Geniş alanda tek satır.
        EXPECT_EQ(gec->y(), yeniden->y());
        yeniden->click();
        if (ac2) ac2->click();
        gec->click();
        const QStringList beklenen = tarayici ? QStringList{"yeniden", "tarayici", "uygulama"}
                                              : QStringList{"yeniden", "uygulama"};
        EXPECT_EQ(cagrilar, beklenen);
        // Dar alanda düğmeler alt satırlara kayar, taşmaz.
        k.resize(260, 500);
        olaylar();
        EXPECT_GT(gec->y(), yeniden->y());
        // right() is x + width - 1, so a button ending exactly at the edge still passes.
        EXPECT_LE(gec->geometry().right(), k.width());
    }
}

TEST(HataKatmani, KurulurkenAyriPencereAcmaz) {
    // Metin etiketi yerleşime girmeden gösterilince ayrı bir pencere olarak açılıp uygulamanın
    // penceresinden etkinliği alıyordu: "Yeniden dene" odakta kalsa da halkası çizilmiyordu.
    // Kurulurken gösterilen her pencere (yerleşime girince gizlense de etkinliği almıştır).
    PencereSayaci sayac;
    // A filter on the application sees the events of every object, including a label that has no
    // parent yet. It must be in place before the constructor runs, as that is where a stray window
    // would open.
    qApp->installEventFilter(&sayac);
    HataKatmani k(
        QStringLiteral("Sunucuya ulaşılamadı."), [] {}, {}, [] {});
    // Pending events are processed while the counter still listens, so a window whose showing was
    // put off is counted too.
    olaylar();
    // Removed before etkinlestir shows the layer, whose own window would otherwise be counted.
    qApp->removeEventFilter(&sayac);
    EXPECT_EQ(sayac.acilan, 0);
    k.resize(600, 400);
    etkinlestir(&k);
    EXPECT_TRUE(k.isActiveWindow());
    EXPECT_TRUE(k.findChild<CanliEtiket*>("masaustu-hata-metni")->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), k.findChild<QPushButton*>("masaustu-yeniden-dene"));
}
