/*
 * Switches a list between cards and a table and remembers the choice per list name.
 * ListeGorunumuDurumu decides which view applies: the choice made on this screen, then the stored
 * value, then the window width. ListeGorunumu asks it on show, on resize and on a button press,
 * and kur() replaces the content through the builder when a rebuild is due. The button handed to
 * the builder leads back to degistir(), which closes the loop.
 */
#include "ekranlar/ortak/liste_gorunumu.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/simgeler.h"
#include "arayuz/tema.h"

namespace lorbek {

GorunumDugmesi::GorunumDugmesi(bool tablo, std::function<void()> basinca, QWidget* ust)
    : QToolButton(ust), tablo_(tablo) {
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(tablo ? QStringLiteral("Kart görünümüne geç")
                     : QStringLiteral("Tablo görünümüne geç"));
    setAccessibleName(QStringLiteral("Tablo görünümü"));
    tekDugum(
        this, QAccessible::Button, [this] { click(); },
        [this](QAccessible::State& s) {
            s.checkable = true;
            s.checked = tablo_;
        });
    if (basinca) {
        connect(this, &QToolButton::clicked, this,
                korumali("görünüm düğmesi", [basinca = std::move(basinca)] { basinca(); }));
    }
    // Simge kendi çizilir: rengi ve boyu temayla değişir.
    temayiIzle(this, [this](const Tema& t) {
        const int boy = t.olcu(24);
        setMinimumSize(t.olcu(QSize(48, 48)));
        setIconSize(QSize(boy, boy));
        setIcon(
            simgeIkonu(tablo_ ? Simge::kartListesi : Simge::tablo, t.sema.yuzeyVaryantUzeri, boy));
    });
}

BaslikVeGorunum::BaslikVeGorunum(QWidget* baslik, GorunumDugmesi* dugme, QWidget* ust)
    : QWidget(ust) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(baslik, 1);
    l->addWidget(dugme, 0);
}

// An empty reader, a failed read and an unknown value all end at the width rule: 599 gives the
// table, 600 gives cards.
bool ListeGorunumuDurumu::oku(const MetaOku& metaOku, const QString& ad, int pencereGenisligi) {
    std::optional<QString> deger;
    try {
        if (metaOku) deger = metaOku(ListeGorunumu::anahtar(ad));
    } catch (const DurumHatasi&) {
        deger.reset();  // kapanmakta olan veritabanı: genişlik varsayılanı
    } catch (...) {
        korumaRaporu("liste görünümü", std::current_exception());
        deger.reset();
    }
    if (deger == QStringLiteral("tablo")) return true;
    if (deger == QStringLiteral("kart")) return false;
    return pencereGenisligi < ListeGorunumu::kDarSinir;
}

bool ListeGorunumuDurumu::gosterilen(const MetaOku& metaOku, const QString& ad,
                                     int pencereGenisligi) const {
    return tablo.has_value() ? *tablo : oku(metaOku, ad, pencereGenisligi);
}

bool ListeGorunumuDurumu::degistir(const MetaOku& metaOku, const MetaYaz& metaYaz,
                                   const QString& ad, int pencereGenisligi) {
    // Flips what is on screen, not what is stored. With nothing stored and a 500 wide window the
    // table is showing, so the first press stores "kart".
    const bool yeni = !gosterilen(metaOku, ad, pencereGenisligi);
    try {
        if (metaYaz)
            metaYaz(ListeGorunumu::anahtar(ad),
                    yeni ? QStringLiteral("tablo") : QStringLiteral("kart"));
    } catch (const DurumHatasi&) {
        // Kapanmakta olan veritabanı: saklanamasa da ekranda değişir.
    } catch (...) {
        korumaRaporu("liste görünümü", std::current_exception());
    }
    tablo = yeni;
    return yeni;
}

ListeGorunumu::ListeGorunumu(MetaOku metaOku, MetaYaz metaYaz, const QString& ad, Kurucu kurucu,
                             QWidget* ust)
    : QWidget(ust),
      metaOku_(std::move(metaOku)),
      metaYaz_(std::move(metaYaz)),
      ad_(ad),
      kurucu_(std::move(kurucu)) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
}

QString ListeGorunumu::anahtar(const QString& ad) {
    return QStringLiteral("liste_gorunumu.") + ad;
}

// Measures the whole window, not this widget, so side panels or margins do not shift the 600
// limit.
int ListeGorunumu::pencereGenisligi() const {
    return window()->width();
}

void ListeGorunumu::setAd(const QString& ad) {
    if (ad == ad_) return;
    ad_ = ad;
    // The choice belonged to the old list; if kept, it would hide the value stored under the new
    // name.
    durum_.tablo.reset();
    kur(true);
}

void ListeGorunumu::yenile() {
    kur(true);
}

void ListeGorunumu::degistir() {
    durum_.degistir(metaOku_, metaYaz_, ad_, pencereGenisligi());
    kur(true);
}

// Without zorla the content is rebuilt only if the view differs or there is no content. Shrinking
// from 700 to 650 with nothing stored changes nothing, while going on to 599 builds the table.
void ListeGorunumu::kur(bool zorla) {
    const bool tablo = durum_.gosterilen(metaOku_, ad_, pencereGenisligi());
    if (!zorla && gosterilen_ == tablo && icerik_) return;
    gosterilen_ = tablo;
    if (icerik_) {
        layout()->removeWidget(icerik_);
        kaldirVeSil(icerik_);
    }
    // A new button is made for each build because its icon, tooltip and checked state follow the
    // flag given at construction. It starts without a parent; the builder takes it over by placing
    // it in a widget, and the parent check below relies on that.
    auto* dugme = new GorunumDugmesi(tablo, [this] { degistir(); });
    dugme->setObjectName(QStringLiteral("gorunum-") + ad_);
    QWidget* yeni = kurucu_ ? kurucu_(this, tablo, dugme) : nullptr;
    if (!dugme->parent()) delete dugme;  // kurucu yerleştirmediyse
    icerik_ = yeni;
    if (yeni) {
        layout()->addWidget(yeni);
        // Qt does not show a child added to an already visible parent by itself.
        yeni->show();
    }
}

void ListeGorunumu::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    QWidget* p = window();
    // The widget may have moved to another window since the last show, so the resize filter moves
    // with it. When it is the window itself, resizeEvent() does this work instead.
    if (p != izlenenPencere_) {
        if (izlenenPencere_) izlenenPencere_->removeEventFilter(this);
        izlenenPencere_ = p;
        if (p != this) p->installEventFilter(this);
    }
    // Görünüm tercihi veritabanından okunur: hata olay işleyicisinden Qt'ye geçmez.
    koru("liste görünümü", [this] { kur(false); });
}

void ListeGorunumu::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (window() == this && isVisible() && !durum_.tablo) {
        koru("liste görünümü", [this] { kur(false); });
    }
}

bool ListeGorunumu::eventFilter(QObject* o, QEvent* e) {
    // Once a choice has been made on this screen, width no longer matters and the stored value is
    // not read on resize.
    if (o == izlenenPencere_ && e->type() == QEvent::Resize && !durum_.tablo) {
        koru("liste görünümü", [this] { kur(false); });
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace lorbek
