/*
 * Draws a table that sorts by header, scrolls both ways and adapts its columns to the width.
 * yeniden is the full rebuild: it chooses the columns, applies the sort, computes the layout and
 * row height, recreates the header cells and places everything. Row widgets exist only for the
 * visible range and are reused through bos_. The horizontal offset lives in VeriTablosuDurumu; its
 * signals move the header cells and repaint the rows, while the first column stays fixed. Duzen
 * turns column measurements into widths and says how far the rest overflows.
 */
#include "ekranlar/ortak/veri_tablosu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <cmath>

#include "altyapi/koruma.h"
#include "arayuz/erisim.h"
#include "arayuz/simgeler.h"
#include "arayuz/tema.h"
#include "ekranlar/metinler.h"

namespace lorbek {

// --- Saf işlevler -----------------------------------------------------------------------

namespace veri_tablosu {

// Accepts one leading sign, digits and at most one dot, with at least one digit. "-12.50", "5."
// and ".5" pass; an empty text, "-", "1.2.3" and "1.250,50" do not.
bool sayiMi(const QString& metin) {
    const QString m = metin.trimmed();
    qsizetype i = 0;
    if (i < m.size() && (m[i] == QLatin1Char('+') || m[i] == QLatin1Char('-'))) ++i;
    bool rakam = false, nokta = false;
    for (; i < m.size(); ++i) {
        const QChar c = m[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            rakam = true;
        } else if (c == QLatin1Char('.') && !nokta) {
            nokta = true;
        } else {
            return false;
        }
    }
    return rakam;
}

std::optional<Dec> sayiOku(const std::optional<QString>& metin) {
    if (!metin || !sayiMi(*metin)) return std::nullopt;
    // Passing sayiMi does not prove that Dec accepts the text, so a Hata also counts as no number.
    try {
        return Dec(metin->trimmed());
    } catch (const Hata&) {
        return std::nullopt;
    }
}

// An absent key or an empty text is empty; a number is not, even when it is zero.
bool anahtarBos(const SiraAnahtari& a) {
    if (std::holds_alternative<std::monostate>(a)) return true;
    if (auto* s = std::get_if<QString>(&a)) return s->isEmpty();
    return false;
}

int anahtarKarsilastir(const SiraAnahtari& a, const SiraAnahtari& b) {
    // Keys of different kinds are ordered by their place in the variant, so a column with mixed
    // keys still gets a consistent order.
    if (a.index() != b.index()) return a.index() < b.index() ? -1 : 1;
    return std::visit(
        [&](const auto& x) -> int {
            using T = std::decay_t<decltype(x)>;
            // The indexes were found equal above, so b holds the same type as a.
            const T& y = std::get<T>(b);
            if constexpr (std::is_same_v<T, std::monostate>) {
                return 0;
            } else if constexpr (std::is_same_v<T, Dec>) {
                return x.compareTo(y);
            } else if constexpr (std::is_same_v<T, QString>) {
                return QString::compare(x, y);
            } else {
                return x < y ? -1 : (y < x ? 1 : 0);
            }
        },
        a);
}

}  // namespace veri_tablosu

double Duzen::kalanToplam() const {
    double t = 0;
    // Starts at 1 because the first column does not scroll.
    for (size_t i = 1; i < genislikler.size(); ++i) t += genislikler[i];
    return t;
}

// Scales the widths, then either stretches them to fill W or lets the columns after the first
// overflow. Widths 100 and 300 in W 800 at scale 1 become 200 and 600. Widths 200, 300 and 500
// keep their size, and tasma is 800 - (800 - 200) = 200.
Duzen Duzen::hesapla(const std::vector<double>& genislikler, double W, double s) {
    // A scale that is not finite counts as 1, and others are held between 1 and 3.
    const double k = std::clamp(std::isfinite(s) ? s : 1.0, 1.0, 3.0);
    Duzen d;
    double toplam = 0;
    for (double g : genislikler) {
        d.genislikler.push_back(g * k);
        toplam += g * k;
    }
    if (d.genislikler.empty()) return d;
    if (toplam > W && W > 0) {
        // The fixed column may take at most 45% of the width, so that room is left for the
        // scrolling ones: 500 in W 800 is cut to 360.
        d.genislikler[0] = std::max(0.0, std::min(d.genislikler[0], 0.45 * W));
        d.tasma = std::max(0.0, d.kalanToplam() - (W - d.genislikler[0]));
    } else {
        // Without a usable width or total the factor is 1, which avoids a division by zero.
        const double f = W > 0 && toplam > 0 ? W / toplam : 1.0;
        for (double& g : d.genislikler) g *= f;
        d.tasma = 0;
    }
    return d;
}

namespace {

// f artan bir işlev; f(alt) <= hedef <= f(ust) iken f(x) = hedef'in x'i (ikiye bölerek).
template <class F>
double kokBul(F f, double alt, double ust, double hedef) {
    // Sixty-four halvings shrink the interval to the limit of double precision for ordinary
    // widths. The upper end is returned, the side where f has reached the target.
    for (int i = 0; i < 64; ++i) {
        const double orta = (alt + ust) / 2;
        (f(orta) < hedef ? alt : ust) = orta;
    }
    return ust;
}

}  // namespace

// Tries the layouts from best to worst: all contents fit; texts are narrowed in two passes;
// finally hesapla lets the columns scroll. The result has no overflow unless that last step is
// reached.
Duzen Duzen::sigdir(const std::vector<SutunOlcusu>& sutunlar, double W, double s) {
    const double k = std::clamp(std::isfinite(s) ? s : 1.0, 1.0, 3.0);
    const size_t n = sutunlar.size();
    // Yana kayan yerleşimin girdisi: kısalmayanlar içerikleri kadar (ölçek 1'de).
    std::vector<double> kayan;
    // gereken is measured at the current scale and hesapla multiplies by k again, hence the
    // division. A need of 240 at scale 2 is passed on as 120.
    for (const SutunOlcusu& c : sutunlar)
        kayan.push_back(c.kisalma == Kisalma::serbest ? c.genislik
                                                      : std::max(c.genislik, c.gereken / k));
    if (n == 0 || W <= 0) return hesapla(kayan, W, s);
    // Sütunun bu ölçekteki genişliği (taban) ve en azı: kısalmayanın içeriği, metnin isteği.
    std::vector<double> taban(n), enAz(n);
    double enAzToplam = 0, oranUst = 1;
    for (size_t i = 0; i < n; ++i) {
        const SutunOlcusu& c = sutunlar[i];
        // taban is the share a column gets when space is divided, enAz the width at which its
        // content is whole. A column that may not shrink freely has both equal.
        taban[i] =
            c.kisalma == Kisalma::serbest ? c.genislik * k : std::max(c.genislik * k, c.gereken);
        enAz[i] = c.kisalma == Kisalma::serbest ? c.gereken : taban[i];
        enAzToplam += enAz[i];
        // At this multiple of taban each column with a positive taban has reached its enAz, which
        // gives the searches below their upper end. The test avoids dividing by zero.
        if (taban[i] > 0) oranUst = std::max(oranUst, enAz[i] / taban[i]);
    }
    Duzen d;
    d.genislikler.resize(n);
    // Finds a common factor l so that max(enAz, l * taban) adds up to W. With taban 100 and 100,
    // enAz 150 and 20 and W 220, l is 0.7: the first column stays at 150 and the second gets 70.
    if (enAzToplam <= W) {
        // Her metin sığar: genişlikler tabanla orantılı, hiçbiri en azının altına inmeden.
        auto toplam = [&](double l) {
            double t = 0;
            for (size_t i = 0; i < n; ++i) t += std::max(enAz[i], l * taban[i]);
            return t;
        };
        // The upper end is doubled until the sum reaches W, because kokBul needs the target to lie
        // between its two ends.
        double ust = oranUst;
        while (toplam(ust) < W) ust *= 2;
        const double l = kokBul(toplam, 0, ust, W);
        // Columns held at enAz are taken off W first; what remains is shared among the others by
        // taban. In the example above, 220 - 150 leaves 70 for the second column.
        double kalan = W, orantili = 0;
        for (size_t i = 0; i < n; ++i) {
            if (enAz[i] >= l * taban[i])
                kalan -= enAz[i];
            else
                orantili += taban[i];
        }
        // Orantılılar kalanı tam doldurur (yuvarlama payı kalmasın).
        for (size_t i = 0; i < n; ++i)
            d.genislikler[i] =
                enAz[i] >= l * taban[i] || orantili <= 0 ? enAz[i] : kalan * taban[i] / orantili;
        return d;
    }
    // Sığmıyor: tutar ve sayı sütunları yerinde; metinler kalan yerde tabanlarıyla orantılı
    // daralır, istediklerinden geniş olmadan. Önce metinler tabanlarının yarısına dek (tarih
    // kısalmaz); o da yetmezse dörtte birine dek, tarih de kendi genişliğine dek.
    for (const bool sonCare : {false, true}) {
        // Take an amount column with taban 100 and a text with width 200 and need 300, at scale 1.
        // For W 250 the first pass allows the text 100 to 300 and gives it 150. For W 180 only 80
        // is left, below 100, so the second pass lowers the floor to 50 and gives it 80. For W 140
        // both passes fail and the columns scroll.
        std::vector<double> alt(n), ust(n);
        double altToplam = 0, ustToplam = 0, kalan = W;
        for (size_t i = 0; i < n; ++i) {
            const SutunOlcusu& c = sutunlar[i];
            const bool kisalir =
                c.kisalma == Kisalma::serbest || (sonCare && c.kisalma == Kisalma::enSonda);
            if (!kisalir) {
                // A fixed column leaves the contest: its width is taken from kalan, and equal
                // bounds hold it in place in the later sums.
                alt[i] = ust[i] = taban[i];
                kalan -= taban[i];
                continue;
            }
            ust[i] = std::max(c.gereken, 0.0);
            alt[i] = c.kisalma == Kisalma::enSonda
                         ? std::min(ust[i], c.genislik * k)
                         : std::min(ust[i], c.genislik * k / (sonCare ? 4 : 2));
            altToplam += alt[i];
            ustToplam += ust[i];
        }
        // Even the smallest allowed widths do not fit, so the next pass tries lower floors; after
        // the second pass the loop ends and scrolling takes over.
        if (kalan < altToplam) continue;
        // Kısalmayanlar için alt = üst = taban: m onları değiştirmez.
        auto genislik = [&](size_t i, double m) {
            return std::clamp(m * taban[i], alt[i], ust[i]);
        };
        // Can hold only in the second pass. In the first, these widths plus the fixed columns come
        // to at least enAzToplam, which was already found larger than W.
        if (ustToplam <= kalan) {
            // Kısalan tarih yer açtı: her metin istediği kadar, artan yer tabanla orantılı.
            double tabanToplam = 0;
            for (double t : taban) tabanToplam += t;
            for (size_t i = 0; i < n; ++i)
                d.genislikler[i] = ust[i] + (kalan - ustToplam) * taban[i] / tabanToplam;
            return d;
        }
        auto toplam = [&](double m) {
            double t = 0;
            for (size_t i = 0; i < n; ++i) t += genislik(i, m);
            return t;
        };
        // At 0 the columns stand at their floors, which fit, and at oranUst at their ceilings,
        // which do not, so the factor lies between. The target is W, not kalan, because toplam
        // counts the fixed columns too.
        const double m = kokBul(toplam, 0, oranUst, W);
        for (size_t i = 0; i < n; ++i) d.genislikler[i] = genislik(i, m);
        return d;
    }
    return hesapla(kayan, W, s);
}

// A positive d moves the content to the right and so lowers the offset: from 100, a d of 48 gives
// 52 and a d of 200 stops at 0.
void VeriTablosuDurumu::kaydir(double d, double tasma) {
    const double t = std::max(0.0, tasma);
    // The old offset is clamped first, because the overflow may have shrunk since it was set. An
    // offset of 250 with tasma now 120 counts as 120, so a d of 20 gives 100 at once instead of
    // working off the excess.
    const double yeni = std::clamp(std::clamp(kayma_, 0.0, t) - d, 0.0, t);
    if (yeni == kayma_) return;
    kayma_ = yeni;
    emit kaymaDegisti();
}

// Columns are known by their heading text, so headings should differ within a table; yeniden takes
// the first match. The same heading again reverses the direction, another one starts ascending.
void VeriTablosuDurumu::sirala(const QString& baslik) {
    if (siraliSutun_ == baslik) {
        artan_ = !artan_;
    } else {
        siraliSutun_ = baslik;
        artan_ = true;
    }
    emit siralamaDegisti();
}

// --- Ortak çizim ------------------------------------------------------------------------

namespace {

constexpr int kHucreBoslugu = 8;

// Tekerlek ve sürükleme adımları: yatay (ilk sütundan sonrakiler) ve dikey.
std::pair<double, double> tekerlekAdimi(const QWheelEvent* e, int satirYuksekligi) {
    // Pixel deltas, as touchpads send them, are used as they are. Otherwise a wheel notch of 120
    // means 48 pixels sideways or three rows vertically, which is 144 pixels for rows of 48.
    const QPoint a = e->angleDelta(), p = e->pixelDelta();
    double dx = !p.isNull() ? p.x() : a.x() / 120.0 * 48;
    double dy = !p.isNull() ? p.y() : a.y() / 120.0 * 3 * satirYuksekligi;
    // With Shift the vertical step becomes the horizontal one, so a wheel with one axis can reach
    // the overflowing columns.
    if ((e->modifiers() & Qt::ShiftModifier) && dx == 0) std::swap(dx, dy);
    return {dx, dy};
}

// Başlık hücresi: başlık ve sıralama oku.
class BaslikHucresi : public QWidget {
  public:
    // Ignores the mouse, so presses land on BaslikSatiri, which finds the cell by position. An
    // empty artan means the column is not sorted and has no arrow.
    BaslikHucresi(QString baslik, bool sonaYasli, std::optional<bool> artan, QWidget* ust)
        : QWidget(ust), baslik_(std::move(baslik)), sonaYasli_(sonaYasli), artan_(artan) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    bool imlec = false;

