/*
 * Turns an event envelope into the exact text that is signed, and signs it with Ed25519.
 * kanonikYaz gives JSON a single byte form with sorted keys and fixed escapes; olayImzaMetni puts
 * envelope fields, digests of that form and the caller's identifiers on lines in a fixed order;
 * olayImzala signs the UTF-8 bytes of the result. Any change to the order, the escapes or the
 * handling of empty values changes the signed text, so signatures made earlier no longer match.
 * Values that have no exact form, such as fractions or broken UTF-8, raise ArgumanHatasi.
 */
#include "esitleme/imza.h"

#include <QVariant>
#include <algorithm>
#include <string>
#include <vector>

#include "hatalar.h"

namespace lorbek {

namespace {

const QString& gecersizMetinIletisi() {
    static const QString m = QStringLiteral("İmzalanan kayıtta geçersiz metin.");
    return m;
}

// Katı UTF-8 denetimi: fazla uzun kodlama, vekil kod noktaları (ED A0..BF) ve U+10FFFF üstü
// geçersizdir; böylece geçerli metin her zaman eşli vekillerden oluşan UTF-16'ya karşılık gelir.
bool gecerliUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    // True when byte j exists and lies in the given range, so a sequence cut off at the end of the
    // text also fails. Only the second byte of a sequence ever needs a narrower range than 80 to
    // BF.
    auto devam = [&](std::size_t j, unsigned char alt = 0x80, unsigned char ust = 0xBF) {
        return j < n && p[j] >= alt && p[j] <= ust;
    };
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            i += 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            // The branch starts at C2 because C0 and C1 could only encode characters that fit in
            // one byte. "ş" is C5 9F and passes.
            if (!devam(i + 1)) return false;
            i += 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            // After E0 the second byte starts at A0, which excludes overlong forms; after ED it
            // ends at 9F, which excludes surrogates. ED A0 80 fails, while E2 82 AC passes.
            const unsigned char alt = b == 0xE0 ? 0xA0 : 0x80;
            const unsigned char ust = b == 0xED ? 0x9F : 0xBF;
            if (!devam(i + 1, alt, ust) || !devam(i + 2)) return false;
            i += 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            // F0 needs at least 90 to be beyond three-byte range, and F4 allows at most 8F: F4 90
            // 80 80 would be U+110000 and fails.
            const unsigned char alt = b == 0xF0 ? 0x90 : 0x80;
            const unsigned char ust = b == 0xF4 ? 0x8F : 0xBF;
            if (!devam(i + 1, alt, ust) || !devam(i + 2) || !devam(i + 3)) return false;
            i += 4;
        } else {
            // A continuation byte without a lead, C0, C1, or anything from F5 up.
            return false;
        }
    }
    return true;
}

// Appends s as a quoted JSON string. The check comes before the first output, so a refused string
// adds nothing to cikti. Escaping works byte by byte: the bytes of multi-byte characters are all
// 0x80 or above, so they never match a case below and, apart from the two line separators, are
// copied unchanged.
void metinYaz(std::string& cikti, const std::string& s) {
    if (!gecerliUtf8(s)) {
        throw ArgumanHatasi(QStringLiteral("s"), QByteArray::fromStdString(s),
                            gecersizMetinIletisi());
    }
    static constexpr char kHex[] = "0123456789abcdef";
    cikti.push_back('"');
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        switch (b) {
            case 0x08:
                // continue moves the for loop to the next byte, so the code after the switch does
                // not write this one a second time.
                cikti += "\\b";
                continue;
            case 0x09:
                cikti += "\\t";
                continue;
            case 0x0A:
                cikti += "\\n";
                continue;
            case 0x0C:
                cikti += "\\f";
                continue;
            case 0x0D:
                cikti += "\\r";
                continue;
            case '"':
                cikti += "\\\"";
                continue;
            case '\\':
                cikti += "\\\\";
                continue;
            default:
                break;
        }
        if (b < 0x20) {
            cikti += "\\u00";
            cikti.push_back(kHex[b >> 4]);
            cikti.push_back(kHex[b & 0xF]);
        } else if (b == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(s[i + 2]) == 0xA8 ||
                    static_cast<unsigned char>(s[i + 2]) == 0xA9)) {
            // U+2028 ve U+2029: bazı JSON okuyucuları bunları satır sonu sayar.
            cikti += static_cast<unsigned char>(s[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            // Together with the loop's own step this passes all three bytes of the character.
            i += 2;
        } else {
            cikti.push_back(static_cast<char>(b));
        }
    }
    cikti.push_back('"');
}

