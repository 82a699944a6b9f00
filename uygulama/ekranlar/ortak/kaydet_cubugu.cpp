/*
 * Builds the fixed bar under a form: a row of figures, notes, a rejection line, a success line and
 * the button row, stacked in one centred column. The form adds figures and notes once, then
 * updates them through the returned pointers. Figures start hidden and their row is visible only
 * while at least one has text. A confirmation strip's buttons can be moved in just above the
 * button row.
 */
#include "ekranlar/ortak/kaydet_cubugu.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "arayuz/canli_etiket.h"
#include "arayuz/erisim.h"
#include "arayuz/saran_duzen.h"
#include "arayuz/tema.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/form_govdesi.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "ekranlar/ortak/onay_seridi.h"
#include "ekranlar/ortak/rakam_etiketi.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "hesap/dec.h"
#include "kesinti/giris_tutari.h"
#include "metin/tutar_metni.h"

namespace lorbek {

KaydetCubugu::KaydetCubugu(const QString& onEk, KaydetDugmesi* dugme, QWidget* ust)
    : QWidget(ust), dugme_(dugme) {
    setObjectName(onEk + QStringLiteral("-kaydet-cubugu"));
    // Galerinin denetimi: çubuk her yerleşimde asıl eylemini bütün taşır.
    setProperty("sabitCubuk", true);
    // Çubuk içeriğinin boyunu alır, sıkışmaz: yer daralınca kaydırılan form kısalır (çubuk
    // sıkışınca taslağın özeti ve "Onayla" alttan kesiliyordu).
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setProperty("sayfa", true);
    // A QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto* dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    auto* cizgi = new QFrame;
    cizgi->setFrameShape(QFrame::HLine);
    cizgi->setFrameShadow(QFrame::Plain);
    dis->addWidget(cizgi);

    // İçerik formun sütununda (en çok FormGovdesi::kEnGenis, ortada): geniş pencerede düğme
    // formun altındaki genişlikte kalır. Sütun düzenle ortalanır: satır kıran notun yüksekliği
    // genişliğe göre çubuğa yansır.
    auto* sutun = new QWidget;
    sutun->setMaximumWidth(FormGovdesi::kEnGenis);
    sutun->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* l = new QVBoxLayout(sutun);
    sutun_ = l;
    l->setContentsMargins(0, 0, 0, 0);
    rakamlar_ = new QWidget;
    rakamlar_->setObjectName(onEk + QStringLiteral("-rakamlar"));
    auto* rl = new SaranDuzen(0, SaranDuzen::Hiza::bas, rakamlar_);
    rl->setContentsMargins(0, 0, 0, 0);
    // The row stays hidden until rakamGoster gives one of its figures some text, so an empty row
    // takes no space.
    rakamlar_->hide();
    l->addWidget(rakamlar_);
    notlar_ = new QVBoxLayout;
    notlar_->setContentsMargins(0, 0, 0, 0);
    l->addLayout(notlar_);
    red_ = new CanliEtiket;
    red_->setObjectName(onEk + QStringLiteral("-red"));
    l->addWidget(red_);
    basari_ = new CanliEtiket;
    basari_->setObjectName(onEk + QStringLiteral("-basari"));
    l->addWidget(basari_);
    // Düğme satırı: kaydet düğmesi ve varsa ikincil düğme.
    dugmeKutusu_ = new QWidget;
    dugmeKutusu_->setObjectName(onEk + QStringLiteral("-dugmeler"));
    auto* dl = new QHBoxLayout(dugmeKutusu_);
    dl->setContentsMargins(0, 0, 0, 0);
    dugmeSatiri_ = dl;
    // Asıl eylem: galerinin denetimi kaydırmadan görünmesini ister.
    dugme->dugme()->setProperty("birincilEylem", true);
    dl->addWidget(dugme, 1);
    l->addWidget(dugmeKutusu_);
    auto* ic = new QWidget;
    auto* il = new QHBoxLayout(ic);
    il->addStretch(1);
    // The 1000 to 1 stretch gives the column nearly all the width until it reaches its maximum;
    // the rest is then split equally between the two sides, which centres it.
    il->addWidget(sutun, 1000);
    il->addStretch(1);
    dis->addWidget(ic);
    temayiIzle(this, [this, l, il, rl, dl](const Tema& t) {
        const int m = t.olcu(16);
        il->setContentsMargins(m, t.olcu(8), m, t.olcu(8));
        l->setSpacing(t.olcu(6));
        dl->setSpacing(t.olcu(8));
        rl->setSpacing(t.olcu(4));
        // Figures are added after construction with a margin for the scale of that moment, so a
        // theme change has to go over the existing ones again.
        for (QLabel* r : rakamlar_->findChildren<QLabel*>())
            r->setContentsMargins(0, 0, t.olcu(20), 0);
    });
}

// The returned label belongs to the figure row, so the caller must not delete it as its own. It
// stays hidden until rakamGoster receives text for it.
QLabel* KaydetCubugu::rakamEkle(const QString& anahtar, bool canli) {
    auto* r = new RakamEtiketi;
    r->setCanli(canli);
    if (canli) erisimAyarla(r, {QAccessible::StaticText, false, {}, {}});
    r->setObjectName(anahtar);
    r->setProperty("kalinBuyuk", 2);
    r->setProperty("tutarGorunur", true);
    r->setContentsMargins(0, 0, Tema::of(this).olcu(20), 0);
    r->hide();
    rakamlar_->layout()->addWidget(r);
    return r;
}

// Empty text hides the figure. The label must already sit in a parent widget, because the parent's
// visibility is worked out from its labels.
void KaydetCubugu::rakamGoster(QLabel* rakam, const QString& metin, const QString& okunus) {
    if (auto* r = qobject_cast<RakamEtiketi*>(rakam)) {
        r->setRakam(metin, okunus);
    } else {
        rakam->setText(metin);
        rakam->setAccessibleName(okunus.isEmpty() ? metin : okunus);
    }
    rakam->setVisible(!metin.isEmpty());
    QWidget* kutu = rakam->parentWidget();
    bool biri = false;
    // isHidden() looks at the label's own flag. isVisible() would be false for every label while
    // the row itself is hidden, and the row could then never appear again.
    for (QLabel* r : kutu->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        biri = biri || !r->isHidden();
    kutu->setVisible(biri);
}

void KaydetCubugu::tutarRakami(QLabel* rakam, const QString& yazilan, const QString& etiket,
                               bool sifirOlabilir) {
    const auto kanonik = girisTutari(yazilan);
    // Text that yields no amount, or one that tutarHatasi objects to, clears the figure, so a
    // half-typed value does not leave the previous amount on display. The check also guards the
    // dereference below.
    if (!kanonik || tutarHatasi(yazilan, sifirOlabilir)) {
        rakamGoster(rakam, {});
        return;
    }
    const Dec tutar(*kanonik);
    rakamGoster(rakam, etiket + QStringLiteral(": ") + tlGoster(tutar),
                etiket + u' ' + tutarOkunusVeyaGosterim(tutar));
}

// Notes appear in the order they are added, above the rejection and success lines.
CanliEtiket* KaydetCubugu::notEkle(const QString& anahtar) {
    auto* n = new CanliEtiket;
    n->setObjectName(anahtar);
    n->setProperty("tutarGorunur", true);
    notlar_->addWidget(n);
    return n;
}

void KaydetCubugu::satirlar(const std::optional<QString>& red,
                            const std::optional<QString>& basari) {
    red_->goster(red.value_or(QString()), true);
    // A rejection takes precedence: when both are given, the success line is emptied so the bar
    // does not report two opposite outcomes.
    basari_->goster(red ? QString() : basari.value_or(QString()));
}

void KaydetCubugu::seritKoy(OnaySeridi* serit) {
    QWidget* dugmeler = serit->dugmeler();
    if (!dugmeler) return;
    // Inserting at the index of the button row puts the strip's buttons directly above it,
    // whatever else the column holds. The move also makes them children of the column's widget,
    // and a reparented widget has to be shown again.
    sutun_->insertWidget(sutun_->indexOf(dugmeKutusu_), dugmeler);
    dugmeler->show();
}

void KaydetCubugu::ikincilEkle(QWidget* dugme) {
    // Kaydet düğmesinin altındaki engel metni düğmeyi uzatır: ikincil düğme üstte hizalı.
    static_cast<QHBoxLayout*>(dugmeSatiri_)->addWidget(dugme, 0, Qt::AlignTop);
}

void KaydetCubugu::setDugmeGorunur(bool gorunur) {
    // Hides the whole row, so secondary buttons disappear together with the save button.
    dugmeKutusu_->setVisible(gorunur);
}

}  // namespace lorbek
