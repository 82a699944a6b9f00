/*
 * Examines a drawn window and returns what is wrong with it as Bulgu entries. Layout, contrast and
 * focus have separate entry points; the layout check also runs the smaller checks for forms, sales
 * messages, fixed bars and search results. They first ask etkinKok for the top layer, so a screen
 * under a dialog is mostly left out. Geometry comes from live widgets and colour from an image of
 * the same window in the same state, one pixel per window unit. Screens opt in through properties
 * such as sabitCubuk, birincilEylem and tutarGorunur.
 */
#include "galeri/denetim.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRegion>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTextLayout>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "arayuz/canli_etiket.h"
#include "arayuz/gezgin.h"
#include "arayuz/tek_satir_etiket.h"
#include "arayuz/tema.h"
#include "ekranlar/ortak/durum_etiketi.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "ekranlar/ortak/rakam_etiketi.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "ekranlar/ortak/veri_tablosu.h"
#include "hesap/dec.h"
#include "metin/tutar_metni.h"

namespace lorbek::galeri {

namespace {

// Looks at the widget and its ancestors, so marking one container takes its whole subtree out of
// the checks even while the widgets still exist.
bool kaldirildiMi(const QWidget* w) {
    for (const QWidget* o = w; o; o = o->parentWidget())
        if (o->property("lorbek_kaldirildi").toBool()) return true;
    return false;
}

// Bulgunun hangi denetimde olduğu: anahtar (ya da sınıf), metni ve anahtarlı en yakın atası.
QString tanit(const QWidget* w, const QString& metin = {}) {
    // The text is cut to 40 characters to keep the finding on one line. A kaydet button in a form
    // named gider reads as: kaydet "Kaydet" (gider).
    QString s = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                          : w->objectName();
    if (!metin.isEmpty()) s += QStringLiteral(" \"") + metin.left(40) + u'"';
    for (const QWidget* o = w->parentWidget(); o; o = o->parentWidget()) {
        if (!o->objectName().isEmpty()) {
            s += QStringLiteral(" (") + o->objectName() + u')';
            // Stops at the nearest named ancestor; further ones would add length without helping
            // to find the widget.
            break;
        }
    }
    return s;
}

// Pencerede görünen ve denetlenecek widget'lar (kaldırılmışlar ve gizliler dışında).
QList<QWidget*> gorunenler(QWidget* kok, QWidget* pencere) {
    QList<QWidget*> l;
    // The root is taken without asking for visibility, because the caller picked it. Its
    // descendants are tested against pencere, so the answer does not depend on whether the window
    // itself is shown.
    if (!kaldirildiMi(kok)) l.append(kok);
    for (QWidget* w : kok->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(pencere) || kaldirildiMi(w)) continue;
        // Ekran okuyucunun duyuru etiketi bilerek 1x1 ve saydamdır: çizilen bir metin değil.
        if (w->objectName() == QLatin1String("ekran-okuyucu-duyurusu")) continue;
        l.append(w);
    }
    return l;
}

// The kinds that have to keep their minimum size and count as content in the overlap check.
// DurumEtiketi is in the list although it takes no input.
bool denetimMi(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const DurumEtiketi*>(w);
}

// Widget'ın çizdiği metin; metni yoksa boş.
QString cizilenMetin(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) {
        // A label with a picture draws no text, so it is not measured as text.
        if (!l->pixmap().isNull()) return {};
        return l->text().trimmed();
    }
    // Has to be asked before QAbstractButton: a tool button is one too, and would otherwise report
    // a text that it does not draw when it shows just its icon.
    if (auto* t = qobject_cast<QToolButton*>(w)) {
        if (t->toolButtonStyle() == Qt::ToolButtonIconOnly) return {};
        return t->text().trimmed();
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().trimmed();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // Boş alanda yer tutucu yazı çizilir (çoğu kez alanın tek etiketi): o da okunmalı.
        if (e->text().isEmpty()) return e->placeholderText().trimmed();
        // With NoEcho nothing is drawn, so there is nothing to measure.
        return e->echoMode() == QLineEdit::NoEcho ? QString() : e->text().trimmed();
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText().trimmed();
    if (auto* d = qobject_cast<DurumEtiketi*>(w)) return d->metin();
    if (auto* s = qobject_cast<VeriSatiri*>(w)) return s->icerik().etiket;
    if (qobject_cast<BaslikSatiri*>(w)) return w->accessibleName();
    return {};
}

// Kanal değerinin doğrusal ışığı: galerinin her pikselde sorduğu pow yerine bir kez hesaplanır.
const std::array<double, 256>& dogrusalIsik() {
    // Built on first use and kept. Dark values take the straight part of the sRGB curve, the rest
    // the power part: 10 / 255 = 0.0392 is below 0.04045 and gives about 0.0030, while 11 / 255 =
    // 0.0431 already goes through pow.
    static const auto tablo = [] {
        std::array<double, 256> t{};
        for (int v = 0; v < 256; ++v) {
            const double x = v / 255.0;
            t[v] = x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return tablo;
}

// Relative luminance from 0 (black) to 1 (white): the three weights add up to 1. The alpha byte is
// not used, so colours have to be opaque.
double parlaklik(QRgb c) {
    const auto& d = dogrusalIsik();
    return 0.2126 * d[qRed(c)] + 0.7152 * d[qGreen(c)] + 0.0722 * d[qBlue(c)];
}

// The order of the two values does not matter. Equal colours give 1, and black against white gives
// 1.05 / 0.05 = 21.
double oran(double la, double lb) {
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Widget'ın atalarının kırptığı dikdörtgeni (kendi koordinatlarında). Kaydırma alanına gelince
// durur: kaydırılıp yarısı görünen içerik kesik sayılmaz.
QRect ataKirpmasi(QWidget* w, QWidget* pencere) {
    // Starts from the widget's own rectangle and cuts it by each ancestor, moved into the widget's
    // coordinates. The viewport is caught through its parent, so it does not cut either.
    QRect r = w->rect();
    for (QWidget* o = w->parentWidget(); o; o = o->parentWidget()) {
        if (qobject_cast<QAbstractScrollArea*>(o) ||
            qobject_cast<QAbstractScrollArea*>(o->parentWidget()))
            break;
        r &= QRect(w->mapFrom(o, QPoint(0, 0)), o->size());
        if (o == pencere) break;
    }
    return r;
}

// Tek satırlık etiketin harfleri (Ö, Ü, Ç, Ş, Ğ, İ'nin noktaları ve çengelleri dahil) çizildiği
// yerde sığıyor mu: sığmıyorsa kesilen piksel sayısı (üst, alt).
std::pair<int, int> harfTasmasi(QLabel* l, QWidget* pencere) {
    QString metin = l->text();
    // An eliding label may draw less than its text, so the shown form is measured.
    if (auto* t = qobject_cast<TekSatirEtiket*>(l)) metin = t->gosterilen();
    // Several lines have no single baseline to calculate with, and an empty text has no letters to
    // cut.
    if (metin.trimmed().isEmpty() || metin.contains(u'\n')) return {0, 0};
    const QFontMetrics fm = l->fontMetrics();
    const QRect ic = l->contentsRect();
    const Qt::Alignment a = l->alignment();
    // y becomes the top of the line box, placed as the alignment says; without top or bottom the
    // box is centred. With 20 pixels of room and a 16 pixel font it starts 2 pixels down.
    int y;
    if (a & Qt::AlignTop)
        y = ic.top();
    else if (a & Qt::AlignBottom)
        y = ic.bottom() + 1 - fm.height();
    else
        y = ic.top() + (ic.height() - fm.height()) / 2;
    const QRect siki = fm.tightBoundingRect(metin);
    // Kısaltan etiket satırı harflerin kendisine göre ortalar: yalnız yüksekliği yetmeli.
    if (qobject_cast<TekSatirEtiket*>(l))
        y = ic.top() + (ic.height() - siki.height()) / 2 - siki.top() - fm.ascent();
    // The tight rectangle is relative to the baseline, so its top is usually negative. With y 2,
    // ascent 14 and top -12 the ink begins at 2 + 14 - 12 = 4.
    const int ust = y + fm.ascent() + siki.top();
    const int alt = y + fm.ascent() + siki.bottom();
    QRect gor = ataKirpmasi(l, pencere);
    // QLabel satır kutusu içerik alanına sığmayınca yazıyı içerik alanına kırpar (kenar
    // boşluğunda mürekkep kalmaz); sığınca taşan noktalar kenar boşluğuna çizilir.
    if (!qobject_cast<TekSatirEtiket*>(l) && (y < ic.top() || y + fm.height() > ic.bottom() + 1))
        gor &= ic;
    if (gor.isEmpty()) return {0, 0};
    // How far the ink passes the visible rectangle on each side: ink from -2 against a visible top
    // of 0 gives 2 pixels cut above.
    std::pair<int, int> tasma{std::max(0, gor.top() - ust), std::max(0, alt - gor.bottom())};
    if (tasma.first == 0 && tasma.second == 0) return tasma;
    // Ölçü yuvarlanır: kesik sayılması için kenar satırında gerçekten mürekkep olmalı.
    const QImage resim = l->grab(gor).toImage().convertToFormat(QImage::Format_RGB32);
    auto satirdaMurekkep = [&](int y) {
        const auto olcum = metinKarsitligi(resim, QRect(0, y, resim.width(), 1));
        // A single row is measured like a small text. A plain row gives a ratio of 1 and a faint
        // edge stays under 1.5, and neither counts as ink.
        return olcum && olcum->oran >= 1.5;
    };
    if (tasma.first > 0 && !satirdaMurekkep(0)) tasma.first = 0;
    if (tasma.second > 0 && !satirdaMurekkep(resim.height() - 1)) tasma.second = 0;
    return tasma;
}

// Katmanın kartı en çok bu kadar uzayabilir (gezginin sınırları).
int kartSiniri(QWidget* kart) {
    QWidget* katman = kart->parentWidget();
    if (!katman) return kart->height();
    // For a layer 600 pixels high a bottom sheet may grow to 540 and other cards to 552. Without a
    // layer the present height is the limit, so the card counts as fully grown.
    if (kart->objectName() == QLatin1String("altSayfaKarti")) return int(katman->height() * 0.9);
    return std::max(katman->height() - 48, 0);
}

// Çizilen içerik: denetim ya da yazılı, resimli etiket (boş kutular, çerçeveler değil).
bool icerikMi(QWidget* w) {
    if (denetimMi(w)) return true;
    auto* l = qobject_cast<QLabel*>(w);
    return l && (!l->text().trimmed().isEmpty() || !l->pixmap().isNull());
}

// Kardeşlerle çakışmada sayılan yer (üstün koordinatlarında): etiketin yalnız yazısı ya da
// resmi (kutusunun boş kalan yeri üstüne konan bir işaret çakışma değildir), öteki
// denetimlerin tamamı.
QRect cizilenYer(QWidget* w) {
    auto* l = qobject_cast<QLabel*>(w);
    // Rich text would be measured with its tags as letters, so the whole box is used for it.
    if (!l || l->textFormat() == Qt::RichText) return w->geometry();
    const QRect ic =
        l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    QRect r;
    if (!l->pixmap().isNull()) {
        r = QStyle::alignedRect(l->layoutDirection(), l->alignment(),
                                l->pixmap().deviceIndependentSize().toSize(), ic);
    } else {
        // Wrapping has to be passed on, or the text would be measured as one long line beyond its
        // box.
        const int bayrak = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        QString metin = l->text();
        if (auto* t = qobject_cast<TekSatirEtiket*>(l)) metin = t->gosterilen();
        r = l->fontMetrics().boundingRect(ic, bayrak, metin);
    }
    // Moved into the parent's coordinates, where siblings can be compared, and cut to the label's
    // own box, since a text that is too long does not paint over a neighbour.
    return r.translated(w->pos()) & w->geometry();
}

// Düzenin (iç içe düzenleriyle) yerleştirdiği widget'lar.
void duzendekiler(QLayout* l, QList<QWidget*>& liste) {
    // The test on l lets callers pass the null layout of a widget that has none. Spacers are
    // skipped, and layouts inside the found widgets are not entered.
    for (int i = 0; l && i < l->count(); ++i) {
        QLayoutItem* o = l->itemAt(i);
        if (QWidget* w = o->widget())
            liste.append(w);
        else if (QLayout* alt = o->layout())
            duzendekiler(alt, liste);
    }
}

// Boş metin alanının yer tutucu yazısının çizildiği yer (alan koordinatlarında): imlecin
// durduğu yerden yazının genişliği kadar; simgeler ve çerçeve dışarıda. Yoksa boş.
QRect yerTutucuAlani(QLineEdit* e) {
    if (!e->text().isEmpty() || e->placeholderText().trimmed().isEmpty()) return {};
    // The cursor of an empty field stands where the text begins, so it gives the left edge and the
    // line height without knowledge of the field's style.
    const QRect imlec = e->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (!imlec.isValid()) return {};
    // Dar alanda yer tutucu "…" ile kısaltılarak çizilir (yazının satırı alanın iki yanında
    // imlecin başladığı kadar payla).
    const QString yazi = e->fontMetrics().elidedText(e->placeholderText(), Qt::ElideRight,
                                                     e->width() - 2 * imlec.left());
    const int g = e->fontMetrics().horizontalAdvance(yazi);
    QRect r(imlec.left(), imlec.top(), g, imlec.height());
    // In a right aligned field the cursor stands at the end of the text, so the rectangle is moved
    // to end there.
    if (e->alignment() & Qt::AlignRight) r.moveRight(imlec.right());
    return r & e->rect();
}

// Widget'ın atası olan tablo başlığı; yoksa boş.
QWidget* baslikSatiri(QWidget* w) {
    // Begins at the parent, so a header does not count as its own header.
    for (QWidget* o = w->parentWidget(); o; o = o->parentWidget())
        if (qobject_cast<BaslikSatiri*>(o)) return o;
    return nullptr;
}

// Kaydırma alanının içeriğinin bu genişlikte gereken yüksekliği.
int icerikYuksekligi(QScrollArea* a) {
    QWidget* w = a->widget();
    // A resizable content follows the viewport, so the height is asked for that width and not for
    // the width it happens to have now.
    const int genislik = a->widgetResizable() ? a->viewport()->width() : w->width();
    int h = w->hasHeightForWidth() ? w->heightForWidth(genislik) : -1;
    // heightForWidth gives a negative value when height does not depend on width; the size hint
    // then stands in, and the minimum hint is the floor in both cases.
    if (h < 0) h = w->sizeHint().height();
    return std::max(h, w->minimumSizeHint().height());
}

}  // namespace

// Finds the text's colour from pixels alone: counts the colours in the area, takes the commonest
// as the ground and picks the ink from those that stand out from it. Pixels inside haric are left
// out. Gives nullopt when the area lies outside the image or is wholly excluded, and a ratio of 1
// when it holds one colour.
std::optional<MetinOlcumu> metinKarsitligi(const QImage& resim, const QRect& alan,
                                           const QRect& haric) {
    const QRect r = alan & resim.rect();
    if (r.isEmpty()) return std::nullopt;
    // The rows are read below as 32 bit values, so another format has to be converted first.
    const QImage img = resim.format() == QImage::Format_RGB32
                           ? resim
                           : resim.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> sayim;
    // Aynı rengin ardışık pikselleri bir kez sayılır: satırların çoğu zemin rengidir.
    QRgb son = 0;
    int dizi = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* satir = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            if (!haric.isEmpty() && haric.contains(x, y)) continue;
            // The top byte carries no colour in this format; setting it makes equal colours equal
            // keys.
            const QRgb p = satir[x] | 0xFF000000u;
            if (dizi > 0 && p == son) {
                ++dizi;
                continue;
            }
            // The run that just ended is written under its own colour before a new one starts. The
            // last run has no successor and is added after the loops.
            if (dizi > 0) sayim[son] += dizi;
            son = p;
            dizi = 1;
        }
    }
    if (dizi > 0) sayim[son] += dizi;
    if (sayim.isEmpty()) return std::nullopt;
    QRgb zemin = 0;
    int enCok = -1;
    for (auto it = sayim.cbegin(); it != sayim.cend(); ++it) {
        // The strict comparison keeps the colour met first when two are equally common.
        if (it.value() > enCok) {
            enCok = it.value();
            zemin = it.key();
        }
    }
    // Mürekkep: zeminden ayrılan piksellerin en karşıt onda biri. Tek bir parlak piksel (imleç,
    // çerçevenin bir köşesi) yazının rengi sayılmaz; kenar yumuşatmasının ara tonları da.
    const double lz = parlaklik(zemin);
    struct Renk {
        QRgb rgb;
        double oran;
        int adet;
    };
    std::vector<Renk> renkler;
    int toplam = 0;
    Renk enKarsit{zemin, 1, 0};
    for (auto it = sayim.cbegin(); it != sayim.cend(); ++it) {
        if (it.key() == zemin) continue;
        const Renk c{it.key(), oran(parlaklik(it.key()), lz), it.value()};
        // Kept before the threshold below, so that a text too faint to count as ink can still be
        // reported with its real ratio.
        if (c.oran > enKarsit.oran) enKarsit = c;
        // İkinci bir düz zemin (yuvarlak köşenin dışı, sayfa) ve silik ara tonlar mürekkep payına
        // girmez.
        if (c.oran < kMurekkepEnAz) continue;
        renkler.push_back(c);
        toplam += c.adet;
    }
    // Nothing stood out enough. A plain area returns the ground as both colours with ratio 1, a
    // very pale text its best colour.
    if (renkler.empty()) return MetinOlcumu{QColor(zemin), QColor(enKarsit.rgb), enKarsit.oran};
    std::sort(renkler.begin(), renkler.end(),
              [](const Renk& a, const Renk& b) { return a.oran > b.oran; });
    // The strongest colours are added up until they cover the share. With a tenth of 200 ink
    // pixels 20 are needed: 5 pixels at 21:1 and 10 at 15:1 make 15, so the next colour, 30 pixels
    // at 12:1, gives the result.
    const int gereken = std::max(1, int(std::ceil(toplam * kMurekkepPayi)));
    int birikim = 0;
    for (const Renk& c : renkler) {
        birikim += c.adet;
        if (birikim >= gereken) return MetinOlcumu{QColor(zemin), QColor(c.rgb), c.oran};
    }
    // With a share of at most 1 the loop has already returned, since the counts add up to toplam;
    // this keeps the result defined for a larger one.
    return MetinOlcumu{QColor(zemin), QColor(renkler.back().rgb), renkler.back().oran};
}

// Counts the pixels whose old and new colours differ by at least esik in contrast. Small colour
// shifts do not count, and with images of different size just the common part from the top left is
// compared.
int durumFarki(const QImage& once, const QImage& sonra, double esik) {
    const QImage a = once.convertToFormat(QImage::Format_RGB32);
    const QImage b = sonra.convertToFormat(QImage::Format_RGB32);
    const int g = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
    int n = 0;
    for (int y = 0; y < h; ++y) {
        const auto* sa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* sb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < g; ++x) {
            if (sa[x] == sb[x]) continue;
            if (oran(parlaklik(sa[x]), parlaklik(sb[x])) >= esik) ++n;
        }
    }
    return n;
}