  protected:
    void paintEvent(QPaintEvent*) override {
        const Tema t = Tema::of(this);
        QPainter p(this);
        QFont f = font();
        f.setWeight(QFont::Bold);
        p.setFont(f);
        p.setPen(t.sema.yuzeyUzeri);
        const int okBoyu = t.olcu(16), ara = t.olcu(4), bosluk = t.olcu(kHucreBoslugu);
        const int ok = artan_ ? okBoyu + ara : 0;
        QRect alan = rect().adjusted(bosluk, 0, -bosluk, 0);
        // The arrow's room is taken off before the text is shortened, so a long heading loses
        // letters and not its arrow.
        const QString metin =
            p.fontMetrics().elidedText(baslik_, Qt::ElideRight, std::max(0, alan.width() - ok));
        const int mg = p.fontMetrics().horizontalAdvance(metin);
        // In a right-aligned cell the text and the arrow together end at the edge. With a right
        // edge of 199, an arrow of 16, a gap of 4 and a text of 60, the text starts at 119 and the
        // arrow at 183.
        const int x = sonaYasli_ ? alan.right() - ok - mg : alan.left();
        p.drawText(QRect(x, 0, mg + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, metin);
        if (artan_) {
            simgeCiz(p, *artan_ ? Simge::yukari : Simge::asagi,
                     QRectF(x + mg + ara, (height() - okBoyu) / 2.0, okBoyu, okBoyu),
                     t.sema.yuzeyUzeri);
        }
        if (imlec) {
            p.setPen(QPen(t.odakRengi, t.odakKalinligi));
            p.setBrush(Qt::NoBrush);
            // Half the pen width inwards keeps the whole stroke inside the widget.
            const qreal y = t.odakKalinligi / 2.0;
            p.drawRoundedRect(QRectF(rect()).adjusted(y, y, -y, -y), 4, 4);
        }
    }

  private:
    QString baslik_;
    bool sonaYasli_;
    std::optional<bool> artan_;
};

}  // namespace

// --- Tablo ------------------------------------------------------------------------------

VeriTablosuTabani::VeriTablosuTabani(const QString& ad, double yanBosluk, QWidget* ust)
    : QWidget(ust), ad_(ad), yanBosluk_(yanBosluk) {
    // Sekme durakları başlık ve satırlardır; tablonun kendisi tıklanınca odak alır.
    setFocusPolicy(Qt::ClickFocus);
    durum_ = new VeriTablosuDurumu(this);
    govde_ = new QWidget(this);
    govde_->setObjectName(ad + QStringLiteral("-govde"));
    baslik_ = new BaslikSatiri(this);
    dikey_ = new QScrollBar(Qt::Vertical, this);
    dikey_->setObjectName(ad + QStringLiteral("-dikey"));
    dikey_->hide();
    connect(dikey_, &QScrollBar::valueChanged, this,
            korumali("tablo kaydırma", [this] { satirlariYerlestir(); }));
    // Sütunlar sığmayınca görünür yatay çubuk: kaymayı gösterir ve fareyle sürülür. Klavyede
    // başlık ve satırlar kaydırır (sol, sağ, Home, End); çubuğun kendisi sekme durağı değildir.
    yatay_ = new QScrollBar(Qt::Horizontal, this);
    yatay_->setObjectName(ad + QStringLiteral("-yatay"));
    yatay_->setFocusPolicy(Qt::NoFocus);
    yatay_->setAccessibleName(QStringLiteral("Sütunları kaydır"));
    yatay_->hide();
    // The bar gives an absolute position while kaydir takes a movement. From offset 100, a bar
    // value of 130 gives d = -30, and so the offset 130.
    connect(yatay_, &QScrollBar::valueChanged, this,
            korumali("tablo yatay kaydırma",
                     [this](int v) { durum_->kaydir(durum_->kayma() - v, duzen_.tasma); }));
    connect(durum_, &VeriTablosuDurumu::kaymaDegisti, this, korumali("tablo kaydırma", [this] {
                {
                    // Without the blocker the rounded bar value would come back through
                    // valueChanged and replace the exact offset: 10.4 would become 10.
                    const QSignalBlocker b(yatay_);
                    yatay_->setValue(int(std::lround(durum_->kayma())));
                }
                // Header cells are widgets and have to be moved; rows read the offset while
                // painting, so a repaint is enough for them.
                baslik_->hucreleriYerlestir();
                for (auto& [_, s] : gorunen_) s->update();
                if (auto it = gorunen_.find(satirSayisi()); it != gorunen_.end())
                    it->second->update();
            }));
    connect(durum_, &VeriTablosuDurumu::siralamaDegisti, this,
            korumali("tablo sıralaması", [this] { yeniden(); }));
    // Satır yükseklikleri, boşluklar ve sütun genişlikleri yazı ölçeğiyle; renkler temadan.
    temayiIzle(this, [this](const Tema&) {
        if (!kuruldu_) return;  // ilk kurulum türetilmiş sınıfın kurucusunda
        // Cached content widths were measured at the old text size and would give wrong columns
        // after a theme change.
        icerikOlcusu_.clear();
        yeniden();
        update();
        for (auto* w : findChildren<QWidget*>()) w->update();
    });
}

double VeriTablosuTabani::kullanilabilir() const {
    // Satırlar gövdeden uzunsa dikey çubuk sağ boşluktan geniş olabilir (büyük yazıda): satırlar
    // onun altında kalmasın, son sütun kesilmesin.
    double sag = yanBosluk_;
    const int satirlar = satirSayisi() + (toplam_ ? 1 : 0);
    // The horizontal bar's height comes from the last computed layout, because the new one needs
    // the width returned here. With width 800, side margin 12 and a bar 20 wide, overflowing rows
    // leave 768 and fitting rows 776.
    if (satirlar * satirYuksekligi_ > height() - baslikYuksekligi_ - yatayYuksekligi())
        sag = std::max(sag, double(dikey_->sizeHint().width()));
    return std::max(0.0, width() - yanBosluk_ - sag);
}

double VeriTablosuTabani::yaziOlcegi() const {
    return Tema::of(this).yaziOlcegi;
}

QStringList VeriTablosuTabani::gosterilenBasliklar() const {
    const auto b = sutunBilgileri();
    QStringList l;
    for (int i : gosterilen_) l << b[size_t(i)].baslik;
    return l;
}

std::optional<QString> VeriTablosuTabani::uygulananSiralama() const {
    // The index refers to the shown columns, so a sort on a column hidden in the narrow form is
    // not reported.
    if (!siraliGosterilen_) return std::nullopt;
    return gosterilenBasliklar().value(*siraliGosterilen_);
}

QString VeriTablosuTabani::baslikEtiketi() const {
    QString e = QStringLiteral("Sütunlar") + QStringLiteral(": ") +
                gosterilenBasliklar().join(QStringLiteral(", "));
    if (auto s = uygulananSiralama())
        e += QStringLiteral(", ") + Metinler::siraliDurum(*s, durum_->artan());
    return e;
}

// Full rebuild, for changes that affect columns, order, font or content. Its steps build on each
// other: the width decides the form, the form the columns, and these the sort, the layout and the
// row contents.
void VeriTablosuTabani::yeniden() {
    const auto bilgi = sutunBilgileri();
    const double W = kullanilabilir();
    dar_ = darMi(W);
    gosterilen_.clear();
    for (size_t i = 0; i < bilgi.size(); ++i) {
        // The first column stays in the narrow form even if it is not marked to remain.
        if (i == 0 || !dar_ || bilgi[i].dardaKalir) gosterilen_.push_back(int(i));
    }
    siraliGosterilen_.reset();
    std::optional<int> siraliSutun;
    // If the chosen column is hidden now, the sort is applied without a column. The choice itself
    // stays in durum_, so it takes effect again when the column returns.
    if (const auto& s = durum_->siraliSutun()) {
        for (size_t k = 0; k < gosterilen_.size(); ++k) {
            if (bilgi[size_t(gosterilen_[k])].baslik == *s) {
                siraliGosterilen_ = int(k);
                siraliSutun = gosterilen_[k];
                break;
            }
        }
    }
    // Comes before the rows are filled, since satirIcerigi is asked by row position.
    siralamayiUygula(siraliSutun, durum_->artan());
    sonOlcek_ = yaziOlcegi();
    duzen_ = Duzen::sigdir(sutunOlculeri(gosterilen_), W, sonOlcek_);
    toplam_ = toplamIcerigi(gosterilen_);
    kuruldu_ = true;
    const Tema t = Tema::of(this);
    const int satir = fontMetrics().height();
    // The second text line is drawn smaller, hence 1.9 line heights instead of 2. With olcu giving
    // 48 and 16 and a line of 17, such a row is 16 + 33 = 49 high; a row with a single line stays
    // at 48.
    satirYuksekligi_ =
        std::max(t.olcu(48), t.olcu(16) + int(std::ceil(satir * (altMetinVar() ? 1.9 : 1.0))));
    baslikYuksekligi_ = std::max(t.olcu(48), t.olcu(16) + satir);
    // Rows still listed as visible are not filled again by satirlariYerlestir, so they are all
    // returned to the pool to make them take the new content.
    satirlariBosalt();
    baslik_->kur();
    yerlestir();
    updateGeometry();
}

std::vector<SutunOlcusu> VeriTablosuTabani::sutunOlculeri(const std::vector<int>& sutunlar) {
    // Kısalan metin sütununun istediği bu kadar satırdan ölçülür (binlerce satırda her kurulum
    // bütün adları ölçmesin).
    constexpr int kOrnekSatir = 256;
    const auto bilgi = sutunBilgileri();
    const Tema t = Tema::of(this);
    QFont kalin = font();
    kalin.setWeight(QFont::Bold);
    // Measured in bold because the headings and the rows marked kalin are drawn that way.
    const QFontMetricsF olcu(kalin);
    // The cache is keyed by column number only, so a different font height makes all its entries
    // stale.
    if (olculenYazi_ != olcu.height()) {
        icerikOlcusu_.clear();
        olculenYazi_ = olcu.height();
    }
    const double bosluk = 2.0 * t.olcu(kHucreBoslugu) + 2;
    std::vector<SutunOlcusu> g;
    for (const int i : sutunlar) {
        const SutunBilgisi& b = bilgi[size_t(i)];
        SutunOlcusu o;
        o.genislik = b.genislik;
        // Numbers and amounts may not shrink, since a shortened figure would mislead. A text
        // column marked kisalmaz gives way only in the last pass of sigdir, other texts in the
        // first.
        o.kisalma = b.tur != SutunTuru::metin ? Kisalma::asla
                    : b.kisalmaz              ? Kisalma::enSonda
                                              : Kisalma::serbest;
        auto it = icerikOlcusu_.find(i);
        if (it == icerikOlcusu_.end()) {
            // Only freely shrinking columns are measured from the sample; a longer text further
            // down is shortened with an ellipsis when drawn.
            const int enCok = o.kisalma == Kisalma::serbest ? kOrnekSatir : -1;
            it = icerikOlcusu_.emplace(i, icerikGenisligi(i, olcu, enCok)).first;
        }
        // Başlık da kısaltılmasın: başlık, sıralama oku ve arası.
        const double baslik = olcu.horizontalAdvance(b.baslik) + t.olcu(16) + t.olcu(4);
        // With a content of 80, a heading of 70 and its arrow space of 16 + 4, the heading wins
        // with 90; the padding of 2 * 8 + 2 makes 108.
        o.gereken = std::max(it->second, baslik) + bosluk;
        g.push_back(o);
    }
    return g;
}

// Measures all columns and not just the shown ones, so the form the table has now does not
// influence the sum.
bool VeriTablosuTabani::darMi(double W) {
    if (W < kDarSinir) return true;
    const auto bilgi = sutunBilgileri();
    std::vector<int> hepsi(bilgi.size());
    for (size_t i = 0; i < hepsi.size(); ++i) hepsi[i] = int(i);
    // Sütunların bu yazı ölçeğinde istediği (tutarlar içerikleri kadar) sığmıyorsa dar: tutar
    // sütunu yana kaydırılmadan görünsün.
    const double k = std::clamp(yaziOlcegi(), 1.0, 3.0);
    double gereken = 0;
    // Free texts count with their set width, the others at least with their content. At scale 1.5
    // a text of 200 counts 300, and an amount of 100 that needs 170 counts 170; together 470, too
    // much for W 460.
    for (const SutunOlcusu& o : sutunOlculeri(hepsi))
        gereken +=
            o.kisalma == Kisalma::serbest ? o.genislik * k : std::max(o.genislik * k, o.gereken);
    return gereken > W;
}

int VeriTablosuTabani::yatayYuksekligi() const {
    return duzen_.tasma > 0 ? yatay_->sizeHint().height() : 0;
}

QSize VeriTablosuTabani::sizeHint() const {
    double g = 2 * yanBosluk_;
    for (double w : duzen_.genislikler) g += w;
    const int satirlar = satirSayisi() + (toplam_ ? 1 : 0);
    return {int(std::ceil(g)), baslikYuksekligi_ + satirlar * satirYuksekligi_ + yatayYuksekligi()};
}

QSize VeriTablosuTabani::minimumSizeHint() const {
    return {int(std::ceil(2 * yanBosluk_)) + Tema::of(this).olcu(48),
            baslikYuksekligi_ + satirYuksekligi_ + yatayYuksekligi()};
}

// Hidden rows are kept for reuse, not deleted; satirlariYerlestir fills them again before showing
// them.
void VeriTablosuTabani::satirlariBosalt() {
    for (auto& [_, s] : gorunen_) {
        s->hide();
        bos_.push_back(s);
    }
    gorunen_.clear();
}

// Works from top to bottom, since each part needs the heights of the earlier ones: header,
// horizontal bar, body, vertical bar, then rows.
void VeriTablosuTabani::yerlestir() {
    const double W = kullanilabilir();
    const int x0 = int(std::lround(yanBosluk_));
    baslik_->setGeometry(x0, 0, int(std::lround(W)), baslikYuksekligi_);
    baslik_->hucreleriYerlestir();
    // Yatay çubuk: kayan sütunların altında, tablonun en altında.
    const int yatayH = yatayYuksekligi();
    if (yatayH > 0) {
        const int ilk = int(std::lround(duzen_.ilk()));
        yatay_->setGeometry(x0 + ilk, height() - yatayH, std::max(0, int(std::lround(W)) - ilk),
                            yatayH);
        // setRange can pull the bar's value back and emit valueChanged, which would change the
        // stored offset in the middle of the layout.
        const QSignalBlocker b(yatay_);
        yatay_->setRange(0, int(std::ceil(duzen_.tasma)));
        // A page is the visible width beside the fixed first column.
        yatay_->setPageStep(std::max(1, int(std::lround(W - duzen_.ilk()))));
        yatay_->setSingleStep(48);
        yatay_->setValue(int(std::lround(std::clamp(durum_->kayma(), 0.0, duzen_.tasma))));
        yatay_->show();
        yatay_->raise();
    } else {
        yatay_->hide();
    }
    const int govdeH = std::max(0, height() - baslikYuksekligi_ - yatayH);
    // Must come before the vertical bar's range: changing that may already run satirlariYerlestir,
    // which reads the body's height.
    govde_->setGeometry(0, baslikYuksekligi_, width(), govdeH);
    const int toplamSatir = satirSayisi() + (toplam_ ? 1 : 0);
    const int icerikH = toplamSatir * satirYuksekligi_;
    // The range is the part of the rows that does not fit: 20 rows of 48 make 960, so a body of
    // 500 gives 0 to 460.
    const int ust = std::max(0, icerikH - govdeH);
    dikey_->setRange(0, ust);
    dikey_->setPageStep(std::max(1, govdeH));
    dikey_->setSingleStep(satirYuksekligi_);
    const int sg = dikey_->sizeHint().width();
    dikey_->setGeometry(width() - sg, baslikYuksekligi_, sg, govdeH);
    dikey_->setVisible(ust > 0);
    dikey_->raise();
    // Called explicitly, because the bar sends no signal when its value stays the same while
    // widths or heights changed.
    satirlariYerlestir();
}

// Keeps widgets only for the rows that touch the body. Rows that left the view go to the pool,
// rows that came in are taken from it or created, and rows that stay keep their content and are
// only moved.
void VeriTablosuTabani::satirlariYerlestir() {
    const int n = satirSayisi();
    const int toplamSatir = n + (toplam_ ? 1 : 0);
    const int h = satirYuksekligi_;
    const int v = dikey_->value();
    const int H = govde_->height();
    // This empty range stays if there is nothing to show, so the first loop clears all rows and
    // the second does not run.
    int ilk = 0, son = -1;
    if (toplamSatir > 0 && H > 0) {
        // With rows of 48, v 100 and a body of 200, ilk is 2 and son is 299 / 48 = 6. Row 2 then
        // starts at -4, partly hidden.
        ilk = std::clamp(v / h, 0, toplamSatir - 1);
        son = std::clamp((v + H - 1) / h, 0, toplamSatir - 1);
    }
    for (auto it = gorunen_.begin(); it != gorunen_.end();) {
        if (it->first < ilk || it->first > son) {
            // The table takes the focus before the row is hidden, so the keyboard keeps scrolling
            // it instead of the focus jumping to some other control.
            if (it->second->hasFocus()) setFocus(Qt::OtherFocusReason);
            it->second->hide();
            bos_.push_back(it->second);
            it = gorunen_.erase(it);
        } else {
            ++it;
        }
    }
    const int x0 = int(std::lround(yanBosluk_));
    const int W = int(std::lround(kullanilabilir()));
    // Reused widgets come in no particular order, so the tab chain is linked again from the header
    // through the visible rows.
    QWidget* onceki = baslik_;
    for (int sira = ilk; sira <= son; ++sira) {
        VeriSatiri* s;
        if (auto it = gorunen_.find(sira); it != gorunen_.end()) {
            s = it->second;
        } else {
            const bool toplam = sira == n;
            // Only a widget of the same kind fits: doldur sets the focus policy and the accessible
            // role at the first fill alone, so a total row cannot turn into an ordinary one.
            auto bos = std::find_if(bos_.begin(), bos_.end(),
                                    [toplam](VeriSatiri* b) { return b->toplam_ == toplam; });
            if (bos != bos_.end()) {
                s = *bos;
                bos_.erase(bos);
            } else {
                s = new VeriSatiri(this, govde_);
                s->toplam_ = toplam;
            }
            s->doldur(sira, toplam ? *toplam_ : satirIcerigi(sira, gosterilen_), toplam);
            gorunen_[sira] = s;
        }
        s->setGeometry(x0, sira * h - v, W, h);
        s->show();
        s->update();
        if (s->focusPolicy() != Qt::NoFocus) {
            QWidget::setTabOrder(onceki, s);
            onceki = s;
        }
    }
}

void VeriTablosuTabani::kaydir(double d) {
    durum_->kaydir(d, duzen_.tasma);
}

// Scrolls no further than needed and then focuses the row. A position outside the table is
// ignored, so Up on the first row does nothing. With rows of 48, a body of 200 and v 0, row 5 ends
// at 288 and the bar goes to 88.
void VeriTablosuTabani::satiraGit(int sira) {
    const int toplamSatir = satirSayisi() + (toplam_ ? 1 : 0);
    if (sira < 0 || sira >= toplamSatir) return;
    const int h = satirYuksekligi_;
    const int v = dikey_->value(), H = govde_->height();
    if (sira * h < v) dikey_->setValue(sira * h);
    if ((sira + 1) * h > v + H) dikey_->setValue((sira + 1) * h - H);
    // The row's widget must exist before it can take the focus, and an unchanged bar value would
    // not have placed it.
    satirlariYerlestir();
    if (auto it = gorunen_.find(sira);
        it != gorunen_.end() && it->second->focusPolicy() != Qt::NoFocus)
        it->second->setFocus(Qt::OtherFocusReason);
}

void VeriTablosuTabani::resizeEvent(QResizeEvent*) {
    // Switching between the wide and the narrow form changes the set of columns, so it needs the
    // full rebuild. Otherwise new widths are enough, and the header cells and filled rows are
    // kept.
    if (darMi(kullanilabilir()) != dar_) {
        yeniden();
        return;
    }
    duzen_ = Duzen::sigdir(sutunOlculeri(gosterilen_), kullanilabilir(), sonOlcek_);
    yerlestir();
}

void VeriTablosuTabani::showEvent(QShowEvent*) {
    // Catches a table that was built at one text scale and is shown at another.
    if (yaziOlcegi() != sonOlcek_) yeniden();
}

void VeriTablosuTabani::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        icerikOlcusu_.clear();
        yeniden();
    }
}

