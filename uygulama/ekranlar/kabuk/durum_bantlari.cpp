/*
 * Keeps a column of warning bands in step with the problems the sender reports, and runs the
 * action behind each band's button. A rebuild finds the nearest setup scope, watches it and the
 * objects reached through it, and asks etkinDurumlar for the current list. Bands are replaced only
 * when that list or the service differs from the last build. Each band has a BantDurumu whose busy
 * flag, through its change signal, decides whether the button has an action. The height limit is
 * worked out again after a rebuild, on show and when the window is resized.
 */
#include "ekranlar/kabuk/durum_bantlari.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/tema.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/kabuk/kabuk_satiri.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "esitleme/gonderici.h"
#include "kesinti/kesinti_servisi.h"
#include "kurulum/kesinti_kurulumu.h"

namespace lorbek {

// The order is fixed because DurumBantlari::kur compares whole lists: the same problems in another
// order would count as a change and rebuild the bands. A null sender gives an empty list.
QList<DurumTuru> etkinDurumlar(const Gonderici* gonderici) {
    QList<DurumTuru> l;
    if (!gonderici) return l;
    if (gonderici->yenidenEslesmeGerekli()) l << DurumTuru::yenidenEsleme;
    if (gonderici->iptalEdildi()) l << DurumTuru::cihazIptal;
    return l;
}

QString durumTuruAdi(DurumTuru t) {
    switch (t) {
        case DurumTuru::yenidenEsleme:
            return QStringLiteral("yenidenEsleme");
        case DurumTuru::cihazIptal:
            return QStringLiteral("cihazIptal");
    }
    return {};
}

namespace durum_ekrani {

BantDurumu::BantDurumu(QWidget* bant, std::shared_ptr<KesintiServisi> servis)
    : Gozlenebilir(bant), bant_(bant) {
    // The lambda holds its own shared_ptr, so the service lives as long as this function or a copy
    // of it. Without a service esitle_ stays empty and a retry only sets and clears the busy flag.
    if (servis) esitle_ = [servis] { return servis->simdiEsitle(); };
}

QCoro::Task<> BantDurumu::yenidenDene() {
    // The flag is tested and set before the first suspension, so a second call during a running
    // retry returns at once and starts no second synchronisation.
    if (mesgul_) co_return;
    mesgul_ = true;
    bildir();
    EkranBekcisi bekci(bant_);
    QPointer<BantDurumu> self(this);
    // The copy lives in the coroutine frame. The function and what it captured therefore survive
    // the wait even if this object is destroyed or setEsitle replaces the member meanwhile.
    const auto esitle = esitle_;
    try {
        if (esitle) {
            auto esitleme = esitle();
            co_await esitleme;
        }
    } catch (...) {
        // Bant kendi iletisini göstermez (sorun sürüyorsa bant da durur); beklenmeyen hata
        // raporlanır.
        korumaRaporu("bandın yeniden denemesi", std::current_exception());
    }
    // A rebuild may have removed the band during the wait, so members are touched only after both
    // checks pass. A failed retry also gets here, because the exception was caught above, and the
    // button becomes usable again.
    if (bekci.gitti() || !self) co_return;
    mesgul_ = false;
    bildir();
}

Bant::Bant(DurumTuru tur, std::shared_ptr<KesintiServisi> servis, std::function<void()> yenidenEsle,
           QWidget* ust)
    : QFrame(ust), tur_(tur), yenidenEsle_(std::move(yenidenEsle)) {
    setObjectName(QStringLiteral("durum-") + durumTuruAdi(tur));
    durum_ = new BantDurumu(this, std::move(servis));
    const bool esleme = tur == DurumTuru::yenidenEsleme;
    auto* l = new QVBoxLayout(this);
    l->setSpacing(8);
    auto* baslik = new CanliEtiket;
    baslikYap(baslik, 3);
    baslik->setWordWrap(true);
    auto* metin =
        new QLabel(esleme ? QStringLiteral("Bu cihazın oturumu sona erdi. Kayıtlarınız silinmedi; "
                                           "yeniden eşlenince gönderilir.")
                          : QStringLiteral("Bu cihaz web panelinden iptal edildi ve kayıtları "
                                           "gönderilemedi. Kayıtlar cihazda duruyor, silinmedi; "
                                           "yöneticinize başvurun."));
    metin->setTextFormat(Qt::PlainText);
    metin->setWordWrap(true);
    EtiketliDugme::Ayar d;
    d.etiket = esleme ? QStringLiteral("Yeniden eşle") : QStringLiteral("Yeniden dene");
    d.dolu = false;
    dugme_ = new EtiketliDugme(std::move(d));
    // Built from the band's own name, which must already be set: for cihazIptal the button is
    // called "durum-cihazIptal-dugme".
    dugme_->setObjectName(objectName() + QStringLiteral("-dugme"));
    l->addWidget(baslik);
    l->addWidget(metin);
    l->addWidget(dugme_, 0, Qt::AlignLeft);
    temayiIzle(this, [this, l, baslik, metin](const Tema& t) {
        l->setContentsMargins(t.olcu(16), t.olcu(12), t.olcu(16), t.olcu(12));
        const QString renk = QStringLiteral("color: %1;").arg(qssRenk(t.sema.hataKapUzeri));
        baslik->setStyleSheet(renk);
        metin->setStyleSheet(renk);
        update();
    });
    // Başlık gösterilince okunur.
    baslik->goster(esleme ? QStringLiteral("Yeniden eşleme gerekli")
                          : QStringLiteral("Cihaz iptal edildi"));
    connect(durum_, &Gozlenebilir::degisti, this, korumali("durum bandı", [this] { guncelle(); }));
    guncelle();
}

// Chooses the button's action from the band's kind and busy state. The re-pairing band uses the
// callback it was given, or no action if that is empty. The other band has no action while a retry
// runs and gets it back when BantDurumu signals the end.
void Bant::guncelle() {
    if (tur_ == DurumTuru::yenidenEsleme) {
        dugme_->setBasinca(yenidenEsle_ ? std::function<void()>([this] {
            // The local copy keeps the function object alive while it runs, even if the call leads
            // to this band and its member being destroyed.
            const auto is = yenidenEsle_;
            is();
        })
                                        : std::function<void()>());
    } else if (durum_->mesgul()) {
        dugme_->setBasinca({});
    } else {
        dugme_->setBasinca(
            [this] { korumaliBaslat("durum bandı yeniden deneme", durum_->yenidenDene()); });
    }
}

void Bant::paintEvent(QPaintEvent*) {
    const Tema t = Tema::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(t.yuksekKontrast ? QPen(t.sema.hataKapUzeri, 1) : Qt::NoPen);
    p.setBrush(t.sema.hataKap);
    // The half-pixel inset keeps a one-pixel outline inside the widget; drawn on the bare
    // rectangle, half of it would be clipped at the edges.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

}  // namespace durum_ekrani

DurumBantlari::DurumBantlari(std::function<void()> yenidenEsle, QWidget* ust)
    : QWidget(ust), yenidenEsle_(std::move(yenidenEsle)) {
    setObjectName(QStringLiteral("durum-bantlari"));
    setAccessibleName(QStringLiteral("Durum bildirimleri"));
    ErisimAyari a;
    a.rol = QAccessible::Grouping;
    erisimAyarla(this, std::move(a));
    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    kaydirma_ = new KabukKaydirmasi;
    kok->addWidget(kaydirma_);
    auto* icerik = new QWidget;
    sutun_ = new QVBoxLayout(icerik);
    sutun_->setContentsMargins(8, 8, 8, 8);
    sutun_->setSpacing(8);
    kaydirma_->setIcerik(icerik);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    // Must exist before the first kur(), which uses it through kaynaklariBul.
    yenileyici_ = new Yenileyici(this, [this] { kur(); });
    setVisible(false);
    kur();
}

void DurumBantlari::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    koru("durum bantları", [this] { yuksekligiSinirla(); });
}

void DurumBantlari::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // A new parent can mean a different setup scope, so the sources are searched for again.
    if (e->type() == QEvent::ParentChange) koru("durum bantları", [this] { kur(); });
}

