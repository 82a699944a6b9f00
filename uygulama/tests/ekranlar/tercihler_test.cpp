/*
 * Checks the path from stored accessibility settings to the theme drawn on screen. JSON text is
 * parsed into Tercihler, where anything unusable falls back to a default instead of failing, and
 * lorbekTema() then combines the result with the platform's brightness and motion settings. The
 * tests follow that order: whole texts, single fields, reading through a callback, equality and
 * hash, and finally the theme. They share no state.
 */
#include "ekranlar/tercihler.h"

#include <gtest/gtest.h>

#include "hatalar.h"

using namespace lorbek;

TEST(Tercihler, SaklananMetinOkunur) {
    // Only three fields differ from the defaults, so the comparison also shows that the remaining
    // ones stay untouched.
    Tercihler koyu;
    koyu.temaSecimi = QStringLiteral("dark");
    koyu.yaziOlcegi = 130;
    koyu.kisayolAcik = false;
    // A missing text, broken JSON and valid JSON that is not an object all give the defaults. The
    // rows with 100000 and 200000 brackets check that deep nesting is turned down as well, rather
    // than exhausting the stack. An unknown key such as "baska" does not spoil the others.
    const std::vector<std::pair<std::optional<QString>, Tercihler>> durumlar = {
        {std::nullopt, Tercihler{}},
        {QStringLiteral("null"), Tercihler{}},
        {QStringLiteral("[]"), Tercihler{}},
        {QStringLiteral("{bozuk"), Tercihler{}},
        {QStringLiteral(""), Tercihler{}},
        {QStringLiteral("\"metin\""), Tercihler{}},
        {QString(200000, QLatin1Char('[')) + QString(200000, QLatin1Char(']')), Tercihler{}},
        {QStringLiteral("{\"font_scale\":") + QString(100000, QLatin1Char('[')), Tercihler{}},
        {QStringLiteral(
             R"({"theme":"dark","contrast":"normal","font_scale":130,"shortcuts":false})"),
         koyu},
        {QStringLiteral(R"({"theme":"dark","font_scale":130,"shortcuts":false,"baska":[1,2]})"),
         koyu},
    };
    for (const auto& [metin, beklenen] : durumlar)
        EXPECT_EQ(Tercihler::metin(metin), beklenen) << metin.value_or("(yok)").toStdString();
}

// A bad value costs only its own field. For the scale, whole-number text works even with spaces
// around it and fractions are cut, so 115.7 gives 115; but 116, the text "115.0" and numbers too
// large for an integer give 100. Switches accept only real booleans: 1 or "true" leaves the
// default. Names are case-sensitive, so "Dark" means "system".
TEST(Tercihler, AlanlarinOkunmasi) {
    struct Durum {
        const char* json;
        std::function<bool(const Tercihler&)> dogru;
    };
    const std::vector<Durum> durumlar = {
        {R"({"font_scale":115})", [](auto& t) { return t.yaziOlcegi == 115; }},
        {R"({"font_scale":"115"})", [](auto& t) { return t.yaziOlcegi == 115; }},
        {R"({"font_scale":" 150 "})", [](auto& t) { return t.yaziOlcegi == 150; }},
        {R"({"font_scale":115.4})", [](auto& t) { return t.yaziOlcegi == 115; }},
        {R"({"font_scale":115.7})", [](auto& t) { return t.yaziOlcegi == 115; }},
        {R"({"font_scale":116})", [](auto& t) { return t.yaziOlcegi == 100; }},
        {R"({"font_scale":"115.0"})", [](auto& t) { return t.yaziOlcegi == 100; }},
        {R"({"font_scale":0})", [](auto& t) { return t.yaziOlcegi == 100; }},
        {R"({"font_scale":-90})", [](auto& t) { return t.yaziOlcegi == 100; }},
        {R"({"font_scale":true})", [](auto& t) { return t.yaziOlcegi == 100; }},
        {R"({"font_scale":1e300})", [](auto& t) { return t.yaziOlcegi == 100; }},
        {R"({"font_scale":18446744073709551615})", [](auto& t) { return t.yaziOlcegi == 100; }},
        {R"({"font_scale":"99999999999999999999999"})",
         [](auto& t) { return t.yaziOlcegi == 100; }},
        {R"({"font_scale":[200]})", [](auto& t) { return t.yaziOlcegi == 100; }},
        {R"({"theme":"Dark"})", [](auto& t) { return t.temaSecimi == "system"; }},
        {R"({"theme":"light"})", [](auto& t) { return t.temaSecimi == "light"; }},
        {R"({"contrast":"high"})", [](auto& t) { return t.kontrast == "normal"; }},
        {R"({"contrast":"high_light"})", [](auto& t) { return t.kontrast == "high_light"; }},
        {R"({"colorblind":true})", [](auto& t) { return t.renkKorlugu; }},
        {R"({"colorblind":1})", [](auto& t) { return !t.renkKorlugu; }},
        {R"({"reduce_motion":"true"})", [](auto& t) { return !t.hareketAzalt.has_value(); }},
        {R"({"reduce_motion":false})", [](auto& t) { return t.hareketAzalt == false; }},
        {R"({"reduce_motion":true})", [](auto& t) { return t.hareketAzalt == true; }},
        {R"({"strong_focus":"true"})", [](auto& t) { return !t.gucluOdak; }},
        {R"({"shortcuts":null})", [](auto& t) { return t.kisayolAcik; }},
        {R"({"shortcuts":"false"})", [](auto& t) { return t.kisayolAcik; }},
        {R"({"shortcuts":0})", [](auto& t) { return t.kisayolAcik; }},
        {R"({"shortcuts":false})", [](auto& t) { return !t.kisayolAcik; }},
    };
    for (const auto& d : durumlar)
        EXPECT_TRUE(d.dogru(Tercihler::metin(QString::fromUtf8(d.json)))) << d.json;
}

