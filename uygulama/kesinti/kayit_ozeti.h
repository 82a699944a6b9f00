#pragma once
// Giden kuyruğundaki kayıtların listesi ve iptal edilebilirlik kuralı.

#include <QSet>
#include <QString>
#include <cstdint>
#include <optional>

#include "zaman.h"

namespace lorbek {

// Giden satırının eşitleme durumu.
enum class KayitDurumu { bekliyor, kabul, ret };

// "bekliyor", "kabul", "ret".
QString kayitDurumuMetni(KayitDurumu durum);
// Bilinmeyen metin boş döner.
std::optional<KayitDurumu> kayitDurumuOku(QStringView metin);

// Kayıtlar listesinin bir satırı.
struct KayitOzeti {
    QString clientUuid;
    QString tur;  // olay türü, ör. "sale.create"
    std::optional<QString> geciciNumara;
    std::optional<QString> kesinNumara;  // hizmetin verdiği numara
    std::optional<QString> tutar;        // para metni
    An zaman;                            // kaydın anı; zarfta yoksa okuma anı
    std::optional<QString> karsiTaraf;
    std::optional<QString> redKodu;
    std::optional<QString> redMesaji;
    bool iptalEdilebilir = false;
    std::optional<QString> ekRedMesaji;

    // Türün Türkçe adı; bilinmeyen tür kendi metniyle.
    QString turAdi() const;
};

// İptal kuralının çağrı başına bir kez okunan girdileri.
struct IptalBaglami {
    QSet<QString> hedefler;                 // bekleyen ya da kabul edilmiş iptallerin hedefleri
    std::optional<QString> rol;             // izinlerdeki "role"
    QString bugun;                          // YYYY-AA-GG
    bool paylasimli = false;                // paylaşımlı cihaz
    std::optional<std::int64_t> kullanici;  // oturumu açık cihaz kullanıcısı
};

// Bir kaydı kullanıcı şimdi iptal edebilir mi. kayitKullanicisi: satırın `kullanici_id`'si;
// islenme: hizmetin yanıtının saklandığı an (varsa).
bool iptalEdilebilir(const IptalBaglami& baglam, const QString& tur, const QString& clientUuid,
                     KayitDurumu durum, std::optional<std::int64_t> kayitKullanicisi,
                     std::optional<An> islenme);

}  // namespace lorbek
