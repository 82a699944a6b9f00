/*
 * Exact decimal arithmetic on an unscaled integer and a decimal scale. Addition, subtraction,
 * multiplication, division, rescaling and comparison first try 64-bit integers with overflow
 * checks, then repeat the work in arbitrary precision when a step does not fit. Wide results pass
 * through DecIc::kur, which returns them to the 64-bit form when they fit, and the zero test
 * relies on that. Text, JSON strings and doubles are read by one parser, metindenOku, and toString
 * writes the digits back with the scale kept. Digits are dropped in dividedBy and toScale, under
 * the rounding mode given by the caller.
 */
#include "hesap/dec.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "hatalar.h"
#include "hesap/buyuk_tamsayi.h"
#include "json.h"

namespace lorbek {

struct Dec::Buyuk {
    BuyukTamsayi n;
};

namespace {

using std::int64_t;

// The index is the exponent. 10^18 is the largest power of ten an int64 can hold, so the table
// ends there and callers must check the exponent before indexing.
constexpr int64_t kOnunKuvvetleri[] = {1,
                                       10,
                                       100,
                                       1000,
                                       10000,
                                       100000,
                                       1000000,
                                       10000000,
                                       100000000,
                                       1000000000,
                                       10000000000,
                                       100000000000,
                                       1000000000000,
                                       10000000000000,
                                       100000000000000,
                                       1000000000000000,
                                       10000000000000000,
                                       100000000000000000,
                                       1000000000000000000};
constexpr int kEnBuyukKucukUs = 18;

// Multiplies in steps of nine digits and takes the rest from the table: us = 20 multiplies by 10^9
// twice, then by 100. A negative us would index before the table.
BuyukTamsayi onunKuvvetiHesapla(int us) {
    BuyukTamsayi s = 1;
    static const BuyukTamsayi milyar = 1000000000;
    while (us >= 9) {
        s *= milyar;
        us -= 9;
    }
    return s * kOnunKuvvetleri[us];
}

// Sık kullanılan kuvvetler bir kez hesaplanır.
const BuyukTamsayi& onunKuvveti(int us) {
    static const auto tablo = [] {
        std::vector<BuyukTamsayi> t;
        for (int i = 0; i <= 40; ++i) t.push_back(onunKuvvetiHesapla(i));
        return t;
    }();
    if (us <= 40) return tablo[static_cast<size_t>(us)];
    // Exponents above 40 share one slot per thread, so the returned reference holds its value only
    // until the next such call on that thread. Use or copy it before asking for another power.
    thread_local BuyukTamsayi buyuk;
    buyuk = onunKuvvetiHesapla(us);
    return buyuk;
}

// v × 10^us, 64 bite sığıyorsa.
bool olcekleKucuk(int64_t v, int us, int64_t& sonuc) {
    // Zero fits at any scale, so it must be let through before the exponent limit is tested.
    if (us == 0 || v == 0) {
        sonuc = v;
        return true;
    }
    // A nonzero value times 10^19 or more cannot fit either, and the test also keeps the table
    // index in range. When the result is false, sonuc must not be used.
    if (us > kEnBuyukKucukUs) return false;
    return !__builtin_mul_overflow(v, kOnunKuvvetleri[us], &sonuc);
}

[[noreturn]] void yuvarlamaGerekiyor() {
    throw ArgumanHatasi(QStringLiteral("Yuvarlama gerekiyor"));
}

void olcekDenetle(int olcek) {
    if (olcek < 0) {
        throw ArgumanHatasi(QStringLiteral("scale"), olcek,
                            QStringLiteral("Ölçek negatif olamaz."));
    }
}

// Kalanı sıfır olmayan bir bölümün sıfırdan uzağa bir adım gidip gitmeyeceği.
// `kalanIkiKarsilastirma`: 2|kalan| - bölen'in işareti.
bool uzagaMi(Yuvarlama kip, int kalanIkiKarsilastirma) {
    // Called only with a nonzero remainder, which is why up needs no test and unnecessary can
    // throw at once. A comparison of 0 means exactly half, so halfUp takes 2.5 to 3 and -2.5 to
    // -3.
    switch (kip) {
        case Yuvarlama::down:
            return false;
        case Yuvarlama::halfUp:
            return kalanIkiKarsilastirma >= 0;
        case Yuvarlama::up:
            return true;
        case Yuvarlama::unnecessary:
            yuvarlamaGerekiyor();
    }
    return false;
}

// Sıfıra doğru kesilen bölüm üzerinden, kipe göre yuvarlanmış tamsayı bölmesi (payda sıfır
// değil). Sonuç 64 bite sığmazsa false.
bool bolKucuk(int64_t n, int64_t d, Yuvarlama kip, int64_t& sonuc) {
    // The remainder test below needs a positive divisor. The smallest int64 has no positive
    // counterpart, so negating it would overflow; that case is left to the wide path.
    if (d < 0) {
        if (n == std::numeric_limits<int64_t>::min() || d == std::numeric_limits<int64_t>::min())
            return false;
        n = -n;
        d = -d;
    }
    const int64_t q = n / d;
    const int64_t r = n % d;  // n'nin işaretini taşır; |r| < d
    // An exact quotient returns before the mode is consulted, so unnecessary accepts it.
    if (r == 0) {
        sonuc = q;
        return true;
    }
    const int64_t mutlakR = r < 0 ? -r : r;
    // For -7 / 2, q = -3 and r = -1, so fark = 1 - (2 - 1) = 0 and halfUp gives -4. The direction
    // of the step comes from n because q may be 0: -1 / 2 must go to -1, not 1.
    const int64_t fark = mutlakR - (d - mutlakR);  // 2|r| - d, taşmadan
    // d >= 2 olduğundan |q| <= |n| / 2: bir adım taşmaz.
    sonuc = uzagaMi(kip, fark < 0 ? -1 : (fark > 0 ? 1 : 0)) ? (n < 0 ? q - 1 : q + 1) : q;
    return true;
}

// Same rule as bolKucuk without the range limit. The arguments are taken by value because their
// signs may be flipped and the divisor may come from the shared power slot.
BuyukTamsayi bolBuyuk(BuyukTamsayi n, BuyukTamsayi d, Yuvarlama kip) {
    if (d.sign() < 0) {
        n = -n;
        d = -d;
    }
    BuyukTamsayi q, r;
    boost::multiprecision::divide_qr(n, d, q,
                                     r);  // q sıfıra doğru kesilir, r n'nin işaretini taşır
    if (r.is_zero()) return q;
    const BuyukTamsayi ikiKalan = 2 * boost::multiprecision::abs(r);
    if (uzagaMi(kip, ikiKalan.compare(d))) return n.sign() < 0 ? q - 1 : q + 1;
    return q;
}

template <class J>
Dec jsondan(const J& j) {
    if (j.is_null()) return Dec::zero();
    if (j.is_number_integer()) {
        // Unsigned is tested first because it also counts as integer here, and a value above the
        // int64 maximum would be misread as long long.
        if (j.is_number_unsigned()) return Dec(j.template get<unsigned long long>());
        return Dec(j.template get<long long>());
    }
    if (j.is_number_float()) return Dec::of(j.template get<double>());
    if (j.is_string()) return Dec(QString::fromStdString(j.template get<std::string>()));
    // Booleans, arrays and objects end here.
    throw BicimHatasi::sayi(jsonMetni(j));
}

bool bosluk(QChar c) {
    // isSpace does not cover U+FEFF, the byte order mark, so it is trimmed explicitly.
    return c.isSpace() || c.unicode() == 0xFEFF;
}

QStringView kirp(QStringView m) {
    qsizetype bas = 0, son = m.size();
    while (bas < son && bosluk(m[bas])) ++bas;
    while (son > bas && bosluk(m[son - 1])) --son;
    return m.mid(bas, son - bas);
}

}  // namespace

// Dec'in iç biçimine erişen yardımcılar: kanonik biçim, büyük tamsayıya çevirme.
struct DecIc {
    // Sets the fields without checking the scale; callers must pass one that is not negative.
    static Dec kucuk(int64_t n, int olcek) {
        Dec d;
        d.kucuk_ = n;
        d.scale_ = olcek;
        return d;
    }

