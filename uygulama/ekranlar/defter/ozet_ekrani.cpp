/*
 * Builds the summary page in two stages. kur() collects the time, area type, counts and navigation
 * data on the GUI thread, then starts a background read whose result goes to sayfayiKur() or, on
 * failure, to hataKoy(). Both describe the page as a Gorunum and return early when it equals the
 * last one shown; otherwise they build a new widget and swap it into the scroll area. The static
 * card functions turn figures into plain Kart values, and the grids turn those values and the
 * shortcuts into widgets, rebuilding their cells when the column count changes with the width.
 */
#include "ekranlar/defter/ozet_ekrani.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ag/baglanti_izleyici.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/tema.h"
#include "ekranlar/kabuk/kabuk_gezinmesi.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/okuma_hatasi.h"
#include "ekranlar/ortak/rakam_etiketi.h"
#include "hatalar.h"
#include "hesap/dec.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/kesinti_servisi.h"
#include "kurulum/kesinti_kurulumu.h"
#include "metin/tutar_metni.h"

namespace lorbek {

namespace {

// Özet sayfasının iskeleti: yüzey rengi, kenar boşlukları ve başlık.
QVBoxLayout* ozetSayfasi(QWidget* sayfa) {
    sayfa->setProperty("sayfa", true);  // temanın yüzey rengi
    auto* l = new QVBoxLayout(sayfa);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(12);
    auto* baslik = new QLabel(QStringLiteral("Özet"), sayfa);
    baslikYap(baslik, 1);
    l->addWidget(baslik);
    return l;
}

// The variant has two alternatives, so once get_if has ruled out Simge, std::get cannot throw. A
// third alternative would need its own branch here, or std::get would raise bad_variant_access.
QIcon ozetSimgeIkonu(const OzetSimgesi& s, const QColor& renk, int boyut) {
    if (const auto* a = std::get_if<Simge>(&s)) return simgeIkonu(*a, renk, boyut);
    return kabukSimgesiIkonu(std::get<KabukSimgesi>(s), renk, boyut);
}

// Turns the parse exception of Dec into nullopt so that callers can fall back to the raw text.
// Only Hata is caught; other exceptions pass through.
std::optional<Dec> ozetSayisi(const QString& metin) {
    try {
        return Dec(metin);
    } catch (const Hata&) {
        return std::nullopt;
    }
}

// Text that does not parse as a number is shown unchanged instead of being replaced by a zero.
QString defterOzetTl(const QString& metin) {
    const auto d = ozetSayisi(metin);
    return d ? tlGoster(*d) : metin;
}

// Falls back in two steps: the raw text when it is not a number, and the written amount when
// tutarOkunus() throws Hata for a number it does not put into words.
QString ozetOkunus(const QString& metin) {
    const auto d = ozetSayisi(metin);
    if (!d) return metin;
    try {
        return tutarOkunus(*d);
    } catch (const Hata&) {
        return tlGoster(*d);
    }
}

// The colour arrives as a function of the theme, and the pixmap is made inside the theme callback,
// so colour and pixel size both come from the theme passed in rather than from values fixed at
// construction.
QLabel* ozetIkonEtiketi(const OzetSimgesi& s, QWidget* ust, std::function<QColor(const Tema&)> renk,
                        int boyut) {
    auto* l = new QLabel(ust);
    temayiIzle(l, [l, s, renk, boyut](const Tema& t) {
        l->setPixmap(ozetSimgeIkonu(s, renk(t), t.olcu(boyut)).pixmap(t.olcu(QSize(boyut, boyut))));
    });
    return l;
}

}  // namespace

// okunusDegeri replaces deger when set. The cards that show "—" rely on this: the spoken text then
// carries a sentence with the reason instead of a dash.
QString Kart::okunus() const {
    QStringList p{baslik, okunusDegeri.value_or(deger)};
    if (ayrinti) p << *ayrinti;
    return p.join(QStringLiteral(", "));
}

// --- KartGorunumu -----------------------------------------------------------------------------

KartGorunumu::KartGorunumu(Kart kart, std::function<void()> dokununca, QWidget* ust)
    : DefterKarti(ust), kart_(std::move(kart)) {
    // The warning style below selects this frame by its object name, so kimlik has to stay usable
    // as a style sheet id and differ between cards on one page.
    setObjectName(QStringLiteral("ozet-kart-") + kart_.kimlik);
    const bool uyari = kart_.uyariMi;
    // Captures the flag by value because the theme callbacks that hold this function live on after
    // the constructor returns.
    auto renk = [uyari](const Tema& t) { return uyari ? t.sema.hataKapUzeri : t.sema.yuzeyUzeri; };
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(12);
    auto* sol = new QVBoxLayout;
    sol->setSpacing(4);
    sol->addWidget(ozetIkonEtiketi(kart_.simge, this, renk, 24));
    auto* baslik = defterEtiketi(kart_.baslik, this);
    sol->addWidget(baslik);
    // Büyük tutar binlik noktasından bölünmez; sığmazsa küçülür.
    QLabel* deger = new RakamEtiketi(kart_.deger, this);
    deger->setObjectName(QStringLiteral("ozet-deger-") + kart_.kimlik);
    // Temanın büyük kalın rakamı (setFont'un boyunu stil sayfası ezerdi).
    deger->setProperty("kalinBuyuk", 2);
    sol->addWidget(deger);
    // Stays null when the card has no detail; the warning loop below skips null entries.
    QLabel* ayrinti = nullptr;
    if (kart_.ayrinti) {
        ayrinti = defterEtiketi(*kart_.ayrinti, this, {"kucuk"});
        sol->addWidget(ayrinti);
    }
    // Takes up the spare height, so the texts stay at the top when the grid row is taller than
    // this card needs.
    sol->addStretch(1);
    l->addLayout(sol, 1);
    // The arrow marks a card that can be tapped. This test has to come before dokununca is moved
    // from at the end of the constructor.
    if (dokununca) {
        l->addWidget(ozetIkonEtiketi(Simge::sagaOk, this, renk, 20), 0, Qt::AlignVCenter);
    }
    if (uyari) {
        temayiIzle(this, [this, baslik, deger, ayrinti](const Tema& t) {
            // QLabel derives from QFrame, so a bare QFrame rule would also give the labels inside
            // the card a background and border. The id limits the rule to the card itself.
            setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-color: %2; }")
                              .arg(objectName(), qssRenk(t.sema.hataKap)));
            const QString yazi = QStringLiteral("color: %1; background: transparent;")
                                     .arg(qssRenk(t.sema.hataKapUzeri));
            // Each label gets its own rule, with a transparent background so that the warning
            // colour of the card shows through.
            for (QLabel* e : {baslik, deger, ayrinti})
                if (e) e->setStyleSheet(yazi);
        });
    }
    setSesli(kart_.okunus());
    setDokununca(std::move(dokununca));
}

