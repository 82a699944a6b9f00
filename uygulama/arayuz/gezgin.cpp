/*
 * Keeps a stack of routes inside one window and shows each as an opaque page or as a card on a
 * layer that covers the navigator. Opening a route wraps its content in a container, appends it to
 * the list, restacks the containers, places focus, tells the observers and returns a task for the
 * result. Closing runs the same path backwards and completes that task at the end. The route list
 * is the shared state: its order decides what is visible, what lies on top and who gets focus. The
 * list must be changed before restacking, and restacking must come before focus, because both read
 * the list.
 */
#include "arayuz/gezgin.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "altyapi/koruma.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/odak.h"
#include "arayuz/simgeler.h"
#include "arayuz/tekerlek_kurali.h"
#include "arayuz/tema.h"

namespace lorbek {

namespace {

// Katman: gezginin tamamını kaplayan perde ve üstündeki kart. Odağı içinde tutar.
class Katman : public OdakKutusu {
  public:
    Katman(Rota* rota, RotaTuru tur, QWidget* icerik, KatmanAyari ayar, QWidget* capa)
        : rota_(rota), tur_(tur), ayar_(std::move(ayar)), capa_(capa) {
        kart_ = new QFrame(this);
        kart_->setObjectName(tur == RotaTuru::diyalog    ? QStringLiteral("diyalogKarti")
                             : tur == RotaTuru::altSayfa ? QStringLiteral("altSayfaKarti")
                                                         : QStringLiteral("menuKarti"));
        auto* l = new QVBoxLayout(kart_);
        l->addWidget(icerik);
        // Boşluklar ve genişlikler yazı ölçeğiyle büyür; tema değişince yeniden yerleşir.
        temayiIzle(kart_, [this, l](const Tema& t) {
            // The scale is copied because kartiYerlestir works out its width limits from it later,
            // outside this callback.
            olcek_ = t;
            // A menu gets a base margin of 4 above and below and none at the sides, so its items
            // reach the card edges; other cards get 24 all round.
            const int bosluk = t.olcu(tur_ == RotaTuru::menu ? 4 : 24);
            const int yan = tur_ == RotaTuru::menu ? 0 : bosluk;
            l->setContentsMargins(yan, bosluk, yan, bosluk);
            yerlestir();
        });
        kart_->installEventFilter(this);
        ErisimAyari a;
        a.rol = tur == RotaTuru::menu ? QAccessible::PopupMenu : QAccessible::Dialog;
        erisimAyarla(kart_, std::move(a));
        if (!ayar_.etiket.isEmpty()) kart_->setAccessibleName(ayar_.etiket);
    }

    QFrame* kart() const { return kart_; }

    void yerlestir() {
        // Kartı yerleştirmek kayan alanların içeriğini yeniden ölçtürür: iç içe çağrılmaz.
        if (yerlesiyor_) return;
        yerlesiyor_ = true;
        kartiYerlestir();
        // Activating the layout at once gives the inner scroll areas their real sizes. Without it
        // the loop below would measure viewports from before the new geometry.
        if (auto* l = kart_->layout()) l->activate();
        // Kartın içindeki dikey kayan alanlar kendi ipuçlarıyla (içerikten bağımsız, en çok 24
        // satır) değil içerikleriyle ölçülür: kart içeriğe göre büyür ya da küçülür, pencereye
        // sığmazsa alan kayar. Kaydırma çubuğu kalkınca genişlik değişir; birkaç turda oturur.
        if (tur_ != RotaTuru::menu && kart_->isVisible()) {
            // Example: the card is 400 high, its viewport 200 and the content needs 320, so the
            // difference is 120. With a limit of 752 the card becomes 520 and the next round finds
            // 0. With a limit of 500 it stops at 500, the next round clamps to the same height and
            // the loop ends, leaving the last 20 to scrolling.
            for (int i = 0; i < 3; ++i) {
                const int fark = kayanAlanFarki();
                if (fark == 0) break;
                const QRect k = kart_->geometry();
                // The lower bound is itself cut to the upper one, since std::clamp needs low <=
                // high; in a very short window the card's minimum height could otherwise exceed
                // the limit.
                const int h =
                    std::clamp(k.height() + fark,
                               std::min(kart_->minimumSizeHint().height(), enCokYukseklik()),
                               enCokYukseklik());
                if (h == k.height()) break;
                kart_->setGeometry(kartYeri(k.width(), h));
                if (auto* l = kart_->layout()) l->activate();
            }
        }
        yerlesiyor_ = false;
    }

