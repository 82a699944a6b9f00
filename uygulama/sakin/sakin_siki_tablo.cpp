/*
 * Draws a compact table as one rounded box. Each value row becomes a child widget that carries its
 * text and its accessible name, while the table itself paints the shading, separators and frame
 * behind them. The two sides meet in dynamic properties: the row builder marks a row as shaded or
 * lined, and painting reads the marks together with the row's current geometry.
 */
#include "sakin/sakin_siki_tablo.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "arayuz/erisim.h"
#include "arayuz/tema.h"
#include "sakin/sakin_liste.h"

namespace lorbek {

namespace {

constexpr qreal kYaricap = 12;

// Bir satırın görünümü: solda etiket ve altında ikinci satır, sağda kalın değer. Zemini ve
// çizgisi tablonun kendisi çizer.
QWidget* satirGorunumu(const SakinSikiSatir& s, int sira) {
    auto* w = new QWidget;
    if (!s.anahtar.isEmpty()) w->setObjectName(s.anahtar);
    // Row 0 gets neither mark, row 1 gets shade and line, row 2 only the line. paintEvent reads
    // these names, so both places must change together.
    w->setProperty("golgeli", sira % 2 == 1);
    w->setProperty("ustCizgi", sira > 0);
    w->setMinimumHeight(SakinSikiTablo::kSatirYuksekligi);
    auto* yatay = new QHBoxLayout(w);
    yatay->setContentsMargins(12, 6, 12, 6);
    yatay->setSpacing(12);
    auto* sol = new QVBoxLayout;
    sol->setSpacing(0);
    auto* etiket = new TekSatirEtiket(s.etiket);
    etiket->setKalin(s.kalin);
    sol->addWidget(etiket);
    if (s.ikinciSatir) {
        auto* ikinci = new TekSatirEtiket(*s.ikinciSatir);
        ikinci->setProperty("ikincil", true);
        ikinci->setProperty("kucuk", true);
        sol->addWidget(ikinci);
    }
    yatay->addLayout(sol, 1);
    auto* deger = new TekSatirEtiket(s.deger);
    // This name repeats in each row; look it up from the row, not from the table.
    deger->setObjectName(QStringLiteral("sakin-satir-deger"));
    deger->setKalin(true);
    deger->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The value keeps its own width and the label side, with stretch 1, gives way when space is
    // short.
    deger->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The colour is set through the theme watcher, so it follows a theme change.
    if (s.alacak)
        temayiIzle(deger, [deger](const Tema& t) { deger->setRenk(alacakRengi(t.sema)); });
    yatay->addWidget(deger);
    w->setAccessibleName(s.sesli);
    tekDugum(w, QAccessible::StaticText);
    return w;
}

}  // namespace

QColor alacakRengi(const RenkSemasi& sema) {
    return sema.basari;
}

SakinSikiTablo::SakinSikiTablo(QList<SakinSikiSatir> satirlar, QWidget* ust)
    : QWidget(ust), satirlar_(std::move(satirlar)) {
    auto* l = new QVBoxLayout(this);
    // One pixel on each side leaves room for the frame.
    l->setContentsMargins(1, 1, 1, 1);
    l->setSpacing(0);
    for (int i = 0; i < satirlar_.size(); ++i) {
        QWidget* g = satirGorunumu(satirlar_[i], i);
        l->addWidget(g);
        gorunumler_.append(g);
    }
}

void SakinSikiTablo::paintEvent(QPaintEvent*) {
    const Tema t = Tema::of(this);
    const RenkSemasi& s = t.sema;
    // Yüksek karşıtlıkta çizgiler ana çizgi renginde.
    const QColor cizgi = t.yuksekKontrast ? s.cizgi : s.cizgiVaryant;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the 1 wide pen on whole pixels: at width 300 the frame runs from
    // 0.5 to 299.5.
    const QRectF kutu = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath yol;
    yol.addRoundedRect(kutu, kYaricap, kYaricap);
    p.save();
    // Without the clip, a shaded last row would fill the rounded corners. It is lifted before the
    // frame is drawn, as it would cut off the outer half of that line.
    p.setClipPath(yol);
    for (const QWidget* g : gorunumler_) {
        // Bütün tablolarla aynı gölge: alacak yeşili ve metin üzerinde 4,5:1'in altına inmez.
        if (g->property("golgeli").toBool()) p.fillRect(g->geometry(), golgeliSatirRengi(s));
        if (g->property("ustCizgi").toBool()) {
            p.setPen(QPen(cizgi, 1));
            const qreal y = g->geometry().top() + 0.5;
            p.drawLine(QPointF(kutu.left(), y), QPointF(kutu.right(), y));
        }
    }
    p.restore();
    p.setPen(QPen(cizgi, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(yol);
}

}  // namespace lorbek
