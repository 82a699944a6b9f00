/*
 * Builds one list row from an Ayar value, in reading order: leading icon, title with an optional
 * second line, then end text and end icon. It all happens once, in the constructor; the labels are
 * not kept as members and ayar() is read-only, so a finished row has no path for changing its
 * texts.
 */
#include "sakin/sakin_liste_satiri.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "arayuz/tema.h"
#include "ekranlar/ortak/simge_dugmesi.h"

namespace lorbek {

namespace {

// The colour is picked from the scheme passed to the callback, not fixed here; the size is set
// through temayiIzle from the theme's own scaling of 24.
SimgeEtiketi* simgeKutusu(Simge simge, bool birincil) {
    auto* s = new SimgeEtiketi(simge, 24, [birincil](const RenkSemasi& r, bool) {
        return birincil ? r.birincil : r.yuzeyVaryantUzeri;
    });
    temayiIzle(s, [s](const Tema& t) { s->setFixedSize(t.olcu(QSize(24, 24))); });
    return s;
}

}  // namespace

// The base class is initialised before ayar_, so ayar.kart is read before the move empties ayar.
SakinListeSatiri::SakinListeSatiri(Ayar ayar, QWidget* ust)
    : DokunulanKutu(ayar.kart, ust), ayar_(std::move(ayar)) {
    if (!ayar_.anahtar.isEmpty()) setObjectName(ayar_.anahtar);
    setMinimumHeight(ayar_.enAzYukseklik);
    auto* yatay = new QHBoxLayout(this);
    yatay->setContentsMargins(ayar_.kart ? 16 : 12, 8, 12, 8);
    yatay->setSpacing(16);
    if (ayar_.simge) yatay->addWidget(simgeKutusu(*ayar_.simge, true), 0, Qt::AlignVCenter);

    auto* dikey = new QVBoxLayout;
    dikey->setSpacing(2);
    auto* baslik = new QLabel(ayar_.baslik);
    baslik->setObjectName(QStringLiteral("sakin-satir-baslik"));
    // Plain text keeps markup characters in a title visible as typed.
    baslik->setTextFormat(Qt::PlainText);
    baslik->setWordWrap(true);
    if (ayar_.kalinBaslik) {
        QFont f = baslik->font();
        f.setWeight(QFont::Bold);
        baslik->setFont(f);
    }
    dikey->addWidget(baslik);
    if (ayar_.altBaslik) {
        auto* alt = new QLabel(*ayar_.altBaslik);
        alt->setObjectName(QStringLiteral("sakin-satir-alt"));
        alt->setTextFormat(Qt::PlainText);
        alt->setWordWrap(true);
        alt->setProperty("ikincil", true);
        dikey->addWidget(alt);
    }
    // Stretch 1 gives the spare width to the texts, which pushes the end text and icon to the
    // edge.
    yatay->addLayout(dikey, 1);

    if (ayar_.sonMetin) {
        auto* son = new QLabel(*ayar_.sonMetin);
        son->setObjectName(QStringLiteral("sakin-satir-son"));
        son->setTextFormat(Qt::PlainText);
        QFont f = son->font();
        f.setWeight(QFont::DemiBold);
        son->setFont(f);
        yatay->addWidget(son, 0, Qt::AlignVCenter);
    }
    if (ayar_.sonSimge) yatay->addWidget(simgeKutusu(*ayar_.sonSimge, false), 0, Qt::AlignVCenter);

    setSesli(ayar_.sesli);
    setDokununca(ayar_.dokununca);
}

}  // namespace lorbek
