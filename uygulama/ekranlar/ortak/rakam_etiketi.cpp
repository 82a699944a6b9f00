/*
 * Shows text whose numbers stay in one piece and whose font shrinks when the widest piece does not
 * fit. setRakam stores the text with joiners added by bolunmezRakam. olcek then measures the
 * space-separated pieces of that stored text and returns a scale, which both the height
 * calculation and paintEvent use, so the height given to the layout matches what is drawn. Heights
 * pass through a cache that event() keeps current.
 */
#include "ekranlar/ortak/rakam_etiketi.h"

#include <QPainter>

#include <QStyle>
#include <algorithm>
#include <cmath>
#include "arayuz/erisim.h"

namespace lorbek {

namespace {

constexpr QChar kBirlestirici(0x2060);

bool eksiMi(QChar c) {
    return c == u'-' || c == QChar(0x2212);
}

// Satırın kırılabildiği boşluklarla ayrılan parçalar (bölünmez boşluk parçayı bölmez).
QStringList parcalar(const QString& metin) {
    QStringList l;
    QString parca;
    for (QChar c : metin) {
        if (c.isSpace() && c != QChar(0x00A0) && c != QChar(0x202F)) {
            if (!parca.isEmpty()) l << parca;
            parca.clear();
        } else {
            parca += c;
        }
    }
    if (!parca.isEmpty()) l << parca;
    return l;
}

}  // namespace

// Adds a joiner after a separator or minus only when a digit follows. In "3.151,90 ₺" the dot and
// the comma each get one, so the result is two characters longer than the input.
QString bolunmezRakam(const QString& metin) {
    QString s;
    s.reserve(metin.size() + 8);
    for (qsizetype i = 0; i < metin.size(); ++i) {
        const QChar c = metin[i];
        s += c;
        const bool sonrakiRakam = i + 1 < metin.size() && metin[i + 1].isDigit();
        if (!sonrakiRakam) continue;
        // A separator needs digits on both sides, so ".5" gets no joiner. A minus directly after a
        // letter or digit, as in "10-12", counts as a hyphen and may still break.
        const bool ayirici = (c == u'.' || c == u',') && i > 0 && metin[i - 1].isDigit();
        const bool eksi = eksiMi(c) && (i == 0 || !metin[i - 1].isLetterOrNumber());
        if (ayirici || eksi) s += kBirlestirici;
    }
    return s;
}

RakamEtiketi::RakamEtiketi(const QString& metin, QWidget* ust) : QLabel(ust) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setRakam(metin);
}

void RakamEtiketi::setRakam(const QString& metin, const QString& okunus) {
    const QString gosterilen = bolunmezRakam(metin);
    const QString ad = okunus.isEmpty() ? metin : okunus;
    // Compared before the setters run; afterwards both sides would be equal and no change would
    // ever be announced.
    const bool degisti = gosterilen != text() || ad != accessibleName();
    setText(gosterilen);
    setAccessibleName(ad);
    updateGeometry();
    if (canli_ && degisti && !metin.isEmpty()) canliBolgeBildir(this);
}

QFont RakamEtiketi::yazi(double olcek) const {
    QFont f = font();
    if (olcek >= 1.0) return f;
    // pixelSize() is -1 for a font sized in points, hence the two branches. Pixel sizes are
    // rounded down so that the text does not outgrow the width: 20 px at 0.77 gives 15.
    if (f.pixelSize() > 0) {
        f.setPixelSize(std::max(1, int(std::floor(f.pixelSize() * olcek))));
    } else {
        f.setPointSizeF(std::max(1.0, f.pointSizeF() * olcek));
    }
    return f;
}

int RakamEtiketi::yatayPay() const {
    const QMargins m = contentsMargins();
    return m.left() + m.right() + 2 * margin();
}

// Measured with the unscaled font: a widest piece of 120 in a width of 90 gives 0.75. A width of
// zero or less counts as 1, which keeps the scale positive.
double RakamEtiketi::olcek(int icerikGenisligi) const {
    const QFontMetricsF fm(font());
    qreal enGenis = 0;
    for (const QString& p : parcalar(text())) enGenis = std::max(enGenis, fm.horizontalAdvance(p));
    if (enGenis <= 0 || icerikGenisligi >= enGenis) return 1.0;
    return std::max(1, icerikGenisligi) / enGenis;
}

int RakamEtiketi::heightForWidth(int w) const {
    return onbellek_.bul(*this, w, [this](int g) { return yukseklik(g); });
}

int RakamEtiketi::yukseklik(int w) const {
    const int icerik = std::max(1, w - yatayPay());
    const QFontMetrics fm(yazi(olcek(icerik)));
    const QMargins m = contentsMargins();
    const int h =
        fm.boundingRect(QRect(0, 0, icerik, 1 << 20), int(alignment()) | Qt::TextWordWrap, text())
            .height();
    return h + m.top() + m.bottom() + 2 * margin();
}

QSize RakamEtiketi::sizeHint() const {
    const QFontMetrics fm(font());
    const QMargins m = contentsMargins();
    return {fm.horizontalAdvance(text()) + yatayPay(),
            fm.height() + m.top() + m.bottom() + 2 * margin()};
}

QSize RakamEtiketi::minimumSizeHint() const {
    // Daralan yerde yazı küçülür: en küçük genişlik kartı genişletmez.
    const QFontMetrics fm(font());
    const QMargins m = contentsMargins();
    return {std::min(sizeHint().width(), fm.averageCharWidth() * 3 + yatayPay()),
            fm.height() / 2 + m.top() + m.bottom()};
}

bool RakamEtiketi::event(QEvent* e) {
    onbellek_.olay(e);
    return QLabel::event(e);
}

void RakamEtiketi::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // This width equals the w - yatayPay() used in yukseklik, so both arrive at the same scale.
    // Changing the padding in one place only would clip or misplace the text.
    const QRect alan = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    p.setFont(yazi(olcek(alan.width())));
    style()->drawItemText(&p, alan, int(alignment()) | Qt::TextWordWrap, palette(), isEnabled(),
                          text(), foregroundRole());
}

}  // namespace lorbek