    // Kartın en çok yüksekliği: pencerenin (katmanın) içinde kalır.
    int enCokYukseklik() const {
        const int H = height();
        // With a height of 800 a bottom sheet may take 720 and a dialog 752, which leaves 24 above
        // and below. Under 48 the dialog limit stays at 0 instead of going negative.
        return tur_ == RotaTuru::altSayfa ? int(H * 0.9) : std::max(H - 48, 0);
    }

    // Diyalog ortada, alt sayfa altta.
    QRect kartYeri(int g, int h) const {
        // For a 1000 x 800 layer and a 560 x 300 card, a dialog lands at (220, 250) and a bottom
        // sheet at (220, 500), touching the lower edge. The formulas match those in
        // kartiYerlestir, so a change there belongs here too.
        const int W = width(), H = height();
        if (tur_ == RotaTuru::altSayfa) return QRect((W - g) / 2, H - h, g, h);
        return QRect((W - g) / 2, (H - h) / 2, g, h);
    }

    // Kartın doğrudan (iç içe olmayan) dikey kayan alanlarında içeriğin gereken yüksekliğiyle
    // görünen yüksekliği arasındaki fark (eksi: boşluk kalmış).
    int kayanAlanFarki() {
        // The differences of several scroll areas are added up, because the card has to grow by
        // the sum to show them all. Content of 320 in a viewport of 200 adds 120, content of 150
        // takes away 50.
        int fark = 0;
        for (QScrollArea* a : kart_->findChildren<QScrollArea*>()) {
            QWidget* w = a->widget();
            if (!w || !a->isVisibleTo(kart_) ||
                a->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
                continue;
            // A scroll area inside another one is skipped: its height is already part of the outer
            // content, and counting it again would make the card too tall.
            bool ic = false;
            for (QWidget* o = a->parentWidget(); o && o != kart_; o = o->parentWidget())
                if (qobject_cast<QScrollArea*>(o)) ic = true;
            // The filter is set on every measurement, but Qt keeps one entry per filter object and
            // just moves it to the front, so calls do not pile up.
            if (ic) continue;
            // İçerik sonradan büyürse (hata iletisi, yeni satır) kart yeniden ölçülür.
            w->installEventFilter(this);
            // A resizable area gives its content the viewport width, so wrapped text must be
            // measured at that width; otherwise the content keeps its own width.
            const int genislik = a->widgetResizable() ? a->viewport()->width() : w->width();
            int gereken = w->hasHeightForWidth() ? w->heightForWidth(genislik) : -1;
            // A negative value means that the height does not depend on the width, and the size
            // hint is used instead.
            if (gereken < 0) gereken = w->sizeHint().height();
            gereken = std::max(gereken, w->minimumSizeHint().height());
            fark += gereken - a->viewport()->height();
        }
        return fark;
    }

    void kartiYerlestir() {
        const QRect r = rect();
        const int W = r.width(), H = r.height();
        QSize ipucu = kart_->sizeHint();
        // Text that wraps needs more height on a narrower card, so the height is asked for after
        // the width is settled. The size hint serves for content without that dependency, and the
        // result never passes enCok.
        auto yukseklik = [&](int genislik, int enCok) {
            int h = kart_->hasHeightForWidth() ? kart_->heightForWidth(genislik) : ipucu.height();
            return std::clamp(h, std::min(kart_->minimumSizeHint().height(), enCok), enCok);
        };
        switch (tur_) {
            case RotaTuru::diyalog: {
                const int enAz = std::min(olcek_.olcu(280), W);
                // If olcu returns its argument unchanged, a layer 1000 wide turns a hint of 700
                // into 560 and a hint of 200 into 280. At a width of 300 the space left would be
                // 252, below the minimum of 280; the outer max lifts the upper bound to 280 so
                // that the clamp range stays valid.
                const int g = std::clamp(std::max(ipucu.width(), enAz), enAz,
                                         std::max(std::min(olcek_.olcu(560), W - 48), enAz));
                const int h = yukseklik(g, std::max(H - 48, 0));
                kart_->setGeometry((W - g) / 2, (H - h) / 2, g, h);
                break;
            }
            case RotaTuru::altSayfa: {
                // A sheet ignores the content's preferred width: it takes the scaled 640 or, in a
                // narrower window, the full width.
                const int g = std::min(olcek_.olcu(640), W);
                const int h = yukseklik(g, int(H * 0.9));
                kart_->setGeometry((W - g) / 2, H - h, g, h);
                break;
            }
            case RotaTuru::menu: {
                const int g =
                    std::clamp(std::max(ipucu.width(), olcek_.olcu(112)), 0, std::max(W - 16, 0));
                const int h = yukseklik(g, std::max(H - 16, 0));
                QPoint yer((W - g) / 2, (H - h) / 2);
                if (capa_ && capa_->isVisible()) {
                    // The layer fills the navigator from (0, 0), so coordinates in the parent are
                    // also the layer's own. mapTo requires the anchor to be a descendant of that
                    // parent.
                    const QRect c(capa_->mapTo(parentWidget(), QPoint(0, 0)), capa_->size());
                    // QRect::bottom() is the last row inside the rectangle, hence the + 1. Example
                    // with H = 800 and a menu 200 high: an anchor at 700 with height 40 gives y =
                    // 740, and 940 passes 792, so the menu moves above the anchor to y = 500.
                    yer = QPoint(c.left(), c.bottom() + 1);
                    if (yer.y() + h > H - 8) yer.setY(c.top() - h);
                }
                // Keeps 8 pixels to the window edges. When the menu does not fit, the inner max
                // makes both bounds 8, so the range stays valid and the menu starts at the left or
                // top margin.
                yer.setX(std::clamp(yer.x(), 8, std::max(8, W - g - 8)));
                yer.setY(std::clamp(yer.y(), 8, std::max(8, H - h - 8)));
                kart_->setGeometry(QRect(yer, QSize(g, h)));
                break;
            }
            case RotaTuru::sayfa:
                break;
        }
    }

  protected:
    // Listens for layout requests from the card and from the scroll contents registered in
    // kayanAlanFarki, so a card follows its content while open. The event is not consumed here but
    // handed on to the base class.
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() == QEvent::LayoutRequest && w && (w == kart_ || kart_->isAncestorOf(w)))
            koru("katman yerleşimi", [this] { yerlestir(); });
        return OdakKutusu::eventFilter(o, e);
    }
    void resizeEvent(QResizeEvent*) override {
        koru("katman yerleşimi", [this] { yerlestir(); });
    }
    void paintEvent(QPaintEvent*) override {
        if (tur_ == RotaTuru::menu) return;
        QPainter p(this);
        QColor perde = Tema::of(this).sema.perde;
        perde.setAlphaF(0.32);
        p.fillRect(rect(), perde);
    }
    void mousePressEvent(QMouseEvent* e) override {
        // Accepted even when nothing closes, so a press on the card's empty area or on a layer
        // that cannot be dismissed does not travel on to the parent widgets.
        e->accept();
        if (!kart_->geometry().contains(e->position().toPoint()) && ayar_.kapatilabilir && rota_)
            rota_->kapat();
    }
    // Katmanı açan düğmeye çift tıklanınca ikinci basış perdeye düşer: katmanı kapatmaz (Qt'nin
    // varsayılanı onu basış sayardı; diyalog açılır açılmaz kapanıyordu).
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
    void keyPressEvent(QKeyEvent* e) override {
        // Plain Escape is consumed even if the layer may not be closed; otherwise it would climb
        // to the parents and could close a layer around this navigator. Other keys are ignored so
        // that they do reach the parents.
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            e->accept();
            if (ayar_.kapatilabilir && rota_) rota_->kapat();
            return;
        }
        e->ignore();
    }

