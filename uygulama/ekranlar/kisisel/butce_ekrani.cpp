/*
 * Shows this month's budget as cards or as a table. yenile() reads the rows and their data time
 * through oku(), then picks the smallest update that fits: a new page from ListeGorunumu, new rows
 * for the existing table, or a new body. ListeGorunumu calls back into sayfaKur(), which builds
 * the heading, the time label and an empty body for govdeyiKur() to fill. Both views share the
 * helpers for status and spoken text. satirlar_ is the common input, so oku() has to run before
 * anything is built.
 */
#include "ekranlar/kisisel/butce_ekrani.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "altyapi/koruma.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/tema.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/liste_gorunumu.h"
#include "ekranlar/ortak/okuma_hatasi.h"
#include "hatalar.h"
#include "hesap/dec.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/kesinti_servisi.h"
#include "kurulum/kesinti_kurulumu.h"
#include "metin/tutar_metni.h"

namespace lorbek {

namespace {

const QString kYeniAy = QStringLiteral("Yeni ay; eşitleme bekleniyor");

// Parses money text after trimming it. Text that Dec refuses gives nullopt instead of an
// exception, so each helper below can choose its own fallback.
std::optional<Dec> butceSayisi(const QString& para) {
    try {
        return Dec(para.trimmed());
    } catch (const Hata&) {
        return std::nullopt;
    }
}

// Text that does not parse is shown as it came, so the amount stays visible in its raw form.
QString butceTutari(const QString& para) {
    const auto d = butceSayisi(para);
    return d ? tutarGoster(*d) : para;
}

QString butceOkunusu(const QString& para) {
    if (const auto d = butceSayisi(para)) {
        // There are two fallbacks: a number that tutarOkunus() refuses is given in its written
        // form, and text that is no number at all is returned unchanged.
        try {
            return tutarOkunus(*d);
        } catch (const Hata&) {
            return tutarGoster(*d);
        }
    }
    return para;
}

bool butceKalaniEksi(const ButceSatiri& s) {
    const auto k = butceSayisi(s.kalan());
    return k && k->isNegative();
}

// A Hata thrown by kalan() ends here as an empty string.
QString butceKalani(const ButceSatiri& s) {
    try {
        return s.kalan();
    } catch (const Hata&) {
        return QString();
    }
}

QLabel* butceMetni(const QString& metin, const QString& anahtar = {}) {
    auto* e = new QLabel(metin);
    // Plain text stops Qt from detecting rich text, so a category name that contains markup
    // characters appears literally.
    e->setTextFormat(Qt::PlainText);
    e->setWordWrap(true);
    if (!anahtar.isEmpty()) e->setObjectName(anahtar);
    return e;
}

}  // namespace

// --- metinler ve tablo --------------------------------------------------------------------------

QString butce_ekrani::durumMetni(ButceDurumuTuru durum) {
    switch (durum) {
        case ButceDurumuTuru::asildi:
            return QStringLiteral("Aşıldı");
        case ButceDurumuTuru::uyari:
            return QStringLiteral("Uyarı");
        case ButceDurumuTuru::ok:
            // ok leaves the switch and takes the return below. There is no default, so a compiler
            // that warns about unhandled enumerators can point here when a status is added.
            break;
    }
    return QStringLiteral("Limit içinde");
}

QString butce_ekrani::okunus(const ButceSatiri& s) {
    // An old-month row is spoken as its name and the waiting note; its amounts and percentage are
    // left out, as they are on the card.
    if (s.eskiAy) return s.ad + QStringLiteral(", ") + kYeniAy;
    // A missing percentage is spoken as 0. That matches the card, whereas the table shows a dash
    // for it.
    return s.ad + QStringLiteral(", Harcanan ") + butceOkunusu(s.harcanan) +
           QStringLiteral(", Limit ") + butceOkunusu(s.limit) + QStringLiteral(", yüzde ") +
           QString::number(s.yuzde.value_or(0)) + QStringLiteral(", ") + durumMetni(s.durum) +
           QStringLiteral(", tahmini");
}

// The push_back order is the column order. For a row with eskiAy set, only the category and limit
// columns give a value; the other three return nullopt, so figures from an older month do not pass
// for current ones.
std::vector<VeriSutunu<ButceSatiri>> butce_ekrani::sutunlar() {
    std::vector<VeriSutunu<ButceSatiri>> l;
    VeriSutunu<ButceSatiri> kategori;
    kategori.baslik = QStringLiteral("Kategori");
    kategori.deger = [](const ButceSatiri& s) { return std::optional(s.ad); };
    kategori.altMetin = [](const ButceSatiri& s) {
        return std::optional(s.eskiAy ? kYeniAy : durumMetni(s.durum));
    };
    kategori.dardaKalir = true;
    kategori.genislik = 130;
    l.push_back(std::move(kategori));

    VeriSutunu<ButceSatiri> limit;
    limit.baslik = QStringLiteral("Limit");
    limit.tur = SutunTuru::tutar;
    limit.deger = [](const ButceSatiri& s) { return std::optional(s.limit); };
    limit.toplam = true;
    // The limit of an old-month row stays visible but is filtered from the total, because its
    // spending is blank as well. With limits of 500 and 300, the second row being old, only the
    // 500 qualifies.
    limit.toplamSuzgeci = [](const ButceSatiri& s) { return !s.eskiAy; };
    limit.genislik = 104;
    l.push_back(std::move(limit));

    VeriSutunu<ButceSatiri> harcanan;
    harcanan.baslik = QStringLiteral("Harcanan");
    harcanan.tur = SutunTuru::tutar;
    harcanan.deger = [](const ButceSatiri& s) -> std::optional<QString> {
        if (s.eskiAy) return std::nullopt;
        return s.harcanan;
    };
    harcanan.toplam = true;
    harcanan.dardaKalir = true;
    harcanan.genislik = 104;
    l.push_back(std::move(harcanan));

    VeriSutunu<ButceSatiri> kalan;
    kalan.baslik = QStringLiteral("Kalan");
    kalan.tur = SutunTuru::tutar;
    kalan.deger = [](const ButceSatiri& s) -> std::optional<QString> {
        if (s.eskiAy) return std::nullopt;
        return butceKalani(s);
    };
    // eskiAy is tested first, so a row whose remainder is hidden is not highlighted for it.
    kalan.vurgu = [](const ButceSatiri& s) { return !s.eskiAy && butceKalaniEksi(s); };
    kalan.toplam = true;
    kalan.dardaKalir = true;
    kalan.genislik = 104;
    l.push_back(std::move(kalan));

    VeriSutunu<ButceSatiri> yuzde;
    yuzde.baslik = QStringLiteral("Yüzde");
    yuzde.tur = SutunTuru::sayi;
    // deger carries the bare number and gosterim the visible form: 85 gives "85" here and "%85"
    // there, while a missing percentage gives nullopt here and a dash there.
    yuzde.deger = [](const ButceSatiri& s) -> std::optional<QString> {
        if (s.eskiAy || !s.yuzde) return std::nullopt;
        return QString::number(*s.yuzde);
    };
    yuzde.gosterim = [](const ButceSatiri& s) {
        if (s.eskiAy || !s.yuzde) return QStringLiteral("—");
        return QStringLiteral("%") + QString::number(*s.yuzde);
    };
    // Strictly above 100, so a budget used up exactly is not highlighted. The card applies the
    // same limit to its bar.
    yuzde.vurgu = [](const ButceSatiri& s) { return !s.eskiAy && s.yuzde && *s.yuzde > 100; };
    yuzde.dardaKalir = true;
    yuzde.genislik = 64;
    l.push_back(std::move(yuzde));
    return l;
}

// --- ButceCubugu --------------------------------------------------------------------------------

ButceCubugu::ButceCubugu(double oran, bool asim, QWidget* ust)
    : QWidget(ust), oran_(std::clamp(oran, 0.0, 1.0)), asim_(asim) {
    // Layouts may stretch the bar sideways but keep the height from sizeHint(). The ratio is
    // already clamped to 0..1 above, so 1.3 is held as 1.0 and the fill cannot run past the right
    // edge.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Mouse events pass through to the widget underneath, so the bar does not take clicks away
    // from its card.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize ButceCubugu::sizeHint() const {
    return {Tema::of(this).olcu(120), Tema::of(this).olcu(8)};
}

QSize ButceCubugu::minimumSizeHint() const {
    return {Tema::of(this).olcu(48), Tema::of(this).olcu(8)};
}

void ButceCubugu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Tema t = Tema::of(this);
    const QRectF r = QRectF(rect());
    // Half the height as corner radius gives round ends: a bar 8 high gets a radius of 4.
    const qreal y = r.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(t.sema.yuzeyKapEnYuksek);
    p.drawRoundedRect(r, y, y);
    // The fill is painted over the track from the left. With a ratio of 0.25, a bar 120 wide is
    // filled for 30; with 0 only the track remains.
    if (oran_ > 0) {
        p.setBrush(asim_ ? t.sema.hata : t.sema.birincil);
        p.drawRoundedRect(QRectF(r.left(), r.top(), r.width() * oran_, r.height()), y, y);
    }
    // Yüksek karşıtlıkta izin sınırı görünsün.
    if (t.yuksekKontrast) {
        // The pen is 1 wide and centred on its path, so the half-unit inset keeps the whole line
        // inside the widget.
        p.setPen(QPen(t.sema.cizgi, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), y, y);
    }
}

