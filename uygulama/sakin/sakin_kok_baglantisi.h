#pragma once
// Sakin kabuğunun uygulama köküne dar bağlantısı: cihazın öbür kurulum hesapları ve kökün
// hesap işleri. Kök kabuğu kurarken bunu verir; kabuk kökün başka hiçbir şeyini tanımaz.

#include <QList>
#include <QString>
#include <optional>

namespace lorbek {

// Hesap bölümünde bir satır: öbür hesaplardan biri.
struct SakinHesapOzeti {
    qint64 id = 0;
    std::optional<QString> ad;         // hiç eşlenmemiş ya da giriş yapılmamışsa yok
    std::optional<QString> kisaAdres;  // abone adresinin makinesi (yoksa adresin kendisi)
    bool sakin = false;                // sakin hesabı (değilse işletme)

    bool operator==(const SakinHesapOzeti&) const = default;
};

class SakinKokBaglantisi {
  public:
    virtual ~SakinKokBaglantisi() = default;

    // Açık hesap dışındaki kurulum hesapları, listedeki sırasıyla.
    virtual QList<SakinHesapOzeti> digerHesaplar() const = 0;
    // Uygulamayı o hesaba geçirir.
    virtual void hesapSec(qint64 hesapId) = 0;
    // Yeni bir hesap ekler ve açar.
    virtual void hesapEkle() = 0;
    // Çıkıştan sonra: kök açık hesabı bırakır.
    virtual void hesapCikarildi() = 0;
    // Kapanmış oturum görünümünden: kök bu hesap için sakin girişini gösterir.
    virtual void yenidenGiris() = 0;
};

}  // namespace lorbek