void VeriTablosuTabani::wheelEvent(QWheelEvent* e) {
    const auto [dx, dy] = tekerlekAdimi(e, satirYuksekligi_);
    // Sideways movement is dropped when no column overflows. The event is accepted in any case, so
    // a surrounding scroll area does not move along.
    if (dx != 0 && duzen_.tasma > 0) kaydir(dx);
    if (dy != 0) dikey_->setValue(dikey_->value() - int(std::lround(dy)));
    e->accept();
}

// Scrolls without moving the focus. Left passes a positive movement, which lowers the offset.
void VeriTablosuTabani::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Left:
            kaydir(48);
            break;
        case Qt::Key_Right:
            kaydir(-48);
            break;
        case Qt::Key_Home:
            kaydir(durum_->kayma());
            break;
        case Qt::Key_End:
            // Ends exactly at the overflow: offset 30 with tasma 200 gives d = -170, and so 200.
            kaydir(durum_->kayma() - duzen_.tasma);
            break;
        case Qt::Key_Up:
            dikey_->setValue(dikey_->value() - satirYuksekligi_);
            break;
        case Qt::Key_Down:
            dikey_->setValue(dikey_->value() + satirYuksekligi_);
            break;
        case Qt::Key_PageUp:
            dikey_->setValue(dikey_->value() - dikey_->pageStep());
            break;
        case Qt::Key_PageDown:
            dikey_->setValue(dikey_->value() + dikey_->pageStep());
            break;
        default:
            QWidget::keyPressEvent(e);
            return;
    }
    e->accept();
}

