/*
 * Builds the user-visible sentences that carry a variable part by adding the value to fixed
 * Turkish text; the functions keep no state.
 */
#include "masaustu/masaustu_metinleri.h"

namespace lorbek {

QString MasaustuMetinleri::baglanti(bool cevrimici) {
    return QStringLiteral("Bağlantı: ") +
           (cevrimici ? QStringLiteral("çevrimiçi") : QStringLiteral("çevrimdışı"));
}

QString MasaustuMetinleri::indirildi(const QString& dosyaAdi) {
    return dosyaAdi + QStringLiteral(" İndirilenler klasörüne kaydedildi.");
}

QString MasaustuMetinleri::webView2Baslatilamadi(const QString& ayrinti) {
    QString metin = QStringLiteral("Web görünümü (WebView2) başlatılamadı.");
    if (!ayrinti.isEmpty()) metin += QStringLiteral(" Ayrıntı: ") + ayrinti;
    return metin;
}

QString MasaustuMetinleri::baglantiGeldi(int bekleyen) {
    QString metin = QStringLiteral("Bağlantı geldi.");
    // A count below 1 drops the middle sentence; with 3 it reads "Bekleyen 3 kayıt gönderiliyor."
    // between the two fixed ones.
    if (bekleyen >= 1) metin += QStringLiteral(" Bekleyen %1 kayıt gönderiliyor.").arg(bekleyen);
    return metin + QStringLiteral(" Web paneline dönebilirsiniz.");
}

}  // namespace lorbek
