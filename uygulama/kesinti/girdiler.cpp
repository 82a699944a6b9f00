#include "kesinti/girdiler.h"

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

}  // namespace lorbek
