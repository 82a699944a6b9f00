/*
 * Checks the theme layer on live widgets: how a theme spreads through a widget tree, when watchers
 * are told of it, and which colours end up on screen. Most tests turn a JSON settings text into a
 * theme and then take one of two paths. Drawing tests dress a small window, grab the control and
 * count pixels near a role colour, while legibility tests compute contrast ratios straight from
 * the colour scheme. The drawing path depends on order: the theme is applied, the window is
 * activated, events are drained, and only then is the picture taken.
 */
#include "arayuz/tema.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "arayuz/kapsam.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/secenek.h"
#include "ekranlar/tercihler.h"
#include "girdi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// The brightness argument is the same in each call, so two themes made here differ only through
// their JSON.
Tema tema(const char* json) {
    return lorbekTema(Tercihler::metin(QString::fromUtf8(json)), Parlaklik::acik);
}

// Stil değişikliğinde gördüğü temayı kaydeden denetim.
class Yoklayici : public QWidget {
  public:
    using QWidget::QWidget;
    QList<bool> gorulenKoyu;

  protected:
    void changeEvent(QEvent* e) override {
        // The theme is looked up during the event itself, not afterwards, because the test is
        // about what a widget sees at that moment. The base handler still runs, so normal style
        // handling continues.
        if (e->type() == QEvent::StyleChange) gorulenKoyu << Tema::of(this).koyu();
        QWidget::changeEvent(e);
    }
};

// Resimde renge (kanal başına en çok `fark` ayrımla) uyan piksellerin sayısı.
int pikselSayisi(const QImage& resim, const QColor& renk, int fark = 6) {
    int n = 0;
    for (int y = 0; y < resim.height(); ++y) {
        for (int x = 0; x < resim.width(); ++x) {
            const QColor c = resim.pixelColor(x, y);
            if (std::abs(c.red() - renk.red()) <= fark &&
                std::abs(c.green() - renk.green()) <= fark &&
                std::abs(c.blue() - renk.blue()) <= fark)
                ++n;
        }
    }
    return n;
}

// Temalı pencerede tek denetim.
struct Sahne {
    // The root lives on the stack and owns w once the layout has adopted it, so w is valid only as
    // long as the Sahne is.
    QWidget kok;
    QWidget* w;
    Sahne(QWidget* denetim, const Tema& t) : w(denetim) {
        auto* l = new QVBoxLayout(&kok);
        // This button comes before w in the tab order, so the window has something other than the
        // tested control to focus when it is activated. The unfocused pixel count relies on that.
        l->addWidget(new QPushButton(QStringLiteral("önce")));
        l->addWidget(w);
        l->addStretch();
        temaUygula(&kok, t);
        kok.resize(420, 320);
        etkinlestir(&kok);
    }
    QImage resim() {
        // Focus and style changes reach the screen through events, so they are drained before the
        // grab. Only w is grabbed, which keeps the colours of the button above it out of the
        // count.
        olaylar();
        return w->grab().toImage();
    }
};

}  // namespace

TEST(Tema, KapsamStilSayfasindanOnceGuncellenir) {
    // Stil değişikliğinde temaya bakan denetim eskisini değil yeni temayı görür.
    QWidget kok;
    auto* y = new Yoklayici(&kok);
    temaUygula(&kok, tema(R"({"theme":"light"})"));
    kok.show();
    olaylar();
    // The first theme and the showing of the window may already have recorded light entries.
    // Clearing the list leaves only what the switch to dark produces.
    y->gorulenKoyu.clear();
    temaUygula(&kok, tema(R"({"theme":"dark"})"));
    // An empty list would satisfy the next check without any style change having been seen, so it
    // is ruled out first.
    ASSERT_FALSE(y->gorulenKoyu.isEmpty());
    EXPECT_FALSE(y->gorulenKoyu.contains(false));
    EXPECT_TRUE(Tema::of(y).koyu());
}

