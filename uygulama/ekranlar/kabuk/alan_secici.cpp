/*
 * Shows the active firm as a button and lets the user switch firm or account. A click runs the
 * coroutine ac, which has secenekleriKur build the rows and opens them as a bottom sheet or as an
 * anchored menu. The tapped row closes that route with an AlanSecimi; ac then resumes and hands it
 * to secimiUygula, which calls the matching callback in ayar_. Separately, kur redraws the button
 * from ayar_.kurulum whenever the refresher reports a change. The flag acik_ is set while ac
 * waits, so a second list cannot open over the first.
 */
#include "ekranlar/kabuk/alan_secici.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ag/baglanti_izleyici.h"
#include "altyapi/koruma.h"
#include "arayuz/erisim.h"
#include "arayuz/gezgin.h"
#include "arayuz/odak.h"
#include "arayuz/tek_satir_etiket.h"
#include "arayuz/tema.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/kabuk/kabuk_satiri.h"
#include "ekranlar/metinler.h"
#include "kurulum/kesinti_kurulumu.h"

namespace lorbek {

namespace {

// Stands in for the active firm's id when there is none, so that secimiUygula can compare plain
// numbers.
constexpr qint64 kEtkinDegil = -1;

// Seçicinin basılan alanı: tür simgesi, firma adı (ve hesap), değiştir simgesi.
class AlanSeciciDugmesi : public QAbstractButton {
  public:
    explicit AlanSeciciDugmesi(QWidget* ust = nullptr) : QAbstractButton(ust) {
        setFocusPolicy(Qt::StrongFocus);
        setToolTip(QStringLiteral("Firma değiştir"));
    }
    QSize sizeHint() const override {
        QSize s = QAbstractButton::sizeHint();
        // The base hint comes from the layout inside the button; only the height is raised, to a
        // 48 target that scales with the theme.
        s.setHeight(std::max(s.height(), Tema::of(this).olcu(48)));
        return s;
    }
    QSize minimumSizeHint() const override {
        QSize s = QAbstractButton::minimumSizeHint();
        // The minimum gets the same floor, otherwise a tight layout could squeeze the button below
        // the target height.
        s.setHeight(std::max(s.height(), Tema::of(this).olcu(48)));
        return s;
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        const Tema t = Tema::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF alan = QRectF(rect()).adjusted(1, 1, -1, -1);
        if ((underMouse() || isDown()) && isEnabled()) {
            QColor c = t.sema.yuzeyUzeri;
            // The text colour is laid over the background as a faint tint: 12% while pressed, 8%
            // on hover.
            c.setAlphaF(isDown() ? 0.12 : 0.08);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawRoundedRect(alan, 8, 8);
        }
        if (hasFocus()) {
            const qreal k = t.odakKalinligi;
            p.setPen(QPen(t.odakRengi, k));
            p.setBrush(Qt::NoBrush);
            // A pen is centred on its path, so the rectangle shrinks by half the thickness. With k
            // = 2 it moves in by 1 on each side and the ring stays inside alan.
            p.drawRoundedRect(alan.adjusted(k / 2, k / 2, -k / 2, -k / 2), 8, 8);
        }
    }
    void keyPressEvent(QKeyEvent* e) override {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
            e->modifiers() == Qt::NoModifier) {
            // Accepted even when the button is disabled, so the key does not travel on to a parent
            // widget.
            e->accept();
            if (isEnabled()) click();
            return;
        }
        QAbstractButton::keyPressEvent(e);
    }
};

// Menüdeki seçilebilir satırlarda aşağı ve yukarı okları (Tab gibi).
class AlanMenusuTuslari : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int tus = static_cast<QKeyEvent*>(e)->key();
        // Other keys pass through untouched, including Tab, which the focus box handles itself.
        if (tus != Qt::Key_Down && tus != Qt::Key_Up) return false;
        QWidget* w = qobject_cast<QWidget*>(o);
        QWidget* kutu = w ? w->parentWidget() : nullptr;
        while (kutu && !dynamic_cast<OdakKutusu*>(kutu)) kutu = kutu->parentWidget();
        if (kutu) {
            // The arrow is replayed as Tab or Backtab on the nearest enclosing OdakKutusu, so
            // arrows and Tab follow the same focus order.
            QKeyEvent tab(QEvent::KeyPress, tus == Qt::Key_Down ? Qt::Key_Tab : Qt::Key_Backtab,
                          Qt::NoModifier);
            // sendEvent delivers synchronously, so an event on the stack is enough here.
            QCoreApplication::sendEvent(kutu, &tab);
        }
        // The arrow is consumed even when no focus box was found, so the scroll area around the
        // list does not scroll with it.
        return true;
    }
};