QRect gorunenAlan(QWidget* w, QWidget* pencere) {
    // Covers what scroll areas and ancestors cut away. The bounding rectangle is taken, so a part
    // hidden in the middle does not show in the result.
    const QRegion bolge = w->visibleRegion();
    if (bolge.isEmpty()) return {};
    const QRect b = bolge.boundingRect();
    return QRect(w->mapTo(pencere, b.topLeft()), b.size()) & pencere->rect();
}

// Returns the card of the open dialog, sheet or menu, or the window itself when a page is on top.
// Callers compare the result with pencere to know whether a layer is open.
QWidget* etkinKok(QWidget* pencere) {
    QList<Gezgin*> gezginler = pencere->findChildren<Gezgin*>();
    // findChildren does not include the window, which may be a navigator itself.
    if (auto* g = qobject_cast<Gezgin*>(pencere)) gezginler.prepend(g);
    QWidget* kok = pencere;
    for (Gezgin* g : gezginler) {
        if (!g->isVisibleTo(pencere) && g != pencere) continue;
        Rota* ust = g->ust();
        // A page covers the navigator in the normal way and is checked as part of the window;
        // other routes are layers. Since the loop goes on, the last navigator with an open layer
        // decides.
        if (!ust || ust->tur() == RotaTuru::sayfa || !ust->icerik()) continue;
        // İçerik kartın içinde; kart katmanın içinde.
        if (QWidget* kart = ust->icerik()->parentWidget()) kok = kart;
    }
    return kok;
}

