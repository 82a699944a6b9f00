/*
 * Builds the error value for failed API calls, its one-line text form and the shared error for
 * malformed replies, which falls back to a fixed message when given none.
 */
#include "ag/api_hatasi.h"

namespace lorbek {

ApiHatasi::ApiHatasi(QString kod, QString mesaj, int durum, Ayrinti ayrinti)
    : Hata(std::move(mesaj)), kod_(std::move(kod)), durum_(durum), a_(std::move(ayrinti)) {}

QString ApiHatasi::metin() const {
    return QStringLiteral("ApiHatasi(%1 %2: %3)").arg(durum_).arg(kod_, mesaj());
}

ApiHatasi ApiHatasi::gecersizYanit(int durum, QString mesaj) {
    if (mesaj.isEmpty()) mesaj = QStringLiteral("Sunucu beklenmeyen bir yanıt verdi.");
    return ApiHatasi(QStringLiteral("invalid_response"), std::move(mesaj), durum);
}

}  // namespace lorbek
