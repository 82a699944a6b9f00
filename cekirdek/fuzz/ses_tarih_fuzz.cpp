// Metin normalleştirme ve tarih okuma: her metin bir okuma ya da "yok" verir.
#include <QDate>
#include <QStringList>

#include "ses/metin_normal.h"
#include "ses/tarih_okuma.h"
#include "ses_fuzz_ortak.h"

using namespace lorbek;

namespace {

void oku(const QStringList& w) {
    // An ordinary day, a leap day, the last day of a year and the first day of year 1, where
    // relative dates cross month, year and era borders.
    static const QDate bugunler[] = {QDate(2026, 3, 11), QDate(2024, 2, 29), QDate(2025, 12, 31),
                                     QDate(1, 1, 1)};
    for (const QDate& bugun : bugunler) {
        // Includes the position after the last word, where no reading can fit.
        for (qsizetype i = 0; i <= w.size(); ++i) {
            if (const auto t = tarihOku(w, i, bugun)) {
                if (t->sozcukSayisi < 1 || i + t->sozcukSayisi > w.size()) __builtin_trap();
                // The day must exist in the calendar, and an optional end day may not come before
                // it.
                if (!t->gun.isValid() || (t->bitis && *t->bitis < t->gun)) __builtin_trap();
            }
        }
    }
    // Each ending that ekAdaylari proposes is passed on to halEki, so that the two are tried
    // together on arbitrary words.
    for (const QString& s : w) {
        (void)tarihIziMi(s);
        for (const EkAdayi& e : ekAdaylari(s)) (void)halEki(e.ek);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString metin = sesFuzzMetni(veri, boy);
    (void)kucukHarf(metin);
    (void)buyukHarf(metin);
    (void)basHarfBuyuk(metin);
    (void)katla(metin);
    (void)kesmesiz(metin);
    const QStringList w = sozcukler(metin);
    for (const QString& s : w) {
        // Code that takes words from sozcukler may count on none of them being empty.
        if (s.isEmpty()) __builtin_trap();
    }
    oku(w);
    // A plain split does give empty words, for example between two spaces, and keeps capitals, so
    // the readers also meet unprepared input.
    oku(metin.split(u' '));
    return 0;
}