// Odak alan bir satır kayan listenin görünür yerine getirilir: oklar ve Tab odağı kaydırma
// alanının kendi zinciri dışından taşır, ilk odak da listenin altındaki etkin firmada olabilir.
class AlanOdagiGorunsun : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::FocusIn) return false;
        auto* w = qobject_cast<QWidget*>(o);
        // Climbs from the focused row to the nearest scroll area and stops there; outer areas are
        // left alone.
        for (QWidget* u = w ? w->parentWidget() : nullptr; u; u = u->parentWidget()) {
            if (auto* alan = qobject_cast<QScrollArea*>(u)) {
                alan->ensureWidgetVisible(w, 0, 0);
                break;
            }
        }
        // The event is only observed: returning true would keep the row from handling its own
        // focus change.
        return false;
    }
};

QLabel* alanSabitMetni(const QString& metin, bool baslik) {
    auto* l = new QLabel(metin);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    // Headings get 12 above to set a group apart from the previous one; plain notes get 4.
    l->setContentsMargins(16, baslik ? 12 : 4, 16, 4);
    if (baslik) baslikYap(l, 3);
    return l;
}

// Türün etiketi; türü olmayan firmada boş. (İşaretçi: g++'ın isteğe bağlı sayım değeri için
// yanlış "başlatılmamış olabilir" uyarısından kaçınır.)
std::optional<QString> alanTurEtiketi(const AlanTuru* t) {
    // A null pointer means the firm has no known type; callers then build their text without one.
    if (!t) return std::nullopt;
    return alanTuruEtiketi(*t);
}

}  // namespace