    // 64 bite sığan değer hep küçük biçimde tutulur.
    static Dec kur(BuyukTamsayi n, int olcek) {
        static const BuyukTamsayi enKucuk = std::numeric_limits<int64_t>::min();
        static const BuyukTamsayi enBuyuk = std::numeric_limits<int64_t>::max();
        if (n >= enKucuk && n <= enBuyuk) return kucuk(n.convert_to<int64_t>(), olcek);
        Dec d;
        d.buyuk_ = new Dec::Buyuk{std::move(n)};
        d.scale_ = olcek;
        return d;
    }

    static BuyukTamsayi buyuk(const Dec& d) {
        return d.buyuk_ ? d.buyuk_->n : BuyukTamsayi(d.kucuk_);
    }

    // Ölçeksiz değer hedef ölçekte (hedef >= ölçek).
    static BuyukTamsayi olcekle(const Dec& d, int hedef) {
        if (hedef == d.scale_) return buyuk(d);
        return buyuk(d) * onunKuvveti(hedef - d.scale_);
    }

    static bool kucukMu(const Dec& d) { return !d.buyuk_; }
    static int64_t kucukDeger(const Dec& d) { return d.kucuk_; }
};

Dec::Buyuk* Dec::kopya(const Buyuk* b) {
    return new Buyuk(*b);
}

void Dec::birak(Buyuk* b) noexcept {
    delete b;
}

int Dec::buyukIsaret(const Buyuk* b) noexcept {
    return b->n.sign();
}

// The move assignment swaps contents with the temporary, whose destructor then frees whatever this
// object held before.
void Dec::buyukKur(unsigned long long v) {
    *this = DecIc::kur(BuyukTamsayi(v), 0);
}

BuyukTamsayi olceksiz(const Dec& d) {
    return DecIc::buyuk(d);
}

Dec decParcalardan(const BuyukTamsayi& olceksizDeger, int olcek) {
    // Checked before building the value, since alignment and printing count on a scale of zero or
    // more.
    olcekDenetle(olcek);
    return DecIc::kur(olceksizDeger, olcek);
}

Dec::Dec(const QString& metin) : Dec(metindenOku(metin)) {}
Dec::Dec(QStringView metin) : Dec(metindenOku(metin)) {}
// A null pointer becomes zero with scale 0 instead of reaching the text conversion.
Dec::Dec(const char* metin) : Dec(metin ? metindenOku(QString::fromUtf8(metin)) : Dec()) {}
Dec::Dec(const Json& deger) : Dec(jsondan(deger)) {}
Dec::Dec(const SiraliJson& deger) : Dec(jsondan(deger)) {}

Dec Dec::parcalardan(int64_t unscaled, int scale) {
    olcekDenetle(scale);
    return DecIc::kucuk(unscaled, scale);
}

Dec Dec::of(double d) {
    // The parser accepts neither word, so NaN and the infinities end in a BicimHatasi that carries
    // this text.
    if (std::isnan(d)) return metindenOku(u"NaN");
    if (std::isinf(d)) return metindenOku(d < 0 ? u"-Infinity" : u"Infinity");
    // Üslü yazım okunamaz: en kısa geri dönen metin hep düz yazılır, 100000.0 "1e+05" olmaz.
    // En uzun double düz yazımı 330 karakteri geçmez.
    char tampon[512];
    auto [son, hata] = std::to_chars(tampon, tampon + sizeof tampon, d, std::chars_format::fixed);
    std::string m(tampon, son);
    // Fixed notation writes 100.0 as "100"; the added ".0" gives it scale 1.
    if (m.find_first_of(".e") == std::string::npos) m += ".0";
    return metindenOku(QString::fromLatin1(m.c_str()));
}

const Dec& Dec::zero() {
    static const Dec z;
    return z;
}

const Dec& Dec::one() {
    static const Dec b(1);
    return b;
}

// Accepts an optional sign and ASCII digits with at most one point, so ".5" and "5." are read
// while exponents, commas and grouping are refused. "-012.50" collects the digits 01250 and two
// fraction digits, giving -1250 at scale 2.
Dec Dec::metindenOku(QStringView ham) {
    // Empty text is zero, but text made only of blanks gets past this test, trims to nothing and
    // is rejected below for having no digits.
    if (ham.isEmpty()) return Dec();
    const QStringView m = kirp(ham);
    auto hata = [&]() { return BicimHatasi::sayi(m.toString()); };
    qsizetype i = 0;
    bool eksi = false;
    if (i < m.size() && (m[i] == u'+' || m[i] == u'-')) {
        eksi = m[i] == u'-';
        ++i;
    }
    std::string rakamlar;
    rakamlar.reserve(static_cast<size_t>(m.size()));
    qsizetype tamHane = 0, kesirHane = 0;
    while (i < m.size() && m[i].unicode() >= u'0' && m[i].unicode() <= u'9') {
        rakamlar.push_back(static_cast<char>(m[i].unicode()));
        ++tamHane;
        ++i;
    }
    if (i < m.size() && m[i] == u'.') {
        ++i;
        while (i < m.size() && m[i].unicode() >= u'0' && m[i].unicode() <= u'9') {
            rakamlar.push_back(static_cast<char>(m[i].unicode()));
            ++kesirHane;
            ++i;
        }
    }
    // Leftover characters, or a sign or point without digits, are an error.
    if (i != m.size() || tamHane + kesirHane == 0) throw hata();
    const int olcek = static_cast<int>(kesirHane);
    // Baştaki sıfırlar atılır (cpp_int onları sekizlik önek sayar).
    const auto ilk = rakamlar.find_first_not_of('0');
    // Zero keeps its written scale, so "0.00" has scale 2, and a minus sign is dropped.
    if (ilk == std::string::npos) return DecIc::kucuk(0, olcek);
    // Any 18 digits fit in an int64, so this conversion cannot overflow. Longer numbers go through
    // the wide type, and kur brings back those that still fit.
    if (rakamlar.size() - ilk <= 18) {
        int64_t kucuk = 0;
        std::from_chars(rakamlar.data() + ilk, rakamlar.data() + rakamlar.size(), kucuk);
        return DecIc::kucuk(eksi ? -kucuk : kucuk, olcek);
    }
    BuyukTamsayi n(rakamlar.substr(ilk));
    if (eksi) n = -n;
    return DecIc::kur(std::move(n), olcek);
}

// The result takes the larger scale: 1.5 + 0.25 aligns 15 to 150, adds 25 and gives 175 at scale
// 2. If aligning or adding overflows, the whole sum is redone in the wide type.
Dec Dec::plus(const Dec& b) const {
    const int s = std::max(scale_, b.scale_);
    if (!buyuk_ && !b.buyuk_) {
        int64_t x = 0, y = 0, t = 0;
        if (olcekleKucuk(kucuk_, s - scale_, x) && olcekleKucuk(b.kucuk_, s - b.scale_, y) &&
            !__builtin_add_overflow(x, y, &t)) {
            return DecIc::kucuk(t, s);
        }
    }
    return DecIc::kur(DecIc::olcekle(*this, s) + DecIc::olcekle(b, s), s);
}

Dec Dec::minus(const Dec& b) const {
    const int s = std::max(scale_, b.scale_);
    if (!buyuk_ && !b.buyuk_) {
        int64_t x = 0, y = 0, t = 0;
        if (olcekleKucuk(kucuk_, s - scale_, x) && olcekleKucuk(b.kucuk_, s - b.scale_, y) &&
            !__builtin_sub_overflow(x, y, &t)) {
            return DecIc::kucuk(t, s);
        }
    }
    return DecIc::kur(DecIc::olcekle(*this, s) - DecIc::olcekle(b, s), s);
}

// The scales add up without alignment: 1.20 × 0.5 is 120 × 5 = 600 at scale 3, or 0.600. Chained
// products therefore keep growing in scale until toScale is applied.
Dec Dec::multipliedBy(const Dec& b) const {
    const int s = scale_ + b.scale_;
    if (!buyuk_ && !b.buyuk_) {
        int64_t t = 0;
        if (!__builtin_mul_overflow(kucuk_, b.kucuk_, &t)) return DecIc::kucuk(t, s);
    }
    return DecIc::kur(DecIc::buyuk(*this) * DecIc::buyuk(b), s);
}

Dec Dec::dividedBy(const Dec& bolen, int hedefOlcek, Yuvarlama kip) const {
    if (bolen.isZero()) throw ArgumanHatasi(QStringLiteral("Sıfıra bölme"));
    olcekDenetle(hedefOlcek);
    // The power of ten that makes the integer quotient land on the target scale. When negative it
    // multiplies the divisor, so no digit is lost before the single rounding: 1.2345 / 2 at scale
    // 2 has e = -2, and 12345 / 200 = 61 remainder 145, which halfUp makes 0.62.
    const int e = hedefOlcek + bolen.scale_ - scale_;
    if (!buyuk_ && !bolen.buyuk_) {
        int64_t pay = kucuk_, payda = bolen.kucuk_, q = 0;
        const bool sigdi = e >= 0 ? olcekleKucuk(pay, e, pay) : olcekleKucuk(payda, -e, payda);
        if (sigdi && bolKucuk(pay, payda, kip, q)) return DecIc::kucuk(q, hedefOlcek);
    }
    // Operands are read again from the objects, because the 64-bit attempt may have overwritten
    // its own copies.
    BuyukTamsayi pay = DecIc::buyuk(*this), payda = DecIc::buyuk(bolen);
    if (e >= 0) {
        pay *= onunKuvveti(e);
    } else {
        payda *= onunKuvveti(-e);
    }
    return DecIc::kur(bolBuyuk(std::move(pay), std::move(payda), kip), hedefOlcek);
}

Dec Dec::toScale(int hedefOlcek, Yuvarlama kip) const {
    olcekDenetle(hedefOlcek);
    // Widening only appends zeros, so it is exact and the mode plays no part.
    if (hedefOlcek >= scale_) {
        int64_t t = 0;
        if (!buyuk_ && olcekleKucuk(kucuk_, hedefOlcek - scale_, t))
            return DecIc::kucuk(t, hedefOlcek);
        return DecIc::kur(DecIc::olcekle(*this, hedefOlcek), hedefOlcek);
    }
    const int us = scale_ - hedefOlcek;
    // Beyond 18 dropped digits the divisor itself does not fit in 64 bits. Within the limit, 2.345
    // to scale 2 is 2345 / 10 = 234 remainder 5, and halfUp gives 2.35.
    if (!buyuk_ && us <= kEnBuyukKucukUs) {
        int64_t q = 0;
        if (bolKucuk(kucuk_, kOnunKuvvetleri[us], kip, q)) return DecIc::kucuk(q, hedefOlcek);
    }
    return DecIc::kur(bolBuyuk(DecIc::buyuk(*this), onunKuvveti(us), kip), hedefOlcek);
}

Dec Dec::round2(const Dec& d) {
    return d.toScale(2, Yuvarlama::halfUp);
}

// The text has two decimals even for whole amounts: 5 becomes "5.00".
QString Dec::money(const Dec& d) {
    return round2(d).toString();
}

// Compares values, not forms: 1.5 and 1.50 are equal although their scales and texts differ.
int Dec::compareTo(const Dec& b) const {
    if (!buyuk_ && !b.buyuk_) {
        int64_t x = 0, y = 0;
        const int s = std::max(scale_, b.scale_);
        if (olcekleKucuk(kucuk_, s - scale_, x) && olcekleKucuk(b.kucuk_, s - b.scale_, y))
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int s = std::max(scale_, b.scale_);
    const int c = DecIc::olcekle(*this, s).compare(DecIc::olcekle(b, s));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

Dec Dec::abs() const {
    if (!isNegative()) return *this;
    // Negating the smallest int64 would overflow, so that value goes to the wide type below.
    if (!buyuk_ && kucuk_ != std::numeric_limits<int64_t>::min())
        return DecIc::kucuk(-kucuk_, scale_);
    return DecIc::kur(-DecIc::buyuk(*this), scale_);
}

Dec Dec::sum(const std::vector<Dec>& degerler) {
    // Starting from scale 0 lets the sum take the largest scale among the entries; an empty list
    // gives "0", not "0.00".
    Dec t;
    for (const Dec& d : degerler) t = t.plus(d);
    return t;
}

Dec Dec::sum(std::initializer_list<Dec> degerler) {
    Dec t;
    for (const Dec& d : degerler) t = t.plus(d);
    return t;
}

QString Dec::toString() const {
    bool eksi = false;
    std::string rakamlar;
    if (!buyuk_) {
        eksi = kucuk_ < 0;
        // En küçük int64'ün mutlak değeri de işaretsiz 64 bite sığar.
        const std::uint64_t mutlak =
            eksi ? std::uint64_t(0) - static_cast<std::uint64_t>(kucuk_) : std::uint64_t(kucuk_);
        char tampon[24];
        const auto son = std::to_chars(tampon, tampon + sizeof tampon, mutlak).ptr;
        rakamlar.assign(tampon, son);
    } else {
        eksi = buyuk_->n.sign() < 0;
        rakamlar = boost::multiprecision::abs(buyuk_->n).str();
    }
    if (scale_ == 0) return QString::fromLatin1((eksi ? "-" : "") + rakamlar);
    // At least one digit must stand before the point. 5 at scale 2 is padded to "005" and printed
    // as "0.05"; the sign is added afterwards so the zeros do not land in front of it.
    if (static_cast<qsizetype>(rakamlar.size()) < scale_ + 1) {
        rakamlar.insert(0, static_cast<size_t>(scale_ + 1) - rakamlar.size(), '0');
    }
    const size_t nokta = rakamlar.size() - static_cast<size_t>(scale_);
    std::string m;
    m.reserve(rakamlar.size() + 2);
    if (eksi) m.push_back('-');
    m.append(rakamlar, 0, nokta);
    m.push_back('.');
    m.append(rakamlar, nokta, std::string::npos);
    return QString::fromLatin1(m.c_str(), static_cast<qsizetype>(m.size()));
}

}  // namespace lorbek
