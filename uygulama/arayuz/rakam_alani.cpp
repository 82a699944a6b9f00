/*
 * Restricts typed or pasted text by rewriting it instead of rejecting it. RakamAlani installs the
 * filter as its validator, and suz applies the same rules to a plain string.
 */
#include "arayuz/rakam_alani.h"

namespace lorbek {

KarakterSuzgeci::KarakterSuzgeci(std::function<bool(QChar)> izinli, int enCok, QObject* ust)
    : QValidator(ust), izinli_(std::move(izinli)), enCok_(enCok) {}

QValidator::State KarakterSuzgeci::validate(QString& metin, int& imlec) const {
    QString sonuc;
    sonuc.reserve(metin.size());
    int yeniImlec = 0;
    for (qsizetype i = 0; i < metin.size(); ++i) {
        if (!izinli_(metin[i])) continue;
        // Checked after the character test, so dropped characters do not use up the limit: "1a23"
        // with limit 2 becomes "12".
        if (enCok_ > 0 && sonuc.size() >= enCok_) break;
        sonuc.append(metin[i]);
        // Counts kept characters left of the cursor: "1a2" with cursor 2 becomes "12" with cursor
        // 1.
        if (i < imlec) yeniImlec = int(sonuc.size());
    }
    if (sonuc != metin) {
        metin = sonuc;
        imlec = std::min<int>(yeniImlec, int(sonuc.size()));
    }
    return Acceptable;
}

QString KarakterSuzgeci::suz(const QString& metin) const {
    QString m = metin;
    int imlec = int(m.size());
    validate(m, imlec);
    return m;
}

RakamAlani::RakamAlani(int enCok, bool maskeli, QWidget* ust) : QLineEdit(ust) {
    setValidator(new KarakterSuzgeci(
        [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }, enCok, this));
    setInputMethodHints(Qt::ImhDigitsOnly |
                        (maskeli ? Qt::ImhSensitiveData | Qt::ImhNoPredictiveText : Qt::ImhNone));
    if (maskeli) setEchoMode(QLineEdit::Password);
}

}  // namespace lorbek