namespace {

// Satır kıran yazının satırları: bir satır rakamın ortasında (rakamlar arasında, binlik noktasında
// ya da ondalık virgülünde) bitip sonraki rakamla başlıyorsa o yerin iki yanı ("3." | "151,90 ₺");
// bölünemeyen bir parça (uzun tutar) satırdan genişse taşan genişlik (yazı sağda kesilir).
struct SatirDenetimi {
    std::optional<QString> bolunenRakam;
    int tasma = 0;
};

// Breaks the label's text again with the same width and font and looks at where the lines begin.
// Gives an empty result for a label without text or room.
SatirDenetimi satirlariDenetle(const QLabel* l) {
    SatirDenetimi d;
    const QString metin = l->text();
    const int genislik = l->contentsRect().width() - 2 * l->margin();
    if (genislik <= 0 || metin.trimmed().isEmpty()) return d;
    // Yazıyı kendisi ölçekleyen etiket (RakamEtiketi) sığdırdığı yazıyla çizer.
    QFont yazi = l->font();
    if (auto* r = qobject_cast<const RakamEtiketi*>(l)) {
        // The scale is applied to pixel sizes. A font set in points reports -1 and is left as it
        // is.
        const double k = r->olcek(genislik);
        if (yazi.pixelSize() > 0)
            yazi.setPixelSize(std::max(1, int(std::floor(yazi.pixelSize() * k))));
    }
    QTextLayout yerlesim(metin, yazi);
    QTextOption secenek;
    secenek.setWrapMode(QTextOption::WordWrap);
    yerlesim.setTextOption(secenek);
    yerlesim.beginLayout();
    QList<int> baslar;
    for (QTextLine s = yerlesim.createLine(); s.isValid(); s = yerlesim.createLine()) {
        s.setLineWidth(genislik);
        baslar << s.textStart();
        // Words wider than the line are not broken and stick out. A natural width of 130.2 in a
        // line of 120 gives 131 - 120 = 11. Lines that fit leave the value at 0.
        d.tasma = std::max(d.tasma, int(std::ceil(s.naturalTextWidth())) - genislik);
    }
    yerlesim.endLayout();
    for (int bas : baslar) {
        // The first line starts at 0 and has nothing before it; a line that does not start with a
        // digit cannot continue a number.
        if (bas <= 0 || bas >= metin.size() || !metin[bas].isDigit()) continue;
        const QChar once = metin[bas - 1];
        // For "3.151,90 ₺" broken after the point, the line starts at 2: before it stands a point
        // and before that the digit 3, so the number is split. A space before the digit means a
        // new word and is fine.
        const bool icinde = once.isDigit() || ((once == u'.' || once == u',') && bas >= 2 &&
                                               metin[bas - 2].isDigit());
        if (icinde) {
            // Shows the two halves around the break without the neighbouring words, for example
            // 3.|151,90.
            d.bolunenRakam =
                metin.left(bas).section(u' ', -1) + u'|' + metin.mid(bas).section(u' ', 0, 0);
            break;
        }
    }
    return d;
}

}  // namespace

