/*
 * Fills its area with a centred column holding a heading, the error text and a wrapping row of
 * buttons, all inside a scroll area. The constructor builds the tree once and hands each callback
 * to its button. paintEvent fills the background and also refreshes the browser button's icon,
 * because that icon is a rendered image tied to one theme colour. tarayiciDugmesi_ stays null when
 * that button is not built, and paintEvent relies on this.
 */
#include "masaustu/hata_katmani.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "arayuz/canli_etiket.h"
#include "arayuz/erisim.h"
#include "arayuz/saran_duzen.h"
#include "arayuz/simgeler.h"
#include "arayuz/tema.h"
#include "ekranlar/ortak/etiketli_dugme.h"

namespace lorbek {

namespace {

constexpr int kHataEnGenis = 480;

// Düğme işi boş olsa da düğme etkin kalır; düğme işi korumalı çağırır.
std::function<void()> hepEtkin(std::function<void()> is) {
    // The returned function is non-empty even when the wrapped one is empty, so a test for an
    // empty callback sees a usable one. Pressing the button then simply does nothing.
    return [is = std::move(is)] {
        if (is) is();
    };
}

}  // namespace

HataKatmani::HataKatmani(const QString& metin, std::function<void()> yenidenDene,
                         std::function<void()> tarayicidaAc, std::function<void()> uygulamayaGec,
                         QWidget* ust)
    : QWidget(ust) {
    setObjectName(QStringLiteral("masaustu-hata"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Alan kısaysa (büyük yazı, alçak pencere) içerik kesilmez, kaydırılır.
    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    auto* kaydirma = new QScrollArea;
    // The inner page follows the viewport size, so the stretches above and below the column can
    // centre it. Once the content needs more height than the viewport has, the page keeps its
    // minimum height and scrolls.
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    kaydirma->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    kok->addWidget(kaydirma);
    auto* kap = new QWidget;
    kap->setProperty("sayfa", true);
    kaydirma->setWidget(kap);
    auto* dis = new QVBoxLayout(kap);
    dis->setContentsMargins(24, 24, 24, 24);
    dis->addStretch(1);

    auto* sutun = new QWidget;
    // En çok 480 genişlik, yazıyla büyür: büyük yazıda düğmeler kesilmeden sığar.
    temayiIzle(sutun, [sutun](const Tema& t) { sutun->setMaximumWidth(t.olcu(kHataEnGenis)); });
    auto* l = new QVBoxLayout(sutun);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);

    auto* baslik = new QLabel(QStringLiteral("Web paneli açılamadı."));
    baslik->setObjectName(QStringLiteral("masaustu-hata-basligi"));
    baslik->setAlignment(Qt::AlignHCenter);
    baslik->setWordWrap(true);
    baslikYap(baslik, 2);
    l->addWidget(baslik);

    auto* aciklama = new CanliEtiket;
    aciklama->setObjectName(QStringLiteral("masaustu-hata-metni"));
    aciklama->setAlignment(Qt::AlignHCenter);
    l->addWidget(aciklama);
    // Yerleşime girmeden gösterilen etiket ayrı bir pencere olarak açılıp uygulamanın penceresinden
    // etkinliği alıyordu ("Yeniden dene" odakta ama halkasız): metin yerleştikten sonra.
    aciklama->goster(metin);

    auto* dugmeler = new SaranDuzen(8);
    EtiketliDugme::Ayar yeniden;
    yeniden.etiket = QStringLiteral("Yeniden dene");
    yeniden.basinca = hepEtkin(std::move(yenidenDene));
    yeniden.otomatikOdak = true;
    auto* yenidenDugmesi = new EtiketliDugme(yeniden);
    yenidenDugmesi->setObjectName(QStringLiteral("masaustu-yeniden-dene"));
    dugmeler->addWidget(yenidenDugmesi);
    // This test must come before hepEtkin wraps the callback, since the wrapped function would
    // pass it even when the original is empty. The other two buttons are built in either case.
    if (tarayicidaAc) {
        auto* d = new EtiketliDugme(QStringLiteral("Tarayıcıda aç"),
                                    hepEtkin(std::move(tarayicidaAc)), false);
        d->setObjectName(QStringLiteral("masaustu-tarayicida-ac"));
        temayiIzle(d, [d](const Tema& t) { d->setIconSize(t.olcu(QSize(18, 18))); });
        tarayiciDugmesi_ = d;
        dugmeler->addWidget(d);
    }
    auto* gec = new EtiketliDugme(QStringLiteral("Uygulama ekranlarına geç"),
                                  hepEtkin(std::move(uygulamayaGec)), false);
    gec->setObjectName(QStringLiteral("masaustu-uygulamaya-gec"));
    dugmeler->addWidget(gec);
    l->addLayout(dugmeler);

    auto* orta = new QHBoxLayout;
    orta->addStretch(1);
    sutun->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The 1000 to 1 stretch gives the column nearly all the width until it reaches its maximum;
    // the side stretches share the rest. At scale 1 with 1002 available, the column stops at 480
    // and each side gets about 261.
    orta->addWidget(sutun, 1000);
    orta->addStretch(1);
    dis->addLayout(orta);
    dis->addStretch(1);
}

void HataKatmani::paintEvent(QPaintEvent*) {
    const RenkSemasi s = Tema::of(this).sema;
    QPainter p(this);
    p.fillRect(rect(), s.yuzey);
    // Düğmenin simgesi temanın o anki birincil renginde (tema sonradan değişse de).
    if (tarayiciDugmesi_ && s.birincil != simgeRengi_) {
        // simgeRengi_ starts as an invalid colour, so the first paint builds the icon. Remembering
        // the colour keeps later paints from calling setIcon again, which would itself request
        // another repaint of the button.
        simgeRengi_ = s.birincil;
        tarayiciDugmesi_->setIcon(
            simgeIkonu(Simge::yeniPencere, simgeRengi_, tarayiciDugmesi_->iconSize().width()));
    }
}

}  // namespace lorbek