  private:
    QPointer<Rota> rota_;
    RotaTuru tur_;
    KatmanAyari ayar_;
    QPointer<QWidget> capa_;
    Tema olcek_;  // boşluk ve genişliklerin ölçeği
    QFrame* kart_;
    bool yerlesiyor_ = false;
};

// Menü öğelerinde ok tuşları ve Enter.
class MenuTuslari : public QObject {
  public:
    using QObject::QObject;
    // Arrows are turned into Tab and Backtab and sent to the nearest OdakKutusu above the button,
    // so menu movement follows the same focus order as Tab. Returning true keeps the button from
    // handling the key a second time; keys not listed go on to the button.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        auto* b = qobject_cast<QPushButton*>(o);
        if (!b) return false;
        QWidget* katman = b->parentWidget();
        while (katman && !dynamic_cast<OdakKutusu*>(katman)) katman = katman->parentWidget();
        switch (k->key()) {
            case Qt::Key_Down:
            case Qt::Key_Up:
                if (katman) {
                    QKeyEvent tab(QEvent::KeyPress,
                                  k->key() == Qt::Key_Down ? Qt::Key_Tab : Qt::Key_Backtab,
                                  Qt::NoModifier);
                    // sendEvent delivers before it returns, which is why the event may live on the
                    // stack; postEvent would need one on the heap.
                    QCoreApplication::sendEvent(katman, &tab);
                }
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                b->click();
                return true;
            default:
                return false;
        }
    }
};

}  // namespace