// --- KelimeBolmeyen ------------------------------------------------------------------------------

KelimeBolmeyen::KelimeBolmeyen(const QString& metin, QWidget* ust)
    : QWidget(ust),
      kelimeler_(metin.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
    // The split above treats a run of whitespace as one gap and drops empty parts, so an empty or
    // blank text leaves kelimeler_ empty.
    setAccessibleName(metin);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// Natural size in the unscaled font: the widest word plus 2 pixels, and one line per word. Words
// 40 and 65 pixels wide with a 16-pixel line give 67 x 32. An empty list still reserves one line.
QSize KelimeBolmeyen::sizeHint() const {
    const QFontMetrics fm(font());
    int w = 0;
    for (const QString& k : kelimeler_) w = std::max(w, fm.horizontalAdvance(k));
    return {w + 2, fm.height() * int(std::max<qsizetype>(1, kelimeler_.size()))};
}

// Lets a layout squeeze the label below its natural size, since painting can shrink the text. A
// natural 67 x 32 gives a minimum of 24 x 16.
QSize KelimeBolmeyen::minimumSizeHint() const {
    const QSize s = sizeHint();
    return {std::min(s.width(), 24), s.height() / 2};
}

// With a natural width of 100, a width of 80 gives 0.8 and a width of 120 gives 1.0. A zero or
// negative width counts as 1, which keeps the scale above zero.
double KelimeBolmeyen::olcek(int genislik) const {
    const int w = sizeHint().width();
    if (w <= 0 || genislik >= w) return 1.0;
    return double(std::max(genislik, 1)) / w;
}

// Rounds up so that a fraction of a pixel is not cut from the last line: 32 pixels at scale 0.8 is
// 25.6 and becomes 26.
int KelimeBolmeyen::heightForWidth(int w) const {
    return int(std::ceil(sizeHint().height() * olcek(w)));
}

void KelimeBolmeyen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    double k = olcek(width());
    const int yukseklik = sizeHint().height();
    // The width alone does not decide the scale. A natural height of 32 in a 24-pixel widget gives
    // 0.75, which wins over a width scale of 0.8 because the smaller one fits both ways.
    if (yukseklik > height() && yukseklik > 0) k = std::min(k, double(height()) / yukseklik);
    const QFont f = defterYazisi(font(), k);
    p.setFont(f);
    p.setPen(palette().color(QPalette::WindowText));
    // Line heights are measured again with the scaled font, because font metrics are whole pixels
    // and need not equal the natural height times k.
    const QFontMetrics fm(f);
    const int toplam = fm.height() * int(kelimeler_.size());
    // Centres the block of lines: two 16-pixel lines in a height of 40 start at 4. If the lines
    // are still taller than the widget, y turns negative and the overflow is shared between top
    // and bottom.
    int y = (height() - toplam) / 2;
    for (const QString& kelime : kelimeler_) {
        p.drawText(QRect(0, y, width(), fm.height()), Qt::AlignHCenter | Qt::AlignVCenter, kelime);
        y += fm.height();
    }
}

NotSimgesi::NotSimgesi(QWidget* ust)
    : BilgiIsareti(QStringLiteral("Bugünkü ve bu ayki tutarlar bu cihazda yazılan kayıtlardır; "
                                  "kasa ve açık aidat son eşitlemeye göre tahminidir."),
                   ust) {
    setObjectName(QStringLiteral("ozet-notu"));
}

