/*
 * Lists the announcements of one firma and opens the tapped one in its own page. The state object
 * loads the list and notifies, and the tab rebuilds its rows in kur(). A tap goes to ac(), which
 * pushes the page, waits for it to close, runs the caller's callback and then loads the list
 * again, so that the rows pick up changes such as the read mark.
 */
#include "sakin/sakin_duyurular_sekmesi.h"

#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/ekran.h"
#include "arayuz/gezgin.h"
#include "arayuz/yenileyici.h"
#include "hatalar.h"
#include "sakin/sakin_duyuru_sayfasi.h"
#include "sakin/sakin_istegi.h"
#include "sakin/sakin_liste.h"
#include "sakin/sakin_liste_satiri.h"
#include "sakin/sakin_ozet_sekmesi.h"

namespace lorbek {

SakinDuyurularSekmesiDurumu::SakinDuyurularSekmesiDurumu(QWidget* ekran, SakinOturumu* oturum,
                                                         SakinFirma firma,
                                                         std::function<void()> acildiktanSonra)
    : Gozlenebilir(ekran),
      ekran_(ekran),
      oturum_(oturum),
      firma_(std::move(firma)),
      acildiktanSonra_(std::move(acildiktanSonra)) {}

// The flag goes up on each load, yet kur() shows the waiting row only while there are no
// announcements to keep on screen.
QCoro::Task<> SakinDuyurularSekmesiDurumu::yukle() {
    yukleniyor_ = true;
    bildir();
    auto yukleme = sakinYukle(
        ekran_, oturum_, [firma = firma_](SakinOturumu& o) { return o.duyurular(firma); },
        [this](std::optional<QList<SakinDuyuru>> cevap) {
            // Yanıt gelmezse önceki liste kalır.
            if (cevap) duyurular_ = std::move(cevap);
            yukleniyor_ = false;
            bildir();
        },
        [this](std::exception_ptr) {
            // Liste kalır, yükleme biter (beklenmeyen hatayı yükleyici raporlar).
            yukleniyor_ = false;
            bildir();
        });
    co_await yukleme;
}

// duyuru is taken by value so that it lives in the coroutine frame, whatever happens to the tapped
// row.
QCoro::Task<> SakinDuyurularSekmesiDurumu::ac(SakinDuyuru duyuru) {
    // This object may be gone once the page closes, so between that wait and the gitti() check
    // only the locals sonra and bekci are used. The callback runs even then; without a Gezgin
    // neither the page nor the callback happens.
    EkranBekcisi bekci(ekran_);
    Gezgin* gezgin = Gezgin::of(ekran_);
    if (!gezgin) co_return;
    // Sekme sayfa açıkken gidebilir: gereken her şey yerelde.
    const auto sonra = acildiktanSonra_;
    auto* sayfa = new SakinDuyuruSayfasi(oturum_, firma_, std::move(duyuru));
    auto kapanis = gezgin->it(sayfa, QStringLiteral("sakin-duyuru"));
    co_await kapanis;
    if (sonra) koru("duyuru kapanışı", sonra);
    if (bekci.gitti()) co_return;
    auto yukleme = yukle();
    co_await yukleme;
}

SakinDuyurularSekmesi::SakinDuyurularSekmesi(SakinOturumu* oturum, SakinFirma firma,
                                             std::function<void()> acildiktanSonra, QWidget* ust)
    : QWidget(ust) {
    durum_ =
        new SakinDuyurularSekmesiDurumu(this, oturum, std::move(firma), std::move(acildiktanSonra));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    liste_ = new SakinListe([this] { return durum_->yukle(); });
    l->addWidget(liste_);
    auto* yenileyici = new Yenileyici(this, [this] { kur(); });
    yenileyici->izle(durum_);
    kur();
    korumaliBaslat("duyurular yüklemesi", durum_->yukle());
}

void SakinDuyurularSekmesi::kur() {
    const auto& liste = durum_->duyurular();
    QList<QWidget*> parcalar;
    if (!liste || liste->isEmpty()) {
        if (durum_->yukleniyor()) {
            // The second argument is true only while no list has arrived yet; refreshing an empty
            // list passes false.
            parcalar.append(new SakinDurumSatiri(QStringLiteral("Yükleniyor"), !liste));
        } else if (!liste) {
            parcalar.append(new SakinDurumSatiri(sakinCevrimdisiMetni(), false));
        } else {
            parcalar.append(new SakinDurumSatiri(QStringLiteral("Duyuru yok."), false));
        }
    } else {
        for (const SakinDuyuru& d : *liste) {
            // A pinned entry with a summary reads "Sabitlenmiş", date and summary, joined by " ·
            // "; with neither, only the date remains.
            QStringList alt;
            if (d.sabit) alt << QStringLiteral("Sabitlenmiş");
            alt << tarihEkran(d.yayinlanma);
            if (!d.ozet.isEmpty()) alt << d.ozet;
            SakinListeSatiri::Ayar a;
            a.anahtar = QStringLiteral("sakin-duyuru-") + d.uuid;
            a.simge = d.okundu ? Simge::zarfAcik : Simge::zarf;
            a.baslik = d.baslik;
            a.kalinBaslik = !d.okundu;
            a.altBaslik = alt.join(QStringLiteral(" · "));
            a.sesli = d.okunus();
            a.kart = true;
            // d is copied because it refers into the list, which a later answer replaces, while
            // the row's action needs the entry whenever it is tapped.
            a.dokununca = [this, d] { korumaliBaslat("duyuru açılışı", durum_->ac(d)); };
            parcalar.append(new SakinListeSatiri(a));
        }
    }
    liste_->setCocuklar(parcalar);
}

}  // namespace lorbek