// True when the keys, in stored order, are exactly "0", "1", "2" and so on. "1" before "0" fails,
// and so does "00". An empty object would also pass, but the caller deals with that earlier.
bool siraAnahtarli(const SiraliJson& nesne) {
    std::size_t i = 0;
    for (const auto& [anahtar, _] : nesne.items()) {
        if (anahtar != std::to_string(i++)) return false;
    }
    return true;
}

// Appends the canonical form of v without any spaces, calling itself for nested values.
// {"b":1,"a":[]} becomes {"a":{},"b":1}. If it throws, cikti may hold part of the output, so the
// buffer must be thrown away.
void kanonikYaz(std::string& cikti, const SiraliJson& v) {
    switch (v.type()) {
        case SiraliJson::value_t::null:
            cikti += "null";
            return;
        case SiraliJson::value_t::boolean:
            cikti += v.get<bool>() ? "true" : "false";
            return;
        case SiraliJson::value_t::number_integer:
            // Signed and unsigned storage of the same number give the same digits, so the way the
            // parser stored it does not affect the signature.
            cikti += std::to_string(v.get<std::int64_t>());
            return;
        case SiraliJson::value_t::number_unsigned:
            cikti += std::to_string(v.get<std::uint64_t>());
            return;
        case SiraliJson::value_t::number_float:
            // Refuses every floating-point value, even 5.0, because one number could be written in
            // several ways.
            throw ArgumanHatasi(QStringLiteral("v"), v.get<double>(),
                                QStringLiteral("İmzalanan kayıtta ondalıklı sayı olamaz."));
        case SiraliJson::value_t::string:
            metinYaz(cikti, v.get_ref<const std::string&>());
            return;
        case SiraliJson::value_t::array: {
            // An empty array is written like an empty object, so [] and {} have the same canonical
            // form and the same digest.
            if (v.empty()) {
                cikti += "{}";
                return;
            }
            cikti.push_back('[');
            bool ilk = true;
            for (const auto& o : v) {
                if (!ilk) cikti.push_back(',');
                ilk = false;
                kanonikYaz(cikti, o);
            }
            cikti.push_back(']');
            return;
        }
        case SiraliJson::value_t::object: {
            if (v.empty()) {
                cikti += "{}";
                return;
            }
            // An object whose keys only count from zero is written as an array: {"0":"a","1":"b"}
            // becomes ["a","b"]. The two shapes therefore sign alike.
            if (siraAnahtarli(v)) {
                cikti.push_back('[');
                bool ilk = true;
                for (const auto& [_, deger] : v.items()) {
                    if (!ilk) cikti.push_back(',');
                    ilk = false;
                    kanonikYaz(cikti, deger);
                }
                cikti.push_back(']');
                return;
            }
            // JSON nesne anahtarları hep metindir; std::string karşılaştırması baytları
            // işaretsiz sayar, ortak önekte kısa olan önce gelir.
            std::vector<SiraliJson::const_iterator> sirali;
            sirali.reserve(v.size());
            // Sorts iterators instead of copying the values; v is const and outlives them.
            for (auto i = v.cbegin(); i != v.cend(); ++i) sirali.push_back(i);
            // Sorting removes the effect of insertion order. Comparison is by text and not by
            // number, so "10" comes before "9".
            std::sort(sirali.begin(), sirali.end(),
                      [](const auto& a, const auto& b) { return a.key() < b.key(); });
            cikti.push_back('{');
            bool ilk = true;
            for (const auto& i : sirali) {
                if (!ilk) cikti.push_back(',');
                ilk = false;
                // Keys get the same UTF-8 check and escapes as values.
                metinYaz(cikti, i.key());
                cikti.push_back(':');
                kanonikYaz(cikti, i.value());
            }
            cikti.push_back('}');
            return;
        }
        case SiraliJson::value_t::binary: {
            const auto& b = v.get_binary();
            throw ArgumanHatasi(
                QStringLiteral("v"),
                QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())),
                QStringLiteral("İmzalanan kayıtta desteklenmeyen değer."));
        }
        case SiraliJson::value_t::discarded:
            // Leaves the switch for the throw below; the other cases return or throw on their own.
            break;
    }
    throw ArgumanHatasi(QStringLiteral("v"), QVariant(),
                        QStringLiteral("İmzalanan kayıtta desteklenmeyen değer."));
}

