#include "arayuz/tema.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "arayuz/kapsam.h"

namespace lorbek {

namespace {

// --- Renk uzayı: sRGB <-> CIE L*a*b* (D65) ---------------------------------------------

double dogrusal(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double gamma(double c) {
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

constexpr double kXn = 0.95047, kYn = 1.0, kZn = 1.08883;
constexpr double kD = 6.0 / 29.0;

double f(double t) {
    return t > kD * kD * kD ? std::cbrt(t) : t / (3 * kD * kD) + 4.0 / 29.0;
}
double fTers(double t) {
    return t > kD ? t * t * t : 3 * kD * kD * (t - 4.0 / 29.0);
}

struct Lab {
    double L, a, b;
};

Lab labdan(const QColor& c) {
    const double r = dogrusal(c.redF()), g = dogrusal(c.greenF()), b = dogrusal(c.blueF());
    const double X = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double Y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double Z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const double fx = f(X / kXn), fy = f(Y / kYn), fz = f(Z / kZn);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// L*, kroma ve açıdan sRGB; gamut dışındaysa false.
bool srgb(double L, double C, double hDerece, QColor& sonuc) {
    const double h = hDerece * M_PI / 180.0;
    const double a = C * std::cos(h), b = C * std::sin(h);
    const double fy = (L + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
    const double X = kXn * fTers(fx), Y = kYn * fTers(fy), Z = kZn * fTers(fz);
    const double r = 3.2404542 * X - 1.5371385 * Y - 0.4985314 * Z;
    const double g = -0.9692660 * X + 1.8760108 * Y + 0.0415560 * Z;
    const double bl = 0.0556434 * X - 0.2040259 * Y + 1.0572252 * Z;
    constexpr double e = 1e-4;
    if (r < -e || r > 1 + e || g < -e || g > 1 + e || bl < -e || bl > 1 + e) return false;
    auto kanal = [](double v) {
        return std::clamp(int(std::lround(gamma(std::clamp(v, 0.0, 1.0)) * 255)), 0, 255);
    };
    sonuc = QColor(kanal(r), kanal(g), kanal(bl));
    return true;
}

// Tonlu palet: aynı açı ve kromada (sığmazsa kroma düşürülerek) istenen L* tonu.
struct Palet {
    double aci, kroma;
    QColor ton(double t) const {
        if (t >= 100) return QColor(255, 255, 255);
        if (t <= 0) return QColor(0, 0, 0);
        QColor c;
        if (srgb(t, kroma, aci, c)) return c;
        double alt = 0, ust = kroma;
        srgb(t, 0, aci, c);
        for (int i = 0; i < 30; ++i) {
            const double orta = (alt + ust) / 2;
            QColor d;
            if (srgb(t, orta, aci, d)) {
                alt = orta;
                c = d;
            } else {
                ust = orta;
            }
        }
        return c;
    }
};

double goreliParlaklik(const QColor& c) {
    return 0.2126 * dogrusal(c.redF()) + 0.7152 * dogrusal(c.greenF()) +
           0.0722 * dogrusal(c.blueF());
}

QString px(double v) {
    return QString::number(std::lround(v)) + QStringLiteral("px");
}

QColor saydam(QColor c, double oran) {
    c.setAlphaF(oran);
    return c;
}

}  // namespace

RenkSemasi RenkSemasi::tohumdan(QColor tohum, bool koyu) {
    const Lab lab = labdan(tohum);
    double aci = std::atan2(lab.b, lab.a) * 180.0 / M_PI;
    if (aci < 0) aci += 360;
    const Palet b{aci, 40}, i{aci, 16}, u{std::fmod(aci + 60, 360.0), 26}, n{aci, 5}, nv{aci, 9},
        h{35, 70};
    RenkSemasi s;
    s.koyu = koyu;
    if (!koyu) {
        s.birincil = b.ton(40), s.birincilUzeri = b.ton(100), s.birincilKap = b.ton(90),
        s.birincilKapUzeri = b.ton(10);
        s.ikincil = i.ton(40), s.ikincilUzeri = i.ton(100), s.ikincilKap = i.ton(90),
        s.ikincilKapUzeri = i.ton(10);
        s.ucuncul = u.ton(40), s.ucunculUzeri = u.ton(100);
        s.hata = h.ton(40), s.hataUzeri = h.ton(100), s.hataKap = h.ton(90),
        s.hataKapUzeri = h.ton(10);
        s.yuzey = n.ton(98), s.yuzeyUzeri = n.ton(10), s.yuzeyVaryantUzeri = nv.ton(30);
        s.yuzeyKapEnDusuk = n.ton(100), s.yuzeyKapDusuk = n.ton(96), s.yuzeyKap = n.ton(94),
        s.yuzeyKapYuksek = n.ton(92), s.yuzeyKapEnYuksek = n.ton(90);
        s.cizgi = nv.ton(50), s.cizgiVaryant = nv.ton(80);
        s.tersYuzey = n.ton(20), s.tersYuzeyUzeri = n.ton(95), s.tersBirincil = b.ton(80);
    } else {
        s.birincil = b.ton(80), s.birincilUzeri = b.ton(20), s.birincilKap = b.ton(30),
        s.birincilKapUzeri = b.ton(90);
        s.ikincil = i.ton(80), s.ikincilUzeri = i.ton(20), s.ikincilKap = i.ton(30),
        s.ikincilKapUzeri = i.ton(90);
        s.ucuncul = u.ton(80), s.ucunculUzeri = u.ton(20);
        s.hata = h.ton(80), s.hataUzeri = h.ton(20), s.hataKap = h.ton(30),
        s.hataKapUzeri = h.ton(90);
        s.yuzey = n.ton(6), s.yuzeyUzeri = n.ton(90), s.yuzeyVaryantUzeri = nv.ton(80);
        s.yuzeyKapEnDusuk = n.ton(4), s.yuzeyKapDusuk = n.ton(10), s.yuzeyKap = n.ton(12),
        s.yuzeyKapYuksek = n.ton(17), s.yuzeyKapEnYuksek = n.ton(22);
        s.cizgi = nv.ton(60), s.cizgiVaryant = nv.ton(30);
        s.tersYuzey = n.ton(90), s.tersYuzeyUzeri = n.ton(20), s.tersBirincil = b.ton(40);
    }
    s.perde = QColor(0, 0, 0);
    s.golge = QColor(0, 0, 0);
    return s;
}

double karsitlik(const QColor& a, const QColor& b) {
    const double la = goreliParlaklik(a), lb = goreliParlaklik(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString qssRenk(const QColor& c) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

QPalette Tema::palet() const {
    const RenkSemasi& s = sema;
    QPalette p;
    for (auto grup : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(grup, QPalette::Window, s.yuzey);
        p.setColor(grup, QPalette::WindowText, s.yuzeyUzeri);
        p.setColor(grup, QPalette::Base, s.yuzey);
        p.setColor(grup, QPalette::AlternateBase, s.yuzeyKapEnYuksek);
        p.setColor(grup, QPalette::Text, s.yuzeyUzeri);
        p.setColor(grup, QPalette::Button, s.yuzeyKapYuksek);
        p.setColor(grup, QPalette::ButtonText, s.yuzeyUzeri);
        p.setColor(grup, QPalette::BrightText, s.hata);
        p.setColor(grup, QPalette::Highlight, s.birincil);
        p.setColor(grup, QPalette::HighlightedText, s.birincilUzeri);
        p.setColor(grup, QPalette::ToolTipBase, s.tersYuzey);
        p.setColor(grup, QPalette::ToolTipText, s.tersYuzeyUzeri);
        p.setColor(grup, QPalette::PlaceholderText, s.yuzeyVaryantUzeri);
        p.setColor(grup, QPalette::Link, s.birincil);
        p.setColor(grup, QPalette::Light, s.yuzeyKapEnDusuk);
        p.setColor(grup, QPalette::Midlight, s.yuzeyKap);
        p.setColor(grup, QPalette::Mid, s.cizgiVaryant);
        p.setColor(grup, QPalette::Dark, s.cizgi);
        p.setColor(grup, QPalette::Shadow, s.golge);
    }
    const QColor soluk = saydam(s.yuzeyUzeri, 0.38);
    for (auto rol : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, rol, soluk);
    for (auto rol : {QPalette::Window, QPalette::Base, QPalette::Button})
        p.setColor(QPalette::Disabled, rol, p.color(QPalette::Active, rol));
    return p;
}

QString Tema::stilSayfasi() const {
    const RenkSemasi& s = sema;
    const double k = yaziOlcegi;
    const int w = odakKalinligi;
    auto r = [](const QColor& c) { return qssRenk(c); };
    QString q;
    q += QStringLiteral("* { font-size: %1; }\n").arg(px(14 * k));
    q += QStringLiteral("QWidget { color: %1; }\n").arg(r(s.yuzeyUzeri));
    q += QStringLiteral("QLabel[baslik=\"1\"] { font-size: %1; font-weight: 700; }\n")
             .arg(px(22 * k));
    q += QStringLiteral("QLabel[baslik=\"2\"] { font-size: %1; font-weight: 700; }\n")
             .arg(px(18 * k));
    q += QStringLiteral("QLabel[baslik=\"3\"] { font-size: %1; font-weight: 600; }\n")
             .arg(px(16 * k));
    q += QStringLiteral("QLabel[hata=\"true\"] { color: %1; }\n").arg(r(s.hata));
    q += QStringLiteral("QLabel[ikincil=\"true\"] { color: %1; }\n").arg(r(s.yuzeyVaryantUzeri));
    q += QStringLiteral("QLabel[kucuk=\"true\"] { font-size: %1; }\n").arg(px(12 * k));

    // Düğmeler: odak çerçevesi w kalınlığında; odak yokken ek çerçeve görünmez.
    q += QStringLiteral(
             "QPushButton { border-radius: 10px; padding: 6px 16px; font-weight: 600;"
             " border: %1px solid transparent; background: transparent; color: %2; }\n")
             .arg(w)
             .arg(r(s.birincil));
    q += QStringLiteral("QPushButton[dolu=\"true\"] { background: %1; color: %2; }\n")
             .arg(r(s.birincil), r(s.birincilUzeri));
    q += QStringLiteral("QPushButton[dolu=\"false\"] { border: 1px solid %1; margin: %2px; }\n")
             .arg(r(s.cizgi))
             .arg(w - 1);
    q += QStringLiteral("QPushButton:focus { border: %1px solid %2; margin: 0px; }\n")
             .arg(w)
             .arg(r(odakRengi));
    q += QStringLiteral("QPushButton:disabled { color: %1; }\n").arg(r(saydam(s.yuzeyUzeri, 0.38)));
    q += QStringLiteral("QPushButton[dolu=\"true\"]:disabled { background: %1; }\n")
             .arg(r(saydam(s.yuzeyUzeri, 0.12)));
    q += QStringLiteral("QPushButton[dolu=\"false\"]:disabled { border-color: %1; }\n")
             .arg(r(saydam(s.yuzeyUzeri, 0.12)));
    q += QStringLiteral("QPushButton[siki=\"true\"] { padding: 4px 8px; }\n");

    // Seçim çipi: 48'lik kutunun ortasında 32 yüksekliğinde.
    q += QStringLiteral(
             "QPushButton[secenek=\"true\"] { border-radius: 8px; border: 1px solid %1;"
             " margin: 8px 0px; padding: 2px 12px; background: transparent; color: %2;"
             " font-weight: 500; }\n")
             .arg(r(s.cizgi), r(s.yuzeyVaryantUzeri));
    q += QStringLiteral(
             "QPushButton[secenek=\"true\"][secili=\"true\"] { background: %1; color: %2;"
             " border-color: %1; }\n")
             .arg(r(s.ikincilKap), r(s.ikincilKapUzeri));
    q += QStringLiteral("QPushButton[secenek=\"true\"]:focus { border: %1px solid %2; }\n")
             .arg(w)
             .arg(r(odakRengi));
    q += QStringLiteral("QPushButton[secenek=\"true\"][siki=\"true\"] { padding: 0px 6px; }\n");

    // Menü öğeleri.
    q += QStringLiteral(
             "QPushButton[menuOgesi=\"true\"] { border-radius: 0px; text-align: left;"
             " padding: 0px 16px; color: %1; font-weight: 400; margin: 0px; }\n")
             .arg(r(s.yuzeyUzeri));
    q += QStringLiteral("QPushButton[menuOgesi=\"true\"]:focus { background: %1; }\n")
             .arg(r(saydam(s.birincil, 0.25)));
    q += QStringLiteral("QPushButton[menuOgesi=\"true\"]:disabled { color: %1; }\n")
             .arg(r(saydam(s.yuzeyUzeri, 0.38)));

    // Simge düğmeleri.
    q += QStringLiteral(
             "QToolButton { border-radius: 10px; border: %1px solid transparent;"
             " background: transparent; padding: 4px; }\n")
             .arg(w);
    q += QStringLiteral("QToolButton:focus { border-color: %1; }\n").arg(r(odakRengi));
    q += QStringLiteral("QToolButton:checked { background: %1; }\n").arg(r(s.ikincilKap));

    // Metin alanları: odakta birincil renkte w + 1 kalınlık.
    q += QStringLiteral(
             "QLineEdit { border: 1px solid %1; border-radius: 10px; padding: 8px 12px;"
             " margin: %2px; background: %3; color: %4; selection-background-color: %5;"
             " selection-color: %6; }\n")
             .arg(r(s.cizgi))
             .arg(w)
             .arg(r(s.yuzey), r(s.yuzeyUzeri), r(s.birincil), r(s.birincilUzeri));
    q += QStringLiteral("QLineEdit:focus { border: %1px solid %2; margin: 0px; }\n")
             .arg(w + 1)
             .arg(r(s.birincil));
    q += QStringLiteral("QLineEdit[hata=\"true\"] { border-color: %1; }\n").arg(r(s.hata));

    // Yüzeyler.
    q += QStringLiteral("QWidget[sayfa=\"true\"] { background: %1; }\n").arg(r(s.yuzey));
    q += QStringLiteral("QFrame#diyalogKarti { background: %1; border-radius: 16px; }\n")
             .arg(r(s.yuzeyKapYuksek));
    q += QStringLiteral(
             "QFrame#altSayfaKarti { background: %1; border-top-left-radius: 16px;"
             " border-top-right-radius: 16px; }\n")
             .arg(r(s.yuzeyKapDusuk));
    q += QStringLiteral(
             "QFrame#menuKarti { background: %1; border-radius: 10px; border: 1px solid %2; }\n")
             .arg(r(s.yuzeyKap), r(s.cizgiVaryant));
    q += QStringLiteral(
             "QFrame[kart=\"true\"] { background: %1; border-radius: 12px; border: 1px solid %2; "
             "}\n")
             .arg(r(s.yuzeyKapDusuk), r(s.cizgiVaryant));
    q += QStringLiteral(
             "QLabel#bildirimCubugu { background: %1; color: %2; border-radius: 4px;"
             " padding: 14px 16px; }\n")
             .arg(r(s.tersYuzey), r(s.tersYuzeyUzeri));
    q += QStringLiteral("QToolTip { background: %1; color: %2; border: none; padding: 4px; }\n")
             .arg(r(s.tersYuzey), r(s.tersYuzeyUzeri));
    q += QStringLiteral("QScrollArea { background: transparent; border: none; }\n");
    return q;
}

Tema Tema::of(const QWidget* baglam) {
    if (auto* k = kapsamBul<TemaKapsami>(baglam)) return k->tema();
    return Tema{};
}

void temaUygula(QWidget* kok, const Tema& tema) {
    kok->setPalette(tema.palet());
    QFont yazi = kok->font();
    yazi.setPixelSize(int(std::lround(14 * tema.yaziOlcegi)));
    kok->setFont(yazi);
    kok->setAutoFillBackground(true);
    kok->setStyleSheet(tema.stilSayfasi());
    if (auto* k = kok->findChild<TemaKapsami*>(QString(), Qt::FindDirectChildrenOnly)) {
        k->degistir(tema);
    } else {
        new TemaKapsami(tema, kok);
    }
}

void stiliYenile(QWidget* w) {
    w->style()->unpolish(w);
    w->style()->polish(w);
    w->update();
}

}  // namespace lorbek
