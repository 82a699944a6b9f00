/*
 * Converts between net and gross prices where each tax is rounded to the kuruş on its own, so a
 * plain division cannot always recover the net. lineTotal goes from net to gross; netSubtotalDec
 * goes back by estimating a net and testing nearby amounts with lineTotal. netDec wraps that
 * search for unit prices, while breakdown uses the forward direction alone. Input is read
 * leniently beforehand: Vergi::oku turns tax texts that are not numbers into zero, and quantity
 * turns unusable quantities into 1, which keeps the later division by q defined.
 */
#include "hesap/gross_price.h"

#include <array>
#include <charconv>
#include <string>

#include "hatalar.h"

namespace lorbek {

namespace {

// Dec'in kırptığı boşluklarla aynı: sayiMi geçen her metni Dec okuyabilsin.
bool brutBosluk(QChar c) {
    return c.isSpace() || c.unicode() == 0xFEFF;
}

bool rakam(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// JSON değerinin metin biçimi: metin kendisi, sayı ondalık yazımı, null boş.
template <class J>
QString brutMetinBicimi(const J& j) {
    if (j.is_string()) return qmetin(j.template get<std::string>());
    if (j.is_number_integer()) {
        // Unsigned values also count as integers, so they are picked out first; reading one above
        // the long long range as signed would change it.
        if (j.is_number_unsigned()) return QString::number(j.template get<unsigned long long>());
        return QString::number(j.template get<long long>());
    }
    if (j.is_number_float()) {
        // Düz ondalık yazım: üslü metin sayı sayılmaz, vergi sessizce sıfır olurdu.
        char tampon[512];
        // The buffer has room for the fixed notation of very large and very small doubles, which
        // can run to over three hundred characters.
        const auto [son, hata] = std::to_chars(tampon, tampon + sizeof tampon,
                                               j.template get<double>(), std::chars_format::fixed);
        std::string m(tampon, son);
        // A whole double such as 2.0 prints as "2" and gets its ".0" back; "inf" and "nan" match
        // on their letters and stay as they are, so sayiMi later rejects them.
        if (m.find_first_of(".ein") == std::string::npos) m += ".0";
        return QString::fromLatin1(m.c_str());
    }
    if (j.is_boolean())
        return j.template get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    if (j.is_null()) return {};
    return jsonMetni(j);
}

template <class J>
bool jsonSayiMi(const J& j) {
    if (j.is_number()) return true;
    if (j.is_string()) return sayiMi(qmetin(j.template get<std::string>()));
    return false;
}

template <class J>
Dec jsonMiktar(const J& j) {
    if (!jsonSayiMi(j)) return Dec::one();
    return GrossPrice::quantity(Dec(j));
}

template <class J>
DigerVergiler jsondanVergiler(const J& harita) {
    if (harita.is_null()) return DigerVergiler::yok();
    if (!harita.is_object()) {
        throw ArgumanHatasi(QStringLiteral("harita"), jsonMetni(harita),
                            QStringLiteral("Vergi bilgisi bir nesne olmalı."));
    }
    // A missing or null key becomes "0". Other text is kept as written, even if it is no number;
    // it turns into zero only in Vergi::oku.
    auto metin = [&](const char* anahtar) {
        const auto it = harita.find(anahtar);
        if (it == harita.end() || it->is_null()) return QStringLiteral("0");
        return brutMetinBicimi(*it);
    };
    DigerVergiler v;
    const auto kip = harita.find("otvMode");
    if (kip != harita.end() && !kip->is_null()) v.otvMode = otvModeAdindan(brutMetinBicimi(*kip));
    v.otvRate = metin("otvRate");
    v.otvUnitAmount = metin("otvUnitAmount");
    v.oivRate = metin("oivRate");
    v.accommodationRate = metin("accommodationRate");
    return v;
}

Dec okuVeyaSifir(const QString& metin) {
    return sayiMi(metin) ? Dec(metin) : Dec();
}

const Dec& kurus() {
    static const Dec k("0.01");
    return k;
}

}  // namespace

QString otvModeAdi(OtvMode kip) {
    return kip == OtvMode::rate ? QStringLiteral("rate") : QStringLiteral("unit");
}

OtvMode otvModeAdindan(const QString& ad) {
    if (ad == u"rate") return OtvMode::rate;
    if (ad == u"unit") return OtvMode::unit;
    throw ArgumanHatasi(QStringLiteral("otvMode"), ad,
                        QStringLiteral("Bilinmeyen ÖTV türü: ") + ad);
}

// Scans by hand between the trimmed ends and succeeds only if the scan reaches the end having seen
// a digit. Digits on both sides of the point share one count, so ".5" and "5." pass while "." and
// "+" fail; "1e3" and "1,5" stop early at the foreign character.
bool sayiMi(QStringView m) {
    qsizetype i = 0, son = m.size();
    while (i < son && brutBosluk(m[i])) ++i;
    while (son > i && brutBosluk(m[son - 1])) --son;
    if (i < son && (m[i] == u'+' || m[i] == u'-')) ++i;
    qsizetype hane = 0;
    while (i < son && rakam(m[i])) ++i, ++hane;
    if (i < son && m[i] == u'.') {
        ++i;
        while (i < son && rakam(m[i])) ++i, ++hane;
    }
    return i == son && hane > 0;
}

bool sayiMi(const QString& metin) {
    return sayiMi(QStringView(metin));
}
bool sayiMi(const char* metin) {
    // The null test comes first, so quantity(const char*) answers 1 for a null pointer without
    // building a Dec from it.
    return metin != nullptr && sayiMi(QString::fromUtf8(metin));
}
bool sayiMi(const Json& deger) {
    return jsonSayiMi(deger);
}
bool sayiMi(const SiraliJson& deger) {
    return jsonSayiMi(deger);
}

const DigerVergiler& DigerVergiler::yok() {
    static const DigerVergiler v;
    return v;
}

DigerVergiler DigerVergiler::fromJson(const Json& harita) {
    return jsondanVergiler(harita);
}
DigerVergiler DigerVergiler::fromJson(const SiraliJson& harita) {
    return jsondanVergiler(harita);
}

Vergi Vergi::oku(const DigerVergiler& v) {
    return Vergi{v.otvMode, okuVeyaSifir(v.otvRate), okuVeyaSifir(v.otvUnitAmount),
                 okuVeyaSifir(v.oivRate), okuVeyaSifir(v.accommodationRate)};
}

Dec GrossPrice::quantity(const QString& miktar) {
    return sayiMi(miktar) ? quantity(Dec(miktar)) : Dec::one();
}
Dec GrossPrice::quantity(const char* miktar) {
    return sayiMi(miktar) ? quantity(Dec(miktar)) : Dec::one();
}
Dec GrossPrice::quantity(const Dec& miktar) {
    return miktar.isPositive() ? miktar : Dec::one();
}
Dec GrossPrice::quantity(long long miktar) {
    return miktar > 0 ? Dec(miktar) : Dec::one();
}
Dec GrossPrice::quantity(const Json& miktar) {
    return jsonMiktar(miktar);
}
Dec GrossPrice::quantity(const SiraliJson& miktar) {
    return jsonMiktar(miktar);
}

// Each tax is rounded before it is added, which is why the sum can move in uneven steps as u
// grows. With u 100.00, ÖİV 0.10, accommodation 0.02 and KDV 0.20, the base is 110.00, KDV is
// 22.00 and the total is 134.00.
Dec GrossPrice::lineTotal(const Dec& u, const Dec& q, const Dec& kdvOrani, const Vergi& vergi) {
    Dec otv;
    if (vergi.otvMode == OtvMode::rate) {
        otv = Dec::round2(u.multipliedBy(vergi.otvRate));
    } else if (vergi.otvMode == OtvMode::unit) {
        // Per-unit ÖTV depends on the quantity and not on u, so it is a constant while
        // netSubtotalDec varies the net.
        otv = Dec::round2(q.multipliedBy(vergi.otvUnitAmount));
    }
    // Sıfır oranlar atlanır: toplamın değeri değişmez.
    const Dec oiv = vergi.oivRate.isZero() ? Dec() : Dec::round2(u.multipliedBy(vergi.oivRate));
    const Dec konaklama = vergi.accommodationRate.isZero()
                              ? Dec()
                              : Dec::round2(u.multipliedBy(vergi.accommodationRate));
    const Dec matrah = u.plus(otv).plus(oiv);
    const Dec kdv = kdvOrani.isZero() ? Dec() : Dec::round2(matrah.multipliedBy(kdvOrani));
    return matrah.plus(konaklama).plus(kdv);
}

// Solves lineTotal for u without rounding, then tries up to three kuruş either side. For gross
// 0.03 at KDV 0.18 the estimate is 0.03, whose total is 0.04; 0.02 gives 0.02. Both miss by 0.01,
// so no net fits exactly and the first one tried, 0.03, is returned.
Dec GrossPrice::netSubtotalDec(const Dec& brut, const Dec& kdvOrani, const Dec& q,
                               const Vergi& vergi) {
    const Dec G = Dec::round2(brut);
    if (!G.isPositive()) return Dec::parcalardan(0, 2);
    const Dec F =
        vergi.otvMode == OtvMode::unit ? Dec::round2(q.multipliedBy(vergi.otvUnitAmount)) : Dec();
    const Dec r = vergi.otvMode == OtvMode::rate ? vergi.otvRate : Dec();
    const Dec d = r.plus(vergi.oivRate);
    const Dec birArtiD = Dec::one().plus(d);
    // Without rounding, gross = u·f + F·(1 + KDV). KDV multiplies the ÖTV and ÖİV part but not
    // accommodation, so f must change together with the base in lineTotal.
    const Dec f = birArtiD.plus(vergi.accommodationRate).plus(kdvOrani.multipliedBy(birArtiD));
    const Dec tahmin = Dec::round2(
        G.minus(F.multipliedBy(Dec::one().plus(kdvOrani))).dividedBy(f, 6, Yuvarlama::halfUp));

    // Oranlar negatif değilse satır toplamı nete göre azalmaz. O zaman tahmin brütün altında
    // kalınca aşağıdaki adaylar, üstünde kalınca yukarıdakiler daha yakın olamaz; brütü geçen
    // adaydan sonrakiler de olamaz. Bunlar atlanır; sonuç tam aramayla aynıdır.
    const bool artan = !kdvOrani.isNegative() && !vergi.oivRate.isNegative() &&
                       !vergi.accommodationRate.isNegative() &&
                       !(vergi.otvMode == OtvMode::rate && vergi.otvRate.isNegative());
    // The order runs outward from the estimate, and the strict comparison below keeps the earlier
    // candidate on a tie, so reordering these steps can change results.
    static constexpr std::array<int, 7> adimlar{0, -1, 1, -2, 2, -3, 3};
    std::optional<Dec> secilen;
    Dec enKucukFark;
    int yon = 0;  // +1 yalnız yukarı, -1 yalnız aşağı; 0 hepsi
    for (const int k : adimlar) {
        if (k * yon < 0) continue;
        const Dec aday = tahmin.plus(kurus().multipliedBy(k));
        // A fixed ÖTV larger than the gross can push the estimate below zero. If no candidate is
        // left, the function returns 0.00.
        if (aday.isNegative()) continue;
        const Dec sapma = lineTotal(aday, q, kdvOrani, vergi).minus(G);
        const Dec fark = sapma.abs();
        if (!secilen || fark.isLessThan(enKucukFark)) {
            secilen = aday;
            enKucukFark = fark;
        }
        if (fark.isZero()) break;
        if (artan) {
            const int brutYonu = sapma.isNegative() ? 1 : -1;
            if (k == 0) {
                yon = brutYonu;
            } else if (yon != 0 && brutYonu != yon) {
                break;
            }
        }
    }
    return secilen ? Dec::round2(*secilen) : Dec::parcalardan(0, 2);
}

Dec GrossPrice::netDec(const Dec& birimBrut, const Dec& kdvOrani, const Dec& q,
                       const Vergi& vergi) {
    // The line gross is rounded before the search, and the net is divided afterwards: 3 units at
    // 10.00 with KDV 0.20 give 30.00, then 25.00, then 8.3333. q must not be zero.
    const Dec satirBrut = Dec::round2(q.multipliedBy(birimBrut));
    return netSubtotalDec(satirBrut, kdvOrani, q, vergi).dividedBy(q, 4, Yuvarlama::halfUp);
}

// Works for a quantity of one, so per-unit ÖTV is charged once. The tax figure is total minus net
// and therefore covers every tax together: net 100.00 at KDV 0.20 alone gives 120.00, 100.00 and
// 20.00.
FiyatDokumu GrossPrice::breakdown(const Dec& netBirimFiyat, const Dec& kdvOrani,
                                  const DigerVergiler& vergiler) {
    const Dec n = Dec::round2(netBirimFiyat);
    const Dec toplam = lineTotal(n, Dec::one(), kdvOrani, Vergi::oku(vergiler));
    return FiyatDokumu{Dec::money(toplam), Dec::money(n), Dec::money(toplam.minus(n))};
}

}  // namespace lorbek
