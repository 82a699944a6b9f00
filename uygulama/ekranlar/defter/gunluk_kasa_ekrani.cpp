/*
 * Builds a one-day cash summary for the accounts on this device: a total card, then one entry per
 * account, either as cards or as a table. Accounts are read in the background, sorted so that
 * those with movement come first, and stored in the screen's members. The list view then calls the
 * page builder, which reads only those members, so they must be set before the view is renewed.
 * Amounts travel as text and are parsed at the point of use, so a value that cannot be read
 * degrades to plain text or is left out of sums. Each card and table row also gets a spoken label
 * that is composed separately from its visible text.
 */
#include "ekranlar/defter/gunluk_kasa_ekrani.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "arayuz/erisim.h"
#include "arayuz/simgeler.h"
#include "arayuz/tema.h"
#include "ekranlar/kabuk/kabuk_simgeleri.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/liste_gorunumu.h"
#include "ekranlar/ortak/okuma_hatasi.h"
#include "ekranlar/ortak/veri_tablosu.h"
#include "hatalar.h"
#include "hesap/dec.h"
#include "kesinti/kesinti_okuma.h"
#include "metin/tutar_metni.h"

namespace lorbek {

namespace {

// Turns an amount text into a number, with no value for both a missing text and one that Dec
// rejects. Callers need not tell the two apart, and no parse error reaches the drawing code.
std::optional<Dec> kasaSayisi(const std::optional<QString>& metin) {
    if (!metin) return std::nullopt;
    try {
        return Dec(*metin);
    } catch (const Hata&) {
        return std::nullopt;
    }
}

// Yön işareti ("+" giren, "-" çıkan; tutarların her yerdeki eksisi); sıfır tutar işaretsizdir
// ("-0,00" yazılmaz).
QString kasaYonIsareti(bool giren, const QString& miktar) {
    try {
        if (Dec::of(miktar).isZero()) return QString();
    } catch (const BicimHatasi&) {
        // A text that is not a number gets no sign; kasaGoster then shows that same text
        // unchanged.
        return QString();
    }
    return giren ? QStringLiteral("+") : QStringLiteral("-");
}

// Formats a readable amount and returns an unreadable one as it came, so the user still sees
// something instead of a blank.
QString kasaGoster(const QString& miktar) {
    const auto d = kasaSayisi(miktar);
    return d ? tutarGoster(*d) : miktar;
}

// The spoken form can fail for some amounts. The written form then takes its place, so a label is
// still produced.
QString kasaOkunus(const Dec& d) {
    try {
        return tutarOkunus(d);
    } catch (const Hata&) {
        return tutarGoster(d);
    }
}

QString kasaParaBirimi(const KasaHesabi& h) {
    return h.tl() ? QStringLiteral("₺") : h.paraBirimi.value_or(QString());
}

// kur() drops these two account types before sorting, so they reach neither the total nor the
// list.
bool cekHesabi(const KasaHesabi& h) {
    return h.tur == QStringLiteral("cheque_portfolio") || h.tur == QStringLiteral("issued_cheques");
}

// The object name is set only when a key is given, which leaves labels that need no lookup
// unnamed.
QLabel* kasaEtiketi(const QString& metin, QWidget* ust, const QString& anahtar = {}) {
    auto* l = defterEtiketi(metin, ust);
    if (!anahtar.isEmpty()) l->setObjectName(anahtar);
    return l;
}

// Temanın büyük kalın rakam biçimi: 1 toplam, 2 hesabın tahmini. (setFont'un boyunu stil sayfası
// ezerdi.)
void kalinBuyuk(QLabel* l, int duzey) {
    l->setProperty("kalinBuyuk", duzey);
}

}  // namespace

// True when at least one direction is readable and not zero: 0 in and 15 out gives true, 0 and 0
// gives false. An unreadable amount counts as no movement. The sort order in kur(), the choice of
// card in sayfaKur() and the row label all rest on this one test, so they agree with each other.
bool hareketVar(const KasaHesabi& hesap) {
    const auto g = kasaSayisi(hesap.giris), c = kasaSayisi(hesap.cikis);
    return (g && !g->isZero()) || (c && !c->isZero());
}

namespace gunluk_kasa_ekrani {

QString tutar(const QString& miktar, const KasaHesabi& hesap) {
    return kasaGoster(miktar) + QStringLiteral(" ") + kasaParaBirimi(hesap);
}

// Lira amounts go through the spoken form, with no currency added here. Other currencies keep the
// written number followed by the account's own currency text. An unreadable lira amount is
// returned as it is.
QString okunus(const QString& miktar, const KasaHesabi& hesap) {
    if (hesap.tl()) {
        if (const auto d = kasaSayisi(miktar)) return kasaOkunus(*d);
        return miktar;
    }
    return kasaGoster(miktar) + QStringLiteral(" ") + hesap.paraBirimi.value_or(QString());
}

std::optional<QString> itibariyleSaati(const KasaHesabi& hesap, An simdi) {
    return saatMetni(hesap.bakiyeSaati, simdi);
}

// The spoken label of a table row, joined with commas. It follows the same split as the cards: an
// account with movement tells both directions and the last balance, one without tells only that
// nothing moved and, if a server balance exists, its time.
QString hesapEtiketi(const KasaHesabi& hesap, An simdi) {
    QStringList p;
    p << hesap.ad;
    p << (hesap.guncel ? QStringLiteral("Tahmini bakiye ") + okunus(*hesap.guncel, hesap)
                       : QStringLiteral("Bakiye henüz inmedi"));
    const auto itibariyle = itibariyleSaati(hesap, simdi);
    if (hareketVar(hesap)) {
        p << QStringLiteral("Giren ") + okunus(hesap.giris, hesap);
        p << QStringLiteral("Çıkan ") + okunus(hesap.cikis, hesap);
        if (hesap.sunucuBakiyesi) p << sonBakiyeOkunusu(hesap, itibariyle);
    } else {
        p << QStringLiteral("Hareket yok");
        if (hesap.sunucuBakiyesi && itibariyle) p << Metinler::itibariyla(*itibariyle);
    }
    return p.join(QStringLiteral(", "));
}

}  // namespace gunluk_kasa_ekrani

// Callers check sunucuBakiyesi first; the empty fallback only keeps the function from reading a
// missing value. The time part is dropped when there is no time to show.
QString sonBakiyeMetni(const KasaHesabi& hesap, const std::optional<QString>& itibariyle) {
    QString m = QStringLiteral("Son bakiye ") +
                gunluk_kasa_ekrani::tutar(hesap.sunucuBakiyesi.value_or(QString()), hesap);
    if (itibariyle) m += QStringLiteral(" · ") + Metinler::itibariyla(*itibariyle);
    return m;
}

// The spoken twin of sonBakiyeMetni: the amount comes from okunus, and a comma replaces the middle
// dot. A change to the content of one belongs in the other too.
QString sonBakiyeOkunusu(const KasaHesabi& hesap, const std::optional<QString>& itibariyle) {
    QString m = QStringLiteral("Son bakiye ") +
                gunluk_kasa_ekrani::okunus(hesap.sunucuBakiyesi.value_or(QString()), hesap);
    if (itibariyle) m += QStringLiteral(", ") + Metinler::itibariyla(*itibariyle);
    return m;
}

// The order of the pair is a contract: outgoing first, incoming second. Callers unpack it by
// position, so swapping the two would swap the colours everywhere without a compile error. The
// green has a lighter tone for the dark theme, while the outgoing colour is taken from the theme
// itself.
std::pair<QColor, QColor> yonRenkleri(const Tema& tema) {
    return {tema.sema.hata, tema.koyu() ? QColor(0x8B, 0xE3, 0xA0) : QColor(0x1B, 0x6B, 0x33)};
}

// --- Yon --------------------------------------------------------------------------------

namespace {

// A round badge with a direction arrow, pointing down for incoming and up for outgoing. Its fixed
// size is set in the theme callback, because it is scaled by the theme's measure and must be
// worked out again when that changes.
class YonRozeti : public QWidget {
  public:
    YonRozeti(bool giren, bool buyuk, QWidget* ust) : QWidget(ust), giren_(giren), buyuk_(buyuk) {
        temayiIzle(this, [this](const Tema& t) {
            setFixedSize(t.olcu(QSize(buyuk_ ? 32 : 24, buyuk_ ? 32 : 24)));
            update();
        });
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        // The theme is read at each paint instead of being stored, so the colours follow a theme
        // change after a plain update().
        const Tema t = Tema::of(this);
        const auto [cikan, giren] = yonRenkleri(t);
        QColor renk = giren_ ? giren : cikan;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor zemin = renk;
        // The background is the arrow's own colour at 16 percent opacity, which keeps the two
        // matched in both directions and both themes.
        zemin.setAlphaF(0.16);
        p.setPen(Qt::NoPen);
        p.setBrush(zemin);
        p.drawEllipse(rect());
        const double simge = t.olcu(buyuk_ ? 18 : 14);
        // Centres the icon by halving the space left over: a 24 wide badge with a 14 wide icon
        // leaves 5 on each side.
        const QRectF alan((width() - simge) / 2, (height() - simge) / 2, simge, simge);
        simgeCiz(p, giren_ ? Simge::asagi : Simge::yukari, alan, renk);
    }

