// Giriş seçimi: kartlar, vazgeç, iki giriş ve seçime dönüş; gerçek sakin girişiyle sahte hizmete
// karşı.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "sakin/giris_secimi.h"
#include "sakin/sakin_giris_ekrani.h"
#include "sakin_ekran_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Accessible names in the form "title. description". They are compared as a whole with what the
// card exposes, so a change to a card's text has to be made here too.
const QString kIsletmeSesli = QStringLiteral(
    "İşletme / Yönetici girişi. Satış, tahsilat, kasa ve kayıtlar. Cihazı işletme hesabınızla "
    "eşlersiniz.");
const QString kSakinSesli = QStringLiteral(
    "Sakin girişi. Apartman ya da site sakini (malik, kiracı): borç, ödeme ve duyurularınız.");

struct GirisSecimiOrtami : SakinEkranOrtami {
    int vazgecSayisi = 0;
    int isletmeKurulumu = 0;
    GirisSecimi* ekran = nullptr;

    explicit GirisSecimiOrtami(bool vazgecIle) {
        uclar.sakinEkle(QStringLiteral("ayse@ornek.com"),
                        {{"acme", "Acme Sitesi", servis.adres(QStringLiteral("acme.localhost"))}});
        // İşletme girişinin yerinde: geri düğmesi olan bir sayfa.
        auto isletme = [this](std::function<void()> geri) {
            // Counted inside the factory, so the number tells how often the page was really built,
            // not how often the card was clicked.
            ++isletmeKurulumu;
            auto* w = new QWidget;
            auto* l = new QVBoxLayout(w);
            auto* d = new QPushButton(QStringLiteral("Giriş seçimine dön"));
            d->setObjectName(QStringLiteral("isletme-giris-geri"));
            // The page itself is the context object, so the connection ends when the page is
            // destroyed.
            QObject::connect(d, &QPushButton::clicked, w, geri);
            l->addWidget(d);
            return w;
        };
        auto sakin = [this](std::function<void()> geri) -> QWidget* {
            // The real sign-in screen on the real client. Its success callback does nothing,
            // because these tests never complete a sign-in.
            return new SakinGirisEkrani(
                std::make_shared<SakinApiGirisi>(api),
                [](SakinGirisSonucu) -> QCoro::Task<> { co_return; }, geri);
        };
        // An empty function, not a flag, means that there is nothing to go back to; the screen
        // then shows no cancel button.
        ekran = new GirisSecimi(isletme, sakin,
                                vazgecIle ? std::function<void()>([this] { ++vazgecSayisi; })
                                          : std::function<void()>());
        goster(ekran);
    }

    // The object name of the page inside the screen tells which step is shown. With no page it is
    // an empty string, so a comparison fails instead of dereferencing null.
    QString anahtar() const { return ekran->icerik() ? ekran->icerik()->objectName() : QString(); }
    SecimKarti* kart(const char* ad) const { return bul<SecimKarti>(QString::fromUtf8(ad)); }
};

}  // namespace

TEST(GirisSecimi, KartlarVeVazgec) {
    struct Durum {
        bool vazgecIle;
    };
    for (const Durum d : {Durum{false}, Durum{true}}) {
        SCOPED_TRACE(d.vazgecIle);
        GirisSecimiOrtami o(d.vazgecIle);
        EXPECT_EQ(o.anahtar(), "giris-secimi");
        EXPECT_FALSE(o.ekran->durum()->secim());
        // value(0) gives null for an empty list, so a missing heading is caught by the ASSERT
        // below rather than by an out-of-range access.
        auto* baslik = o.gorunenler<QLabel>().value(0);
        ASSERT_TRUE(baslik);
        EXPECT_EQ(baslik->text(), "Nasıl giriş yapacaksınız?");
        EXPECT_EQ(erisimRolu(baslik), QAccessible::Heading);

        // Her kart tek düğme: "başlık. açıklama", iç metinleri gizli; en az 72 yüksek.
        const QList<QPair<const char*, QString>> kartlar = {{"secim-isletme", kIsletmeSesli},
                                                            {"secim-sakin", kSakinSesli}};
        for (const auto& [ad, sesli] : kartlar) {
            auto* k = o.kart(ad);
            ASSERT_TRUE(k) << ad;
            EXPECT_EQ(erisimRolu(k), QAccessible::Button);
            EXPECT_EQ(erisimAdi(k), sesli);
            EXPECT_EQ(erisimCocukSayisi(k), 0);
            EXPECT_GE(k->height(), 72);
            EXPECT_EQ(k->focusPolicy(), Qt::StrongFocus);
        }
        // Sütun en çok 480 genişliğinde, ortada.
        auto* sutun = o.kart("secim-isletme")->parentWidget();
        EXPECT_LE(sutun->width(), 480);
        const int sol = sutun->mapTo(o.ekran, QPoint()).x();
        // Compares the left margin with the right one. In a screen 800 wide with a 480 column, sol
        // is 160 and the right side is 800 - 160 - 480 = 160. The tolerance of 2 allows for
        // rounding.
        EXPECT_NEAR(sol, o.ekran->width() - sol - sutun->width(), 2);

        auto* vazgec = o.bul<QPushButton>(QStringLiteral("secim-vazgec"));
        // Checks both directions: the button exists when a callback was given and is absent when
        // it was not.
        ASSERT_EQ(vazgec != nullptr, d.vazgecIle);
        if (!vazgec) continue;
        EXPECT_EQ(erisimAdi(vazgec), "Vazgeç, önceki hesaba dön");
        tikla(vazgec);
        EXPECT_EQ(o.vazgecSayisi, 1);
        EXPECT_EQ(o.anahtar(), "giris-secimi");  // ekranı kök değiştirir
    }
}