// --- ButceKarti ---------------------------------------------------------------------------------

ButceKarti::ButceKarti(ButceSatiri satir, QWidget* ust) : QFrame(ust), satir_(std::move(satir)) {
    // Read from the member, because the parameter satir has already been moved from.
    const ButceSatiri& s = satir_;
    setObjectName(QStringLiteral("butce-karti-%1").arg(s.kategoriId));
    setProperty("kart", true);
    setAccessibleName(butce_ekrani::okunus(s));
    tekDugum(this, QAccessible::StaticText);
    auto* l = new QVBoxLayout(this);
    auto* ad = butceMetni(s.ad);
    ad->setProperty("baslik", 3);
    l->addWidget(ad);
    if (s.eskiAy) {
        l->addWidget(butceMetni(kYeniAy, QStringLiteral("butce-yeni-ay")));
    } else {
        // ₺ bölünmez boşlukla tutarına bağlı: dar kartta alt satıra tek başına inmez.
        l->addWidget(butceMetni(QStringLiteral("Harcanan: ") + butceTutari(s.harcanan) +
                                QStringLiteral("\u00a0₺ / Limit: ") + butceTutari(s.limit) +
                                QStringLiteral("\u00a0₺ (tahmini)")));
        const QString kalan = butceKalani(s);
        if (butceKalaniEksi(s)) {
            // butceKalaniEksi() was true, so this same text has parsed once and k holds a value.
            // The sign is dropped because the word in the label carries it: -150 is written as an
            // overrun of 150.
            const auto k = butceSayisi(kalan);
            l->addWidget(butceMetni(
                QStringLiteral("Aşım: ") + tutarGoster(k->abs()) + QStringLiteral("\u00a0₺"),
                QStringLiteral("butce-kalan-%1").arg(s.kategoriId)));
        } else {
            l->addWidget(butceMetni(
                QStringLiteral("Kalan: ") + butceTutari(kalan) + QStringLiteral("\u00a0₺"),
                QStringLiteral("butce-kalan-%1").arg(s.kategoriId)));
        }
        const qint64 yuzde = s.yuzde.value_or(0);
        l->addWidget(butceMetni(QStringLiteral("%") + QString::number(yuzde) +
                                    QStringLiteral(" · ") + butce_ekrani::durumMetni(s.durum),
                                QStringLiteral("butce-durum-%1").arg(s.kategoriId)));
        // At 130 percent the ratio 1.3 is clamped to a full bar and the flag switches it to the
        // error colour; at exactly 100 the bar is full in the normal colour.
        auto* cubuk = new ButceCubugu(double(yuzde) / 100.0, yuzde > 100);
        cubuk->setObjectName(QStringLiteral("butce-cubugu-%1").arg(s.kategoriId));
        l->addWidget(cubuk);
    }
    temayiIzle(this, [l](const Tema& t) {
        const int m = t.olcu(16);
        l->setContentsMargins(m, t.olcu(12), m, t.olcu(12));
        l->setSpacing(t.olcu(4));
    });
}