// --- Rota -----------------------------------------------------------------------------

Rota::Rota(Gezgin* g, RotaTuru tur, QWidget* icerik, KatmanAyari ayar)
    : QObject(g), tur_(tur), ayar_(std::move(ayar)), gezgin_(g), icerik_(icerik) {}

bool Rota::ilk() const {
    return acik_ && gezgin_ && !gezgin_->rotalar().isEmpty() && gezgin_->rotalar().first() == this;
}

// Passes false for kaldirma, so the result reaches the waiting code even if the route is not on
// top. A route that is already closed, or whose navigator is gone, does nothing.
void Rota::kapat(const QVariant& sonuc) {
    if (acik_ && gezgin_) gezgin_->rotayiKapat(this, sonuc, false);
}

// --- Gezgin ---------------------------------------------------------------------------

Gezgin::Gezgin(QWidget* ust) : QWidget(ust) {
    // Bütün ekranların, diyalogların ve sayfaların ortak kuralları: odaktaki denetim görünür
    // kalır; odakta olmayan değer denetimi tekerlekle değişmez, sayfa kayar.
    odakGorunurKalsin();
    tekerlekKuraliniKur();
}

Gezgin::~Gezgin() {
    // Bekleyenler bir sonraki turda boş sonuçla sürer: bu yıkıcının içinde değil.
    for (Rota* r : rotalar_) {
        if (!r->acik_) continue;
        // Marked closed first, so a later kapat on this route has no effect. The completer is
        // copied into the callback because the route, a child of the navigator, is gone by the
        // time the timer fires.
        r->acik_ = false;
        auto t = r->sonuc_;
        if (auto* app = QCoreApplication::instance()) {
            QTimer::singleShot(0, app, korumali("gezgin kapanışı", [t] { t.tamamla(QVariant()); }));
        }
    }
}

QWidget* Gezgin::kapYap(Rota* rota, QWidget* capa) {
    QWidget* icerik = rota->icerik_;
    if (rota->tur_ == RotaTuru::sayfa) {
        auto* kap = new QWidget(this);
        kap->setProperty("sayfa", true);
        kap->setAttribute(Qt::WA_StyledBackground);
        kap->setAutoFillBackground(true);
        auto* l = new QVBoxLayout(kap);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        l->addWidget(icerik);
        return kap;
    }
    auto* katman = new Katman(rota, rota->tur_, icerik, rota->ayar_, capa);
    katman->setParent(this);
    return katman;
}

// Focus is saved before the new container appears, while it still lies in the old route. The card
// is placed after duzenle because yerlestir measures scroll areas only on a visible card.
// Observers come last and find the list, the stacking and the focus request already in place.
Rota* Gezgin::ac(RotaTuru tur, QWidget* icerik, const KatmanAyari& ayar, QWidget* capa) {
    Rota* onceki = ust();
    if (onceki) odagiSakla(onceki);
    auto* rota = new Rota(this, tur, icerik, ayar);
    rota->kap_ = kapYap(rota, capa);
    rota->kap_->setGeometry(rect());
    rotalar_.append(rota);
    duzenle();
    if (auto* k = dynamic_cast<Katman*>(rota->kap_.data())) {
        k->yerlestir();
        k->setKapan(true);
        QAccessibleEvent olay(k->kart(), QAccessible::DialogStart);
        QAccessible::updateAccessibility(&olay);
    }
    odagiYerlestir(rota);
    // The loop runs over a copy, so an observer may add or remove observers from its callback
    // without upsetting the iteration.
    for (auto* g : QList(gozlemciler_)) g->itildi(rota, onceki);
    return rota;
}