// Runs the geometry checks on the top layer and collects the findings; it does not stop at the
// first. The order is: forms, the layer's card, each visible widget, the focused control, then the
// checks for special screens.
QList<Bulgu> yerlesimiDenetle(QWidget* pencere) {
    QList<Bulgu> bulgular;
    QWidget* kok = etkinKok(pencere);
    // Visible areas are cut to this rectangle, so what a layer's card does not show counts as
    // unseen although the window has room for it.
    const QRect etkinAlan = kok == pencere ? pencere->rect() : gorunenAlan(kok, pencere);
    // Formların iletileri ve sabit düğmenin rakamları (dosyanın sonunda).
    bulgular += alanIletileriniDenetle(pencere);
    bulgular += sabitDugmeRakamlariniDenetle(pencere);
    if (kok != pencere) {
        // Katmanın kartı pencerenin içinde ve içeriği sıkışmadan.
        const QRect kart(kok->mapTo(pencere, QPoint(0, 0)), kok->size());
        // Compares the whole card and not its visible part, because clipping by the window would
        // hide the overflow.
        if (!pencere->rect().contains(kart))
            bulgular.append({QStringLiteral("yerleşim"),
                             QStringLiteral("%1 pencereden taşıyor").arg(tanit(kok))});
        // Diyalog pencerenin (katmanın) ortasında: her yazı ölçeğinde.
        if (auto* katman = kok->parentWidget();
            kok->objectName() == QLatin1String("diyalogKarti") && katman) {
            const QRect k = kok->geometry();
            // QRect::right() is the last pixel inside, hence the -1. A card from 200 with width
            // 400 in a layer of 800 has right 599, so 800 - 599 - 1 = 200 remain and it is
            // centred. Two pixels of difference are allowed for rounding.
            const int sol = k.left(), sag = katman->width() - k.right() - 1;
            const int ust = k.top(), alt = katman->height() - k.bottom() - 1;
            if (std::abs(sol - sag) > 2 || std::abs(ust - alt) > 2)
                bulgular.append({QStringLiteral("yerleşim"),
                                 QStringLiteral("diyalog ortada değil: sol %1 sağ %2 üst %3 alt %4")
                                     .arg(sol)
                                     .arg(sag)
                                     .arg(ust)
                                     .arg(alt)});
        }
        // Kartın kayan alanı içeriğinden kısa, oysa pencerede kartın uzayacağı yer var: içerik
        // boşuna kesilmiş (yazı ya da düğme kaydırmadan görünmüyor).
        const int sinir = kartSiniri(kok);
        // Menu cards are left out of this check: their list may scroll although the card could be
        // taller.
        const bool menu = kok->objectName() == QLatin1String("menuKarti");
        for (QScrollArea* a : menu ? QList<QScrollArea*>() : kok->findChildren<QScrollArea*>()) {
            if (!a->widget() || !a->isVisibleTo(pencere) ||
                a->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
                continue;
            const int gereken = icerikYuksekligi(a);
            const int gorunen = a->viewport()->height();
            // Both conditions are needed. Content longer than its viewport is normal once the card
            // has reached its limit; it is a finding while the card could still grow. The small
            // margins absorb rounding.
            if (gereken > gorunen + 1 && kok->height() + 2 < sinir)
                bulgular.append({QStringLiteral("kesik içerik"),
                                 QStringLiteral("%1 içeriği kesik: %2 > %3, kart %4 < %5")
                                     .arg(tanit(a))
                                     .arg(gereken)
                                     .arg(gorunen)
                                     .arg(kok->height())
                                     .arg(sinir)});
        }
        // Separate from the scroll check: it also finds a card without a scroll area that was
        // pressed below its minimum.
        if (kok->height() < kok->minimumSizeHint().height())
            bulgular.append(
                {QStringLiteral("yerleşim"), QStringLiteral("%1 sıkışmış: yükseklik %2 < %3")
                                                 .arg(tanit(kok))
                                                 .arg(kok->height())
                                                 .arg(kok->minimumSizeHint().height())});
    }
    // One pass over the visible widgets. The tests for all kinds come first; those after the label
    // test near the end apply to plain text labels alone.
    for (QWidget* w : gorunenler(kok, pencere)) {
        if (denetimMi(w)) {
            // Denetim en küçük boyunun altına sıkışmamış ve pencerenin sağından taşmamış.
            const QSize en = w->minimumSizeHint().expandedTo(w->minimumSize());
            // The larger of hint and explicit minimum counts, for width and height separately.
            if (w->width() < en.width() || w->height() < en.height()) {
                bulgular.append(
                    {QStringLiteral("yerleşim"), QStringLiteral("%1 sıkışmış: %2x%3 < %4x%5")
                                                     .arg(tanit(w, cizilenMetin(w)))
                                                     .arg(w->width())
                                                     .arg(w->height())
                                                     .arg(en.width())
                                                     .arg(en.height())});
            }
            const int sag = w->mapTo(pencere, QPoint(w->width(), 0)).x();
            // A control scrolled out of view has no visible area and is not reported, even if its
            // position lies beyond the window.
            if (sag > pencere->width() + 1 && !gorunenAlan(w, pencere).isEmpty()) {
                bulgular.append({QStringLiteral("yerleşim"),
                                 QStringLiteral("%1 pencerenin sağından taşıyor (%2 > %3)")
                                     .arg(tanit(w, cizilenMetin(w)))
                                     .arg(sag)
                                     .arg(pencere->width())});
            }
        }
        // Formun kaydırılmayan çubuğu ("sabitCubuk") her yerleşimde asıl eylemini (kaydet düğmesi
        // ya da onun yerindeki taslak şeridinin onayı) taşır ve pencerenin içinde bütündür:
        // rakamları gösterip düğmesi görünmeyen çubuk düğmesi pencerenin altında kalmış gibidir.
        if (w->property("sabitCubuk").toBool()) {
            bool eylem = false;
            // The action may sit at any depth in the bar, and it counts as present just when it is
            // visible. The bar's own property is not looked at.
            for (QWidget* c : w->findChildren<QWidget*>())
                eylem = eylem || (c->property("birincilEylem").toBool() && c->isVisibleTo(pencere));
            if (!eylem)
                bulgular.append(
                    {QStringLiteral("ulaşılamayan eylem"),
                     QStringLiteral("%1 sabit çubuğunda görünen düğme yok").arg(tanit(w))});
            const QRect g = gorunenAlan(w, pencere) & etkinAlan;
            // No tolerance here: one missing row of pixels means that the window or the layer cuts
            // the bar.
            if (g.height() < w->height() || g.width() < w->width())
                bulgular.append({QStringLiteral("ulaşılamayan eylem"),
                                 QStringLiteral("%1 sabit çubuğu pencereden taşıyor: görünen "
                                                "%2x%3 / %4x%5")
                                     .arg(tanit(w))
                                     .arg(g.width())
                                     .arg(g.height())
                                     .arg(w->width())
                                     .arg(w->height())});
        }
        // Ekranın asıl eylemi (ve komut alanı gibi olmazsa olmazı) kaydırmadan görünür.
        if (w->property("birincilEylem").toBool()) {
            const QRect g = gorunenAlan(w, pencere) & etkinAlan;
            // A control that is partly scrolled away fails as well; the whole button has to be in
            // view at the first scroll position captured.
            if (g.width() < w->width() || g.height() < w->height())
                bulgular.append({QStringLiteral("ulaşılamayan eylem"),
                                 QStringLiteral("%1 kaydırmadan görünmüyor: görünen %2x%3 / %4x%5")
                                     .arg(tanit(w, cizilenMetin(w)))
                                     .arg(g.width())
                                     .arg(g.height())
                                     .arg(w->width())
                                     .arg(w->height())});
        }
        // Kasiyerin okuduğu tutar (toplam, kalan, para üstü; "tutarGorunur") kaydırmadan görünür.
        if (w->property("tutarGorunur").toBool()) {
            const QRect g = gorunenAlan(w, pencere) & etkinAlan;
            if (g.width() < w->width() || g.height() < w->height())
                bulgular.append({QStringLiteral("görünmeyen tutar"),
                                 QStringLiteral("%1 kaydırmadan görünmüyor: görünen %2x%3 / %4x%5")
                                     .arg(tanit(w, cizilenMetin(w)))
                                     .arg(g.width())
                                     .arg(g.height())
                                     .arg(w->width())
                                     .arg(w->height())});
        }
        // Tablonun tutar sütunu yana kaydırılmadan tablonun içinde.
        if (QWidget* baslik = w->property("tutarSutunu").toBool() ? baslikSatiri(w) : nullptr) {
            // Measured in the header's coordinates, so the table's own position and the window's
            // width play no part.
            const QRect r(w->mapTo(baslik, QPoint(0, 0)), w->size());
            if (r.left() < 0 || r.right() > baslik->width())
                bulgular.append({QStringLiteral("görünmeyen tutar"),
                                 QStringLiteral("%1 sütunu tablonun dışında: %2..%3 / 0..%4")
                                     .arg(tanit(w))
                                     .arg(r.left())
                                     .arg(r.right())
                                     .arg(baslik->width())});
        }
        // Kardeş içerikler üst üste binmez (yerleşimin sığdıramadığı ya da elle konan denetim).
        if (!qobject_cast<QAbstractScrollArea*>(w)) {
            // İçerikler (yazılar, denetimler) ve düzenin yerleştirdiği her kutu: düzen
            // sığdıramayınca kutular da üst üste biner (alttaki çubuk panelin komut alanını örter).
            QList<QWidget*> duzende;
            // Only direct children are compared below; the overlaps inside a child are found when
            // that child has its own turn in the outer loop.
            duzendekiler(w->layout(), duzende);
            QList<QWidget*> cocuklar;
            for (QObject* o : w->children()) {
                auto* c = qobject_cast<QWidget*>(o);
                // Yalnız ekranda görünenler (kaydırılıp gizlenen, henüz yerleşmemiş olanlar değil).
                if (c && !c->isWindow() && c->isVisibleTo(pencere) && !kaldirildiMi(c) &&
                    (icerikMi(c) || duzende.contains(c)) && !gorunenAlan(c, pencere).isEmpty())
                    cocuklar.append(c);
            }
            for (qsizetype i = 0; i < cocuklar.size(); ++i) {
                // Starting at i + 1 looks at each pair once and does not compare a widget with
                // itself.
                for (qsizetype j = i + 1; j < cocuklar.size(); ++j) {
                    const QRect a = cizilenYer(cocuklar[i]), b = cizilenYer(cocuklar[j]);
                    const QRect k = a & b;
                    // Touching edges and overlaps of one or two pixels are accepted.
                    if (k.width() < 3 || k.height() < 3) continue;
                    auto yer = [](const QRect& r) {
                        return QStringLiteral("%1,%2 %3x%4")
                            .arg(r.x())
                            .arg(r.y())
                            .arg(r.width())
                            .arg(r.height());
                    };
                    bulgular.append(
                        {QStringLiteral("üst üste binen"),
                         QStringLiteral("%1 (%2) ile %3 (%4) üst üste")
                             .arg(tanit(cocuklar[i], cizilenMetin(cocuklar[i])), yer(a),
                                  tanit(cocuklar[j], cizilenMetin(cocuklar[j])), yer(b))});
                }
            }
        }
        if (auto* l = qobject_cast<QLabel*>(w);
            l && l->pixmap().isNull() && !l->wordWrap() && l->textFormat() != Qt::RichText) {
            // Runs for single line labels. Wrapped text has its own height test below, and rich
            // text cannot be measured from its source string.
            const auto [ust, alt] = harfTasmasi(l, pencere);
            if (ust > 0 || alt > 0)
                bulgular.append({QStringLiteral("kesik harf"),
                                 QStringLiteral("%1 harfleri kesik: üstte %2, altta %3 piksel")
                                     .arg(tanit(l, l->text()))
                                     .arg(ust)
                                     .arg(alt)});
        }
        if (auto* alan = qobject_cast<QScrollArea*>(w); alan && alan->widget()) {
            // Sayfa yana kaymaz; yatay kaydırması kapalı alanın içeriği de kesilmez.
            const bool kapali = alan->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
            // With the scroll bar switched off Qt does not offer a way to reach wider content, so
            // the minimum width is compared with the viewport. Otherwise a range above 0 already
            // shows that the page moves sideways.
            const int icerik = alan->widget()->minimumSizeHint().width();
            if ((kapali && icerik > alan->viewport()->width() + 1) ||
                (!kapali && alan->horizontalScrollBar()->maximum() > 0)) {
                bulgular.append(
                    {QStringLiteral("yerleşim"), QStringLiteral("%1 yana taşıyor: içerik %2 > %3")
                                                     .arg(tanit(alan))
                                                     .arg(icerik)
                                                     .arg(alan->viewport()->width())});
            }
        }
        auto* etiket = qobject_cast<QLabel*>(w);
        // What follows applies to plain text labels, so a check for other widgets has to stand
        // above this line. Eliding labels shorten their text on purpose and are left out of the
        // width test.
        if (!etiket || qobject_cast<TekSatirEtiket*>(w) || !etiket->pixmap().isNull()) continue;
        const QString metin = etiket->text();
        if (metin.trimmed().isEmpty() || etiket->textFormat() == Qt::RichText) continue;
        const QRect ic = etiket->contentsRect();
        if (etiket->wordWrap()) {
            // Tutar ve sayı satır sonunda bölünmez (sözcükler arasında kırılır ya da küçülür);
            // bölünemeyen parça satırdan geniş olup sağda kesilmez.
            const SatirDenetimi sd = satirlariDenetle(etiket);
            // The two results of satirlariDenetle are independent: a label can split a number and
            // also have a word that is too wide.
            if (sd.bolunenRakam)
                bulgular.append({QStringLiteral("bölünen rakam"),
                                 QStringLiteral("%1 rakamın ortasından satır kırıyor: %2")
                                     .arg(tanit(etiket, metin), *sd.bolunenRakam)});
            if (sd.tasma > 1)
                bulgular.append({QStringLiteral("kesik metin"),
                                 QStringLiteral("%1 satırı sığmıyor: %2 piksel taşıyor")
                                     .arg(tanit(etiket, metin))
                                     .arg(sd.tasma)});
            // Satır kıran metin: bu genişlikte gereken yükseklik verilmiş olmalı.
            const int gereken = etiket->heightForWidth(etiket->width());
            // heightForWidth gives the height for the present width. A label that is lower loses
            // its last lines; one pixel is allowed for rounding.
            if (gereken > etiket->height() + 1) {
                bulgular.append(
                    {QStringLiteral("kesik metin"), QStringLiteral("%1 satırları sığmıyor: %2 > %3")
                                                        .arg(tanit(etiket, metin))
                                                        .arg(gereken)
                                                        .arg(etiket->height())});
            }
            // The width test below assumes lines that do not wrap, so wrapped labels must not
            // reach it.
            continue;
        }
        // Tek satır: harf ortasından kesilmez (kısaltılacaksa "…" ile, TekSatirEtiket).
        int gereken = 0;
        // Line breaks written in the text are kept, so the widest of its lines decides.
        for (const QString& s : metin.split(u'\n'))
            gereken = std::max(gereken, etiket->fontMetrics().horizontalAdvance(s));
        if (gereken > ic.width() + 1) {
            bulgular.append({QStringLiteral("kesik metin"), QStringLiteral("%1 kesilmiş: %2 > %3")
                                                                .arg(tanit(etiket, metin))
                                                                .arg(gereken)
                                                                .arg(ic.width())});
        }
    }
    // Odaktaki denetim görünür: kaydırma alanının (ya da kırpan bir atanın) dışında kalmaz.
    if (QWidget* odak = pencere->focusWidget();
        odak && odak != kok && kok->isAncestorOf(odak) && odak->isVisible() &&
        (odak->focusPolicy() & Qt::TabFocus) && !kaldirildiMi(odak)) {
        // The focused control may still be scrolled out of sight, which would leave a keyboard
        // user without a visible position. Containers that take focus without Tab are left out by
        // the condition above.
        const QRect g = gorunenAlan(odak, pencere) & etkinAlan;
        if (g.width() < odak->width() - 1 || g.height() < odak->height() - 1)
            bulgular.append(
                {QStringLiteral("görünmeyen odak"),
                 QStringLiteral("%1 odakta ama görünmüyor: görünen %2x%3 / %4x%5")
                     .arg(tanit(odak, cizilenMetin(odak).isEmpty() ? odak->accessibleName()
                                                                   : cizilenMetin(odak)))
                     .arg(g.width())
                     .arg(g.height())
                     .arg(odak->width())
                     .arg(odak->height())});
    }
    // These checks find their own root and can also be called alone.
    bulgular += ilgiliSatiriDenetle(pencere);
    bulgular += teknikMetniDenetle(pencere);
    bulgular += satisIletisiniDenetle(pencere);
    bulgular += cubukRakamlariniDenetle(pencere);
    bulgular += aramaSonuclariniDenetle(pencere);
    bulgular += cubuklariDenetle(pencere);
    return bulgular;
}

// Works in two passes. The first measures drawn text in the given image; the second toggles each
// checkable button for a moment and compares its two states. The window must therefore still look
// as it did when resim was taken.
QList<Bulgu> karsitligiDenetle(QWidget* pencere, const QImage& resim) {
    QList<Bulgu> bulgular;
    QWidget* kok = etkinKok(pencere);
    const QRect etkinAlan = kok == pencere ? pencere->rect() : gorunenAlan(kok, pencere);
    const QList<QWidget*> liste = gorunenler(kok, pencere);
    for (QWidget* w : liste) {
        // Etkisiz denetimlerin yazısı eşikten muaf.
        if (!w->isEnabled()) continue;
        // An icon or an empty label has no text to measure and is skipped here.
        const QString metin = cizilenMetin(w);
        if (metin.isEmpty()) continue;
        QRect alan = gorunenAlan(w, pencere) & etkinAlan;
        // Boş alanın yer tutucusu yalnız kendi yazısında ölçülür: alanın simgesi (büyüteç) ve
        // çerçevesi yazının rengi sayılmaz.
        auto* metinAlani = qobject_cast<QLineEdit*>(w);
        // Stays empty for widgets other than text fields and for fields with text; the conditions
        // below use that to tell the two cases apart.
        const QRect yerTutucu = metinAlani ? yerTutucuAlani(metinAlani) : QRect();
        if (!yerTutucu.isEmpty())
            alan &= QRect(w->mapTo(pencere, yerTutucu.topLeft()), yerTutucu.size());
        // Kaydırılıp yarısı görünen denetimde yalnız boşluğu kalmış olabilir: yazısının sığdığı
        // kadarı görünmeyen denetim ölçülmez.
        const int satir = w->fontMetrics().height();
        // Asks for most of a small control but just three lines of a tall one. A 40 pixel button
        // with a 16 pixel line needs min(32, 48) = 32, a 200 pixel paragraph min(160, 48) = 48.
        const int enAzYukseklik = yerTutucu.isEmpty() ? std::min(int(w->height() * 0.8), 3 * satir)
                                                      : int(yerTutucu.height() * 0.8);
        if (alan.width() < 6 || alan.height() < enAzYukseklik) continue;
        // Odaktaki alanın imleci yazının rengiyle değil tam karşıtlıkla çizilir: ölçülmez.
        QRect imlec;
        // The rectangle is widened a little, so the soft edges of the cursor are excluded as well.
        // Without focus it stays empty and nothing is excluded.
        if (w->hasFocus() && w->testAttribute(Qt::WA_InputMethodEnabled)) {
            const QRect c = w->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            if (c.isValid())
                imlec = QRect(w->mapTo(pencere, c.topLeft()), c.size()).adjusted(-2, -1, 2, 1);
        }
        const auto olcum = metinKarsitligi(resim, alan, imlec);
        if (!olcum) continue;
        // QFontInfo reports the font really in use in pixels, also when the size was set in
        // points.
        const QFontInfo yazi(w->font());
        // Large text needs less contrast. 24 pixels are 18 points at 96 dpi, and 19 pixels are
        // about 14 points, which counts as large in bold.
        const bool buyuk = yazi.pixelSize() >= 24 || (yazi.bold() && yazi.pixelSize() >= 19);
        const double esik = buyuk ? kBuyukMetinEsigi : kMetinEsigi;
        // Yuvarlama payı: ölçüm 0,05'e kadar eşiğin altında kalabilir (kenar yumuşatması).
        if (olcum->oran + 0.05 < esik) {
            bulgular.append({QStringLiteral("metin karşıtlığı"),
                             QStringLiteral("%1: %2 üstünde %3 = %4:1 < %5:1")
                                 .arg(tanit(w, metin), olcum->murekkep.name(), olcum->zemin.name())
                                 .arg(olcum->oran, 0, 'f', 2)
                                 .arg(esik, 0, 'f', 1)});
        }
        // Yer tutucu yazılmış metne benzemez: boş alan dolu görünmesin.
        if (!yerTutucu.isEmpty()) {
            // The active group is read so the comparison does not depend on whether the window is
            // active. Here a low ratio is the finding: the placeholder has to keep its distance
            // from the colour of typed text.
            const QColor yazi = w->palette().color(QPalette::Active, QPalette::Text);
            const double fark = karsitlik(olcum->murekkep, yazi);
            if (fark < kYerTutucuFarki)
                bulgular.append({QStringLiteral("yer tutucu"),
                                 QStringLiteral("%1: yer tutucu %2 yazının rengine (%3) çok yakın: "
                                                "%4:1 < %5:1")
                                     .arg(tanit(w, metin), olcum->murekkep.name(), yazi.name())
                                     .arg(fark, 0, 'f', 2)
                                     .arg(kYerTutucuFarki, 0, 'f', 1)});
        }
    }
    // Seçili durum: işaretlenebilir her düğmenin iki hâli aynı yerde en az 3:1 ayrılmalı.
    for (QWidget* w : liste) {
        // Disabled buttons are left out, as their text is in the first pass.
        auto* d = qobject_cast<QAbstractButton*>(w);
        if (!d || !d->isCheckable() || !d->isEnabled()) continue;
        const QRect alan = gorunenAlan(d, pencere) & etkinAlan;
        // At least 95 percent of the button has to be in view, since the mark that shows the state
        // may be in the hidden part.
        if (alan.width() * alan.height() < 0.95 * d->width() * d->height()) continue;
        const QImage once = resim.copy(alan);
        QButtonGroup* grup = d->group();
        const bool ozel = grup && grup->exclusive();
        // An exclusive group refuses to uncheck its chosen button and unchecks the others when a
        // new one is chosen. Lifting the rule for a moment lets this one button change alone.
        if (ozel) grup->setExclusive(false);
        {
            // The toggle must not reach the screen's handlers, which could change data or rebuild
            // the page that is being measured.
            const QSignalBlocker b(d);
            d->setChecked(!d->isChecked());
        }
        // Grabs the same rectangle as once, so both images have the same size and origin.
        const QImage sonra = pencere->grab(alan).toImage();
        {
            const QSignalBlocker b(d);
            // The second toggle brings back the first state. It has to happen before the group
            // becomes exclusive again, so that the group never sees two chosen buttons.
            d->setChecked(!d->isChecked());
        }
        if (ozel) grup->setExclusive(true);
        const int fark = durumFarki(once, sonra);
        // A fixed number of pixels and not a share of the button, so a small but clear mark on a
        // wide button is enough.
        if (fark < kDurumEnAzPiksel) {
            bulgular.append({QStringLiteral("durum karşıtlığı"),
                             QStringLiteral("%1: seçili ve seçimsiz hâl yalnız %2 pikselde 3:1 "
                                            "ayrılıyor (en az %3)")
                                 .arg(tanit(d, cizilenMetin(d).isEmpty() ? d->accessibleName()
                                                                         : cizilenMetin(d)))
                                 .arg(fark)
                                 .arg(kDurumEnAzPiksel)});
        }
    }
    return bulgular;
}

// Takes focus away for one grab and compares the result with resim, which must have been taken
// with the focus in place. Gives nothing when no control reachable by Tab has focus within the top
// layer.
QList<Bulgu> odagiDenetle(QWidget* pencere, const QImage& resim) {
    QList<Bulgu> bulgular;
    QWidget* odak = pencere->focusWidget();
    QWidget* kok = etkinKok(pencere);
    // Ekranın ya da katmanın kabı bilerek çerçevesiz odak tutar; yalnız Tab'la gelinen denetimler.
    if (!odak || odak == kok || !kok->isAncestorOf(odak) || !odak->isVisible() ||
        !(odak->focusPolicy() & Qt::TabFocus) || kaldirildiMi(odak))
        return bulgular;
    // Etkin olmayan pencerede odak halkası çizilmez: çekim kullanıcının gördüğü gibi değil.
    if (!pencere->isActiveWindow()) {
        bulgular.append({QStringLiteral("odak halkası"),
                         QStringLiteral("%1: pencere etkin değil, odak halkası çizilmedi")
                             .arg(tanit(odak, cizilenMetin(odak).isEmpty() ? odak->accessibleName()
                                                                           : cizilenMetin(odak)))});
        return bulgular;
    }
    const QRect etkinAlan = kok == pencere ? pencere->rect() : gorunenAlan(kok, pencere);
    const QRect gor = gorunenAlan(odak, pencere);
    // A control scrolled out of view has no ring to measure; the layout check reports that case.
    if (gor.isEmpty()) return bulgular;
    // Halka denetimin dışına da çizilebilir.
    const int pay = 4;
    // Cut to the active area again after widening, so what lies beside a layer's card does not
    // count.
    const QRect alan = gor.adjusted(-pay, -pay, pay, pay) & etkinAlan;
    const QImage once = resim.copy(alan);
    QImage sonra;
    {
        // Odak gidip gelirken alanın "düzenleme bitti" gibi sinyalleri ekranı değiştirmesin.
        const QSignalBlocker b(odak);
        // Focus is given back right after the grab, so the window is left as the caller had it.
        // The blocker holds back just the signals of odak itself.
        odak->clearFocus();
        sonra = pencere->grab(alan).toImage();
        odak->setFocus(Qt::OtherFocusReason);
    }
    // Halka, denetimin çevresinin en az yarısı kadar pikselde 3:1 ayrılmalı (yazı imleci tek
    // başına yetmez).
    const int fark = durumFarki(once, sonra);
    // Width plus height is half the perimeter: a 120 × 40 field needs 160 pixels. The constant
    // keeps very small controls from passing with a handful.
    const int gereken = std::max(kDurumEnAzPiksel, gor.width() + gor.height());
    if (fark < gereken)
        bulgular.append({QStringLiteral("odak halkası"),
                         QStringLiteral("%1: odak yalnız %2 pikselde 3:1 ayrılıyor (en az %3)")
                             .arg(tanit(odak, cizilenMetin(odak).isEmpty() ? odak->accessibleName()
                                                                           : cizilenMetin(odak)))
                             .arg(fark)
                             .arg(gereken)});
    return bulgular;
}

// --- Formların iletileri ve sabit düğmenin rakamları ----------------------------------------

namespace {

// Widget kaydırmadan, bütünüyle görünüyor mu (1 piksel pay).
bool tamGorunur(QWidget* w, QWidget* pencere, const QRect& etkinAlan) {
    // Compares sizes and not positions: clipping can just shrink the rectangle, so nearly full
    // size means nearly fully visible.
    const QRect g = gorunenAlan(w, pencere) & etkinAlan;
    return g.width() >= w->width() - 1 && g.height() >= w->height() - 1;
}

QRect penceredeYeri(const QWidget* w, QWidget* pencere) {
    // The full rectangle in window coordinates, without clipping; use gorunenAlan for the part
    // that can be seen.
    return {w->mapTo(pencere, QPoint(0, 0)), w->size()};
}

// Hata renginde gösterilen ileti: canlı bölge (formun ret satırı, alanın iletisi) ya da hata
// rengindeki bir cümle (nokta ile biter). Hata rengindeki rakamlar (gecikmiş borç) ileti değildir.
bool hataIletisiMi(QWidget* w) {
    auto* l = qobject_cast<QLabel*>(w);
    if (!l || l->text().trimmed().isEmpty()) return false;
    // A live label decides by its own state, before the general rule. For other labels both the
    // error property and the closing full stop are needed, so a red "1.250,00 ₺" does not pass as
    // a message.
    if (auto* c = qobject_cast<CanliEtiket*>(w)) return c->hata();
    return l->property("hata").toBool() && l->text().trimmed().endsWith(u'.');
}

// Widget bir kaydırma alanının içinde mi (kaydırılan içerikte).
bool kaydiriliyor(const QWidget* w) {
    for (const QWidget* o = w->parentWidget(); o; o = o->parentWidget())
        if (qobject_cast<const QScrollArea*>(o)) return true;
    return false;
}

}  // namespace

// Messages name their field in the iletiAlani property, which holds the object name of that field.
// For each one the check asks whether it is single, visible, and next to a visible field. Messages
// without the property are tested for repetition alone.
QList<Bulgu> alanIletileriniDenetle(QWidget* pencere) {
    QList<Bulgu> bulgular;
    QWidget* kok = etkinKok(pencere);
    const QRect etkinAlan = kok == pencere ? pencere->rect() : gorunenAlan(kok, pencere);
    QHash<QString, QWidget*> ilkIleti;  // alan → iletisi
    QHash<QString, QWidget*> metinler;  // ileti metni → ilk gösteren
    for (QWidget* w : gorunenler(kok, pencere)) {
        if (!hataIletisiMi(w)) continue;
        const QString metin = static_cast<QLabel*>(w)->text().trimmed();
        // Aynı ileti iki yerde (alanın altında ve formun altında) gösterilmez.
        if (QWidget* once = metinler.value(metin)) {
            bulgular.append({QStringLiteral("yinelenen ileti"),
                             QStringLiteral("%1 ile %2 aynı iletiyi gösteriyor")
                                 .arg(tanit(once, metin), tanit(w))});
        } else {
            metinler.insert(metin, w);
        }
        const QString ad = w->property("iletiAlani").toString();
        if (ad.isEmpty()) continue;
        // Alan başına bir ileti.
        if (QWidget* once = ilkIleti.value(ad)) {
            bulgular.append({QStringLiteral("ileti alanından uzak"),
                             QStringLiteral("%1 alanının ikinci iletisi: %2 ve %3")
                                 .arg(ad, tanit(once), tanit(w, metin))});
            // The second message is not measured further; its position would be judged against a
            // field that already has one.
            continue;
        }
        ilkIleti.insert(ad, w);
        // Alanın iletisi ekranın kenarında kesilmez, kaydırmadan okunur.
        if (!tamGorunur(w, pencere, etkinAlan)) {
            const QRect g = gorunenAlan(w, pencere) & etkinAlan;
            bulgular.append({QStringLiteral("görünmeyen ileti"),
                             QStringLiteral("%1 kaydırmadan görünmüyor: görünen %2x%3 / %4x%5")
                                 .arg(tanit(w, metin))
                                 .arg(g.width())
                                 .arg(g.height())
                                 .arg(w->width())
                                 .arg(w->height())});
        }
        QWidget* alan = nullptr;
        // Several widgets may carry the same object name, for example one on a page that is not
        // shown, so the first visible one is taken.
        for (QWidget* a : kok->findChildren<QWidget*>(ad)) {
            if (a->isVisibleTo(pencere) && !kaldirildiMi(a)) {
                alan = a;
                break;
            }
        }
        if (!alan) {
            bulgular.append({QStringLiteral("ileti alanından uzak"),
                             QStringLiteral("%1: alanı %2 görünmüyor").arg(tanit(w, metin), ad)});
            // Without a field there is no position to compare.
            continue;
        }
        // Alan da kaydırmadan görünür: ileti neyi düzelteceğini gösterir.
        if (!tamGorunur(alan, pencere, etkinAlan)) {
            bulgular.append({QStringLiteral("ileti alanından uzak"),
                             QStringLiteral("%1 görünüyor ama alanı %2 kaydırmadan görünmüyor")
                                 .arg(tanit(w, metin), tanit(alan))});
        }
        // İleti alanın hemen altında (aradaki boşluk bir satırı geçmez, yatayda alanla örtüşür)
        // ya da hemen sağında.
        const QRect a = penceredeYeri(alan, pencere), i = penceredeYeri(w, pencere);
        const int satir = w->fontMetrics().height();
        // For a field from 60 to 99 and a 16 pixel line the message may start between 98 and 116.
        // It also has to share some width with the field, so a message under the neighbouring
        // field does not pass.
        const bool altinda = i.top() >= a.bottom() - 1 && i.top() - a.bottom() <= satir + 1 &&
                             i.left() < a.right() && i.right() > a.left();
        // The same rule turned sideways: the gap is measured from the right edge, and the two have
        // to share some height.
        const bool saginda = i.left() >= a.right() - 1 && i.left() - a.right() <= satir + 1 &&
                             i.top() < a.bottom() && i.bottom() > a.top();
        if (!altinda && !saginda) {
            bulgular.append({QStringLiteral("ileti alanından uzak"),
                             QStringLiteral("%1 alanının yanında değil: alan %2 %3,%4 %5x%6, "
                                            "ileti %7,%8")
                                 .arg(tanit(w, metin), tanit(alan))
                                 .arg(a.x())
                                 .arg(a.y())
                                 .arg(a.width())
                                 .arg(a.height())
                                 .arg(i.x())
                                 .arg(i.y())});
        }
    }
    return bulgular;
}

// Looks at save buttons that stay in place while their form scrolls. Once the form holds an
// accepted amount, some widget marked tutarGorunur has to show an amount outside the scrolled
// part.
QList<Bulgu> sabitDugmeRakamlariniDenetle(QWidget* pencere) {
    QList<Bulgu> bulgular;
    QWidget* kok = etkinKok(pencere);
    for (KaydetDugmesi* d : kok->findChildren<KaydetDugmesi*>()) {
        // A button inside the scrolled content moves together with the amount field, so it needs
        // no second figure.
        if (!d->isVisibleTo(pencere) || kaldirildiMi(d) || kaydiriliyor(d)) continue;
        // Düğmenin formu: kaydırılan içeriği olan ilk ata.
        QWidget* form = d->parentWidget();
        // Climbs until an ancestor contains a scroll area, and at the latest to the root, so a
        // form in a dialog is not mixed with the screen behind it.
        while (form && form != kok && form->findChildren<QScrollArea*>().isEmpty())
            form = form->parentWidget();
        if (!form) continue;
        // Yalnız kabul edilen bir tutar tutan form: kullanıcı basmadan önce o tutarı denetler
        // (reddedilen tutar kaydedilecek rakam değildir, çubukta gösterilmez).
        const TutarAlani* dolu = nullptr;
        for (TutarAlani* t : form->findChildren<TutarAlani*>()) {
            // An amount without a message is an accepted one. A field that shows a message may
            // hold an amount too, but that one is not going to be saved.
            if (t->isVisibleTo(pencere) && !kaldirildiMi(t) && t->tutar() && !t->ileti()) {
                dolu = t;
                break;
            }
        }
        if (!dolu) continue;
        bool rakam = false;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            // The figure has to be outside the scrolled content itself, or it could be scrolled
            // away just like the field.
            if (w->property("tutarGorunur").toBool() && w->isVisibleTo(pencere) &&
                !kaldirildiMi(w) && !kaydiriliyor(w)) {
                rakam = true;
                break;
            }
        }
        if (!rakam) {
            bulgular.append({QStringLiteral("görünmeyen tutar"),
                             QStringLiteral("%1 sabit ama yanında tutar yok (%2 \"%3\" "
                                            "kaydırılan formda)")
                                 .arg(tanit(d, d->dugme()->etiket()), tanit(dolu), dolu->metin())});
        }
    }
    return bulgular;
}