// --- ButceEkrani --------------------------------------------------------------------------------

ButceEkrani::ButceEkrani(QWidget* ust, Saat saat)
    : QWidget(ust),
      saat_(std::move(saat)),
      yenileyici_(new Yenileyici(this, [this] { yenile(); })),
      duzen_(new QVBoxLayout(this)) {
    // bag_ is initialised in the class from yenileyici_, which works only while yenileyici_ is
    // declared before it.
    duzen_->setContentsMargins(0, 0, 0, 0);
    duzen_->setSpacing(0);
}

std::shared_ptr<KesintiKurulumu> ButceEkrani::kurulum() const {
    return KurulumKapsami::of(this).kurulum();
}

void ButceEkrani::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The flag is set before yenile() runs, so a failure inside it is not repeated on each later
    // show. Further refreshes arrive through yenileyici_.
    if (!ilkKurulum_) {
        ilkKurulum_ = true;
        koru("bütçe ekranı", [this] { yenile(); });
    }
}

// Requires a setup with a reader; yenile() checks both before calling. The rows and the data time
// use the same instant, so they cannot fall on different sides of a month change.
void ButceEkrani::oku() {
    const auto ku = kurulum();
    KesintiOkuma& okuma = *ku->okuma();
    // Bir kurulum tek bir "şimdi" okur.
    const An simdi = saat_();
    satirlar_ =
        okuVeya("bütçe", std::vector<ButceSatiri>(), [&] { return okuma.butceDurumu(simdi); });
    const auto saat = saatMetni(okuma.butceSaati(), simdi);
    veriSaati_ = saat ? std::optional(Metinler::itibariyla(*saat) + QStringLiteral(", tahmini"))
                      : std::nullopt;
}