AlanSecici::AlanSecici(Ayar ayar, QWidget* ust) : QWidget(ust), ayar_(std::move(ayar)) {
    auto* satir = new QHBoxLayout(this);
    satir->setContentsMargins(0, 0, 0, 0);
    satir->setSpacing(4);
    dugme_ = new AlanSeciciDugmesi;
    dugme_->setObjectName(QStringLiteral("alan-secici"));
    auto* l = new QHBoxLayout(dugme_);
    l->setSpacing(12);
    turSimgesi_ = new KabukSimgeEtiketi(KabukSimgesi::calismaAlani, 24);
    l->addWidget(turSimgesi_, 0, Qt::AlignVCenter);
    auto* metinler = new QVBoxLayout;
    metinler->setSpacing(0);
    if (ayar_.tekSatir) {
        // Satırda yer daralınca düğme adın boyundan kısalır (ad "…" ile), en azı sekiz harf.
        dugme_->setSizePolicy(QSizePolicy::Preferred, dugme_->sizePolicy().verticalPolicy());
        // Tek satırlık çubukta ad kırılmaz: harf harf alt alta dizilen ad okunmuyordu.
        kisaAd_ = new TekSatirEtiket;
        kisaAd_->setKalin(true);
        // Satırda adın boyunu ister, yer yetmezse kısalır.
        kisaAd_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Both pointers name the same label. kisaAd_ stays null in the wrapping form, and the
        // theme callback uses that to tell the two forms apart.
        ad_ = kisaAd_;
        hesap_ = new TekSatirEtiket;
        hesap_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    } else {
        ad_ = new QLabel;
        // With an Ignored width the label takes what the layout gives it rather than asking for
        // its full text width, so a long name wraps instead of widening the button.
        ad_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Uzun ad dar satırda kesilmez, alt satıra geçer; düğme yüksekliği onunla büyür.
        ad_->setWordWrap(true);
        QFont kalin = ad_->font();
        kalin.setBold(true);
        ad_->setFont(kalin);
        hesap_ = new QLabel;
        hesap_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        hesap_->setWordWrap(true);
    }
    ad_->setObjectName(QStringLiteral("alan-adi"));
    ad_->setTextFormat(Qt::PlainText);
    // Mouse events fall through to the button, so hovering or clicking on the name acts on the
    // whole button.
    ad_->setAttribute(Qt::WA_TransparentForMouseEvents);
    metinler->addWidget(ad_);
    hesap_->setObjectName(QStringLiteral("hesap-adi"));
    hesap_->setTextFormat(Qt::PlainText);
    hesap_->setAttribute(Qt::WA_TransparentForMouseEvents);
    metinler->addWidget(hesap_);
    l->addLayout(metinler, 1);
    auto* kutu = new QWidget;
    kutu->setObjectName(QStringLiteral("alan-degistir"));
    kutu->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* kutuDuzeni = new QHBoxLayout(kutu);
    kutuDuzeni->setContentsMargins(0, 0, 0, 0);
    degistirSimgesi_ = new KabukSimgeEtiketi(KabukSimgesi::degistir, 24,
                                             [](const RenkSemasi& s, bool) { return s.birincil; });
    kutuDuzeni->addWidget(degistirSimgesi_, 0, Qt::AlignCenter);
    l->addWidget(kutu);
    // Menü seçicinin sol kenarının 8 sağında açılır.
    capa_ = new QWidget(dugme_);
    // The anchor is in no layout: its geometry is set by hand in kur and again just before the
    // menu opens.
    capa_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The captured l and kutu both belong to dugme_, the widget being watched here. Sizes that
    // follow the theme's scale are set in this callback instead of once in the constructor.
    temayiIzle(dugme_, [this, l, kutu](const Tema& t) {
        // Tek satırlık çubukta düğme çubuğun öbür düğmeleri kadar (48): üst ve alt pay yok.
        const int dik = ayar_.tekSatir ? 0 : t.olcu(4);
        l->setContentsMargins(t.olcu(12), dik, 0, dik);
        // Satır kıran ad yüksekliği genişlikten hesaplatır; o hesap sizeHint'i atlar, 48'i
        // en küçük yükseklik tutar.
        dugme_->setMinimumHeight(t.olcu(48));
        dugme_->updateGeometry();
        kutu->setFixedSize(t.olcu(QSize(40, 48)));
        QColor c = t.sema.yuzeyVaryantUzeri;
        hesap_->setStyleSheet(QStringLiteral("color: %1;").arg(qssRenk(c)));
        if (kisaAd_) {
            // Ad en az sekiz harflik yer tutar: seçici daralınca önce çubuğun öbür parçaları
            // (bölüm etiketleri, bağlantı sözcüğü) yer verir.
            QFont f = kisaAd_->font();
            f.setBold(true);
            // Measured with the bold font, because the name is drawn bold. An average character of
            // 9 pixels gives a minimum of 72.
            kisaAd_->setMinimumWidth(QFontMetrics(f).averageCharWidth() * 8);
        }
    });
    satir->addWidget(dugme_, 1);
    // Adding the widget to the layout makes the selector its parent, which then owns it.
    if (ayar_.sonEk) satir->addWidget(ayar_.sonEk, 0, Qt::AlignVCenter);
    // Assistive technology goes through click(), so it has the same effect as the mouse and does
    // nothing while the button is disabled.
    tekDugum(dugme_, QAccessible::Button, [this] { dugme_->click(); });
    connect(dugme_, &QAbstractButton::clicked, this,
            korumali("firma seçici", [this] { korumaliBaslat("firma seçimi", ac()); }));
    yenileyici_ = new Yenileyici(this, [this] { kur(); });
    if (ayar_.kurulum) yenileyici_->izle(static_cast<Gozlenebilir*>(ayar_.kurulum.get()));
    // The first fill does not wait for a notification; without a kurulum it simply leaves the
    // selector hidden.
    kur();
}

