/*
 * Sends wheel events to value controls inside a tall scrolling page and checks who reacts: the
 * page scrolls while focus is elsewhere, and the control changes its value only when it holds
 * focus. A table pairs a factory for each control kind with a reader that turns its value into an
 * int, so the same assertions run over all of them. Each test builds the page, sets focus, drains
 * events, sends the wheel, and then compares the value and the scroll offset.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <functional>

#include "arayuz/tekerlek_kurali.h"
#include "girdi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Uzun bir sayfa: üstte bir metin alanı ve sınanan değer denetimi, altında boşluk.
struct UzunSayfa {
    QScrollArea alan;
    QLineEdit* metin;
    QWidget* denetim;

    // The layout reparents d under icerik, and the scroll area takes ownership of icerik, so the
    // caller must not delete the control it passed in.
    explicit UzunSayfa(QWidget* d) : denetim(d) {
        tekerlekKuraliniKur();
        auto* icerik = new QWidget;
        auto* l = new QVBoxLayout(icerik);
        metin = new QLineEdit;
        l->addWidget(metin);
        l->addWidget(d);
        // 2000 pixels of spacing in a 300 pixel window give the scroll bar a range; without them
        // kayma() would stay 0 and prove nothing.
        l->addSpacing(2000);
        alan.setWidgetResizable(true);
        alan.setWidget(icerik);
        alan.resize(300, 300);
        etkinlestir(&alan);
    }
    int kayma() const { return alan.verticalScrollBar()->value(); }
};

struct DegerDenetimi {
    const char* ad;
    std::function<QWidget*()> kur;
    // The readers use static_cast, so pass only a widget made by the kur of the same entry.
    std::function<int(QWidget*)> deger;
};

std::vector<DegerDenetimi> degerDenetimleri() {
    return {
        {"açılır kutu",
         [] {
             auto* k = new QComboBox;
             k->addItems({QStringLiteral("Merkez Kasa"), QStringLiteral("Ziraat Bankası"),
                          QStringLiteral("Site Bankası")});
             return k;
         },
         [](QWidget* w) { return static_cast<QComboBox*>(w)->currentIndex(); }},
        {"sayı kutusu",
         [] {
             auto* s = new QSpinBox;
             s->setRange(0, 100);
             // Starting in the middle of the range leaves room for a wheel step in either
             // direction.
             s->setValue(50);
             return s;
         },
         [](QWidget* w) { return static_cast<QSpinBox*>(w)->value(); }},
        {"tarih alanı",
         [] {
             auto* t = new QDateEdit(QDate(2024, 3, 5));
             return t;
         },
         [](QWidget* w) { return int(static_cast<QDateEdit*>(w)->date().toJulianDay()); }},
        {"kaydırıcı",
         [] {
             auto* s = new QSlider(Qt::Horizontal);
             s->setRange(0, 100);
             s->setValue(50);
             return s;
         },
         [](QWidget* w) { return static_cast<QSlider*>(w)->value(); }},
    };
}

}  // namespace

TEST(TekerlekKurali, OdaktaOlmayanDegerDenetimiDegismezSayfaKayar) {
    for (const DegerDenetimi& d : degerDenetimleri()) {
        SCOPED_TRACE(d.ad);
        UzunSayfa s(d.kur());
        s.metin->setFocus();
        olaylar();
        const int once = d.deger(s.denetim);
        elTekerlegi(s.denetim);
        olaylar();
        EXPECT_EQ(d.deger(s.denetim), once);
        EXPECT_GT(s.kayma(), 0);
        // Tekerlek odağı da almaz: odak kullanıcının bıraktığı yerde.
        EXPECT_TRUE(s.metin->hasFocus());
        EXPECT_FALSE(s.denetim->hasFocus());
    }
}

TEST(TekerlekKurali, OdaktakiDegerDenetimiTekerlekleDegisir) {
    for (const DegerDenetimi& d : degerDenetimleri()) {
        SCOPED_TRACE(d.ad);
        UzunSayfa s(d.kur());
        s.denetim->setFocus();
        olaylar();
        const int once = d.deger(s.denetim);
        elTekerlegi(s.denetim);
        olaylar();
        EXPECT_NE(d.deger(s.denetim), once);
        // A zero offset shows that the focused control consumed the wheel, so one turn never does
        // both things.
        EXPECT_EQ(s.kayma(), 0);
    }
}

TEST(TekerlekKurali, KodunGonderdigiTekerlekDeSayfayiKaydirir) {
    // Kendiliğinden olmayan olayı Qt atalara yaymaz: kural onu da sayfaya verir.
    auto* k = new QComboBox;
    k->addItems({QStringLiteral("a"), QStringLiteral("b")});
    UzunSayfa s(k);
    s.metin->setFocus();
    olaylar();
    // If the combo box took this step, its index would go from 0 to 1.
    tekerlek(k, QPoint(0, -120));
    olaylar();
    EXPECT_EQ(k->currentIndex(), 0);
    EXPECT_GT(s.kayma(), 0);
}

TEST(TekerlekKurali, DegerDenetimleriTekerlekleOdakAlmaz) {
    for (const DegerDenetimi& d : degerDenetimleri()) {
        SCOPED_TRACE(d.ad);
        UzunSayfa s(d.kur());
        // Qt::WheelFocus also contains the tab and click bits, so a plain non-zero test would
        // match strong focus too; comparing with the whole mask detects the wheel bit.
        EXPECT_NE(s.denetim->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus);
        EXPECT_TRUE(s.denetim->focusPolicy() & Qt::ClickFocus);
        EXPECT_TRUE(s.denetim->focusPolicy() & Qt::TabFocus);
    }
    QScrollBar cubuk;
    // A scroll bar shares its base class with QSlider, yet it must not count as a value control,
    // because turning the wheel over it is meant to scroll.
    EXPECT_FALSE(degerDenetimiMi(&cubuk));
    QLineEdit metin;
    EXPECT_FALSE(degerDenetimiMi(&metin));
}
