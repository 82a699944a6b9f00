/*
 * Builds the web panel section: a heading, an offline note and one row per link. The constructor
 * creates the widgets once; afterwards guncelle only switches their state, run by the refresher
 * when the service reports a change. Connectivity itself comes from the supplied function, not
 * from the service.
 */
#include "ekranlar/kabuk/web_bolumu.h"

#include <QLabel>
#include <QVBoxLayout>

#include "arayuz/erisim.h"
#include "arayuz/tema.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/kabuk/kabuk_satiri.h"
#include "ekranlar/metinler.h"
#include "kesinti/kesinti_servisi.h"

namespace lorbek {

QString WebBolumu::cevrimdisiNotu() {
    return QStringLiteral("Çevrimdışı: bağlantı gelince açılır.");
}

WebBolumu::WebBolumu(Ayar ayar, QWidget* ust) : QWidget(ust), ayar_(std::move(ayar)) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(ayar_.genis ? 0 : 4);
    auto* baslik = new QLabel(QStringLiteral("Web panelinde"));
    baslik->setObjectName(QStringLiteral("menu-grup-web"));
    baslik->setTextFormat(Qt::PlainText);
    baslikYap(baslik, 3);
    l->addWidget(baslik);
    not_ = new QLabel(cevrimdisiNotu());
    not_->setObjectName(QStringLiteral("web-cevrimdisi"));
    not_->setTextFormat(Qt::PlainText);
    not_->setWordWrap(true);
    l->addWidget(not_);
    temayiIzle(this, [this, baslik](const Tema& t) {
        const int yan = t.olcu(ayar_.genis ? 28 : 16);
        baslik->setContentsMargins(yan, t.olcu(8), yan, t.olcu(4));
        not_->setContentsMargins(yan, 0, yan, t.olcu(4));
        QColor c = t.sema.yuzeyVaryantUzeri;
        not_->setStyleSheet(QStringLiteral("color: %1;").arg(qssRenk(c)));
    });
    for (const WebBaglantisi& b : std::as_const(ayar_.baglantilar)) {
        KabukSatiri::Ayar a;
        a.ikon = b.ikon;
        a.etiket = b.etiket;
        a.sonIkon = KabukSimgesi::yeniPencere;
        a.siki = ayar_.genis;
        a.girinti = ayar_.genis ? 12 : 0;
        // The link is copied into the closure, which outlives the loop. Connectivity is asked
        // again on the press, since the row's enabled state dates from the last guncelle.
        auto* satir = new KabukSatiri(std::move(a), [this, b] {
            if (cevrimici() && ayar_.ac) ayar_.ac(b);
        });
        satir->setObjectName(QStringLiteral("web-") + b.id);
        l->addWidget(satir);
        satirlar_ << satir;
    }
    yenileyici_ = new Yenileyici(this, [this] { guncelle(); });
    if (ayar_.servis) yenileyici_->izle(ayar_.servis.get());
    // Sets the first state directly; the rows must exist by now because guncelle walks them.
    guncelle();
}

bool WebBolumu::cevrimici() const {
    // Without a supplied function the section counts as offline and its rows stay disabled.
    return ayar_.cevrimici && ayar_.cevrimici();
}

void WebBolumu::guncelle() {
    const bool acik = cevrimici();
    not_->setVisible(!acik);
    for (KabukSatiri* s : std::as_const(satirlar_)) {
        s->setEnabled(acik);
        // The spoken name is rebuilt from the label each time, so the offline note is not appended
        // twice.
        QString ad = Metinler::webdeAcEtiketi(s->ayar().etiket);
        if (!acik) ad += QStringLiteral(". ") + cevrimdisiNotu();
        s->setSesliAd(ad);
    }
}

}  // namespace lorbek
