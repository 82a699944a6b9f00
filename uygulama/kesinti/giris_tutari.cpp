/*
 * Reads an amount typed the Turkish way into plain decimal text. girisTutari first refuses
 * characters other than digits, dots and commas, then one of three branches splits the text into
 * whole and decimal parts, and a shared ending strips the grouping dots and checks both parts.
 * binlikGecerli judges the grouping.
 */
#include "kesinti/giris_tutari.h"

#include <QStringList>
#include <QStringView>
#include <algorithm>

namespace lorbek {

namespace {

bool girisRakami(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
// True for empty text too, so callers that need a digit check the length themselves.
bool girisYalnizRakam(QStringView s) {
    return std::all_of(s.begin(), s.end(), girisRakami);
}

// ^[0-9]+\.[0-9]{1,3}$ ve ^[0-9]{1,3}\.[0-9]{3}$ denetimleri.
bool noktaliBicim(const QString& s, int tamEnAz, int tamEnCok, int ondalikEnAz, int ondalikEnCok) {
    const qsizetype n = s.indexOf(QLatin1Char('.'));
    if (n < 0 || s.indexOf(QLatin1Char('.'), n + 1) >= 0) return false;
    const QStringView tam = QStringView(s).left(n), ond = QStringView(s).mid(n + 1);
    return tam.size() >= tamEnAz && tam.size() <= tamEnCok && ond.size() >= ondalikEnAz &&
           ond.size() <= ondalikEnCok && girisYalnizRakam(tam) && girisYalnizRakam(ond);
}

}  // namespace

bool binlikGecerli(const QString& tamKisim) {
    if (tamKisim.isEmpty() || girisYalnizRakam(tamKisim)) return true;
    const QStringList parcalar = tamKisim.split(QLatin1Char('.'));
    if (parcalar.size() < 2) return false;
    if (parcalar[0].isEmpty() || parcalar[0].size() > 3 || !girisYalnizRakam(parcalar[0]))
        return false;
    // After a first group of one to three digits, each group needs exactly three: "1.250.000"
    // passes, "12.50" does not.
    for (qsizetype i = 1; i < parcalar.size(); ++i) {
        if (parcalar[i].size() != 3 || !girisYalnizRakam(parcalar[i])) return false;
    }
    return true;
}

std::optional<QString> girisTutari(const QString& metin, int ondalik) {
    const QString m = metin.trimmed();
    if (m.isEmpty()) return std::nullopt;
    bool rakamVar = false;
    qsizetype virgul = 0;
    for (QChar c : m) {
        if (girisRakami(c)) {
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
        // A lone dot is decimal unless exactly three digits follow one to three: "1250.5" splits
        // here, while "1.250" is read as 1250.
        const qsizetype n = m.indexOf(QLatin1Char('.'));
        tam = m.left(n);
        ond = m.mid(n + 1);
    } else {
        tam = m;
        if (!binlikGecerli(tam)) return std::nullopt;
    }
    tam.remove(QLatin1Char('.'));
    if (tam.isEmpty()) tam = QStringLiteral("0");
    // Extra decimals are refused, not rounded: "1,234" fails when ondalik is 2.
    if (ond.size() > std::max(ondalik, 0)) return std::nullopt;
    // The decimal part can still hold a dot here, as in "1,.5".
    if (!girisYalnizRakam(ond) || !girisYalnizRakam(tam)) return std::nullopt;
    return ond.isEmpty() ? tam : tam + QLatin1Char('.') + ond;
}

}  // namespace lorbek