// Settings must never keep the application from starting up, so a reader that throws and a null
// reader both yield the defaults.
TEST(Tercihler, MetaOkumaHatasiVarsayilanVerir) {
    EXPECT_EQ(Tercihler::oku([](const QString&) -> std::optional<QString> {
                  throw DurumHatasi(QStringLiteral("Veritabanı kapalı."));
              }),
              Tercihler{});
    QString sorulan;
    // Records the key it is asked for, to pin down the name under which the settings are stored.
    const auto t = Tercihler::oku([&](const QString& a) -> std::optional<QString> {
        sorulan = a;
        return QStringLiteral(R"({"strong_focus":true})");
    });
    EXPECT_EQ(sorulan, QStringLiteral("accessibility"));
    EXPECT_TRUE(t.gucluOdak);
    EXPECT_EQ(Tercihler::oku(nullptr), Tercihler{});
}

// An explicit false for reduced motion is not the same as no preference, so equality and hash must
// tell them apart; otherwise such a change could go unnoticed.
TEST(Tercihler, EsitlikVeOzetTumAlanlari) {
    Tercihler a, b;
    EXPECT_EQ(qHash(a), qHash(b));
    b.hareketAzalt = false;
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
}

// The platform's brightness counts only when the settings leave it open. A high-contrast choice
// beats the theme choice: "light" with "high_dark" comes out dark, with white on black.
TEST(Tercihler, TemaParlaklikKontrastVeOdak) {
    struct Durum {
        const char* json;
        Parlaklik platform;
        bool koyu;
        bool yuksek;
        QColor yuzey, yuzeyUzeri;
    };
    const QColor beyaz(Qt::white), siyah(Qt::black);
    const std::vector<Durum> durumlar = {
        {"{}", Parlaklik::acik, false, false, beyaz, QColor(0x1B, 0x1B, 0x1F)},
        {"{}", Parlaklik::koyu, true, false, QColor(0x12, 0x13, 0x16), QColor(0xE4, 0xE2, 0xE6)},
        {R"({"theme":"light"})", Parlaklik::koyu, false, false, beyaz, QColor(0x1B, 0x1B, 0x1F)},
        {R"({"theme":"dark","contrast":"high_light"})", Parlaklik::koyu, false, true, beyaz, siyah},
        {R"({"theme":"light","contrast":"high_dark"})", Parlaklik::acik, true, true, siyah, beyaz},
    };
    for (const auto& d : durumlar) {
        const Tema t = lorbekTema(Tercihler::metin(QString::fromUtf8(d.json)), d.platform);
        EXPECT_EQ(t.koyu(), d.koyu) << d.json;
        EXPECT_EQ(t.yuksekKontrast, d.yuksek) << d.json;
        EXPECT_EQ(t.sema.yuzey, d.yuzey) << d.json;
        EXPECT_EQ(t.sema.yuzeyUzeri, d.yuzeyUzeri) << d.json;
        // The focus colour depends on dark or light alone; high contrast does not change it.
        EXPECT_EQ(t.odakRengi, d.koyu ? QColor(0xFF, 0xD5, 0x4F) : QColor(0x8A, 0x4B, 0x00));
        EXPECT_EQ(sistemCubuguStili(t), (SistemCubuguStili{d.koyu, d.yuzey}));
    }
    // A scale of 200 is a percentage and becomes the factor 2.0. Strong focus gives a thickness of
    // 4, used as it is for buttons, while text fields get one pixel more, 5.
    const Tema guclu =
        lorbekTema(Tercihler::metin(QStringLiteral(R"({"strong_focus":true,"font_scale":200})")),
                   Parlaklik::acik);
    EXPECT_EQ(guclu.odakKalinligi, 4);
    EXPECT_DOUBLE_EQ(guclu.yaziOlcegi, 2.0);
    const QString qss = guclu.stilSayfasi();
    EXPECT_TRUE(qss.contains(QStringLiteral("QPushButton:focus { border: 4px")));
    EXPECT_TRUE(qss.contains(QStringLiteral("QLineEdit:focus { border: 5px")));
    EXPECT_EQ(lorbekTema(Tercihler{}, Parlaklik::acik).odakKalinligi, 2);
    // Hareket: tercih yoksa platform, varsa tercih.
    EXPECT_TRUE(lorbekTema(Tercihler{}, Parlaklik::acik, true).hareketAzalt);
    // The platform asks for reduced motion here, yet the stored false wins. This is why the field
    // is optional: a plain bool could not tell "no" from "not set".
    EXPECT_FALSE(lorbekTema(Tercihler::metin(QStringLiteral(R"({"reduce_motion":false})")),
                            Parlaklik::acik, true)
                     .hareketAzalt);
}