QList<Bulgu> ilgiliSatiriDenetle(QWidget* pencere) {
    QList<Bulgu> bulgular;
    QWidget* kok = etkinKok(pencere);
    // Üstte bir katman (diyalog, alt sayfa) varsa altındaki ekran denetlenmez.
    const QRect etkinAlan = kok == pencere ? pencere->rect() : gorunenAlan(kok, pencere);
    for (QWidget* w : gorunenler(kok, pencere)) {
        // The screen marks the row that the last action concerned. An unmarked list is not
        // checked.
        if (!w->property("ilgiliSatir").toBool()) continue;
        // Görünen yer kaydırma alanlarının kırptığı dışarıda; pencerenin ya da katmanın dışı da.
        const QRect g = gorunenAlan(w, pencere) & etkinAlan;
        if (g.width() >= w->width() && g.height() >= w->height()) continue;
        // Listenin görünen yerinden uzun satır bütünüyle görünemez: başından başlayıp o yeri
        // doldurması yeter.
        QWidget* gorunenYer = nullptr;
        // Climbs to the nearest scroll area whose content holds the row; the loop condition ends
        // the search there, so an outer scroll area does not count.
        for (QWidget* o = w->parentWidget(); o && !gorunenYer; o = o->parentWidget())
            if (auto* a = qobject_cast<QScrollArea*>(o);
                a && a->widget() && a->widget()->isAncestorOf(w))
                gorunenYer = a->viewport();
        if (gorunenYer && w->height() > gorunenYer->height()) {
            const QRect v(gorunenYer->mapTo(pencere, QPoint(0, 0)), gorunenYer->size());
            const int ust = w->mapTo(pencere, QPoint(0, 0)).y();
            // A row of 500 pixels in a 300 pixel list passes when its top is not above the list
            // and the visible part fills the list's 300 pixels. One that is scrolled past its
            // beginning does not.
            if (g.width() >= w->width() && ust >= v.top() && g.height() >= (v & etkinAlan).height())
                continue;
        }
        bulgular.append({QStringLiteral("görünmeyen satır"),
                         QStringLiteral("%1 bütünüyle görünmüyor: görünen %2x%3 / %4x%5")
                             .arg(tanit(w, w->accessibleName()))
                             .arg(g.width())
                             .arg(g.height())
                             .arg(w->width())
                             .arg(w->height())});
    }
    return bulgular;
}

