/*
 * Builds a scrollable result page and runs printing from it. The constructor creates the widgets
 * once; afterwards durum_ holds the printing state and yenile() carries it over to the print row.
 * The button and the first showEvent both start printing through yazdir(), which changes durum_,
 * calls yenile(), waits for the job and then calls yenile() again with the result.
 */
#include "ekranlar/ortak/sonuc_gorunumu.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/odak.h"
#include "arayuz/tema.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/form_govdesi.h"
#include "ekranlar/ortak/simge_dugmesi.h"

namespace lorbek {

// ayar is moved from here, so the body and the later callbacks read ayar_ instead.
SonucGorunumu::SonucGorunumu(Ayar ayar, QWidget* ust) : QWidget(ust), ayar_(std::move(ayar)) {
    setObjectName(ayar_.anahtar);
    auto* dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    auto* kaydirma = new QScrollArea;
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    dis->addWidget(kaydirma);

    auto* sayfa = new QWidget;
    sayfa->setProperty("sayfa", true);  // temanın yüzey rengi
    auto* sl = new QVBoxLayout(sayfa);
    auto* icerik = new QWidget;
    auto* l = new QVBoxLayout(icerik);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    sl->addWidget(new FormGovdesi(icerik));
    sl->addStretch();
    kaydirma->setWidget(sayfa);

    auto* simge = new SimgeEtiketi(Simge::onayDaire, 48,
                                   [](const RenkSemasi& s, bool) { return s.birincil; });
    l->addWidget(simge, 0, Qt::AlignHCenter);
    QLabel* baslik;
    CanliEtiket* canli = nullptr;
    // The live heading is created empty and gets its text only after it joins the layout; the
    // plain one can take its text at once.
    if (ayar_.baslikCanli) {
        canli = new CanliEtiket;
        baslik = canli;
    } else {
        baslik = new QLabel(ayar_.baslik);
    }
    baslikYap(baslik, 1);
    baslik->setWordWrap(true);
    baslik->setAlignment(Qt::AlignHCenter);
    l->addWidget(baslik);
    // Yerleşime girmeden gösterilen etiket ayrı bir pencere olarak açılıp uygulamanın penceresinden
    // etkinliği (ve "Yeni" düğmesinin odağını) alıyordu: metin yerleştikten sonra.
    if (canli) canli->goster(ayar_.baslik);
    for (const Satir& s : ayar_.satirlar) {
        auto* e = new QLabel(s.metin);
        e->setTextFormat(Qt::PlainText);
        e->setWordWrap(true);
        e->setAlignment(Qt::AlignHCenter);
        e->setAccessibleName(s.okunus.isEmpty() ? s.metin : s.okunus);
        if (!s.anahtar.isEmpty()) e->setObjectName(s.anahtar);
        l->addWidget(e);
    }

    yazdirmaSatiri_ = new QWidget;
    auto* yl = new QVBoxLayout(yazdirmaSatiri_);
    yl->setContentsMargins(0, 16, 0, 0);
    yl->setSpacing(8);
    tamam_ = new CanliEtiket;
    tamam_->setObjectName(ayar_.tamamAnahtari);
    tamam_->setAlignment(Qt::AlignHCenter);
    hata_ = new CanliEtiket;
    hata_->setObjectName(ayar_.hataAnahtari);
    hata_->setAlignment(Qt::AlignHCenter);
    yazdirDugmesi_ = new EtiketliDugme(
        ayar_.yazdirEtiketi, [this] { korumaliBaslat("sonuç yazdırma", yazdir()); }, false);
    yl->addWidget(tamam_);
    yl->addWidget(hata_);
    yl->addWidget(yazdirDugmesi_, 0, Qt::AlignHCenter);
    l->addWidget(yazdirmaSatiri_);

    l->addSpacing(24);
    yeniDugmesi_ = new EtiketliDugme(ayar_.yeniEtiketi, [this] {
        if (ayar_.yeni) ayar_.yeni();
    });
    if (!ayar_.yeniAnahtari.isEmpty()) yeniDugmesi_->setObjectName(ayar_.yeniAnahtari);
    l->addWidget(yeniDugmesi_, 0, Qt::AlignHCenter);
    // Kenar boşluğu her yanda 24 (yazı ölçeğiyle büyür).
    temayiIzle(this, [sl, simge](const Tema& t) {
        const int m = t.olcu(24);
        sl->setContentsMargins(m, m, m, m);
        simge->setFixedSize(t.olcu(48), t.olcu(48));
    });
    // Has to come after the print row's widgets are created, because yenile() uses all of them.
    yenile();
}

// Without a yazdirilabilir function the answer is false and the print row stays hidden.
bool SonucGorunumu::yazdirilabilir() const {
    return ayar_.yazdirilabilir && koruDegerle("yazdırılabilir", false, ayar_.yazdirilabilir);
}

void SonucGorunumu::yenile() {
    const bool var = yazdirilabilir();
    yazdirmaSatiri_->setVisible(var);
    // An error takes precedence over success, and one label is cleared whenever the other is
    // shown, so the two messages do not appear together.
    if (durum_.yazdirmaHatasi) {
        tamam_->temizle();
        hata_->goster(*durum_.yazdirmaHatasi + QStringLiteral(" ") + ayar_.hataCumlesi, true);
    } else {
        hata_->temizle();
        if (durum_.yazdirildi) {
            tamam_->goster(ayar_.tamamMetni);
        } else {
            tamam_->temizle();
        }
    }
    // yazdir() clears the error before its first yenile(), so the button returns to its normal
    // label as soon as a retry starts.
    yazdirDugmesi_->setEtiket(durum_.yazdirmaHatasi ? QStringLiteral("Yeniden dene")
                                                    : ayar_.yazdirEtiketi);
    yazdirDugmesi_->setEnabled(!durum_.yazdiriliyor);
}

QCoro::Task<> SonucGorunumu::yazdir() {
    if (durum_.yazdiriliyor || !ayar_.yazdirma) co_return;
    EkranBekcisi bekci(this);
    // Set before the first suspension: a second press or an automatic start arriving during the
    // wait returns at the check above.
    durum_.yazdiriliyor = true;
    durum_.yazdirmaHatasi.reset();
    yenile();
    // The task is a local of the coroutine, so it stays alive until the wait is over.
    auto is = ayar_.yazdirma();
    const YazdirmaSonucu sonuc = co_await is;
    // The view may have gone during the wait, so this check must stay ahead of every use of a
    // member below.
    if (bekci.gitti()) co_return;
    durum_.yazdiriliyor = false;
    durum_.yazdirildi = sonuc.basarili;
    durum_.yazdirmaHatasi.reset();
    // A failure without a message from the printer gets a default text, so yazdirmaHatasi is set
    // after each failed job and yenile() can rely on it to detect one.
    if (!sonuc.basarili)
        durum_.yazdirmaHatasi = sonuc.mesaj.value_or(QStringLiteral("Fiş yazdırılamadı."));
    yenile();
    duyur(this, sonuc.basarili ? ayar_.tamamMetni
                               : *durum_.yazdirmaHatasi + QStringLiteral(" ") + ayar_.hataCumlesi);
}

void SonucGorunumu::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A view can be shown many times, for example after another page covered it. The flag limits
    // focusing and automatic printing to the first time, so coming back does not print the receipt
    // again.
    if (gosterildi_) return;
    gosterildi_ = true;
    sonraOdakla(yeniDugmesi_);
    const bool otomatik =
        ayar_.otomatikYazdir && koruDegerle("otomatik yazdırma", false, ayar_.otomatikYazdir);
    // Printability is asked again here because it may have changed since the constructor ran.
    // Printing is only started, so showEvent returns without waiting for the result.
    if (yazdirilabilir() && otomatik) korumaliBaslat("otomatik yazdırma", yazdir());
}

}  // namespace lorbek
