#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include "json_turleri.h"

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
//
// Ölçeksiz tamsayı 64 bite sığdıkça doğrudan tutulur (para hesabının hemen hepsi); sığmayan
// değerler keyfi duyarlıklı tamsayıya geçer. O tamsayının türü ve ona erişim
// hesap/buyuk_tamsayi.h'dedir: bu başlığı içeren her kaynak onu derlemek zorunda kalmasın.
class Dec {
  public:
    Dec() = default;  // sıfır, ölçek 0
    Dec(std::nullptr_t) {}
    Dec(int v) : kucuk_(v) {}
    Dec(long v) : kucuk_(v) {}
    Dec(long long v) : kucuk_(v) {}
    Dec(unsigned v) : kucuk_(v) {}
    Dec(unsigned long v) : Dec(static_cast<unsigned long long>(v)) {}
    Dec(unsigned long long v) {
        if (v <= static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max())) {
            kucuk_ = static_cast<std::int64_t>(v);
        } else {
            buyukKur(v);
        }
    }
    Dec(const QString& metin);
    Dec(QStringView metin);
    Dec(const char* metin);
    Dec(double) = delete;  // kayan nokta sessizce tamsayıya dönmesin: Dec::of(double)
    // JSON değeri: sayı, metin ya da null (null sıfırdır); başka türler BicimHatasi.
    explicit Dec(const Json& deger);
    explicit Dec(const SiraliJson& deger);

    Dec(const Dec& o)
        : kucuk_(o.kucuk_), buyuk_(o.buyuk_ ? kopya(o.buyuk_) : nullptr), scale_(o.scale_) {}
    Dec(Dec&& o) noexcept
        : kucuk_(o.kucuk_), buyuk_(std::exchange(o.buyuk_, nullptr)), scale_(o.scale_) {}
    Dec& operator=(const Dec& o) {
        if (this != &o) *this = Dec(o);
        return *this;
    }
    Dec& operator=(Dec&& o) noexcept {
        std::swap(kucuk_, o.kucuk_);
        std::swap(buyuk_, o.buyuk_);
        std::swap(scale_, o.scale_);
        return *this;
    }
    ~Dec() {
        if (buyuk_) birak(buyuk_);
    }

    // Ölçeksiz tamsayı ve ölçekten; ölçek negatifse ArgumanHatasi. (64 biti aşan ölçeksiz değer
    // için hesap/buyuk_tamsayi.h.)
    static Dec parcalardan(std::int64_t unscaled, int scale);

    static Dec of(const Dec& d) { return d; }
    static Dec of(const QString& metin) { return Dec(metin); }
    // Kayan nokta en kısa geri dönen metnine çevrilir: 0.1 → "0.1", 100.0 → "100.0" (ölçek 1).
    static Dec of(double d);
    static const Dec& zero();
    static const Dec& one();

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
    // Büyük biçim yalnız 64 bite sığmayan değerleri tutar: sıfır hep küçük biçimdedir.
    bool isZero() const { return !buyuk_ && kucuk_ == 0; }
    bool isPositive() const { return buyuk_ ? buyukIsaret(buyuk_) > 0 : kucuk_ > 0; }
    bool isNegative() const { return buyuk_ ? buyukIsaret(buyuk_) < 0 : kucuk_ < 0; }
    Dec abs() const;

    static Dec sum(const std::vector<Dec>& degerler);
    static Dec sum(std::initializer_list<Dec> degerler);
    static const Dec& min(const Dec& a, const Dec& b) { return b.compareTo(a) < 0 ? b : a; }

    QString toString() const;

  private:
    friend struct DecIc;
    struct Buyuk;  // 64 bite sığmayan ölçeksiz değer; yalnız dec.cpp'de tanımlı

    static Buyuk* kopya(const Buyuk* b);
    static void birak(Buyuk* b) noexcept;
    static int buyukIsaret(const Buyuk* b) noexcept;
    void buyukKur(unsigned long long v);

    static Dec metindenOku(QStringView metin);

    std::int64_t kucuk_ = 0;  // buyuk_ boşken ölçeksiz değer
    Buyuk* buyuk_ = nullptr;  // sahip olunan; varsa değer budur
    int scale_ = 0;
};

}  // namespace lorbek