  private:
    bool giren_, buyuk_;
};

}  // namespace

// Puts the badge on the left and, beside it, the amount above its caption. The amount arrives as
// finished text, sign and currency included, so this class does no parsing and can show whatever
// the caller composed.
Yon::Yon(bool giren, bool buyuk, const QString& tutar, const QString& etiket, QWidget* ust)
    : QWidget(ust) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    l->addWidget(new YonRozeti(giren, buyuk, this), 0, Qt::AlignVCenter);
    auto* metinler = new QVBoxLayout;
    metinler->setSpacing(0);
    auto* t = new QLabel(tutar, this);
    t->setObjectName(giren ? QStringLiteral("yon-giren") : QStringLiteral("yon-cikan"));
    if (buyuk) {
        // Büyük yön: boyu temanın büyük rakam biçiminden (setFont'un boyunu stil sayfası ezerdi).
        t->setProperty("kalinBuyuk", 2);
    } else {
        QFont f = t->font();
        f.setWeight(QFont::DemiBold);
        t->setFont(f);
    }
    auto* e = new QLabel(etiket, this);
    e->setProperty("kucuk", true);
    e->setProperty("ikincil", true);
    metinler->addWidget(t);
    metinler->addWidget(e);
    l->addLayout(metinler);
    // The colour is applied again in the theme callback, since yonRenkleri gives different greens
    // for light and dark. It goes into the style sheet as well as the palette, because in Qt a
    // style sheet colour wins over the palette.
    temayiIzle(t, [t, giren](const Tema& tm) {
        const auto [cikan, gir] = yonRenkleri(tm);
        QPalette pal = t->palette();
        pal.setColor(QPalette::WindowText, giren ? gir : cikan);
        t->setPalette(pal);
        t->setStyleSheet(QStringLiteral("color: %1;").arg(qssRenk(giren ? gir : cikan)));
    });
}

