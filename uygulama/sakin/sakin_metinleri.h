#pragma once

#include <QString>

namespace lorbek {

// Sakin ekranlarının paylaştığı metinler. Durumsuzdur.
class SakinMetinleri {
  public:
    SakinMetinleri() = delete;

    // Giriş ya da kod isteği hatasının gösterilecek metni. Kodlar büyük-küçük harf gözetilerek
    // karşılaştırılır; tanınmayan kodda verilen ileti olduğu gibi döner.
    static QString kodHatasi(const QString& kod, const QString& mesaj);
    // "Site gelir-gider (2025)"
    static QString siteGelirGiderBaslik(qint64 yil);
    // "20 hareket daha yüklendi."
    static QString dahaYuklendi(qint64 sayi);
};

}  // namespace lorbek
