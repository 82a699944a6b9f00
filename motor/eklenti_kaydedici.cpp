/*
 * Holds the single process-wide registry, created on first use, and empties its channels and
 * plugin names together.
 */
#include "eklenti_kaydedici.h"

namespace lorbek {

EklentiKaydedici& EklentiKaydedici::ortak() {
    static EklentiKaydedici k;
    return k;
}

void EklentiKaydedici::eklentiEkle(const QString& eklentiAdi) {
    eklentiler_.append(eklentiAdi);
}

void EklentiKaydedici::temizle() {
    kanallar_.clear();
    eklentiler_.clear();
}

}  // namespace lorbek