// --- OranCubugu ---------------------------------------------------------------------------

OranCubugu::OranCubugu(const QString& giren, const QString& cikan, QWidget* ust)
    : QWidget(ust), agirlik_(agirliklar(giren, cikan)) {
    setObjectName(QStringLiteral("kasa-oran"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(6);
    erisimAyarla(this, {QAccessible::NoRole, true, {}, {}});
    if (!agirlik_) hide();
}

// Splits the bar into thousandths. Incoming is rounded and outgoing takes the remainder, so the
// two always add up to 1000: 200 in and 100 out gives 666.67, rounded to 667, and 333. Signs are
// ignored and an unreadable amount counts as zero. A very small share can round away entirely: 1
// against 9999 gives 0 and 1000.
std::optional<std::pair<int, int>> OranCubugu::agirliklar(const QString& giren,
                                                          const QString& cikan) {
    const Dec g = kasaSayisi(giren).value_or(Dec()).abs();
    const Dec c = kasaSayisi(cikan).value_or(Dec()).abs();
    const Dec toplam = g.plus(c);
    // This must come before the division, which would otherwise divide by zero.
    if (toplam.isZero()) return std::nullopt;
    // Dividing to zero decimals leaves a whole number, which the toInt() below needs; it cannot
    // read a text with a fraction.
    const Dec e = g.multipliedBy(Dec(1000)).dividedBy(toplam, 0, Yuvarlama::halfUp);
    const int pay = e.toString().toInt();
    return std::make_pair(pay, 1000 - pay);
}

QSize OranCubugu::sizeHint() const {
    return {100, 6};
}

void OranCubugu::paintEvent(QPaintEvent*) {
    // paintEvent reads the weights without a further check, so it leaves early when there are
    // none.
    if (!agirlik_) return;
    const auto [cikanRenk, girenRenk] = yonRenkleri(Tema::of(this));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const auto [gir, cik] = *agirlik_;
    // The 2 pixel gap exists only between two visible parts; a single part fills the whole width.
    const double bosluk = gir > 0 && cik > 0 ? 2 : 0;
    const double kullanilir = width() - bosluk;
    // With a width of 302 and weights of 750 and 250, 300 pixels are shared out: incoming gets
    // 225, and outgoing starts at 227 and takes the remaining 75.
    const double girGen = kullanilir * gir / 1000.0;
    if (gir > 0) {
        p.setBrush(girenRenk);
        p.drawRoundedRect(QRectF(0, 0, girGen, 6), 3, 3);
    }
    if (cik > 0) {
        p.setBrush(cikanRenk);
        // The width is what is left of the widget, not a second share calculation, so the bar ends
        // exactly at the right edge.
        p.drawRoundedRect(QRectF(girGen + bosluk, 0, width() - girGen - bosluk, 6), 3, 3);
    }
}

// --- TurSimgesi ------------------------------------------------------------------------------

TurSimgesi::TurSimgesi(std::optional<QString> tur, bool soluk, QWidget* ust)
    : QWidget(ust), tur_(std::move(tur)), soluk_(soluk) {
    temayiIzle(this, [this](const Tema& t) {
        setFixedSize(t.olcu(QSize(soluk_ ? 36 : 40, soluk_ ? 36 : 40)));
        update();
    });
}

QSize TurSimgesi::sizeHint() const {
    // The theme callback has already fixed the size, so the current size is also the right hint
    // for a layout.
    return size();
}

void TurSimgesi::paintEvent(QPaintEvent*) {
    const Tema t = Tema::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(soluk_ ? t.sema.yuzeyKapYuksek : t.sema.ikincilKap);
    p.drawRoundedRect(QRectF(rect()), 10, 10);
    const double boy = t.olcu(soluk_ ? 20 : 22);
    const QRectF alan((width() - boy) / 2, (height() - boy) / 2, boy, boy);
    const QColor renk = soluk_ ? t.sema.yuzeyVaryantUzeri : t.sema.ikincilKapUzeri;
    // A missing type equals none of these texts, so it falls through to the wallet, as does a type
    // not listed here.
    if (tur_ == QStringLiteral("bank")) {
        simgeCiz(p, Simge::banka, alan, renk);
    } else if (tur_ == QStringLiteral("pos")) {
        simgeCiz(p, Simge::kasa, alan, renk);
    } else if (tur_ == QStringLiteral("credit_card")) {
        simgeCiz(p, Simge::odemeKarti, alan, renk);
    } else {
        kabukSimgesiCiz(p, KabukSimgesi::cuzdan, alan, renk);
    }
}

BilgiSimgesi::BilgiSimgesi(QWidget* ust)
    : BilgiIsareti(QStringLiteral("Bu cihazın özetidir: diğer cihazların ve web panelinin "
                                  "kayıtları yansımaz."),
                   ust) {
    setObjectName(QStringLiteral("kasa-notu"));
}

// --- OzetKarti -------------------------------------------------------------------------------

OzetKarti::OzetKarti(const std::vector<KasaHesabi>& hesaplar, QWidget* ust) : QFrame(ust) {
    setProperty("kart", true);
    setObjectName(QStringLiteral("kasa-ozet"));
    std::vector<Dec> tahminler, girenler, cikanlar;
    for (const KasaHesabi& h : hesaplar) {
        // Only lira accounts are summed, since amounts in different currencies cannot be added.
        // The others still appear in the account list.
        if (!h.tl()) continue;
        if (auto d = kasaSayisi(h.guncel)) tahminler.push_back(*d);
        if (auto d = kasaSayisi(h.giris)) girenler.push_back(*d);
        if (auto d = kasaSayisi(h.cikis)) cikanlar.push_back(*d);
    }
    std::optional<Dec> tahmin;
    // No estimate at all is different from an estimate of zero, so the total stays empty until at
    // least one account has a readable one. Accounts without an estimate are simply left out: 100
    // and a missing value shows 100.
    if (!tahminler.empty()) tahmin = Dec(Dec::money(Dec::sum(tahminler)));
    const Dec giren(Dec::money(Dec::sum(girenler)));
    const Dec cikan(Dec::money(Dec::sum(cikanlar)));

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(8);
    l->addWidget(kasaEtiketi(QStringLiteral("Toplam tahmini bakiye"), this));
    auto* toplam = kasaEtiketi(tahmin ? tutarGoster(*tahmin) + QStringLiteral(" ₺")
                                      : QStringLiteral("Tahmin için bakiye henüz inmedi"),
                               this, QStringLiteral("kasa-toplam"));
    // The large figure style is for numbers only; the message that no balance has arrived stays in
    // normal size.
    if (tahmin) kalinBuyuk(toplam, 1);
    l->addWidget(toplam);
    auto* yonler = new QHBoxLayout;
    yonler->setSpacing(24);
    yonler->addWidget(
        new Yon(true, true,
                kasaYonIsareti(true, giren.toString()) + tutarGoster(giren) + QStringLiteral(" ₺"),
                QStringLiteral("Giren"), this));
    yonler->addWidget(
        new Yon(false, true,
                kasaYonIsareti(false, cikan.toString()) + tutarGoster(cikan) + QStringLiteral(" ₺"),
                QStringLiteral("Çıkan"), this));
    yonler->addStretch(1);
    l->addLayout(yonler);

    // The accessible name repeats the visible figures in spoken form. It is built by hand, so a
    // figure added above must be added here as well.
    QStringList sesli;
    sesli << (tahmin ? QStringLiteral("Toplam tahmini bakiye ") + kasaOkunus(*tahmin)
                     : QStringLiteral("Tahmin için bakiye henüz inmedi"));
    sesli << QStringLiteral("Giren ") + kasaOkunus(giren);
    sesli << QStringLiteral("Çıkan ") + kasaOkunus(cikan);
    setAccessibleName(sesli.join(QStringLiteral(", ")));
    tekDugum(this, QAccessible::StaticText);
}

// --- HesapKarti, HareketsizKart ------------------------------------------------------------------

namespace {

// The estimate label shared by both card types. The large style needs both the caller's wish and
// an actual estimate, so the fallback sentence is never enlarged.
QLabel* kasaTahminEtiketi(const KasaHesabi& h, QWidget* ust, bool buyuk) {
    auto* l = kasaEtiketi(
        h.guncel ? gunluk_kasa_ekrani::tutar(*h.guncel, h) : QStringLiteral("Bakiye henüz inmedi"),
        ust, QStringLiteral("kasa-tahmini-%1").arg(h.hesapId));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (buyuk && h.guncel) kalinBuyuk(l, 2);
    return l;
}

QString kasaTahminOkunusu(const KasaHesabi& h) {
    return h.guncel ? QStringLiteral("Tahmini bakiye ") + gunluk_kasa_ekrani::okunus(*h.guncel, h)
                    : QStringLiteral("Bakiye henüz inmedi");
}

}  // namespace

// The card for an account with movement: name and estimate on top, then the two directions, their
// ratio bar and the last server balance. sayfaKur() picks it only when hareketVar is true, so the
// bar has a total above zero and stays visible.
HesapKarti::HesapKarti(const KasaHesabi& h, An simdi, QWidget* ust) : QFrame(ust) {
    setProperty("kart", true);
    setObjectName(QStringLiteral("kasa-hesap-%1").arg(h.hesapId));
    const auto itibariyle = gunluk_kasa_ekrani::itibariyleSaati(h, simdi);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(16, 12, 16, 12);
    l->setSpacing(8);
    auto* satir = new QHBoxLayout;
    satir->setSpacing(12);
    satir->addWidget(new TurSimgesi(h.tur, false, this), 0, Qt::AlignTop);
    auto* ad = kasaEtiketi(h.ad, this);
    satir->addWidget(ad, 1);
    auto* tahmin = new QVBoxLayout;
    tahmin->setSpacing(0);
    tahmin->addWidget(kasaTahminEtiketi(h, this, true));
    // The caption explains a number, so it is left out when the label above already says that no
    // balance has arrived.
    if (h.guncel) {
        auto* e = kasaEtiketi(QStringLiteral("Tahmini bakiye"), this);
        e->setProperty("kucuk", true);
        e->setProperty("ikincil", true);
        e->setAlignment(Qt::AlignRight);
        tahmin->addWidget(e);
    }
    satir->addLayout(tahmin);
    l->addLayout(satir);
    auto* yonler = new QHBoxLayout;
    yonler->setSpacing(24);
    yonler->addWidget(new Yon(true, false,
                              kasaYonIsareti(true, h.giris) + gunluk_kasa_ekrani::tutar(h.giris, h),
                              QStringLiteral("Giren"), this));
    yonler->addWidget(new Yon(
        false, false, kasaYonIsareti(false, h.cikis) + gunluk_kasa_ekrani::tutar(h.cikis, h),
        QStringLiteral("Çıkan"), this));
    yonler->addStretch(1);
    l->addLayout(yonler);
    l->addWidget(new OranCubugu(h.giris, h.cikis, this));
    // Guards sonBakiyeMetni, which would otherwise write its heading with an empty amount. The
    // spoken list below repeats the same check.
    if (h.sunucuBakiyesi) {
        auto* s = kasaEtiketi(sonBakiyeMetni(h, itibariyle), this);
        s->setProperty("kucuk", true);
        s->setProperty("ikincil", true);
        l->addWidget(s);
    }
    QStringList sesli{h.ad, kasaTahminOkunusu(h),
                      QStringLiteral("Giren ") + gunluk_kasa_ekrani::okunus(h.giris, h),
                      QStringLiteral("Çıkan ") + gunluk_kasa_ekrani::okunus(h.cikis, h)};
    if (h.sunucuBakiyesi) sesli << sonBakiyeOkunusu(h, itibariyle);
    setAccessibleName(sesli.join(QStringLiteral(", ")));
    tekDugum(this, QAccessible::StaticText);
}

// The compact card for an account without movement. It leaves out the directions and the bar,
// which would only show zeros, and places the time of the balance next to the note that nothing
// moved.
HareketsizKart::HareketsizKart(const KasaHesabi& h, An simdi, QWidget* ust) : QFrame(ust) {
    setProperty("kart", true);
    setObjectName(QStringLiteral("kasa-hesap-%1").arg(h.hesapId));
    setMinimumHeight(48);
    // The time tells how old the server balance is, so without that balance it is dropped from
    // both the visible and the spoken text.
    const auto itibariyle =
        h.sunucuBakiyesi ? gunluk_kasa_ekrani::itibariyleSaati(h, simdi) : std::nullopt;
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(12, 8, 16, 8);
    l->setSpacing(12);
    l->addWidget(new TurSimgesi(h.tur, true, this), 0, Qt::AlignVCenter);
    auto* orta = new QVBoxLayout;
    orta->setSpacing(0);
    orta->addWidget(kasaEtiketi(h.ad, this));
    QString hareket = QStringLiteral("Hareket yok");
    if (itibariyle) hareket += QStringLiteral(" · ") + Metinler::itibariyla(*itibariyle);
    auto* hy = kasaEtiketi(hareket, this);
    hy->setProperty("kucuk", true);
    hy->setProperty("ikincil", true);
    orta->addWidget(hy);
    l->addLayout(orta, 1);
    l->addWidget(kasaTahminEtiketi(h, this, false));
    QStringList sesli{h.ad, kasaTahminOkunusu(h), QStringLiteral("Hareket yok")};
    if (itibariyle) sesli << Metinler::itibariyla(*itibariyle);
    setAccessibleName(sesli.join(QStringLiteral(", ")));
    tekDugum(this, QAccessible::StaticText);
}

// --- GunlukKasaEkrani
// ------------------------------------------------------------------------------

GunlukKasaEkrani::GunlukKasaEkrani(QString baslik, Saat saat, QWidget* ust)
    : DefterTabani(std::move(saat), ust), baslik_(std::move(baslik)) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* kaydirma = defterKaydirma(QStringLiteral("ekran-kasa"), this);
    l->addWidget(kaydirma);
    // The list view gets the page builder as a callback and passes it the chosen form, cards or
    // table, along with the button that switches between them. No page is built by hand here;
    // content comes from yenile() once kur() has data.
    gorunum_ = new ListeGorunumu(metaOku(), metaYaz(), QStringLiteral("kasa"),
                                 [this](QWidget* baglam, bool tablo, GorunumDugmesi* dugme) {
                                     return sayfaKur(baglam, tablo, dugme);
                                 });
    gorunum_->setProperty("sayfa", true);  // temanın yüzey rengi
    kaydirma->setWidget(gorunum_);
}

void GunlukKasaEkrani::kur() {
    // Saat ve eşitleme saati GUI iş parçacığında; hesaplar arkada okunur.
    const An simdi = this->simdi();
    auto esitleme = saatMetni(meta(QStringLiteral("snapshot_server_time")), simdi);
    // Sayfa okuma bitince kurulur: yeni gösterilen ekran o ana dek boştur (hesapsız bir sayfa bir
    // an bile gösterilmez); sonraki kurulumlarda eski sayfa sonuç gelene dek kalır. Okunamayan veri
    // "hesap yok" değildir: hata hâli gösterilir.
    arkadaOku<std::vector<KasaHesabi>>(
        okuma(),
        [simdi](KesintiOkuma& okuma) {
            std::vector<KasaHesabi> hareketli, hareketsiz;
            for (KasaHesabi& h : okuma.gunlukKasa(simdi).hesaplar) {
                // Accounts with movement go ahead of the rest, and each group keeps its order from
                // the reading: A idle, B moving, C idle, D moving becomes B, D, A, C. This lambda
                // runs in the background, so it captures only the instant and touches no member of
                // the screen.
                if (cekHesabi(h)) continue;
                (hareketVar(h) ? hareketli : hareketsiz).push_back(std::move(h));
            }
            for (KasaHesabi& h : hareketsiz) hareketli.push_back(std::move(h));
            return hareketli;
        },
        [this, simdi, esitleme](std::vector<KasaHesabi> hesaplar) {
            hesaplariKoy(simdi, esitleme, std::move(hesaplar));
        },
        [this, simdi](const QString& ileti) { hataKoy(simdi, ileti); });
}

// Takes over the result of a successful read. All members are stored before yenile(), because
// sayfaKur() builds from them, and the old error is cleared, since it would otherwise hide the
// accounts.
void GunlukKasaEkrani::hesaplariKoy(An simdi, std::optional<QString> esitlemeSaati,
                                    std::vector<KasaHesabi> hesaplar) {
    simdi_ = simdi;
    hesaplar_ = std::move(hesaplar);
    esitlemeSaati_ = std::move(esitlemeSaati);
    hata_.reset();
    // Gösterilen her şey (saatler günün göreli yazımıyla) son kurulumunkiyle aynıysa sayfa
    // yeniden kurulmaz: eski parçaların silinmesi, yerleşim ve çizim de GUI'yi tutardı.
    Gorunum g{hesaplar_, esitlemeSaati_, yerelTarih(simdi_), std::nullopt};
    // The date is part of the comparison, so the same data read again on the same day changes
    // nothing, while after midnight the page is rebuilt. The icerik() check makes sure a first
    // page is built even if nothing differs.
    if (sonGorunum_ == g && gorunum_->icerik()) return;
    sonGorunum_ = std::move(g);
    gorunum_->yenile();
}

void GunlukKasaEkrani::hataKoy(An simdi, const QString& ileti) {
    simdi_ = simdi;
    // The old accounts are dropped, so figures from an earlier read do not stay behind the error.
    hesaplar_.clear();
    hata_ = ileti;
    Gorunum g{{}, std::nullopt, yerelTarih(simdi_), ileti};
    if (sonGorunum_ == g && gorunum_->icerik()) return;
    sonGorunum_ = std::move(g);
    gorunum_->yenile();
    // Reached only when the view has changed, so the same error repeated on the same day is not
    // announced again. After a successful read in between, it is.
    duyur(this, OkumaHatasiKutusu::metin(ileti));
}

// Builds the whole page from the stored members, top to bottom, with two early exits: the error
// state and the empty state. It reads nothing from the database, so it can run again whenever the
// view is renewed.
QWidget* GunlukKasaEkrani::sayfaKur(QWidget* baglam, bool tablo, GorunumDugmesi* dugme) {
    auto* sayfa = new QWidget(baglam);
    auto* l = new QVBoxLayout(sayfa);
    l->setContentsMargins(0, 16, 0, 16);
    l->setSpacing(12);
    // Wraps a part in 16 pixel side margins and adds it to the page. The page layout has none of
    // its own, because the table below is added without this wrapper and sets its own side space.
    auto kenarli = [&](QWidget* w) {
        auto* kap = new QWidget(sayfa);
        auto* kl = new QVBoxLayout(kap);
        kl->setContentsMargins(16, 0, 16, 0);
        kl->addWidget(w);
        l->addWidget(kap);
        return kap;
    };
    // Created without a parent on purpose of the branches below: each of them hands it to a
    // container, either the margin wrapper or the row that also holds the view button.
    auto* baslik = new QLabel(baslik_);
    baslikYap(baslik, 1);
    if (hata_) {
        kenarli(baslik);
        kenarli(new OkumaHatasiKutusu(
            *hata_, [this] { yenidenKurIste(); }, sayfa));
        l->addStretch(1);
        return sayfa;
    }
    // The view button is offered only when there are accounts, as there is otherwise nothing to
    // switch.
    if (!hesaplar_.empty()) {
        kenarli(new BaslikVeGorunum(baslik, dugme, sayfa));
    } else {
        kenarli(baslik);
    }
    auto* saatSatiri = new QWidget(sayfa);
    auto* sl = new QHBoxLayout(saatSatiri);
    sl->setContentsMargins(0, 0, 0, 0);
    auto* saat = kasaEtiketi(QStringLiteral("Son eşitleme: ") +
                                 esitlemeSaati_.value_or(QStringLiteral("Henüz eşitlenmedi")),
                             saatSatiri, QStringLiteral("kasa-saat"));
    saat->setMinimumHeight(32);
    // Kısa satır: sarılan etiket yer varken de iki satıra bölünürdü.
    saat->setWordWrap(false);
    sl->addWidget(saat);
    sl->addWidget(new BilgiSimgesi(saatSatiri));
    sl->addStretch(1);
    kenarli(saatSatiri);
    // Also reached when the reading held only cheque accounts, since kur() has removed those by
    // now.
    if (hesaplar_.empty()) {
        kenarli(kasaEtiketi(QStringLiteral("Hesap bilgisi henüz inmedi."), sayfa,
                            QStringLiteral("kasa-bos")));
        l->addStretch(1);
        return sayfa;
    }
    kenarli(new OzetKarti(hesaplar_, sayfa));
    auto* hb = new QLabel(QStringLiteral("Hesaplar"), sayfa);
    baslikYap(hb, 2);
    kenarli(hb);
    if (tablo) {
        using S = VeriSutunu<KasaHesabi>;
        // Limits the column totals to lira accounts, the same rule OzetKarti follows.
        auto tl = [](const KasaHesabi& h) { return h.tl(); };
        S ad;
        ad.baslik = QStringLiteral("Hesap");
        ad.deger = [](const KasaHesabi& h) { return std::optional<QString>(h.ad); };
        ad.dardaKalir = true;
        ad.genislik = 130;
        S giren;
        giren.baslik = QStringLiteral("Giren");
        giren.tur = SutunTuru::tutar;
        giren.deger = [](const KasaHesabi& h) { return std::optional<QString>(h.giris); };
        giren.gosterim = [](const KasaHesabi& h) { return gunluk_kasa_ekrani::tutar(h.giris, h); };
        giren.toplam = true;
        giren.toplamSuzgeci = tl;
        giren.dardaKalir = true;
        giren.genislik = 104;
        // The outgoing and balance columns start as copies of the incoming one and inherit its
        // type, total, filter and width. Shared settings must therefore be made before this line,
        // and whatever differs must be overwritten after it.
        S cikan = giren;
        cikan.baslik = QStringLiteral("Çıkan");
        cikan.deger = [](const KasaHesabi& h) { return std::optional<QString>(h.cikis); };
        cikan.gosterim = [](const KasaHesabi& h) { return gunluk_kasa_ekrani::tutar(h.cikis, h); };
        S bakiye = giren;
        bakiye.baslik = QStringLiteral("Bakiye");
        // The value stays empty when there is no estimate; the dash below is only for display.
        bakiye.deger = [](const KasaHesabi& h) { return h.guncel; };
        bakiye.gosterim = [](const KasaHesabi& h) {
            return h.guncel ? gunluk_kasa_ekrani::tutar(*h.guncel, h) : QStringLiteral("—");
        };
        bakiye.altMetin = [](const KasaHesabi& h) -> std::optional<QString> {
            if (h.guncel) return QStringLiteral("tahmini");
            return std::nullopt;
        };
        // Highlights a balance below zero. Zero, a missing estimate and an unreadable one stay
        // plain.
        bakiye.vurgu = [](const KasaHesabi& h) {
            const auto d = kasaSayisi(h.guncel);
            return d && d->isNegative();
        };
        VeriTablosu<KasaHesabi>::Ayar a;
        a.sutunlar = {ad, giren, cikan, bakiye};
        a.satirlar = hesaplar_;
        // The row labels keep their own copy of the instant, so they do not depend on the screen
        // or on a later change of simdi_.
        const An simdi = simdi_;
        a.satirEtiketi = [simdi](const KasaHesabi& h) {
            return gunluk_kasa_ekrani::hesapEtiketi(h, simdi);
        };
        a.satirAnahtari = [](const KasaHesabi& h) {
            return QStringLiteral("kasa-satiri-%1").arg(h.hesapId);
        };
        a.ad = QStringLiteral("kasa");
        a.yanBosluk = 16;
        auto* t = new VeriTablosu<KasaHesabi>(std::move(a), sayfa);
        t->setObjectName(QStringLiteral("tablo-kasa"));
        l->addWidget(t);
    } else {
        // The order is the one set in kur(), so the full cards come first and the compact ones
        // follow.
        for (const KasaHesabi& h : hesaplar_) {
            if (hareketVar(h)) {
                kenarli(new HesapKarti(h, simdi_, sayfa));
            } else {
                kenarli(new HareketsizKart(h, simdi_, sayfa));
            }
        }
    }
    l->addStretch(1);
    return sayfa;
}

}  // namespace lorbek
