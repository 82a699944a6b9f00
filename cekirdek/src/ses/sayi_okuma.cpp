#include "ses/sayi_okuma.h"

#include <algorithm>
#include <array>
#include <vector>

#include "metin/karakter.h"

namespace lorbek {

namespace {

struct SayiSozcugu {
    const char16_t* sozcuk;
    int deger;
};

constexpr std::array<SayiSozcugu, 10> kOkunusBirler{{{u"sıfır", 0},
                                                     {u"bir", 1},
                                                     {u"iki", 2},
                                                     {u"üç", 3},
                                                     {u"dört", 4},
                                                     {u"beş", 5},
                                                     {u"altı", 6},
                                                     {u"yedi", 7},
                                                     {u"sekiz", 8},
                                                     {u"dokuz", 9}}};
constexpr std::array<SayiSozcugu, 9> kOkunusOnlar{{{u"on", 10},
                                                   {u"yirmi", 20},
                                                   {u"otuz", 30},
                                                   {u"kırk", 40},
                                                   {u"elli", 50},
                                                   {u"altmış", 60},
                                                   {u"yetmiş", 70},
                                                   {u"seksen", 80},
                                                   {u"doksan", 90}}};
constexpr std::array<SayiSozcugu, 3> kKatlar{{{u"yüz", 100}, {u"bin", 1000}, {u"milyon", 1000000}}};

constexpr std::array<const char16_t*, 3> kKurusSozcukleri{u"kuruş", u"kuruşluk", u"kr"};
constexpr std::array<const char16_t*, 9> kLiraSozcukleri{
    u"lira", u"tl", u"₺", u"liralık", u"liraya", u"lirayı", u"liradan", u"liralar", u"lirası"};
constexpr std::array<const char16_t*, 11> kBirimSozcukleri{
    u"kilo", u"kg", u"gram", u"gr", u"litre", u"lt", u"adet", u"tane", u"paket", u"koli", u"metre"};

// Bir sayının kalanını okurken iç içe geçen "kalan" okumalarının sınırı. Gerçek bir komut
// ikiyi geçmez; sınır çok uzun "0 bin 0 bin ..." dizilerinde yığının taşmasını önler.
constexpr int kEnDerinKalan = 16;

// 22 sayı sözcüğü, en uzun önce (eşit uzunlukta tablo sırası korunur).
const std::vector<SayiSozcugu>& sozluk() {
    static const std::vector<SayiSozcugu> liste = [] {
        std::vector<SayiSozcugu> l;
        for (const auto& s : kOkunusBirler) l.push_back(s);
        for (const auto& s : kOkunusOnlar) l.push_back(s);
        for (const auto& s : kKatlar) l.push_back(s);
        std::stable_sort(l.begin(), l.end(), [](const SayiSozcugu& a, const SayiSozcugu& b) {
            return QStringView(a.sozcuk).size() > QStringView(b.sozcuk).size();
        });
        return l;
    }();
    return liste;
}

const SayiSozcugu* sayiSozcugu(QStringView s) {
    for (const auto& t : sozluk()) {
        if (s == QStringView(t.sozcuk)) return &t;
    }
    return nullptr;
}

// ^[0-9]+([.,][0-9]+)*$
bool rakamli(QStringView s) {
    if (s.isEmpty() || !asciiRakam(s.front()) || !asciiRakam(s.back())) return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (asciiRakam(s[i])) continue;
        if (s[i] != u'.' && s[i] != u',') return false;
        if (!asciiRakam(s[i - 1])) return false;  // iki ayırıcı yan yana
    }
    return true;
}

bool yalnizRakam(QStringView s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return asciiRakam(c); });
}

// ^[0-9]{1,3}(\.[0-9]{3})+$, baş grubu sıfır olmamak üzere: "0.500" binlik değil ondalık okunur.
bool binlikBicimi(QStringView s) {
    const qsizetype ilkNokta = s.indexOf(u'.');
    if (ilkNokta < 1 || ilkNokta > 3) return false;
    const QStringView bas = s.left(ilkNokta);
    if (!yalnizRakam(bas)) return false;
    if (std::all_of(bas.begin(), bas.end(), [](QChar c) { return c == u'0'; })) return false;
    qsizetype i = ilkNokta;
    while (i < s.size()) {
        if (s[i] != u'.' || i + 4 > s.size() || !yalnizRakam(s.mid(i + 1, 3))) return false;
        i += 4;
    }
    return true;
}