// --- Satır ------------------------------------------------------------------------------

VeriSatiri::VeriSatiri(VeriTablosuTabani* tablo, QWidget* ust) : QWidget(ust), tablo_(tablo) {}

void VeriSatiri::doldur(int sira, SatirIcerigi icerik, bool toplam) {
    // sira_ is negative only before the first fill. Focus policy and role are decided then and
    // stay for the widget's life, so the ordinary rows of a table should agree on basilabilir.
    const bool ilkKez = sira_ < 0;
    sira_ = sira;
    toplam_ = toplam;
    icerik_ = std::move(icerik);
    if (ilkKez) {
        const bool dugme = icerik_.basilabilir && !toplam;
        setFocusPolicy(dugme ? Qt::StrongFocus : Qt::NoFocus);
        // The action reads sira_ when it runs, so a reused widget acts on the row it shows at that
        // moment.
        VeriSatiri* self = this;
        tekDugum(this, dugme ? QAccessible::Button : QAccessible::ListItem,
                 dugme ? std::function<void()>([self] { self->tablo_->satiraBas(self->sira_); })
                       : std::function<void()>());
    }
    setObjectName(toplam ? tablo_->ad() + QStringLiteral("-toplam") : icerik_.anahtar);
    setAccessibleName(icerik_.etiket);
}

