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

namespace lorbek {

namespace {

bool rakam(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool yalnizRakam(QStringView s) {
    return std::all_of(s.begin(), s.end(), rakam);
}

// ^[0-9]+\.[0-9]{1,3}$ ve ^[0-9]{1,3}\.[0-9]{3}$ denetimleri.
bool noktaliBicim(const QString& s, int tamEnAz, int tamEnCok, int ondalikEnAz, int ondalikEnCok) {
    const qsizetype n = s.indexOf(QLatin1Char('.'));
    if (n < 0 || s.indexOf(QLatin1Char('.'), n + 1) >= 0) return false;
    const QStringView tam = QStringView(s).left(n), ond = QStringView(s).mid(n + 1);
    return tam.size() >= tamEnAz && tam.size() <= tamEnCok && ond.size() >= ondalikEnAz &&
           ond.size() <= ondalikEnCok && yalnizRakam(tam) && yalnizRakam(ond);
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

bool binlikGecerli(const QString& tamKisim) {
    if (tamKisim.isEmpty() || yalnizRakam(tamKisim)) return true;
    const QStringList parcalar = tamKisim.split(QLatin1Char('.'));
    if (parcalar.size() < 2) return false;
    if (parcalar[0].isEmpty() || parcalar[0].size() > 3 || !yalnizRakam(parcalar[0])) return false;
    for (qsizetype i = 1; i < parcalar.size(); ++i) {
        if (parcalar[i].size() != 3 || !yalnizRakam(parcalar[i])) return false;
    }
    return true;
}

std::optional<QString> girisTutari(const QString& metin, int ondalik) {
    const QString m = metin.trimmed();
    if (m.isEmpty()) return std::nullopt;
    bool rakamVar = false;
    qsizetype virgul = 0;
    for (QChar c : m) {
        if (rakam(c)) {
            rakamVar = true;
        } else if (c == QLatin1Char(',')) {
            ++virgul;
        } else if (c != QLatin1Char('.')) {
            return std::nullopt;
        }
    }
    if (!rakamVar || virgul > 1) return std::nullopt;

    QString tam, ond;
    if (virgul == 1) {
        const qsizetype v = m.indexOf(QLatin1Char(','));
        tam = m.left(v);
        ond = m.mid(v + 1);
        if (!binlikGecerli(tam)) return std::nullopt;
    } else if (noktaliBicim(m, 1, int(m.size()), 1, 3) && !noktaliBicim(m, 1, 3, 3, 3)) {
        const qsizetype n = m.indexOf(QLatin1Char('.'));
        tam = m.left(n);
        ond = m.mid(n + 1);
    } else {
        tam = m;
        if (!binlikGecerli(tam)) return std::nullopt;
    }
    tam.remove(QLatin1Char('.'));
    if (tam.isEmpty()) tam = QStringLiteral("0");
    if (ond.size() > std::max(ondalik, 0)) return std::nullopt;
    if (!yalnizRakam(ond) || !yalnizRakam(tam)) return std::nullopt;
    return ond.isEmpty() ? tam : tam + QLatin1Char('.') + ond;
}

std::optional<QString> tutarHatasi(const std::optional<QString>& metin, bool sifirOlabilir,
                                   int ondalik) {
    if (!metin || metin->trimmed().isEmpty()) return QStringLiteral("Tutar girin.");
    const auto kanonik = girisTutari(*metin, ondalik);
    if (!kanonik) return QStringLiteral("Geçerli bir tutar girin (örn. 1.250,50).");
    if (!sifirOlabilir) {
        bool sifir = true;
        for (QChar c : *kanonik) {
            if (c != QLatin1Char('0') && c != QLatin1Char('.')) sifir = false;
        }
        if (sifir) return QStringLiteral("Tutar sıfırdan büyük olmalı.");
    }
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
    alan_->setValidator(new KarakterSuzgeci(
        [](QChar c) { return rakam(c) || c == QLatin1Char('.') || c == QLatin1Char(','); }, 0,
        alan_));
    etiket_->setBuddy(alan_);
    ileti_ = new QLabel(this);
    ileti_->setProperty("hata", true);
    ileti_->setWordWrap(true);
    ileti_->hide();
    l->addWidget(etiket_);
    l->addWidget(alan_);
    l->addWidget(ileti_);
    connect(alan_, &QLineEdit::textEdited, this,
            korumali("tutar alanı", [this](const QString& yeni) {
                if (ayar_.degisince) ayar_.degisince(girisTutari(yeni, ayar_.ondalik));
            }));
    connect(alan_, &QLineEdit::returnPressed, this, korumali("tutar alanı", [this] {
                if (ayar_.gonderince) ayar_.gonderince(alan_->text());
            }));
    if (ayar_.otomatikOdak) gosterilinceOdakla(alan_);
}

std::optional<QString> TutarAlani::dogrula() {
    const auto ileti = tutarHatasi(alan_->text(), ayar_.sifirOlabilir, ayar_.ondalik);
    ileti_->setText(ileti.value_or(QString()));
    ileti_->setVisible(ileti.has_value());
    alan_->setAccessibleDescription(ileti.value_or(QString()));
    if (alan_->property("hata").toBool() != ileti.has_value()) {
        alan_->setProperty("hata", ileti.has_value());
        stiliYenile(alan_);
    }
    return ileti;
}

}  // namespace lorbek