Dec dec(const QString& metin) {
    return Dec(metin);
}

// Sayı sözcüklerinin okunuşu. Parçalar sözcüklerden (bitişikler bölünerek) sırayla alınır;
// okunamayan ilk parçada durulur.
struct YaziylaSonucu {
    qint64 deger = 0;
    qsizetype sonSozcuk = -1;        // son kullanılan parçanın sözcüğü
    QString sonParca;                // son kullanılan parça
    bool sozcukIcindeDurdu = false;  // kullanılmayan ilk parça son kullanılanla aynı sözcükten
};

std::optional<YaziylaSonucu> yaziyla(const QStringList& sozcukler, qsizetype bas) {
    qint64 toplam = 0, grup = 0, sonKat = 0;
    bool birlerden = false, onlardan = false, yuzden = false, okundu = false;
    YaziylaSonucu s;
    for (qsizetype j = bas; j < sozcukler.size(); ++j) {
        const std::optional<QStringList> bolunmus = SayiOkuma::bitisikBol(sozcukler[j]);
        const QStringList parcalar = bolunmus ? *bolunmus : QStringList{sozcukler[j]};
        for (qsizetype k = 0; k < parcalar.size(); ++k) {
            const QString& p = parcalar[k];
            const SayiSozcugu* t = sayiSozcugu(p);
            const int v = t ? t->deger : -1;
            bool dur = false, bitti = false;
            if (v == 0) {
                if (okundu) {
                    dur = true;
                } else {
                    bitti = true;  // "sıfır" tek başına okunur
                }
            } else if (v >= 1 && v <= 9) {
                if (birlerden) {
                    dur = true;
                } else {
                    grup += v;
                    birlerden = true;
                }
            } else if (v >= 10 && v <= 90) {
                if (onlardan || birlerden) {
                    dur = true;
                } else {
                    grup += v;
                    onlardan = true;
                    birlerden = false;
                }
            } else if (v == 100) {
                if (yuzden || onlardan) {
                    dur = true;
                } else {
                    grup = (grup ? grup : 1) * 100;
                    yuzden = true;
                    onlardan = birlerden = false;
                }
            } else if (v == 1000 || v == 1000000) {
                if (v == 1000 ? sonKat == 1000 : sonKat != 0) {
                    dur = true;
                } else {
                    toplam += (grup ? grup : 1) * v;
                    sonKat = v;
                    grup = 0;
                    birlerden = onlardan = yuzden = false;
                }
            } else {
                dur = true;
            }
            if (dur) {
                if (!okundu) return std::nullopt;
                s.sozcukIcindeDurdu = j == s.sonSozcuk;
                s.deger = toplam + grup;
                return s;
            }
            okundu = true;
            s.sonSozcuk = j;
            s.sonParca = p;
            if (bitti) {
                s.sozcukIcindeDurdu = k + 1 < parcalar.size();
                s.deger = 0;
                return s;
            }
        }
    }
    if (!okundu) return std::nullopt;
    s.deger = toplam + grup;
    return s;
}

std::optional<SayiOkumasi> okuIc(const QStringList& sozcukler, qsizetype konum, int derinlik);

std::optional<SayiOkumasi> kalan(const QStringList& sozcukler, qsizetype konum, qint64 sinir,
                                 int derinlik) {
    if (derinlik > kEnDerinKalan) return std::nullopt;
    auto o = okuIc(sozcukler, konum, derinlik + 1);
    if (!o || !o->deger.isLessThan(Dec(sinir))) return std::nullopt;
    return o;
}

std::optional<SayiOkumasi> ondalik(const QStringList& sozcukler, qsizetype konum) {
    if (konum >= sozcukler.size()) return std::nullopt;
    if (yalnizRakam(sozcukler[konum])) {
        return SayiOkumasi{dec(QStringLiteral("0.") + sozcukler[konum]), 1};
    }
    const auto y = yaziyla(sozcukler, konum);
    if (!y || y->sozcukIcindeDurdu || y->deger >= 100) return std::nullopt;
    return SayiOkumasi{dec(QStringLiteral("0.") + QString::number(y->deger)),
                       static_cast<int>(y->sonSozcuk - konum + 1)};
}

