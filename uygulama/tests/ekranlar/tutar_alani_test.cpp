/*
 * Checks amount entry on two levels. Table-driven tests pass raw text to girisTutari, tutarHatasi
 * and binlikGecerli, and the later tests drive a real TutarAlani with typed, pasted and
 * programmatically set text. Those widget tests are single long sequences on one field, so a step
 * starts from the text and message left by the step before it. Results are read back through the
 * field's getters, its two callbacks and the visible message labels.
 */
#include "ekranlar/ortak/tutar_alani.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "../arayuz/girdi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {
const QString kGecersiz = QStringLiteral("Geçerli bir tutar girin (örn. 1.250,50).");
const QString kBos = QStringLiteral("Tutar girin.");
const QString kSifir = QStringLiteral("Tutar sıfırdan büyük olmalı.");
const QString kCokBuyuk = QStringLiteral("Tutar çok büyük.");
}  // namespace

TEST(GirisTutari, TurkceYazimdanKanonikMetneVeIletiye) {
    struct Durum {
        QString yazilan;
        int ondalik;
        std::optional<QString> tutar;
        // The two results are independent: "0" parses to the amount "0" and still gives kSifir
        // here, and a number over the limit keeps its canonical text beside kCokBuyuk.
        std::optional<QString> ileti;  // sıfır kabul edilmezken
    };
    const std::optional<QString> yok;
    // A lone dot is read by what follows it. In "1.250" three digits follow, so it groups
    // thousands and gives 1250; in "1.25" it is the decimal mark. Four allowed decimals do not
    // change that reading of "1.250", but they do let "12,345" through, which two decimals refuse.
    const std::vector<Durum> durumlar = {
        {"1.250,50", 2, "1250.50", yok},
        {"1250,5", 2, "1250.5", yok},
        {"1.250", 2, "1250", yok},
        {"1.25", 2, "1.25", yok},
        {"1000.50", 2, "1000.50", yok},
        {"100.000", 2, "100000", yok},
        {"1.234.567,89", 2, "1234567.89", yok},
        {",5", 2, "0.5", yok},
        {"5,", 2, "5", yok},
        {"  12,5  ", 2, "12.5", yok},
        {"1234.567", 2, yok, kGecersiz},
        {"12,345", 2, yok, kGecersiz},
        {"12,345", 4, "12.345", yok},
        {"1.250", 4, "1250", yok},
        {"1.2345", 2, yok, kGecersiz},
        {"12.34,5", 2, yok, kGecersiz},
        {"1,2,3", 2, yok, kGecersiz},
        {".", 2, yok, kGecersiz},
        {"", 2, yok, kBos},
        {"   ", 2, yok, kBos},
        {"0", 2, "0", kSifir},
        {"0,00", 2, "0.00", kSifir},
        {",0", 2, "0.0", kSifir},
        {"007", 2, "007", yok},
        {"-5", 2, yok, kGecersiz},
        {"1 250", 2, yok, kGecersiz},
        {"12,5 ₺", 2, yok, kGecersiz},
        {"٣", 2, yok, kGecersiz},
        {"1..5", 2, yok, kGecersiz},
        // Programın okuyabildiği en büyük tutar kabul edilir, bir kuruş fazlası reddedilir.
        {"999.999.999.999.999.999.999,99", 2, "999999999999999999999.99", yok},
        {"1.000.000.000.000.000.000.000", 2, "1000000000000000000000", kCokBuyuk},
        {"99999999999999999999999999,99", 2, "99999999999999999999999999.99", kCokBuyuk},
        {"99999999999999999999", 4, "99999999999999999999", yok},
    };
    for (const auto& d : durumlar) {
        EXPECT_EQ(girisTutari(d.yazilan, d.ondalik), d.tutar) << d.yazilan.toStdString();
        EXPECT_EQ(tutarHatasi(d.yazilan, false, d.ondalik), d.ileti) << d.yazilan.toStdString();
    }
    EXPECT_EQ(tutarHatasi(std::nullopt), kBos);
    // The second argument accepts zero, so the text that gave kSifir above now gives no message.
    EXPECT_EQ(tutarHatasi(QStringLiteral("0,00"), true), std::nullopt);
}

TEST(GirisTutari, BinlikNoktalari) {
    const std::vector<std::pair<QString, bool>> durumlar = {
        {"", true},           {"1250", true},    {"1.250", true},
        {"12.345.678", true}, {"1.25", false},   {".250", false},
        {"1234.567", false},  {"1.2345", false}, {"1..250", false}};
    // Text without dots passes, even when empty. With dots, the first group has one to three
    // digits and the later ones exactly three, so "1234.567" and ".250" fail.
    for (const auto& [m, beklenen] : durumlar)
        EXPECT_EQ(binlikGecerli(m), beklenen) << m.toStdString();
}