// --- Kullanıcının okuduğu metin, satış iletisi, çubuğun rakamları, arama sonuçları ------------

namespace {

// Kullanıcı metninde yeri olmayan İngilizce sözcükler: SQLite'ın, platform eklentilerinin ve
// işletim sisteminin iletilerinden, bileşen ve hizmet adlarından. Türkçe sözcüklerle çakışanlar
// ("not", "no", "disk", "file") listede yok.
const QSet<QString>& teknikSozcukler() {
    // Words are kept in lower case, because the search below lowers the text before comparing. A
    // new entry in capitals would not match.
    static const QSet<QString> s = {
        QStringLiteral("error"),      QStringLiteral("errors"),    QStringLiteral("failed"),
        QStringLiteral("failure"),    QStringLiteral("cannot"),    QStringLiteral("unable"),
        QStringLiteral("denied"),     QStringLiteral("invalid"),   QStringLiteral("unknown"),
        QStringLiteral("locked"),     QStringLiteral("database"),  QStringLiteral("timeout"),
        QStringLiteral("refused"),    QStringLiteral("exception"), QStringLiteral("permission"),
        QStringLiteral("connection"), QStringLiteral("service"),   QStringLiteral("secret"),
        QStringLiteral("root"),       QStringLiteral("null"),      QStringLiteral("undefined"),
        QStringLiteral("such"),       QStringLiteral("directory"), QStringLiteral("sqlite"),
        QStringLiteral("library"),    QStringLiteral("plugin"),    QStringLiteral("abort"),
        QStringLiteral("aborted"),    QStringLiteral("warning"),   QStringLiteral("could"),
        QStringLiteral("found"),      QStringLiteral("missing"),   QStringLiteral("corrupt"),
        QStringLiteral("malformed"),  QStringLiteral("readonly"),  QStringLiteral("the"),
        QStringLiteral("i/o"),        QStringLiteral("webengine"), QStringLiteral("qtwebengine"),
        QStringLiteral("chromium"),   QStringLiteral("sandbox"),   QStringLiteral("libsecret"),
        QStringLiteral("keyring"),    QStringLiteral("dbus"),      QStringLiteral("errno"),
    };
    return s;
}

// Metindeki İngilizce teknik sözcükler (tırnak içindekiler dışında).
QStringList teknikSozcukleri(const QString& metin) {
    static const QRegularExpression tirnak(QStringLiteral("\"[^\"]*\"|\u201C[^\u201D]*\u201D"));
    // Yalnız ASCII harflerden (ve "/") oluşan sözcük: Türkçe harfli sözcüğün parçası değil.
    static const QRegularExpression sozcuk(
        QStringLiteral(
            "(?<![\\p{L}\\p{N}_])[A-Za-z][A-Za-z0-9_]*(?:/[A-Za-z0-9_]+)*(?![\\p{L}\\p{N}_])"),
        QRegularExpression::UseUnicodePropertiesOption);
    QString duz = metin;
    // Quoted parts are names given by a user or a company, and may hold any word. Both straight
    // and curly pairs are removed before the search.
    duz.remove(tirnak);
    QStringList bulunan;
    for (auto it = sozcuk.globalMatch(duz); it.hasNext();) {
        // toLower does not follow the system language, so FAILED becomes failed and I/O becomes
        // i/o on a Turkish system as well.
        const QString s = it.next().captured().toLower();
        // A word found twice is listed once, in the order of its first appearance.
        if (teknikSozcukler().contains(s) && !bulunan.contains(s)) bulunan << s;
    }
    return bulunan;
}

// Sepet satırı iletisinin adlandırdığı kısım: "... sepete eklendi." ya da "... miktarı ...ldı.";
// satır adlandırmayan iletide boş.
std::optional<QString> iletininSatiri(const QString& ileti) {
    // For "Ekmek sepete eklendi." the captured part is Ekmek. The anchors and the final full stop
    // make sure the whole message has this form, so a longer sentence that just contains the words
    // is not taken.
    static const QRegularExpression bicim(QStringLiteral(
        "^(.+) (?:sepete eklendi|miktarı azaltıldı|miktarı artırıldı|miktarı güncellendi)\\.$"));
    const auto m = bicim.match(ileti.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1);
}

// Rakam etiketinin düz metni (bölünmezlik için konan görünmez birleştiriciler olmadan).
QString duzRakam(const QString& metin) {
    QString s = metin;
    // The word joiner has no width but would make a comparison with a plainly formatted amount
    // fail.
    s.remove(QChar(0x2060));
    return s;
}

}  // namespace

