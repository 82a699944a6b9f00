/*
 * Ties a form's save button to whether writing is currently blocked. KurulumYazmaEngeli subscribes
 * to the setup root, its session manager and the current write service, and turns their notices
 * into degisti(). KaydetDugmesi follows one such source through its Yenileyici; on refresh it asks
 * for the block again, then arms or disarms the inner button and updates the text below it. The
 * signal carries no value, so the state is read from the source at the time of use.
 */
#include "ekranlar/ortak/kaydet_dugmesi.h"

#include <QEvent>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/kapsam.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "kesinti/kesinti_servisi.h"
#include "kullanicilar/oturum_yoneticisi.h"
#include "kurulum/kesinti_kurulumu.h"

namespace lorbek {

KurulumYazmaEngeli::KurulumYazmaEngeli(std::shared_ptr<KesintiKurulumu> kurulum, QObject* ust)
    : YazmaEngeliKaynagi(ust), kurulum_(kurulum) {
    kokuIzle();
}

void KurulumYazmaEngeli::setKurulum(std::shared_ptr<KesintiKurulumu> kurulum) {
    if (kurulum == kurulum_.lock()) return;
    kurulum_ = kurulum;
    kokuIzle();
    emit degisti();
}

// Old connections are dropped first, otherwise a replaced root would keep triggering degisti().
// The root is held weakly: once it has expired nothing is connected here and yazmaEngeli() reports
// no block.
void KurulumYazmaEngeli::kokuIzle() {
    for (const auto& b : std::as_const(kokBaglantilari_)) disconnect(b);
    kokBaglantilari_.clear();
    const auto k = kurulum_.lock();
    if (k) {
        // A notice from the root can mean a different write service, so the service subscription
        // is renewed before listeners are told to read again.
        kokBaglantilari_ << k->dinle(this, [this] {
            hizmetiIzle();
            emit degisti();
        });
        if (const auto& oturum = k->oturumYoneticisi())
            kokBaglantilari_ << oturum->dinle(this, [this] { emit degisti(); });
    }
    hizmetiIzle();
}

void KurulumYazmaEngeli::hizmetiIzle() {
    const auto k = kurulum_.lock();
    const auto hizmet = k ? k->kesintiServisi() : nullptr;
    disconnect(hizmetBaglantisi_);
    if (hizmet) hizmetBaglantisi_ = hizmet->dinle(this, [this] { emit degisti(); });
}

std::optional<QString> KurulumYazmaEngeli::yazmaEngeli() const {
    const auto k = kurulum_.lock();
    const auto hizmet = k ? k->kesintiServisi() : nullptr;
    return hizmet ? hizmet->yazmaEngeli() : std::nullopt;
}

KaydetDugmesi::KaydetDugmesi(Ayar ayar, QWidget* ust) : QWidget(ust) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    EtiketliDugme::Ayar d;
    d.etiket = ayar.etiket;
    d.icerik = ayar.icerik;
    d.dolu = true;
    dugme_ = new EtiketliDugme(std::move(d), this);
    dugme_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    l->addWidget(dugme_);
    engelMetni_ = new CanliEtiket(this);
    engelMetni_->setObjectName(QStringLiteral("yazma-engeli"));
    engelMetni_->goster(QString(), true);
    l->addWidget(engelMetni_);
    yenileyici_ = new Yenileyici(this, [this] { guncelle(); });
    basinca_ = std::move(ayar.basinca);
    if (ayar.kaynak) setKaynak(ayar.kaynak);
    guncelle();
}

void KaydetDugmesi::setBasinca(std::function<void()> basinca) {
    basinca_ = std::move(basinca);
    guncelle();
}

void KaydetDugmesi::setKaynak(YazmaEngeliKaynagi* kaynak) {
    // Set before the equality check, so even passing null counts as a choice and kaynagiBul()
    // stops searching the parents.
    kaynakVerildi_ = true;
    if (kaynak == kaynak_) return;
    yenileyici_->birak();
    kaynak_ = kaynak;
    yenileyici_->izle(kaynak);
    guncelle();
}

std::optional<QString> KaydetDugmesi::engel() const {
    return kaynak_ ? kaynak_->yazmaEngeli() : std::nullopt;
}

// Runs on show and again on a parent change, because the ancestors that supply the source can
// differ by then. A search that finds nothing also releases the previous source.
void KaydetDugmesi::kaynagiBul() {
    if (kaynakVerildi_) return;
    auto* k = kapsamBul<YazmaEngeliKaynagi>(parent());
    if (k == kaynak_) return;
    yenileyici_->birak();
    kaynak_ = k;
    yenileyici_->izle(k);
}

void KaydetDugmesi::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    koru("kaydet düğmesi", [this] {
        kaynagiBul();
        guncelle();
    });
}

void KaydetDugmesi::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ParentChange) {
        koru("kaydet düğmesi", [this] {
            kaynagiBul();
            guncelle();
        });
    }
}

// Without a save action the button is disarmed but no reason is shown, since the text comes from
// the block alone.
void KaydetDugmesi::guncelle() {
    const auto e = engel();
    if (e || !basinca_) {
        dugme_->setBasinca({});
    } else {
        // Engel bir sonraki yenilemeden önce gelmiş olabilir: basılınca yeniden bakılır.
        dugme_->setBasinca([this] {
            if (!engel() && basinca_) basinca_();
        });
    }
    engelMetni_->goster(e.value_or(QString()), true);
}

}  // namespace lorbek