std::optional<SayiOkumasi> okuIc(const QStringList& sozcukler, qsizetype konum, int derinlik) {
    if (konum < 0 || konum >= sozcukler.size()) return std::nullopt;
    const QString& w = sozcukler[konum];
    const auto sonraki = [&](qsizetype i) -> QStringView {
        return i < sozcukler.size() ? QStringView(sozcukler[i]) : QStringView();
    };
    if (w == u"yarım") return SayiOkumasi{dec(QStringLiteral("0.5")), 1};

    if (const auto r = SayiOkuma::rakamCoz(w)) {
        if (sonraki(konum + 1) == u"buçuk" && r->scale() == 0) {
            return SayiOkumasi{r->plus(dec(QStringLiteral("0.5"))), 2};
        }
        if (const SayiSozcugu* kat = sayiSozcugu(sonraki(konum + 1)); kat && kat->deger >= 100) {
            SayiOkumasi o{r->multipliedBy(kat->deger), 2};
            if (const auto k = kalan(sozcukler, konum + 2, kat->deger, derinlik)) {
                o.deger = o.deger.plus(k->deger);
                o.sozcukSayisi += k->sozcukSayisi;
            }
            return o;
        }
        return SayiOkumasi{*r, 1};
    }

    const auto y = yaziyla(sozcukler, konum);
    if (!y || y->sozcukIcindeDurdu) return std::nullopt;
    SayiOkumasi o{Dec(y->deger), static_cast<int>(y->sonSozcuk - konum + 1)};
    qsizetype son = y->sonSozcuk + 1;
    if ((y->sonParca == u"bin" || y->sonParca == u"milyon") && son < sozcukler.size() &&
        SayiOkuma::rakamCoz(sozcukler[son])) {
        const qint64 kat = y->sonParca == u"bin" ? 1000 : 1000000;
        if (const auto k = kalan(sozcukler, son, kat, derinlik)) {
            o.deger = o.deger.plus(k->deger);
            o.sozcukSayisi += k->sozcukSayisi;
            son += k->sozcukSayisi;
        }
    }
    if (sonraki(son) == u"buçuk") {
        o.deger = o.deger.plus(dec(QStringLiteral("0.5")));
        ++o.sozcukSayisi;
    } else if (sonraki(son) == u"virgül" && son + 1 < sozcukler.size()) {
        if (const auto k = ondalik(sozcukler, son + 1)) {
            o.deger = o.deger.plus(k->deger);
            o.sozcukSayisi += 1 + k->sozcukSayisi;
        }
    }
    return o;
}

bool kurusSozcugu(const QStringList& sozcukler, qsizetype i) {
    return i < sozcukler.size() && tablodaVar(kKurusSozcukleri, sozcukler[i]);
}

// Birim sözcüğü çıplak bir sayının kuruş okunmasını engeller ("5 lira 3 kilo").
bool kurusSonuEngeli(const QStringList& sozcukler, qsizetype i) {
    return i < sozcukler.size() && tablodaVar(kBirimSozcukleri, sozcukler[i]);
}

}  // namespace

std::optional<QStringList> SayiOkuma::bitisikBol(QStringView sozcuk) {
    if (sozcuk.isEmpty()) return std::nullopt;
    if (sayiSozcugu(sozcuk)) return QStringList{sozcuk.toString()};
    QStringList parcalar;
    qsizetype i = 0;
    while (i < sozcuk.size()) {
        const QStringView kalanKisim = sozcuk.mid(i);
        const SayiSozcugu* bulunan = nullptr;
        for (const auto& t : sozluk()) {
            if (kalanKisim.startsWith(QStringView(t.sozcuk))) {
                bulunan = &t;
                break;
            }
        }
        if (!bulunan) return std::nullopt;
        parcalar << QString::fromUtf16(bulunan->sozcuk);
        i += QStringView(bulunan->sozcuk).size();
    }
    return parcalar;
}