void VeriSatiri::paintEvent(QPaintEvent*) {
    const Tema t = Tema::of(this);
    const RenkSemasi& s = t.sema;
    const Duzen& d = tablo_->duzen();
    QPainter p(this);
    QColor zemin;
    if (toplam_) {
        zemin = s.yuzeyKapYuksek;
    } else if (sira_ % 2 == 0) {
        zemin = s.yuzey;
    } else {
        zemin = golgeliSatirRengi(s);
    }
    p.fillRect(rect(), zemin);
    if (toplam_) {
        p.setPen(QPen(s.cizgi, 1));
        p.drawLine(0, 0, width(), 0);
    }
    // The stored offset may exceed the current overflow after a resize, so it is limited here as
    // in the header.
    const double kayma = std::clamp(tablo_->durum()->kayma(), 0.0, d.tasma);
    const int bosluk = t.olcu(kHucreBoslugu);
    QFont temel = font();
    if (icerik_.kalin) temel.setWeight(QFont::Bold);
    QFont kucuk = temel;
    kucuk.setPixelSize(std::max(8, int(std::lround(QFontInfo(temel).pixelSize() * 0.85))));
    double x = 0;
    for (size_t i = 0; i < icerik_.hucreler.size() && i < d.genislikler.size(); ++i) {
        const double g = d.genislikler[i];
        // With a first column of 200, an offset of 50 and a second column of 100, the second
        // starts at 150 and the third at 250.
        const double hx = i == 0 ? 0 : d.ilk() - kayma + x;
        p.save();
        // Cuts the scrolled columns off at the edge of the first one; otherwise their text would
        // be painted over it.
        if (i > 0) p.setClipRect(QRectF(d.ilk(), 0, width() - d.ilk(), height()));
        const Hucre& h = icerik_.hucreler[i];
        QFont f = temel;
        QColor renk = s.yuzeyUzeri;
        if (h.vurgulu) {
            renk = s.hata;
            f.setWeight(icerik_.kalin ? QFont::Bold : QFont::DemiBold);
        }
        const QRectF alan(hx + bosluk, 0, std::max(0.0, g - 2.0 * bosluk), height());
        const Qt::Alignment yatay = h.sonaYasli ? Qt::AlignRight : Qt::AlignLeft;
        p.setFont(f);
        p.setPen(renk);
        const QFontMetricsF fm(f);
        const QString ust = fm.elidedText(h.metin, Qt::ElideRight, alan.width());
        if (h.altMetin && !h.altMetin->isEmpty()) {
            const QFontMetricsF km(kucuk);
            const double toplamH = fm.height() + km.height();
            // The two lines are centred as one block: with height 60 and lines of 20 and 17, the
            // upper one starts at 11.5.
            const double y0 = (height() - toplamH) / 2;
            p.drawText(QRectF(alan.left(), y0, alan.width(), fm.height()), yatay | Qt::AlignVCenter,
                       ust);
            p.setFont(kucuk);
            p.setPen(s.yuzeyVaryantUzeri);
            p.drawText(QRectF(alan.left(), y0 + fm.height(), alan.width(), km.height()),
                       yatay | Qt::AlignVCenter,
                       km.elidedText(*h.altMetin, Qt::ElideRight, alan.width()));
        } else {
            p.drawText(alan, yatay | Qt::AlignVCenter, ust);
        }
        p.restore();
        if (i > 0) x += g;
    }
    if (hasFocus()) {
        p.setPen(QPen(t.odakRengi, t.odakKalinligi));
        p.setBrush(Qt::NoBrush);
        const qreal y = t.odakKalinligi / 2.0;
        p.drawRect(QRectF(rect()).adjusted(y, y, -y, -y));
    }
}