void ButceEkrani::yenile() {
    const auto ku = kurulum();
    // Without a setup or its reader the screen keeps what it showed before.
    if (!ku || !ku->okuma()) return;
    bag_.bagla(this);
    oku();
    if (!liste_) {
        // Liste görünümü bunları olay işleyicilerinden çağırır: kapsam yoksa seçim yoktur.
        auto metaOku = [this](const QString& a) -> std::optional<QString> {
            const auto* kapsam = KurulumKapsami::maybeOf(this);
            return kapsam && kapsam->kurulum() ? kapsam->kurulum()->metaOku()(a) : std::nullopt;
        };
        auto metaYaz = [this](const QString& a, const std::optional<QString>& d) {
            const auto* kapsam = KurulumKapsami::maybeOf(this);
            if (kapsam && kapsam->kurulum()) kapsam->kurulum()->metaYaz()(a, d);
        };
        // The list view is created once and kept. It asks for a page through this callback,
        // passing the chosen view and the view button.
        liste_ = new ListeGorunumu(
            metaOku, metaYaz, QStringLiteral("butce"),
            [this](QWidget*, bool tablo, GorunumDugmesi* dugme) { return sayfaKur(tablo, dugme); });
        duzen_->addWidget(liste_);
    }
    // Düğmenin varlığı satırlara bağlı: değişince sayfa baştan kurulur.
    if (!sayfa_ || sayfaSatirli_ != !satirlar_.empty()) {
        liste_->yenile();
        return;
    }
    saatEtiketi_->setText(veriSaati_.value_or(QString()));
    saatEtiketi_->setVisible(veriSaati_.has_value());
    // An existing table takes the new rows directly and survives the refresh. Cards and the empty
    // notice have no such path, so their body is rebuilt.
    if (tabloGorunumu_ && tablo_) {
        tablo_->setSatirlar(satirlar_);
        return;
    }
    govdeyiKur();
}