// Not a coroutine itself, since it has no co_await: the route is already open when the task is
// returned, not first when it is awaited. The same holds for diyalog, altSayfa and menu.
QCoro::Task<QVariant> Gezgin::it(QWidget* sayfa, const QString& ad) {
    KatmanAyari a;
    a.ad = ad;
    return ac(RotaTuru::sayfa, sayfa, a)->bekle();
}

QCoro::Task<QVariant> Gezgin::diyalog(QWidget* icerik, const KatmanAyari& ayar) {
    return ac(RotaTuru::diyalog, icerik, ayar)->bekle();
}

QCoro::Task<QVariant> Gezgin::altSayfa(QWidget* icerik, const KatmanAyari& ayar) {
    return ac(RotaTuru::altSayfa, icerik, ayar)->bekle();
}

QCoro::Task<QVariant> Gezgin::menu(const QList<MenuOgesi>& ogeler, QWidget* capa,
                                   const KatmanAyari& ayar) {
    auto* liste = new QWidget;
    auto* l = new QVBoxLayout(liste);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto* tuslar = new MenuTuslari(liste);
    QList<QPushButton*> dugmeler;
    // İşaretli öğesi olan menüde her öğe işaret yeri ayırır: metinler aynı hizada başlar.
    const bool isaretli = std::any_of(ogeler.begin(), ogeler.end(),
                                      [](const MenuOgesi& o) { return o.isaretli.has_value(); });
    QPushButton* ilk = nullptr;
    QPushButton* secili = nullptr;
    for (const auto& o : ogeler) {
        auto* b = new QPushButton(o.etiket, liste);
        b->setProperty("menuOgesi", true);
        b->setMinimumHeight(48);
        b->setEnabled(o.etkin);
        b->setAccessibleName(o.etiket);
        if (!o.anahtar.isEmpty()) b->setObjectName(o.anahtar);
        b->installEventFilter(tuslar);
        if (isaretli) {
            // In a menu with marks, an item without a value counts as unmarked: it gets the empty
            // icon and is still reported as checkable.
            const bool dolu = o.isaretli.value_or(false);
            temayiIzle(b, [b, dolu](const Tema& t) {
                const int boy = t.olcu(20);
                b->setIcon(dolu ? simgeIkonu(Simge::onay, t.sema.birincil, boy) : bosSimge(boy));
                b->setIconSize(QSize(boy, boy));
            });
            tekDugum(
                b, QAccessible::MenuItem, [b] { b->click(); },
                [dolu](QAccessible::State& st) {
                    st.checkable = true;
                    st.checked = dolu;
                });
        } else {
            tekDugum(b, QAccessible::MenuItem, [b] { b->click(); });
        }
        // Example: with A disabled, B enabled and C enabled and marked, ilk is B and secili is C,
        // so focus goes to C. A disabled item is never chosen, even if marked.
        if (o.etkin && !ilk) ilk = b;
        if (o.etkin && o.isaretli.value_or(false) && !secili) secili = b;
        l->addWidget(b);
        dugmeler.append(b);
    }
    // Menü açılınca odak işaretli öğede, yoksa ilk etkin öğede (oklarla gezilir).
    ilkOdakYap(secili ? secili : ilk);
    auto* rota = new Rota(this, RotaTuru::menu, liste, ayar);
    // Menü kabı çapayı bilir: katmanı burada kurar.
    Rota* onceki = ust();
    if (onceki) odagiSakla(onceki);
    auto* katman = new Katman(rota, RotaTuru::menu, liste, ayar, capa);
    katman->setParent(this);
    rota->kap_ = katman;
    katman->setGeometry(rect());
    // Each item added exactly one button, so the same index fits both lists. The value is copied
    // into the handler because ogeler belongs to the caller and may be gone at the click; using
    // the route as context ends the connection with it.
    for (int i = 0; i < dugmeler.size(); ++i) {
        QPointer<Rota> r(rota);
        const QVariant deger = ogeler[i].deger;
        connect(dugmeler[i], &QPushButton::clicked, rota, korumali("menü öğesi", [r, deger] {
                    if (r) r->kapat(deger);
                }));
    }
    rotalar_.append(rota);
    duzenle();
    katman->yerlestir();
    katman->setKapan(true);
    QAccessibleEvent olay(katman->kart(), QAccessible::PopupMenuStart);
    QAccessible::updateAccessibility(&olay);
    odagiYerlestir(rota);
    for (auto* g : QList(gozlemciler_)) g->itildi(rota, onceki);
    return rota->bekle();
}