// Searches the drawn text of each visible widget, so texts shown as placeholders or on buttons are
// covered as well as labels.
QList<Bulgu> teknikMetniDenetle(QWidget* pencere) {
    QList<Bulgu> bulgular;
    QWidget* kok = etkinKok(pencere);
    for (QWidget* w : gorunenler(kok, pencere)) {
        const QString metin = cizilenMetin(w);
        if (metin.isEmpty()) continue;
        // Kullanıcının kendi yazdığı metin (arama, ad alanı) ekranın metni değildir.
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->text().isEmpty()) continue;
        const QStringList s = teknikSozcukleri(metin);
        if (s.isEmpty()) continue;
        bulgular.append({QStringLiteral("teknik metin"),
                         QStringLiteral("%1 kullanıcıya teknik ayrıntı gösteriyor: %2")
                             .arg(tanit(w, metin), s.join(QStringLiteral(", ")))});
    }
    return bulgular;
}

// Two checks in one pass: live messages must not be shortened, and the message about the basket
// has to name the row that changed last.
QList<Bulgu> satisIletisiniDenetle(QWidget* pencere) {
    QList<Bulgu> bulgular;
    QWidget* kok = etkinKok(pencere);
    const QList<QWidget*> liste = gorunenler(kok, pencere);
    for (QWidget* w : liste) {
        // Canlı bölgenin iletisi kısaltılmaz: gösterilen yazı okunan metnin kendisidir.
        if (auto* c = qobject_cast<CanliEtiket*>(w)) {
            const QString yazi = c->text();
            // The ellipsis alone is no proof, as a message may end with one. The accessible text
            // has to be longer and begin with what is shown before the mark.
            if (yazi.endsWith(QChar(0x2026)) && c->accessibleName().size() > yazi.size() &&
                c->accessibleName().startsWith(yazi.chopped(1).trimmed()))
                bulgular.append({QStringLiteral("kısaltılan ileti"),
                                 QStringLiteral("%1 \"…\" ile kısaltılmış; tamamı \"%2\"")
                                     .arg(tanit(c, yazi), c->accessibleName().left(60))});
        }
        if (!w->property("sepetIletisi").toBool()) continue;
        auto* l = qobject_cast<QLabel*>(w);
        if (!l) continue;
        // The accessible name is preferred because the shown text may be shortened, which would
        // hide the end that the pattern looks for.
        const QString ileti = l->accessibleName().isEmpty() ? l->text() : l->accessibleName();
        const auto satir = iletininSatiri(ileti);
        if (!satir) continue;
        QWidget* ilgili = nullptr;
        // Goes through the whole list, so with several marked rows the last one counts.
        for (QWidget* k : liste)
            if (k->property("ilgiliSatir").toBool()) ilgili = k;
        const QString ad = ilgili ? ilgili->property("satirAdi").toString() : QString();
        const bool kartsiz = ilgili && ilgili->property("kartsiz").toBool() &&
                             *satir == QStringLiteral("Kartsız satır");
        // The message may say more than the name, so it is enough that it contains it. A row
        // without a name passes just through the kartsiz case; no marked row at all is reported.
        if (ilgili && (kartsiz || (!ad.isEmpty() && satir->contains(ad)))) continue;
        bulgular.append({QStringLiteral("eski ileti"),
                         QStringLiteral("%1 sepetin son değişikliğini söylemiyor: son değişen "
                                        "satır %2")
                             .arg(tanit(l, ileti),
                                  ilgili ? u'"' + ad.left(40) + u'"' : QStringLiteral("yok"))});
    }
    return bulgular;
}

