/*
 * Opens with the title and date already known from the list, then loads the full announcement once
 * and adds its text. The state object does the fetching and records success or failure; the page
 * watches it and rebuilds its content in kur() when notified. After a failure the title and date
 * stay, above a line saying that the announcement could not be opened.
 */
#include "sakin/sakin_duyuru_sayfasi.h"

#include <QLabel>

#include "altyapi/koruma.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/yenileyici.h"
#include "hatalar.h"
#include "sakin/sakin_istegi.h"
#include "sakin/sakin_liste.h"

namespace lorbek {

SakinDuyuruSayfasiDurumu::SakinDuyuruSayfasiDurumu(QWidget* ekran, SakinOturumu* oturum,
                                                   SakinFirma firma, SakinDuyuru duyuru)
    : Gozlenebilir(ekran),
      ekran_(ekran),
      oturum_(oturum),
      firma_(std::move(firma)),
      duyuru_(std::move(duyuru)) {}

QCoro::Task<> SakinDuyuruSayfasiDurumu::yukle() {
    auto yukleme = sakinYukle(
        ekran_, oturum_,
        [firma = firma_, uuid = duyuru_.uuid](SakinOturumu& o) { return o.duyuru(firma, uuid); },
        [this](std::optional<SakinDuyuru> cevap) {
            // Yanıt yok (çevrimdışı, kapalı oturum): açılamadı.
            basarisiz_ = !cevap;
            if (cevap) yuklenen_ = std::move(cevap);
            bildir();
        },
        [this](std::exception_ptr) {
            basarisiz_ = true;
            bildir();
        });
    co_await yukleme;
}

SakinDuyuruSayfasi::SakinDuyuruSayfasi(SakinOturumu* oturum, SakinFirma firma, SakinDuyuru duyuru,
                                       QWidget* ust)
    : SakinSayfasi(duyuru.baslik, ust), duyuru_(duyuru) {
    setObjectName(QStringLiteral("sakin-duyuru-sayfasi"));
    // duyuru is given away only here, after the base class has taken its title and duyuru_ its
    // copy.
    durum_ = new SakinDuyuruSayfasiDurumu(this, oturum, std::move(firma), std::move(duyuru));
    liste_ = new SakinListe({});
    setGovde(liste_);
    auto* yenileyici = new Yenileyici(this, [this] { kur(); });
    yenileyici->izle(durum_);
    kur();
    korumaliBaslat("duyuru yüklemesi", durum_->yukle());
}

void SakinDuyuruSayfasi::kur() {
    // A reference, not a copy: it points into the loaded entry or duyuru_, and both outlast this
    // call.
    const SakinDuyuru& d = durum_->yuklenen() ? *durum_->yuklenen() : duyuru_;
    // The bar got its first title from the list entry; the loaded one may differ.
    cubuk()->setBaslik(d.baslik);
    QList<QWidget*> parcalar;
    auto* baslik = new QLabel(d.baslik);
    baslik->setTextFormat(Qt::PlainText);
    baslik->setWordWrap(true);
    baslikYap(baslik, 1);
    parcalar.append(baslik);
    auto* tarih = new QLabel(tarihEkran(d.yayinlanma));
    tarih->setProperty("ikincil", true);
    parcalar.append(tarih);
    if (!durum_->yuklenen()) {
        parcalar.append(durum_->basarisiz()
                            ? new SakinDurumSatiri(QStringLiteral("Duyuru açılamadı."), false)
                            : new SakinDurumSatiri(QStringLiteral("Yükleniyor"), true));
    } else {
        // Without a body the summary is shown; a body that is present but empty stays empty.
        auto* govde = new QLabel(d.govde.value_or(d.ozet));
        govde->setObjectName(QStringLiteral("sakin-duyuru-metni"));
        govde->setTextFormat(Qt::PlainText);
        govde->setWordWrap(true);
        govde->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        govde->setAccessibleName(govde->text());
        // Must follow setTextInteractionFlags(), which gives a selectable label click focus only;
        // StrongFocus lets Tab reach the text.
        govde->setFocusPolicy(Qt::StrongFocus);
        parcalar.append(govde);
    }
    liste_->setCocuklar(parcalar);
}

}  // namespace lorbek
