/*
 * Shows a page that sends the user to the web panel and reports how opening it went. A press on
 * the button starts the state object's coroutine; its result becomes a message and an error flag,
 * and the change signal makes the widget copy both into the live label. The widget never sets the
 * message itself, so other callers of sonucuGoster show up the same way.
 */
#include "ekranlar/kabuk/web_yonlendirme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/odak.h"
#include "ekranlar/kabuk/kabuk_satiri.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "kurulum/web_paneli.h"

namespace lorbek {

WebYonlendirmeDurumu::WebYonlendirmeDurumu(QWidget* ekran, WebYonlendirmeAyari ayar)
    : Gozlenebilir(ekran), ekran_(ekran), ayar_(std::move(ayar)) {}

// The screen can be destroyed while the panel is opening, so the coroutine keeps its own guards
// and settings rather than relying on members after the wait.
QCoro::Task<> WebYonlendirmeDurumu::ac() {
    EkranBekcisi bekci(ekran_);
    QPointer<WebYonlendirmeDurumu> self(this);
    // This copy lives in the coroutine frame and stays valid even if the state object goes away
    // during the wait.
    const WebYonlendirmeAyari a = ayar_;
    auto acma = webPaneliniAc(a.aboneAdresi, a.istemci, a.cevrimici, a.firmaId, a.slug, a.urlAc,
                              QString(), a.bekle);
    const WebAcmaSonucu sonuc = co_await acma;
    // Must stay ahead of sonucuGoster, which writes to members.
    if (bekci.gitti() || !self) co_return;
    sonucuGoster(sonuc);
}

void WebYonlendirmeDurumu::sonucuGoster(WebAcmaSonucu sonuc) {
    switch (sonuc) {
        case WebAcmaSonucu::girisli:
            // A signed-in opening needs no message, and this also clears one left by an earlier
            // attempt.
            mesaj_.reset();
            hata_ = false;
            break;
        case WebAcmaSonucu::girisGerekebilir:
            mesaj_ = QStringLiteral("Web paneli açıldı; giriş yapmanız gerekebilir.");
            hata_ = false;
            break;
        case WebAcmaSonucu::acilamadi:
            mesaj_ = QStringLiteral("Adres açılamadı. Tarayıcıdan abone adresinizi açın.");
            hata_ = true;
            break;
    }
    bildir();
}

WebYonlendirme::WebYonlendirme(WebYonlendirmeAyari ayar, QWidget* ust) : QWidget(ust) {
    setObjectName(QStringLiteral("web-yonlendirme"));
    // Taken before ayar is moved into the state object, because the heading below still needs it.
    const std::optional<QString> paket = ayar.paket;
    durum_ = new WebYonlendirmeDurumu(this, std::move(ayar));

    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    auto* kaydirma = new KabukKaydirmasi;
    kok->addWidget(kaydirma);
    auto* kap = new QWidget;
    auto* yatay = new QHBoxLayout(kap);
    yatay->setContentsMargins(0, 0, 0, 0);
    auto* sutun = new QWidget;
    sutun->setMaximumWidth(kEnGenis);
    sutun->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    yatay->addStretch(1);
    // With stretches of 1, 1000 and 1 the column takes nearly all the width until it reaches
    // kEnGenis; the rest is then split evenly. In a 1000-pixel page it is 520 wide with 240 on
    // each side.
    yatay->addWidget(sutun, 1000);
    yatay->addStretch(1);
    kaydirma->setIcerik(kap);

    auto* l = new QVBoxLayout(sutun);
    l->setContentsMargins(24, 32, 24, 32);
    l->setSpacing(16);
    // Together with the stretch of 2 at the end, this puts a third of the spare height above the
    // content: of 300 pixels, about 100 above and 200 below.
    l->addStretch(1);
    auto* baslik = new QLabel(Metinler::paketAdi(paket) + QStringLiteral(" paketi"));
    baslik->setTextFormat(Qt::PlainText);
    baslik->setAlignment(Qt::AlignHCenter);
    baslik->setWordWrap(true);
    baslikYap(baslik, 1);
    l->addWidget(baslik);
    auto* satir = new QLabel(QStringLiteral("Bu paket web panelinden kullanılır"));
    satir->setTextFormat(Qt::PlainText);
    satir->setAlignment(Qt::AlignHCenter);
    satir->setWordWrap(true);
    baslikYap(satir, 3);
    l->addWidget(satir);
    auto* aciklama = new QLabel(QStringLiteral(
        "Çevrimdışı kayıt ekranları Ticari, Esnaf, Seyyar, Apartman ve Kişisel paketlerinde "
        "açık. Diğer paketlerde işlerinizi web panelinden yapın."));
    aciklama->setTextFormat(Qt::PlainText);
    aciklama->setAlignment(Qt::AlignHCenter);
    aciklama->setWordWrap(true);
    l->addWidget(aciklama);

    EtiketliDugme::Ayar d;
    d.etiket = QStringLiteral("Lorbek'i aç");
    d.basinca = [this] { korumaliBaslat("web yönlendirmesi", durum_->ac()); };
    d.otomatikOdak = true;
    dugme_ = new EtiketliDugme(std::move(d));
    dugme_->setObjectName(QStringLiteral("web-yonlendirme-ac"));
    l->addWidget(dugme_, 0, Qt::AlignHCenter);
    mesaj_ = new CanliEtiket;
    mesaj_->setObjectName(QStringLiteral("web-yonlendirme-mesaj"));
    mesaj_->setAlignment(Qt::AlignHCenter);
    mesaj_->setWordWrap(true);
    l->addWidget(mesaj_);
    l->addStretch(2);

    connect(durum_, &Gozlenebilir::degisti, this,
            korumali("web yönlendirmesi", [this] { guncelle(); }));
    // The signal covers later changes only, so the initial state is shown by hand.
    guncelle();
}

void WebYonlendirme::guncelle() {
    mesaj_->goster(durum_->mesaj().value_or(QString()), durum_->hata());
}

}  // namespace lorbek
