/*
 * Keeps a form field's error text and its visual mark in step. iletiGoster and setIsaret each
 * store their text and go through goruntule, which writes the label and then lets isaretle set the
 * "hata" property and the accessible description on the input control. EtiketliAlan stacks label,
 * field and message in one widget.
 */
#include "ekranlar/ortak/alan_iletisi.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/odak.h"
#include "arayuz/tema.h"

namespace lorbek {

namespace {

// Alanın kendisi odak almıyorsa (seçici gibi bileşik alan) içindeki ilk odaklanabilir denetim.
QWidget* odakDenetimi(QWidget* alan) {
    if (!alan) return nullptr;
    if (alan->focusPolicy() & Qt::TabFocus) return alan;
    return ilkOdaklanabilir(alan);
}

}  // namespace

AlanIletisi::AlanIletisi(QWidget* alan, QWidget* ust) : CanliEtiket(ust) {
    setAlan(alan);
}

void AlanIletisi::setAlan(QWidget* alan) {
    // Without this, renaming the previous field would still trigger isaretle here. On the first
    // call the connection is empty and disconnect does nothing.
    disconnect(adBaglantisi_);
    alan_ = alan;
    if (alan) {
        adBaglantisi_ = connect(alan, &QObject::objectNameChanged, this,
                                korumali("alan iletisi", [this] { isaretle(); }));
    }
    isaretle();
}

QWidget* AlanIletisi::isaretDenetimi(QWidget* alan) {
    if (!alan) return nullptr;
    if (qobject_cast<QLineEdit*>(alan) || qobject_cast<QComboBox*>(alan)) return alan;
    // findChild searches all descendants; a field with no line edit yields null, and isaretle then
    // only clears the old mark.
    return alan->findChild<QLineEdit*>();
}

void AlanIletisi::isaretle() {
    setProperty("iletiAlani", alan_ ? alan_->objectName() : QString());
    QWidget* denetim = isaretDenetimi(alan_.data());
    // Alan değişti (cari seçicinin yeni kuşağı): eskisinin işareti kalkar.
    if (isaretli_ && isaretli_ != denetim) {
        isaretli_->setAccessibleDescription(QString());
        if (isaretli_->property("hata").toBool()) {
            isaretli_->setProperty("hata", false);
            stiliYenile(isaretli_);
        }
    }
    isaretli_ = denetim;
    if (!denetim) return;
    const QString aciklama = ileti_ ? *ileti_ : isaret_.value_or(QString());
    denetim->setAccessibleDescription(aciklama);
    const bool hata = !aciklama.isEmpty();
    // Changing a dynamic property does not make Qt re-evaluate style sheet selectors, so the style
    // is refreshed by hand, but only when the flag flips.
    if (denetim->property("hata").toBool() != hata) {
        denetim->setProperty("hata", hata);
        stiliYenile(denetim);
    }
}

void AlanIletisi::goruntule() {
    // With no message and the mark "Kategori seçin." stored with yazili false, the label gets an
    // empty string, yet isaretle still flags the control.
    goster(ileti_ ? *ileti_ : isaretYazili_ ? isaret_.value_or(QString()) : QString(), true);
    isaretle();
}

void AlanIletisi::iletiGoster(const std::optional<QString>& metin) {
    // An empty string is stored as nullopt; otherwise it would count as a message and hide the
    // mark.
    ileti_ = metin && !metin->isEmpty() ? metin : std::nullopt;
    goruntule();
}

std::optional<QString> AlanIletisi::ileti() const {
    return ileti_;
}

void AlanIletisi::setIsaret(const std::optional<QString>& metin, bool yazili) {
    const std::optional<QString> yeni = metin && !metin->isEmpty() ? metin : std::nullopt;
    if (yeni == isaret_ && yazili == isaretYazili_) return;
    isaret_ = yeni;
    isaretYazili_ = yazili;
    goruntule();
}

EtiketliAlan::EtiketliAlan(const QString& etiket, QWidget* alan, QWidget* ust)
    : QWidget(ust), alan_(alan) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    etiket_ = new QLabel(etiket);
    etiket_->setTextFormat(Qt::PlainText);
    etiket_->setWordWrap(true);
    etiket_->setProperty("ikincil", true);
    if (alan->focusPolicy() & Qt::TabFocus) etiket_->setBuddy(alan);
    alan->setAccessibleName(etiket);
    temayiIzle(alan, [alan](const Tema& t) { alan->setMinimumHeight(t.olcu(48)); });
    ileti_ = new AlanIletisi(alan);
    // addWidget reparents all three to this widget, which is why the label and the message are
    // created without a parent.
    l->addWidget(etiket_);
    l->addWidget(alan);
    l->addWidget(ileti_);
}

void EtiketliAlan::setEtiket(const QString& etiket) {
    etiket_->setText(etiket);
    alan_->setAccessibleName(etiket);
}

void alanaGit(QWidget* alan, QWidget* kutu) {
    // Either widget may be destroyed before the timer fires, so the callback holds QPointers, not
    // raw pointers.
    QPointer<QWidget> a(alan);
    QPointer<QWidget> k(kutu ? kutu : alan);
    // İleti bu turda kondu: ekran onu bir sonraki turda gösterir, sonra yerleşim uygulanır.
    QTimer::singleShot(0, alan, korumali("alana git", [a, k] {
                           QWidget* d = odakDenetimi(a.data());
                           // A hidden or disabled control gets no focus, but the box is still
                           // scrolled to.
                           if (d && d->isVisible() && d->isEnabled())
                               d->setFocus(Qt::OtherFocusReason);
                           if (k) kaydirarakGoster(k.data());
                       }));
}

}  // namespace lorbek
