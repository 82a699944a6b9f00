#pragma once

#include <QString>
#include <QStringView>
#include <boost/multiprecision/cpp_int.hpp>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "json.h"

namespace lorbek {

// Ölçekleme ve bölmede düşen hanelerin yuvarlanması.
enum class Yuvarlama {
    halfUp,       // yarım ve üstü sıfırdan uzağa
    down,         // sıfıra doğru
    up,           // sıfırdan uzağa
    unnecessary,  // hane düşerse "Yuvarlama gerekiyor"
};

// Kesin ondalık sayı: keyfi duyarlıklı tamsayı / 10^ölçek. Hiçbir zaman sadeleştirilmez:
// 1.50 ölçek 2 olarak kalır. Bütün para, oran ve miktar hesabı bununla yapılır.
//
// "Bir değer" alan işlemler Dec, ondalık metin, tamsayı ya da "hiç" (nullptr) kabul eder;
// metin ve tamsayıdan örtük dönüşüm bunun içindir. Okunamayan metin BicimHatasi verir.
class Dec {
  public:
    // İfade şablonları kapalı: auto ile tutulan ara sonuçlar tuzak olmasın.
    using Tamsayi = boost::multiprecision::number<boost::multiprecision::cpp_int_backend<>,
                                                  boost::multiprecision::et_off>;

    Dec() = default;  // sıfır, ölçek 0
    Dec(std::nullptr_t) {}
    Dec(int v) : unscaled_(v) {}
    Dec(long v) : unscaled_(v) {}
    Dec(long long v) : unscaled_(v) {}
    Dec(unsigned v) : unscaled_(v) {}
    Dec(unsigned long v) : unscaled_(v) {}
    Dec(unsigned long long v) : unscaled_(v) {}
    Dec(const QString& metin);
    Dec(QStringView metin);
    Dec(const char* metin);
    Dec(double) = delete;  // kayan nokta sessizce tamsayıya dönmesin: Dec::of(double)
    // JSON değeri: sayı, metin ya da null (null sıfırdır); başka türler BicimHatasi.
    explicit Dec(const Json& deger);
    explicit Dec(const SiraliJson& deger);

    // Ölçeksiz tamsayı ve ölçekten; ölçek negatifse ArgumanHatasi.
    static Dec parcalardan(Tamsayi unscaled, int scale);

    static Dec of(const Dec& d) { return d; }
    static Dec of(const QString& metin) { return Dec(metin); }
    // Kayan nokta en kısa geri dönen metnine çevrilir: 0.1 → "0.1", 100.0 → "100.0" (ölçek 1).
    static Dec of(double d);
    static const Dec& zero();
    static const Dec& one();

    const Tamsayi& unscaled() const { return unscaled_; }
    int scale() const { return scale_; }

    Dec plus(const Dec& b) const;
    Dec minus(const Dec& b) const;
    Dec multipliedBy(const Dec& b) const;
    Dec dividedBy(const Dec& bolen, int hedefOlcek, Yuvarlama kip) const;
    Dec toScale(int hedefOlcek, Yuvarlama kip = Yuvarlama::unnecessary) const;

    static Dec round2(const Dec& d);
    static QString money(const Dec& d);

    int compareTo(const Dec& b) const;
    bool isGreaterThan(const Dec& b) const { return compareTo(b) > 0; }
    bool isLessThan(const Dec& b) const { return compareTo(b) < 0; }
    bool isLessThanOrEqualTo(const Dec& b) const { return compareTo(b) <= 0; }
    bool isZero() const { return unscaled_.is_zero(); }
    bool isPositive() const { return unscaled_.sign() > 0; }
    bool isNegative() const { return unscaled_.sign() < 0; }
    Dec abs() const;

    static Dec sum(const std::vector<Dec>& degerler);
    static Dec sum(std::initializer_list<Dec> degerler);
    static const Dec& min(const Dec& a, const Dec& b) { return b.compareTo(a) < 0 ? b : a; }

    QString toString() const;

    // Sıfıra doğru kesilen bölüm üzerinden, kipe göre yuvarlanmış tamsayı bölmesi.
    static Tamsayi divRound(Tamsayi pay, Tamsayi payda, Yuvarlama kip);

  private:
    static Dec metindenOku(QStringView metin);
    Tamsayi olcekle(int hedefOlcek) const;  // hedefOlcek >= scale_

    Tamsayi unscaled_;
    int scale_ = 0;
};

}  // namespace lorbek
