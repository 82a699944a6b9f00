// Masaüstü kabuğunun çubukları ve katmanları: geniş ve dar üst çubuk (web paneli ve uygulama
// ekranları, çevrimiçi ve çevrimdışı), bantlar, hata katmanı (geniş ve dar).

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "arayuz/erisim.h"
#include "arayuz/tek_satir_etiket.h"
#include "galeri/galeri.h"
#include "masaustu/bant.h"
#include "masaustu/hata_katmani.h"
#include "masaustu/masaustu_metinleri.h"
#include "masaustu/ust_cubuk.h"

using namespace lorbek;

namespace {

QWidget* masaustuBasligi(const QString& metin) {
    auto* l = new QLabel(metin);
    l->setWordWrap(true);
    baslikYap(l, 3);
    return l;
}

UstCubuk* masaustuCubugu(bool genis, MasaustuGorunumu g, bool cevrimici, bool secici) {
    UstCubuk::Ayar a;
    a.genis = genis;
    a.gorunum = g;
    a.cevrimici = cevrimici;
    // Seçicinin yüzü: sığmayan ad "…" ile kısalır.
    if (secici) a.secici = new TekSatirEtiket(QStringLiteral("Çağlayan Gıda — Merkez Şube ▾"));
    a.secince = [](MasaustuGorunumu) {};
    // One empty action is assigned to all four fields, so every one of them holds a callable and
    // pressing a button has no effect.
    a.geri = a.yenile = a.yazdir = a.asistan = [] {};
    return new UstCubuk(a);
}

QWidget* masaustuSayfasi() {
    // The page is a single column in which a heading precedes each group of samples, so a new
    // sample belongs right after its own heading.
    auto* kok = new QWidget;
    kok->setProperty("sayfa", true);
    auto* l = new QVBoxLayout(kok);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(10);
    l->addWidget(masaustuBasligi(QStringLiteral("Üst çubuk: web paneli, geniş")));
    l->addWidget(masaustuCubugu(true, MasaustuGorunumu::web, true, true));
    l->addWidget(masaustuBasligi(QStringLiteral("Üst çubuk: uygulama ekranları, çevrimdışı")));
    l->addWidget(masaustuCubugu(true, MasaustuGorunumu::uygulama, false, false));
    l->addWidget(masaustuBasligi(QStringLiteral("Üst çubuk: dar (899 px altı)")));
    auto* dar = masaustuCubugu(false, MasaustuGorunumu::web, false, true);
    // The scene window can be wider than the narrow layout is meant for. The cap keeps this bar at
    // 899 pixels or less, in line with its heading.
    dar->setMaximumWidth(899);
    l->addWidget(dar);
    l->addWidget(masaustuBasligi(QStringLiteral("Bantlar")));
    l->addWidget(new masaustu_kabugu::Bant(
        MasaustuMetinleri::baglantiGeldi(3), [] {}, [] {}));
    // Both callbacks are empty here, in contrast to the band above, so the band is also drawn
    // without actions.
    l->addWidget(new masaustu_kabugu::Bant(
        QStringLiteral("Web paneline kendiliğinden giriş yapılamadı; giriş sayfası görünebilir."),
        {}, {}));
    l->addWidget(masaustuBasligi(QStringLiteral("Hata katmanı")));
    auto* hata = new HataKatmani(
        QStringLiteral("Sunucuya ulaşılamadı. İnternet bağlantınızı denetleyin."), [] {}, [] {},
        [] {});
    l->addWidget(hata);
    l->addWidget(masaustuBasligi(QStringLiteral("Hata katmanı: tarayıcı düğmesi yok, alçak alan")));
    // The second callback is left empty, which is the case without the browser button. The fixed
    // height of 220 set below then shows how the layer copes with little room.
    auto* alcak = new HataKatmani(
        MasaustuMetinleri::webView2Baslatilamadi(QStringLiteral("zaman aşımı")), [] {}, {}, [] {});
    alcak->setFixedHeight(220);
    l->addWidget(alcak);
    l->addStretch();
    return kok;
}

}  // namespace

GALERI_SAHNESI(masaustu_cubuklari) {
    QScrollArea pencere;
    // Lets the page follow the width of the viewport, so the bars and wrapped headings are laid
    // out for the scene's window size.
    pencere.setWidgetResizable(true);
    pencere.setFrameShape(QFrame::NoFrame);
    auto* s = masaustuSayfasi();
    // The scroll area takes ownership of the page, so it is deleted with pencere when the scene
    // ends and must not be deleted separately.
    pencere.setWidget(s);
    temaUygula(&pencere, sahne.tema());
    pencere.resize(sahne.pencere());
    pencere.show();
    pencere.activateWindow();
    sahne.olaylar();
    // The page is passed along with the window because it is the scrolled content and may be
    // taller than the visible area.
    sahne.cek(QStringLiteral("cubuklar"), &pencere, s);
}
