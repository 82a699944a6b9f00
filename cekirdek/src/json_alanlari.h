#pragma once
// Hizmetin ve saklanan JSON'un alanlarını okuyan küçük yardımcılar; json ve ordered_json ile.
// Hiçbiri hata vermez: nesne olmayan değerde, eksik alanda ya da beklenmeyen türde boş döner.
//
// Tamsayı iki biçimde okunur: katı (tamsayiOku: yalnız JSON tamsayısı) ve hoşgörülü
// (kesikTamsayiOku: kesirli sayı sıfıra doğru kesilir). İkisi de 64 bite sığmayan değeri boş
// verir; 2^63 ve üstü hiçbir zaman eksi bir sayıya dönmez.

#include <QString>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "json.h"

namespace lorbek {

// Nesnenin alanı; nesne değilse ya da alan yoksa boş gösterici.
template <class J>
const J* alanDegeri(const J& nesne, const char* ad) {
    if (!nesne.is_object()) return nullptr;
    const auto it = nesne.find(ad);
    return it == nesne.end() ? nullptr : &*it;
}

// En az bir karakterli metin; değilse boş.
template <class J>
std::optional<QString> doluMetin(const J& deger) {
    if (!deger.is_string() || deger.template get_ref<const std::string&>().empty())
        return std::nullopt;
    return qmetin(deger.template get_ref<const std::string&>());
}

// 64 bite sığan JSON tamsayısı; kesirli sayı, metin ve sığmayan değer boş.
template <class J>
std::optional<std::int64_t> tamsayiOku(const J& deger) {
    if (!deger.is_number_integer()) return std::nullopt;
    if (deger.is_number_unsigned()) {
        const auto n = deger.template get<std::uint64_t>();
        if (n > std::uint64_t(INT64_MAX)) return std::nullopt;
        return std::int64_t(n);
    }
    return deger.template get<std::int64_t>();
}

// Hoşgörülü tamsayı: her JSON sayısı, kesri sıfıra doğru atılarak; 64 bite sığmayan değer, sonlu
// olmayan sayı ve sayı olmayan değer boş.
template <class J>
std::optional<std::int64_t> kesikTamsayiOku(const J& deger) {
    if (deger.is_number_integer()) return tamsayiOku(deger);
    if (!deger.is_number_float()) return std::nullopt;
    const double d = std::trunc(deger.template get<double>());
    // -2^63 ve 2^63 tam olarak gösterilebilir; aralığın dışı (ve NaN) dönüştürülmez.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return std::nullopt;
    return static_cast<std::int64_t>(d);
}

// Metinse kendisi, değilse boş.
template <class J>
std::optional<QString> metinDegeri(const J& nesne, const char* ad) {
    const J* d = alanDegeri(nesne, ad);
    if (!d || !d->is_string()) return std::nullopt;
    return qmetin(d->template get_ref<const std::string&>());
}

// En az bir karakterli metin alanı; değilse boş.
template <class J>
std::optional<QString> doluMetinDegeri(const J& nesne, const char* ad) {
    const J* d = alanDegeri(nesne, ad);
    return d ? doluMetin(*d) : std::nullopt;
}

// Metin yazımı: metin kendisi, öbür her değer (null da: "null") boşluksuz JSON yazımı.
template <class J>
QString metinYazimi(const J& deger) {
    if (deger.is_string()) return qmetin(deger.template get_ref<const std::string&>());
    return jsonMetni(deger);
}

// Metin biçimi: metin kendisi, öbür değerler boşluksuz JSON yazımı; null boş.
template <class J>
std::optional<QString> metinBicimi(const J& deger) {
    if (deger.is_null()) return std::nullopt;
    if (deger.is_string()) return qmetin(deger.template get_ref<const std::string&>());
    return jsonMetni(deger);
}

// Alanın metin biçimi; alan yoksa ya da null ise boş.
template <class J>
std::optional<QString> metinBicimi(const J& nesne, const char* ad) {
    const J* d = alanDegeri(nesne, ad);
    return d ? metinBicimi(*d) : std::nullopt;
}

// Mantıksal değer; mantıksal değilse boş.
template <class J>
std::optional<bool> mantiksalDegeri(const J& nesne, const char* ad) {
    const J* d = alanDegeri(nesne, ad);
    if (!d || !d->is_boolean()) return std::nullopt;
    return d->template get<bool>();
}

// Yalnız mantıksal true için true.
template <class J>
bool dogruMu(const J& nesne, const char* ad) {
    return mantiksalDegeri(nesne, ad).value_or(false);
}

// Alanın 64 bite sığan tamsayısı; kesirli sayı, metin ve sığmayan değer boş.
template <class J>
std::optional<std::int64_t> tamsayiDegeri(const J& nesne, const char* ad) {
    const J* d = alanDegeri(nesne, ad);
    return d ? tamsayiOku(*d) : std::nullopt;
}
// Alanın hoşgörülü tamsayısı (kesikTamsayiOku).
template <class J>
std::optional<std::int64_t> kesikTamsayiDegeri(const J& nesne, const char* ad) {
    const J* d = alanDegeri(nesne, ad);
    return d ? kesikTamsayiOku(*d) : std::nullopt;
}

// Liste ya da nesne alanı; türü tutmuyorsa boş gösterici.
template <class J>
const J* listeDegeri(const J& nesne, const char* ad) {
    const J* d = alanDegeri(nesne, ad);
    return d && d->is_array() ? d : nullptr;
}
template <class J>
const J* nesneDegeri(const J& nesne, const char* ad) {
    const J* d = alanDegeri(nesne, ad);
    return d && d->is_object() ? d : nullptr;
}

}  // namespace lorbek