// --- KisayolKutusu
// -----------------------------------------------------------------------------------

KisayolKutusu::KisayolKutusu(OzetKisayolu kisayol, bool etkin, bool listeDuzeni, Dokunma dokununca,
                             QWidget* ust)
    : DefterKarti(ust), kisayol_(std::move(kisayol)), etkin_(etkin), liste_(listeDuzeni) {
    setProperty("kart", false);
    setObjectName(QStringLiteral("kisayol-") + kisayol_.id);
    const bool web = kisayol_.baglanti.has_value();
    // Reads etkin_ through this. The labels that use it are children of this box, so they do not
    // outlive it.
    auto renk = [this](const Tema& t) {
        return etkin_ ? t.sema.ikincilKapUzeri : t.sema.yuzeyVaryantUzeri;
    };
    // Held as a QWidget because the two layouts use different text widgets, a label or a
    // KelimeBolmeyen; the recolouring further down handles both.
    QWidget* metin = nullptr;
    if (liste_) {
        setMinimumHeight(56);
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(16, 8, 16, 8);
        l->setSpacing(12);
        l->addWidget(ozetIkonEtiketi(kisayol_.ikon, this, renk, 24));
        auto* e = defterEtiketi(kisayol_.etiket, this);
        metin = e;
        l->addWidget(e, 1);
        if (web) l->addWidget(ozetIkonEtiketi(KabukSimgesi::yeniPencere, this, renk, 16));
    } else {
        setMinimumHeight(72);
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(8, 12, 8, 12);
        l->setSpacing(6);
        l->addWidget(ozetIkonEtiketi(kisayol_.ikon, this, renk, 24), 0, Qt::AlignHCenter);
        auto* e = new KelimeBolmeyen(kisayol_.etiket, this);
        metin = e;
        l->addWidget(e, 1);
        if (web) {
            // In the box layout the web mark is not added to the layout. It floats over the top
            // right corner, so its size and place must be set by hand. The object name is how
            // paintEvent() finds it again.
            auto* isaret = ozetIkonEtiketi(KabukSimgesi::yeniPencere, this, renk, 16);
            isaret->setObjectName(QStringLiteral("kisayol-web-isareti"));
            // Lets a press on the mark reach the box beneath, so the corner opens the shortcut
            // like the rest of the box.
            isaret->setAttribute(Qt::WA_TransparentForMouseEvents);
            isaret->move(4, 4);
            temayiIzle(isaret, [this, isaret](const Tema& t) {
                // No layout sizes this label, so it must be fitted to its pixmap before its width
                // is used to align it with the right edge.
                isaret->adjustSize();
                isaret->move(width() - isaret->width() - t.olcu(6), t.olcu(6));
            });
        }
    }
    // KelimeBolmeyen paints with the WindowText colour of its palette, so the palette is enough
    // for it. A QLabel also gets a style sheet, since a style sheet colour takes precedence over
    // the palette.
    temayiIzle(this, [this, metin, renk](const Tema& t) {
        QPalette pal = metin->palette();
        pal.setColor(QPalette::WindowText, renk(t));
        metin->setPalette(pal);
        if (auto* l = qobject_cast<QLabel*>(metin))
            l->setStyleSheet(QStringLiteral("color: %1;").arg(qssRenk(renk(t))));
        update();
    });
    QString sesli = web ? Metinler::webdeAcEtiketi(kisayol_.etiket) : kisayol_.etiket;
    if (!etkin_) sesli += QStringLiteral(". Çevrimdışı: bağlantı gelince açılır.");
    setSesli(sesli);
    // An enabled box without an action also takes the else branch: it is still exposed as a button
    // to assistive tools, but disabled. The action is called with the box's own copy of the
    // shortcut.
    if (etkin_ && dokununca) {
        setDokununca([this, d = std::move(dokununca)] { d(kisayol_); });
    } else {
        tekDugum(this, QAccessible::Button);
        setEnabled(false);
    }
}

void KisayolKutusu::paintEvent(QPaintEvent* e) {
    {
        // The inner block ends the painter before the base class paints. Qt allows one active
        // painter per widget, so a second one opened while this one lives would fail. The order
        // also puts the fill beneath whatever the base draws.
        const Tema t = Tema::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(etkin_ ? t.sema.ikincilKap : t.sema.yuzeyKapYuksek);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
    DefterKarti::paintEvent(e);
    // A resize does not move the mark, as it is outside the layout, so its place is set again from
    // the current width. The list layout gives its mark no object name, and nothing is found
    // there.
    if (auto* isaret = findChild<QLabel*>(QStringLiteral("kisayol-web-isareti")))
        isaret->move(width() - isaret->width() - 6, 6);
}

// --- DefterIzgarasi, Kisayollar
// -----------------------------------------------------------------------

DefterIzgarasi::DefterIzgarasi(int adet, int aralik, SutunSayisi sutunSayisi, HucreKur kur,
                               QWidget* ust)
    : QWidget(ust),
      adet_(adet),
      aralik_(aralik),
      sutunSayisi_(std::move(sutunSayisi)),
      kur_(std::move(kur)),
      izgara_(new QGridLayout(this)) {
    izgara_->setContentsMargins(0, 0, 0, 0);
    izgara_->setSpacing(aralik_);
    // Builds the cells with one column before the real width is known; resizeEvent() rebuilds them
    // if the width calls for more. kur_ therefore runs inside this constructor, before a derived
    // class is constructed, and must not use that class's members.
    diz(1);
}

void DefterIzgarasi::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // sutunSayisi_ must return at least 1, because diz() divides by it. Cells are rebuilt only
    // when the count changes; other width changes leave them to the layout.
    const int s = sutunSayisi_(width());
    if (s != sutunlar_) diz(s);
}

