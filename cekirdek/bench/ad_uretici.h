/*
 * Builds a repeatable catalogue of made-up cari and product records for the benchmarks. Syllables
 * drawn from one seeded engine are joined into words, words into names, and names into records
 * with numbered keys. kayitlarUret makes all cari names before the product names from the same
 * generator, so an added or removed draw changes the names that come after it.
 */
#pragma once
// Ölçümler için Türkçeye benzeyen ad üreticisi.
#include <QList>
#include <QString>
#include <QStringList>
#include <iterator>
#include <random>

#include "ses/ad_listesi.h"
#include "ses/metin_normal.h"

namespace lorbek::olcum {

// Türkçeye benzeyen adlar: hecelerden sözcük, sözcüklerden ad; sabit tohumla hep aynı.
class AdUretici {
  public:
    explicit AdUretici(unsigned tohum) : r_(tohum) {}

    QString sozcuk() {
        static const char* const heceler[] = {
            "ka",  "ya",  "şen", "gü",   "neş", "al", "tın", "ö",    "zer", "yıl", "maz", "çe",
            "lik", "ba",  "har", "de",   "mir", "su", "na",  "er",   "dem", "ko",  "ca",  "taş",
            "ay",  "dın", "ar",  "slan", "kur", "t",  "öz",  "türk", "ha",  "san", "ci",  "ğı"};
        // The remainder is 0 or 1, so a word has two or three syllables.
        const int n = 2 + int(r_() % 2);
        QString s;
        for (int i = 0; i < n; ++i) s += QString::fromUtf8(heceler[r_() % std::size(heceler)]);
        return buyukHarf(s.left(1)) + s.mid(1);
    }

    QString cari() {
        static const char* const ekler[] = {"Market", "Ticaret", "Gıda", "Ltd", "Şti", "Bakkal"};
        QString ad = sozcuk() + u' ' + sozcuk();
        // About one name in three gets a business suffix; the others stay at exactly two words.
        if (r_() % 3 == 0) ad += u' ' + QString::fromUtf8(ekler[r_() % std::size(ekler)]);
        return ad;
    }

    QString urun() {
        static const char* const olcu[] = {"1 L", "500 G", "1 Kg", "250 Ml", "2 Adet"};
        QString ad = sozcuk();
        if (r_() % 2) ad += u' ' + sozcuk();
        if (r_() % 2) ad += u' ' + QString::fromUtf8(olcu[r_() % std::size(olcu)]);
        return ad;
    }

  private:
    std::mt19937 r_;
};

// 5.000 cari ve 20.000 ürün kaydı; ölçülü ürünlerin ölçüsüz eş adı da olur.
struct UretilenKayitlar {
    QList<AdKaydi> cariler;
    QList<AdKaydi> urunler;
};

inline UretilenKayitlar kayitlarUret() {
    AdUretici u(20260311);
    UretilenKayitlar k;
    for (int i = 0; i < 5000; ++i)
        k.cariler << AdKaydi{QStringLiteral("c:%1").arg(i), u.cari(), {}};
    for (int i = 0; i < 20000; ++i) {
        const QString ad = u.urun();
        const QStringList s = ad.split(u' ');
        QStringList es;
        // Only a measure makes the name longer than two words. "Kaya 500 G" splits into three
        // parts, its last part has one letter, and dropping two parts leaves the alias "Kaya".
        // "Adet" has four letters, so names ending in "2 Adet" get no alias.
        if (s.size() > 2 && s.last().size() <= 3) es << s.mid(0, s.size() - 2).join(u' ');
        k.urunler << AdKaydi{QStringLiteral("u:%1").arg(i), ad, es};
    }
    return k;
}

}  // namespace lorbek::olcum
