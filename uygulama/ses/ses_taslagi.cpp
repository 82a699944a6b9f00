/*
 * Decides when a sales draft goes on to payment and when an amount rules out spoken approval.
 */
#include "ses/ses_taslagi.h"

#include "hatalar.h"
#include "hesap/dec.h"

namespace lorbek {

bool SatisTaslagi::odemeyeGec() const {
    return bitir || odeme.has_value() || cari.has_value() || !cariAdaylari.empty();
}

bool sesliOnayUstunde(const std::optional<QString>& tutar) {
    if (!tutar) return false;
    static const Dec sinir("10000.00");
    try {
        // "10000.00" gives false, "10000.01" gives true.
        return Dec::of(*tutar).isGreaterThan(sinir);
    } catch (const BicimHatasi&) {
        return true;
    }
}

}  // namespace lorbek