void SurukleKaydirma::tasi(QPointF nokta, VeriTablosuTabani* tablo) {
    if (!basilan_) return;
    const double dx = nokta.x() - basilan_->x();
    // A drag starts only past the system's drag distance and only if something overflows, so a
    // slightly shaky click remains a click.
    if (!surukleniyor_ && std::abs(dx) >= QApplication::startDragDistance() &&
        tablo->duzen().tasma > 0)
        surukleniyor_ = true;
    if (surukleniyor_) {
        tablo->kaydir(dx);
        // The start point follows the pointer, so each step passes only the new movement. Pressed
        // at 100 and moved to 112 and then 115, with a drag distance of 10, it passes 12 and then
        // 3.
        basilan_ = nokta;
    }
}

void VeriSatiri::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    surukle_.bas(e->position());
    e->accept();
}

void VeriSatiri::mouseMoveEvent(QMouseEvent* e) {
    surukle_.tasi(e->position(), tablo_);
}

void VeriSatiri::mouseReleaseEvent(QMouseEvent* e) {
    const auto dokunma = surukle_.birak();
    // A release outside the row cancels the press, as with a button.
    if (!dokunma || !*dokunma || !rect().contains(e->position().toPoint())) return;
    if (icerik_.basilabilir && !toplam_) tablo_->satiraBas(sira_);
}

