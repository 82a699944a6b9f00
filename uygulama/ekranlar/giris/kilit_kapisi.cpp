/*
 * Swaps the wrapped application for a PIN layer and back. KilitKapisiDurumu holds the lock flag
 * and decides from input events, an idle timer, lifecycle changes and session changes; KilitKapisi
 * does the showing. After construction the flag changes through kilitKoy, which calls goster() to
 * bring the widgets in line with it. On a shared device the flag follows whether the session has
 * an open vault, so locking also signs out and opening needs a sign-in.
 */
#include "ekranlar/giris/kilit_kapisi.h"

#include <QApplication>
#include <QGridLayout>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/ekran.h"
#include "arayuz/gezgin.h"
#include "arayuz/kapsam.h"
#include "arayuz/kilit_durumu.h"
#include "arayuz/olay_dinleyicileri.h"
#include "ekranlar/giris/kullanici_secimi.h"
#include "ekranlar/giris/pin_ekrani.h"
#include "kullanicilar/oturum_yoneticisi.h"

namespace lorbek {

// --- PinKatmani -------------------------------------------------------------------------

PinKatmani::PinKatmani(Ayar ayar, QWidget* ust) : OdakKutusu(ust) {
    // The session pointer alone picks the page. KilitKapisi::goster fills it in just for shared
    // devices, so a session that is not shared still leads to the PIN screen.
    const bool paylasimli = static_cast<bool>(ayar.oturum);
    setObjectName(paylasimli ? QStringLiteral("kilit-paylasimli") : QStringLiteral("kilit-tek"));
    setProperty("sayfa", true);
    setAttribute(Qt::WA_StyledBackground);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    gezgin_ = new Gezgin;
    l->addWidget(gezgin_);
    QWidget* sayfa = nullptr;
    if (paylasimli) {
        KullaniciSecimi::Ayar k;
        k.oturum = ayar.oturum;
        k.acildi = ayar.acildi;
        k.pinUnutuldu = ayar.pinUnutuldu;
        k.zamanlayici = ayar.zamanlayici;
        sayfa = new KullaniciSecimi(std::move(k));
    } else {
        PinEkraniAyari p;
        p.mod = PinModu::ac;
        p.pinDeposu = ayar.pinDeposu;
        p.tamam = ayar.acildi;
        p.pinUnutuldu = ayar.pinUnutuldu;
        p.biyometri = ayar.biyometri;
        p.hesapAdi = ayar.hesapAdi;
        p.zamanlayici = ayar.zamanlayici;
        sayfa = new PinEkrani(std::move(p));
    }
    gezgin_->ac(RotaTuru::sayfa, sayfa);
    setKapan(true);
}

// --- KilitKapisiDurumu ------------------------------------------------------------------

KilitKapisiDurumu::KilitKapisiDurumu(KilitKapisi* kapi, KilitKapisiAyari ayar)
    : QObject(kapi), kapi_(kapi), ayar_(std::move(ayar)) {
    sonEtkinlik_ = ayar_.saat();
    // The flag is written directly, not through kilitKoy: this runs inside the KilitKapisi
    // constructor while its durum_ is still null, and goster() would dereference it.
    if (ayar_.etkin) kilitli_ = paylasimli() ? !girisVar() : ayar_.acilistaKilitli;
    // İşaretçi basma, tekerlek ve her tuş: olaylar tüketilmez, hedeflerine gider.
    dinleyici_ = OlayDinleyicileri::ortak().ekle(this, [this](QObject* alici, QEvent* olay) {
        if (!OlayDinleyicileri::etkinlikMi(olay)) return;
        auto* w = qobject_cast<QWidget*>(alici);
        // Input in another top-level window does not count as activity here.
        if (!w || w->window() != kapi_->window()) return;
        etkinlik();
    });
    connect(&YasamDongusu::ortak(), &YasamDongusu::degisti, this,
            korumali("kilit kapısı yaşam döngüsü", [this](YasamDurumu d) { yasamDegisti(d); }));
    oturumuDinle();
    if (ayar_.etkin && !kilitli_) zamanla();
}

KilitKapisiDurumu::~KilitKapisiDurumu() {
    OlayDinleyicileri::ortak().kaldir(dinleyici_);
    iptal();
}

bool KilitKapisiDurumu::paylasimli() const {
    return ayar_.oturum && ayar_.oturum->paylasimli();
}

bool KilitKapisiDurumu::girisVar() const {
    return ayar_.oturum && ayar_.oturum->acikKasa();
}

bool KilitKapisiDurumu::gosteriliyor() const {
    return takiliMi(kapi_);
}

// The old connection is cut first; otherwise a session replaced by ayarla could still change the
// lock.
void KilitKapisiDurumu::oturumuDinle() {
    disconnect(oturumBaglantisi_);
    if (ayar_.oturum) {
        oturumBaglantisi_ = ayar_.oturum->dinle(this, [this] { oturumDegisti(); });
    }
}

// With the default bosSure of 15 minutes, activity at minute 14 moves the lock to minute 29.
void KilitKapisiDurumu::etkinlik() {
    if (!ayar_.etkin || kilitli_) return;
    sonEtkinlik_ = ayar_.saat();
    zamanla();
}

void KilitKapisiDurumu::zamanla() {
    iptal();
    QPointer<KilitKapisiDurumu> self(this);
    zamanlayiciCalisiyor_ = true;
    // Zamanlayıcı kendi işinde yok edilmez: kilitleme onu yalnız durdurur.
    zamanlayici_ = ayar_.zamanlayici(ayar_.bosSure, [self] {
        if (self) self->kilitle();
    });
}

// The timer object survives a stop, so the separate flag tells whether it is running.
void KilitKapisiDurumu::iptal() {
    if (zamanlayici_) zamanlayici_->durdur();
    zamanlayiciCalisiyor_ = false;
}

// goster() reads the flag, so the flag is set first. The signal comes last, once the layer is in
// place, and just for a real change.
void KilitKapisiDurumu::kilitKoy(bool kilitli) {
    const bool degisti = kilitli != kilitli_;
    kilitli_ = kilitli;
    kapi_->goster();
    if (degisti) emit kilitDegisti(kilitli);
}

void KilitKapisiDurumu::kilitle() {
    iptal();
    if (!gosteriliyor() || kilitli_ || !ayar_.etkin) return;
    // Kilit çıkıştan önce konur: çıkışın bildirimi kapıyı zaten kilitli bulur.
    kilitKoy(true);
    if (paylasimli()) korumaliBaslat("kilitlenirken çıkış", ayar_.oturum->cik());
}

void KilitKapisiDurumu::ac() {
    if (!gosteriliyor()) return;
    if (paylasimli() && !girisVar()) return;
    kilitKoy(false);
    // Time spent locked must not count as idle time.
    sonEtkinlik_ = ayar_.saat();
    zamanla();
}

// A sign-in may reach ac() twice, from here and from the layer's acildi; the second call finds the
// gate open and merely restarts the timer.
void KilitKapisiDurumu::oturumDegisti() {
    if (!gosteriliyor() || !ayar_.etkin || !paylasimli()) return;
    const bool istenen = !girisVar();
    if (istenen == kilitli_) return;
    if (istenen) {
        // Başka yerden çıkış: hemen kilitlenir, ikinci çıkış yok.
        iptal();
        kilitKoy(true);
    } else {
        ac();
    }
}

void KilitKapisiDurumu::yasamDegisti(YasamDurumu durum) {
    const An simdi = ayar_.saat();
    switch (durum) {
        case YasamDurumu::duraklatildi:
        case YasamDurumu::gizli:
            // The first stamp wins: paused at 0 s, hidden at 5 s and resumed at 62 s counts as 62
            // s away, which exceeds the default 60 and locks.
            if (!arkaPlanAni_) arkaPlanAni_ = simdi;
            return;
        case YasamDurumu::etkisiz:
            return;
        case YasamDurumu::devam:
            break;
    }
    const std::optional<An> arka = arkaPlanAni_;
    arkaPlanAni_.reset();
    if (!ayar_.etkin || kilitli_) return;
    // Exactly arkaPlanSuresi away stays open, exactly bosSure idle locks. The idle test also
    // catches a timer that has not fired in time: idle for 14:45, then 30 s away, makes 15:15 and
    // locks.
    if ((arka && simdi - *arka > ayar_.arkaPlanSuresi) || simdi - sonEtkinlik_ >= ayar_.bosSure) {
        kilitle();
    } else {
        etkinlik();
    }
}

void KilitKapisiDurumu::ayarla(KilitKapisiAyari yeni) {
    const bool eskiEtkin = ayar_.etkin;
    // Must be worked out before ayar_ is overwritten. The local name hides the method
    // oturumDegisti in this function.
    const bool oturumDegisti = yeni.oturum != ayar_.oturum;
    ayar_ = std::move(yeni);
    if (oturumDegisti) oturumuDinle();
    if (!eskiEtkin && ayar_.etkin) {
        sonEtkinlik_ = ayar_.saat();
        const bool kilitli = paylasimli() ? !girisVar() : ayar_.acilistaKilitli;
        kilitKoy(kilitli);
        if (!kilitli) zamanla();
    } else if (eskiEtkin && !ayar_.etkin) {
        iptal();
        kilitKoy(false);
    } else if (ayar_.etkin && paylasimli()) {
        // Açılırsa zamanlayıcı bir sonraki etkinlikle başlar.
        const bool kilitli = !girisVar();
        if (kilitli) iptal();
        kilitKoy(kilitli);
    } else {
        // The lock stays as it was; a changed bosSure applies from the next zamanla().
        kapi_->goster();
    }
}

// --- KilitKapisi -----------------------------------------------------------------------

KilitKapisi::KilitKapisi(QWidget* icerik, KilitKapisiAyari ayar, QWidget* ust)
    : QWidget(ust), icerik_(icerik) {
    setObjectName(QStringLiteral("kilit-kapisi"));
    auto* l = new QGridLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // Content and PIN layer share cell 0,0, so either one fills the whole gate.
    l->addWidget(icerik_, 0, 0);
    durum_ = new KilitKapisiDurumu(this, std::move(ayar));
    goster();
}

KilitKapisi::~KilitKapisi() {
    // Durum, çocuklardan (içerik) önce gitsin: dinleyicileri yok olan içeriğe dokunmaz.
    delete durum_;
    durum_ = nullptr;
}

void KilitKapisi::ayarla(KilitKapisiAyari ayar) {
    durum_->ayarla(std::move(ayar));
}

// Compares the wanted state with what exists, so repeated calls without a change build nothing
// new.
void KilitKapisi::goster() {
    const KilitKapisiAyari& a = durum_->ayar();
    if (a.etkin && !kilitDurumu_) {
        kilitDurumu_ = kapsamKoy(this, new KilitDurumu);
        QPointer<KilitKapisiDurumu> d(durum_);
        kilitDurumu_->setEtkinlik([d] {
            if (d) d->etkinlik();
        });
    } else if (!a.etkin && kilitDurumu_) {
        // Deletion empties the QPointer, so a later enable publishes a new object.
        delete kilitDurumu_.data();
    }
    const bool kilitli = durum_->kilitli();
    if (kilitDurumu_) kilitDurumu_->setKilitli(kilitli);

    if (kilitli && !katman_) {
        // Focus must be read before hide(), which moves it away. Focus outside the content is not
        // remembered.
        QWidget* odak = QApplication::focusWidget();
        sonOdak_ = odak && icerik_->isAncestorOf(odak) ? odak : nullptr;
        // Gizli ve etkisiz içerik ne odak alır (kendi kodu istese de) ne erişilebilirlik ağacında
        // görünür; durumunu korur.
        icerik_->hide();
        icerik_->setEnabled(false);
        PinKatmani::Ayar k;
        k.pinDeposu = a.pinDeposu;
        k.biyometri = a.biyometri;
        if (durum_->paylasimli()) k.oturum = a.oturum;
        QPointer<KilitKapisiDurumu> d(durum_);
        k.acildi = [d] {
            if (d) d->ac();
        };
        k.pinUnutuldu = a.pinUnutuldu;
        k.hesapAdi = a.hesapAdi;
        k.zamanlayici = a.zamanlayici;
        katman_ = new PinKatmani(std::move(k));
        static_cast<QGridLayout*>(layout())->addWidget(katman_, 0, 0);
        katman_->show();
    } else if (!kilitli && katman_) {
        PinKatmani* k = katman_.data();
        // This can run inside a callback from the layer's own page, through acildi, ac() and
        // kilitKoy.
        katman_ = nullptr;
        layout()->removeWidget(k);
        kaldirVeSil(k);
        icerik_->setEnabled(true);
        icerik_->show();
        // Content is enabled and shown first because a hidden or disabled widget cannot take
        // focus. The pointer is null if that widget was destroyed while locked.
        if (sonOdak_ && icerik_->isAncestorOf(sonOdak_)) sonraOdakla(sonOdak_);
        sonOdak_ = nullptr;
    }
}

}  // namespace lorbek