void DefterIzgarasi::diz(int sutunlar) {
    // takeAt() hands over the layout item but does not delete its widget, so both are deleted
    // here.
    while (QLayoutItem* o = izgara_->takeAt(0)) {
        delete o->widget();  // hücreler yalnız burada kurulur; olay işlerken silinmezler
        delete o;
    }
    // QGridLayout keeps a column's stretch after its cells are gone. Going from 4 columns to 2
    // without this reset would leave the two empty columns taking half the width. The 6 matches
    // the upper limit in Kisayollar::sutunSayisi(), so the two must grow together.
    for (int c = 0; c < 6; ++c) izgara_->setColumnStretch(c, 0);
    sutunlar_ = sutunlar;
    for (int i = 0; i < adet_; ++i) {
        QWidget* h = kur_(i, sutunlar, this);
        // Fills row by row: with 4 columns, cell 5 lands in row 1, column 1, both counted from
        // zero.
        izgara_->addWidget(h, i / sutunlar, i % sutunlar);
        // A rebuild can run while the grid is already on screen, and a child created then starts
        // hidden; show() makes it visible at once.
        h->show();
    }
    for (int c = 0; c < sutunlar; ++c) izgara_->setColumnStretch(c, 1);
}

Kisayollar::Kisayollar(QList<OzetKisayolu> kisayollar, bool cevrimici,
                       KisayolKutusu::Dokunma dokununca, double yaziOlcegi, QWidget* ust)
    : DefterIzgarasi(
          int(kisayollar.size()), 8, [yaziOlcegi](int w) { return sutunSayisi(w, yaziOlcegi); },
          [kisayollar, cevrimici, dokununca](int i, int sutunlar, QWidget* ust) -> QWidget* {
              // Works on captured copies, which keeps it valid while the base constructor runs and
              // for every later rebuild.
              const OzetKisayolu& k = kisayollar[i];
              // Only shortcuts that carry a link depend on the connection; those that lead to a
              // place inside the shell stay enabled offline.
              const bool etkin = !k.baglanti || cevrimici;
              return new KisayolKutusu(k, etkin, sutunlar == 1, dokununca, ust);
          },
          ust) {
    setObjectName(QStringLiteral("kisayollar"));
}

int Kisayollar::sutunSayisi(int genislik, double yaziOlcegi) {
    // Between n boxes there are n - 1 gaps of 8, so adding one gap to the width lets each column
    // cost taban + 8. At width 320 and scale 1 this is 328 / 108, so 3 columns; at scale 1.5 it is
    // 328 / 158, so 2. A width of 90 gives 0, raised to 1.
    const double taban = 100 * yaziOlcegi;
    const int n = int(std::floor((genislik + 8) / (taban + 8)));
    return std::clamp(n, 1, 6);
}

// --- OzetEkrani
// -----------------------------------------------------------------------------------------

Kart OzetEkrani::tutarKarti(const QString& kimlik, OzetSimgesi simge, const QString& baslik,
                            const TurToplami& toplam, const QString& birim, const QString& bos) {
    Kart k;
    k.kimlik = kimlik;
    k.baslik = baslik;
    k.simge = simge;
    k.deger = defterOzetTl(toplam.toplam);
    k.okunusDegeri = ozetOkunus(toplam.toplam);
    // The detail has three outcomes: the count with its unit, nothing when adetYok says there is
    // no count to show, or the text for an empty period.
    if (toplam.varMi()) {
        if (!toplam.adetYok) k.ayrinti = Metinler::adetMetni(toplam.adet, birim);
    } else {
        k.ayrinti = bos;
    }
    k.hedef = QStringLiteral("kayitlar");
    return k;
}

Kart OzetEkrani::kasaKarti(const std::optional<QString>& kasa) {
    Kart k;
    k.kimlik = QStringLiteral("kasa");
    k.baslik = QStringLiteral("Kasa (tahmini nakit)");
    k.simge = KabukSimgesi::cuzdan;
    k.hedef = QStringLiteral("kasa");
    // A missing balance is not a zero balance: "0" is formatted as an amount, while nullopt gives
    // a dash with the reason as both spoken value and detail.
    if (kasa) {
        k.deger = defterOzetTl(*kasa);
        k.okunusDegeri = ozetOkunus(*kasa);
    } else {
        k.deger = QStringLiteral("—");
        k.okunusDegeri = QStringLiteral("Nakit kasa hesabı yok ya da bakiyesi henüz inmedi.");
        k.ayrinti = k.okunusDegeri;
    }
    return k;
}

