#pragma once
// Satış noktası ayarları: hizmetin anlık görüntüyle gönderdiği "pos", kullanıcının izinleri
// "permissions", satış noktaları "pos_registers" ve bu cihazda seçilen satış noktası
// "secili_kasa" (hepsi meta tablosunda JSON metni). Her kullanımda yeniden okunur, hiçbir şey
// saklanmaz: ekran açıkken gelen görüntü bir sonraki çizimde geçerli olur. Okuma hoşgörülüdür:
// eksik ya da okunamayan değer yok sayılır. Meta okuyucusunun kendi hatası (kapanan veritabanı)
// çağırana geçer.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "json.h"
#include "veri/meta_erisimi.h"

namespace lorbek {

// Satış noktası listesinin ("pos_registers") bir girdisi. Listeyi okuyan her yer (ayarlar ekranı,
// ödeme ekranı, etkin kasa, kasa hesapları, satış kaydı) aynı okuyucuyu kullanır: bir yerde
// görünen nokta öbüründe de vardır, birinde atlanan her yerde atlanır.
struct KayitliKasa {
    std::int64_t id = 0;
    Json nokta;  // girdinin kendisi (nesne)

    // Girdinin bir kimlik alanı ("price_list_id", "cash_account_id", ...): sayıysa kesri
    // atılmış tamsayı; yoksa, sayı değilse ya da 64 bite sığmıyorsa boş. Bozuk bir alan okumayı
    // düşürmez.
    std::optional<std::int64_t> kimlik(const char* anahtar) const;
};

// Satış noktaları, saklı sırayla. Geçerli girdi bir JSON nesnesidir ve "id"si, kesri sıfıra
// doğru atılınca 64 bite sığan bir JSON sayısıdır (3.7 → 3; 2^64−1 sığmaz, −1'e dönmez). Öteki
// girdiler atlanır; listenin geri kalanı okunur. Metin yoksa, geçersiz ya da çok derin JSON'sa
// ya da liste değilse boş.
std::vector<KayitliKasa> kayitliKasalar(const std::optional<QString>& metin);
// Aynı kimlikli girdilerden sonuncusu; yoksa nullptr.
const KayitliKasa* kasaBul(const std::vector<KayitliKasa>& kasalar, std::int64_t id);
// Bu cihazda seçilen satış noktası ("secili_kasa"): ondalık tamsayı metni; değilse boş.
std::optional<std::int64_t> seciliKasaOku(const std::optional<QString>& metin);

struct PosAyari {
    bool etkin = false;                               // "pos"."enabled" tam olarak true
    bool muafEsnaf = false;                           // "pos"."tax_exempt_trader" tam olarak true
    QString nakitYuvarlama = QStringLiteral("none");  // "pos"."cash_rounding" metin biçimiyle

    // "pos_registers"in bir satış noktası.
    struct Kasa {
        std::int64_t id = 0;
        QString ad;                 // "name" metinse, değilse boş
        bool veresiyeAcik = false;  // "allow_pending" tam olarak true

        bool operator==(const Kasa&) const = default;
    };

    // Ödeme ekranının sunduğu satış türleri, bu sırayla.
    enum class Tur { okc, muaf, veresiye, fatura };

    static PosAyari oku(const MetaOku& meta);
    // Satış noktası modu kapalıysa ya da liste yoksa boş; nesne olmayan ya da "id"si sayı
    // olmayan girdiler atlanır; saklı sırayla.
    static std::vector<Kasa> kasalar(const MetaOku& meta);
    // Satış noktası modu açıkken veresiye sunulabilir mi.
    static bool veresiyeIzni(const MetaOku& meta);
    // Ödeme ekranının sunduğu satış türleri: muaf esnafa yalnız muaf; yoksa ÖKC ve (mod kapalıysa
    // ya da veresiye izni varsa) veresiye ile fatura.
    static std::vector<Tur> turler(const MetaOku& meta);
    // Bir JSON nesnesi; boş, okunamayan ya da nesne olmayan metin boş.
    static std::optional<Json> json(const std::optional<QString>& metin);

    bool operator==(const PosAyari&) const = default;
};

// "ÖKC fişi verildi", "Muaf", "Veresiye", "Fatura istiyor".
QString turEtiketi(PosAyari::Tur tur);

}  // namespace lorbek
