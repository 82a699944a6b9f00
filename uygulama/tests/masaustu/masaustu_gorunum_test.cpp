// Masaüstü çubuğunun görünürlüğü: seçili görünüm bölümü yalnız renkle değil dolgu ve yazı
// kalınlığıyla da ayrılır; simgeler ve dokunma hedefleri yazı ölçeğiyle büyür.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QToolButton>
#include <QVBoxLayout>

#include "../arayuz/girdi.h"
#include "arayuz/tema.h"
#include "ekranlar/ortak/simge_dugmesi.h"
#include "ekranlar/tercihler.h"
#include "masaustu/baglanti_durumu.h"
#include "masaustu/bant.h"
#include "masaustu/ust_cubuk.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Builds a wide bar with g as the selected view and callbacks that do nothing. The connection
// state and the selector keep their defaults, and the caller's layout takes ownership.
UstCubuk* gorunumCubugu(MasaustuGorunumu g) {
    UstCubuk::Ayar a;
    a.genis = true;
    a.gorunum = g;
    a.secince = [](MasaustuGorunumu) {};
    a.geri = a.yenile = a.yazdir = a.asistan = [] {};
    return new UstCubuk(a);
}

// Resimde renge (kanal başına 6'ya dek ayrımla) uyan piksel sayısı.
int gorunumPikseli(const QImage& resim, const QColor& renk) {
    // All three channels must be close at once. For a target of (100, 100, 100), the pixel (106,
    // 94, 100) counts, while (107, 100, 100) does not.
    int n = 0;
    for (int y = 0; y < resim.height(); ++y)
        for (int x = 0; x < resim.width(); ++x) {
            const QColor c = resim.pixelColor(x, y);
            if (std::abs(c.red() - renk.red()) <= 6 && std::abs(c.green() - renk.green()) <= 6 &&
                std::abs(c.blue() - renk.blue()) <= 6)
                ++n;
        }
    return n;
}

}  // namespace

TEST(MasaustuGorunum, SeciliBolumDolguVeKalinYaziylaAyrilir) {
    for (const char* json : {R"({"theme":"light"})", R"({"contrast":"high_dark"})"}) {
        SCOPED_TRACE(json);
        // Light brightness is passed both times, so the dark high-contrast case has to come from
        // the JSON alone.
        const Tema t = lorbekTema(Tercihler::metin(QString::fromUtf8(json)), Parlaklik::acik);
        QWidget pencere;
        auto* l = new QVBoxLayout(&pencere);
        l->addWidget(gorunumCubugu(MasaustuGorunumu::web));
        temaUygula(&pencere, t);
        pencere.resize(1000, 80);
        etkinlestir(&pencere);
        auto* web = pencere.findChild<QToolButton*>(QStringLiteral("masaustu-gorunum-web"));
        auto* uyg = pencere.findChild<QToolButton*>(QStringLiteral("masaustu-gorunum-uygulama"));
        // Stops the test before a missing button is dereferenced; findChild() returns null when an
        // object name no longer matches.
        ASSERT_TRUE(web && uyg);
        ASSERT_TRUE(web->isChecked());
        // Seçili bölüm birincil renkle dolu (çubuktan en az 3:1), seçimsiz bölümde o renk yok.
        EXPECT_GE(karsitlik(t.sema.birincil, t.sema.yuzeyKap), 3.0);
        // More than a quarter of the button must be filled, so a coloured outline or coloured text
        // does not pass. A 100 x 40 button needs over 1000 matching pixels.
        EXPECT_GT(gorunumPikseli(web->grab().toImage(), t.sema.birincil),
                  web->width() * web->height() / 4);
        // The counter tolerates small differences, so zero also rules out shades close to the
        // primary colour.
        EXPECT_EQ(gorunumPikseli(uyg->grab().toImage(), t.sema.birincil), 0);
        // Renge bakmadan da: seçili bölümün yazısı kalın.
        EXPECT_GT(QFontInfo(web->font()).weight(), QFontInfo(uyg->font()).weight());
    }
}

TEST(MasaustuGorunum, SimgelerVeHedeflerYaziOlcegiyleBuyur) {
    for (const double olcek : {1.0, 2.0}) {
        SCOPED_TRACE(olcek);
        // Everything except the text scale stays at the theme's defaults, so a size difference
        // between the two passes can only come from the scale.
        Tema t;
        t.yaziOlcegi = olcek;
        QWidget pencere;
        auto* l = new QVBoxLayout(&pencere);
        l->addWidget(gorunumCubugu(MasaustuGorunumu::web));
        auto* baglanti = new masaustu_kabugu::BaglantiDurumu(false, true);
        l->addWidget(baglanti);
        auto* bant = new masaustu_kabugu::Bant(
            QStringLiteral("Bağlantı geldi."), [] {}, [] {});
        l->addWidget(bant);
        temaUygula(&pencere, t);
        pencere.resize(1200, 400);
        etkinlestir(&pencere);
        // Both scales are whole numbers, so the conversion loses nothing. At scale 2 the checks
        // below expect 48 x 48 icons, a height of at least 96 and an indicator at least 56 wide.
        const int k = int(olcek);
        EXPECT_EQ(bant->findChild<SimgeEtiketi*>()->size(), QSize(24, 24) * k);
        EXPECT_GE(baglanti->sizeHint().height(), 48 * k);
        EXPECT_GE(baglanti->sizeHint().width(), (4 + 20 + 4) * k);
        // The object name carries the button's visible label, so changing that label also breaks
        // this lookup.
        auto* geri = pencere.findChild<QToolButton*>(QStringLiteral("masaustu-Geri"));
        EXPECT_EQ(geri->iconSize(), QSize(24, 24) * k);
        EXPECT_GE(geri->width(), 48 * k);
    }
}