void VeriSatiri::wheelEvent(QWheelEvent* e) {
    QCoreApplication::sendEvent(tablo_, e);
}

// Up and Down move the focus from row to row. Keys not handled here go to the table, which scrolls
// for Left, Right, Home, End and the page keys.
void VeriSatiri::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (icerik_.basilabilir && !toplam_) tablo_->satiraBas(sira_);
            return;
        case Qt::Key_Up:
            tablo_->satiraGit(sira_ - 1);
            return;
        case Qt::Key_Down:
            tablo_->satiraGit(sira_ + 1);
            return;
        default:
            QCoreApplication::sendEvent(tablo_, e);
    }
}

// --- Başlık -----------------------------------------------------------------------------

BaslikSatiri::BaslikSatiri(VeriTablosuTabani* tablo) : QWidget(tablo), tablo_(tablo) {
    setObjectName(tablo->ad() + QStringLiteral("-basliklar"));
    setFocusPolicy(Qt::StrongFocus);
    serit_ = new QWidget(this);
    serit_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QWidget* BaslikSatiri::hucre(int i) const {
    return i >= 0 && i < int(hucreler_.size()) ? hucreler_[size_t(i)] : nullptr;
}

void BaslikSatiri::kur() {
    // A click that sorts leads here while the mouse event is still being handled. The event
    // belongs to BaslikSatiri, not to a cell, so the cells can be deleted at once.
    for (QWidget* h : hucreler_) delete h;
    hucreler_.clear();
    const QStringList basliklar = tablo_->gosterilenBasliklar();
    const auto bilgi = tablo_->sutunBilgileri();
    const auto sirali = tablo_->siraliGosterilen_;
    // The narrow form may have fewer columns: a cursor at 5 with three headings moves to 2, and
    // without headings it is 0.
    imlec_ = std::clamp(imlec_, 0, std::max(0, int(basliklar.size()) - 1));
    ErisimAyari a;
    a.rol = QAccessible::Heading;
    a.tekDugum = true;
    for (int k = 0; k < basliklar.size(); ++k) {
        const bool sonaYasli =
            bilgi[size_t(tablo_->gosterilen_[size_t(k)])].tur != SutunTuru::metin;
        std::optional<bool> artan;
        if (sirali == k) artan = tablo_->durum()->artan();
        auto* h = new BaslikHucresi(basliklar[k], sonaYasli, artan, k == 0 ? this : serit_);
        h->setObjectName(tablo_->ad() + QStringLiteral("-sutun-") + basliklar[k]);
        // Galerinin denetimi: tutar sütunu yana kaydırmadan görünmeli.
        if (bilgi[size_t(tablo_->gosterilen_[size_t(k)])].tur == SutunTuru::tutar)
            h->setProperty("tutarSutunu", true);
        h->setMinimumHeight(Tema::of(this).olcu(48));
        h->show();
        hucreler_.push_back(h);
        const QString baslik = basliklar[k];
        // The action holds a guarded pointer and its own copy of the heading, so it depends
        // neither on the table's life nor on a cell that a rebuild deletes.
        QPointer<VeriTablosuTabani> tablo(tablo_);
        a.eylemler.append({baslik + QStringLiteral(" sütununa göre sırala"), [tablo, baslik] {
                               if (tablo) tablo->durum()->sirala(baslik);
                           }});
    }
    erisimAyarla(this, std::move(a));
    setAccessibleName(tablo_->baslikEtiketi());
    hucreleriYerlestir();
    update();
}

// Places the cells and also passes them the keyboard cursor, so it is called after a change of
// offset, focus or cursor.
void BaslikSatiri::hucreleriYerlestir() {
    const Duzen& d = tablo_->duzen();
    const double kayma = std::clamp(tablo_->durum()->kayma(), 0.0, d.tasma);
    const int ilk = int(std::lround(d.ilk()));
    serit_->setGeometry(ilk, 0, std::max(0, width() - ilk), height());
    double x = 0;
    for (size_t i = 0; i < hucreler_.size() && i < d.genislikler.size(); ++i) {
        const int g = int(std::lround(d.genislikler[i]));
        if (i == 0) {
            hucreler_[i]->setGeometry(0, 0, g, height());
        } else {
            // Positions count from serit_, which already starts after the first column, so d.ilk()
            // is not added as it is in the rows. x sums the exact widths, so rounding errors do
            // not pile up.
            hucreler_[i]->setGeometry(int(std::lround(x - kayma)), 0, g, height());
            x += d.genislikler[i];
        }
        static_cast<BaslikHucresi*>(hucreler_[i])->imlec = hasFocus() && int(i) == imlec_;
        hucreler_[i]->update();
    }
}

int BaslikSatiri::hucreAt(QPointF p) const {
    for (size_t i = 0; i < hucreler_.size(); ++i) {
        const QWidget* h = hucreler_[i];
        // Most cells are children of serit_, so their place is translated into this widget's
        // coordinates before the test.
        const QRect r(h->mapTo(this, QPoint(0, 0)), h->size());
        if (i > 0 && p.x() < serit_->x()) continue;  // kayan hücre ilk sütunun altında
        if (r.contains(p.toPoint())) return int(i);
    }
    return -1;
}

void BaslikSatiri::paintEvent(QPaintEvent*) {
    const RenkSemasi s = Tema::of(this).sema;
    QPainter p(this);
    p.fillRect(rect(), s.yuzeyKapYuksek);
    p.setPen(QPen(s.cizgiVaryant, 1));
    p.drawLine(0, height() - 1, width(), height() - 1);
}

void BaslikSatiri::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    surukle_.bas(e->position());
    e->accept();
}

