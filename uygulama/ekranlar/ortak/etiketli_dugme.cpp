/*
 * Builds a push button whose enabled state follows its press handler. The callback given to
 * tekDugum goes through click(), so it takes the same clicked signal path to basinca_ as an
 * ordinary press.
 */
#include "ekranlar/ortak/etiketli_dugme.h"

#include <QHBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/erisim.h"
#include "arayuz/odak.h"
#include "arayuz/tema.h"

namespace lorbek {

EtiketliDugme::EtiketliDugme(Ayar ayar, QWidget* ust) : QPushButton(ust) {
    setProperty("dolu", ayar.dolu);
    setProperty("siki", ayar.siki);
    setFocusPolicy(Qt::StrongFocus);
    tekDugum(this, QAccessible::Button, [this] { click(); });
    QHBoxLayout* icerikDuzeni = nullptr;
    if (ayar.icerik) {
        icerikli_ = true;
        icerikDuzeni = new QHBoxLayout(this);
        icerikDuzeni->addWidget(ayar.icerik);
        // Mouse events pass through the content to the button beneath; otherwise the content could
        // take the press.
        ayar.icerik->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // En küçük boy ve iç boşluk yazı ölçeğiyle büyür.
    temayiIzle(this, [this, siki = ayar.siki, icerikDuzeni](const Tema& t) {
        setMinimumSize(t.olcu(siki ? QSize(48, 48) : QSize(64, 48)));
        if (icerikDuzeni)
            icerikDuzeni->setContentsMargins(t.olcu(12), t.olcu(4), t.olcu(12), t.olcu(4));
    });
    setEtiket(ayar.etiket);
    connect(this, &QPushButton::clicked, this, korumali("düğme", [this] {
                // basinca_ is read at click time, so setBasinca can swap the handler without
                // reconnecting.
                if (basinca_) basinca_();
            }));
    setBasinca(std::move(ayar.basinca));
    if (ayar.otomatikOdak) gosterilinceOdakla(this);
}

EtiketliDugme::EtiketliDugme(const QString& etiket, std::function<void()> basinca, bool dolu,
                             QWidget* ust)
    : EtiketliDugme(Ayar{etiket, std::move(basinca), nullptr, dolu, false, false}, ust) {}

void EtiketliDugme::setEtiket(const QString& etiket) {
    etiket_ = etiket;
    // With custom content the button text stays unset, or it would be painted behind that content.
    if (!icerikli_) setText(etiket);
    setAccessibleName(etiket);
}

void EtiketliDugme::setBasinca(std::function<void()> basinca) {
    basinca_ = std::move(basinca);
    setEnabled(static_cast<bool>(basinca_));
}

}  // namespace lorbek
