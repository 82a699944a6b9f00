/*
 * Draws the connection state as an icon with text and decides when a change is spoken to a screen
 * reader. A service notification passes through ServisSeritKaynagi to Serit::degisti, which
 * applies the announcement interval and then calls kur to refresh texts, colours and the
 * accessible name. The state is read afresh from the source each time; only the last seen kind and
 * the announcement time are remembered. Switching to the compact form swaps the wrapping label for
 * the single-line one.
 */
#include "ekranlar/kabuk/durum_seridi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "altyapi/koruma.h"
#include "arayuz/erisim.h"
#include "arayuz/tek_satir_etiket.h"
#include "arayuz/tema.h"
#include "ekranlar/kabuk/kabuk_satiri.h"
#include "ekranlar/ortak/duyur.h"

namespace lorbek {

namespace {

KabukSimgesi seritSimgesi(SeritTuru t) {
    switch (t) {
        case SeritTuru::yok:
            return KabukSimgesi::bulutOnay;
        case SeritTuru::esitleniyor:
            return KabukSimgesi::esitleme;
        case SeritTuru::kesinti:
            return KabukSimgesi::bulutYok;
        case SeritTuru::ret:
            return KabukSimgesi::hataDaire;
    }
    return KabukSimgesi::bulutOnay;
}

}  // namespace

ServisSeritKaynagi::ServisSeritKaynagi(std::shared_ptr<KesintiServisi> servis, QObject* ust)
    : Gozlenebilir(ust), servis_(std::move(servis)) {
    if (servis_) servis_->dinle(this, [this] { bildir(); });
}

SeritDurumu ServisSeritKaynagi::durum() const {
    return servis_ ? servis_->seritDurumu() : SeritDurumu{};
}

Serit::Serit(ServisSeritKaynagi* kaynak, Saat saat, QWidget* ust)
    : QWidget(ust), kaynak_(kaynak), saat_(std::move(saat)) {
    setObjectName(QStringLiteral("serit"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* l = new QHBoxLayout(this);
    l->setSpacing(8);
    simge_ = new KabukSimgeEtiketi(KabukSimgesi::bulutOnay, 20, [this](const RenkSemasi& s, bool) {
        return cizilen_ == SeritTuru::yok ? s.yuzeyVaryantUzeri : s.ikincilKapUzeri;
    });
    l->addWidget(simge_);
    etiket_ = new QLabel;
    etiket_->setTextFormat(Qt::PlainText);
    etiket_->setWordWrap(true);
    l->addWidget(etiket_, 1);
    kisaEtiket_ = new TekSatirEtiket;
    // Satırda boyunu ister (hap metni kadar), yer yetmezse kısalır.
    QSizePolicy kisa(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Keeps the label's place in the layout while it is hidden. kisaMetniSigdir measures that
    // width to decide whether the text can come back; without the reserved place it would have no
    // current width to test.
    kisa.setRetainSizeWhenHidden(true);
    kisaEtiket_->setSizePolicy(kisa);
    kisaEtiket_->hide();
    l->addWidget(kisaEtiket_, 1);
    temayiIzle(this, [this](const Tema&) {
        paylariKur();
        kur();
    });
    ErisimAyari a;
    a.rol = QAccessible::StaticText;
    a.tekDugum = true;
    erisimAyarla(this, std::move(a));
    baglan();
    kur();
}

void Serit::setSiki(bool siki) {
    if (siki == siki_) return;
    siki_ = siki;
    etiket_->setVisible(!siki);
    kisaEtiket_->setVisible(siki);
    setToolTip(siki ? metin() : QString());
    setSizePolicy(siki ? QSizePolicy::Preferred : QSizePolicy::Expanding, QSizePolicy::Fixed);
    paylariKur();
    kur();
    // Gizli etiketten gösterilene geçince düzenin sakladığı boy eskir.
    layout()->invalidate();
    updateGeometry();
}

void Serit::paylariKur() {
    const Tema t = Tema::of(this);
    if (siki_)
        layout()->setContentsMargins(t.olcu(12), t.olcu(4), t.olcu(16), t.olcu(4));
    else
        layout()->setContentsMargins(t.olcu(16), t.olcu(6), t.olcu(16), t.olcu(6));
}

void Serit::setKaynak(ServisSeritKaynagi* kaynak) {
    if (kaynak == kaynak_) return;
    kaynak_ = kaynak;
    baglan();
    // The new source's kind is taken over silently, so its next notification is not mistaken for a
    // change. Before the first show this is skipped, as showEvent reads the kind then.
    if (gosterildi_ && kaynak_) durum_.tur = kaynak_->durum().tur;
    durum_.canli = false;
    kur();
}

void Serit::baglan() {
    // Drops the link to the previous source first, otherwise its notifications would keep
    // refreshing the strip. With no link yet, this does nothing.
    disconnect(baglanti_);
    if (kaynak_) baglanti_ = kaynak_->dinle(this, [this] { degisti(); });
}

QString Serit::metin() const {
    const SeritDurumu d = kaynak_ ? kaynak_->durum() : SeritDurumu{};
    return d.metin.value_or(QStringLiteral("Çevrimiçi"));
}

void Serit::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only the first show sets the starting kind; later shows leave the announcement state as it
    // was.
    if (gosterildi_) return;
    gosterildi_ = true;
    koru("durum şeridi", [this] {
        if (kaynak_) durum_.tur = kaynak_->durum().tur;
        kur();
    });
}

void Serit::degisti() {
    const SeritTuru tur = kaynak_ ? kaynak_->durum().tur : SeritTuru::yok;
    durum_.canli = false;
    if (tur != durum_.tur) {
        const An simdi = saat_();
        // The first change is announced at once, later ones only when 30 seconds have passed since
        // the last announcement. If changes come at 0, 10 and 35 seconds, those at 0 and 35 are
        // announced; the one at 10 does not move the start of the interval.
        if (!durum_.sonDuyuru || simdi - *durum_.sonDuyuru >= serit::kDuyuruAraligi) {
            durum_.canli = true;
            durum_.sonDuyuru = simdi;
        }
        // Recorded even when the change was not announced, so a skipped change is not spoken later
        // by a notification that brings the same kind.
        durum_.tur = tur;
    }
    // Has to come before the announcement, which reads the accessible name that kur() sets.
    kur();
    if (durum_.canli && isVisible()) {
        canliBolgeBildir(this);
        duyur(this, accessibleName());
    }
}

void Serit::kur() {
    const SeritTuru tur = kaynak_ ? kaynak_->durum().tur : SeritTuru::yok;
    // Set before the icon is refreshed, because the icon's colour function and paintEvent choose
    // their colours from it.
    cizilen_ = tur;
    const QString m = metin();
    simge_->setSimge(seritSimgesi(tur));
    etiket_->setText(m);
    kisaEtiket_->setText(m);
    if (siki_) setToolTip(m);
    // Runs after setText, since it measures the first word of the label's current text.
    kisaMetniSigdir();
    const RenkSemasi s = Tema::of(this).sema;
    const QColor yazi = tur == SeritTuru::yok ? s.yuzeyVaryantUzeri : s.ikincilKapUzeri;
    etiket_->setStyleSheet(QStringLiteral("color: %1;").arg(qssRenk(yazi)));
    kisaEtiket_->setRenk(yazi);
    setAccessibleName(QStringLiteral("Bağlantı durumu: ") + m);
    setProperty("canli", durum_.canli);
    update();
}

void Serit::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    kisaMetniSigdir();
}

void Serit::kisaMetniSigdir() {
    if (!siki_) return;
    const QString ilk = kisaEtiket_->text().section(u' ', 0, 0);
    const QMargins m = kisaEtiket_->contentsMargins();
    const int yer = kisaEtiket_->width() - m.left() - m.right();
    // The first word must fit between the margins. If it is 60 pixels wide and the margins are 4
    // each, a label 80 wide leaves 72 and is shown, while one 60 wide leaves 52 and is hidden.
    kisaEtiket_->setVisible(yer >= kisaEtiket_->fontMetrics().horizontalAdvance(ilk));
}

void Serit::paintEvent(QPaintEvent*) {
    const RenkSemasi s = Tema::of(this).sema;
    const QColor zemin = cizilen_ == SeritTuru::yok ? s.yuzeyKapEnYuksek : s.ikincilKap;
    QPainter p(this);
    if (!siki_) {
        p.fillRect(rect(), zemin);
        return;
    }
    // Sıkı biçimde başlığın içinde bir hap.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(zemin);
    const QRectF r(rect());
    // A radius of half the height makes the ends full semicircles: 14 for a strip 28 high.
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

}  // namespace lorbek
