/*
 * Builds the side menu: targets sorted under their groups, then the web panel section when there
 * are links. The rows are made once in the constructor from the given settings, and a press
 * reports the target's index. Each theme pass sets the width from the text scale and then lets
 * sigdir choose between the roomy and the plain form of the web rows.
 */
#include "ekranlar/kabuk/yan_menu.h"

#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "altyapi/koruma.h"
#include "arayuz/erisim.h"
#include "arayuz/tema.h"
#include "ekranlar/kabuk/kabuk_satiri.h"
#include "ekranlar/kabuk/web_bolumu.h"

namespace lorbek {

namespace yan_menu {

// The base class takes finished settings, so they are put together in a lambda called on the spot,
// before this body runs.
MenuOgesi::MenuOgesi(const KabukHedefi& hedef, bool secili, std::function<void()> dokununca,
                     QWidget* ust)
    : KabukSatiri(
          [&] {
              KabukSatiri::Ayar a;
              a.ikon = hedef.ikon;
              a.etiket = hedef.etiket;
              a.secilebilir = true;
              a.secili = secili;
              a.isaretCubugu = true;
              return a;
          }(),
          std::move(dokununca), ust) {
    setObjectName(QStringLiteral("menu-") + hedef.id);
}

}  // namespace yan_menu

// Scales 232 with the text and keeps it between 232 and 320: 1.2 gives 278, 1.5 would give 348 and
// stops at 320, and anything below 1 stays at 232.
int YanMenu::genislik(double yaziOlcegi) {
    return std::clamp(int(std::lround(232 * yaziOlcegi)), 232, 320);
}

YanMenu::YanMenu(Ayar ayar, QWidget* ust) : QWidget(ust) {
    setAccessibleName(QStringLiteral("Ana gezinme"));
    ErisimAyari erisim;
    erisim.rol = QAccessible::Grouping;
    erisimAyarla(this, std::move(erisim));
    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    kaydirma_ = new KabukKaydirmasi;
    kaydirma_->setObjectName(QStringLiteral("yan-menu"));
    kok->addWidget(kaydirma_);
    auto* icerik = new QWidget;
    auto* l = new QVBoxLayout(icerik);
    icerikDuzeni_ = l;
    l->setContentsMargins(8, 8, 8, 8);
    l->setSpacing(2);
    kaydirma_->setIcerik(icerik);

    bool ilk = true;
    for (HedefGrubu g : kHedefGruplari) {
        // Holds positions in ayar.hedefler rather than copies, since the same index is compared
        // with secili and passed to sec.
        QList<int> bolum;
        for (int i = 0; i < ayar.hedefler.size(); ++i) {
            if (ayar.hedefler[i].grup == g) bolum << i;
        }
        // Skipped before the divider is added, so an empty group leaves no stray line.
        if (bolum.isEmpty()) continue;
        if (!ilk) l->addWidget(new KabukAyirici(17));
        ilk = false;
        // A group whose only target carries the group's own label gets no heading, which would
        // just repeat the row.
        const bool tekVeAyni =
            bolum.size() == 1 && ayar.hedefler[bolum[0]].etiket == hedefGrubuEtiketi(g);
        if (!tekVeAyni) {
            auto* baslik = new QLabel(hedefGrubuEtiketi(g));
            baslik->setObjectName(QStringLiteral("menu-grup-") + hedefGrubuAdi(g));
            baslik->setTextFormat(Qt::PlainText);
            baslik->setContentsMargins(16, 8, 16, 4);
            baslikYap(baslik, 3);
            l->addWidget(baslik);
        }
        for (int i : std::as_const(bolum)) {
            // sec is copied into the closure because ayar ends with the constructor.
            auto* oge =
                new yan_menu::MenuOgesi(ayar.hedefler[i], i == ayar.secili, [sec = ayar.sec, i] {
                    if (sec) sec(i);
                });
            l->addWidget(oge);
            ogeler_ << oge;
        }
    }
    if (!ayar.baglantilar.isEmpty()) {
        l->addWidget(new KabukAyirici(17));
        WebBolumu::Ayar w;
        w.baglantilar = ayar.baglantilar;
        w.servis = ayar.servis;
        w.cevrimici = ayar.cevrimici;
        w.ac = ayar.baglantiAc;
        w.genis = true;
        web_ = new WebBolumu(std::move(w));
        l->addWidget(web_);
    }
    l->addStretch(1);
    if (web_) {
        // Başlık da dar yerde iki satıra iner.
        if (auto* b = web_->findChild<QLabel*>(QStringLiteral("menu-grup-web")))
            b->setWordWrap(true);
    }
    temayiIzle(this, [this](const Tema& t) {
        // Must precede sigdir, which measures against width().
        setFixedWidth(genislik(t.yaziOlcegi));
        sigdir();
        // Satırların yazısı da bu turda değişir: yerleşim oturunca bir daha bakılır.
        QTimer::singleShot(0, this, korumali("yan menü", [this] { sigdir(); }));
    });
}

void YanMenu::sigdir() {
    if (!web_) return;
    // Genişlik 320'de durur, yazı büyümeyi sürdürür: en uzun sözcüğü sığmayan web satırı
    // sondaki işaretini ve girintisini, menü de yan boşluğunu (kaydırma çubuğu ayırır) bırakır.
    const int cubuk = kaydirma_->verticalScrollBar()->sizeHint().width();
    const int genisBosluk = 8;
    int enGenis = 0;
    for (KabukSatiri* s : web_->satirlar()) {
        // Back to the full form before measuring; measuring a row already made plain could make
        // the menu switch back and forth between the two forms.
        s->setSade(false);
        enGenis = std::max(enGenis, s->minimumSizeHint().width());
    }
    // With a 232-pixel menu and a 12-pixel scroll bar, 204 pixels remain: a row needing 204 still
    // fits, one needing 205 does not.
    const bool dar = enGenis > width() - cubuk - 2 * genisBosluk;
    // The widest row decides for all of them, so the section keeps one look.
    for (KabukSatiri* s : web_->satirlar()) s->setSade(dar);
    const int yan = dar ? 0 : genisBosluk;
    icerikDuzeni_->setContentsMargins(yan, genisBosluk, yan, genisBosluk);
}

}  // namespace lorbek
