/*
 * Lets the user switch app notifications on or off and shows the value the session holds, not the
 * one merely asked for. A tap on AnahtarSatiri calls degistir() with the opposite value; that
 * marks the state busy, writes through the session and announces the outcome. The page watches
 * both the state and the session, and kur() copies position and enabled state from them to the
 * switch. While a write runs the switch is disabled, so taps can't start a second one.
 */
#include "sakin/sakin_bildirim_ayarlari.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/tema.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/ortak/duyur.h"
#include "hatalar.h"
#include "sakin/sakin_istegi.h"
#include "sakin/sakin_liste.h"

namespace lorbek {

namespace {

const QString kKaydedilemedi =
    QStringLiteral("Tercih kaydedilemedi. İnternet bağlantınızı denetleyip yeniden deneyin.");

}  // namespace

// --- SakinBildirimAyarlariDurumu -------------------------------------------------------

SakinBildirimAyarlariDurumu::SakinBildirimAyarlariDurumu(QWidget* ekran, SakinOturumu* oturum)
    : Gozlenebilir(ekran), ekran_(ekran), oturum_(oturum) {}

// The busy flag goes up before the write and must come down on both outcomes; a path that missed
// it would leave the switch disabled.
QCoro::Task<> SakinBildirimAyarlariDurumu::degistir(bool istenen) {
    mesgul_ = true;
    bildir();
    auto yazim = sakinYukle(
        ekran_, oturum_, [istenen](SakinOturumu& o) { return o.bildirimTercihiYaz(istenen); },
        [this](std::optional<bool> cevap) {
            // Duyuru hizmetin kaydettiği değere göredir, istenene göre değil; yanıt yoksa
            // (çevrimdışı, kapalı oturum) kaydedilemedi.
            if (!cevap) {
                duyur(ekran_, kKaydedilemedi);
            } else if (*cevap) {
                duyur(ekran_, QStringLiteral("Bildirimler açıldı."));
            } else {
                duyur(ekran_, QStringLiteral("Uygulama bildirimleri kapatıldı."));
            }
            mesgul_ = false;
            bildir();
        },
        [this](std::exception_ptr) {
            duyur(ekran_, kKaydedilemedi);
            mesgul_ = false;
            bildir();
        });
    co_await yazim;
}

// --- AnahtarSatiri ---------------------------------------------------------------------

AnahtarSatiri::AnahtarSatiri(const QString& baslik, const QString& altBaslik, QWidget* ust)
    : QWidget(ust) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(56);
    auto* yatay = new QHBoxLayout(this);
    yatay->setContentsMargins(kYanBosluk, 8, kYanBosluk, 8);
    metinler_ = new QWidget;
    auto* dikey = new QVBoxLayout(metinler_);
    dikey->setContentsMargins(0, 0, 0, 0);
    dikey->setSpacing(2);
    auto* b = new QLabel(baslik);
    b->setTextFormat(Qt::PlainText);
    b->setWordWrap(true);
    auto* a = new QLabel(altBaslik);
    a->setTextFormat(Qt::PlainText);
    a->setWordWrap(true);
    a->setProperty("ikincil", true);
    dikey->addWidget(b);
    dikey->addWidget(a);
    yatay->addWidget(metinler_, 1);
    // Anahtarın çizildiği yer.
    yatay->addSpacing(72);
    setAccessibleName(baslik);
    setAccessibleDescription(altBaslik);
    tekDugum(
        this, QAccessible::CheckBox, [this] { dokun(); },
        [this](QAccessible::State& s) {
            s.checkable = true;
            s.checked = acik_;
        });
    temayiIzle(this, [this, yatay](const Tema& t) {
        setMinimumHeight(t.olcu(56));
        // The spacer is found as the last item, so nothing may be added to yatay after
        // addSpacing(): spacerItem() returns null for a widget. Qt needs the invalidate() to
        // honour changeSize().
        yatay->itemAt(yatay->count() - 1)->spacerItem()->changeSize(t.olcu(72), 0);
        yatay->invalidate();
    });
}

// Moves the switch without calling degisince_, so kur() can call it on each notification without
// starting another write.
void AnahtarSatiri::setAcik(bool acik) {
    if (acik == acik_) return;
    acik_ = acik;
    QAccessible::State s;
    // The state in this event names what changed, not the new value, so checked is true for
    // switching off as well. acik_ is set beforehand so that a reader asking in reply gets the new
    // position.
    s.checked = true;
    QAccessibleStateChangeEvent olay(this, s);
    QAccessible::updateAccessibility(&olay);
    update();
}

// Only asks for the opposite value and leaves acik_ alone; the owner moves the switch through
// setAcik(). It works on a copy of the callback, so replacing degisince_ during the call doesn't
// destroy the running one.
void AnahtarSatiri::dokun() {
    if (!isEnabled() || !degisince_) return;
    const auto is = degisince_;
    const bool yeni = !acik_;
    koru("bildirim anahtarı", [&] { is(yeni); });
}

