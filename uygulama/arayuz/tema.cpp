/*
 * Turns one seed colour and a few scale settings into a full look, and keeps the widgets in step
 * with it. The seed's hue feeds tonal palettes, these fill a colour scheme, and the scheme is
 * written out twice: as a QPalette and as a style sheet. temaUygula stores the theme in a scope
 * object under the root widget before it sets palette, font and style sheet, so code that runs
 * during the restyle already reads the new theme. Watchers made by temayiIzle find their scope,
 * compare its theme with the last one they saw and call back only on a difference.
 */
#include "arayuz/tema.h"
#include "altyapi/koruma.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "arayuz/kapsam.h"
#include "arayuz/simgeler.h"
#include "arayuz/tek_satir_etiket.h"
#include "arayuz/tekerlek_kurali.h"

namespace lorbek {

namespace {

// --- Renk uzayı: sRGB <-> CIE L*a*b* (D65) ---------------------------------------------

double dogrusal(double c) {
    // The straight segment near black avoids the power curve's behaviour around zero. An input of
    // 0.5 takes the other branch and gives about 0.214.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// Inverse of dogrusal. Its caller clamps to 0..1 first, so pow is not given a negative base.
double gamma(double c) {
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

// These are the row sums of the RGB to XYZ matrix in labdan. White therefore gives ratios of 1 on
// all axes, and greys come out with a and b close to 0. Change them together with the matrix.
constexpr double kXn = 0.95047, kYn = 1.0, kZn = 1.08883;
constexpr double kD = 6.0 / 29.0;

// Both branches meet at t = kD³ (about 0.00886), where each gives 6/29, so there is no jump in
// dark colours.
double f(double t) {
    return t > kD * kD * kD ? std::cbrt(t) : t / (3 * kD * kD) + 4.0 / 29.0;
}
// Inverse of f. The threshold is kD and not kD³ because it is compared with the output of f.
double fTers(double t) {
    return t > kD ? t * t * t : 3 * kD * kD * (t - 4.0 / 29.0);
}

// L runs from 0 (black) to 100 (white). The signs of a and b give the hue direction and their
// distance from 0 the chroma.
struct Lab {
    double L, a, b;
};

// Alpha plays no part: a translucent colour is converted as if it were opaque.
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
    // Undoes the last line of labdan: L alone fixes fy, then a and b shift fx and fz away from it.
    const double fy = (L + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
    const double X = kXn * fTers(fx), Y = kYn * fTers(fy), Z = kZn * fTers(fz);
    const double r = 3.2404542 * X - 1.5371385 * Y - 0.4985314 * Z;
    const double g = -0.9692660 * X + 1.8760108 * Y + 0.0415560 * Z;
    const double bl = 0.0556434 * X - 0.2040259 * Y + 1.0572252 * Z;
    // Rounding in the matrix coefficients can put a colour on the edge of the gamut slightly
    // outside 0..1. This tolerance keeps such colours from being refused.
    constexpr double e = 1e-4;
    // On refusal sonuc is left untouched. Palet::ton relies on the return value to decide whether
    // to take the colour.
    if (r < -e || r > 1 + e || g < -e || g > 1 + e || bl < -e || bl > 1 + e) return false;
    // The inner clamp removes the overshoot that the tolerance let through, before gamma is
    // applied.
    auto kanal = [](double v) {
        return std::clamp(int(std::lround(gamma(std::clamp(v, 0.0, 1.0)) * 255)), 0, 255);
    };
    sonuc = QColor(kanal(r), kanal(g), kanal(bl));
    return true;
}

// Tonlu palet: aynı açı ve kromada (sığmazsa kroma düşürülerek) istenen L* tonu.
struct Palet {
    // Hue in degrees and the chroma aimed at. The chroma is an upper limit, since ton lowers it
    // where sRGB cannot show it.
    double aci, kroma;
    // Keeps tone and hue and gives up only chroma when the colour does not fit. Contrast between
    // two tones therefore stays nearly the same whatever the seed's hue is.
    QColor ton(double t) const {
        // The ends are answered exactly: only white has tone 100 and only black has tone 0, so no
        // chroma could fit there.
        if (t >= 100) return QColor(255, 255, 255);
        if (t <= 0) return QColor(0, 0, 0);
        QColor c;
        if (srgb(t, kroma, aci, c)) return c;
        double alt = 0, ust = kroma;
        // Chroma 0 is a grey and fits at any tone between the ends. It gives c a valid value even
        // if no trial below succeeds.
        srgb(t, 0, aci, c);
        // Bisection: alt is a chroma that fits, ust one that does not, and c holds the colour for
        // alt. Thirty halvings shrink a range of 40 to less than a millionth, far below one step
        // of an 8-bit channel.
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

// Runs from 0 for black to 1 for white and ignores alpha.
double goreliParlaklik(const QColor& c) {
    return 0.2126 * dogrusal(c.redF()) + 0.7152 * dogrusal(c.greenF()) +
           0.0722 * dogrusal(c.blueF());
}

// Rounds to whole pixels, halves upwards: 14 at a scale of 1.25 is 17.5 and becomes 18px.
QString px(double v) {
    return QString::number(std::lround(v)) + QStringLiteral("px");
}

// Replaces the alpha of its own copy. It does not multiply, so an already translucent colour ends
// up with exactly oran.
QColor saydam(QColor c, double oran) {
    c.setAlphaF(oran);
    return c;
}

// Stil sayfası resmi yalnız dosyadan okur: onay işareti ve açılır ok çizilip sürecin kendi geçici
// klasörüne (yalnız sahibi erişir) bir kez yazılır. Yazılamazsa boş: işaretsiz kalınır, seçili
// kutu yine dolu rengiyle ayrılır.
QString simgeDosyasi(Simge simge, const QColor& renk) {
    // Both statics live until the process ends, because style sheets keep referring to the files
    // by path. QTemporaryDir then removes the folder in its destructor.
    static std::unique_ptr<QTemporaryDir> klasor;
    static QHash<QString, QString> yazilan;
    // The name doubles as the cache key and includes alpha, so the faded and the full version of
    // one icon get separate files. Simge::onay in opaque white becomes simge-3-ffffffff.png. The
    // number is the position in the enum.
    const QString ad =
        QStringLiteral("simge-%1-%2.png").arg(int(simge)).arg(renk.name(QColor::HexArgb).mid(1));
    // Only successful writes enter the cache, so a failed save is tried again on the next request.
    if (const auto it = yazilan.constFind(ad); it != yazilan.constEnd()) return *it;
    if (!klasor) klasor = std::make_unique<QTemporaryDir>();
    if (!klasor->isValid()) return {};
    // Büyük çizilir; stil sayfası göstergenin boyuna küçültür.
    constexpr int kBoy = 96;
    // A new QImage holds undefined pixels. Without the transparent fill, noise would show around
    // the drawn icon.
    QImage resim(kBoy, kBoy, QImage::Format_ARGB32_Premultiplied);
    resim.fill(Qt::transparent);
    {
        // The block ends the painter before the image is saved.
        QPainter p(&resim);
        simgeCiz(p, simge, QRectF(0, 0, kBoy, kBoy), renk);
    }
    const QString yol = klasor->filePath(ad);
    if (!resim.save(yol, "PNG")) return {};
    yazilan.insert(ad, yol);
    return yol;
}

// Stil sayfasında resim: url("..."); dosya yoksa "none".
QString resim(Simge simge, const QColor& renk) {
    // The path is quoted in the url because a temporary folder's path may contain spaces.
    const QString yol = simgeDosyasi(simge, renk);
    return yol.isEmpty() ? QStringLiteral("none") : QStringLiteral("url(\"%1\")").arg(yol);
}

}  // namespace

// Only the seed's hue is used. Its lightness and chroma are dropped, so a pale and a strong blue
// of the same hue give the same scheme.
RenkSemasi RenkSemasi::tohumdan(QColor tohum, bool koyu) {
    const Lab lab = labdan(tohum);
    // atan2 answers in -180..180 degrees; negative hues are moved up by a full turn.
    double aci = std::atan2(lab.b, lab.a) * 180.0 / M_PI;
    if (aci < 0) aci += 360;
    // Each palette is a hue and a chroma. The first five follow the seed, and the hue turned by 60
    // wraps round: 320 + 60 gives 20. The last three have fixed hues, so error, success and
    // warning colours keep their meaning with any seed.
    const Palet b{aci, 40}, i{aci, 16}, u{std::fmod(aci + 60, 360.0), 26}, n{aci, 5}, nv{aci, 9},
        h{35, 70}, yesil{150, 45}, sari{80, 60};
    RenkSemasi s;
    s.koyu = koyu;
    if (!koyu) {
        // Contrast comes from the distance between tones. Tone 40 has a luminance of about 0.113,
        // so white on it reaches 1.05 / 0.163, about 6.5:1. Tone 10 on tone 90 reaches about 13:1.
        // Moving one tone of a pair means checking its partner again.
        s.birincil = b.ton(40), s.birincilUzeri = b.ton(100), s.birincilKap = b.ton(90),
        s.birincilKapUzeri = b.ton(10);
        s.ikincil = i.ton(40), s.ikincilUzeri = i.ton(100), s.ikincilKap = i.ton(90),
        s.ikincilKapUzeri = i.ton(10);
        s.ucuncul = u.ton(40), s.ucunculUzeri = u.ton(100);
        s.hata = h.ton(40), s.hataUzeri = h.ton(100), s.hataKap = h.ton(90),
        s.hataKapUzeri = h.ton(10);
        // The success colour itself is a fixed value; only its container pair comes from the
        // palette.
        s.basari = QColor(0x04, 0x78, 0x57), s.basariKap = yesil.ton(90),
        s.basariKapUzeri = yesil.ton(10);
        s.uyari = sari.ton(40), s.uyariKap = sari.ton(90), s.uyariKapUzeri = sari.ton(10);
        s.yuzey = n.ton(98), s.yuzeyUzeri = n.ton(10), s.yuzeyVaryantUzeri = nv.ton(30);
        // Tone 40 on the tone 98 surface gives about 6:1, so placeholder text stays readable while
        // looking lighter than the tone 10 body text.
        s.yerTutucu = nv.ton(40);
        // In the light scheme a higher container level is darker, from 100 down to 90. The dark
        // scheme runs the other way, from 4 up to 22.
        s.yuzeyKapEnDusuk = n.ton(100), s.yuzeyKapDusuk = n.ton(96), s.yuzeyKap = n.ton(94),
        s.yuzeyKapYuksek = n.ton(92), s.yuzeyKapEnYuksek = n.ton(90);
        s.cizgi = nv.ton(50), s.cizgiVaryant = nv.ton(80);
        s.tersYuzey = n.ton(20), s.tersYuzeyUzeri = n.ton(95), s.tersBirincil = b.ton(80);
    } else {
        // The dark scheme mirrors the pairs: light tone 80 carries dark tone 20, about 7.7:1, and
        // containers go dark with light text.
        s.birincil = b.ton(80), s.birincilUzeri = b.ton(20), s.birincilKap = b.ton(30),
        s.birincilKapUzeri = b.ton(90);
        s.ikincil = i.ton(80), s.ikincilUzeri = i.ton(20), s.ikincilKap = i.ton(30),
        s.ikincilKapUzeri = i.ton(90);
        s.ucuncul = u.ton(80), s.ucunculUzeri = u.ton(20);
        s.hata = h.ton(80), s.hataUzeri = h.ton(20), s.hataKap = h.ton(30),
        s.hataKapUzeri = h.ton(90);
        s.basari = QColor(0x4A, 0xDE, 0x80), s.basariKap = yesil.ton(30),
        s.basariKapUzeri = yesil.ton(90);
        s.uyari = sari.ton(80), s.uyariKap = sari.ton(30), s.uyariKapUzeri = sari.ton(90);
        s.yuzey = n.ton(6), s.yuzeyUzeri = n.ton(90), s.yuzeyVaryantUzeri = nv.ton(80);
        s.yerTutucu = nv.ton(70);
        s.yuzeyKapEnDusuk = n.ton(4), s.yuzeyKapDusuk = n.ton(10), s.yuzeyKap = n.ton(12),
        s.yuzeyKapYuksek = n.ton(17), s.yuzeyKapEnYuksek = n.ton(22);
        s.cizgi = nv.ton(60), s.cizgiVaryant = nv.ton(30);
        // The inverse surface borrows the look of the opposite mode, so its accent uses tone 40,
        // the main accent of the light scheme.
        s.tersYuzey = n.ton(90), s.tersYuzeyUzeri = n.ton(20), s.tersBirincil = b.ton(40);
    }
    s.perde = QColor(0, 0, 0);
    s.golge = QColor(0, 0, 0);
    return s;
}

// The order of the arguments does not matter. The result runs from 1 for equal colours to 21 for
// black against white. Alpha is ignored, so flatten a translucent colour with bindir first.
double karsitlik(const QColor& a, const QColor& b) {
    const double la = goreliParlaklik(a), lb = goreliParlaklik(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Treats alt as opaque and returns an opaque colour. White at alpha 0.25 over black gives 0.25 ×
// 255 = 63.75, which becomes 64 in each channel.
QColor bindir(const QColor& ust, const QColor& alt) {
    const double a = ust.alphaF();
    auto kanal = [a](double u, double l) { return int(std::lround((u * a + l * (1 - a)) * 255)); };
    return QColor(kanal(ust.redF(), alt.redF()), kanal(ust.greenF(), alt.greenF()),
                  kanal(ust.blueF(), alt.blueF()));
}

// Returns the flattened colour rather than a translucent one, so its contrast with text can be
// measured directly.
QColor golgeliSatirRengi(const RenkSemasi& s) {
    return bindir(saydam(s.yuzeyKapEnYuksek, 0.5), s.yuzey);
}

// Alpha is written on the 0..255 scale like the other channels: an opacity of 0.25 becomes 64.
QString qssRenk(const QColor& c) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

// Carries the scheme to whatever reads the palette instead of the style sheet. When a role's
// colour changes here, look for the matching rule in stilSayfasi too.
QPalette Tema::palet() const {
    const RenkSemasi& s = sema;
    QPalette p;
    // Active and Inactive get equal colours, so nothing shifts in tone when the window loses
    // focus.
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
        p.setColor(grup, QPalette::PlaceholderText, s.yerTutucu);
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
    // Disabled backgrounds copy the Active ones, otherwise they would keep the default palette's
    // colours. This must run after the loop that sets the Active group.
    for (auto rol : {QPalette::Window, QPalette::Base, QPalette::Button})
        p.setColor(QPalette::Disabled, rol, p.color(QPalette::Active, rol));
    return p;
}

// Rounds to whole pixels after scaling: with a factor of 1.25, 18 becomes 22.5 and then 23.
int Tema::olcu(double taban) const {
    return int(std::lround(taban * boyutOlcegi()));
}

QSize Tema::olcu(QSize taban) const {
    return {olcu(taban.width()), olcu(taban.height())};
}

// Builds the sheet in cascade order. Between selectors of equal weight the later rule wins, so the
// place of the focus, error and disabled rules matters. Fonts scale with k, paddings and sizes go
// through olcu, and w is the focus frame in unscaled pixels.
QString Tema::stilSayfasi() const {
    const RenkSemasi& s = sema;
    const double k = yaziOlcegi;
    const int w = odakKalinligi;
    auto r = [](const QColor& c) { return qssRenk(c); };
    // Dolgu ve boyutlar: yazı ölçeğiyle büyür (küçülmez).
    auto o = [this](double v) { return QString::number(olcu(v)) + QStringLiteral("px"); };
    const QColor soluk = saydam(s.yuzeyUzeri, 0.38);
    const QColor silik = saydam(s.yuzeyUzeri, 0.12);
    QString q;
    q += QStringLiteral("* { font-size: %1; }\n").arg(px(14 * k));
    q += QStringLiteral("QWidget { color: %1; }\n").arg(r(s.yuzeyUzeri));
    q += QStringLiteral("QLabel[baslik=\"1\"] { font-size: %1; font-weight: 700; }\n")
             .arg(px(22 * k));
    q += QStringLiteral("QLabel[baslik=\"2\"] { font-size: %1; font-weight: 700; }\n")
             .arg(px(18 * k));
    q += QStringLiteral("QLabel[baslik=\"3\"] { font-size: %1; font-weight: 600; }\n")
             .arg(px(16 * k));
    // Büyük kalın rakamlar (toplam, bakiye): "*" kuralının yazı boyu setFont'u ezdiğinden boyları
    // da buradan gelir.
    q += QStringLiteral("QLabel[kalinBuyuk=\"1\"] { font-size: %1; font-weight: 700; }\n")
             .arg(px(22 * k));
    q += QStringLiteral("QLabel[kalinBuyuk=\"2\"] { font-size: %1; font-weight: 700; }\n")
             .arg(px(18 * k));
    q += QStringLiteral("QLabel[hata=\"true\"] { color: %1; }\n").arg(r(s.hata));
    q += QStringLiteral("QLabel[ikincil=\"true\"] { color: %1; }\n").arg(r(s.yuzeyVaryantUzeri));
    q += QStringLiteral("QLabel[kucuk=\"true\"] { font-size: %1; }\n").arg(px(12 * k));

    // Düğmeler: odak çerçevesi w kalınlığında; odak yokken ek çerçeve görünmez.
    q += QStringLiteral(
             "QPushButton { border-radius: 10px; padding: %3 %4; font-weight: 600;"
             " border: %1px solid transparent; background: transparent; color: %2; }\n")
             .arg(w)
             .arg(r(s.birincil), o(6), o(16));
    q += QStringLiteral("QPushButton[dolu=\"true\"] { background: %1; color: %2; }\n")
             .arg(r(s.birincil), r(s.birincilUzeri));
    // Border and margin add up to w, the width of the focus border. With w = 2 it is 1 + 1 here
    // and 2 + 0 in focus, so the content does not move. Several controls below use the same
    // balance.
    q += QStringLiteral("QPushButton[dolu=\"false\"] { border: 1px solid %1; margin: %2px; }\n")
             .arg(r(s.cizgi))
             .arg(w - 1);
    q += QStringLiteral("QPushButton:focus { border: %1px solid %2; margin: 0px; }\n")
             .arg(w)
             .arg(r(odakRengi));
    q += QStringLiteral("QPushButton:disabled { color: %1; }\n").arg(r(soluk));
    q += QStringLiteral("QPushButton[dolu=\"true\"]:disabled { background: %1; }\n").arg(r(silik));
    q += QStringLiteral("QPushButton[dolu=\"false\"]:disabled { border-color: %1; }\n")
             .arg(r(silik));
    q += QStringLiteral("QPushButton[siki=\"true\"] { padding: %1 %2; }\n").arg(o(4), o(8));

    // Seçim çipi: 48'lik kutunun ortasında 32 yüksekliğinde. Zemin çerçevenin altına taşmaz:
    // odak halkası dolgunun üstüne değil çevresindeki yüzeye çizilir, her temada seçilir.
    const SecenekRenkleri cipSecimsiz = secenekRenkleri(false);
    const SecenekRenkleri cipSecili = secenekRenkleri(true);
    q += QStringLiteral(
             "QPushButton[secenek=\"true\"] { border-radius: 8px; border: 1px solid %1;"
             " margin: %3 0px; padding: %4 %5; background: transparent; color: %2;"
             " font-weight: 500; background-clip: padding; }\n")
             .arg(r(cipSecimsiz.cerceve), r(cipSecimsiz.yazi), o(8), o(2), o(12));
    // Two attributes outweigh the one in the plain chip rule, so this wins over it whatever the
    // order.
    q += QStringLiteral(
             "QPushButton[secenek=\"true\"][secili=\"true\"] { background: %1; color: %2;"
             " border-color: %3; }\n")
             .arg(r(cipSecili.zemin), r(cipSecili.yazi), r(cipSecili.cerceve));
    // Weighs the same as the selected rule above and must follow it, otherwise a selected chip
    // would keep its transparent border and show no focus.
    q += QStringLiteral("QPushButton[secenek=\"true\"]:focus { border: %1px solid %2; }\n")
             .arg(w)
             .arg(r(odakRengi));
    q += QStringLiteral("QPushButton[secenek=\"true\"][siki=\"true\"] { padding: 0px %1; }\n")
             .arg(o(6));

    // Menü öğeleri.
    q += QStringLiteral(
             "QPushButton[menuOgesi=\"true\"] { border-radius: 0px; text-align: left;"
             " padding: 0px %2; color: %1; font-weight: 400; margin: 0px; min-height: %3px; }\n")
             .arg(r(s.yuzeyUzeri), o(16))
             .arg(olcu(48) - 2 * w);  // çerçeve dahil 48 (ölçekli)
    // The tint comes on top of the frame from the general QPushButton:focus rule, since the menu
    // rule sets no border of its own.
    q += QStringLiteral("QPushButton[menuOgesi=\"true\"]:focus { background: %1; }\n")
             .arg(r(saydam(s.birincil, 0.25)));
    q += QStringLiteral("QPushButton[menuOgesi=\"true\"]:disabled { color: %1; }\n").arg(r(soluk));

    // Simge düğmeleri.
    q += QStringLiteral(
             "QToolButton { border-radius: 10px; border: %1px solid transparent;"
             " background: transparent; padding: %2; }\n")
             .arg(w)
             .arg(o(4));
    // The transparent border already takes up w pixels, so focus only changes its colour and
    // nothing moves.
    q += QStringLiteral("QToolButton:focus { border-color: %1; }\n").arg(r(odakRengi));
    // Seçili (işaretli) araç düğmesi: birincil dolgu (yazısı kalın, SimgeDugmesi); yalnız renge
    // değil dolguya da dayanır, zeminden en az 3:1 ayrılır.
    q += QStringLiteral("QToolButton:checked { background: %1; color: %2; }\n")
             .arg(r(s.birincil), r(s.birincilUzeri));

    // Metin alanları: odakta birincil renkte w + 1 kalınlık.
    q += QStringLiteral(
             "QLineEdit { border: 1px solid %1; border-radius: 10px; padding: %7 %8;"
             " margin: %2px; background: %3; color: %4; selection-background-color: %5;"
             " selection-color: %6; }\n")
             .arg(r(s.cizgi))
             .arg(w)
             .arg(r(s.yuzey), r(s.yuzeyUzeri), r(s.birincil), r(s.birincilUzeri), o(8), o(12));
    // The resting field has a border of 1 and a margin of w, which equals the w + 1 used here.
    // With w = 2 both sum to 3.
    q += QStringLiteral("QLineEdit:focus { border: %1px solid %2; margin: 0px; }\n")
             .arg(w + 1)
             .arg(r(s.birincil));
    // Comes after the focus rule with equal weight, so an invalid field keeps the error colour
    // while focused and still gets the thicker border.
    q += QStringLiteral("QLineEdit[hata=\"true\"] { border-color: %1; }\n").arg(r(s.hata));
    q += QStringLiteral("QLineEdit:disabled { color: %1; border-color: %2; }\n")
             .arg(r(soluk), r(silik));

    // Çok satırlı metin alanları: tek satırlı alan gibi.
    q += QStringLiteral(
             "QTextEdit, QPlainTextEdit { border: 1px solid %1; border-radius: 10px;"
             " padding: %7; margin: %2px; background: %3; color: %4;"
             " selection-background-color: %5; selection-color: %6; }\n")
             .arg(r(s.cizgi))
             .arg(w)
             .arg(r(s.yuzey), r(s.yuzeyUzeri), r(s.birincil), r(s.birincilUzeri), o(4));
    q += QStringLiteral(
             "QTextEdit:focus, QPlainTextEdit:focus { border: %1px solid %2; margin: 0px; }\n")
             .arg(w + 1)
             .arg(r(s.birincil));

    // Açılır kutu: çerçeveli düğme gibi; odakta temanın odak çerçevesi.
    q += QStringLiteral(
             "QComboBox { border: 1px solid %1; border-radius: 10px; margin: %2px;"
             " padding: %5 %6; min-height: %7; background: %3; color: %4; }\n")
             .arg(r(s.cizgi))
             .arg(w - 1)
             .arg(r(s.yuzey), r(s.yuzeyUzeri), o(6), o(12), o(24));
    q += QStringLiteral("QComboBox:focus { border: %1px solid %2; margin: 0px; }\n")
             .arg(w)
             .arg(r(odakRengi));
    q += QStringLiteral("QComboBox[hata=\"true\"] { border-color: %1; }\n").arg(r(s.hata));
    q += QStringLiteral("QComboBox:disabled { color: %1; border-color: %2; }\n")
             .arg(r(soluk), r(silik));
    q += QStringLiteral("QComboBox::drop-down { border: none; width: %1; }\n").arg(o(28));
    // If the icon could not be written, the image is "none" and the box works without a visible
    // arrow.
    q += QStringLiteral("QComboBox::down-arrow { image: %1; width: %2; height: %2; }\n")
             .arg(resim(Simge::acilir, s.yuzeyUzeri), o(18));
    q += QStringLiteral("QComboBox::down-arrow:disabled { image: %1; }\n")
             .arg(resim(Simge::acilir, soluk));
    // The selected row keeps the normal text colour, because its background is only a
    // quarter-strength tint of the accent.
    q += QStringLiteral(
             "QComboBox QAbstractItemView { background: %1; color: %2; border: 1px solid %3;"
             " selection-background-color: %4; selection-color: %2; outline: none; }\n")
             .arg(r(s.yuzeyKap), r(s.yuzeyUzeri), r(s.cizgiVaryant), r(saydam(s.birincil, 0.25)));

    // Onay kutusu ve seçenek düğmesi: 48'lik satır, odakta çerçeve. Gösterge temanın
    // çizgi renginde çerçeveli; seçiliyken birincil renkte.
    q += QStringLiteral(
             "QCheckBox, QRadioButton { spacing: %2; padding: %3 %4; min-height: %5;"
             " border: %1px solid transparent; border-radius: 10px; }\n")
             .arg(w)
             .arg(o(12), o(4), o(8), o(32));
    q += QStringLiteral("QCheckBox:focus, QRadioButton:focus { border-color: %1; }\n")
             .arg(r(odakRengi));
    q += QStringLiteral("QCheckBox:disabled, QRadioButton:disabled { color: %1; }\n").arg(r(soluk));
    // Kept as a number because the radio button's radius is worked out from it.
    const int gosterge = olcu(18);
    q += QStringLiteral(
             "QCheckBox::indicator, QRadioButton::indicator { width: %1px; height: %1px;"
             " border: 2px solid %2; background: %3; }\n")
             .arg(gosterge)
             .arg(r(s.cizgi), r(s.yuzey));
    q += QStringLiteral("QCheckBox::indicator { border-radius: %1px; }\n").arg(olcu(3));
    // The width excludes the 2px border on each side. At 18 the whole is 22 across, and 18 / 2 + 2
    // = 11 is half of that, which makes a circle.
    q += QStringLiteral("QRadioButton::indicator { border-radius: %1px; }\n").arg(gosterge / 2 + 2);
    q += QStringLiteral(
             "QCheckBox::indicator:checked { background: %1; border-color: %1; image: %2; }\n")
             .arg(r(s.birincil), resim(Simge::onay, s.birincilUzeri));
    // The dot is drawn as a gradient and needs no image file. The accent fills 55% of the radius,
    // and the short step to 60% softens its edge.
    q += QStringLiteral(
             "QRadioButton::indicator:checked { border-color: %1; background: qradialgradient("
             "cx: 0.5, cy: 0.5, radius: 0.5, fx: 0.5, fy: 0.5, stop: 0 %1, stop: 0.55 %1,"
             " stop: 0.6 %2, stop: 1 %2); }\n")
             .arg(r(s.birincil), r(s.yuzey));
    q += QStringLiteral(
             "QCheckBox::indicator:disabled, QRadioButton::indicator:disabled {"
             " border-color: %1; }\n"
             "QCheckBox::indicator:checked:disabled { background: %1; image: %2; }\n")
             .arg(r(silik), resim(Simge::onay, soluk));

    // Kaydırma çubukları: ince iz, yuvarlak tutamak, ok düğmesi yok.
    q += QStringLiteral(
             "QScrollBar:vertical { background: %1; width: %2; margin: 0px; border: none; }\n"
             "QScrollBar:horizontal { background: %1; height: %2; margin: 0px; border: none; "
             "}\n")
             .arg(r(s.yuzeyKapDusuk), o(12));
    // A 12 wide track less a margin of 2 on each side leaves a handle 8 thick, so a radius of 4
    // rounds its ends fully. Change the three values together.
    q += QStringLiteral(
             "QScrollBar::handle { background: %1; border-radius: %2; margin: %3; }\n"
             "QScrollBar::handle:vertical { min-height: %4; }\n"
             "QScrollBar::handle:horizontal { min-width: %4; }\n")
             .arg(r(s.cizgi), o(4), o(2), o(32));
    q +=
        QStringLiteral("QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %1; }\n")
            .arg(r(s.yuzeyVaryantUzeri));
    // Zero size removes the arrow buttons, and the empty page areas let the track colour show
    // through.
    q += QStringLiteral(
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none;"
        " background: none; }\n"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n");
    q += QStringLiteral("QScrollBar:focus { border: %1px solid %2; }\n").arg(w).arg(r(odakRengi));

    // Sekme çubuğu: seçili sekmenin altı birincil renkte; odakta seçili sekmede çerçeve.
    q += QStringLiteral(
             "QTabBar::tab { background: transparent; color: %1; padding: %2 %3;"
             " min-height: %4; border: %5px solid transparent; border-radius: 10px;"
             " font-weight: 600; }\n")
             .arg(r(s.yuzeyVaryantUzeri), o(8), o(16), o(28))
             .arg(w);
    // The underline is at least 3px even when w is smaller. The lower corners are squared so that
    // it stays straight to the ends.
    q += QStringLiteral(
             "QTabBar::tab:selected { color: %1; border-bottom: %2px solid %1;"
             " border-bottom-left-radius: 0px; border-bottom-right-radius: 0px; }\n")
             .arg(r(s.birincil))
             .arg(std::max(w, 3));
    // Follows the selected rule with equal weight, so focus replaces the underline with a full
    // frame and brings the round corners back.
    q += QStringLiteral("QTabBar::tab:focus { border: %1px solid %2; border-radius: 10px; }\n")
             .arg(w)
             .arg(r(odakRengi));
    q += QStringLiteral("QTabBar::tab:disabled { color: %1; }\n").arg(r(soluk));
    // Sets QTabBar's drawBase property from the sheet. The dividing line comes from the pane's top
    // border instead.
    q += QStringLiteral("QTabBar { qproperty-drawBase: 0; }\n");
    q += QStringLiteral("QTabWidget::pane { border: none; border-top: 1px solid %1; }\n")
             .arg(r(s.cizgiVaryant));

    // Liste görünümü: satırlar en az 48; odakta temanın odak çerçevesi.
    q += QStringLiteral(
             "QListView { background: %1; color: %2; border: 1px solid %3; border-radius: 10px;"
             " margin: %4px; outline: none; }\n")
             .arg(r(s.yuzey), r(s.yuzeyUzeri), r(s.cizgi))
             .arg(w - 1);
    q += QStringLiteral("QListView:focus { border: %1px solid %2; margin: 0px; }\n")
             .arg(w)
             .arg(r(odakRengi));
    q += QStringLiteral(
             "QListView::item { min-height: %1; padding: 0px %2; color: %3;"
             " background: transparent; }\n"
             "QListView::item:selected { background: %4; color: %3; }\n"
             "QListView::item:hover { background: %5; }\n")
             .arg(o(48), o(12), r(s.yuzeyUzeri), r(saydam(s.birincil, 0.25)),
                  r(saydam(s.yuzeyUzeri, 0.08)));
    q += QStringLiteral("QListView::item:focus { border: %1px solid %2; }\n")
             .arg(w)
             .arg(r(odakRengi));

    // Yüzeyler.
    q += QStringLiteral("QWidget[sayfa=\"true\"] { background: %1; }\n").arg(r(s.yuzey));
    // The surfaces here are matched by object name. Renaming such a widget makes it lose its
    // background without any error.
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
             " padding: %3 %4; }\n")
             .arg(r(s.tersYuzey), r(s.tersYuzeyUzeri), o(14), o(16));
    q += QStringLiteral("QToolTip { background: %1; color: %2; border: none; padding: %3; }\n")
             .arg(r(s.tersYuzey), r(s.tersYuzeyUzeri), o(4));
    q += QStringLiteral("QScrollArea { background: transparent; border: none; }\n");
    return q;
}

SecenekRenkleri Tema::secenekRenkleri(bool secili) const {
    // Seçili çip, seçili araç düğmesi gibi birincil dolgulu: yüzeyden her temada en az 3:1
    // ayrılır, seçim yalnız onay işaretine ve renk tonuna kalmaz.
    if (secili) return {sema.birincil, sema.birincilUzeri, QColor(Qt::transparent)};
    return {QColor(Qt::transparent), sema.yuzeyVaryantUzeri, sema.cizgi};
}

// Returns a copy that does not follow later changes; code that must follow them uses temayiIzle.
// Without a scope it builds a default theme, including the scheme calculation.
Tema Tema::of(const QWidget* baglam) {
    if (auto* k = kapsamBul<TemaKapsami>(baglam)) return k->tema();
    return Tema{};
}

namespace {

// Stil sayfasının "color" kuralı yer tutucu yazıyı yazı renginin yarı saydamına çevirir (zeminde
// 3,3:1 kadar); yer tutucu çoğu kez alanın tek etiketidir: temanın okunur rengine döner.
void yerTutucuRenginiKur(QLineEdit* e) {
    const QColor renk = Tema::of(e).sema.yerTutucu;
    QPalette p = e->palette();
    // This check ends the loop: setPalette raises PaletteChange, the filter calls in again, and
    // the second pass finds the colours in place and stops.
    if (p.color(QPalette::Active, QPalette::PlaceholderText) == renk &&
        p.color(QPalette::Inactive, QPalette::PlaceholderText) == renk)
        return;
    for (auto grup : {QPalette::Active, QPalette::Inactive})
        p.setColor(grup, QPalette::PlaceholderText, renk);
    e->setPalette(p);
}

// Uygulamanın her metin alanını cilalandıkça (stil sayfası her değiştiğinde) düzeltir. Stil,
// alanı cilalama olayının süzgeçlerden sonra cilalar ve paletini o zaman kurar: düzeltme paletin
// değiştiği olayda da yapılır (yoksa stilin yarı saydam rengi kalıyordu).
class YerTutucuSuzgeci : public QObject {
  public:
    using QObject::QObject;
    // Sees the events of the whole application, so the cheap type test comes first. It returns
    // false so that the event still reaches its target.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Polish || e->type() == QEvent::StyleChange ||
            e->type() == QEvent::PaletteChange) {
            if (auto* alan = qobject_cast<QLineEdit*>(o))
                koru("yer tutucu rengi", [alan] { yerTutucuRenginiKur(alan); });
        }
        return false;
    }
};

void yerTutucuSuzgeciniKur() {
    // The application owns the filter. The QPointer becomes null when that application is
    // destroyed, so a later one would get its own filter.
    static QPointer<YerTutucuSuzgeci> suzgec;
    // Called before the application exists, it does nothing and leaves the next call free to
    // install.
    if (suzgec || !QCoreApplication::instance()) return;
    suzgec = new YerTutucuSuzgeci(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(suzgec);
}

}  // namespace

void temaUygula(QWidget* kok, const Tema& tema) {
    yerTutucuSuzgeciniKur();
    tekerlekKuraliniKur();
    etiketHarfPayiniKur();
    // Kapsam önce: stil sayfasının gönderdiği stil değişikliğinde denetimler yeni temayı okur.
    auto* kapsam = kok->findChild<TemaKapsami*>(QString(), Qt::FindDirectChildrenOnly);
    // Must be worked out before tema_ is overwritten below, otherwise the comparison would find no
    // change.
    const bool degisti = !kapsam || !(kapsam->tema_ == tema);
    if (kapsam) {
        // The existing scope object is updated in place, so the watchers' connections to it stay
        // valid.
        kapsam->tema_ = tema;
    } else {
        kapsam = new TemaKapsami(tema, kok);
    }
    kok->setPalette(tema.palet());
    QFont yazi = kok->font();
    // Same base of 14 and same rounding as the "*" rule in stilSayfasi. Keep the two in step.
    yazi.setPixelSize(int(std::lround(14 * tema.yaziOlcegi)));
    kok->setFont(yazi);
    kok->setAutoFillBackground(true);
    // The style change reaches watchers during this call, so their callbacks can run before
    // temaUygula returns. The signal below then finds them up to date, and they skip it.
    kok->setStyleSheet(tema.stilSayfasi());
    // Stil değişikliğini görmeyenler (henüz cilalanmamış ya da stil sayfası aynı) için.
    if (degisti) emit kapsam->degisti();
}

namespace {

// temayiIzle'nin nesnesi: denetimin çocuğu, denetimin olaylarını süzer.
class TemaIzleyici : public QObject {
  public:
    // As a child of w the watcher is destroyed with it, so nobody has to remove it.
    TemaIzleyici(QWidget* w, std::function<void(const Tema&)> yenile)
        : QObject(w), w_(w), yenile_(std::move(yenile)) {
        w->installEventFilter(this);
        // Calls yenile before the constructor returns. Whatever the callback uses must be ready
        // when temayiIzle is called.
        bak(true);
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == w_) {
            switch (e->type()) {
                // ParentChange is sent only to the widget that was moved. When one of its
                // ancestors moves instead, Show or StyleChange gives the next chance to look up
                // the scope.
                case QEvent::ParentChange:
                case QEvent::StyleChange:
                case QEvent::Show:
                    bak(false);
                    break;
                default:
                    break;
            }
        }
        return false;
    }

  private:
    void bak(bool ilk) {
        auto* k = kapsamBul<TemaKapsami>(w_);
        // A different scope means the old signal no longer counts and is disconnected. On the
        // first pass the connection is empty, and disconnecting it does nothing.
        if (k != kapsam_) {
            disconnect(baglanti_);
            kapsam_ = k;
            if (k) baglanti_ = connect(k, &TemaKapsami::degisti, this, [this] { bak(false); });
        }
        Tema t = k ? k->tema() : izleyiciVarsayilanTemasi();
        // Compares theme values, not scopes: moving to another scope with an equal theme causes no
        // refresh. The first pass skips the test so that the callback runs at least once.
        if (!ilk && son_ && t == *son_) return;
        // Stored before the callback. If the callback restyles w and so leads back here, the theme
        // already matches and the nested call returns.
        son_ = std::move(t);
        koru("tema yenileme", [this] { yenile_(*son_); });
    }

    // Varsayılan temanın renk şeması hesaplanarak kurulur: her yeni denetimde yeniden
    // hesaplanmasın (satır kartları çoğu kez kapsamsız kurulur).
    static const Tema& izleyiciVarsayilanTemasi() {
        static const Tema t;
        return t;
    }

    QWidget* w_;
    std::function<void(const Tema&)> yenile_;
    // Becomes null by itself when the scope is destroyed, so no dangling pointer is compared in
    // bak.
    QPointer<TemaKapsami> kapsam_;
    QMetaObject::Connection baglanti_;
    // Empty until the first pass, then the theme last handed to the callback.
    std::optional<Tema> son_;
};

}  // namespace

// Each call adds its own watcher. Calling twice for one widget runs both callbacks on every theme
// change.
void temayiIzle(QWidget* w, std::function<void(const Tema&)> yenile) {
    new TemaIzleyici(w, std::move(yenile));
}

// Needed after a property used in a selector, such as hata or secili, changes: Qt does not match
// the rules again by itself. Only w is refreshed, not its children.
void stiliYenile(QWidget* w) {
    w->style()->unpolish(w);
    w->style()->polish(w);
    // Calling the style directly sends no Polish event, so the placeholder colour is restored here
    // rather than left to the filter.
    if (auto* alan = qobject_cast<QLineEdit*>(w)) yerTutucuRenginiKur(alan);
    w->update();
}

}  // namespace lorbek