Kart OzetEkrani::acikAidatKarti(const CihazOzeti& ozet) {
    Kart k;
    k.kimlik = QStringLiteral("kalan-aidat");
    k.baslik = QStringLiteral("Kalan açık aidat");
    k.simge = KabukSimgesi::apartman;
    k.hedef = QStringLiteral("bolumler");
    // As with the cash card, an absent amount gives a dash and a reason. The number of units in
    // debt is shown only together with an amount.
    if (ozet.acikAidat) {
        k.deger = defterOzetTl(*ozet.acikAidat);
        k.okunusDegeri = ozetOkunus(*ozet.acikAidat);
        k.ayrinti = QStringLiteral("Borçlu bölüm: ") + Metinler::bolumSayisi(ozet.borcluBolum);
    } else {
        k.deger = QStringLiteral("—");
        k.okunusDegeri = QStringLiteral("Aidat verisi henüz inmedi.");
        k.ayrinti = k.okunusDegeri;
    }
    return k;
}

std::vector<Kart> OzetEkrani::kisiselKartlari(const CihazOzeti& ozet,
                                              const std::vector<ButceSatiri>& butce) {
    std::vector<Kart> kartlar;
    kartlar.push_back(tutarKarti(QStringLiteral("gelir"), Simge::asagi,
                                 QStringLiteral("Bu ay gelir"), ozet.gelirAy,
                                 QStringLiteral("gelir"), QStringLiteral("Bu ay henüz yok.")));
    kartlar.push_back(tutarKarti(QStringLiteral("gider"), Simge::yukari,
                                 QStringLiteral("Bu ay gider"), ozet.giderAy,
                                 QStringLiteral("gider"), QStringLiteral("Bu ay henüz yok.")));
    Kart b;
    b.kimlik = QStringLiteral("butce");
    b.baslik = QStringLiteral("Bütçe");
    b.hedef = QStringLiteral("butce");
    b.simge = KabukSimgesi::pasta;
    QStringList asan, uyaran;
    bool sayilanVar = false;
    for (const ButceSatiri& s : butce) {
        // Rows with eskiAy set count neither as over the limit nor as near it. sayilanVar records
        // whether at least one row was left to judge.
        if (s.eskiAy) continue;
        sayilanVar = true;
        if (s.durum == ButceDurumuTuru::asildi) asan << s.ad;
        if (s.durum == ButceDurumuTuru::uyari) uyaran << s.ad;
    }
    // The order of these tests matters. asan is also empty when there are no rows or only old
    // ones, so testing it first would claim that no category is over its limit when none was
    // judged. Three rows, all with eskiAy, give "Yeni ay; eşitleme bekleniyor".
    if (butce.empty()) {
        b.deger = QStringLiteral("Limitli kategori yok.");
    } else if (!sayilanVar) {
        b.deger = QStringLiteral("Yeni ay; eşitleme bekleniyor");
    } else if (asan.isEmpty()) {
        b.deger = QStringLiteral("Limiti aşan kategori yok.");
        if (!uyaran.isEmpty()) b.ayrinti = Metinler::butceUyaranlar(uyaran);
    } else {
        // The value gives how many categories are over, and the detail names them. With one over
        // and one near its limit, the value counts 1 and the detail has two lines. Only this
        // branch turns on the warning look.
        b.deger = Metinler::butceAsildiSayisi(asan.size());
        QString a = Metinler::butceAsanlar(asan);
        if (!uyaran.isEmpty()) a += QStringLiteral("\n") + Metinler::butceUyaranlar(uyaran);
        b.ayrinti = a;
        b.uyariMi = true;
        b.simge = Simge::hataDaire;
    }
    kartlar.push_back(b);
    return kartlar;
}

Kart OzetEkrani::bekleyenKarti(qint64 sayi) {
    Kart k;
    k.kimlik = QStringLiteral("bekleyen");
    k.baslik = QStringLiteral("Bekleyen kayıt");
    k.deger = Metinler::kayitSayisi(sayi);
    k.ayrinti = sayi != 0 ? QStringLiteral("Bağlantı gelince gönderilir.")
                          : QStringLiteral("Gönderilecek kayıt yok.");
    k.simge = Simge::saat;
    k.hedef = QStringLiteral("kayitlar");
    // Passed as the second argument of git() when the card is tapped, next to the main target.
    k.altHedef = QStringLiteral("bekliyor");
    return k;
}

