#pragma once

#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "hesap/gross_price.h"
#include "json.h"

namespace lorbek {

// KDV dışındaki vergiler; her biri tutarının satırın KDV matrahına girip girmediğini taşır.
enum class OtherTax { otv, oiv, accommodation };

// Brüt fiyat aramasıyla aynı kural: ÖTV ve ÖİV matraha girer, konaklama vergisi girmez.
constexpr bool kdvMatrahinaGirer(OtherTax vergi) {
    return vergi != OtherTax::accommodation;
}

// Net bir belge satırı; bütün tutar ve oranlar ondalık metin.
struct LineInput {
    QString quantity;
    QString unitPrice;
    QString vatRate = QStringLiteral("0");
    QString discountAmount = QStringLiteral("0");
    QString otvRate = QStringLiteral("0");
    QString otvUnitAmount = QStringLiteral("0");
    QString oivRate = QStringLiteral("0");
    QString accommodationRate = QStringLiteral("0");
    std::optional<OtvMode> otvMode;
};

// Hesaplanmış satır; hepsi iki ondalıklı para metni.
struct LineResult {
    QString lineSubtotal;
    QString discountAmount;
    QString vatAmount;
    QString withholdingAmount;
    QString lineTotal;
    QString documentDiscountAmount;
    QString otvAmount;
    QString oivAmount;
    QString accommodationAmount;
    QString vatBase;

    SiraliJson toJson() const;
};

// Bir KDV oranının matrahı ve vergisi.
struct KdvTutari {
    QString base;
    QString vat;
};

struct DocumentTotals {
    std::vector<LineResult> lines;
    QString subtotal;
    QString discountTotal;
    QString vatTotal;
    QString withholdingTotal;
    QString stoppageTotal;
    QString total;
    QString payableTotal;
    QString payableTotalTry;
    QString documentDiscount;
    QString otvTotal;
    QString oivTotal;
    QString accommodationTotal;
    // Anahtar: 4 ondalıklı oran metni ("0.2000"); metin sırasıyla artan.
    std::map<QString, KdvTutari> vatBreakdown;

    SiraliJson toJson() const;
};

// Net satırlardan fatura tarzı belge: satır ve fatura altı iskontosu, diğer vergiler, KDV ve oran
// bazında KDV dökümü. Tevkifat, stopaj ve döviz yoktur. Durumsuzdur.
class DocumentCalculator {
  public:
    // Reddi HesapHatasi; okunamayan sayı BicimHatasi; 4 ondalıktan uzun KDV oranı ArgumanHatasi.
    DocumentTotals calculate(const std::vector<LineInput>& satirlar,
                             const Dec& belgeIskontosu) const;
};

}  // namespace lorbek