// Types derived from the firms' packages go in first and ek is inserted over them, so ek wins for
// the same id. If firm 7 has type A by package and B in ek, the result is B. Firms whose package
// yields no type get no entry unless ek has one.
AlanSecici::Turler AlanSecici::turleriBirlestir(const QList<FirmaOzeti>& firmalar,
                                                const Turler& ek) {
    Turler t;
    for (const FirmaOzeti& f : firmalar) {
        if (const auto tur = alanTuruPaketten(f.edition)) t.insert(f.id, *tur);
    }
    for (auto it = ek.cbegin(); it != ek.cend(); ++it) t.insert(it.key(), it.value());
    return t;
}

QList<AlanSecici::Grup> AlanSecici::grupla(const QList<FirmaOzeti>& firmalar,
                                           const Turler& turler) {
    // Groups follow the order of kAlanTurleri, with untyped firms last; inside a group the input
    // order is kept. Firms 1 (A), 2 (no type) and 3 (A) give A: 1, 3 and then the untyped group:
    // 2.
    QList<Grup> gruplar;
    auto ekle = [&](std::optional<AlanTuru> tur) {
        QList<FirmaOzeti> l;
        for (const FirmaOzeti& f : firmalar) {
            const auto it = turler.constFind(f.id);
            const std::optional<AlanTuru> ft =
                it == turler.cend() ? std::nullopt : std::optional<AlanTuru>(it.value());
            // Two empty optionals compare equal, so the same lambda also collects the untyped
            // firms.
            if (ft == tur) l << f;
        }
        // Empty groups are skipped, so no heading appears without rows under it.
        if (!l.isEmpty()) gruplar << Grup{tur, l};
    };
    for (AlanTuru t : kAlanTurleri) ekle(t);
    ekle(std::nullopt);
    return gruplar;
}

std::optional<QString> AlanSecici::acikHesap() const {
    // The account name matters only when there is another account to confuse it with; otherwise it
    // is left out of the button and its spoken name.
    return ayar_.digerHesaplar.isEmpty() ? std::nullopt : ayar_.hesapAdi;
}

QList<FirmaOzeti> AlanSecici::eklenebilir() const {
    if (!ayar_.kurulum) return {};
    const auto& izleyici = ayar_.kurulum->izleyici();
    // Firms are offered for adding only while the connection is known to be online; a missing
    // watcher counts as offline.
    if (!izleyici || izleyici->durum() != BaglantiDurumu::cevrimici) return {};
    return ayar_.kurulum->eklenebilirFirmalar();
}

bool AlanSecici::tek() const {
    // True for no firms as well as for one: in both cases there is nothing to switch to.
    return !ayar_.kurulum || ayar_.kurulum->firmalar().size() < 2;
}

std::optional<FirmaOzeti> AlanSecici::etkinFirma() const {
    if (!ayar_.kurulum) return std::nullopt;
    const auto id = ayar_.kurulum->etkinFirmaId();
    if (!id) return std::nullopt;
    // An active id that is not in the firm list yields no firm, so kur hides the selector and ac
    // refuses to open.
    for (const FirmaOzeti& f : ayar_.kurulum->firmalar()) {
        if (f.id == *id) return f;
    }
    return std::nullopt;
}