std::string kanonikBaytlar(const SiraliJson& v) {
    // A local buffer, so a half-written result disappears when kanonikYaz throws.
    std::string cikti;
    kanonikYaz(cikti, v);
    return cikti;
}

// The digest is hex text, so whatever the input contains, it fits on one line of the signed text.
std::string ozet(const std::string& utf8Metin) {
    return sha256Hex(QByteArray::fromStdString(utf8Metin)).toStdString();
}

// Hata iletisinde reddedilen değer olarak.
QVariant jsonDegeri(const SiraliJson& v) {
    switch (v.type()) {
        case SiraliJson::value_t::boolean:
            return v.get<bool>();
        case SiraliJson::value_t::number_integer:
            return QVariant::fromValue<qlonglong>(v.get<std::int64_t>());
        case SiraliJson::value_t::number_unsigned:
            return QVariant::fromValue<qulonglong>(v.get<std::uint64_t>());
        case SiraliJson::value_t::number_float:
            return v.get<double>();
        case SiraliJson::value_t::string: {
            // Geçersiz UTF-8 QString'e kayıpsız çevrilemez; baytlar olduğu gibi verilir.
            const auto& s = v.get_ref<const std::string&>();
            return gecerliUtf8(s) ? QVariant(qmetin(s)) : QVariant(QByteArray::fromStdString(s));
        }
        case SiraliJson::value_t::null:
        case SiraliJson::value_t::discarded:
            return {};
        default:
            // Arrays, objects and binary values are reported as JSON text.
            return jsonMetni(v);
    }
}

// Metin ya da tamsayı; satır sonu içermez.
std::string alanSatiri(const QString& ad, const SiraliJson& v) {
    // Covers signed and unsigned integers but not fractions or booleans, which are refused below.
    // The number 7 and the string "7" give the same line.
    if (v.is_number_integer()) return v.dump();
    if (!v.is_string()) {
        throw ArgumanHatasi(ad, jsonDegeri(v),
                            QStringLiteral("İmza alanı metin ya da tamsayı olmalı."));
    }
    const auto& s = v.get_ref<const std::string&>();
    // A line break inside a value would move the following lines: "a\nb" would read as two fields,
    // and two different envelopes could share one signed text.
    if (s.find_first_of("\n\r") != std::string::npos) {
        throw ArgumanHatasi(ad, qmetin(s), QStringLiteral("İmza alanı satır sonu içeremez."));
    }
    // İmza metni UTF-8 olarak imzalanır; geçersiz bayt yerine U+FFFD yazılsa imza zarftaki
    // değeri kapsamazdı.
    if (!gecerliUtf8(s)) throw ArgumanHatasi(ad, jsonDegeri(v), gecersizMetinIletisi());
    return s;
}

std::string metinAlani(const QString& ad, const QString& deger) {
    // A surrogate without its partner has no UTF-8 form, so it is refused before the conversion
    // could replace it.
    if (!QStringView(deger).isValidUtf16()) throw ArgumanHatasi(ad, deger, gecersizMetinIletisi());
    return alanSatiri(ad, SiraliJson(utf8(deger)));
}

// Zarfta bulunan ve null olmayan değer; yoksa nullptr.
const SiraliJson* zarfAlani(const SiraliJson& zarf, const char* anahtar) {
    // The pointer returned below points into zarf and is valid only while zarf lives unchanged.
    if (!zarf.is_object()) return nullptr;
    const auto i = zarf.find(anahtar);
    if (i == zarf.end() || i->is_null()) return nullptr;
    return &*i;
}

// Refuses a missing or null field. An empty string counts as present and gives an empty line.
std::string zorunluSatir(const SiraliJson& zarf, const char* anahtar) {
    const SiraliJson* v = zarfAlani(zarf, anahtar);
    if (!v) {
        throw ArgumanHatasi(QString::fromLatin1(anahtar), QVariant(),
                            QStringLiteral("İmza alanı eksik."));
    }
    return alanSatiri(QString::fromLatin1(anahtar), *v);
}