bool Gezgin::cik(const QVariant& sonuc) {
    // The last remaining route stays, so going back cannot leave the navigator empty; kaldir has
    // no such limit.
    if (rotalar_.size() <= 1) return false;
    rotayiKapat(rotalar_.last(), sonuc, false);
    return true;
}

void Gezgin::kaldir(Rota* rota) {
    // Routes of another navigator are left alone. Passing true completes the wait with an empty
    // value and reports kaldirildi even for the top route.
    if (rota && rota->acik_ && rota->gezgin_ == this) rotayiKapat(rota, QVariant(), true);
}

Rota* Gezgin::degistir(Rota* eski, QWidget* yeniSayfa, const QString& ad) {
    const qsizetype i = rotalar_.indexOf(eski);
    // The index test comes first, so a null or unknown pointer is compared but not dereferenced.
    // In that case the new page is simply opened on top.
    if (i < 0 || !eski->acik_) return ac(RotaTuru::sayfa, yeniSayfa, KatmanAyari{ad, {}, true});
    const bool ustteydi = i == rotalar_.size() - 1;
    KatmanAyari a;
    a.ad = ad;
    auto* yeni = new Rota(this, RotaTuru::sayfa, yeniSayfa, a);
    yeni->kap_ = kapYap(yeni);
    yeni->kap_->setGeometry(rect());
    // The new page takes the old position: replacing B in [A, B, C] gives [A, new, C], and focus
    // stays with C because B was not on top.
    rotalar_[i] = yeni;
    eski->acik_ = false;
    duzenle();
    if (ustteydi) odagiYerlestir(yeni);
    for (auto* g : QList(gozlemciler_)) g->degistirildi(yeni, eski);
    kaldirVeSil(eski->kap_);
    eski->deleteLater();
    // The completer is copied out and completed last, so waiting code finds the list and focus
    // already settled and the observers told.
    auto t = eski->sonuc_;
    t.tamamla(QVariant());
    return yeni;
}

// Shared end of every close, whether by kapat, cik or kaldir. A route that is no longer listed or
// open returns at once, so a second close cannot complete the wait twice.
void Gezgin::rotayiKapat(Rota* rota, const QVariant& sonuc, bool kaldirma) {
    const qsizetype i = rotalar_.indexOf(rota);
    if (i < 0 || !rota->acik_) return;
    const bool ustteydi = i == rotalar_.size() - 1;
    rotalar_.removeAt(i);
    rota->acik_ = false;
    // The trap is released before focus moves, because the closing container still exists at that
    // point and would go on holding focus inside.
    if (auto* k = dynamic_cast<OdakKutusu*>(rota->kap_.data())) k->setKapan(false);
    duzenle();
    Rota* yeniUst = ust();
    // After the removal, index i - 1 is still the route that lay below. Closing B in [A, B, C]
    // gives altindaki = A while yeniUst = C; for the first route there is none.
    Rota* altindaki = i > 0 ? rotalar_.value(i - 1) : nullptr;
    if (ustteydi && yeniUst) odagiYerlestir(yeniUst);
    for (auto* g : QList(gozlemciler_)) {
        if (ustteydi && !kaldirma) {
            g->cikarildi(rota, yeniUst);
        } else {
            g->kaldirildi(rota, altindaki);
        }
    }
    if (auto* k = dynamic_cast<Katman*>(rota->kap_.data())) {
        // Sent while the card still exists, as the counterpart of the start event sent on opening.
        QAccessibleEvent olay(k->kart(), rota->tur_ == RotaTuru::menu ? QAccessible::PopupMenuEnd
                                                                      : QAccessible::DialogEnd);
        QAccessible::updateAccessibility(&olay);
    }
    kaldirVeSil(rota->kap_);
    rota->deleteLater();
    auto t = rota->sonuc_;
    t.tamamla(kaldirma ? QVariant() : sonuc);
}

