#pragma once
// Firma türü (alan): işletme, apartman ya da kişisel; paketten çıkar.

#include <QString>
#include <optional>

#include "ekranlar/kabuk/kabuk_simgeleri.h"

namespace lorbek {

enum class AlanTuru { isletme, apartman, kisisel };

inline constexpr AlanTuru kAlanTurleri[] = {AlanTuru::isletme, AlanTuru::apartman,
                                            AlanTuru::kisisel};

// "İşletme", "Apartman", "Kişisel".
QString alanTuruEtiketi(AlanTuru t);
// "İşletmeler", "Apartmanlar", "Kişisel".
QString alanTuruGrupBasligi(AlanTuru t);
KabukSimgesi alanTuruSimgesi(AlanTuru t);
// Paketi olan firmanın türü: "apartman", "kisisel", başka her paket işletme; paketsiz boş.
std::optional<AlanTuru> alanTuruPaketten(const std::optional<QString>& paket);
// Kabuğun kısayol hesabı için: paketsiz de işletme sayılır.
AlanTuru alanTuruVarsayilan(const std::optional<QString>& paket);

}  // namespace lorbek
