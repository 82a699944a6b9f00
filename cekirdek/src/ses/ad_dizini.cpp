/*
 * Builds the lookup tables that lead from a name to its record. The constructor takes each
 * record's main name and its differing alternative names, splits them into words, stores one form
 * per name and files that form's index in the hash tables. Lookups return lists of those indices,
 * so a record with several names can turn up more than once.
 */
#include "ses/ad_dizini.h"

#include "ses/metin_normal.h"

namespace lorbek {

namespace {

// Bir adın sözcükleri: kesmeler atılmış, boş sözcük yok. Düz kesme bölmeden önce atılır ki
// "6'lı" adı, "6lı" yazılan komut gibi "6", "lı" diye bölünsün; öbür kesme biçimleri bölmede
// "'" olur ve sözcükten atılır.
QStringList adSozcukleri(const QString& ad) {
    QStringList s;
    for (const QString& w : sozcukler(kesmesiz(ad))) {
        QString k = kesmesiz(w);
        if (!k.isEmpty()) s << k;
    }
    return s;
}

}  // namespace

AdDizini::AdDizini(const QList<AdKaydi>& kayitlar) {
    for (qsizetype i = 0; i < kayitlar.size(); ++i) {
        const AdKaydi& kayit = kayitlar[i];
        QStringList adlar{kayit.ad};
        for (const QString& e : kayit.esAdlar) {
            if (!adlar.contains(e)) adlar << e;
        }
        for (const QString& ad : adlar) {
            const QStringList sozler = adSozcukleri(ad);
            if (sozler.isEmpty()) continue;
            AdBicimi b;
            b.kayit = i;
            // Starting at -1 cancels the space counted for the first word: folded words of 3 and 4
            // units give lengths 3 and 8.
            qsizetype boy = -1;
            for (const QString& w : sozler) {
                b.katliSozcukler << katla(w);
                boy += 1 + b.katliSozcukler.back().size();
                b.katliBoylar << boy;
            }
            const qsizetype no = bicimler_.size();
            tam_[sozler.join(u' ')] << no;
            katli_[b.katliSozcukler.join(u' ')] << no;
            // Stops before the last word because the whole name is already in katli_; a one-word
            // name gets no prefix entry.
            for (qsizetype k = 1; k < b.katliSozcukler.size(); ++k) {
                onek_[b.katliSozcukler.first(k).join(u' ')] << no;
            }
            basHarf_[b.katliSozcukler.front().front().unicode()] << no;
            bicimler_ << std::move(b);
        }
    }
}

const QList<qsizetype>& AdDizini::bul(const QHash<QString, QList<qsizetype>>& harita,
                                      const QString& anahtar) {
    // Static because a reference to it is returned for a missing key.
    static const QList<qsizetype> bos;
    const auto it = harita.constFind(anahtar);
    return it == harita.cend() ? bos : *it;
}

const QList<qsizetype>& AdDizini::basHarf(QChar c) const {
    static const QList<qsizetype> bos;
    const auto it = basHarf_.constFind(c.unicode());
    return it == basHarf_.cend() ? bos : *it;
}

}  // namespace lorbek
