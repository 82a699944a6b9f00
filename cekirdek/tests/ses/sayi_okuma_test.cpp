/*
 * These table-driven tests pin how SayiOkuma turns Turkish number words, digit strings and money
 * phrases into decimal values. Input text is cut into words by sozcukler, read from a given
 * position, and the result is flattened to one string of value, slash and words consumed. That
 * count tells a caller where reading stopped, so a row proves both the value and what was left
 * unread. A reading that yields nothing becomes "yok".
 */
#include <gtest/gtest.h>

#include "ses/metin_normal.h"
#include "ses/sayi_okuma.h"
#include "utf8_metin.h"

using namespace lorbek;

namespace {

QStringList soz(const char* s) {
    return sozcukler(u8(s));
}

// "değer/sözcük" ya da "yok".
QString sayiOkumasi(const QStringList& w, qsizetype konum = 0) {
    const auto o = SayiOkuma::oku(w, konum);
    return o ? o->deger.toString() + u'/' + QString::number(o->sozcukSayisi)
             : QStringLiteral("yok");
}

QString tutar(const QStringList& w, qsizetype konum = 0) {
    // The limit flag is checked before the amount is dereferenced, so an over-limit result shows
    // as "sınır" together with its word count.
    const auto t = SayiOkuma::tutarOku(w, konum);
    if (!t) return QStringLiteral("yok");
    return (t->sinirAsildi ? QStringLiteral("sınır") : *t->tutar) + u'/' +
           QString::number(t->sozcukSayisi);
}

}  // namespace

TEST(SayiOkuma, Oku) {
    // Reading takes the longest valid number and leaves the rest. Scales must fall from left to
    // right: "bin milyon" stops after "bin" with 1000/1, and "on beş yüz" gives 15/2 because "yüz"
    // cannot multiply 15. After "virgül" the digits keep their zeros, so "05" gives 1.05 and "on"
    // gives 1.10, and if no usable fraction follows, "virgül" itself stays unread, as in 1/1.
    const std::pair<const char*, const char*> durumlar[] = {
        {"iki yüz elli", "250/3"},
        {"ikiyüzelli", "250/1"},
        {"bin", "1000/1"},
        {"bin iki yüz", "1200/3"},
        {"iki milyon üç yüz bin", "2300000/5"},
        {"bir milyon bin", "1001000/3"},
        {"dokuz yüz doksan dokuz milyon dokuz yüz doksan dokuz bin dokuz yüz doksan dokuz",
         "999999999/14"},
        {"on beş yüz", "15/2"},
        {"yirmi beş on", "25/2"},
        {"iki yüz üç yüz", "203/3"},
        {"bin bin", "1000/1"},
        {"bin milyon", "1000/1"},
        {"beş on", "5/1"},
        {"beşon", "yok"},
        {"bir beşon", "1/1"},
        {"sıfır", "0/1"},
        {"sıfırbir", "yok"},
        {"bir sıfır", "1/1"},
        {"yarım", "0.5/1"},
        {"bir buçuk", "1.5/2"},
        {"2 buçuk", "2.5/2"},
        {"2,5 buçuk", "2.5/1"},
        {"5 bin 250", "5250/3"},
        {"3 yüz 150", "300/2"},
        {"2,5 milyon", "2500000.0/2"},
        {"iki bin 500", "2500/3"},
        {"iki bin 1500", "2000/2"},
        {"on iki virgül beş", "12.5/4"},
        {"bir virgül sıfır beş", "1.0/3"},
        {"bir virgül 05", "1.05/3"},
        {"bir virgül on", "1.10/3"},
        {"bir virgül yüz", "1/1"},
        {"bir virgül beşon", "1/1"},
        {"bir virgül", "1/1"},
        {"lira", "yok"},
        {"yüz lira", "100/1"},
        {"", "yok"},
    };
    for (const auto& [girdi, beklenen] : durumlar)
        EXPECT_EQ(sayiOkumasi(soz(girdi)), u8(beklenen)) << girdi;
    // Positions past the end or below zero give no reading instead of an out-of-range access.
    EXPECT_EQ(sayiOkumasi(soz("iki"), 1), u8("yok"));
    EXPECT_EQ(sayiOkumasi(soz("iki"), -1), u8("yok"));
    // The count is relative to the start position: from "iki" one word is consumed, not two.
    EXPECT_EQ(sayiOkumasi(soz("on iki elma"), 1), u8("2/1"));
}

TEST(SayiOkuma, RakamCoz) {
    // A dot separates thousands only when a nonzero leading group is followed by groups of exactly
    // three digits, so "12.500" is 12500 while "1.5" stays 1.5. A comma is a decimal mark even
    // before three digits: "1,234" is 1.234. When both occur, the dotted part must be well
    // grouped, which is why "1234.567,8" is refused.
    const std::pair<const char*, const char*> durumlar[] = {
        {"1.234", "1234"},
        {"12.500", "12500"},
        {"1.000.000", "1000000"},
        {"0.500", "0.500"},  // sıfırla başlayan grup binlik değildir
        {"0.5", "0.5"},
        {"1.5", "1.5"},
        {"1234.5", "1234.5"},
        {"1,234", "1.234"},
        {"1.234,56", "1234.56"},
        {"12,50", "12.50"},
        {"007", "7"},
        {"1.2.3", ""},
        {"1,2,3", ""},
        {"1,234.5", ""},
        {"0.500,25", ""},
        {"1234.567,8", ""},
        {"12a", ""},
        {"1..2", ""},
        {".5", ""},
        {"", ""},
        {"١٢", ""},  // yalnız ASCII rakamlar
    };
    for (const auto& [girdi, beklenen] : durumlar) {
        // A refused input becomes a null QString, which Qt compares equal to an empty one, so the
        // rows with an empty expectation stand for "no value".
        const auto d = SayiOkuma::rakamCoz(u8(girdi));
        EXPECT_EQ(d ? d->toString() : QString(), u8(beklenen)) << girdi;
    }
}