void AlanSecici::kur() {
    const auto firma = etkinFirma();
    // Üstsüzken (kurulurken) gösterilmez: ayrı bir pencere açıp etkinliği alıyordu; üstüyle
    // birlikte görünür.
    if (!firma || !isWindow()) setVisible(firma.has_value());
    // The old texts stay in the hidden labels and are overwritten once a firm is active again.
    if (!firma) return;
    const auto it = ayar_.turler.constFind(firma->id);
    // Points into ayar_.turler, so it is valid only while that map is unchanged; it is used within
    // this call alone.
    const AlanTuru* tur = it == ayar_.turler.cend() ? nullptr : &it.value();
    turSimgesi_->setSimge(tur ? alanTuruSimgesi(*tur) : KabukSimgesi::calismaAlani);
    ad_->setText(firma->name);
    const auto hesap = acikHesap();
    hesap_->setVisible(hesap.has_value());
    hesap_->setText(hesap ? Metinler::acikHesap(*hesap) : QString());
    QString sesli = Metinler::firmaDegistirEtiketi(firma->name, alanTurEtiketi(tur));
    if (hesap) sesli += QStringLiteral(", ") + Metinler::acikHesap(*hesap);
    dugme_->setAccessibleName(sesli);
    // While a change is in progress the button is disabled; ac checks the same condition again,
    // because it can be reached after the state has moved on.
    const bool etkin = !ayar_.kurulum->surenDegisim();
    dugme_->setEnabled(etkin);
    degistirSimgesi_->setEnabled(etkin);
    // Seçici kapalıyken de rengi değişsin (çizim izleyicisi etkinliği okur).
    degistirSimgesi_->update();
    const Tema t = Tema::of(this);
    capa_->setGeometry(t.olcu(8), 0, 1, std::max(1, dugme_->height()));
}

