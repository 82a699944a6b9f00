/*
 * Shows a navigation bar of up to four target tabs, horizontal or vertical, with an extra tab that
 * opens a bottom sheet for whatever the bar does not hold. The constructor creates the tabs once;
 * after that yerlestir only hides or shows them when the size, font or theme changes. It records
 * the visible count in gosterilen_, which the sheet reads to list the hidden targets. Sheet rows
 * do not act themselves: they close the sheet with a result, and dahaCokAc turns that result into
 * a call to the owner's callbacks.
 */
#include "ekranlar/kabuk/alt_cubuk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/erisim.h"
#include "arayuz/gezgin.h"
#include "arayuz/tema.h"
#include "ekranlar/kabuk/kabuk_baglantilari.h"
#include "ekranlar/kabuk/kabuk_satiri.h"
#include "ekranlar/kabuk/kabuk_simgeleri.h"
#include "ekranlar/kabuk/web_bolumu.h"

namespace lorbek {

namespace {

const QString kWebSecimOnEki = QStringLiteral("web:");

GezinmeSekmesi* altCubukSekmesi(KabukSimgesi simge, const QString& etiket, bool secili) {
    auto* d =
        new GezinmeSekmesi([simge](QPainter& p, const QRectF& alan,
                                   const QColor& renk) { kabukSimgesiCiz(p, simge, alan, renk); },
                           etiket);
    d->setChecked(secili);
    return d;
}

}  // namespace

AltCubuk::AltCubuk(Ayar ayar, QWidget* ust) : QWidget(ust), ayar_(std::move(ayar)) {
    setObjectName(QStringLiteral("alt-cubuk"));
    setAccessibleName(QStringLiteral("Ana gezinme"));
    ErisimAyari erisim;
    erisim.rol = QAccessible::PageTabList;
    erisimAyarla(this, std::move(erisim));
    auto* l = new QBoxLayout(ayar_.dikey ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    l->setContentsMargins(ayar_.dikey ? QMargins(4, 8, 4, 8) : QMargins(8, 4, 8, 4));
    l->setSpacing(4);
    // Eşit dilimler: kaç sekmenin sığacağı dilim genişliğinden hesaplanır. Dikeyde her sekme
    // kendi boyunda, alt alta; kalan yer altta boş.
    auto yerlestirilebilir = [this, l](GezinmeSekmesi* d) {
        if (ayar_.dikey) {
            d->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            l->addWidget(d);
            return;
        }
        // Ignoring the width hint and giving each tab stretch 1 makes the slices equal, so a long
        // label cannot widen its own tab.
        d->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        d->setMinimumWidth(48);
        l->addWidget(d, 1);
    };
    const int n = std::min<int>(4, ayar_.hedefler.size());
    for (int i = 0; i < n; ++i) {
        const KabukHedefi& h = ayar_.hedefler[i];
        auto* d = altCubukSekmesi(h.ikon, h.etiket, ayar_.secili == i);
        d->setObjectName(QStringLiteral("cubuk-") + h.id);
        connect(d, &QAbstractButton::clicked, this, korumali("alt çubuk", [this, d, i] {
                    // Ties the check mark to ayar_.secili, so a press alone does not move the
                    // selection; the owner decides through sec.
                    d->setChecked(ayar_.secili == i);
                    // Kabuk seçince çubuğu yeniden kurabilir: iş önce kopyalanır.
                    const auto sec = ayar_.sec;
                    if (sec) sec(i);
                }));
        yerlestirilebilir(d);
        hedefDugmeleri_ << d;
    }
    gosterilen_ = n;
    // Büyük yazıda hedefler sayfaya geçebilir: "Daha çok" en az bir hedef gösterilirken
    // gerekebiliyorsa kurulur, gerekmedikçe gizlidir.
    if (dahaCokGerekir(std::min(1, n))) {
        dahaCok_ =
            altCubukSekmesi(KabukSimgesi::dahaCok, QStringLiteral("Daha çok"), ayar_.secili >= n);
        dahaCok_->setObjectName(QStringLiteral("cubuk-daha-cok"));
        connect(dahaCok_, &QAbstractButton::clicked, this, korumali("alt çubuk", [this] {
                    // Uses the count at press time: with target 3 selected and two tabs visible,
                    // this tab carries the mark for the hidden target.
                    dahaCok_->setChecked(ayar_.secili >= gosterilen_);
                    korumaliBaslat("daha çok sayfası", dahaCokAc());
                }));
        yerlestirilebilir(dahaCok_);
    }
    if (ayar_.dikey) l->addStretch(1);
    temayiIzle(this, [this](const Tema&) { yerlestir(); });
    yerlestir();
}

// Takes the count as a parameter so that sigan can try counts that are not yet in effect.
bool AltCubuk::dahaCokGerekir(int gosterilen) const {
    return ayar_.hedefler.size() > gosterilen || !ayar_.baglantilar.isEmpty();
}

int AltCubuk::dikeyGenislik() const {
    int g = 0;
    // Hidden tabs are measured too, so the width does not depend on how many fit and stays steady
    // when yerlestir runs again from resizeEvent.
    for (GezinmeSekmesi* d : hedefDugmeleri_)
        g = std::max({g, d->tamEtiketGenisligi(), d->sizeHint().width()});
    if (dahaCok_) g = std::max({g, dahaCok_->tamEtiketGenisligi(), dahaCok_->sizeHint().width()});
    return g;
}

int AltCubuk::sigan(int genislik) const {
    const QMargins m = layout()->contentsMargins();
    if (ayar_.dikey) {
        // Dikeyde "genişlik" çubuğun yüksekliğidir: sekmeler kendi boylarında alt alta.
        const int tum = int(hedefDugmeleri_.size());
        if (genislik <= 0 || tum == 0) return tum;
        const int alan = genislik - m.top() - m.bottom();
        const int ara = layout()->spacing();
        // Tries the largest count first, adding the extra tab whenever that count would need it.
        // Three targets, no links, tabs 56 high, bar height 150: 134 remain inside the margins.
        // Three tabs need 168 + 8 = 176, two plus the extra tab also 176, one plus the extra tab
        // 116, so the result is 1.
        for (int g = tum; g >= 1; --g) {
            const bool sonla = dahaCok_ && dahaCokGerekir(g);
            int boy = 0;
            for (int i = 0; i < g; ++i) boy += hedefDugmeleri_[i]->sizeHint().height();
            if (sonla) boy += dahaCok_->sizeHint().height();
            boy += ara * (g + (sonla ? 1 : 0) - 1);
            if (boy <= alan) return g;
        }
        // Even when nothing fits, one target stays visible.
        return 1;
    }
    if (genislik <= 0) return int(hedefDugmeleri_.size());
    return siganSekmeSayisi(
        hedefDugmeleri_, dahaCok_, [this](int g) { return dahaCokGerekir(g); },
        genislik - m.left() - m.right(), layout()->spacing());
}

void AltCubuk::yerlestir() {
    // Boyu verilmemiş çubuk (henüz yerleşmemiş) dört hedefle başlar.
    if (ayar_.dikey) {
        const QMargins m = layout()->contentsMargins();
        setFixedWidth(dikeyGenislik() + m.left() + m.right());
    }
    // Passing 0 makes sigan return the full count instead of measuring against a size no one has
    // set.
    const int g = sigan(testAttribute(Qt::WA_Resized) ? (ayar_.dikey ? height() : width()) : 0);
    gosterilen_ = g;
    dugmeler_.clear();
    for (int i = 0; i < hedefDugmeleri_.size(); ++i) {
        hedefDugmeleri_[i]->setHidden(i >= g);
        if (i < g) dugmeler_ << hedefDugmeleri_[i];
    }
    if (dahaCok_) {
        const bool gerekir = dahaCokGerekir(g);
        dahaCok_->setHidden(!gerekir);
        dahaCok_->setChecked(ayar_.secili >= g);
        if (gerekir) dugmeler_ << dahaCok_;
    }
}

void AltCubuk::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    yerlestir();
}

void AltCubuk::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // A font change alters the tabs' size hints without necessarily resizing the bar, so the fit
    // is worked out again here.
    if (e->type() == QEvent::FontChange) yerlestir();
}

