#pragma once
// Yazma hizmetinin girdi kayıtları: ekranlar ve asistan her kayıt için birini doldurur, hizmet
// denetleyip olay yüküne çevirir. Tutarlar ondalık metin, sunucu kayıtlarının kimlikleri
// tamsayı, çevrimdışı oluşan kayıtlarınki (hızlı cari, ek) UUID metnidir.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "hesap/pos_cart_math.h"
#include "json.h"
#include "zaman.h"

namespace lorbek {

// Satış türü; tel metni "sale_kind" olarak gider.
enum class SatisTuru { okc, pending, exempt };

// Ödeme yöntemi; tel metni ödeme parçasının "method"u ve çekirdek ödemenin yöntemidir.
enum class OdemeYontemi { cash, card, transfer, credit };

QString wireName(SatisTuru tur);
QString wireName(OdemeYontemi yontem);
// Görüntü ve hata ayıklama için: "SatisTuru.okc", "OdemeYontemi.cash".
QString enumAdi(SatisTuru tur);
QString enumAdi(OdemeYontemi yontem);

// Asistanın yazmayı doğuran komut metni (sesli ya da yazılı).
struct SesKaydi {
    QString metin;
};

// Sepetin bir satır hakkında çekirdek satırın ötesinde bildikleri.
struct SatisSatirBilgisi {
    std::optional<std::int64_t> urunId;  // kartsız satırda yok
    std::optional<QString> birim;
    bool elleFiyat = false;
    std::optional<QString> aciklama;  // yalnız kartsız satırda: yazılan ad
};

namespace girdiler {
// Satışın bir ödeme parçası (çekirdeğin Odeme'sinden ayrı: yöntem ve hesap taşır).
struct Odeme {
    OdemeYontemi yontem = OdemeYontemi::cash;
    QString tutar;
    std::optional<QString> alinan;  // yalnız nakitte, yazıldıysa
    std::optional<std::int64_t> hesapId;
};
}  // namespace girdiler

struct SatisGirdisi {
    std::vector<SepetSatiri> satirlar;
    // Ya boş ya da satır başına bir bilgi, aynı sırada.
    std::vector<SatisSatirBilgisi> satirBilgileri;
    IskontoHaritasi belgeIskontosu;
    std::vector<girdiler::Odeme> odemeler;
    SatisTuru satisTuru = SatisTuru::okc;
    std::optional<std::int64_t> cariId;
    std::optional<QString> cariClientUuid;
    bool faturaIstendi = false;
    QString irsaliyeNo;
    std::optional<std::int64_t> kasaId;
    std::optional<SesKaydi> sesKaydi;
};

// Programın okuyamadığı miktar ve satış tutarının iletileri (sınır: okunabilirTutar).
inline const QString kMiktarCokBuyuk = QStringLiteral("Miktar çok büyük.");
inline const QString kSatisTutariCokBuyuk = QStringLiteral("Satış tutarı çok büyük.");

// Satışın gösterilen ve okunan bütün rakamları sınırın altında mı: satırların miktarı ve birim
// fiyatı, satır brüt, iskonto ve net tutarları, sepetin ara toplamları ve toplamı. Değilse
// ileti: miktar için kMiktarCokBuyuk, tutarlar için kSatisTutariCokBuyuk. Okunamayan sayı
// BicimHatasi verir.
std::optional<QString> satisSinirHatasi(const std::vector<SepetSatiri>& satirlar,
                                        const SepetToplami& toplam);

// Cariden tahsilat (tahsilat true) ya da cariye ödeme.
struct OdemeGirdisi {
    bool tahsilat = true;
    QString tutar;
    std::int64_t hesapId = 0;
    std::optional<std::int64_t> cariId;
    std::optional<QString> cariClientUuid;
    QString aciklama;
    std::optional<SesKaydi> sesKaydi;
};

struct GiderGirdisi {
    QString tutar;
    std::int64_t hesapId = 0;
    std::int64_t kategoriId = 0;
    std::optional<std::int64_t> cariId;
    QString aciklama;
    std::optional<QString> ekClientUuid;
    std::optional<QString> ekSha256;  // düz baytların küçük harfli onaltılık özeti
    std::optional<SesKaydi> sesKaydi;
};

// Kişisel (ev) şirketinin geliri.
struct GelirGirdisi {
    QString tutar;
    std::int64_t hesapId = 0;
    std::int64_t kategoriId = 0;
    QString aciklama;
};

struct AidatTahsilatGirdisi {
    std::int64_t cariId = 0;
    std::optional<std::int64_t> bolumId;
    QString tutar;
    std::int64_t hesapId = 0;
    QString aciklama;
    // Ödeyenin o bölümdeki açık borcu, seçildiği andaki haliyle.
    std::optional<QString> beklenenAcik;
};

struct HizliCariGirdisi {
    QString ad;
    QString telefon;
    QString vergiNo;  // VKN ya da TCKN; boş olabilir
    std::optional<SesKaydi> sesKaydi;
};

// Bir kullanıcının vardiya sonunda bir nakit hesabı devri.
struct KasaDevriGirdisi {
    std::int64_t hesapId = 0;
    An vardiyaBasi;
    An vardiyaSonu;
    QString beklenen;  // eksi olabilir
    QString sayilan;
    QString not_;
};

}  // namespace lorbek
