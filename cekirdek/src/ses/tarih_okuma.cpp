#include "ses/tarih_okuma.h"

#include <array>

#include "metin/karakter.h"
#include "ses/sayi_okuma.h"

namespace lorbek {

namespace {

// Bir tarih sözünün kökünden sonra gelebilecek ekler (boş ek dahil).
constexpr std::array<const char16_t*, 41> kTarihEkleri{
    u"",     u"kü",   u"ki",   u"ün",   u"nün",   u"in",    u"nin", u"ın",  u"nın", u"un",  u"nun",
    u"de",   u"da",   u"te",   u"ta",   u"den",   u"dan",   u"ten", u"tan", u"nde", u"nda", u"nden",
    u"ndan", u"ye",   u"ya",   u"e",    u"a",     u"yı",    u"yi",  u"ı",   u"i",   u"nı",  u"ni",
    u"deki", u"daki", u"teki", u"taki", u"ndeki", u"ndaki", u"lık", u"lik"};

struct Ad {
    const char16_t* ad;
    int sayi;
};

constexpr std::array<Ad, 12> kAylar{{{u"ocak", 1},
                                     {u"şubat", 2},
                                     {u"mart", 3},
                                     {u"nisan", 4},
                                     {u"mayıs", 5},
                                     {u"haziran", 6},
                                     {u"temmuz", 7},
                                     {u"ağustos", 8},
                                     {u"eylül", 9},
                                     {u"ekim", 10},
                                     {u"kasım", 11},
                                     {u"aralık", 12}}};

// "cumartesi" "cuma"dan önce denenir.
constexpr std::array<Ad, 7> kGunler{{{u"pazartesi", 1},
                                     {u"salı", 2},
                                     {u"çarşamba", 3},
                                     {u"perşembe", 4},
                                     {u"cumartesi", 6},
                                     {u"cuma", 5},
                                     {u"pazar", 7}}};

constexpr std::array<const char16_t*, 9> kGoreliSozler{u"önce",    u"evvel", u"evvelki",
                                                       u"önceki",  u"geçen", u"geçenlerde",
                                                       u"evvelsi", u"öbür",  u"ertesi"};
constexpr std::array<const char16_t*, 7> kAySozleri{u"ay",     u"aya",  u"ayın", u"ayki",
                                                    u"aydaki", u"ayda", u"aydan"};

template <size_t N>
std::optional<int> adSayisi(const std::array<Ad, N>& tablo, QStringView sozcuk) {
    for (const Ad& a : tablo) {
        if (tarihKokuMu(sozcuk, a.ad)) return a.sayi;
    }
    return std::nullopt;
}

std::optional<int> ayAdi(QStringView s) {
    return adSayisi(kAylar, s);
}
std::optional<int> gunAdi(QStringView s) {
    return adSayisi(kGunler, s);
}

// [0-9]{min,max} öneki: uzunluğu, yoksa -1.
qsizetype rakamDizisi(QStringView s, qsizetype bas, qsizetype enAz, qsizetype enCok) {
    qsizetype n = 0;
    while (bas + n < s.size() && asciiRakam(s[bas + n])) ++n;
    return n >= enAz && n <= enCok ? n : -1;
}

// ^[0-9]{1,2}([./-])[0-9]{1,2}(\1[0-9]{2,4})$ ya da ^[0-9]{1,2}/[0-9]{1,2}$
bool tarihBicimi(QStringView s) {
    const qsizetype g = rakamDizisi(s, 0, 1, 2);
    if (g < 0 || g >= s.size()) return false;
    const QChar ayirici = s[g];
    if (ayirici != u'.' && ayirici != u'/' && ayirici != u'-') return false;
    const qsizetype a = rakamDizisi(s, g + 1, 1, 2);
    if (a < 0) return false;
    const qsizetype sonra = g + 1 + a;
    if (sonra == s.size()) return ayirici == u'/';
    if (s[sonra] != ayirici) return false;
    const qsizetype y = rakamDizisi(s, sonra + 1, 2, 4);
    return y > 0 && sonra + 1 + y == s.size();
}

// Pazartesi başlayan haftanın pazartesisi.
QDate buHaftaninPazartesisi(const QDate& bugun) {
    return bugun.addDays(1 - bugun.dayOfWeek());
}

std::optional<TarihOkumasi> gunVeAy(const QStringList& sozcukler, qsizetype konum,
                                    const QDate& bugun) {
    const auto sayi = SayiOkuma::oku(sozcukler, konum);
    if (!sayi || sayi->deger.scale() != 0) return std::nullopt;
    const qsizetype ayKonumu = konum + sayi->sozcukSayisi;
    if (ayKonumu >= sozcukler.size()) return std::nullopt;
    const auto ay = ayAdi(sozcukler[ayKonumu]);
    if (!ay || sayi->deger.isLessThan(1) || sayi->deger.isGreaterThan(31)) return std::nullopt;
    const int g = sayi->deger.toString().toInt();  // ölçek 0, 1..31
    QDate gun(bugun.year(), *ay, g);
    if (!gun.isValid()) return std::nullopt;  // 31 nisan, 29 şubat (artık olmayan yıl)
    if (gun > bugun) {
        // Gelecekteki bir gün geçen yılın aynı günü sayılır.
        gun = QDate(bugun.year() - 1, *ay, g);
        if (!gun.isValid()) return std::nullopt;
    }
    return TarihOkumasi{std::nullopt, gun, sayi->sozcukSayisi + 1};
}

}  // namespace

QString kesmesizEk(QStringView metin) {
    return (metin.startsWith(u'\'') ? metin.mid(1) : metin).toString();
}

bool tarihKokuMu(QStringView sozcuk, QStringView kok) {
    if (!sozcuk.startsWith(kok)) return false;
    QStringView kalan = sozcuk.mid(kok.size());
    if (kalan.startsWith(u'\'')) kalan = kalan.mid(1);
    return tablodaVar(kTarihEkleri, kalan);
}

std::optional<TarihOkumasi> tarihOku(const QStringList& sozcukler, qsizetype konum,
                                     const QDate& bugun) {
    if (!bugun.isValid() || konum < 0 || konum >= sozcukler.size()) return std::nullopt;
    const QString& w = sozcukler[konum];
    const QString sonraki = konum + 1 < sozcukler.size() ? sozcukler[konum + 1] : QString();
    const auto tekGun = [](const QDate& g, int n) { return TarihOkumasi{std::nullopt, g, n}; };
    const auto hafta = [](const QDate& ilk, const QDate& son, int n) {
        return TarihOkumasi{son, ilk, n};
    };

    if (tarihKokuMu(w, u"bugün")) return tekGun(bugun, 1);
    if (tarihKokuMu(w, u"dün")) return tekGun(bugun.addDays(-1), 1);
    if (tarihKokuMu(w, u"yarın")) return tekGun(bugun.addDays(1), 1);
    if ((w == u"evvelsi" || w == u"önceki" || w == u"öbür") && tarihKokuMu(sonraki, u"gün")) {
        return tekGun(bugun.addDays(w == u"öbür" ? 2 : -2), 2);
    }
    const QDate buPazartesi = buHaftaninPazartesisi(bugun);
    const QDate gelecekPazartesi = buPazartesi.addDays(7);
    if (tarihKokuMu(w, u"haftaya")) return hafta(gelecekPazartesi, gelecekPazartesi.addDays(6), 1);

    const bool bu = w == u"bu", gecen = w == u"geçen";
    const bool gelecek = w == u"gelecek" || w == u"önümüzdeki";
    if (!bu && !gecen && !gelecek) return gunVeAy(sozcukler, konum, bugun);

    if (tarihKokuMu(sonraki, u"hafta")) {
        if (bu) return hafta(bugun, buPazartesi.addDays(6), 2);
        if (gecen) return hafta(buPazartesi.addDays(-7), buPazartesi.addDays(-1), 2);
        return hafta(gelecekPazartesi, gelecekPazartesi.addDays(6), 2);
    }
    if (const auto d = gunAdi(sonraki)) {
        const int t = bugun.dayOfWeek();
        if (bu) return tekGun(bugun.addDays(*d - t), 2);
        if (gecen) {
            const int k = (t - *d + 7) % 7;
            return tekGun(bugun.addDays(-(k == 0 ? 7 : k)), 2);
        }
        const int k = (*d + 7 - t) % 7;
        return tekGun(bugun.addDays(k == 0 ? 7 : k), 2);
    }
    return std::nullopt;
}

bool tarihIziMi(QStringView sozcuk) {
    const QString yalin = kesmesizEk(sozcuk);
    if (tablodaVar(kGoreliSozler, yalin) || tablodaVar(kAySozleri, yalin)) return true;
    if (tarihBicimi(sozcuk)) return true;
    for (const char16_t* kok : {u"gün", u"hafta", u"yıl", u"sene"}) {
        if (tarihKokuMu(sozcuk, kok)) return true;
    }
    return gunAdi(sozcuk).has_value() || ayAdi(sozcuk).has_value();
}

}  // namespace lorbek
