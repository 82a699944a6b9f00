/*
 * These tests pin how tarihOku turns Turkish day, week and day-month phrases into calendar dates
 * relative to a given today, and how the helpers spot words that merely hint at a date. Today is
 * passed in as an argument, so results do not depend on the clock. The okuma helper flattens a
 * reading to one string of date, or first and last date for a week, plus the number of words
 * consumed.
 */
#include <gtest/gtest.h>

#include "ses/metin_normal.h"
#include "ses/tarih_okuma.h"
#include "utf8_metin.h"
#include "zaman.h"

using namespace lorbek;

namespace {

// Çarşamba, 11 Mart 2026.
const QDate kTarihBugunu(2026, 3, 11);

// "gün/sözcük", hafta için "ilk..son/sözcük", okunamazsa "yok".
QString okuma(const char* metin, const QDate& bugun = kTarihBugunu) {
    const auto t = tarihOku(sozcukler(u8(metin)), 0, bugun);
    if (!t) return QStringLiteral("yok");
    QString s = gunMetni(t->gun);
    // bitis is set only for week ranges; a single day leaves it empty.
    if (t->bitis) s += QStringLiteral("..") + gunMetni(*t->bitis);
    return s + u'/' + QString::number(t->sozcukSayisi);
}

}  // namespace

TEST(TarihOkuma, GunVeHaftaSozleri) {
    // Today is a Wednesday, which fixes the weekday rules. "geçen" and "gelecek" skip today,
    // giving the 4th and the 18th for çarşamba, while "bu" stays inside the current Monday to
    // Sunday week, so "bu pazartesi" is the past 9th. "bu hafta" starts at today, not Monday. A
    // day and month without a year means the latest date not after today: "11 mart" is 2026, "12
    // mart" is 2025.
    const std::pair<const char*, const char*> durumlar[] = {
        {"bugün", "2026-03-11/1"},
        {"bugünkü satış", "2026-03-11/1"},
        {"dünkü", "2026-03-10/1"},
        {"dün'den", "2026-03-10/1"},
        {"dünya", "2026-03-10/1"},
        {"yarın'a", "2026-03-12/1"},
        {"öbür gün", "2026-03-13/2"},
        {"önceki gün", "2026-03-09/2"},
        {"evvelsi gün", "2026-03-09/2"},
        {"öbür", "yok"},
        {"haftaya", "2026-03-16..2026-03-22/1"},
        {"bu hafta", "2026-03-11..2026-03-15/2"},
        {"geçen hafta", "2026-03-02..2026-03-08/2"},
        {"gelecek hafta", "2026-03-16..2026-03-22/2"},
        {"önümüzdeki haftada", "2026-03-16..2026-03-22/2"},
        {"geçen çarşamba", "2026-03-04/2"},
        {"bu çarşamba", "2026-03-11/2"},
        {"gelecek çarşamba", "2026-03-18/2"},
        {"gelecek cuma", "2026-03-13/2"},
        {"gelecek cumartesi", "2026-03-14/2"},
        {"bu pazartesi", "2026-03-09/2"},
        {"geçen pazar", "2026-03-08/2"},
        {"geçen perşembe", "2026-03-05/2"},
        {"bu", "yok"},
        {"geçen ay", "yok"},
        {"3 mart", "2026-03-03/2"},
        {"üç mart'ta", "2026-03-03/2"},
        {"on beş mart", "2025-03-15/3"},
        {"11 mart", "2026-03-11/2"},
        {"12 mart", "2025-03-12/2"},
        {"1 ocak", "2026-01-01/2"},
        {"31 aralık", "2025-12-31/2"},
        {"31 nisan", "yok"},
        {"29 şubat", "yok"},
        {"0 mart", "yok"},
        {"32 mart", "yok"},
        {"3,5 mart", "yok"},
        {"99999999999999999999 mart", "yok"},
        {"3", "yok"},
        {"salı", "yok"},
        {"mart", "yok"},
        {"2026", "yok"},
        {"12.03.2026", "yok"},
        {"", "yok"},
    };
    for (const auto& [girdi, beklenen] : durumlar) EXPECT_EQ(okuma(girdi), u8(beklenen)) << girdi;
}

