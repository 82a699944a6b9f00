/*
 * Builds the company picker and the site picker and keeps each in step with the object it
 * reflects: a Yenileyici watches the company setup or the resident session and runs kur() to
 * refresh the widget. Choices travel the other way, through callbacks into coroutines that change
 * that object or through functions supplied by the owner when another account is involved. The
 * company picker reports its results by announcement, and by a bar message too where sight of the
 * text matters. The coroutines hold their widget through a QPointer, because it can be destroyed
 * while they wait.
 */
#include "masaustu/masaustu_secicileri.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QToolButton>

#include "ag/ag_hatasi.h"
#include "ag/api_hatasi.h"
#include "altyapi/koruma.h"
#include "arayuz/bildirim_cubugu.h"
#include "arayuz/gezgin.h"
#include "arayuz/tema.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/kabuk/alan_secici.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/simge_dugmesi.h"
#include "kurulum/kesinti_kurulumu.h"
#include "masaustu/masaustu_kabugu.h"
#include "sakin/sakin_oturumu.h"

namespace lorbek {

namespace {

// Gives an empty name when no company in the list has this id.
QString seciciFirmaAdi(const QList<FirmaOzeti>& liste, qint64 id) {
    for (const auto& f : liste)
        if (f.id == id) return f.name;
    return QString();
}

// Seçicinin iletisi: kabuğun bildirim çubuğunda sıraya girer (yoksa uygulamanınkinde).
void seciciIletisi(QWidget* w, const QString& metin) {
    if (auto* b = MasaustuBildirimi::of(w)) {
        MasaustuBildirimi::Ileti i;
        i.metin = metin;
        b->kuyruga(std::move(i));
    } else {
        BildirimCubugu::bildir(w, metin);
    }
    // The shell's bar makes no announcement of its own, so the text is announced here whichever
    // bar took it.
    duyur(w, metin);
}

}  // namespace

// --- işletme -------------------------------------------------------------------------------

const QString MasaustuAlanSecici::kDegistirilemedi =
    QStringLiteral("Alan değiştirilemedi. Yeniden deneyin.");
const QString MasaustuAlanSecici::kEklenemedi =
    QStringLiteral("Firma eklenemedi. Yeniden deneyin.");

MasaustuAlanSecici::MasaustuAlanSecici(std::shared_ptr<KesintiKurulumu> kurulum,
                                       std::function<void()> hesapEkle, QList<Hesap> digerHesaplar,
                                       std::function<void(qint64)> hesapSec,
                                       std::optional<QString> hesapAdi, QWidget* ust)
    : QWidget(ust),
      kurulum_(std::move(kurulum)),
      hesapEkle_(std::move(hesapEkle)),
      digerHesaplar_(std::move(digerHesaplar)),
      hesapSec_(std::move(hesapSec)),
      hesapAdi_(std::move(hesapAdi)) {
    setObjectName(QStringLiteral("masaustu-alan-secici"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    yenileyici_ = new Yenileyici(this, [this] { kur(); });
    yenileyici_->izle(kurulum_.get());
    // The watcher covers later changes; this call builds the first state.
    kur();
}

AlanSecici* MasaustuAlanSecici::secici() const {
    return static_cast<AlanSecici*>(secici_.data());
}

void MasaustuAlanSecici::kur() {
    // The picker is rebuilt from nothing on each refresh. Deleting it before the check also clears
    // the QPointer, so secici() gives nullptr when the list turns out empty.
    delete secici_.data();
    if (!kurulum_ || kurulum_->firmalar().isEmpty()) {
        setFocusProxy(nullptr);
        setFixedSize(0, 0);
        return;
    }
    // Undoes setFixedSize(0, 0), which pins both the minimum and the maximum. Without these two
    // lines a picker built after an empty list would stay squeezed to nothing.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    AlanSecici::Ayar a;
    a.kurulum = kurulum_;
    a.turler = AlanSecici::turleriBirlestir(kurulum_->firmalar(), {});
    a.genis = true;
    a.tekSatir = true;
    // The callbacks live in the child picker and reach this object through a QPointer, so a call
    // that comes after its destruction does nothing.
    QPointer<MasaustuAlanSecici> self(this);
    a.firmaSecildi = [self](qint64 id) {
        if (self) korumaliBaslat("firma seçimi", self->sec(id));
    };
    a.hesapEkle = hesapEkle_;
    a.digerHesaplar = digerHesaplar_;
    a.hesapSecildi = hesapSec_;
    a.hesapAdi = hesapAdi_;
    a.firmaEkle = [self](qint64 id) {
        if (self) korumaliBaslat("firma ekleme", self->ekle(id));
    };
    secici_ = new AlanSecici(std::move(a));
    layout()->addWidget(secici_);
    setFocusProxy(secici_);
}

QCoro::Task<> MasaustuAlanSecici::sec(qint64 firmaId) {
    if (!kurulum_ || kurulum_->etkinFirmaId() == firmaId || kurulum_->surenDegisim()) co_return;
    QPointer<MasaustuAlanSecici> self(this);
    // The shared pointer and the name are taken before the wait: the setup must outlive the change
    // even if this widget goes, and the list may look different afterwards.
    const auto kurulum = kurulum_;
    const QString ad = seciciFirmaAdi(kurulum->firmalar(), firmaId);
    bool oldu = false;
    try {
        auto gorev = kurulum->firmaDegistir(firmaId);
        co_await gorev;
        oldu = true;
    } catch (...) {
        korumaRaporu("firma değiştirme", std::current_exception());
    }
    // A failure has already been reported above by this point; only what the user sees or hears
    // needs the widget to be alive.
    if (!self) co_return;
    // Success is only announced, while a failure also puts a message in the bar through ileti().
    if (oldu)
        duyur(self, Metinler::alanaGecildi(ad));
    else
        self->ileti(kDegistirilemedi);
}

QCoro::Task<> MasaustuAlanSecici::ekle(qint64 firmaId) {
    if (!kurulum_) co_return;
    QPointer<MasaustuAlanSecici> self(this);
    const auto kurulum = kurulum_;
    // The name is read from the addable companies, and before the request, since a successful
    // addition may take the company off that list.
    const QString ad = seciciFirmaAdi(kurulum->eklenebilirFirmalar(), firmaId);
    QString metin;
    try {
        auto gorev = kurulum->firmaEkle(firmaId);
        co_await gorev;
        metin = Metinler::firmaEklendi(ad);
    } catch (const ApiHatasi& e) {
        metin = e.mesaj();
    } catch (const AgHatasi& e) {
        metin = agNedeniMetni(e.neden());
    } catch (...) {
        korumaRaporu("firma ekleme", std::current_exception());
        metin = kEklenemedi;
    }
    if (self) self->ileti(metin);
}

void MasaustuAlanSecici::ileti(const QString& metin) {
    seciciIletisi(this, metin);
}

// --- sakin ---------------------------------------------------------------------------------

MasaustuSakinSecici::MasaustuSakinSecici(std::shared_ptr<SakinOturumu> oturum,
                                         QList<Hesap> digerHesaplar,
                                         std::function<void(qint64)> hesapSec,
                                         std::function<void()> hesapEkle, QWidget* ust)
    : QWidget(ust),
      oturum_(std::move(oturum)),
      digerHesaplar_(std::move(digerHesaplar)),
      hesapSec_(std::move(hesapSec)),
      hesapEkle_(std::move(hesapEkle)) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* d = new SimgeDugmesi(Simge::bina, [](const RenkSemasi& s, bool) { return s.yuzeyUzeri; });
    d->setObjectName(QStringLiteral("masaustu-sakin-secici"));
    d->setToolTip(QStringLiteral("Site ve hesap seç"));
    d->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    d->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    d->setMinimumHeight(48);
    connect(d, &QToolButton::clicked, this,
            korumali("sakin seçicisi", [this] { korumaliBaslat("sakin seçicisi", ac()); }));
    dugme_ = d;
    l->addWidget(d, 0, Qt::AlignLeft | Qt::AlignVCenter);
    l->addStretch(1);
    setFocusProxy(d);
    yenileyici_ = new Yenileyici(this, [this] { kur(); });
    yenileyici_->izle(oturum_.get());
    kur();
}

QString MasaustuSakinSecici::ad() const {
    // Covers both a missing session and a session without a selected site; kur() uses the same
    // fallback for the accessible name.
    const auto f = oturum_ ? oturum_->seciliFirma() : std::nullopt;
    return f ? f->ad : QStringLiteral("Lorbek");
}

void MasaustuSakinSecici::kur() {
    const QString a = ad();
    // Tek satır, sığmazsa üç noktayla; açılır oku adın ardında.
    const int sinir = std::max(96, width() - 96);
    // The limit is the width less 96 pixels, but at least 96: a width of 300 allows 204 pixels for
    // the name, while 150 would leave 54 and so gets 96.
    dugme_->setText(dugme_->fontMetrics().elidedText(a, Qt::ElideRight, sinir) +
                    QStringLiteral("  ▾"));
    // Assistive technology gets the whole name, without the cut or the arrow of the visible text.
    dugme_->setAccessibleName(a);
    dugme_->setAccessibleDescription(dugme_->toolTip());
}

QList<MasaustuSakinSecici::Oge> MasaustuSakinSecici::ogeler() const {
    QList<Oge> o;
    if (oturum_) {
        // Sites get a true or false mark, while the account entries below get none. Without a
        // session the menu still offers the accounts.
        const auto secili = oturum_->seciliFirma();
        for (const SakinFirma& f : oturum_->firmalar())
            o.append({f.ad, f.id, secili && secili->id == f.id});
    }
    // Account ids are shifted below -1 so that one number can carry all three kinds of choice: id
    // 0 becomes -2 and id 5 becomes -7, leaving -1 free for adding an account. This relies on site
    // and account ids not being negative.
    for (const Hesap& h : digerHesaplar_)
        o.append({h.ad.value_or(QStringLiteral("Eşlenmemiş hesap")), -h.id - 2, std::nullopt});
    o.append({QStringLiteral("Başka hesap ekle"), -1, std::nullopt});
    return o;
}

// Reverses the coding of ogeler(): -7 gives back account 5, -1 starts adding an account, and zero
// or above is taken as a site id. A choice whose callback or session is missing is ignored.
void MasaustuSakinSecici::secimiUygula(qint64 deger) {
    if (deger == -1) {
        if (hesapEkle_) hesapEkle_();
    } else if (deger < -1) {
        if (hesapSec_) hesapSec_(-deger - 2);
    } else if (oturum_) {
        oturum_->firmaSec(deger);
    }
}

QCoro::Task<> MasaustuSakinSecici::ac() {
    Gezgin* gezgin = Gezgin::of(this);
    if (!gezgin) co_return;
    QPointer<MasaustuSakinSecici> self(this);
    QList<MenuOgesi> ogeler;
    // The local list hides the member function of the same name, hence the explicit this.
    for (const Oge& o : this->ogeler()) {
        QString anahtar = o.deger >= 0    ? QStringLiteral("masaustu-site-%1").arg(o.deger)
                          : o.deger == -1 ? QStringLiteral("masaustu-hesap-ekle")
                                          : QStringLiteral("masaustu-hesap-%1").arg(-o.deger - 2);
        ogeler.append({o.etiket, o.deger, true, anahtar, o.isaretli});
    }
    KatmanAyari ayar;
    ayar.ad = QStringLiteral("masaustu-sakin-menusu");
    ayar.etiket = QStringLiteral("Site ve hesap seç");
    auto secim = gezgin->menu(ogeler, dugme_, ayar);
    const QVariant cevap = co_await secim;
    // An invalid answer must stop here: toLongLong() would turn it into 0, which secimiUygula()
    // reads as a site id. The widget may also have gone while the menu was open.
    if (!self || !cevap.isValid()) co_return;
    self->secimiUygula(cevap.toLongLong());
}

}  // namespace lorbek
