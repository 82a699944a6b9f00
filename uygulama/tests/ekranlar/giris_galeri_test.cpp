// Giriş ekranlarının yapı taşları galeride: onay şeridi (olağan, 10.000 TL üstü uyarısı, seçim
// gerekiyor, ses çıkmadı) bir formun üstünde; dört temada, yüzde 100, 150 ve 200 yazıda, 1366x768
// ve 1024x600 pencerelerde. Görüntüler derleme klasöründe galeri/ altına yazılır; pencereden taşan
// ya da sıkışan denetim testi düşürür.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "../arayuz/girdi.h"
#include "../ses/duyuru_kaydi.h"
#include "../ses/kayitli_seslendirici.h"
#include "arayuz/erisim.h"
#include "arayuz/tema.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/form_govdesi.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "ekranlar/ortak/onay_seridi.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "galeri_destegi.h"
#include "ses/ses_taslagi.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// Lays out the same expense form for each combination of strip state, theme, text scale and window
// size, which gives 24 pictures per theme. A page is built, themed, sized and shown, then the
// virtual clock runs until the summary counts as read, and only then are widths, controls and
// accessible names checked and the picture saved. The voice belongs to a strip state and is shared
// by its combinations, while the clock is shared by the whole run.
const std::vector<QSize> kGirisPencereleri = {{1366, 768}, {1024, 600}};
const std::vector<int> kGirisOlcekleri = {100, 150, 200};

// The name becomes part of the file name, so it must be unique or one state's pictures would
// overwrite another's. The amount stays text because it feeds the decimal, the limit check and the
// field.
struct OnaySeridiHali {
    QString ad;
    const char* tutar;
    bool secim;
    bool sesYok;
};

// The warning has no flag of its own: it follows from the amount, and 12000.00 is the one row
// above the limit.
const std::vector<OnaySeridiHali> kOnaySeridiHalleri = {
    {"olagan", "1250.50", false, false},
    {"uyari", "12000.00", false, false},
    {"secim", "350.00", true, false},
    {"ses-yok", "1250.50", false, true},
};

// Şeritli gider formu: başlık, şerit, tutar ve açıklama alanları.
QWidget* onaySeridiSayfasi(const OnaySeridiHali& h, const std::shared_ptr<Seslendirici>& ses) {
    auto* kok = new QWidget;
    kok->setProperty("sayfa", true);
    auto* form = new QWidget;
    auto* l = new QVBoxLayout(form);
    l->setContentsMargins(0, 16, 0, 16);
    l->setSpacing(12);
    auto* baslik = new QLabel(QStringLiteral("Gider"));
    baslikYap(baslik, 1);
    l->addWidget(baslik);

    OnaySeridiAyari a;
    a.ozet.baslik = QStringLiteral("Kira gideri");
    a.ozet.onAd = QStringLiteral("Şükrü Çağlayan İğdır Gıda Ltd. Şti.");
    a.ozet.sonAd = QStringLiteral("Merkez kasa");
    a.ozet.tutar = Dec(h.tutar);
    // Derived from the same text as the summary's amount, so the warning cannot disagree with the
    // figure shown.
    a.sesliOnayKapali = sesliOnayUstunde(QString::fromLatin1(h.tutar));
    a.secimGerekli = h.secim;
    a.onayla = []() -> QCoro::Task<bool> { co_return true; };
    a.vazgec = [] {};
    a.baglanti = std::make_shared<OnayBaglantisi>();
    // The lambda holds its own shared pointer, so the voice lives as long as the strip may ask for
    // it.
    auto* serit = new OnaySeridi(a, nullptr, [ses](const QWidget*) { return ses; });
    l->addWidget(serit);

    auto* tutar = new TutarAlani({QStringLiteral("Tutar"), false, 2, {}, false, {}});
    // The table uses a dot for the decimal type, the field gets a comma: 1250.50 is entered as
    // 1250,50.
    tutar->setMetin(QString::fromLatin1(h.tutar).replace(u'.', u','));
    l->addWidget(tutar);
    auto* aciklama = new QLineEdit(QStringLiteral("Kasım kirası"));
    // A bare line edit has no label to take a name from; without this the accessible name check in
    // the test would fail.
    aciklama->setAccessibleName(QStringLiteral("Açıklama"));
    l->addWidget(aciklama);
    // Takes up spare height, so rows keep their natural size in the tall window instead of being
    // spread apart.
    l->addStretch();

    auto* kl = new QVBoxLayout(kok);
    kl->setContentsMargins(16, 0, 16, 0);
    kl->addWidget(new FormGovdesi(form));
    // Returned without a parent; the scroll area that receives it becomes its owner.
    return kok;
}

}  // namespace

TEST(GirisGalerisi, OnaySeridiHalleri) {
    const QString klasor = galeriKlasoru();
    auto zaman = SanalZaman::yeni();
    DuyuruKaydi kayit(zaman->zamanlayici(), zaman->saat());
    for (const OnaySeridiHali& h : kOnaySeridiHalleri) {
        auto ses = std::make_shared<KayitliSeslendirici>(zaman);
        ses->hazirMi = !h.sesYok;
        for (const auto& t : kTemalar) {
            for (int olcek : kGirisOlcekleri) {
                for (const QSize boyut : kGirisPencereleri) {
                    // A sample result is onay-seridi-uyari, then the theme name, then
                    // 150-1024x600. The same text labels a failure and names the picture.
                    const QString ad = QStringLiteral("onay-seridi-%1-%2-%3-%4x%5")
                                           .arg(h.ad, t.ad)
                                           .arg(olcek)
                                           .arg(boyut.width())
                                           .arg(boyut.height());
                    SCOPED_TRACE(ad.toStdString());
                    QScrollArea pencere;
                    pencere.setWidgetResizable(true);
                    pencere.setFrameShape(QFrame::NoFrame);
                    pencere.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
                    auto* s = onaySeridiSayfasi(h, ses);
                    pencere.setWidget(s);
                    temaUygula(&pencere, temasi(t, olcek));
                    pencere.resize(boyut);
                    etkinlestir(&pencere);
                    zaman->ilerlet(3s);  // özet okunur
                    olaylar();
                    auto* serit = s->findChild<OnaySeridi*>();
                    ASSERT_NE(serit, nullptr);
                    // Holds for the silent state too: a voice that is not ready must not keep the
                    // summary from counting as read, or confirming would stay blocked.
                    EXPECT_TRUE(serit->durum()->okundu());
                    EXPECT_EQ(serit->onayDugmesi()->dugme()->isEnabled(), !h.secim);
                    // The resizable page shrinks with the window down to its minimum width. A
                    // range above zero therefore means that this minimum is wider than the
                    // viewport, and the message prints it.
                    EXPECT_EQ(pencere.horizontalScrollBar()->maximum(), 0)
                        << "sayfa pencereden geniş: " << s->minimumSizeHint().width();
                    // The search is recursive, so buttons and fields inside the strip and the
                    // amount field are covered too. Hidden ones are skipped, as their geometry
                    // need not be laid out.
                    for (auto* w : s->findChildren<QWidget*>()) {
                        const bool denetim =
                            qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w);
                        if (!denetim || !w->isVisibleTo(s)) continue;
                        sikismamali(w);
                        EXPECT_FALSE(w->accessibleName().isEmpty());
                    }
                    ASSERT_TRUE(
                        pencere.grab().toImage().save(QStringLiteral("%1/%2.png").arg(klasor, ad)));
                }
            }
        }
    }
    // Lets work left on the shared clock finish before the clock and the announcement record go
    // away.
    zaman->hepsiniBitir();
}
