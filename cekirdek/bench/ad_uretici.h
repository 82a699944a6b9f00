#pragma once
// Ölçümler için Türkçeye benzeyen ad üreticisi.
#include <QString>
#include <iterator>
#include <random>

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
        const int n = 2 + int(r_() % 2);
        QString s;
        for (int i = 0; i < n; ++i) s += QString::fromUtf8(heceler[r_() % std::size(heceler)]);
        return buyukHarf(s.left(1)) + s.mid(1);
    }

    QString cari() {
        static const char* const ekler[] = {"Market", "Ticaret", "Gıda", "Ltd", "Şti", "Bakkal"};
        QString ad = sozcuk() + u' ' + sozcuk();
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

}  // namespace lorbek::olcum