Kart OzetEkrani::reddedilenKarti(qint64 sayi) {
    Kart k;
    k.kimlik = QStringLiteral("reddedilen");
    k.baslik = QStringLiteral("Reddedilen kayıt");
    k.deger = Metinler::kayitSayisi(sayi);
    // The wording assumes that something was rejected; kartlar() adds this card only for a count
    // above zero.
    k.ayrinti = QStringLiteral("Sunucu reddetti; çözüm web panelinde. Kayıtlar'da görün.");
    k.simge = Simge::hataDaire;
    k.hedef = QStringLiteral("kayitlar");
    k.altHedef = QStringLiteral("ret");
    k.uyariMi = true;
    return k;
}

std::vector<Kart> OzetEkrani::kartlar(AlanTuru tur, const CihazOzeti& o,
                                      const std::vector<ButceSatiri>& butce, qint64 bekleyen,
                                      qint64 reddedilen) {
    // The order of insertion is the order on screen: cards of the type first, then the pending
    // card even when its count is zero, then the rejected one. butce is used only for the kisisel
    // type.
    std::vector<Kart> k;
    const QString bugunYok = QStringLiteral("Bugün henüz yok.");
    switch (tur) {
        case AlanTuru::isletme:
            k.push_back(tutarKarti(QStringLiteral("satis"), KabukSimgesi::satisNoktasi,
                                   QStringLiteral("Bugünkü satış"), o.satisBugun,
                                   QStringLiteral("satış"), bugunYok));
            k.push_back(tutarKarti(QStringLiteral("tahsilat"), KabukSimgesi::odemeler,
                                   QStringLiteral("Bugünkü tahsilat"), o.tahsilatBugun,
                                   QStringLiteral("tahsilat"), bugunYok));
            k.push_back(tutarKarti(QStringLiteral("gider"), KabukSimgesi::uzunFis,
                                   QStringLiteral("Bugünkü gider"), o.giderBugun,
                                   QStringLiteral("gider"), bugunYok));
            k.push_back(kasaKarti(o.kasa));
            break;
        case AlanTuru::apartman:
            k.push_back(tutarKarti(QStringLiteral("aidat"), KabukSimgesi::odemeler,
                                   QStringLiteral("Bu ay tahsil edilen aidat"), o.aidatAy,
                                   QStringLiteral("tahsilat"), QStringLiteral("Bu ay henüz yok.")));
            k.push_back(acikAidatKarti(o));
            k.push_back(kasaKarti(o.kasa));
            break;
        case AlanTuru::kisisel:
            for (Kart& c : kisiselKartlari(o, butce)) k.push_back(std::move(c));
            break;
    }
    k.push_back(bekleyenKarti(bekleyen));
    if (reddedilen > 0) k.push_back(reddedilenKarti(reddedilen));
    return k;
}

std::optional<QString> OzetEkrani::bosMetni(AlanTuru tur, const CihazOzeti& o) {
    switch (tur) {
        case AlanTuru::isletme:
            // This type returns its own text because its totals are for today; the other two leave
            // the switch and share the monthly text.
            if (o.satisBugun.varMi() || o.tahsilatBugun.varMi() || o.giderBugun.varMi())
                return std::nullopt;
            return QStringLiteral("Bugün henüz kayıt yok.");
        case AlanTuru::apartman:
            // Only the month's collections count here. An open balance or a cash amount does not
            // suppress the text.
            if (o.aidatAy.varMi()) return std::nullopt;
            break;
        case AlanTuru::kisisel:
            if (o.gelirAy.varMi() || o.giderAy.varMi()) return std::nullopt;
            break;
    }
    return QStringLiteral("Bu ay henüz kayıt yok.");
}

int OzetEkrani::kartSutunlari(int genislik) {
    // 12 is the spacing of the card grid, added once because n columns have n - 1 gaps. Width 532
    // gives 544 / 272 = 2 columns, while 531 still gives 1 by integer division.
    return std::clamp((genislik + 12) / 272, 1, 4);
}

OzetEkrani::OzetEkrani(Saat saat, QWidget* ust) : DefterTabani(std::move(saat), ust) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // The scroll area starts empty and icerik_ stays null until the first read ends, so the first
    // result always builds a page.
    kaydirma_ = defterKaydirma(QStringLiteral("ekran-ozet"), this);
    l->addWidget(kaydirma_);
}

void OzetEkrani::setYaziOlcegi(double olcek) {
    // An unchanged scale asks for no rebuild. A changed one is also part of Gorunum, so the page
    // is built anew even when the figures are the same.
    if (olcek == yaziOlcegi_) return;
    yaziOlcegi_ = olcek;
    yenidenKurIste();
}

void OzetEkrani::bagimliliklarDegisti() {
    gezinmeyiIzle();
}

void OzetEkrani::showEvent(QShowEvent* e) {
    // Looks the navigation up again at each show, before the base class handles the event, so
    // gezinme_ is current by then.
    gezinmeyiIzle();
    DefterTabani::showEvent(e);
}

