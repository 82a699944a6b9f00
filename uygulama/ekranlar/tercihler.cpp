/*
 * Turns the stored accessibility JSON into a Tercihler value and builds the application theme from
 * it. Reading runs from oku through metin to json, and each stage returns the default record when
 * its input is absent or unusable. Inside a valid object a bad field loses only itself: it takes
 * its default and the others are still read. lorbekTema then joins the record with the platform's
 * brightness and motion setting; nothing here keeps state between calls.
 */
#include "ekranlar/tercihler.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>
#include <cmath>

#include "altyapi/koruma.h"
#include "json_alanlari.h"

namespace lorbek {

namespace {

// Accepted scales in percent. A number that is not listed is not rounded to a neighbour: 120
// matches nothing and is read as 100.
constexpr std::array<int, 7> kOlcekler{90, 100, 115, 130, 150, 175, 200};

// Ölçek listesinde mi; aralık dışındaki sayılar tamsayıya dökülmeden karşılaştırılır.
template <class T>
std::optional<int> olcekMi(T v) {
    for (int o : kOlcekler) {
        if (v == static_cast<T>(o)) return o;
    }
    return std::nullopt;
}

// Metin bir tamsayıysa (baş/son boşluk, isteğe bağlı işaret, ondalık rakamlar) değeri.
std::optional<int> tercihTamsayisi(const QString& ham) {
    const QString m = ham.trimmed();
    qsizetype i = 0;
    if (i < m.size() && (m[i] == QLatin1Char('+') || m[i] == QLatin1Char('-'))) ++i;
    if (i == m.size()) return std::nullopt;
    // Only ASCII digits may follow the sign, so "115.0" and "1e2" are refused, while " +115 "
    // passes and gives 115.
    for (qsizetype j = i; j < m.size(); ++j) {
        if (m[j] < QLatin1Char('0') || m[j] > QLatin1Char('9')) return std::nullopt;
    }
    bool tamam = false;
    const qlonglong v = m.toLongLong(&tamam);
    if (!tamam) return std::nullopt;  // taşma
    return olcekMi<qlonglong>(v);
}

int yaziOlcegiOku(const Json& j) {
    std::optional<int> o;
    // The unsigned test has to come first: is_number_integer is also true for unsigned values, and
    // one above the int64 range would then be converted to a wrong signed number.
    if (j.is_number_unsigned()) {
        o = olcekMi<std::uint64_t>(j.get<std::uint64_t>());
    } else if (j.is_number_integer()) {
        o = olcekMi<std::int64_t>(j.get<std::int64_t>());
    } else if (j.is_number_float()) {
        const double d = j.get<double>();
        // The fraction is cut before the comparison: 115.9 becomes 115 and is accepted, 114.9
        // becomes 114 and ends up as 100. NaN and infinities are left out and also give 100.
        if (std::isfinite(d)) o = olcekMi<double>(std::trunc(d));
    } else if (j.is_string()) {
        o = tercihTamsayisi(qmetin(j.get<std::string>()));
    }
    // Mantıksal, null, dizi ve nesnenin metni tamsayı değildir.
    return o.value_or(100);
}

QString secenekOku(const Json& nesne, const char* anahtar,
                   std::initializer_list<const char*> izinli, const char* varsayilan) {
    if (const auto s = metinDegeri(nesne, anahtar)) {
        // The match is exact and case-sensitive, so "Dark" falls back to the default. Code that
        // compares these fields later can rely on one of the listed spellings.
        for (const char* i : izinli) {
            if (*s == QLatin1String(i)) return *s;
        }
    }
    return QString::fromLatin1(varsayilan);
}

}  // namespace

Tercihler Tercihler::metin(const std::optional<QString>& saklanan) {
    if (!saklanan) return Tercihler{};
    const Json j = jsonOku<Json>(utf8(*saklanan));
    if (j.is_discarded()) return Tercihler{};
    return json(j);
}

Tercihler Tercihler::json(const Json& deger) {
    Tercihler t;
    if (!deger.is_object()) return t;
    const auto olcek = deger.find("font_scale");
    t.yaziOlcegi = olcek == deger.end() ? 100 : yaziOlcegiOku(*olcek);
    t.temaSecimi = secenekOku(deger, "theme", {"system", "light", "dark"}, "system");
    t.kontrast = secenekOku(deger, "contrast", {"normal", "high_dark", "high_light"}, "normal");
    t.renkKorlugu = dogruMu(deger, "colorblind");
    // Without a boolean the field stays empty instead of becoming false; lorbekTema needs that
    // third state to know that the platform decides.
    if (const auto azalt = mantiksalDegeri(deger, "reduce_motion")) t.hareketAzalt = *azalt;
    t.gucluOdak = dogruMu(deger, "strong_focus");
    t.kisayolAcik = mantiksalDegeri(deger, "shortcuts").value_or(true);
    return t;
}

Tercihler Tercihler::oku(const MetaOku& metaOku) {
    if (!metaOku) return Tercihler{};
    try {
        return metin(metaOku(QString::fromLatin1(kMetaAnahtari)));
    } catch (const DurumHatasi&) {
        return Tercihler{};  // hesap ya da veritabanı kapanmakta
    } catch (...) {
        // Other exceptions are reported but not passed on, so a failed read still yields a usable
        // record.
        korumaRaporu("tercihler", std::current_exception());
        return Tercihler{};
    }
}

size_t qHash(const Tercihler& t, size_t tohum) {
    // Covers the same seven fields as operator==. The optional is mapped to 0, 1 or 2 so that "not
    // set" and "set to false" feed different values into the hash.
    return qHashMulti(tohum, t.temaSecimi, t.kontrast, t.renkKorlugu, t.yaziOlcegi,
                      t.hareketAzalt.has_value() ? (*t.hareketAzalt ? 2 : 1) : 0, t.gucluOdak,
                      t.kisayolAcik);
}

Parlaklik platformParlakligi() {
    const QColor zemin = QGuiApplication::palette().color(QPalette::Window);
    return zemin.lightnessF() < 0.5 ? Parlaklik::koyu : Parlaklik::acik;
}

Tema lorbekTema(const Tercihler& t, Parlaklik platform, bool platformHareketAzalt) {
    bool koyu;
    // High contrast is tested before the theme choice and overrides it: "high_dark" with theme
    // "light" gives a dark scheme. The platform's brightness counts only when neither setting
    // decides.
    if (t.kontrast == QLatin1String("high_dark")) {
        koyu = true;
    } else if (t.kontrast == QLatin1String("high_light")) {
        koyu = false;
    } else if (t.temaSecimi == QLatin1String("light")) {
        koyu = false;
    } else if (t.temaSecimi == QLatin1String("dark")) {
        koyu = true;
    } else {
        koyu = platform == Parlaklik::koyu;
    }
    const bool yuksek = t.kontrast != QLatin1String("normal");

    Tema tema;
    // The seed fills the whole scheme; the four branches below then replace chosen roles, so a
    // role they don't name keeps its seeded colour.
    RenkSemasi s = RenkSemasi::tohumdan(QColor(0x0B, 0x4F, 0x8A), koyu);
    const QColor beyaz(255, 255, 255), siyah(0, 0, 0);
    if (koyu && !yuksek) {
        s.birincil = QColor(0x9C, 0xC9, 0xFF), s.birincilUzeri = QColor(0x00, 0x21, 0x3F);
        s.yuzey = QColor(0x12, 0x13, 0x16), s.yuzeyUzeri = QColor(0xE4, 0xE2, 0xE6);
        s.yuzeyVaryantUzeri = QColor(0xC4, 0xC6, 0xD0), s.yerTutucu = QColor(0xA3, 0xA6, 0xB0);
        s.hata = QColor(0xFF, 0xB4, 0xAB), s.hataUzeri = QColor(0x41, 0x00, 0x02);
        s.cizgi = QColor(0x8E, 0x90, 0x99);
    } else if (koyu) {
        s.birincil = QColor(0xB9, 0xDA, 0xFF), s.birincilUzeri = QColor(0x00, 0x21, 0x3F);
        s.yuzey = siyah, s.yuzeyUzeri = beyaz, s.yuzeyVaryantUzeri = beyaz;
        s.yerTutucu = QColor(0xA8, 0xA8, 0xA8);
        s.hata = QColor(0xFF, 0xB4, 0xAB), s.hataUzeri = QColor(0x41, 0x00, 0x02);
        s.cizgi = beyaz;
    } else if (!yuksek) {
        s.birincil = QColor(0x0B, 0x4F, 0x8A), s.birincilUzeri = beyaz;
        s.yuzey = beyaz, s.yuzeyUzeri = QColor(0x1B, 0x1B, 0x1F);
        s.yuzeyVaryantUzeri = QColor(0x44, 0x47, 0x4F), s.yerTutucu = QColor(0x5C, 0x5F, 0x67);
        s.hata = QColor(0xB3, 0x26, 0x1E), s.hataUzeri = beyaz;
        s.cizgi = QColor(0x74, 0x77, 0x7F);
    } else {
        s.birincil = QColor(0x00, 0x2F, 0x5C), s.birincilUzeri = beyaz;
        s.yuzey = beyaz, s.yuzeyUzeri = siyah, s.yuzeyVaryantUzeri = siyah;
        s.yerTutucu = QColor(0x5E, 0x5E, 0x5E);
        s.hata = QColor(0xB3, 0x26, 0x1E), s.hataUzeri = beyaz;
        s.cizgi = siyah;
    }
    if (yuksek) {
        // Yüksek karşıtlıkta ince çizgiler de (kart çerçeveleri, ayırıcılar) ana çizgi renginde,
        // kapların üzerindeki yazı tam siyah ya da beyaz.
        s.cizgiVaryant = s.cizgi;
        const QColor yazi = koyu ? beyaz : siyah;
        s.birincilKapUzeri = s.ikincilKapUzeri = s.hataKapUzeri = s.basariKapUzeri =
            s.uyariKapUzeri = yazi;
    }
    tema.sema = s;
    tema.yuksekKontrast = yuksek;
    tema.odakKalinligi = t.gucluOdak ? 4 : 2;
    tema.odakRengi = koyu ? QColor(0xFF, 0xD5, 0x4F) : QColor(0x8A, 0x4B, 0x00);
    tema.hareketAzalt = t.hareketAzalt.value_or(platformHareketAzalt);
    // Percent becomes a factor: 115 gives 1.15.
    tema.yaziOlcegi = t.yaziOlcegi / 100.0;
    return tema;
}

SistemCubuguStili sistemCubuguStili(const Tema& tema) {
    return SistemCubuguStili{tema.koyu(), tema.sema.yuzey};
}

}  // namespace lorbek