// For each fixed bar, first checks that its figures are shown whole, then that none of them
// repeats an amount its form has refused.
QList<Bulgu> cubukRakamlariniDenetle(QWidget* pencere) {
    QList<Bulgu> bulgular;
    QWidget* kok = etkinKok(pencere);
    for (QWidget* cubuk : gorunenler(kok, pencere)) {
        if (!cubuk->property("sabitCubuk").toBool()) continue;
        QList<QLabel*> rakamlar;
        // Empty labels are left out: a bar without an amount to show has nothing that could be
        // cut.
        for (QLabel* r : cubuk->findChildren<QLabel*>()) {
            if (r->property("tutarGorunur").toBool() && r->isVisibleTo(pencere) &&
                !kaldirildiMi(r) && !r->text().trimmed().isEmpty())
                rakamlar << r;
        }
        // Rakam bütün: çubuğun ve pencerenin içinde, satırlarından taşmadan.
        const QRect c = penceredeYeri(cubuk, pencere) & pencere->rect();
        for (QLabel* r : std::as_const(rakamlar)) {
            const QRect y = penceredeYeri(r, pencere);
            // Two ways to lose digits are combined, and the larger one counts: the label reaching
            // past the bar, and the text being wider than the label.
            int tasma = std::max(y.right() - c.right(), 0);
            if (r->wordWrap()) {
                tasma = std::max(tasma, satirlariDenetle(r).tasma);
            } else {
                tasma = std::max(tasma, r->fontMetrics().horizontalAdvance(r->text()) -
                                            r->contentsRect().width());
            }
            if (tasma > 1)
                bulgular.append({QStringLiteral("kesik rakam"),
                                 QStringLiteral("%1 bütün görünmüyor: %2 piksel taşıyor")
                                     .arg(tanit(r, duzRakam(r->text())))
                                     .arg(tasma)});
        }
        // Reddedilen tutar kaydedilecek rakam değildir: formun (çubuğun kabının) tutar alanı
        // iletisini gösterirken yazılan tutar çubukta yok.
        QWidget* form = cubuk->parentWidget();
        // Same climb as for the save button: the form is the first ancestor that holds a scroll
        // area, or the root.
        while (form && form != kok && form->findChildren<QScrollArea*>().isEmpty())
            form = form->parentWidget();
        if (!form) continue;
        for (TutarAlani* t : form->findChildren<TutarAlani*>()) {
            if (!t->isVisibleTo(pencere) || kaldirildiMi(t) || !t->ileti()) continue;
            // A field can show a message and still have an amount, for instance when the value is
            // readable but not allowed. Text that gives no amount cannot appear in the bar as a
            // figure and is skipped.
            const auto tutar = t->tutar();
            if (!tutar) continue;
            // Formatted with the same function as amounts for display, so the comparison is
            // between equal spellings and not between numbers.
            const QString reddedilen = tlGoster(Dec(*tutar));
            for (QLabel* r : std::as_const(rakamlar)) {
                if (!duzRakam(r->text()).contains(reddedilen)) continue;
                bulgular.append({QStringLiteral("reddedilen tutar"),
                                 QStringLiteral("%1 reddedilen tutarı gösteriyor (alanın iletisi "
                                                "\"%2\")")
                                     .arg(tanit(r, duzRakam(r->text())), *t->ileti())});
            }
        }
    }
    return bulgular;
}

// Counts the rows of each result list and how many of them are seen whole without scrolling.
QList<Bulgu> aramaSonuclariniDenetle(QWidget* pencere) {
    QList<Bulgu> bulgular;
    QWidget* kok = etkinKok(pencere);
    const QRect etkinAlan = kok == pencere ? pencere->rect() : gorunenAlan(kok, pencere);
    for (QWidget* w : gorunenler(kok, pencere)) {
        if (!w->property("sonucListesi").toBool()) continue;
        int sonuc = 0, tam = 0;
        for (QWidget* s : w->findChildren<QWidget*>()) {
            if (!s->property("sonucSatiri").toBool() || !s->isVisibleTo(pencere) || kaldirildiMi(s))
                continue;
            ++sonuc;
            if (tamGorunur(s, pencere, etkinAlan)) ++tam;
        }
        // An empty list needs none, a single result one, and longer lists two.
        const int gereken = std::min(sonuc, 2);
        if (tam < gereken)
            bulgular.append({QStringLiteral("görünmeyen sonuç"),
                             QStringLiteral("%1: %2 sonucun %3 tanesi kaydırmadan bütün görünüyor "
                                            "(en az %4)")
                                 .arg(tanit(w))
                                 .arg(sonuc)
                                 .arg(tam)
                                 .arg(gereken)});
    }
    return bulgular;
}

// Adds up the rows of pixels that the screen areas cover and takes the rest of the height as bars.
// Taller windows, and windows without a marked screen area, give no finding.
QList<Bulgu> cubuklariDenetle(QWidget* pencere) {
    QList<Bulgu> bulgular;
    const int boy = pencere->height();
    if (boy > kAlcakPencereSiniri) return bulgular;
    // Ekranın (ve kullanıcının açtığı çalışma alanlarının: asistan paneli) dikeyde kapladığı
    // satırlar; çubuklar kalanıdır.
    QList<QPair<int, int>> araliklar;
    for (QWidget* w : pencere->findChildren<QWidget*>()) {
        if (!w->property("ekranAlani").toBool() || !w->isVisibleTo(pencere) || kaldirildiMi(w))
            continue;
        // Çocukları örten alanın görünen bölgesi boştur: atalarının kırptığı dikdörtgeni.
        const QRect r = ataKirpmasi(w, pencere);
        const QRect p = QRect(w->mapTo(pencere, r.topLeft()), r.size()) & pencere->rect();
        // Stored with an open end, so neighbouring ranges meet without a gap: a rectangle from 0
        // to 299 becomes 0 to 300 and its length is the difference.
        if (!p.isEmpty()) araliklar.append({p.top(), p.bottom() + 1});
    }
    if (araliklar.isEmpty()) return bulgular;
    // The sweep below depends on this order: a range may then overlap just what has already been
    // counted.
    std::sort(araliklar.begin(), araliklar.end());
    int ekranBoyu = 0, son = 0;
    for (const auto& [bas, bit] : araliklar) {
        // Counts the part beyond what is covered so far. The ranges 0 to 300 and 200 to 400 give
        // 300 and then 100, together 400. Two areas side by side are thus not counted twice.
        const int b = std::max(bas, son);
        if (bit > b) ekranBoyu += bit - b;
        // A range that lies inside an earlier one must not pull the end back, hence the maximum.
        son = std::max(son, bit);
    }
    // Multiplying by 3 avoids a rounded division. In a window of 480 pixels bars of 160 pass (480
    // is not above 482), while 161 gives 483 and is reported.
    const int cubuklar = boy - ekranBoyu;
    // Üçte bir, yuvarlaması kadar payla.
    if (3 * cubuklar > boy + 2)
        bulgular.append({QStringLiteral("alçak pencerede çubuklar"),
                         QStringLiteral("%1 piksellik pencerede ekrana %2 piksel kalıyor: çubuklar "
                                        "%3 piksel (en çok %4)")
                             .arg(boy)
                             .arg(ekranBoyu)
                             .arg(cubuklar)
                             .arg(boy / 3)});
    return bulgular;
}

}  // namespace lorbek::galeri