void OzetEkrani::gezinmeyiIzle() {
    KabukGezinmesi* g = KabukGezinmesi::maybeOf(this);
    // Makes repeated calls cheap. gezinme_ is a QPointer and becomes null when the navigation is
    // destroyed, so a replacement is seen as a change.
    if (g == gezinme_) return;
    // Drops the link to the previous navigation so that its signal no longer rebuilds this screen.
    // On the first call the connection is empty and this does nothing.
    disconnect(gezinmeBagi_);
    gezinme_ = g;
    if (g) {
        gezinmeBagi_ = connect(g, &KabukGezinmesi::degisti, this, [this] { yenidenKurIste(); });
    }
    // Also runs when no navigation was found, so that shortcuts and tap targets from the previous
    // one disappear.
    yenidenKurIste();
}

void OzetEkrani::kur() {
    // Saat, paket, meta, bekleyen sayıları ve gezinme GUI iş parçacığında; okuma arkada.
    Girdi g;
    // The time is taken once, so the sync text and the background read refer to the same moment.
    g.simdi = this->simdi();
    const auto hizmet = servis();
    std::optional<QString> paket;
    if (hizmet) {
        // A Hata from paket() is treated like having no package, and alanTuruVarsayilan() then
        // picks the type from nullopt.
        try {
            paket = hizmet->paket();
        } catch (const Hata&) {
            paket.reset();
        }
    }
    g.tur = alanTuruVarsayilan(paket);
    g.esitleme = saatMetni(meta(QStringLiteral("snapshot_server_time")), g.simdi);
    g.bekleyen = hizmet ? hizmet->bekleyen() : 0;
    g.reddedilen = hizmet ? hizmet->reddedilen() : 0;
    g.gezinme = KabukGezinmesi::maybeOf(this);
    // Without navigation the shortcuts and targets stay empty: the page has no shortcut section
    // and its cards cannot be tapped.
    if (g.gezinme) {
        g.kisayollar = ozetKisayollari(g.tur, g.gezinme->hedefler(), g.gezinme->baglantilar(),
                                       g.gezinme->cubuktakiSayi());
        g.hedefler = g.gezinme->hedefKimlikleri();
    }
    // cevrimici stays false unless the setup, the service and the connection watcher all exist, so
    // an unknown state is treated as offline.
    if (const auto kok = kurulum(); kok && hizmet && kok->izleyici()) {
        g.cevrimici = kok->izleyici()->durum() == BaglantiDurumu::cevrimici;
    }
    // Sayfa okuma bitince kurulur: yeni gösterilen ekran o ana dek boştur (sıfır rakamlar ve "kayıt
    // yok" bir an bile gösterilmez); sonraki kurulumlarda eski sayfa sonuç gelene dek kalır.
    const An simdi = g.simdi;
    // The reading function gets only this flag and the time, by value. It runs off the GUI thread
    // and must not reach into this screen or into Girdi, which points to a GUI object.
    const bool butceli = g.tur == AlanTuru::kisisel;
    // Okunamayan veri boş rakam değildir ("Bugün henüz kayıt yok." yanlış olurdu): hata hâli.
    arkadaOku<Okunan>(
        okuma(),
        [simdi, butceli](KesintiOkuma& okuma) {
            Okunan o;
            o.ozet = okuma.cihazOzeti(simdi);
            // For the other types butce stays empty, and kartlar() does not look at it.
            if (butceli) o.butce = okuma.butceDurumu(simdi);
            return o;
        },
        [this, g](Okunan o) { sayfayiKur(g, o); },
        [this, g](const QString& ileti) { hataKoy(g, ileti); });
}

void OzetEkrani::hataKoy(const Girdi& g, const QString& ileti) {
    tur_ = g.tur;
    // Cleared so that sonKartlar() does not go on returning figures from before the failed read.
    kartlar_.clear();
    Gorunum gorunum{tur_,         {},          std::nullopt, false, {},   false,
                    std::nullopt, yaziOlcegi_, nullptr,      {},    ileti};
    // The same error shown again is neither rebuilt nor announced again. A successful page in
    // between has no hata, so the next error is seen as new.
    if (icerik_ && gorunum_ == gorunum) return;
    gorunum_ = std::move(gorunum);
    auto* sayfa = new QWidget;
    QVBoxLayout* l = ozetSayfasi(sayfa);
    l->addWidget(new OkumaHatasiKutusu(
        ileti, [this] { yenidenKurIste(); }, sayfa));
    l->addStretch(1);
    sayfayiDegistir(sayfa);
    duyur(this, OkumaHatasiKutusu::metin(ileti));
}

void OzetEkrani::sayfayiDegistir(QWidget* sayfa) {
    // The position must be read before the old page is taken out, because the scroll range changes
    // with the page.
    const int kayma = kaydirma_->verticalScrollBar() ? kaydirma_->verticalScrollBar()->value() : 0;
    // takeWidget() passes ownership to the caller. Without it, setWidget() would delete the old
    // page immediately, and with it the button whose click may have started the rebuild.
    if (QWidget* eski = kaydirma_->takeWidget()) kaldirVeSil(eski);
    kaydirma_->setWidget(sayfa);
    icerik_ = sayfa;
    // The scroll bar limits the value to its range, so a shorter page ends up at its lowest
    // position.
    kaydirma_->verticalScrollBar()->setValue(kayma);
}

