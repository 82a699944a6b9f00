#include "hesap/dec.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "hatalar.h"

namespace lorbek {

namespace {

using Tamsayi = Dec::Tamsayi;

Tamsayi onunKuvvetiHesapla(int us) {
    Tamsayi s = 1;
    static const Tamsayi milyar = 1000000000;
    while (us >= 9) {
        s *= milyar;
        us -= 9;
    }
    static const int kucuk[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    return s * kucuk[us];
}

// Sık kullanılan küçük kuvvetler bir kez hesaplanır.
Tamsayi onunKuvveti(int us) {
    static const auto tablo = [] {
        std::vector<Tamsayi> t;
        for (int i = 0; i <= 40; ++i) t.push_back(onunKuvvetiHesapla(i));
        return t;
    }();
    if (us <= 40) return tablo[static_cast<size_t>(us)];
    return onunKuvvetiHesapla(us);
}

bool bosluk(QChar c) {
    return c.isSpace() || c.unicode() == 0xFEFF;
}

QStringView kirp(QStringView m) {
    qsizetype bas = 0, son = m.size();
    while (bas < son && bosluk(m[bas])) ++bas;
    while (son > bas && bosluk(m[son - 1])) --son;
    return m.mid(bas, son - bas);
}

[[noreturn]] void yuvarlamaGerekiyor() {
    throw ArgumanHatasi(QStringLiteral("Yuvarlama gerekiyor"));
}

template <class J>
Dec jsondan(const J& j) {
    if (j.is_null()) return Dec::zero();
    if (j.is_number_integer()) {
        if (j.is_number_unsigned()) return Dec(j.template get<unsigned long long>());
        return Dec(j.template get<long long>());
    }
    if (j.is_number_float()) return Dec::of(j.template get<double>());
    if (j.is_string()) return Dec(QString::fromStdString(j.template get<std::string>()));
    throw BicimHatasi::sayi(jsonMetni(j));
}

}  // namespace

Dec::Dec(const QString& metin) : Dec(metindenOku(metin)) {}
Dec::Dec(QStringView metin) : Dec(metindenOku(metin)) {}
Dec::Dec(const char* metin) : Dec(metin ? metindenOku(QString::fromUtf8(metin)) : Dec()) {}
Dec::Dec(const Json& deger) : Dec(jsondan(deger)) {}
Dec::Dec(const SiraliJson& deger) : Dec(jsondan(deger)) {}

Dec Dec::parcalardan(Tamsayi unscaled, int scale) {
    if (scale < 0) {
        throw ArgumanHatasi(QStringLiteral("scale"), scale,
                            QStringLiteral("Ölçek negatif olamaz."));
    }
    Dec d;
    d.unscaled_ = std::move(unscaled);
    d.scale_ = scale;
    return d;
}

Dec Dec::of(double d) {
    if (std::isnan(d)) return metindenOku(u"NaN");
    if (std::isinf(d)) return metindenOku(d < 0 ? u"-Infinity" : u"Infinity");
    // Üslü yazım okunamaz: en kısa geri dönen metin hep düz yazılır, 100000.0 "1e+05" olmaz.
    // En uzun double düz yazımı 330 karakteri geçmez.
    char tampon[512];
    auto [son, hata] = std::to_chars(tampon, tampon + sizeof tampon, d, std::chars_format::fixed);
    std::string m(tampon, son);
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

Dec Dec::metindenOku(QStringView ham) {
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
    if (i != m.size() || tamHane + kesirHane == 0) throw hata();
    // Baştaki sıfırlar cpp_int için sekizlik önekine karışmasın.
    const auto ilk = rakamlar.find_first_not_of('0');
    Dec d;
    if (ilk != std::string::npos) {
        if (rakamlar.size() - ilk <= 18) {
            std::int64_t kucuk = 0;
            std::from_chars(rakamlar.data() + ilk, rakamlar.data() + rakamlar.size(), kucuk);
            d.unscaled_ = kucuk;
        } else {
            d.unscaled_ = Tamsayi(rakamlar.substr(ilk));
        }
    }
    if (eksi) d.unscaled_ = -d.unscaled_;
    d.scale_ = static_cast<int>(kesirHane);
    return d;
}

Tamsayi Dec::olcekle(int hedefOlcek) const {
    if (hedefOlcek == scale_) return unscaled_;
    return unscaled_ * onunKuvveti(hedefOlcek - scale_);
}

Dec Dec::plus(const Dec& b) const {
    const int s = std::max(scale_, b.scale_);
    return parcalardan(olcekle(s) + b.olcekle(s), s);
}

Dec Dec::minus(const Dec& b) const {
    const int s = std::max(scale_, b.scale_);
    return parcalardan(olcekle(s) - b.olcekle(s), s);
}

Dec Dec::multipliedBy(const Dec& b) const {
    return parcalardan(unscaled_ * b.unscaled_, scale_ + b.scale_);
}

Tamsayi Dec::divRound(Tamsayi n, Tamsayi d, Yuvarlama kip) {
    if (d.sign() < 0) {
        n = -n;
        d = -d;
    }
    Tamsayi q, r;
    boost::multiprecision::divide_qr(n, d, q,
                                     r);  // q sıfıra doğru kesilir, r n'nin işaretini taşır
    if (r.is_zero()) return q;
    bool uzaga = false;
    switch (kip) {
        case Yuvarlama::down:
            break;
        case Yuvarlama::halfUp:
            uzaga = 2 * boost::multiprecision::abs(r) >= d;
            break;
        case Yuvarlama::up:
            uzaga = true;
            break;
        case Yuvarlama::unnecessary:
            yuvarlamaGerekiyor();
    }
    if (uzaga) return n.sign() < 0 ? q - 1 : q + 1;
    return q;
}

Dec Dec::dividedBy(const Dec& bolen, int hedefOlcek, Yuvarlama kip) const {
    if (bolen.unscaled_.is_zero()) throw ArgumanHatasi(QStringLiteral("Sıfıra bölme"));
    if (hedefOlcek < 0) {
        throw ArgumanHatasi(QStringLiteral("scale"), hedefOlcek,
                            QStringLiteral("Ölçek negatif olamaz."));
    }
    const int e = hedefOlcek + bolen.scale_ - scale_;
    Tamsayi pay = unscaled_, payda = bolen.unscaled_;
    if (e >= 0) {
        pay *= onunKuvveti(e);
    } else {
        payda *= onunKuvveti(-e);
    }
    return parcalardan(divRound(std::move(pay), std::move(payda), kip), hedefOlcek);
}

Dec Dec::toScale(int hedefOlcek, Yuvarlama kip) const {
    if (hedefOlcek < 0) {
        throw ArgumanHatasi(QStringLiteral("scale"), hedefOlcek,
                            QStringLiteral("Ölçek negatif olamaz."));
    }
    if (hedefOlcek >= scale_) return parcalardan(olcekle(hedefOlcek), hedefOlcek);
    return parcalardan(divRound(unscaled_, onunKuvveti(scale_ - hedefOlcek), kip), hedefOlcek);
}

Dec Dec::round2(const Dec& d) {
    return d.toScale(2, Yuvarlama::halfUp);
}

QString Dec::money(const Dec& d) {
    return round2(d).toString();
}

int Dec::compareTo(const Dec& b) const {
    const int s = std::max(scale_, b.scale_);
    const int c = olcekle(s).compare(b.olcekle(s));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

Dec Dec::abs() const {
    if (!isNegative()) return *this;
    return parcalardan(-unscaled_, scale_);
}

Dec Dec::sum(const std::vector<Dec>& degerler) {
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
    const bool eksi = unscaled_.sign() < 0;
    std::string rakamlar;
    // Para büyüklüğündeki değerler 64 bite sığar: boost'un genel metin çevirisinden çok hızlı.
    static const Tamsayi kSinir = std::numeric_limits<std::uint64_t>::max();
    const Tamsayi mutlak = boost::multiprecision::abs(unscaled_);
    if (mutlak <= kSinir) {
        char tampon[24];
        const auto son =
            std::to_chars(tampon, tampon + sizeof tampon, mutlak.convert_to<std::uint64_t>()).ptr;
        rakamlar.assign(tampon, son);
    } else {
        rakamlar = mutlak.str();
    }
    if (scale_ == 0) return QString::fromLatin1((eksi ? "-" : "") + rakamlar);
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