// Requires a non-null ayar_.kurulum, which ac ensures by checking etkinFirma first. The returned
// widget has no parent yet, so the caller must place it. odaklanacak is written only when the
// active firm has a row, so the caller must start it at null.
QWidget* AlanSecici::secenekleriKur(bool sayfa, QWidget** odaklanacak) {
    auto* icerik = new QWidget;
    auto* l = new QVBoxLayout(icerik);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(sayfa ? 2 : 0);
    // Both filters are children of icerik and live as long as the rows they watch. Arrow keys are
    // remapped only in the menu form.
    auto* tuslar = sayfa ? nullptr : new AlanMenusuTuslari(icerik);
    auto* gorunsun = new AlanOdagiGorunsun(icerik);
    const auto etkin = etkinFirma();
    auto satirEkle = [&](KabukSatiri* s, AlanSecimi secim, const QString& anahtar) {
        s->setObjectName(anahtar);
        // The selection travels as the route's result: ac, waiting on that route, receives this
        // QVariant.
        s->setDokununca([s, secim] { Gezgin::kapat(s, QVariant::fromValue(secim)); });
        if (tuslar) s->installEventFilter(tuslar);
        s->installEventFilter(gorunsun);
        l->addWidget(s);
    };
    const int yukseklik = sayfa ? 56 : 48;

    // Firmalar türlerine göre.
    for (const Grup& g : grupla(ayar_.kurulum->firmalar(), ayar_.turler)) {
        l->addWidget(alanSabitMetni(
            g.first ? alanTuruGrupBasligi(*g.first) : QStringLiteral("Diğer alanlar"), true));
        for (const FirmaOzeti& f : g.second) {
            const bool aktif = etkin && etkin->id == f.id;
            KabukSatiri::Ayar a;
            a.ikon = g.first ? alanTuruSimgesi(*g.first) : KabukSimgesi::calismaAlani;
            a.etiket = f.name;
            a.secilebilir = true;
            a.secili = aktif;
            a.enAzYukseklik = yukseklik;
            if (aktif) {
                a.sonIkon = KabukSimgesi::onay;
                a.sonIkonAnahtari = QStringLiteral("alan-etkin-isareti");
                a.sonMetin = QStringLiteral("Etkin");
                a.sesliAd = Metinler::etkinAlanSatiri(f.name);
            }
            auto* s = new KabukSatiri(std::move(a));
            satirEkle(s, {AlanSecimi::Tur::firma, f.id}, QStringLiteral("alan-%1").arg(f.id));
            // Focus will start on the active firm, so the keyboard user begins from the current
            // choice.
            if (aktif) *odaklanacak = s;
        }
    }
    const QList<FirmaOzeti> eklenecekler = eklenebilir();
    if (tek()) {
        // The wording depends on whether there are firms to add, which are then listed just below.
        auto* aciklama = alanSabitMetni(Metinler::baskaFirmaYok(!eklenecekler.isEmpty()), false);
        aciklama->setObjectName(QStringLiteral("baska-firma-yok"));
        l->addWidget(aciklama);
    }
    if (!eklenecekler.isEmpty()) {
        l->addWidget(new KabukAyirici(16));
        l->addWidget(alanSabitMetni(QStringLiteral("Uygulamaya eklenebilecek firmalar"), true));
        for (const FirmaOzeti& f : eklenecekler) {
            const auto paketTuru = alanTuruPaketten(f.edition);
            // Points into the local optional, so it must not outlive this loop turn; the row
            // receives only values derived from it.
            const AlanTuru* tur = paketTuru ? &*paketTuru : nullptr;
            KabukSatiri::Ayar a;
            a.ikon = tur ? alanTuruSimgesi(*tur) : KabukSimgesi::isletmeEkle;
            a.etiket = Metinler::firmaEkle(f.name);
            a.altMetin = tur ? alanTuruEtiketi(*tur) : QString();
            a.sonIkon = KabukSimgesi::arti;
            a.sesliAd = Metinler::firmaEkleEtiketi(f.name, alanTurEtiketi(tur));
            a.enAzYukseklik = yukseklik;
            satirEkle(new KabukSatiri(std::move(a)), {AlanSecimi::Tur::eklenecekFirma, f.id},
                      QStringLiteral("ekle-%1").arg(f.id));
        }
    }
    l->addWidget(new KabukAyirici(16));
    if (!ayar_.digerHesaplar.isEmpty()) {
        l->addWidget(alanSabitMetni(QStringLiteral("Hesaplar"), true));
        for (const Hesap& h : std::as_const(ayar_.digerHesaplar)) {
            const QString ad = h.ad.value_or(QStringLiteral("Eşlenmemiş hesap"));
            KabukSatiri::Ayar a;
            a.ikon = KabukSimgesi::hesapDegistir;
            a.etiket = Metinler::hesabaGec(ad);
            a.altMetin = h.adresKisa().value_or(QString());
            a.sesliAd = Metinler::hesabaGecEtiketi(ad, h.adresKisa());
            a.enAzYukseklik = yukseklik;
            satirEkle(new KabukSatiri(std::move(a)), {AlanSecimi::Tur::hesap, h.id},
                      QStringLiteral("hesap-%1").arg(h.id));
        }
    }
    KabukSatiri::Ayar a;
    a.ikon = KabukSimgesi::kisiEkle;
    a.etiket = QStringLiteral("Başka hesap ekle");
    a.enAzYukseklik = yukseklik;
    // The id 0 is a filler: secimiUygula does not read it for this kind.
    satirEkle(new KabukSatiri(std::move(a)), {AlanSecimi::Tur::hesapEkle, 0},
              QStringLiteral("baska-hesap"));
    return icerik;
}