TEST(SayiOkuma, BitisikBolVeSayiMi) {
    // The split must use up the whole word; "onbeşlira" fails because "lira" remains. "altmışaltı"
    // covers two number words that begin with the same letters.
    EXPECT_EQ(SayiOkuma::bitisikBol(u8("ikiyüzelli")),
              (QStringList{u8("iki"), u8("yüz"), u8("elli")}));
    EXPECT_EQ(SayiOkuma::bitisikBol(u8("altmışaltı")), (QStringList{u8("altmış"), u8("altı")}));
    EXPECT_EQ(SayiOkuma::bitisikBol(u8("binbir")), (QStringList{u8("bin"), u8("bir")}));
    EXPECT_EQ(SayiOkuma::bitisikBol(u8("on")), QStringList{u8("on")});
    EXPECT_EQ(SayiOkuma::bitisikBol(u8("onbeşlira")), std::nullopt);
    EXPECT_EQ(SayiOkuma::bitisikBol(u8("")), std::nullopt);
    for (const char* evet : {"12", "1.234,50", "yarım", "ikiyüz", "beş"}) {
        EXPECT_TRUE(SayiOkuma::sayiMi(u8(evet))) << evet;
    }
    for (const char* hayir : {"buçuk", "kasa", "12a", "1.", "", "lira"}) {
        EXPECT_FALSE(SayiOkuma::sayiMi(u8(hayir))) << hayir;
    }
}

TEST(SayiOkuma, TutarOku) {
    // A bare number ending the phrase after lira counts as kuruş, so "yüz lira elli" is 100 +
    // 50/100 = 100.50. It is left unread when it is 250, has a fraction or is followed by another
    // word such as "kilo". Kuruş are rounded to two places: 2,5 kuruş is 0.025 and becomes 0.03.
    const std::pair<const char*, const char*> durumlar[] = {
        {"250 lira", "250.00/2"},
        {"₺ 250", "250.00/2"},
        {"₺250", "250.00/2"},
        {"₺", "yok"},
        {"yüz lira elli kuruş", "100.50/4"},
        {"yüz lira elli", "100.50/3"},
        {"yüz lira yirmi beş kuruş nakit", "100.25/5"},
        {"50 lira 250", "50.00/2"},
        {"5 lira 3 kilo", "5.00/2"},
        {"5 lira 3 lira", "5.00/2"},
        {"5 lira 2,5", "5.00/2"},
        {"50 kuruş", "0.50/2"},
        {"2,5 kuruş", "0.03/2"},
        {"elli türk lirası", "50.00/3"},
        {"türk lirası", "yok"},
        {"1.250,50 tl", "1250.50/2"},
        {"9.999.999,99", "9999999.99/1"},
        {"9.999.999,995", "sınır/1"},
        {"10 milyon", "sınır/2"},
        {"sıfır lira", "0.00/2"},
        {"nakit", "yok"},
    };
    for (const auto& [girdi, beklenen] : durumlar)
        EXPECT_EQ(tutar(soz(girdi)), u8(beklenen)) << girdi;
    EXPECT_EQ(tutar(soz("kasadan 300 lira"), 1), u8("300.00/2"));
}

TEST(SayiOkuma, LiraSozcuguVeMiktarMetni) {
    // Indexes are türk 0, lirası 1, lira 2, türk 3, kasa 4. The result is the number of words the
    // currency name takes, and "türk" without "lirası" after it gives 0.
    const QStringList w = soz("türk lirası lira türk kasa");
    EXPECT_EQ(SayiOkuma::liraSozcugu(w, 0), 2);
    EXPECT_EQ(SayiOkuma::liraSozcugu(w, 2), 1);
    EXPECT_EQ(SayiOkuma::liraSozcugu(w, 3), 0);
    EXPECT_EQ(SayiOkuma::liraSozcugu(w, 5), 0);
    // Trailing zeros go only after the decimal point: 2.500 becomes 2.5, but 100 keeps its zeros.
    const std::pair<const char*, const char*> miktarlar[] = {
        {"2.500", "2.5"}, {"3.000", "3"}, {"12", "12"}, {"0.50", "0.5"}, {"100", "100"}};
    for (const auto& [d, m] : miktarlar) EXPECT_EQ(SayiOkuma::miktarMetni(Dec(d)), u8(m)) << d;
    EXPECT_EQ(SayiOkuma::enCokTutar().toString(), u8("9999999.99"));
}

TEST(SayiOkuma, UzunDizilerTakilmaz) {
    QString uzun;
    // This builds 4000 words, so a reader whose work grew steeply with the length would stall
    // here.
    for (int i = 0; i < 2000; ++i) uzun += QStringLiteral("0 bin ");
    const QStringList w = sozcukler(uzun);
    EXPECT_TRUE(SayiOkuma::oku(w, 0).has_value());
    EXPECT_TRUE(SayiOkuma::tutarOku(w, 0).has_value());
    // All 10000 digits must survive, which rules out passing through a fixed-width number type.
    EXPECT_EQ(SayiOkuma::rakamCoz(QString(10000, u'9'))->toString().size(), 10000);
}