TEST(TarihOkuma, TakvimKenarlari) {
    // Artık yılda 29 şubat; gelecekteki gün bir önceki yıla gider, orada yoksa okunmaz.
    EXPECT_EQ(okuma("29 şubat", QDate(2024, 3, 1)), u8("2024-02-29/2"));
    // On 1 February 2024 the 29th is still ahead, so the year drops to 2023, which has no such
    // day.
    EXPECT_EQ(okuma("29 şubat", QDate(2024, 2, 1)), u8("yok"));
    // Yıl ve ay geçişleri takvimle.
    EXPECT_EQ(okuma("dün", QDate(2026, 1, 1)), u8("2025-12-31/1"));
    // 29 December 2025 is a Monday, so the range covers all seven days and crosses into the new
    // year.
    EXPECT_EQ(okuma("bu hafta", QDate(2025, 12, 29)), u8("2025-12-29..2026-01-04/2"));
    // Pazar günü: bu hafta yalnız bugündür, haftaya ertesi gün başlar.
    EXPECT_EQ(okuma("bu hafta", QDate(2026, 3, 15)), u8("2026-03-15..2026-03-15/2"));
    EXPECT_EQ(okuma("haftaya", QDate(2026, 3, 15)), u8("2026-03-16..2026-03-22/1"));
    // An invalid today makes even "bugün" unreadable.
    EXPECT_EQ(okuma("bugün", QDate()), u8("yok"));
    // Konum sözcük listesinin dışında.
    EXPECT_FALSE(tarihOku(sozcukler(u"dün"), 1, kTarihBugunu));
    EXPECT_FALSE(tarihOku(sozcukler(u"dün"), -1, kTarihBugunu));
    // Reading starts at the given word, so "kasa" at index 0 does not get in the way.
    EXPECT_EQ(tarihOku(sozcukler(u"kasa dün"), 1, kTarihBugunu)->gun, QDate(2026, 3, 10));
}

TEST(TarihOkuma, TarihIzi) {
    // Numeric forms count as a date with three parts joined by dots or dashes, or with just two
    // around a slash. Words may carry suffixes or a leading apostrophe.
    for (const char* evet :
         {"salı", "mart", "12.03.2026", "12/03", "1-3-26", "haftalık", "yılın", "senede",
          "geçenlerde", "ayın", "'önce", "günün", "martta", "cumaya"}) {
        EXPECT_TRUE(tarihIziMi(u8(evet))) << evet;
    }
    // "12.03" could just as well be a plain decimal, so two dotted parts are not enough. Mixed
    // separators, a three-digit first part and a five-digit year are refused too.
    for (const char* hayir : {"2026", "kasa", "günlerde", "12.03", "12-03", "12.03/2026",
                              "123.03.2026", "12.03.20261", "", "aylar"}) {
        EXPECT_FALSE(tarihIziMi(u8(hayir))) << hayir;
    }
    EXPECT_TRUE(tarihKokuMu(u8("mart'ta"), u8("mart")));
    EXPECT_TRUE(tarihKokuMu(u8("mart"), u8("mart")));
    // The root must be followed by nothing or by an accepted ending; "lar" is not one.
    EXPECT_FALSE(tarihKokuMu(u8("martlar"), u8("mart")));
    EXPECT_FALSE(tarihKokuMu(u8("mar"), u8("mart")));
    EXPECT_EQ(kesmesizEk(u"'ta"), u8("ta"));
    // Only one leading apostrophe is removed, so the second stays.
    EXPECT_EQ(kesmesizEk(u"''ta"), u8("'ta"));
    EXPECT_EQ(gunMetni(QDate(2026, 3, 5)), u8("2026-03-05"));
}
