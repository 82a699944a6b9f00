/*
 * Maps a firm type to its label, group heading and icon, and derives the type from an optional
 * package name.
 */
#include "ekranlar/kabuk/alan_turu.h"

namespace lorbek {

QString alanTuruEtiketi(AlanTuru t) {
    switch (t) {
        case AlanTuru::isletme:
            return QStringLiteral("İşletme");
        case AlanTuru::apartman:
            return QStringLiteral("Apartman");
        case AlanTuru::kisisel:
            return QStringLiteral("Kişisel");
    }
    return {};
}

QString alanTuruGrupBasligi(AlanTuru t) {
    switch (t) {
        case AlanTuru::isletme:
            return QStringLiteral("İşletmeler");
        case AlanTuru::apartman:
            return QStringLiteral("Apartmanlar");
        case AlanTuru::kisisel:
            return QStringLiteral("Kişisel");
    }
    return {};
}

KabukSimgesi alanTuruSimgesi(AlanTuru t) {
    switch (t) {
        case AlanTuru::isletme:
            return KabukSimgesi::isletme;
        case AlanTuru::apartman:
            return KabukSimgesi::apartman;
        case AlanTuru::kisisel:
            return KabukSimgesi::kisisel;
    }
    // Reached only by a value outside the three enumerators, which still gets a drawable icon.
    return KabukSimgesi::calismaAlani;
}

std::optional<AlanTuru> alanTuruPaketten(const std::optional<QString>& paket) {
    // Absence has to be caught before delegating, because alanTuruVarsayilan would turn a missing
    // package into isletme.
    if (!paket) return std::nullopt;
    return alanTuruVarsayilan(paket);
}

AlanTuru alanTuruVarsayilan(const std::optional<QString>& paket) {
    // An empty optional equals neither string, so it falls through to isletme, as does "Apartman",
    // since the comparison is case sensitive.
    if (paket == QStringLiteral("apartman")) return AlanTuru::apartman;
    if (paket == QStringLiteral("kisisel")) return AlanTuru::kisisel;
    return AlanTuru::isletme;
}

}  // namespace lorbek