TEST(Tema, IzleyiciTemaDegisinceVeBaskaAgacaTasininca) {
    const Tema acik = tema(R"({"theme":"light"})");
    const Tema koyu = tema(R"({"theme":"dark"})");
    const Tema yuksek = tema(R"({"contrast":"high_dark","font_scale":150})");
    QWidget a, b;
    temaUygula(&a, acik);
    temaUygula(&b, yuksek);
    auto* w = new QWidget(&a);
    QList<Tema> gorulen;
    // The callback holds gorulen by reference, so the watched widget has to go before the list
    // does; w is deleted at the end of the test for its own sake and for this.
    temayiIzle(w, [&](const Tema& t) { gorulen << t; });

    // The steps run in order on the same widgets and each starts from the state the previous one
    // left. Reordering them changes the expected results: showing a brings no call only because w
    // has already seen the dark theme.
    struct Adim {
        const char* ad;
        std::function<void()> yap;
        std::optional<Tema> beklenen;  // yoksa çağrılmaz
    };
    // The fifth step finds its scope through w, which by then sits under b, so it changes b's
    // theme and leaves a dark. The last part of the test relies on a still being dark.
    const std::vector<Adim> adimlar = {
        {"aynı tema yeniden", [&] { temaUygula(&a, acik); }, std::nullopt},
        {"tema değişir", [&] { temaUygula(&a, koyu); }, koyu},
        {"gösterilir (tema aynı)", [&] { a.show(); }, std::nullopt},
        {"başka ağaca taşınır", [&] { w->setParent(&b); }, yuksek},
        {"kapsam doğrudan değişir", [&] { kapsamBul<TemaKapsami>(w)->degistir(acik); }, acik},
        {"ağaçtan çıkar", [&] { w->setParent(nullptr); }, Tema{}},
    };
    // Registering the watcher already delivers the current theme once, before any step has run.
    ASSERT_EQ(gorulen.size(), 1);
    EXPECT_EQ(gorulen.last(), acik);
    for (const auto& adim : adimlar) {
        SCOPED_TRACE(adim.ad);
        const qsizetype once = gorulen.size();
        adim.yap();
        olaylar();
        if (adim.beklenen) {
            // Exactly one more call is required, so a watcher that fires twice for a single change
            // fails here as well.
            ASSERT_EQ(gorulen.size(), once + 1);
            EXPECT_EQ(gorulen.last(), *adim.beklenen);
        } else {
            EXPECT_EQ(gorulen.size(), once);
        }
    }
    // Ata sonradan ağaca girer: gösterilince tema bulunur.
    auto* ara = new QWidget;
    w->setParent(ara);
    const qsizetype once = gorulen.size();
    // Here it is the parent of w that moves, not w itself, so w's own parent stays the same. The
    // check asks for at least one new call instead of exactly one, and then looks at the last
    // theme received.
    ara->setParent(&a);
    ara->show();
    olaylar();
    ASSERT_GT(gorulen.size(), once);
    EXPECT_EQ(gorulen.last(), koyu);
    delete w;
    temaUygula(&a, koyu);  // izleyici denetimle gitti
}

TEST(Tema, OdakCercevesiHerDenetimTurunde) {
    // Güçlü odak: 4 piksellik çerçeve. Düğme benzerleri temanın odak renginde, metin alanları
    // birincil renkte; odak yokken o renkte çerçeve yok.
    const Tema t = tema(R"({"theme":"dark","strong_focus":true})");
    // metinAlani selects both the expected colour and the expected thickness in the loop below.
    struct Tur {
        const char* ad;
        std::function<QWidget*()> kur;
        bool metinAlani;
    };
    const std::vector<Tur> turler = {
        {"düğme", [] { return new QPushButton(QStringLiteral("Kaydet")); }, false},
        {"dolu düğme", [] { return new EtiketliDugme(QStringLiteral("Yeni satış"), [] {}); },
         false},
        {"seçili çip",
         [] {
             return new Secenek({QStringLiteral("Nakit"), std::nullopt, true, {}, false});
         },
         false},
        {"simge düğmesi",
         [] {
             auto* b = new QToolButton;
             b->setText(QStringLiteral("T"));
             b->setFocusPolicy(Qt::StrongFocus);
             return b;
         },
         false},
        {"açılır kutu",
         [] {
             auto* c = new QComboBox;
             c->addItems({QStringLiteral("Merkez kasa"), QStringLiteral("Şube")});
             return c;
         },
         false},
        {"onay kutusu", [] { return new QCheckBox(QStringLiteral("Fişi yazdır")); }, false},
        {"seçenek düğmesi", [] { return new QRadioButton(QStringLiteral("Nakit")); }, false},
        {"sekme çubuğu",
         [] {
             auto* s = new QTabBar;
             s->addTab(QStringLiteral("Bekleyen"));
             s->addTab(QStringLiteral("Gönderilen"));
             return s;
         },
         false},
        {"liste",
         [] {
             auto* l = new QListWidget;
             l->addItems({QStringLiteral("Şükrü"), QStringLiteral("Ayşe")});
             // A current row gives the list a highlighted line even without focus. That highlight
             // must not use the focus colour, or the unfocused count would not be zero.
             l->setCurrentRow(0);
             return l;
         },
         false},
        {"metin alanı", [] { return new QLineEdit(QStringLiteral("1.250,50")); }, true},
        {"çok satırlı metin", [] { return new QTextEdit(QStringLiteral("Açıklama")); }, true},
        {"düz metin", [] { return new QPlainTextEdit(QStringLiteral("Açıklama")); }, true},
    };
    for (const auto& tur : turler) {
        SCOPED_TRACE(tur.ad);
        Sahne s(tur.kur(), t);
        const QColor renk = tur.metinAlani ? t.sema.birincil : t.odakRengi;
        // Text fields are held to a frame one pixel thicker than the other controls: 5 where
        // odakKalinligi is 4.
        const int kalinlik = tur.metinAlani ? t.odakKalinligi + 1 : t.odakKalinligi;
        const int odaksiz = pikselSayisi(s.resim(), renk);
        // Focus arrives with the tab reason, as it would for somebody moving through the window by
        // keyboard.
        s.w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(s.w->hasFocus());
        const int odakli = pikselSayisi(s.resim(), renk);
        EXPECT_EQ(odaksiz, 0);
        // The bound is about half of a square frame and far less of a wide one, which leaves room
        // for rounded corners and smoothing. For a 200 by 40 control and thickness 4 it asks for 2
        // * 4 * 40 = 320 pixels, while a full frame has 2 * 4 * (200 + 40) - 64 = 1856.
        EXPECT_GE(odakli - odaksiz, 2 * kalinlik * std::min(s.w->width(), s.w->height()));
    }
}

