#include "arayuz/tek_satir_etiket.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPoint>
#include <QPointer>
#include <QStyle>
#include <algorithm>
#include <utility>

namespace lorbek {

QString kisalt(const QFontMetrics& olcu, const QString& metin, int genislik) {
    if (olcu.horizontalAdvance(metin) <= genislik) return metin;
    return olcu.elidedText(metin, Qt::ElideRight, std::max(0, genislik));
}

namespace {

// Satırın çizim yüksekliği: büyük harflerin noktaları ve çengelleri (Ö, Ü, Ç, Ş, Ğ, İ) bazı yazı
// tiplerinde ve boylarda satırın üst sınırını (ascent) aşar; ölçü onları da kapsar. Dönen çift:
// taban çizgisinin üstü ve altı.
std::pair<int, int> tekSatirDikeyOlcusu(const QFontMetrics& olcu) {
    const QRect siki = olcu.tightBoundingRect(QStringLiteral("ÖÜÇŞĞİÂÎgjpqyş"));
    return {std::max(olcu.ascent(), -siki.top()), std::max(olcu.descent(), siki.bottom() + 1)};
}

int tekSatirYuksekligi(const QFontMetrics& olcu) {
    const auto [ust, alt] = tekSatirDikeyOlcusu(olcu);
    return ust + alt;
}

// Etikete verilen pay (x üst, y alt) ve onunla kurulan üst/alt kenar: kenarı sonradan kod
// değiştirdiyse eski pay düşülmez, kodun değeri esas alınır.
constexpr const char* kHarfPayiOzelligi = "_lorbekHarfPayi";
constexpr const char* kHarfPayliKenarOzelligi = "_lorbekHarfPayliKenar";

class HarfPayiSuzgeci : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Polish && e->type() != QEvent::FontChange) return false;
        auto* l = qobject_cast<QLabel*>(o);
        if (l && !qobject_cast<TekSatirEtiket*>(l)) harfPayiniUygula(l);
        return false;
    }
};

}  // namespace

QMargins harfPayi(const QFontMetrics& olcu) {
    const auto [ust, alt] = tekSatirDikeyOlcusu(olcu);
    return QMargins(0, ust - olcu.ascent(), 0, alt - olcu.descent());
}

void harfPayiniUygula(QLabel* etiket) {
    QMargins kenar = etiket->contentsMargins();
    const QPoint eskiPay = etiket->property(kHarfPayiOzelligi).toPoint();
    const QVariant kurulan = etiket->property(kHarfPayliKenarOzelligi);
    if (kurulan.isValid() && kurulan.toPoint() == QPoint(kenar.top(), kenar.bottom())) {
        kenar.setTop(kenar.top() - eskiPay.x());
        kenar.setBottom(kenar.bottom() - eskiPay.y());
    }
    // Resimli (simge) etiketin yazısı yok: pay resmi kaydırır, kırpardı.
    const bool resimli = !etiket->pixmap().isNull() || etiket->movie();
    const QMargins pay = resimli ? QMargins() : harfPayi(etiket->fontMetrics());
    kenar.setTop(kenar.top() + pay.top());
    kenar.setBottom(kenar.bottom() + pay.bottom());
    etiket->setProperty(kHarfPayiOzelligi, QPoint(pay.top(), pay.bottom()));
    etiket->setProperty(kHarfPayliKenarOzelligi, QPoint(kenar.top(), kenar.bottom()));
    if (kenar != etiket->contentsMargins()) etiket->setContentsMargins(kenar);
}

void etiketHarfPayiniKur() {
    static QPointer<HarfPayiSuzgeci> suzgec;
    if (suzgec || !QCoreApplication::instance()) return;
    suzgec = new HarfPayiSuzgeci(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(suzgec);
}

TekSatirEtiket::TekSatirEtiket(const QString& metin, QWidget* ust) : QLabel(metin, ust) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TekSatirEtiket::setRenk(const QColor& renk) {
    renk_ = renk;
    update();
}

void TekSatirEtiket::setKalin(bool kalin) {
    QFont f = font();
    f.setBold(kalin);
    setFont(f);
}

QString TekSatirEtiket::gosterilen() const {
    return kisalt(fontMetrics(), text(), contentsRect().width());
}

QSize TekSatirEtiket::sizeHint() const {
    const QMargins m = contentsMargins();
    return QSize(fontMetrics().horizontalAdvance(text()) + 2, tekSatirYuksekligi(fontMetrics()))
        .grownBy(m);
}

QSize TekSatirEtiket::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2,
                 tekSatirYuksekligi(fontMetrics()))
        .grownBy(m);
}

void TekSatirEtiket::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = contentsRect();
    const QPalette::ColorGroup grup = isEnabled() ? QPalette::Active : QPalette::Disabled;
    p.setPen(renk_.isValid() ? renk_ : palette().color(grup, foregroundRole()));
    p.setFont(font());
    const QString m = gosterilen();
    // Taban çizgisi elle: satır, harflerin taşan noktaları dahil dikeyde hizalanır (drawText
    // yalnız ascent + descent'i ortalar ve Ö'nün noktalarını kırpabilir).
    const QFontMetrics fm = fontMetrics();
    const auto [ust, alt] = tekSatirDikeyOlcusu(fm);
    const Qt::Alignment a = QStyle::visualAlignment(layoutDirection(), alignment());
    int y = r.top() + (r.height() - ust - alt) / 2;
    if (a & Qt::AlignTop) y = r.top();
    if (a & Qt::AlignBottom) y = r.bottom() + 1 - ust - alt;
    const int g = fm.horizontalAdvance(m);
    int x = r.left();
    if (a & Qt::AlignRight) x = r.right() + 1 - g;
    if (a & Qt::AlignHCenter) x = r.left() + (r.width() - g) / 2;
    p.drawText(QPoint(x, y + ust), m);
    // Metin değişince (setText) yeniden çizilir: ipucu burada da güncellenir.
    ipucunuGuncelle();
}

void TekSatirEtiket::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    ipucunuGuncelle();
}

void TekSatirEtiket::ipucunuGuncelle() {
    // Kısaltılmış metnin tamamı araç ipucunda okunur; sığan metinde ipucu yok.
    const QString ipucu = kisaltildi() ? text() : QString();
    if (toolTip() != ipucu) setToolTip(ipucu);
}

}  // namespace lorbek
