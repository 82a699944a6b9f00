#pragma once

#include <QString>

namespace lorbek {

// Masaüstü web barındırıcısının değişkenli metinleri.
class MasaustuMetinleri {
  public:
    // "Bağlantı: çevrimiçi" ya da "Bağlantı: çevrimdışı".
    static QString baglanti(bool cevrimici);
    // Kaydedilen dosyanın adıyla "... İndirilenler klasörüne kaydedildi."
    static QString indirildi(const QString& dosyaAdi);
    static QString webView2Baslatilamadi(const QString& ayrinti);
    // Bağlantı döndü; bekleyen kayıt varsa sayısıyla.
    static QString baglantiGeldi(int bekleyen);
};

}  // namespace lorbek
