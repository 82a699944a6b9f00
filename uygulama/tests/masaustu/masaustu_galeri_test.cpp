// Masaüstü kabuğunun çubukları ve katmanları açık, koyu ve yüksek karşıtlıklı temalarda: derleme
// klasöründe galeri/ altına PNG olarak yazılır (gözle bakmak için).

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include "../arayuz/girdi.h"
#include "../ekranlar/galeri_destegi.h"
#include "arayuz/erisim.h"
#include "ekranlar/tercihler.h"
#include "masaustu/bant.h"
#include "masaustu/hata_katmani.h"
#include "masaustu/masaustu_metinleri.h"
#include "masaustu/ust_cubuk.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Creates a heading at level 3 for one section of the gallery page. The label has no parent, so it
// must go straight into a layout, which then owns it.
QWidget* masaustuGaleriBasligi(const QString& metin) {
    auto* l = new QLabel(metin);
    baslikYap(l, 3);
    return l;
}

// The four toolbar actions and the view callback do nothing, because the bars are only painted.
// The placeholder selector is created only when secici is true, and a narrow bar is pinned to 520
// px so the page cannot stretch it.
UstCubuk* cubuk(bool genis, MasaustuGorunumu g, bool cevrimici, bool secici) {
    UstCubuk::Ayar a;
    a.genis = genis;
    a.gorunum = g;
    a.cevrimici = cevrimici;
    if (secici) a.secici = new QLabel(QStringLiteral("Çağlayan Gıda — Merkez Şube ▾"));
    a.secince = [](MasaustuGorunumu) {};
    a.geri = a.yenile = a.yazdir = a.asistan = [] {};
    auto* c = new UstCubuk(a);
    if (!genis) c->setFixedWidth(520);
    return c;
}

// Stacks every variant in one column. addWidget() reparents each widget to kok, so deleting the
// returned page frees them all.
QWidget* masaustuGaleriSayfasi() {
    auto* kok = new QWidget;
    kok->setProperty("sayfa", true);
    auto* l = new QVBoxLayout(kok);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(10);
    l->addWidget(masaustuGaleriBasligi(QStringLiteral("Üst çubuk: web paneli, geniş")));
    l->addWidget(cubuk(true, MasaustuGorunumu::web, true, true));
    l->addWidget(
        masaustuGaleriBasligi(QStringLiteral("Üst çubuk: uygulama ekranları, çevrimdışı")));
    l->addWidget(cubuk(true, MasaustuGorunumu::uygulama, false, false));
    l->addWidget(masaustuGaleriBasligi(QStringLiteral("Üst çubuk: dar (899 px altı)")));
    l->addWidget(cubuk(false, MasaustuGorunumu::web, false, true), 0, Qt::AlignLeft);
    l->addWidget(masaustuGaleriBasligi(QStringLiteral("Bantlar")));
    l->addWidget(new masaustu_kabugu::Bant(
        MasaustuMetinleri::baglantiGeldi(3), [] {}, [] {}));
    // Both callbacks are left empty here, unlike the band above, so the picture also shows a band
    // with nothing to press.
    l->addWidget(new masaustu_kabugu::Bant(
        QStringLiteral("Web paneline kendiliğinden giriş yapılamadı; giriş sayfası görünebilir."),
        {}, {}));
    l->addWidget(masaustuGaleriBasligi(QStringLiteral("Hata katmanı")));
    auto* hata = new HataKatmani(
        QStringLiteral("Sunucuya ulaşılamadı. İnternet bağlantınızı denetleyin."), [] {}, [] {},
        [] {});
    hata->setFixedHeight(260);
    l->addWidget(hata);
    l->addWidget(masaustuGaleriBasligi(QStringLiteral("Hata katmanı: dar, tarayıcı düğmesi yok")));
    // Only the middle callback is empty; that is the case the heading describes as having no
    // browser button.
    auto* dar = new HataKatmani(
        MasaustuMetinleri::webView2Baslatilamadi(QStringLiteral("zaman aşımı")), [] {}, {}, [] {});
    dar->setFixedSize(340, 300);
    l->addWidget(dar, 0, Qt::AlignLeft);
    l->addStretch();
    return kok;
}

}  // namespace

TEST(MasaustuGaleri, CubuklarVeKatmanlarTemalarda) {
    const QString klasor = galeriKlasoru();
    for (const auto& t : kTemalar) {
        std::unique_ptr<QWidget> s(masaustuGaleriSayfasi());
        // The brightness argument is light on every pass, so the difference between the pictures
        // comes from the JSON preference of each theme.
        temaUygula(s.get(), lorbekTema(Tercihler::metin(t.json), Parlaklik::acik));
        s->setFixedWidth(1000);
        etkinlestir(s.get());
        // The width is fixed first because wrapped text makes the height depend on it. olaylar()
        // then lets the layout settle before the page is grabbed.
        s->resize(s->width(), s->sizeHint().height());
        olaylar();
        const QImage resim = s->grab().toImage();
        const QString dosya = QStringLiteral("%1/masaustu-%2.png").arg(klasor, t.ad);
        ASSERT_TRUE(resim.save(dosya)) << dosya.toStdString();
        // Guards against a collapsed page: the two error layers (260 + 300), the margins (32) and
        // twelve gaps of 10 between thirteen widgets already add up to 712.
        EXPECT_GT(resim.height(), 700);
    }
}
