/*
 * Lower-cases, folds and splits Turkish text, and separates case endings from words. Splitting,
 * folding and ending lookup all go through kucukHarf first, because the letter and ending tables
 * hold only lower-case forms. sozcukler also turns the various apostrophes into U+0027, the one
 * form that kesmesiz and ekAdaylari look for.
 */
#include "ses/metin_normal.h"

#include <QHash>
#include <array>
#include <utility>

#include "metin/karakter.h"
#include "metin/kod_noktasi.h"
#include "metin/turkce.h"

namespace lorbek {

namespace {

constexpr char16_t kUstNokta = 0x0307;
constexpr char16_t kLira = 0x20BA;

// The set is closed: a letter outside it, such as é, acts as a separator in sozcukler, so "café"
// becomes "caf".
bool harfMi(char16_t c) {
    if (c >= u'a' && c <= u'z') return true;
    switch (c) {
        case u'ç':
        case u'ğ':
        case u'ı':
        case u'ö':
        case u'ş':
        case u'ü':
        case u'â':
        case u'î':
        case u'û':
            return true;
        default:
            return false;
    }
}

bool kesmeMi(char16_t c) {
    return c == u'\'' || c == 0x2019 || c == 0x2018 || c == u'`' || c == 0x02BC;
}

char16_t katlaHarf(char16_t c) {
    switch (c) {
        case u'ç':
            return u'c';
        case u'ğ':
            return u'g';
        case u'ı':
            return u'i';
        case u'ö':
            return u'o';
        case u'ş':
            return u's';
        case u'ü':
            return u'u';
        case u'â':
            return u'a';
        case u'î':
            return u'i';
        case u'û':
            return u'u';
        default:
            return c;
    }
}

// Ünlüyle başlayan ekten önce yumuşamış son ünsüzün sert biçimi.
char16_t sertUnsuz(char16_t c) {
    switch (c) {
        case u'ğ':
            return u'k';
        case u'b':
            return u'p';
        case u'c':
            return u'ç';
        case u'd':
            return u't';
        default:
            // Zero means the consonant has no hard form, and ekAdaylari then adds no second root.
            return 0;
    }
}

struct EkSatiri {
    const char16_t* ek;
    HalEki hal;
};

// Uzun ekler önce: aynı uzunlukta iki farklı ek bir sözcüğü birlikte bitiremez.
constexpr std::array<EkSatiri, 40> kEkler{{
    {u"ndan", HalEki::ayrilma}, {u"nden", HalEki::ayrilma}, {u"dan", HalEki::ayrilma},
    {u"den", HalEki::ayrilma},  {u"tan", HalEki::ayrilma},  {u"ten", HalEki::ayrilma},
    {u"nın", HalEki::tamlayan}, {u"nin", HalEki::tamlayan}, {u"nun", HalEki::tamlayan},
    {u"nün", HalEki::tamlayan}, {u"yla", HalEki::birlikte}, {u"yle", HalEki::birlikte},
    {u"ın", HalEki::tamlayan},  {u"in", HalEki::tamlayan},  {u"un", HalEki::tamlayan},
    {u"ün", HalEki::tamlayan},  {u"la", HalEki::birlikte},  {u"le", HalEki::birlikte},
    {u"ya", HalEki::yonelme},   {u"ye", HalEki::yonelme},   {u"na", HalEki::yonelme},
    {u"ne", HalEki::yonelme},   {u"yı", HalEki::belirtme},  {u"yi", HalEki::belirtme},
    {u"yu", HalEki::belirtme},  {u"yü", HalEki::belirtme},  {u"nı", HalEki::belirtme},
    {u"ni", HalEki::belirtme},  {u"nu", HalEki::belirtme},  {u"nü", HalEki::belirtme},
    {u"da", HalEki::bulunma},   {u"de", HalEki::bulunma},   {u"ta", HalEki::bulunma},
    {u"te", HalEki::bulunma},   {u"a", HalEki::yonelme},    {u"e", HalEki::yonelme},
    {u"ı", HalEki::belirtme},   {u"i", HalEki::belirtme},   {u"u", HalEki::belirtme},
    {u"ü", HalEki::belirtme},
}};

}  // namespace

QString kucukHarf(QStringView metin) {
    if (!metin.contains(QChar(kUstNokta))) return turkceKucuk(metin);
    // Bileşik üst noktalar küçültmeden önce atılır; ayrışık yazılmış İ ("I" + U+0307) "i" olur.
    QString t;
    t.reserve(metin.size());
    for (qsizetype i = 0; i < metin.size(); ++i) {
        if (metin[i] != kUstNokta) {
            t += metin[i];
        } else if (i > 0 && metin[i - 1] == u'I' && !t.isEmpty() && t.back() == u'I') {
            t.back() = u'i';
        }
    }
    return turkceKucuk(t);
}

QString buyukHarf(QStringView metin) {
    return turkceBuyuk(metin);
}

// Both halves use the Turkish conversions, so "istanbul ISPARTA" becomes "İstanbul Isparta".
QString basHarfBuyuk(QStringView metin) {
    QString sonuc;
    for (const QStringView parca : metin.tokenize(u' ', Qt::SkipEmptyParts)) {
        if (!sonuc.isEmpty()) sonuc += u' ';
        // İlk harf vekil çiftiyse iki birimdir: çift bölünmesin.
        const qsizetype ilk =
            parca.size() > 1 && parca[0].isHighSurrogate() && parca[1].isLowSurrogate() ? 2 : 1;
        sonuc += buyukHarf(parca.left(ilk));
        sonuc += kucukHarf(parca.mid(ilk));
    }
    return sonuc;
}

QString kesmesiz(QStringView metin) {
    QString s = metin.toString();
    s.remove(u'\'');
    return s;
}

QString katla(QStringView metin) {
    QString s = kucukHarf(metin);
    // Each code unit is replaced by exactly one other, so the length does not change here.
    // Different words can fold to the same form: "kır" and "kir" both give "kir".
    for (QChar& c : s) c = QChar(katlaHarf(c.unicode()));
    return s;
}

QStringList sozcukler(QStringView metin) {
    const QString s = kucukHarf(metin);
    QStringList sonuc;
    QString tampon;
    const auto bosalt = [&] {
        if (!tampon.isEmpty()) {
            sonuc << tampon;
            tampon.clear();
        }
    };
    // Sınıf dışındaki her şey (vekil çiftleri dahil) ayırıcıdır; bu yüzden kod birimiyle yürümek
    // kod noktasıyla yürümekle aynı sonucu verir.
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        const char16_t onceki = i > 0 ? s[i - 1].unicode() : 0;
        const char16_t sonraki = i + 1 < n ? s[i + 1].unicode() : 0;
        if (harfMi(c)) {
            // A change between digit and letter ends the word: "5kg" gives "5" and "kg".
            if (!tampon.isEmpty() && asciiRakam(onceki)) bosalt();
            tampon += QChar(c);
        } else if (asciiRakam(c)) {
            if (!tampon.isEmpty() && harfMi(onceki)) bosalt();
            tampon += QChar(c);
        } else if ((c == u'.' || c == u',') && !tampon.isEmpty() && asciiRakam(onceki) &&
                   asciiRakam(sonraki)) {
            tampon += QChar(c);
        } else if (kesmeMi(c) && !tampon.isEmpty() && harfMi(sonraki)) {
            tampon += u'\'';
        } else if (c == kLira) {
            // The sign ends the word before it and stands alone, so "₺50" and "50₺" both give two
            // words.
            bosalt();
            sonuc << QString(QChar(kLira));
        } else {
            bosalt();
        }
    }
    // The last word has no separator after it and would be lost without this call.
    bosalt();
    return sonuc;
}

