/*
 * Shows a list of documents fetched through the session, with a button on top that runs the web
 * job handed in by the caller. yukle() stores the answer in the state object and notifies; the
 * page watches that object and rebuilds its rows in kur(). The same yukle() serves the first load
 * and the list's refresh.
 */
#include "sakin/sakin_belgeler_sayfasi.h"

#include "altyapi/koruma.h"
#include "arayuz/ekran.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "hatalar.h"
#include "sakin/sakin_istegi.h"
#include "sakin/sakin_liste.h"
#include "sakin/sakin_liste_satiri.h"
#include "sakin/sakin_ozet_sekmesi.h"

namespace lorbek {

SakinBelgelerSayfasiDurumu::SakinBelgelerSayfasiDurumu(QWidget* ekran, SakinOturumu* oturum,
                                                       SakinFirma firma)
    : Gozlenebilir(ekran), ekran_(ekran), oturum_(oturum), firma_(std::move(firma)) {}

// The request lambda carries its own copy of firma_. yukleniyor_ starts true and is only cleared
// here, so during a later load the old rows stay visible until the answer arrives.
QCoro::Task<> SakinBelgelerSayfasiDurumu::yukle() {
    auto yukleme = sakinYukle(
        ekran_, oturum_, [firma = firma_](SakinOturumu& o) { return o.belgeler(firma); },
        [this](std::optional<QList<SakinBelge>> cevap) {
            // Çevrimdışı yanıt (boş) gösterilen listenin de yerine geçer.
            belgeler_ = std::move(cevap);
            yukleniyor_ = false;
            bildir();
        },
        [this](std::exception_ptr) {
            // Başka hata: liste olduğu gibi kalır, yükleme biter.
            yukleniyor_ = false;
            bildir();
        });
    co_await yukleme;
}

SakinBelgelerSayfasi::SakinBelgelerSayfasi(SakinOturumu* oturum, SakinFirma firma, WebIsi web,
                                           QWidget* ust)
    : SakinSayfasi(QStringLiteral("Belgeler"), ust), web_(std::move(web)) {
    setObjectName(QStringLiteral("sakin-belgeler-sayfasi"));
    durum_ = new SakinBelgelerSayfasiDurumu(this, oturum, std::move(firma));
    liste_ = new SakinListe([this] { return durum_->yukle(); });
    setGovde(liste_);
    auto* yenileyici = new Yenileyici(this, [this] { kur(); });
    yenileyici->izle(durum_);
    // Drawn once before loading, while yukleniyor_ is still true, so the page opens with the
    // waiting row instead of empty.
    kur();
    korumaliBaslat("belgeler yüklemesi", durum_->yukle());
}

void SakinBelgelerSayfasi::kur() {
    QList<QWidget*> parcalar;
    auto web = web_;
    auto* dugme = new EtiketliDugme(
        QStringLiteral("Web sakin panelinde açılır"),
        [web] {
            // An empty web job leaves the button in place but without effect.
            if (web) korumaliBaslat("belgeler web sayfası", web());
        },
        false);
    dugme->setObjectName(QStringLiteral("sakin-belgeler-web"));
    dugme->setAccessibleName(QStringLiteral("Belgeler. Web sakin panelinde açılır"));
    parcalar.append(dugme);

    const auto& liste = durum_->belgeler();
    // Waiting takes precedence; after that a missing list means no answer was stored, and an empty
    // one means there are no documents.
    if (!liste || liste->isEmpty()) {
        if (durum_->yukleniyor()) {
            parcalar.append(new SakinDurumSatiri(QStringLiteral("Yükleniyor"), true));
        } else if (!liste) {
            parcalar.append(new SakinDurumSatiri(sakinCevrimdisiMetni(), false));
        } else {
            parcalar.append(new SakinDurumSatiri(QStringLiteral("Belge yok."), false));
        }
    } else {
        for (const SakinBelge& b : *liste) {
            // With title "Karar" and type "Tutanak", altBaslik is "Tutanak" and the date, while
            // sesli also starts with the title; without a type both skip it.
            QStringList alt, sesli{b.baslik};
            if (b.tur) {
                alt << *b.tur;
                sesli << *b.tur;
            }
            alt << tarihEkran(b.tarih);
            sesli << tarihEkran(b.tarih);
            SakinListeSatiri::Ayar a;
            a.simge = Simge::belge;
            a.baslik = b.baslik;
            a.altBaslik = alt.join(QStringLiteral(" · "));
            a.sesli = sesli.join(QStringLiteral(", "));
            parcalar.append(new SakinListeSatiri(a));
        }
    }
    liste_->setCocuklar(parcalar);
}

}  // namespace lorbek