void AltCubuk::paintEvent(QPaintEvent*) {
    const Tema t = Tema::of(this);
    QPainter p(this);
    p.fillRect(rect(), t.sema.yuzeyKap);
    p.setPen(t.yuksekKontrast ? t.sema.cizgi : t.sema.cizgiVaryant);
    if (ayar_.dikey)
        p.drawLine(rect().topRight(), rect().bottomRight());
    else
        p.drawLine(rect().topLeft(), rect().topRight());
}

QWidget* AltCubuk::sayfaKur() {
    auto* sayfa = new QWidget;
    sayfa->setObjectName(QStringLiteral("daha-cok"));
    auto* kok = new QVBoxLayout(sayfa);
    kok->setContentsMargins(0, 0, 0, 0);
    auto* kaydirma = new KabukKaydirmasi;
    kok->addWidget(kaydirma);
    auto* icerik = new QWidget;
    auto* l = new QVBoxLayout(icerik);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    kaydirma->setIcerik(icerik);

    // Çubuğa sığmayan ilk dört hedef de burada, özet kısayolu olmayan sonrakilerden önce.
    QList<int> hedefler;
    // Reads gosterilen_ when the sheet is built; with two of four tabs visible, indexes 2 and 3
    // come first.
    for (int i = gosterilen_; i < hedefDugmeleri_.size(); ++i) hedefler << i;
    hedefler << dahaCokHedefleri(ayar_.hedefler, ayar_.kisayolKimlikleri);
    for (int i : hedefler) {
        const KabukHedefi& h = ayar_.hedefler[i];
        KabukSatiri::Ayar a;
        a.ikon = h.ikon;
        a.etiket = h.etiket;
        a.secilebilir = true;
        a.secili = ayar_.secili == i;
        auto* satir = new KabukSatiri(std::move(a));
        satir->setObjectName(QStringLiteral("daha-cok-") + h.id);
        // Closes with the index into ayar_.hedefler, the same number a tab press passes to sec.
        satir->setDokununca([satir, i] { Gezgin::kapat(satir, i); });
        l->addWidget(satir);
    }
    if (!ayar_.baglantilar.isEmpty()) {
        if (!hedefler.isEmpty()) l->addWidget(new KabukAyirici(17));
        WebBolumu::Ayar w;
        w.baglantilar = ayar_.baglantilar;
        w.servis = ayar_.servis;
        w.cevrimici = ayar_.cevrimici;
        w.genis = false;
        auto* web = new WebBolumu(std::move(w));
        // Bağlantı sayfa kapandıktan sonra açılır: sayfa onun kimliğiyle kapanır.
        for (KabukSatiri* s : web->satirlar()) {
            // Drops a four-character prefix from the row's name; the remainder must equal the
            // link's id, because dahaCokAc searches by it.
            const QString id = s->objectName().mid(4);
            s->setDokununca([s, web, id] {
                // Connectivity is checked at press time; when offline, the press does nothing and
                // the sheet stays open.
                if (web->cevrimici()) Gezgin::kapat(s, kWebSecimOnEki + id);
            });
        }
        l->addWidget(web);
    }
    l->addStretch(1);
    return sayfa;
}