void BaslikSatiri::mouseMoveEvent(QMouseEvent* e) {
    surukle_.tasi(e->position(), tablo_);
}

void BaslikSatiri::mouseReleaseEvent(QMouseEvent* e) {
    const auto dokunma = surukle_.birak();
    if (!dokunma || !*dokunma) return;
    const int i = hucreAt(e->position());
    // A drag or a release beside the cells does not get here; a click hands the heading to the
    // shared state, whose signal rebuilds the table.
    if (i >= 0) tablo_->durum()->sirala(tablo_->gosterilenBasliklar().value(i));
}

void BaslikSatiri::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    // The frame around the current cell is shown only while the header has the focus, so both
    // focus events refresh the cells.
    hucreleriYerlestir();
}

void BaslikSatiri::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    hucreleriYerlestir();
}

void BaslikSatiri::wheelEvent(QWheelEvent* e) {
    QCoreApplication::sendEvent(tablo_, e);
}

void BaslikSatiri::keyPressEvent(QKeyEvent* e) {
    const int n = int(hucreler_.size());
    switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End: {
            if (n == 0) return;
            if (e->key() == Qt::Key_Home) {
                imlec_ = 0;
                // The block below scrolls only for cells after the first, so Home returns the
                // offset to 0 itself.
                tablo_->kaydir(tablo_->durum()->kayma());
            } else if (e->key() == Qt::Key_End) {
                imlec_ = n - 1;
            } else {
                imlec_ = std::clamp(imlec_ + (e->key() == Qt::Key_Right ? 1 : -1), 0, n - 1);
            }
            // Seçilen hücre görünür olsun.
            const Duzen& d = tablo_->duzen();
            // Scrolls just far enough to show the whole cell. With a width of 500, a first column
            // of 200 and three more of 150, the last spans 300 to 450 and 300 is visible; from
            // offset 0, d is -150 and the offset becomes 150.
            if (imlec_ > 0 && d.tasma > 0) {
                double bas = 0;
                for (int i = 1; i < imlec_; ++i) bas += d.genislikler[size_t(i)];
                const double son = bas + d.genislikler[size_t(imlec_)];
                const double gorunur = width() - d.ilk();
                const double k = tablo_->durum()->kayma();
                if (bas < k) tablo_->kaydir(k - bas);
                if (son > k + gorunur) tablo_->kaydir(k + gorunur - son);
            }
            // Needed even without scrolling: kaydir sends a signal only when the offset changes,
            // and the cursor frame has to move anyway.
            hucreleriYerlestir();
            return;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Without headings imlec_ is 0 and n is 0, so the test keeps an empty header from
            // sorting.
            if (imlec_ < n) tablo_->durum()->sirala(tablo_->gosterilenBasliklar().value(imlec_));
            return;
        default:
            QWidget::keyPressEvent(e);
    }
}

}  // namespace lorbek
