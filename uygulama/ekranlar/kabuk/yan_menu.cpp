#include "ekranlar/kabuk/yan_menu.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "arayuz/erisim.h"
#include "arayuz/tema.h"
#include "ekranlar/kabuk/kabuk_satiri.h"
#include "ekranlar/kabuk/web_bolumu.h"

namespace lorbek {

namespace yan_menu {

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
    auto* kaydirma = new KabukKaydirmasi;
    kaydirma->setObjectName(QStringLiteral("yan-menu"));
    kok->addWidget(kaydirma);
    auto* icerik = new QWidget;
    auto* l = new QVBoxLayout(icerik);
    l->setContentsMargins(8, 8, 8, 8);
    l->setSpacing(2);
    kaydirma->setIcerik(icerik);

    bool ilk = true;
    for (HedefGrubu g : kHedefGruplari) {
        QList<int> bolum;
        for (int i = 0; i < ayar.hedefler.size(); ++i) {
            if (ayar.hedefler[i].grup == g) bolum << i;
        }
        if (bolum.isEmpty()) continue;
        if (!ilk) l->addWidget(new KabukAyirici(17));
        ilk = false;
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
    temayiIzle(this, [this](const Tema& t) { setFixedWidth(genislik(t.yaziOlcegi)); });
}

}  // namespace lorbek