bool SayiOkuma::sayiMi(QStringView sozcuk) {
    return rakamli(sozcuk) || sozcuk == u"yarım" || bitisikBol(sozcuk).has_value();
}

std::optional<Dec> SayiOkuma::rakamCoz(QStringView sozcuk) {
    if (!rakamli(sozcuk)) return std::nullopt;
    const qsizetype noktaSayisi = sozcuk.count(u'.');
    const qsizetype virgulSayisi = sozcuk.count(u',');
    QString metin;
    if (noktaSayisi > 0 && virgulSayisi > 0) {
        const qsizetype virgul = sozcuk.indexOf(u',');
        if (virgulSayisi != 1 || sozcuk.lastIndexOf(u'.') > virgul ||
            !binlikBicimi(sozcuk.left(virgul))) {
            return std::nullopt;
        }
        metin =
            sozcuk.left(virgul).toString().remove(u'.') + u'.' + sozcuk.mid(virgul + 1).toString();
    } else if (virgulSayisi > 0) {
        if (virgulSayisi > 1) return std::nullopt;
        metin = sozcuk.toString().replace(u',', u'.');
    } else if (noktaSayisi > 0) {
        if (binlikBicimi(sozcuk)) {
            metin = sozcuk.toString().remove(u'.');
        } else if (noktaSayisi == 1) {
            metin = sozcuk.toString();
        } else {
            return std::nullopt;
        }
    } else {
        metin = sozcuk.toString();
    }
    return dec(metin);
}

std::optional<SayiOkumasi> SayiOkuma::oku(const QStringList& sozcukler, qsizetype konum) {
    return okuIc(sozcukler, konum, 0);
}

int SayiOkuma::liraSozcugu(const QStringList& sozcukler, qsizetype konum) {
    if (konum < 0 || konum >= sozcukler.size()) return 0;
    if (sozcukler[konum] == u"türk" && konum + 1 < sozcukler.size() &&
        sozcukler[konum + 1].startsWith(u"lira")) {
        return 2;
    }
    return tablodaVar(kLiraSozcukleri, sozcukler[konum]) ? 1 : 0;
}

std::optional<TutarOkumasi> SayiOkuma::tutarOku(const QStringList& sozcukler, qsizetype konum) {
    if (konum < 0 || konum >= sozcukler.size()) return std::nullopt;
    qsizetype i = konum;
    if (sozcukler[i] == u"₺") ++i;
    const auto lira = oku(sozcukler, i);
    if (!lira) return std::nullopt;
    Dec deger = lira->deger;
    i += lira->sozcukSayisi;  // i: okunanlardan sonraki ilk sözcük
    if (const int l = liraSozcugu(sozcukler, i); l > 0) {
        i += l;
        const auto kurus = oku(sozcukler, i);
        if (kurus && kurus->deger.scale() == 0 && kurus->deger.isLessThan(100)) {
            const qsizetype sonra = i + kurus->sozcukSayisi;
            const Dec kurusDegeri = kurus->deger.multipliedBy(dec(QStringLiteral("0.01")));
            if (kurusSozcugu(sozcukler, sonra)) {
                deger = deger.plus(kurusDegeri);
                i = sonra + 1;
            } else if (liraSozcugu(sozcukler, sonra) == 0 && !kurusSonuEngeli(sozcukler, sonra)) {
                deger = deger.plus(kurusDegeri);
                i = sonra;
            }
        }
    } else if (kurusSozcugu(sozcukler, i)) {
        deger = deger.dividedBy(100, 2, Yuvarlama::halfUp);
        ++i;
    }
    TutarOkumasi t;
    t.sozcukSayisi = static_cast<int>(i - konum);
    if (deger.isGreaterThan(enCokTutar())) {
        t.sinirAsildi = true;
    } else {
        t.tutar = Dec::money(deger);
    }
    return t;
}

QString SayiOkuma::miktarMetni(const Dec& deger) {
    QString s = deger.toString();
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    return s;
}

const Dec& SayiOkuma::enCokTutar() {
    static const Dec d(QStringLiteral("9999999.99"));
    return d;
}

}  // namespace lorbek