QCoro::Task<> AltCubuk::dahaCokAc() {
    QPointer<AltCubuk> self(this);
    Gezgin* gezgin = Gezgin::of(this);
    if (!gezgin) co_return;
    KatmanAyari a;
    a.ad = QStringLiteral("daha-cok");
    a.etiket = QStringLiteral("Daha çok");
    auto bekleme = gezgin->altSayfa(sayfaKur(), a);
    const QVariant sonuc = co_await bekleme;
    // The bar can be destroyed while the sheet is open, so no member may be touched after the wait
    // until this check passes.
    if (!self) co_return;
    // The result's type tells the cases apart: an int is a target index, a string with the prefix
    // is a link, and anything else, such as an empty result, is ignored.
    if (sonuc.typeId() == QMetaType::Int) {
        const auto sec = ayar_.sec;
        if (sec) sec(sonuc.toInt());
    } else if (sonuc.typeId() == QMetaType::QString &&
               sonuc.toString().startsWith(kWebSecimOnEki)) {
        const QString id = sonuc.toString().mid(kWebSecimOnEki.size());
        for (const WebBaglantisi& b : std::as_const(ayar_.baglantilar)) {
            if (b.id == id) {
                // Copied before the call, as with sec, so the function stays alive if the owner
                // rebuilds the bar from inside it.
                const auto ac = ayar_.baglantiAc;
                if (ac) ac(b);
                break;
            }
        }
    }
}

}  // namespace lorbek
