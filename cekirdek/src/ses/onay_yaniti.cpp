/*
 * Sorts an answer to an approval question into yes, no or unclear by comparing the whole phrase
 * with two fixed lists. onayNormal first removes case, punctuation and apostrophes, so "Evet,
 * onayla!" is compared as "evet onayla".
 */
#include "ses/onay_yaniti.h"

#include <QStringList>

#include "ses/metin_normal.h"

namespace lorbek {

QString tanimMetni(OnayYaniti y) {
    switch (y) {
        case OnayYaniti::onay:
            return QStringLiteral("OnayYaniti.onay");
        case OnayYaniti::ret:
            return QStringLiteral("OnayYaniti.ret");
        case OnayYaniti::belirsiz:
            break;
    }
    return QStringLiteral("OnayYaniti.belirsiz");
}

QString onayNormal(QStringView yanit) {
    QStringList w = sozcukler(yanit);
    for (QString& s : w) s = kesmesiz(s);
    return w.join(u' ');
}

OnayYaniti onayYaniti(QStringView yanit) {
    static const QStringList evet{QStringLiteral("evet onayla"), QStringLiteral("onayla"),
                                  QStringLiteral("onaylıyorum"),
                                  QStringLiteral("evet onaylıyorum")};
    static const QStringList hayir{QStringLiteral("hayır"),        QStringLiteral("vazgeç"),
                                   QStringLiteral("iptal"),        QStringLiteral("dur"),
                                   QStringLiteral("hayır vazgeç"), QStringLiteral("iptal et")};
    const QString n = onayNormal(yanit);
    // The phrase must match in full: "evet" alone or "onayla" with another word after it is
    // unclear, so an approval is not taken from part of a sentence.
    if (evet.contains(n)) return OnayYaniti::onay;
    if (hayir.contains(n)) return OnayYaniti::ret;
    return OnayYaniti::belirsiz;
}

}  // namespace lorbek