bool DurumBantlari::eventFilter(QObject* o, QEvent* e) {
    if (o == pencere_ && e->type() == QEvent::Resize)
        koru("durum bantları", [this] { yuksekligiSinirla(); });
    return QWidget::eventFilter(o, e);
}

// Limits the height to the smaller of the content's height and 45% of the window's. In a window
// 800 high the cap is 360: content of 200 gets 200, content of 500 gets 360 and scrolls. If this
// widget is itself the window, only the content counts.
void DurumBantlari::yuksekligiSinirla() {
    QWidget* p = window();
    if (p != pencere_) {
        // The filter moves along with the window; left on the old one, it would stay installed on
        // a window this widget no longer belongs to.
        if (pencere_) pencere_->removeEventFilter(this);
        pencere_ = p;
        if (p && p != this) p->installEventFilter(this);
    }
    const int enCok = p && p != this ? int(p->height() * 0.45) : QWIDGETSIZE_MAX;
    const int icerik = kaydirma_->widget()->sizeHint().height();
    setMaximumHeight(std::max(0, std::min(enCok, icerik)));
}

void DurumBantlari::kaynaklariBul() {
    auto* kapsam = KurulumKapsami::maybeOf(this);
    const auto kurulum = kapsam ? kapsam->kurulum() : nullptr;
    const auto servis = kurulum ? kurulum->kesintiServisi() : nullptr;
    // This runs on every rebuild, so the earlier watches are released before new ones are added;
    // the scope may now lead to a different setup, sender or service.
    yenileyici_->birak();
    if (kapsam) yenileyici_->izle(kapsam);
    if (kurulum) {
        yenileyici_->izle(static_cast<Gozlenebilir*>(kurulum.get()));
        if (const auto& g = kurulum->gonderici())
            yenileyici_->izle(static_cast<Gozlenebilir*>(g.get()));
    }
    if (servis) yenileyici_->izle(static_cast<Gozlenebilir*>(servis.get()));
    kurulum_ = kurulum;
    servis_ = servis;
}

void DurumBantlari::kur() {
    kaynaklariBul();
    const auto kurulum = kurulum_.lock();
    const auto servis = servis_.lock();
    const QList<DurumTuru> durumlar =
        servis && kurulum ? etkinDurumlar(kurulum->gonderici().get()) : QList<DurumTuru>{};
    // Aynı hizmette aynı durumlar: bantlar (ve süren yeniden denemeleri) kalır.
    const bool ayni = durumlar == kurulan_ && servis == kurulanServis_.lock();
    // The service is compared as well as the list, because each band captured its service when it
    // was built. With the same problems but a new service, a kept band would go on retrying
    // through the old one.
    if (!ayni) {
        for (auto* b : std::as_const(bantlar_)) {
            sutun_->removeWidget(b);
            kaldirVeSil(b);
        }
        bantlar_.clear();
        for (DurumTuru t : durumlar) {
            auto* b = new durum_ekrani::Bant(t, servis, yenidenEsle_);
            sutun_->addWidget(b);
            bantlar_ << b;
        }
        kurulan_ = durumlar;
        kurulanServis_ = servis;
    }
    // With no bands the whole widget hides and takes no room in the surrounding layout.
    setVisible(!bantlar_.isEmpty());
    yuksekligiSinirla();
}

}  // namespace lorbek
