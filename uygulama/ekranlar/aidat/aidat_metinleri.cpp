/*
 * Formats the money text of the read model for display, for speech and for simple sign tests.
 * Parsing goes through one helper that returns empty instead of throwing, so the formatters can
 * fall back to the text they were given.
 */
#include "ekranlar/aidat/aidat_metinleri.h"

#include <optional>

#include "hatalar.h"
#include "hesap/dec.h"
#include "metin/tutar_metni.h"

namespace lorbek {

namespace {

std::optional<Dec> aidatSayisi(const QString& para) {
    try {
        return Dec(para.trimmed());
    } catch (const Hata&) {
        return std::nullopt;
    }
}

}  // namespace

QString aidatTutari(const QString& para) {
    const auto d = aidatSayisi(para);
    return d ? tutarGoster(*d) : para;
}

QString aidatTlTutari(const QString& para) {
    // Bölünmez boşluk: dar satırda "₺" tutarından ayrılıp alt satıra inmez.
    return aidatTutari(para) + QStringLiteral("\u00a0₺");
}

QString aidatTl(const QString& para) {
    const auto d = aidatSayisi(para);
    return d ? tlGoster(*d) : para + QStringLiteral("\u00a0₺");
}

QString aidatOkunusu(const QString& para) {
    if (const auto d = aidatSayisi(para)) {
        // A number that parses can still be refused here; control then drops to the digits below.
        try {
            return tutarOkunus(*d);
        } catch (const Hata&) {
        }
    }
    return aidatTutari(para);
}

// Compares text, not value: "0" is not zero here.
bool aidatSifirMi(const QString& para) {
    return para == u"0.00";
}

bool aidatPozitifMi(const QString& para) {
    const auto d = aidatSayisi(para);
    return d && d->isPositive();
}

}  // namespace lorbek
