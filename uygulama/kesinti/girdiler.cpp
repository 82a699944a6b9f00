/*
 * Turns the sale and payment enums into fixed text and checks a sale's figures against the
 * readable limit. enumAdi builds on wireName, so each value is spelled in one place.
 * satisSinirHatasi goes through rows, row totals and cart totals in that order and stops at the
 * first figure over the limit.
 */
#include "kesinti/girdiler.h"

#include "hesap/dec.h"
#include "metin/tutar_metni.h"

namespace lorbek {

QString wireName(SatisTuru tur) {
    switch (tur) {
        case SatisTuru::okc:
            return QStringLiteral("okc");
        case SatisTuru::pending:
            return QStringLiteral("pending");
        case SatisTuru::exempt:
            return QStringLiteral("exempt");
    }
    // Reached only by a value outside the enumerators; the null string leaves enumAdi with the
    // bare prefix.
    return {};
}

QString wireName(OdemeYontemi yontem) {
    switch (yontem) {
        case OdemeYontemi::cash:
            return QStringLiteral("cash");
        case OdemeYontemi::card:
            return QStringLiteral("card");
        case OdemeYontemi::transfer:
            return QStringLiteral("transfer");
        case OdemeYontemi::credit:
            return QStringLiteral("credit");
    }
    return {};
}

QString enumAdi(SatisTuru tur) {
    return QStringLiteral("SatisTuru.") + wireName(tur);
}

QString enumAdi(OdemeYontemi yontem) {
    return QStringLiteral("OdemeYontemi.") + wireName(yontem);
}

std::optional<QString> satisSinirHatasi(const std::vector<SepetSatiri>& satirlar,
                                        const SepetToplami& toplam) {
    for (const SepetSatiri& s : satirlar) {
        // Quantity is tested before price, so a row with both too large reports the quantity; an
        // earlier row's price still comes first.
        if (!okunabilirTutar(Dec(s.quantity))) return kMiktarCokBuyuk;
        if (!okunabilirTutar(Dec(s.unitGross))) return kSatisTutariCokBuyuk;
    }
    for (const SepetSatirToplami& t : toplam.lines) {
        for (const QString* m : {&t.gross, &t.discount, &t.net}) {
            if (!okunabilirTutar(Dec(*m))) return kSatisTutariCokBuyuk;
        }
    }
    for (const QString* m : {&toplam.subtotal, &toplam.lineDiscount, &toplam.documentDiscount,
                             &toplam.rounding, &toplam.total}) {
        if (!okunabilirTutar(Dec(*m))) return kSatisTutariCokBuyuk;
    }
    return std::nullopt;
}

}  // namespace lorbek