TEST(TutarAlani, SuzgecDegisinceGonderinceVeDogrulama) {
    QList<std::optional<QString>> degisenler;
    QStringList gonderilen;
    // The callbacks hold references to the two lists, which are declared first so that they
    // outlive the field.
    TutarAlani alan(TutarAlani::Ayar{QStringLiteral("Tutar"), false, 2,
                                     [&](std::optional<QString> t) { degisenler << t; }, false,
                                     [&](QString m) { gonderilen << m; }});
    EXPECT_EQ(alan.alan()->accessibleName(), QStringLiteral("Tutar"));
    yaz(alan.alan(), QStringLiteral("a-1x"));  // harf ve eksi düşer
    EXPECT_EQ(alan.metin(), QStringLiteral("1"));
    yaz(alan.alan(), QStringLiteral(".2345"));
    // The filter works on characters, not on the whole amount: "1.2345" stays in the field
    // although it is no valid amount, and the change callback reports nullopt for it.
    EXPECT_EQ(alan.metin(), QStringLiteral("1.2345"));
    EXPECT_EQ(degisenler.last(), std::nullopt);
    tus(alan.alan(), Qt::Key_Backspace);
    EXPECT_EQ(alan.metin(), QStringLiteral("1.234"));
    // Removing the last digit leaves three after the dot, so the same dot turns from invalid into
    // a thousands mark and 1234 is reported.
    EXPECT_EQ(degisenler.last(), QStringLiteral("1234"));

    alan.alan()->clear();
    yapistir(alan.alan(), QStringLiteral("Toplam: -1.250,50 TL"));
    EXPECT_EQ(alan.metin(), QStringLiteral("1.250,50"));
    EXPECT_EQ(alan.tutar(), QStringLiteral("1250.50"));
    tus(alan.alan(), Qt::Key_Return);
    // Submitting hands over the text as displayed, not the canonical 1250.50 that tutar() returns.
    EXPECT_EQ(gonderilen, QStringList{"1.250,50"});

    EXPECT_EQ(alan.dogrula(), std::nullopt);
    alan.setMetin(QStringLiteral("0"));
    EXPECT_EQ(alan.dogrula(), kSifir);
    EXPECT_EQ(alan.alan()->accessibleDescription(), kSifir);
}

TEST(TutarAlani, SiniriAsanTutarYazarkenAlandaReddedilir) {
    // Kaydetmeye basılmadan: yazılan, yapıştırılan ve taslağın koyduğu metinde; ek denetimin
    // iletisi de. Sınırın altına dönünce ileti kalkar; dogrula'nın iletisi yazarken kalmaz.
    std::optional<QString> ekIleti;
    TutarAlani alan(TutarAlani::Ayar{QStringLiteral("Tutar"), false, 2, {}, false, {}});
    // The lambda reads ekIleti by reference, so later assignments change the outcome of the next
    // check without registering it again.
    alan.setEkDenetim([&](const QString&) { return ekIleti; });
    alan.show();
    // Takes the last label flagged "hata", or the first label found if none is flagged. A hidden
    // label counts as no message, which is why the field has to be shown beforehand.
    auto ileti = [&]() -> QString {
        auto* l = alan.findChild<QLabel*>();
        for (auto* e : alan.findChildren<QLabel*>())
            if (e->property("hata").toBool()) l = e;
        return l && l->isVisible() ? l->text() : QString();
    };
    yapistir(alan.alan(), QStringLiteral("1.000.000.000.000.000.000.000"));
    EXPECT_EQ(ileti(), kCokBuyuk);
    EXPECT_EQ(alan.alan()->accessibleDescription(), kCokBuyuk);
    tus(alan.alan(), Qt::Key_Backspace);
    EXPECT_EQ(ileti(), QString());
    alan.setMetin(QStringLiteral("99999999999999999999999"));
    EXPECT_EQ(ileti(), kCokBuyuk);
    EXPECT_EQ(alan.dogrula(), kCokBuyuk);
    ekIleti = QStringLiteral("Ödemeler toplamı çok büyük.");
    alan.setMetin(QStringLiteral("5"));
    EXPECT_EQ(ileti(), *ekIleti);
    EXPECT_EQ(alan.dogrula(), ekIleti);
    ekIleti.reset();
    alan.setMetin(QStringLiteral("0"));
    EXPECT_EQ(alan.dogrula(), kSifir);
    // İleti alanın yanında olduğunu söyler (galerinin denetimi onu alanın altında arar).
    alan.alan()->setObjectName(QStringLiteral("tutar"));
    // The object name was given after dogrula ran, so iletiAlani must reflect the field's present
    // name, not the one it had at construction.
    for (auto* e : alan.findChildren<QLabel*>()) {
        if (e->property("hata").toBool() && e->isVisible()) {
            EXPECT_EQ(e->property("iletiAlani").toString(), QStringLiteral("tutar"));
        }
    }
    yaz(alan.alan(), QStringLiteral("1"));
    EXPECT_EQ(ileti(), QString()) << "alan yeniden dolunca doğrulamanın iletisi kalkar";
    // Formun koyduğu ileti ve sınırın iletisi aynıysa bir kez; sınırınki önce gelir.
    alan.setIleti(QStringLiteral("Tutar girin."));
    EXPECT_EQ(ileti(), QStringLiteral("Tutar girin."));
    alan.setMetin(QStringLiteral("1.000.000.000.000.000.000.000"));
    EXPECT_EQ(ileti(), kCokBuyuk);
    alan.setIleti(kCokBuyuk);
    // Two sources now carry the same text; counting visible labels proves that it appears once.
    int gorunen = 0;
    for (auto* e : alan.findChildren<QLabel*>())
        gorunen += e->isVisible() && e->text() == kCokBuyuk;
    EXPECT_EQ(gorunen, 1);
}