void OzetEkrani::sayfayiKur(const Girdi& g, const Okunan& o) {
    tur_ = g.tur;
    const CihazOzeti& ozet = o.ozet;
    const auto& esitleme = g.esitleme;
    const auto& kisayollar = g.kisayollar;
    const bool cevrimici = g.cevrimici;
    // The tap functions below keep this QPointer, which turns null if the navigation is destroyed
    // while the page is still shown.
    const QPointer<KabukGezinmesi> gezinme = g.gezinme;
    kartlar_ = kartlar(tur_, ozet, o.butce, g.bekleyen, g.reddedilen);
    // Gösterilecek her şey son kurulan sayfanınkiyle aynıysa sayfa yeniden kurulmaz (eski
    // parçaların silinmesi, yerleşim ve çizim de sonraki turlarda GUI'yi tutardı).
    Gorunum gorunum{tur_,
                    kartlar_,
                    esitleme,
                    ozet.sunucuOzetiKullanildi,
                    kisayollar,
                    cevrimici,
                    bosMetni(tur_, ozet),
                    yaziOlcegi_,
                    gezinme.data(),
                    g.hedefler,
                    std::nullopt};
    // kartlar_ and tur_ are already updated at this point. icerik_ is checked as well, because an
    // equal description is of no use once the page widget is gone.
    if (icerik_ && gorunum_ == gorunum) return;
    gorunum_ = std::move(gorunum);

    auto* sayfa = new QWidget;
    QVBoxLayout* l = ozetSayfasi(sayfa);
    auto* saatSatiri = new QHBoxLayout;
    auto* saat = defterEtiketi(
        QStringLiteral("Son eşitleme: ") + esitleme.value_or(QStringLiteral("Henüz eşitlenmedi")),
        sayfa);
    saat->setObjectName(QStringLiteral("ozet-saat"));
    // Kısa satır: sarılan etiket yer varken de iki satıra bölünürdü.
    saat->setWordWrap(false);
    saatSatiri->addWidget(saat);
    // The note explains figures that come from this device, so it is left out when the server
    // summary was used.
    if (!ozet.sunucuOzetiKullanildi) saatSatiri->addWidget(new NotSimgesi(sayfa));
    saatSatiri->addStretch(1);
    l->addLayout(saatSatiri);
    if (!kisayollar.isEmpty()) {
        auto* kb = new QLabel(QStringLiteral("Kısayollar"), sayfa);
        baslikYap(kb, 2);
        l->addWidget(kb);
        const bool webVar =
            std::any_of(kisayollar.begin(), kisayollar.end(),
                        [](const OzetKisayolu& k) { return k.baglanti.has_value(); });
        // The offline line appears only when at least one shortcut needs the connection; otherwise
        // no box is disabled for that reason.
        if (!cevrimici && webVar) {
            auto* c = defterEtiketi(QStringLiteral("Çevrimdışı: bağlantı gelince açılır."), sayfa);
            c->setObjectName(QStringLiteral("kisayol-cevrimdisi"));
            l->addWidget(c);
        }
        l->addWidget(new Kisayollar(
            kisayollar, cevrimici,
            [gezinme](const OzetKisayolu& k) {
                // Checked at the time of the tap, not when the page was built. A shortcut with a
                // link opens that link; others go to the target named by their id.
                if (!gezinme) return;
                if (k.baglanti) {
                    gezinme->baglantiAc(*k.baglanti);
                } else {
                    gezinme->git(k.id);
                }
            },
            yaziOlcegi_, sayfa));
    }
    // This line is added above the cards, which still appear with their zero or missing values.
    if (const auto bos = bosMetni(tur_, ozet)) {
        auto* b = defterEtiketi(*bos, sayfa);
        b->setObjectName(QStringLiteral("ozet-bos"));
        l->addWidget(b);
    }
    // The grid calls its cell function again whenever the column count changes, long after this
    // method has returned. It needs its own copy, because kartlar_ may have been replaced or
    // cleared by then.
    const std::vector<Kart> kartlar = kartlar_;
    auto* izgara = new DefterIzgarasi(
        int(kartlar.size()), 12, [](int w) { return kartSutunlari(w); },
        [kartlar, gezinme](int i, int, QWidget* ust) -> QWidget* {
            const Kart& k = kartlar[size_t(i)];
            std::function<void()> dokun;
            // A card can be tapped only if its target is among those the navigation knows.
            // Otherwise dokun stays empty, and KartGorunumu shows neither arrow nor action.
            if (gezinme && k.hedef && gezinme->hedefKimlikleri().contains(*k.hedef)) {
                dokun = [gezinme, hedef = *k.hedef, alt = k.altHedef] {
                    if (gezinme) gezinme->git(hedef, alt);
                };
            }
            return new KartGorunumu(k, dokun, ust);
        },
        sayfa);
    izgara->setObjectName(QStringLiteral("ozet-kartlari"));
    l->addWidget(izgara);
    l->addStretch(1);

    // The page has no parent until the scroll area takes it here, so it is put in place only when
    // complete and the old page stays visible until then.
    sayfayiDegistir(sayfa);
}

}  // namespace lorbek