QCoro::Task<> AlanSecici::ac() {
    // The selector can be destroyed while the list is open, so it is watched from before the first
    // suspension.
    QPointer<AlanSecici> self(this);
    Gezgin* gezgin = Gezgin::of(this);
    // The order matters: etkinFirma returns nothing without a kurulum, so the dereference after it
    // is reached only when one exists.
    if (acik_ || !gezgin || !etkinFirma() || ayar_.kurulum->surenDegisim()) co_return;
    QWidget* odaklanacak = nullptr;
    QWidget* icerik = nullptr;
    Rota* rota = nullptr;
    KatmanAyari katman;
    katman.ad = QStringLiteral("alan-secimi");
    katman.etiket = QStringLiteral("Firma değiştir");
    if (!ayar_.genis) {
        auto* sayfa = new QWidget;
        auto* l = new QVBoxLayout(sayfa);
        l->setContentsMargins(0, 0, 0, 0);
        auto* baslik = new QLabel(QStringLiteral("Firma değiştir"));
        baslik->setTextFormat(Qt::PlainText);
        baslik->setContentsMargins(16, 0, 16, 8);
        baslikYap(baslik, 2);
        l->addWidget(baslik);
        auto* kaydirma = new KabukKaydirmasi;
        QWidget* liste = secenekleriKur(true, &odaklanacak);
        kaydirma->setIcerik(liste);
        l->addWidget(kaydirma, 1);
        // Sayfa içeriği kadar uzar, en çok ekranın %80'i.
        sayfa->setMaximumHeight(std::max(1, int(gezgin->height() * 0.8)));
        icerik = sayfa;
        rota = gezgin->ac(RotaTuru::altSayfa, icerik, katman);
    } else {
        // Büyük yazıda küçük pencerede menü pencereden uzun ve geniş olabilir: liste kayar,
        // genişlik pencereye sığar; satırlar sıkışmaz, kesilmez.
        const Tema t = Tema::of(this);
        const int pencereyeSigan = std::max(1, gezgin->width() - 16);
        auto* kaydirma = new KabukKaydirmasi(secenekleriKur(false, &odaklanacak));
        // Both bounds are capped by the window less 16. At normal scale a 300 wide window leaves
        // 284, so the menu ranges from 280 to 284; at 200 wide both bounds become 184.
        kaydirma->setMinimumWidth(std::min(t.olcu(280), pencereyeSigan));
        kaydirma->setMaximumWidth(std::min(t.olcu(420), pencereyeSigan));
        icerik = kaydirma;
        // The button may have changed height since the last kur, and the menu is positioned from
        // this anchor.
        capa_->setGeometry(t.olcu(8), 0, 1, std::max(1, dugme_->height()));
        capa_->show();
        rota = gezgin->ac(RotaTuru::menu, icerik, katman, capa_);
    }
    // Set before the await, so another click while the list is open returns at the guard above.
    acik_ = true;
    kur();
    if (odaklanacak) sonraOdakla(odaklanacak);
    auto bekleme = rota->bekle();
    const QVariant sonuc = co_await bekleme;
    // From here on members are used again, which is allowed only if the selector survived the
    // wait.
    if (!self) co_return;
    acik_ = false;
    kur();
    // Only a tapped row yields an AlanSecimi. A list closed in another way gives a different or
    // empty variant, which becomes no selection.
    secimiUygula(sonuc.metaType() == QMetaType::fromType<AlanSecimi>()
                     ? std::optional<AlanSecimi>(sonuc.value<AlanSecimi>())
                     : std::nullopt);
}

void AlanSecici::secimiUygula(std::optional<AlanSecimi> secim) {
    const auto etkin = etkinFirma();
    const qint64 etkinId = etkin ? etkin->id : kEtkinDegil;
    // Closing without a choice and picking the firm that is already active are treated alike: no
    // callback runs and focus returns to the button.
    if (!secim || (secim->tur == AlanSecimi::Tur::firma && secim->id == etkinId)) {
        sonraOdakla(dugme_);
        return;
    }
    // Sahibi seçici yeniden kurabilir: işler önce kopyalanır.
    switch (secim->tur) {
        case AlanSecimi::Tur::firma: {
            const auto is = ayar_.firmaSecildi;
            // An unset callback makes the choice a no-op. Nothing may touch members after this
            // call, since the owner can replace the selector inside it.
            if (is) is(secim->id);
            break;
        }
        case AlanSecimi::Tur::eklenecekFirma: {
            const auto is = ayar_.firmaEkle;
            if (is) is(secim->id);
            break;
        }
        case AlanSecimi::Tur::hesap: {
            const auto is = ayar_.hesapSecildi;
            if (is) is(secim->id);
            break;
        }
        case AlanSecimi::Tur::hesapEkle: {
            const auto is = ayar_.hesapEkle;
            if (is) is();
            break;
        }
    }
}

}  // namespace lorbek