TEST(GirisSecimi, SakinGirisiGeriDonunceBastanBaslar) {
    GirisSecimiOrtami o(false);
    // Klavyeyle: Tab ilk karta, ikinci Tab sakin kartına; Boşluk seçer.
    odagaTus(o.ekran, Qt::Key_Tab);
    odagaTus(o.ekran, Qt::Key_Tab);
    // Checked before Space is sent, because the key acts on whatever has the focus and could
    // otherwise choose the other card.
    ASSERT_EQ(QApplication::focusWidget(), o.kart("secim-sakin"));
    odagaTus(o.ekran, Qt::Key_Space);
    olaylar();
    EXPECT_EQ(o.ekran->durum()->secim(), Secim::sakin);
    EXPECT_EQ(o.anahtar(), "giris-sakin");
    auto* giris = o.bul<SakinGirisEkrani>(QStringLiteral("sakin-giris"));
    ASSERT_TRUE(giris);

    // Kod adımına geçip geri dönülür; yeniden seçilince giriş e-posta adımından başlar.
    yaz(o.bul<QLineEdit>(QStringLiteral("sakin-eposta")), QStringLiteral("ayse@ornek.com"));
    tikla(o.bul<QPushButton>(QStringLiteral("sakin-kod-gonder")));
    // The code request goes over HTTP, so the step changes only once the reply has arrived; hence
    // the wait instead of a direct check.
    ASSERT_TRUE(o.bekle([&] { return giris->durum()->adim() == Adim::kod; }));
    tikla(o.bul<QWidget>(QStringLiteral("sakin-giris-geri")));
    olaylar();
    EXPECT_EQ(o.anahtar(), "giris-secimi");
    EXPECT_FALSE(o.ekran->durum()->secim());
    EXPECT_EQ(QApplication::focusWidget(), o.kart("secim-sakin"));  // odak seçilen kartta

    tikla(o.kart("secim-sakin"));
    olaylar();
    // The screen is looked up again, because giris points to the page that was left and must not
    // be used after the return.
    auto* yeni = o.bul<SakinGirisEkrani>(QStringLiteral("sakin-giris"));
    ASSERT_TRUE(yeni);
    // The first visit had an address typed in and had reached the code step, so a screen that was
    // kept would fail this check or the next one.
    EXPECT_EQ(yeni->durum()->adim(), Adim::eposta);
    EXPECT_TRUE(o.bul<QLineEdit>(QStringLiteral("sakin-eposta"))->text().isEmpty());
}

TEST(GirisSecimi, IsletmeGirisiHerSecimdeYenidenKurulur) {
    GirisSecimiOrtami o(true);
    // The round number doubles as the expected build count: 1 after the first choice, 2 after the
    // second. A page kept from the first round would leave the count at 1.
    for (int tur = 1; tur <= 2; ++tur) {
        tikla(o.kart("secim-isletme"));
        olaylar();
        EXPECT_EQ(o.anahtar(), "giris-isletme");
        EXPECT_EQ(o.isletmeKurulumu, tur);
        // The cancel button belongs to the choice page only: it goes away while the sign-in is
        // shown and is back after the return.
        EXPECT_FALSE(o.bul(QStringLiteral("secim-vazgec")));
        tikla(o.bul<QPushButton>(QStringLiteral("isletme-giris-geri")));
        olaylar();
        EXPECT_EQ(o.anahtar(), "giris-secimi");
        EXPECT_TRUE(o.bul(QStringLiteral("secim-vazgec")));
    }
    // The back button of the sign-in page leads to the choice and does not call the cancel
    // callback, so two returns leave the count at 0.
    EXPECT_EQ(o.vazgecSayisi, 0);
}
