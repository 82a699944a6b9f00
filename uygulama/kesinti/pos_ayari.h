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
