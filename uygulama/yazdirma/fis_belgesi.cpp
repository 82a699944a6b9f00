/*
 * Turns each basket line's extra taxes and the cash rounding step into JSON that fisVerisiOku()
 * later reads back by key and by line position, so key names, line order and line count must stay
 * in step with it.
 */
#include "yazdirma/fis_belgesi.h"

namespace lorbek {

namespace {

// Boş metin verilmemiş vergi sayılır.
SiraliJson metinYaDaNull(const QString& m) {
    return m.isEmpty() ? SiraliJson() : SiraliJson(utf8(m));
}

}  // namespace

QString FisBelgesi::fisVerisi(const std::vector<SepetSatiri>& satirlar, const QString& yuvarlama) {
    SiraliJson satirJsonlari = SiraliJson::array();
    for (const SepetSatiri& s : satirlar) {
        const DigerVergiler& v = s.digerVergiler;
        SiraliJson j = SiraliJson::object();
        // An unset mode is written as null, so the key is present in each line.
        j["otv_mode"] = v.otvMode ? SiraliJson(utf8(otvModeAdi(*v.otvMode))) : SiraliJson();
        j["otv_rate"] = metinYaDaNull(v.otvRate);
        j["otv_unit_amount"] = metinYaDaNull(v.otvUnitAmount);
        j["oiv_rate"] = metinYaDaNull(v.oivRate);
        j["accommodation_rate"] = metinYaDaNull(v.accommodationRate);
        satirJsonlari.push_back(std::move(j));
    }
    SiraliJson veri = SiraliJson::object();
    veri["cash_rounding"] = utf8(yuvarlama);
    veri["lines"] = std::move(satirJsonlari);
    return jsonMetni(veri);
}

}  // namespace lorbek