// Hides everything below the topmost page and raises the rest in list order, so the last route
// ends up on top. For [page A, dialog, page B, menu] ustSayfa is 2: A and the dialog are hidden, B
// and the menu shown. Without a page it stays -1 and nothing is hidden.
void Gezgin::duzenle() {
    qsizetype ustSayfa = -1;
    for (qsizetype i = rotalar_.size() - 1; i >= 0; --i) {
        if (rotalar_[i]->tur_ == RotaTuru::sayfa) {
            ustSayfa = i;
            break;
        }
    }
    for (qsizetype i = 0; i < rotalar_.size(); ++i) {
        QWidget* kap = rotalar_[i]->kap_;
        if (!kap) continue;
        if (i < ustSayfa) {
            kap->hide();
        } else {
            kap->show();
            kap->raise();
        }
    }
    // sizeHint follows the topmost page, so the parent layout has to ask again after each change.
    updateGeometry();
}

void Gezgin::odagiSakla(Rota* rota) {
    // Asks the window rather than the application, so the focus widget is known even while the
    // window is inactive. Focus outside this route's container is not recorded.
    QWidget* odak = window()->focusWidget();
    if (odak && rota->kap_ && rota->kap_->isAncestorOf(odak)) rota->sonOdak_ = odak;
}

void Gezgin::odagiYerlestir(Rota* rota) {
    if (!rota->kap_) return;
    // Geri dönülen rota son odağını alır; yeni açılan rotada açılış kuralı: içeriğin adlandırdığı
    // denetim, yoksa hiçbir denetim (sayfada kap, katmanda kart odakta durur).
    if (rota->sonOdak_ && rota->kap_->isAncestorOf(rota->sonOdak_)) {
        sonraOdakla(rota->sonOdak_);
        return;
    }
    QWidget* kap = rota->kap_;
    if (auto* k = dynamic_cast<Katman*>(kap)) kap = k->kart();
    acilisOdagi(kap);
}

void Gezgin::gozlemciEkle(RotaGozlemcisi* g) {
    // Null and repeated registrations are dropped, so an observer gets each notification once.
    if (g && !gozlemciler_.contains(g)) gozlemciler_.append(g);
}

void Gezgin::gozlemciCikar(RotaGozlemcisi* g) {
    gozlemciler_.removeAll(g);
}

// Starts at the context itself and climbs the parents; a null context gives nullptr.
Gezgin* Gezgin::of(const QObject* baglam) {
    for (const QObject* o = baglam; o; o = o->parent()) {
        if (auto* g = qobject_cast<Gezgin*>(const_cast<QObject*>(o))) return g;
    }
    return nullptr;
}

// Does not stop at the first hit: each navigator further up replaces the previous one, so the
// outermost remains.
Gezgin* Gezgin::kok(const QObject* baglam) {
    Gezgin* son = nullptr;
    for (const QObject* o = baglam; o; o = o->parent()) {
        if (auto* g = qobject_cast<Gezgin*>(const_cast<QObject*>(o))) son = g;
    }
    return son;
}

Rota* Gezgin::rotasi(const QObject* baglam) {
    for (const QObject* o = baglam; o; o = o->parent()) {
        // A container is a direct child of its navigator, so a match is possible only where the
        // parent is a Gezgin. If none of its routes owns this object, the climb goes on to
        // navigators further out.
        auto* g = qobject_cast<Gezgin*>(o->parent());
        if (!g) continue;
        for (Rota* r : g->rotalar_) {
            if (r->kap_.data() == o) return r;
        }
    }
    return nullptr;
}

bool Gezgin::kapat(const QObject* baglam, const QVariant& sonuc) {
    Rota* r = rotasi(baglam);
    if (!r || !r->acik()) return false;
    r->kapat(sonuc);
    return true;
}

QSize Gezgin::sizeHint() const {
    // Dialogs, sheets and menus do not affect the preferred size; without a page the QWidget
    // default applies.
    for (qsizetype i = rotalar_.size() - 1; i >= 0; --i) {
        if (rotalar_[i]->tur_ == RotaTuru::sayfa && rotalar_[i]->kap_)
            return rotalar_[i]->kap_->sizeHint();
    }
    return QWidget::sizeHint();
}

void Gezgin::resizeEvent(QResizeEvent*) {
    // Hidden pages are resized too, so they already have the right size when a close brings them
    // back. For a layer the new size leads to its own resizeEvent, which places the card again.
    for (Rota* r : rotalar_) {
        if (r->kap_) r->kap_->setGeometry(rect());
    }
}

}  // namespace lorbek
