#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "hesap/gross_price.h"
#include "json.h"

namespace lorbek {

// İskonto haritası: "type" ("rate" ya da "amount") ve "value" (ondalık metin ya da sayı). Harita
// yok, "value" yok, null ya da boş metin: iskonto yok. Json nesnesi de örtük olarak verilebilir.
using IskontoHaritasi = std::optional<SiraliJson>;

// Brüt fiyatlı bir sepet satırı.
struct SepetSatiri {
    QString quantity;
    QString unitGross;
    IskontoHaritasi discount;
    QString vatRate = QStringLiteral("0");
    DigerVergiler digerVergiler;
};

struct SepetSatirToplami {
    QString gross;
    QString discount;
    QString net;

    SiraliJson toJson() const;
};

struct SepetToplami {
    std::vector<SepetSatirToplami> lines;
    QString subtotal;
    QString lineDiscount;
    QString documentDiscount;
    QString rounding;
    QString total;
    QString discountShare;  // 6 ondalık

    SiraliJson toJson() const;
};

// Ödemeye verilen bir parça: "cash", "card", "transfer" ya da "credit"; alınan yalnız nakitte.
struct Odeme {
    QString method;
    QString amount;
    std::optional<QString> tendered;
};

// Ödeme hesabının sonucu; hata varsa dört tutar "0.00".
struct OdemeDurumu {
    QString paid;
    QString cash;
    QString change;
    QString credit;
    std::optional<QString> error;

    SiraliJson toJson() const;
};

// Kasanın brüt fiyatlarla hesabı: satır ve satış iskontoları, nakit yuvarlaması, ödeme parçaları.
class PosCartMath {
  public:
    // İskonto reddi HesapHatasi; okunamayan miktar ya da fiyat BicimHatasi.
    static SepetToplami totals(const std::vector<SepetSatiri>& satirlar,
                               const IskontoHaritasi& satisIskontosu, const QString& yuvarlamaAdimi,
                               bool tumuNakit);
    static QString lineGross(const Dec& miktar, const Dec& birimBrut);
    static QString discount(const Dec& tutar, const IskontoHaritasi& harita);
    // Tutarın adımın en büyük tam katını aşan kısmı; bu kadar düşülünce tutar adıma iner.
    static QString cashRounding(const Dec& tutar, const QString& adim);
    // Her ret OdemeDurumu::error ile döner; istisna atmaz.
    static OdemeDurumu settle(const Dec& satisToplami, const std::vector<Odeme>& parcalar);
    static bool allCash(const std::vector<Odeme>& parcalar);
};

}  // namespace lorbek
