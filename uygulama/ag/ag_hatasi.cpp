/*
 * Gives each transport failure reason its user-facing text and adds the underlying cause for
 * diagnostics.
 */
#include "ag/ag_hatasi.h"

namespace lorbek {

QString agNedeniMetni(AgNedeni neden) {
    switch (neden) {
        case AgNedeni::internetYok:
            return QStringLiteral("İnternet yok");
        case AgNedeni::sunucuyaUlasilamiyor:
            break;
    }
    // Placed after the switch so that every path returns a text.
    return QStringLiteral("Sunucuya ulaşılamıyor");
}

AgHatasi::AgHatasi(AgNedeni neden, QString sebep)
    : Hata(agNedeniMetni(neden)), neden_(neden), sebep_(std::move(sebep)) {}

QString AgHatasi::metin() const {
    return QStringLiteral("AgHatasi(%1: %2)").arg(agNedeniMetni(neden_), sebep_);
}

}  // namespace lorbek