QList<EkAdayi> ekAdaylari(QStringView sozcuk) {
    const QString w = kucukHarf(sozcuk);
    // Kesmeyle yazılmış ek: kök ve ek yazıldığı gibi; tablo sorulmaz.
    const qsizetype kesme = w.indexOf(u'\'', 1);
    if (kesme > 0) {
        const QString ek = w.mid(kesme + 1);
        // The ending is returned even if the table does not know it; halEki gives an empty result
        // for such an ending.
        return {EkAdayi{ek.isEmpty() ? std::nullopt : std::optional<QString>(ek), w.left(kesme)}};
    }
    QList<EkAdayi> sonuc;
    // Every matching ending gives a reading, not just the longest: "kasanın" yields "kasa" with
    // "nın" and then "kasan" with "ın". The caller decides which root exists.
    for (const EkSatiri& satir : kEkler) {
        const QStringView ek(satir.ek);
        if (!w.endsWith(ek)) continue;
        const QString kok = w.left(w.size() - ek.size());
        // The root needs two letters: "ada" is not split into "a" and "da", but "ad" with "a" is
        // kept.
        if (kodNoktasiSayisi(kok) < 2) continue;
        sonuc << EkAdayi{ek.toString(), kok};
        // The softened root comes first and the hard one after it: "kitaba" gives "kitab" and then
        // "kitap".
        if (const char16_t sert = sertUnsuz(kok.back().unicode())) {
            sonuc << EkAdayi{ek.toString(), kok.chopped(1) + QChar(sert)};
        }
    }
    return sonuc;
}

std::optional<HalEki> halEki(const std::optional<QString>& ek) {
    if (!ek) return std::nullopt;
    for (const EkSatiri& satir : kEkler) {
        // The comparison is exact, so the ending must be in lower case, as ekAdaylari returns it.
        if (*ek == QStringView(satir.ek)) return satir.hal;
    }
    return std::nullopt;
}

}  // namespace lorbek
