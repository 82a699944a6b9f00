/*
 * Checks lira amounts and shows the outcome under a labelled input field. A change of text
 * recomputes the limit message, and a user's edit also reports the parsed amount to the owner.
 * dogrula runs the full form check through tutarHatasi and keeps its message apart from the live
 * one. The live, form and validation messages meet in iletiyiGoster, which displays a single one
 * and sets the field's error style.
 */
#include "ekranlar/ortak/tutar_alani.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "altyapi/koruma.h"
#include "arayuz/erisim.h"
#include "arayuz/odak.h"
#include "arayuz/rakam_alani.h"
#include "arayuz/tema.h"
#include "ekranlar/ortak/alan_iletisi.h"
#include "ekranlar/ortak/form_akisi.h"
#include "hesap/dec.h"
#include "metin/tutar_metni.h"

namespace lorbek {

namespace {

bool rakam(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Yazının sonunda "₺" çizen alan. Yükseklik, sağ boşluk ve simgenin yeri yazı ölçeğiyle büyür.
class TlAlani : public QLineEdit {
  public:
    explicit TlAlani(QWidget* ust) : QLineEdit(ust) {
        temayiIzle(this, [this](const Tema& t) {
            setMinimumHeight(t.olcu(48));
            // Stil sayfasının iç boşluğu ve çerçevesi kadar içeride.
            sag_ = t.olcu(12) + t.odakKalinligi + 1;
            QFont f = font();
            f.setPixelSize(int(std::lround(14 * t.yaziOlcegi)));
            // Reserves the width of the sign plus a gap on the right, so long amounts scroll
            // inside the field instead of running under the sign.
            setTextMargins(0, 0, QFontMetrics(f).horizontalAdvance(kTl) + t.olcu(8), 0);
            update();
        });
    }

  protected:
    void paintEvent(QPaintEvent* e) override {
        QLineEdit::paintEvent(e);
        QPainter p(this);
        p.setPen(Tema::of(this).sema.yuzeyVaryantUzeri);
        p.drawText(rect().adjusted(0, 0, -sag_, 0), Qt::AlignVCenter | Qt::AlignRight, kTl);
    }

  private:
    static inline const QString kTl = QStringLiteral("₺");
    int sag_ = 15;
};

}  // namespace

// The order decides the message: empty, then unreadable, then zero, then too large. Dec is built
// only from text that girisTutari accepted.
std::optional<QString> tutarHatasi(const std::optional<QString>& metin, bool sifirOlabilir,
                                   int ondalik) {
    if (!metin || metin->trimmed().isEmpty()) return QStringLiteral("Tutar girin.");
    const auto kanonik = girisTutari(*metin, ondalik);
    if (!kanonik) return QStringLiteral("Geçerli bir tutar girin (örn. 1.250,50).");
    if (!sifirOlabilir) {
        // Works on the canonical text: "0.00" holds only zeros and a dot and counts as zero, while
        // the 5 in "0.05" clears the flag.
        bool sifir = true;
        for (QChar c : *kanonik) {
            if (c != QLatin1Char('0') && c != QLatin1Char('.')) sifir = false;
        }
        if (sifir) return QStringLiteral("Tutar sıfırdan büyük olmalı.");
    }
    if (!okunabilirTutar(Dec(*kanonik))) return kTutarCokBuyuk;
    return std::nullopt;
}

TutarAlani::TutarAlani(Ayar ayar, QWidget* ust) : QWidget(ust), ayar_(std::move(ayar)) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    etiket_ = new QLabel(ayar_.etiket, this);
    etiket_->setProperty("ikincil", true);
    alan_ = new TlAlani(this);
    alan_->setAccessibleName(ayar_.etiket);
    alan_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The filter judges single characters, so a text like "1,,2" can still be typed and is left to
    // girisTutari.
    alan_->setValidator(new KarakterSuzgeci(
        [](QChar c) { return rakam(c) || c == QLatin1Char('.') || c == QLatin1Char(','); }, 0,
        alan_));
    etiket_->setBuddy(alan_);
    ileti_ = new AlanIletisi(alan_, this);
    l->addWidget(etiket_);
    l->addWidget(alan_);
    l->addWidget(ileti_);
    // textEdited is not emitted by setText, so filling the field through setMetin does not call
    // degisince. Unreadable text reaches the owner as an empty value.
    connect(alan_, &QLineEdit::textEdited, this,
            korumali("tutar alanı", [this](const QString& yeni) {
                if (ayar_.degisince) ayar_.degisince(girisTutari(yeni, ayar_.ondalik));
            }));
    // Programatik metin (taslak, otomatik doldurma) de denetlenir: textChanged. Yeniden
    // doldurulan alanın doğrulama iletisi eskimiştir.
    connect(alan_, &QLineEdit::textChanged, this,
            korumali("tutar alanı sınırı", [this](const QString& yeni) {
                canli_ = sinirIletisi(yeni);
                // Blank text keeps the validation message, so "Tutar girin." stays until something
                // is entered.
                if (!yeni.trimmed().isEmpty()) dogrulama_.reset();
                iletiyiGoster();
            }));
    connect(alan_, &QLineEdit::returnPressed, this, korumali("tutar alanı", [this] {
                if (ayar_.gonderince) ayar_.gonderince(alan_->text());
            }));
    // Enter'ın işi gonderince'dir; form onu ikinci kez kaydetmeye çevirmez.
    if (ayar_.gonderince) enteriKendiIsler(alan_);
    if (ayar_.otomatikOdak) gosterilinceOdakla(alan_);
}

std::optional<QString> TutarAlani::sinirIletisi(const QString& metin) const {
    const auto kanonik = girisTutari(metin, ayar_.ondalik);
    // Unreadable text gives no live message, since a half-typed amount is normal; dogrula reports
    // it. The extra check sees only amounts within the limit.
    if (!kanonik) return std::nullopt;
    if (!okunabilirTutar(Dec(*kanonik))) return kTutarCokBuyuk;
    return ekDenetim_ ? ekDenetim_(*kanonik) : std::nullopt;
}

std::optional<QString> TutarAlani::dogrula() {
    auto ileti = tutarHatasi(alan_->text(), ayar_.sifirOlabilir, ayar_.ondalik);
    canli_ = sinirIletisi(alan_->text());
    if (!ileti) ileti = canli_;
    // Sınırın iletisi yazarken hesaplanır; doğrulamanınki alan yeniden dolunca kalkar.
    dogrulama_ = ileti == canli_ ? std::nullopt : ileti;
    iletiyiGoster();
    return ileti;
}

void TutarAlani::setIleti(const std::optional<QString>& ileti) {
    if (formunki_ == ileti) return;
    formunki_ = ileti;
    iletiyiGoster();
}

std::optional<QString> TutarAlani::ileti() const {
    return ileti_->ileti();
}

void TutarAlani::iletiyiGoster() {
    // Tek ileti: aynı metin iki kez gösterilmez.
    const std::optional<QString> ileti = canli_ ? canli_ : formunki_ ? formunki_ : dogrulama_;
    ileti_->iletiGoster(ileti);
    // A style sheet that depends on a property needs a refresh after the property changes, so it
    // is done only when the error state flips.
    if (alan_->property("hata").toBool() != ileti.has_value()) {
        alan_->setProperty("hata", ileti.has_value());
        stiliYenile(alan_);
    }
}

}  // namespace lorbek