QWidget* ButceEkrani::sayfaKur(bool tablo, GorunumDugmesi* dugme) {
    tabloGorunumu_ = tablo;
    auto* alan = new QScrollArea;
    alan->setObjectName(QStringLiteral("ekran-butce"));
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    // A permanent scroll bar keeps the viewport width constant, so the content does not shift when
    // it outgrows the visible height.
    alan->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* sayfa = new QWidget;
    sayfa->setProperty("sayfa", true);  // temanın yüzey rengi
    auto* l = new QVBoxLayout(sayfa);
    temayiIzle(sayfa, [l](const Tema& t) {
        const int m = t.olcu(16);
        l->setContentsMargins(m, m, m, m);
        l->setSpacing(t.olcu(8));
    });
    auto* baslik = butceMetni(QStringLiteral("Bu ayın bütçesi"));
    baslikYap(baslik, 1);
    // The view button is placed only when there are rows to show in either view. sayfaSatirli_
    // records below which kind of page was built, and yenile() compares against it.
    if (!satirlar_.empty()) {
        l->addWidget(new BaslikVeGorunum(baslik, dugme));
    } else {
        l->addWidget(baslik);
    }
    saatEtiketi_ = butceMetni(veriSaati_.value_or(QString()), QStringLiteral("butce-saat"));
    saatEtiketi_->setProperty("ikincil", true);
    saatEtiketi_->setVisible(veriSaati_.has_value());
    l->addWidget(saatEtiketi_);
    govde_ = new QWidget;
    auto* gl = new QVBoxLayout(govde_);
    gl->setContentsMargins(0, 0, 0, 0);
    l->addWidget(govde_, 1);
    alan->setWidget(sayfa);
    sayfa_ = alan;
    sayfaSatirli_ = !satirlar_.empty();
    // govdeyiKur() reads govde_ and tabloGorunumu_, so both must be set by now.
    govdeyiKur();
    return alan;
}

void ButceEkrani::govdeyiKur() {
    // The cast relies on sayfaKur(), which gave govde_ a QVBoxLayout.
    auto* gl = static_cast<QVBoxLayout*>(govde_->layout());
    // takeAt() hands over the layout item but not the widget it holds, so the two are released
    // separately; a stretch has no widget. On an empty layout it returns null, which ends the
    // loop.
    while (QLayoutItem* o = gl->takeAt(0)) {
        if (QWidget* w = o->widget()) kaldirVeSil(w);
        delete o;
    }
    // Cleared by hand, so it does not matter when the old table is really deleted; a leftover
    // pointer would make yenile() feed rows to a table no longer shown.
    tablo_.clear();
    if (satirlar_.empty()) {
        gl->addWidget(
            butceMetni(QStringLiteral("Limitli kategori yok. Limitleri web panelinden tanımlayın."),
                       QStringLiteral("butce-bos")));
        gl->addStretch();
        return;
    }
    if (!tabloGorunumu_) {
        for (const ButceSatiri& s : satirlar_) gl->addWidget(new ButceKarti(s));
        gl->addStretch();
        return;
    }
    VeriTablosu<ButceSatiri>::Ayar a;
    a.sutunlar = butce_ekrani::sutunlar();
    a.satirlar = satirlar_;
    a.ad = QStringLiteral("butce");
    // Sayfanın kenar boşluğu tablonun yan boşluğudur: tablo başlıkla hizalı.
    a.yanBosluk = 0;
    a.satirEtiketi = [](const ButceSatiri& s) { return butce_ekrani::okunus(s); };
    a.satirAnahtari = [](const ButceSatiri& s) {
        return QStringLiteral("butce-satiri-%1").arg(s.kategoriId);
    };
    tablo_ = new VeriTablosu<ButceSatiri>(std::move(a));
    tablo_->setObjectName(QStringLiteral("tablo-butce"));
    tablo_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The raw pointer is taken now because tablo_ may point to another table when the theme
    // changes. The minimum is six times 48, so 288 before scaling.
    temayiIzle(tablo_,
               [t = tablo_.data()](const Tema& tema) { t->setMinimumHeight(tema.olcu(48) * 6); });
    gl->addWidget(tablo_, 1);
}

}  // namespace lorbek