TEST(Tema, GostergelerVeKaydirmaCubuguTemaninRenginde) {
    // Yerleşik stilin çizdiği gösterge koyu temada zemine karışıyordu: gösterge, işaret, ok ve
    // tutamak temanın rolleriyle çizilir.
    for (const char* json : {R"({"theme":"dark"})", R"({"contrast":"high_light"})"}) {
        SCOPED_TRACE(json);
        const Tema t = tema(json);
        const RenkSemasi& r = t.sema;
        struct Durum {
            const char* ad;
            std::function<QWidget*()> kur;
            // Colours in bulunur must appear in the grab and those in bulunmaz must not. For the
            // unchecked box this means an outline in the line colour and no trace of the primary
            // colour that marks the checked state.
            std::vector<QColor> bulunur;
            std::vector<QColor> bulunmaz;
        };
        const std::vector<Durum> durumlar = {
            {"işaretsiz onay kutusu",
             [] { return new QCheckBox(QStringLiteral("Sesli onay")); },
             {r.cizgi},
             {r.birincil}},
            {"işaretli onay kutusu",
             [] {
                 auto* c = new QCheckBox(QStringLiteral("Fişi yazdır"));
                 // Two colours are expected once it is checked: the fill and the mark drawn on top
                 // of it. A fill without a visible mark would fail.
                 c->setChecked(true);
                 return c;
             },
             {r.birincil, r.birincilUzeri},
             {}},
            {"seçili seçenek düğmesi",
             [] {
                 auto* c = new QRadioButton(QStringLiteral("Nakit"));
                 c->setChecked(true);
                 return c;
             },
             {r.birincil},
             {}},
            {"açılır kutunun oku",
             [] {
                 auto* c = new QComboBox;
                 // The item text is blank on purpose. Letters would be drawn in the text colour
                 // and could reach the pixel count by themselves, hiding a missing arrow.
                 c->addItem(QStringLiteral("  "));
                 return c;
             },
             {r.yuzeyUzeri, r.cizgi},
             {}},
            {"kaydırma çubuğu",
             [] {
                 auto* k = new QScrollBar(Qt::Vertical);
                 // A range gives the bar something to scroll and the fixed height leaves room for
                 // both handle and track, each of which has its own expected colour.
                 k->setRange(0, 100);
                 k->setFixedHeight(200);
                 return k;
             },
             {r.cizgi, r.yuzeyKapDusuk},
             {}},
        };
        for (const auto& d : durumlar) {
            SCOPED_TRACE(d.ad);
            Sahne s(d.kur(), t);
            const QImage resim = s.resim();
            // İnce çizgiler yumuşatılır: bulunacak renkte biraz pay.
            for (const QColor& c : d.bulunur)
                EXPECT_GT(pikselSayisi(resim, c, 24), 8) << c.name().toStdString();
            // Absence is tested with the default tolerance of 6. The wider 24 used for presence
            // could mistake a neighbouring shade for the forbidden colour.
            for (const QColor& c : d.bulunmaz)
                EXPECT_EQ(pikselSayisi(resim, c), 0) << c.name().toStdString();
        }
    }
}