std::string istegeBagliSatir(const SiraliJson& zarf, const char* anahtar) {
    const SiraliJson* v = zarfAlani(zarf, anahtar);
    // A missing field still gives an empty line, so the fields after it keep their places.
    // Missing, null and "" therefore sign alike.
    return v ? alanSatiri(QString::fromLatin1(anahtar), *v) : std::string();
}

// Spoken text may contain line breaks, so its digest is signed instead of the text. Missing, null
// and empty text all give an empty line, not the digest of an empty string. Unlike the ordinary
// fields, an integer is refused here.
std::string sesMetniSatiri(const SiraliJson& zarf) {
    const SiraliJson* v = zarfAlani(zarf, "voice_text");
    if (!v) return {};
    const QString ad = QStringLiteral("voice_text");
    if (!v->is_string()) {
        throw ArgumanHatasi(ad, jsonDegeri(*v), QStringLiteral("İmza alanı metin olmalı."));
    }
    const auto& s = v->get_ref<const std::string&>();
    if (s.empty()) return {};
    if (!gecerliUtf8(s)) throw ArgumanHatasi(ad, jsonDegeri(*v), gecersizMetinIletisi());
    return ozet(s);
}

std::string ekOzetiSatiri(const SiraliJson& zarf) {
    // The attachment digest is looked up inside payload, not in the envelope itself. A payload
    // that is missing or not an object gives an empty line.
    const SiraliJson* yuk = zarfAlani(zarf, "payload");
    if (!yuk || !yuk->is_object()) return {};
    return istegeBagliSatir(*yuk, "attachment_sha256");
}

std::string kanonikOzetSatiri(const SiraliJson& zarf, const char* anahtar) {
    // A missing or null field is hashed as {}, so it gives the same digest as an empty object or
    // an empty array.
    const SiraliJson* v = zarfAlani(zarf, anahtar);
    return ozet(kanonikBaytlar(v ? *v : SiraliJson::object()));
}

}  // namespace

QString kanonik(const SiraliJson& v) {
    return qmetin(kanonikBaytlar(v));
}

QString olayImzaMetni(const SiraliJson& zarf, const QString& deviceUuid, const QString& companyId,
                      const QString& tenantUuid) {
    // Satırlar sırayla kurulur: ilk hatalı satır hatayı belirler.
    std::vector<std::string> satirlar;
    // One version line, three identifiers, six required fields, three optional ones, the voice and
    // attachment lines, and two digests make 17.
    satirlar.reserve(17);
    satirlar.emplace_back(kOlayImzaSurumu);
    // These three come from the arguments, not from the envelope. The lines run tenant, company,
    // device while the parameters run in the opposite order, and all three are QString, so the
    // compiler does not notice a swapped argument.
    satirlar.push_back(metinAlani(QStringLiteral("tenant_uuid"), tenantUuid));
    satirlar.push_back(metinAlani(QStringLiteral("company_id"), companyId));
    satirlar.push_back(metinAlani(QStringLiteral("device_uuid"), deviceUuid));
    // The order in this list is part of the signed text; a new or moved name shifts the lines
    // after it.
    for (const char* anahtar :
         {"user_id", "client_uuid", "kind", "device_seq", "occurred_at", "business_date"}) {
        satirlar.push_back(zorunluSatir(zarf, anahtar));
    }
    for (const char* anahtar : {"offline_number", "license_id", "channel"}) {
        satirlar.push_back(istegeBagliSatir(zarf, anahtar));
    }
    satirlar.push_back(sesMetniSatiri(zarf));
    satirlar.push_back(ekOzetiSatiri(zarf));
    satirlar.push_back(kanonikOzetSatiri(zarf, "refs"));
    satirlar.push_back(kanonikOzetSatiri(zarf, "payload"));

    std::string metin;
    for (std::size_t i = 0; i < satirlar.size(); ++i) {
        // The separator goes between lines only: 17 lines have 16 line breaks and no break at the
        // end.
        if (i > 0) metin.push_back('\n');
        metin += satirlar[i];
    }
    return qmetin(metin);
}

QString olayImzala(const Ed25519AnahtarCifti& anahtar, const QString& imzaMetni) {
    // The signature covers the UTF-8 bytes of the text. An Ed25519 signature has 64 bytes, which
    // gives 86 characters without padding.
    return base64UrlDolgusuz(anahtar.imzala(imzaMetni.toUtf8()));
}

QString base64UrlDolgusuz(const QByteArray& baytlar) {
    return base64Url(baytlar, false);
}

}  // namespace lorbek
