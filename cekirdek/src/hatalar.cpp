/*
 * Builds the error objects, keeping each message as text and UTF-8.
 */
#include "hatalar.h"

namespace lorbek {

// mesaj_ is declared before utf8_, so it is filled when utf8_ converts it.
Hata::Hata(QString mesaj) : mesaj_(std::move(mesaj)), utf8_(mesaj_.toUtf8()) {}

ArgumanHatasi::ArgumanHatasi(QString mesaj) : Hata(std::move(mesaj)) {}

ArgumanHatasi::ArgumanHatasi(QString ad, QVariant deger, QString mesaj)
    : Hata(std::move(mesaj)), ad_(std::move(ad)), deger_(std::move(deger)) {}

BicimHatasi BicimHatasi::sayi(const QString& kirpilmisMetin) {
    return BicimHatasi(QStringLiteral("Geçersiz sayı: ") + kirpilmisMetin);
}

}  // namespace lorbek
