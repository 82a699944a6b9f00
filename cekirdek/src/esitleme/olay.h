#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "json.h"
#include "zaman.h"

namespace lorbek {

// Eşitleme olayının türü; her değerin tel metni vardır ("sale.create", ...).
enum class OlayTuru {
    saleCreate,
    saleCancel,
    paymentCreate,
    expenseCreate,
    incomeCreate,
    contactCreate,
    recordCancel,
    shiftHandover,
    aidatCollect,
};

inline constexpr std::array<OlayTuru, 9> kOlayTurleri = {
    OlayTuru::saleCreate,    OlayTuru::saleCancel,    OlayTuru::paymentCreate,
    OlayTuru::expenseCreate, OlayTuru::incomeCreate,  OlayTuru::contactCreate,
    OlayTuru::recordCancel,  OlayTuru::shiftHandover, OlayTuru::aidatCollect,
};

// Türün tel metni.
QString wireName(OlayTuru tur);
// Tel metninden tür; bilinmeyen metinde boş.
std::optional<OlayTuru> olayTuruOku(QStringView wireMetni);

// Başvurular: anahtar → istemci UUID'si, veriliş sırasıyla. Bir anahtar bir kez yer alır.
using Basvurular = std::vector<std::pair<QString, QString>>;

// Çevrimdışı bir kaydın cihazdan çıkan zarfı. Kurucu doğrular; geçersiz değerde ArgumanHatasi
// (ad, reddedilen değer, ileti). Kurulduktan sonra değişmez.
class Olay {
  public:
    Olay(QString clientUuid, OlayTuru kind, std::int64_t deviceSeq, An occurredAt,
         QString businessDate, std::optional<QString> offlineNumber, Basvurular refs,
         SiraliJson payload, std::optional<QString> licenseId, bool voice,
         std::optional<QString> voiceText);

    const QString& clientUuid() const { return clientUuid_; }
    OlayTuru kind() const { return kind_; }
    std::int64_t deviceSeq() const { return deviceSeq_; }
    An occurredAt() const { return occurredAt_; }
    const QString& businessDate() const { return businessDate_; }
    const std::optional<QString>& offlineNumber() const { return offlineNumber_; }
    const Basvurular& refs() const { return refs_; }
    const SiraliJson& payload() const { return payload_; }
    const std::optional<QString>& licenseId() const { return licenseId_; }
    bool voice() const { return voice_; }
    const std::optional<QString>& voiceText() const { return voiceText_; }

    // Kuyrukta saklanan ve gönderilen tel biçimi; anahtar sırası sabittir.
    SiraliJson toJson() const;

  private:
    QString clientUuid_;
    OlayTuru kind_;
    std::int64_t deviceSeq_;
    An occurredAt_;
    QString businessDate_;
    std::optional<QString> offlineNumber_;
    Basvurular refs_;
    SiraliJson payload_;
    std::optional<QString> licenseId_;
    bool voice_;
    std::optional<QString> voiceText_;
};

// 8-4-4-4-12 onaltılık UUID biçimi (harf büyüklüğü serbest).
bool uuidBiciminde(QStringView metin);

// Zaman sıralı UUIDv7 üreticisi: 12 bitlik sayaçla aynı milisaniyede ve saat geri gittiğinde de
// artan kimlikler verir. İş parçacıkları arasında güvenlidir.
class Uuid7Uretici {
  public:
    // Sistem saatiyle.
    QString uret();
    // Verilen saat okumasıyla (Unix başlangıcından beri mikrosaniye).
    QString uret(std::int64_t saatMikrosaniye);

    // Sürecin tek üreticisi: uygulama da eklentiler de aynı sayacı sürdürür.
    static Uuid7Uretici& ortak();

  private:
    std::mutex kilit_;
    std::int64_t sonMilisaniye_ = INT64_MIN;
    std::uint32_t sayac_ = 0;
};

// Süreç boyunca tek üreticiden yeni istemci kimliği.
QString uuid7();

// Geçici çevrimdışı numara: "K-" + kısa kod + "-" + altı haneli sıra.
QString geciciNumara(const QString& kisaKod, std::int64_t sira);

}  // namespace lorbek