// With unscaled sizes, a 400 x 56 row puts the 52 x 32 switch at x = 400 - 52 - 12 = 336 and y =
// (56 - 32) / 2 = 12. The text ends by 400 - 12 - 72 = 316, so the two don't meet.
QRect AnahtarSatiri::anahtarAlani() const {
    const Tema t = Tema::of(this);
    const QSize boy = t.olcu(QSize(52, 32));
    return QRect(width() - boy.width() - t.olcu(12), (height() - boy.height()) / 2, boy.width(),
                 boy.height());
}

void AnahtarSatiri::paintEvent(QPaintEvent*) {
    const Tema t = Tema::of(this);
    const RenkSemasi& s = t.sema;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(0.38);
    // An unscaled 52 x 32 area shrinks to 50 x 30, which keeps the 2 wide outline inside it and
    // makes r 15; the knob then has radius 11 when on and 7 when off.
    const QRectF iz = QRectF(anahtarAlani()).adjusted(1, 1, -1, -1);
    const qreal r = iz.height() / 2;
    if (acik_) {
        p.setPen(Qt::NoPen);
        p.setBrush(s.birincil);
        p.drawRoundedRect(iz, r, r);
        p.setBrush(s.birincilUzeri);
        p.drawEllipse(QPointF(iz.right() - r, iz.center().y()), r - 4, r - 4);
    } else {
        p.setPen(QPen(s.cizgi, 2));
        p.setBrush(s.yuzeyKapEnYuksek);
        p.drawRoundedRect(iz, r, r);
        p.setPen(Qt::NoPen);
        p.setBrush(s.cizgi);
        p.drawEllipse(QPointF(iz.left() + r, iz.center().y()), r - 8, r - 8);
    }
    p.setOpacity(1);
    if (hasFocus()) {
        const qreal w = t.odakKalinligi;
        p.setPen(QPen(t.odakRengi, w));
        p.setBrush(Qt::NoBrush);
        // The pen is centred on its path, so moving in by half its width keeps the ring inside the
        // row.
        p.drawRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), 10, 10);
    }
}

// QWidget ignores presses by default; accepting the press makes this row receive the matching
// release.
void AnahtarSatiri::mousePressEvent(QMouseEvent* e) {
    e->accept();
}

void AnahtarSatiri::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) dokun();
}

void AnahtarSatiri::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() == Qt::NoModifier &&
        (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        e->accept();
        dokun();
        return;
    }
    QWidget::keyPressEvent(e);
}

void AnahtarSatiri::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(e);
}

// --- SakinBildirimAyarlari -------------------------------------------------------------

SakinBildirimAyarlari::SakinBildirimAyarlari(SakinOturumu* oturum, QWidget* ust)
    : SakinSayfasi(QStringLiteral("Bildirimler"), ust), oturum_(oturum) {
    setObjectName(QStringLiteral("sakin-bildirim-ayarlari"));
    durum_ = new SakinBildirimAyarlariDurumu(this, oturum);
    anahtar_ = new AnahtarSatiri(
        QStringLiteral("Uygulama bildirimleri"),
        QStringLiteral(
            "Yeni borçlandırmada, ödemeniz kaydedildiğinde ve yeni duyuruda bildirim gelir."));
    anahtar_->setObjectName(QStringLiteral("sakin-bildirim-anahtari"));
    anahtar_->setDegisince(
        [this](bool deger) { korumaliBaslat("bildirim tercihi", durum_->degistir(deger)); });
    auto* not_ = new QLabel(
        QStringLiteral("Bu cihazda anında bildirim gösterilmez; tercih telefonlarınızdaki Lorbek "
                       "uygulamasında geçerlidir."));
    not_->setObjectName(QStringLiteral("sakin-bildirim-desteklenmiyor"));
    not_->setTextFormat(Qt::PlainText);
    not_->setWordWrap(true);
    not_->setProperty("ikincil", true);
    // Not, anahtar satırının metniyle aynı hizadan başlar.
    not_->setContentsMargins(AnahtarSatiri::kYanBosluk, 0, AnahtarSatiri::kYanBosluk, 0);
    liste_ = new SakinListe({}, {anahtar_, not_});
    setGovde(liste_);
    auto* yenileyici = new Yenileyici(this, [this] { kur(); });
    yenileyici->izle(durum_);
    yenileyici->izle(static_cast<Gozlenebilir*>(oturum));
    kur();
}

void SakinBildirimAyarlari::kur() {
    if (oturum_) anahtar_->setAcik(oturum_->bildirimTercihi());
    // Read before setEnabled(false), which takes the focus away from the widget.
    const bool odakliydi = anahtar_->hasFocus();
    anahtar_->setEnabled(!durum_->mesgul());
    // Yazım sürerken etkisiz kalan anahtar, yazım bitince odağını geri alır.
    if (odakliydi && durum_->mesgul()) anahtar_->setProperty("odakGeriAlinsin", true);
    // Focus returns only after setEnabled(true), as a disabled widget can't take it. The mark is
    // kept in a property because kur() may run several times during one write, and once the switch
    // is disabled hasFocus() no longer tells that it had the focus.
    if (!durum_->mesgul() && anahtar_->property("odakGeriAlinsin").toBool()) {
        anahtar_->setProperty("odakGeriAlinsin", false);
        anahtar_->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace lorbek
