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
    setMinimumSize(ayar.siki ? QSize(48, 48) : QSize(64, 48));
    setFocusPolicy(Qt::StrongFocus);
    tekDugum(this, QAccessible::Button, [this] { click(); });
    if (ayar.icerik) {
        icerikli_ = true;
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(12, 4, 12, 4);
        l->addWidget(ayar.icerik);
        ayar.icerik->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    setEtiket(ayar.etiket);
    connect(this, &QPushButton::clicked, this, korumali("düğme", [this] {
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
    if (!icerikli_) setText(etiket);
    setAccessibleName(etiket);
}

void EtiketliDugme::setBasinca(std::function<void()> basinca) {
    basinca_ = std::move(basinca);
    setEnabled(static_cast<bool>(basinca_));
}

}  // namespace lorbek