TEST(Tema, RolCiftleriHerTemadaEsiklerinUstunde) {
    // Ekranların çizdiği rol çiftleri: metin zemininde en az 4,5:1, durum ve denetim göstergesi
    // komşusundan en az 3:1. Galeri aynı çiftleri görüntülerin piksellerinden de ölçer.
    const char* temalar[] = {R"({"theme":"light"})", R"({"theme":"dark"})",
                             R"({"contrast":"high_dark"})", R"({"contrast":"high_light"})"};
    for (const char* json : temalar) {
        SCOPED_TRACE(json);
        const Tema t = tema(json);
        const RenkSemasi& s = t.sema;
        // Shaded table rows have a background derived from the scheme, so text and amount colours
        // have to stay legible on it as well as on the plain surface.
        const QColor golge = golgeliSatirRengi(s);
        struct Cift {
            const char* ad;
            QColor on, zemin;
            // Smallest accepted contrast ratio between on and zemin; a pair that lands exactly on
            // it passes.
            double esik;
        };
        const std::vector<Cift> ciftler = {
            {"metin / yüzey", s.yuzeyUzeri, s.yuzey, 4.5},
            {"ikincil metin / yüzey", s.yuzeyVaryantUzeri, s.yuzey, 4.5},
            {"metin / gölgeli satır", s.yuzeyUzeri, golge, 4.5},
            {"alacak / gölgeli satır", s.basari, golge, 4.5},
            {"alacak / yüzey", s.basari, s.yuzey, 4.5},
            {"hata / gölgeli satır", s.hata, golge, 4.5},
            {"bekliyor hapı", s.uyariKapUzeri, s.uyariKap, 4.5},
            {"gönderildi hapı", s.basariKapUzeri, s.basariKap, 4.5},
            {"reddedildi hapı", s.hataKapUzeri, s.hataKap, 4.5},
            {"çevrimdışı bandı", s.uyariKapUzeri, s.uyariKap, 4.5},
            {"seçili bölüm yazısı", s.birincilUzeri, s.birincil, 4.5},
            {"seçili sekme etiketi / çubuk", s.birincil, s.yuzeyKap, 4.5},
            {"seçili sekme hapı / çubuk", s.birincil, s.yuzeyKap, 3.0},
            {"seçili bölüm / çubuk", s.birincil, s.yuzeyKap, 3.0},
            {"seçimsiz sekme / çubuk", s.yuzeyVaryantUzeri, s.yuzeyKap, 4.5},
            {"yer tutucu / alan", s.yerTutucu, s.yuzey, 4.5},
            {"yer tutucu / diyalog kartı", s.yerTutucu, s.yuzeyKapYuksek, 4.5},
            // Boş alan dolu görünmesin: yer tutucu yazılmış metinden gözle ayrılır.
            {"yazılmış metin / yer tutucu", s.yuzeyUzeri, s.yerTutucu, 1.5},
        };
        // The pair's name is added to the failure text, and EXPECT lets the loop go on, so one run
        // reports each pair that falls short in this theme.
        for (const Cift& c : ciftler) EXPECT_GE(karsitlik(c.on, c.zemin), c.esik) << c.ad;
        // Qt takes the placeholder colour from this palette role, so a correct value in the scheme
        // alone would not reach the fields.
        EXPECT_EQ(t.palet().color(QPalette::Active, QPalette::PlaceholderText), s.yerTutucu);
        // Her kayıt durumunun kendi rengi: bekliyor, gönderildi ve reddedildi ayrı.
        EXPECT_NE(s.uyariKap, s.basariKap);
        EXPECT_NE(s.uyariKap, s.hataKap);
        EXPECT_NE(s.basariKap, s.hataKap);
        // The variant line colour is held to 3:1 only in high contrast themes, and there against
        // both the page surface and the low container surface.
        if (t.yuksekKontrast) {
            // Yüksek karşıtlıkta kart çerçeveleri tablolar gibi tam çizgi renginde.
            EXPECT_GE(karsitlik(s.cizgiVaryant, s.yuzey), 3.0);
            EXPECT_GE(karsitlik(s.cizgiVaryant, s.yuzeyKapDusuk), 3.0);
        }
    }
}

