/*
 * Turns loosely typed local data, either SQL cells or JSON fields, into optional values. Each
 * reader sorts its input into three outcomes: absent or null gives an empty optional, the expected
 * type gives the value, and anything else either throws DegerTuruHatasi or, in the lenient
 * readers, is also reported as empty. The row and key overloads fetch the value and pass it on to
 * the overload that checks it, with the column or key name carried along for the error message. No
 * state is kept between calls.
 */
#include "kesinti/okuma_degerleri.h"

#include <cmath>
#include <variant>

#include "json_alanlari.h"

namespace lorbek {

DegerTuruHatasi::DegerTuruHatasi(const QString& yer, const QString& beklenen)
    : BicimHatasi(
          QStringLiteral("Yerel veride beklenmeyen değer: %1 %2 olmalı.").arg(yer, beklenen)) {}

namespace okuma {

namespace {

const QString kMetin = QStringLiteral("metin");
const QString kSayi = QStringLiteral("sayı");

// Kesirli sayıyı sıfıra doğru keser; tamsayı aralığına sığmayan ya da sonlu olmayan değer hatadır.
std::int64_t kes(double d, const QString& yer) {
    // The limits are 2^63 and -2^63, which a double holds exactly. The upper one is excluded
    // because the largest int64 is 2^63-1, while the lower one is itself a valid int64. The test
    // must come before the cast, which is undefined for NaN, infinity or a value out of range.
    // -3.7 passes and becomes -3.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) {
        throw DegerTuruHatasi(yer, kSayi);
    }
    return static_cast<std::int64_t>(d);
}

}  // namespace

std::optional<QString> metin(const Deger& deger, QStringView sutun) {
    const auto& icerik = deger.icerik();
    if (std::holds_alternative<std::monostate>(icerik)) return std::nullopt;
    if (const auto* m = std::get_if<QString>(&icerik)) return *m;
    throw DegerTuruHatasi(sutun.toString(), kMetin);
}

std::optional<std::int64_t> tamsayi(const Deger& deger, QStringView sutun) {
    const auto& icerik = deger.icerik();
    if (std::holds_alternative<std::monostate>(icerik)) return std::nullopt;
    // An integer cell is returned as it is and never goes through double, so values above 2^53
    // keep their last digits.
    if (const auto* t = std::get_if<std::int64_t>(&icerik)) return *t;
    if (const auto* d = std::get_if<double>(&icerik)) return kes(*d, sutun.toString());
    throw DegerTuruHatasi(sutun.toString(), kSayi);
}

std::optional<QString> metin(const Satir& satir, QStringView sutun) {
    return metin(satir[sutun], sutun);
}

std::optional<std::int64_t> tamsayi(const Satir& satir, QStringView sutun) {
    return tamsayi(satir[sutun], sutun);
}

std::int64_t gerekliTamsayi(const Satir& satir, QStringView sutun) {
    const auto t = tamsayi(satir, sutun);
    // Here NULL is an error as well, with the same message as a value of the wrong type.
    if (!t) throw DegerTuruHatasi(sutun.toString(), kSayi);
    return *t;
}

const Json* alan(const Json& nesne, const char* anahtar) {
    return alanDegeri(nesne, anahtar);
}

std::optional<QString> metin(const Json& nesne, const char* anahtar) {
    const Json* d = alan(nesne, anahtar);
    if (!d || d->is_null()) return std::nullopt;
    if (d->is_string()) return qmetin(d->get_ref<const std::string&>());
    throw DegerTuruHatasi(QString::fromUtf8(anahtar), kMetin);
}

std::optional<QString> metinIse(const Json& nesne, const char* anahtar) {
    return metinDegeri(nesne, anahtar);
}

std::optional<QString> metinBicimi(const Json& nesne, const char* anahtar) {
    // The lorbek:: prefix is needed: the bare name would find this function first and call it
    // again.
    return lorbek::metinBicimi(nesne, anahtar);
}

std::optional<std::int64_t> tamsayi(const Json& d, const QString& yer) {
    // Null is sorted out first, so that an empty result from the next step can be treated as an
    // error.
    if (d.is_null()) return std::nullopt;
    const auto n = kesikTamsayiOku(d);
    if (!n) throw DegerTuruHatasi(yer, kSayi);
    return n;
}

std::optional<std::int64_t> tamsayi(const Json& nesne, const char* anahtar) {
    const Json* d = alan(nesne, anahtar);
    if (!d) return std::nullopt;
    return tamsayi(*d, QString::fromUtf8(anahtar));
}

bool dogru(const Json& nesne, const char* anahtar) {
    return dogruMu(nesne, anahtar);
}

bool yanlis(const Json& nesne, const char* anahtar) {
    // Compares with false instead of negating, because an empty optional does not equal false. For
    // a missing field both dogru and yanlis therefore return false.
    return mantiksalDegeri(nesne, anahtar) == false;
}

const Json* nesne(const Json& n, const char* anahtar) {
    return nesneDegeri(n, anahtar);
}

const Json* liste(const Json& n, const char* anahtar) {
    return listeDegeri(n, anahtar);
}

std::optional<Dec> tutar(const Json& n, const char* anahtar) {
    const auto m = metinBicimi(n, anahtar);
    if (!m) return std::nullopt;
    try {
        return Dec::of(*m);
    } catch (const BicimHatasi&) {
        return std::nullopt;
    }
}

Ifade sorgula(Baglanti& db, const QString& sql, const Degerler& parametreler) {
    Ifade ifade = db.hazirla(sql);
    // Values are bound, not written into the SQL text, and this is done before the caller takes
    // the first adim().
    ifade.baglaHepsi(parametreler);
    return ifade;
}

}  // namespace okuma

}  // namespace lorbek
