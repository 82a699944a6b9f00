/*
 * Runs the document calculation for net lines and a document discount, and turns the results into
 * JSON. calculate leaves the arithmetic to a temporary BelgeHazirligi, and the toJson methods copy
 * the finished amounts as text without computing or rounding again.
 */
#include "hesap/document_calculator.h"

#include "hesap/belge_hazirligi.h"

namespace lorbek {

namespace {

// The JSON values are built from UTF-8 std::string, so each QString passes through here.
std::string m(const QString& s) {
    return utf8(s);
}

}  // namespace

SiraliJson LineResult::toJson() const {
    return SiraliJson{{"lineSubtotal", m(lineSubtotal)},
                      {"discountAmount", m(discountAmount)},
                      {"vatAmount", m(vatAmount)},
                      {"withholdingAmount", m(withholdingAmount)},
                      {"lineTotal", m(lineTotal)},
                      {"documentDiscountAmount", m(documentDiscountAmount)},
                      {"otvAmount", m(otvAmount)},
                      {"oivAmount", m(oivAmount)},
                      {"accommodationAmount", m(accommodationAmount)},
                      {"vatBase", m(vatBase)}};
}

SiraliJson DocumentTotals::toJson() const {
    // Starting from an explicit array, and an explicit object below, makes a document without
    // lines give [] and {} instead of null.
    SiraliJson satirlar = SiraliJson::array();
    for (const LineResult& s : lines) satirlar.push_back(s.toJson());
    SiraliJson dokum = SiraliJson::object();
    for (const auto& [oran, t] : vatBreakdown) {
        dokum[m(oran)] = SiraliJson{{"base", m(t.base)}, {"vat", m(t.vat)}};
    }
    return SiraliJson{{"lines", std::move(satirlar)},
                      {"subtotal", m(subtotal)},
                      {"discountTotal", m(discountTotal)},
                      {"vatTotal", m(vatTotal)},
                      {"withholdingTotal", m(withholdingTotal)},
                      {"stoppageTotal", m(stoppageTotal)},
                      {"total", m(total)},
                      {"payableTotal", m(payableTotal)},
                      {"payableTotalTry", m(payableTotalTry)},
                      {"vatBreakdown", std::move(dokum)},
                      {"documentDiscount", m(documentDiscount)},
                      {"otvTotal", m(otvTotal)},
                      {"oivTotal", m(oivTotal)},
                      {"accommodationTotal", m(accommodationTotal)}};
}

DocumentTotals DocumentCalculator::calculate(const std::vector<LineInput>& satirlar,
                                             const Dec& belgeIskontosu) const {
    // The helper refers to satirlar instead of copying it, which works because it does not outlive
    // this call. hesapla must run before belge, which reports the last calculation.
    BelgeHazirligi h(satirlar);
    h.hesapla(belgeIskontosu);
    return h.belge();
}

}  // namespace lorbek