TEST(Tema, SecimCipiHerTemadaOkunurVeSeciliHaliYuzeydenAyrilir) {
    // Seçili çipin dolgusu koyu temalarda yüzeyden 2:1 ayrılıyor, açık temalarda 1,3:1'de
    // kalıyordu: seçim yalnız onay işaretine kalıyordu. Yazı her iki hâlde de kendi zemininde
    // (seçimsizde yüzey ve kart) okunur; odak halkası yüzeyden ayrılır.
    const char* temalar[] = {R"({"theme":"light"})", R"({"theme":"dark"})",
                             R"({"contrast":"high_dark"})", R"({"contrast":"high_light"})"};
    for (const char* json : temalar) {
        SCOPED_TRACE(json);
        const Tema t = tema(json);
        const RenkSemasi& s = t.sema;
        // The same function supplies the colours for both states, so the pairs below are checked
        // against what the theme hands out for chips, not against raw scheme roles.
        const SecenekRenkleri secili = t.secenekRenkleri(true);
        const SecenekRenkleri secimsiz = t.secenekRenkleri(false);
        struct Cift {
            const char* ad;
            QColor on, zemin;
            double esik;
        };
        // The selected text is measured on the chip's own fill. The unselected text is measured on
        // the page and card surfaces, since an unselected chip lets them show through.
        const std::vector<Cift> ciftler = {
            {"seçili yazı / dolgu", secili.yazi, secili.zemin, 4.5},
            {"seçimsiz yazı / yüzey", secimsiz.yazi, s.yuzey, 4.5},
            {"seçimsiz yazı / kart", secimsiz.yazi, s.yuzeyKapDusuk, 4.5},
            {"seçili dolgu / yüzey", secili.zemin, s.yuzey, 3.0},
            {"seçili dolgu / kart", secili.zemin, s.yuzeyKapDusuk, 3.0},
            {"seçimsiz çerçeve / yüzey", secimsiz.cerceve, s.yuzey, 3.0},
            {"odak halkası / yüzey", t.odakRengi, s.yuzey, 3.0},
        };
        for (const Cift& c : ciftler) EXPECT_GE(karsitlik(c.on, c.zemin), c.esik) << c.ad;
        // Full transparency is what makes the two surface checks above valid; with a fill of its
        // own, the unselected text would have to be measured against that fill instead.
        EXPECT_EQ(secimsiz.zemin.alpha(), 0);
    }
}

TEST(Tema, YerTutucuHerTemadaKendiRengindeCizilir) {
    // Stil sayfasının "color" kuralı yer tutucuyu yazının yarı saydamına çeviriyordu (açık temada
    // 3,3:1); yüksek karşıtlıkta da yazının rengindeydi (boş alan dolu görünüyordu).
    const char* temalar[] = {R"({"theme":"light"})", R"({"theme":"dark"})",
                             R"({"contrast":"high_dark"})", R"({"contrast":"high_light"})"};
    for (const char* json : temalar) {
        SCOPED_TRACE(json);
        const Tema t = tema(json);
        // The field stays empty so that the placeholder is drawn, and the Sahne takes ownership of
        // it.
        auto* alan = new QLineEdit;
        alan->setPlaceholderText(QStringLiteral("Bölüm ya da kişi ara"));
        Sahne s(alan, t);
        const QImage resim = s.resim();
        EXPECT_EQ(alan->palette().color(QPalette::Active, QPalette::PlaceholderText),
                  t.sema.yerTutucu);
        // Yer tutucunun yazısı (çerçeve dışında: yüksek karşıtlıkta çerçeve yazının renginde).
        const QRect imlec = alan->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // In an empty field the cursor stands where the placeholder begins, so its rectangle gives
        // the left edge and the line height, and the font metrics give the width. The 3 pixel
        // shift skips the cursor itself. Widget coordinates are used directly as image pixels,
        // which match at a device pixel ratio of 1.
        const QImage yazi = resim.copy(
            imlec.left() + 3, imlec.top(),
            alan->fontMetrics().horizontalAdvance(alan->placeholderText()), imlec.height());
        // A tolerance of 2 keeps the placeholder colour apart from the text colour, which the next
        // check requires to be absent.
        EXPECT_GT(pikselSayisi(yazi, t.sema.yerTutucu, 2), 20);
        EXPECT_EQ(pikselSayisi(yazi, t.sema.yuzeyUzeri, 2), 0);
        // Alan yeniden cilalansa da (hata biçimi) renk kalır.
        alan->setProperty("hata", true);
        // Changing a dynamic property does not make Qt evaluate the style sheet again by itself,
        // so the control is restyled explicitly before its palette is read a second time.
        stiliYenile(alan);
        EXPECT_EQ(alan->palette().color(QPalette::Active, QPalette::PlaceholderText),
                  t.sema.yerTutucu);
    }
}
